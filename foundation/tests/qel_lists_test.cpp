#include "foundation/collections/qel_lists.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "foundation/loaders/ben_modification.h"
#include "foundation/core/exception.h"

namespace korvane {
namespace {

// An entry that counts the live instances and carries a value to sort by.
class ICounted : public virtual IInterface {
 public:
  virtual int Value() = 0;
};

class Counted final : public ICounted {
 public:
  Counted(int* live, int value) : live_(live), value_(value) { ++*live_; }
  ~Counted() override { --*live_; }
  int Value() override { return value_; }

 private:
  int* live_;
  int value_;
};

int ValueOf(const std::shared_ptr<IInterface>& entry) { return IntfCast<ICounted>(entry)->Value(); }

std::vector<int> Values(IQelSimpleList& list) {
  std::vector<int> values;
  for (std::int32_t i = 0; i < list.Count(); ++i) values.push_back(ValueOf(list.GetItem(i)));
  return values;
}

std::int32_t Ascending(const std::shared_ptr<IInterface>& a, const std::shared_ptr<IInterface>& b, std::int32_t key) {
  return key == 0 ? ValueOf(a) - ValueOf(b) : ValueOf(b) - ValueOf(a);
}

// Equal when the values agree in their tens, so entries 51, 52, 53 are "equal".
std::int32_t ByTens(const std::shared_ptr<IInterface>& a, const std::shared_ptr<IInterface>& b, std::int32_t) {
  return ValueOf(a) / 10 - ValueOf(b) / 10;
}

class QelListTest : public ::testing::Test {
 protected:
  std::shared_ptr<IInterface> Entry(int value) { return std::make_shared<Counted>(&live, value); }
  void Fill(IQelSimpleList& list, std::initializer_list<int> values) {
    for (int v : values) list.Add(Entry(v));
  }
  int live = 0;
};

TEST_F(QelListTest, BadIndexesClampOrAnswerWithoutRaising) {
  TQelSimpleList list;
  Fill(list, {1, 2, 3});
  list.Insert(-5, Entry(0));
  list.Insert(99, Entry(4));
  list.Insert(2, Entry(9));
  EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 9, 2, 3, 4}));
  EXPECT_EQ(list.GetItem(6), nullptr);
  EXPECT_EQ(list.GetItem(-1), nullptr);
  EXPECT_FALSE(list.Delete(6));
  EXPECT_FALSE(list.Delete(-1));
  EXPECT_EQ(list.Count(), 6);

  list.Insert(0, nullptr);
  EXPECT_EQ(list.Count(), 7);
  EXPECT_EQ(list.GetItem(0), nullptr);
}

TEST_F(QelListTest, TheListReleasesItsReferences) {
  auto kept = Entry(7);
  {
    auto list = std::make_shared<TQelSimpleList>();
    Fill(*list, {1, 2, 3});
    list->Add(kept);
    EXPECT_EQ(live, 4);
    EXPECT_TRUE(list->Delete(0));
    EXPECT_EQ(live, 3) << "the only reference was the list's";
    EXPECT_TRUE(list->Delete(2));
    EXPECT_EQ(live, 3) << "an entry held elsewhere lives on";
    EXPECT_EQ(Values(*list), (std::vector<int>{2, 3}));
    list->Clear();
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(live, 1);
    Fill(*list, {5, 6});
    EXPECT_TRUE(list->TryClear());
    Fill(*list, {8, 9});
  }
  EXPECT_EQ(live, 1) << "destroying the list released the rest";
  EXPECT_EQ(ValueOf(kept), 7);
}

TEST_F(QelListTest, ListsAreFoundByInterfaceType) {
  std::shared_ptr<IInterface> sorted = std::make_shared<TQelSortedList>();
  std::shared_ptr<IInterface> data = std::make_shared<TQelItemDataList>();
  EXPECT_NE(Supports<IQelSimpleList>(sorted), nullptr);
  EXPECT_NE(Supports<IQelSortedList>(sorted), nullptr);
  EXPECT_EQ(Supports<IQelItemDataList>(sorted), nullptr);
  EXPECT_NE(Supports<IQelSimpleList>(data), nullptr);
  EXPECT_EQ(Supports<IQelSortedList>(data), nullptr);
  EXPECT_THROW(IntfCast<IQelSortedList>(data), EIntfCastError);
}

TEST_F(QelListTest, SortedListWithoutComparerKeepsInsertionOrder) {
  TQelSortedList list;
  Fill(list, {3, 1, 2});
  EXPECT_EQ(Values(list), (std::vector<int>{3, 1, 2}));
  std::int32_t index = -1;
  EXPECT_FALSE(list.Search(Entry(1), index));
  EXPECT_EQ(index, 3);
  list.Sort();
  EXPECT_EQ(Values(list), (std::vector<int>{3, 1, 2}));
}

TEST_F(QelListTest, SortedAddSearchAndDuplicates) {
  TQelSortedList list;
  list.SetCompareFunction(ByTens);
  Fill(list, {30, 10, 50, 20});
  EXPECT_EQ(Values(list), (std::vector<int>{10, 20, 30, 50}));

  list.Add(Entry(31));
  EXPECT_EQ(Values(list), (std::vector<int>{10, 20, 30, 50}));
  EXPECT_EQ(live, 4) << "the refused entry was released";

  std::int32_t index = -1;
  EXPECT_TRUE(list.Search(Entry(33), index));
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(list.Search(Entry(40), index));
  EXPECT_EQ(index, 3);

  list.SetDuplicates(true);
  EXPECT_TRUE(list.GetDuplicates());
  Fill(list, {51, 52, 53});
  EXPECT_EQ(Values(list), (std::vector<int>{10, 20, 30, 53, 52, 51, 50}));
  EXPECT_TRUE(list.Search(Entry(55), index));
  EXPECT_EQ(index, 3) << "the first of the equal run";

  // Insert does not keep the order; the caller answers for it.
  list.Insert(0, Entry(99));
  EXPECT_EQ(ValueOf(list.GetItem(0)), 99);
}

TEST_F(QelListTest, FunctionComparerWinsOverMethodAndChangingItDoesNotResort) {
  TQelSortedList list;
  int methodCalls = 0;
  list.SetCompareMethod(
      [&methodCalls](const std::shared_ptr<IInterface>& a, const std::shared_ptr<IInterface>& b, std::int32_t) {
        ++methodCalls;
        return ValueOf(b) - ValueOf(a);  // descending
      });
  Fill(list, {2, 3, 1});
  EXPECT_EQ(Values(list), (std::vector<int>{3, 2, 1}));
  EXPECT_GT(methodCalls, 0);
  EXPECT_TRUE(static_cast<bool>(list.GetCompareMethod()));

  list.SetCompareFunction(Ascending);
  EXPECT_EQ(list.GetCompareFunction(), &Ascending);
  EXPECT_EQ(Values(list), (std::vector<int>{3, 2, 1})) << "setting a comparer does not re-sort";
  methodCalls = 0;
  list.Sort();
  EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(methodCalls, 0);
}

TEST_F(QelListTest, SetSortKeyResortsOnlyForANewKey) {
  TQelSortedList list;
  int calls = 0;
  list.SetCompareMethod(
      [&calls](const std::shared_ptr<IInterface>& a, const std::shared_ptr<IInterface>& b, std::int32_t key) {
        ++calls;
        return Ascending(a, b, key);
      });
  Fill(list, {5, 9, 1, 7});
  calls = 0;
  EXPECT_EQ(list.SetSortKey(0), 0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(list.SetSortKey(1), 0);
  EXPECT_EQ(Values(list), (std::vector<int>{9, 7, 5, 1}));
  EXPECT_EQ(list.SetSortKey(0), 1);
  EXPECT_EQ(Values(list), (std::vector<int>{1, 5, 7, 9}));
}

TEST_F(QelListTest, ItemDataKeepsOneEntryPerIdAndNeverReadsPastItsBlock) {
  TQelItemDataList list;
  const char first[] = "first";
  const char second[] = "second!";
  EXPECT_TRUE(list.SetItemData(7, first, sizeof first));
  EXPECT_TRUE(list.SetItemData(3, "x", 1));
  EXPECT_TRUE(list.SetItemData(7, second, sizeof second));
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.IndexOfId(7), 0);
  EXPECT_EQ(list.IndexOfId(3), 1);
  EXPECT_EQ(list.IndexOfId(4), -1);

  char buffer[16];
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_TRUE(list.GetItemData(7, buffer, sizeof second));
  EXPECT_STREQ(buffer, "second!");
  EXPECT_FALSE(list.GetItemData(4, buffer, 1));

  std::memset(buffer, '#', sizeof buffer);
  EXPECT_FALSE(list.GetItemData(3, buffer, 2)) << "more than the block holds";
  EXPECT_EQ(buffer[0], '#') << "nothing copied";
  EXPECT_FALSE(list.GetItemData(3, buffer, -1));

  TQelItemDataItem never;
  EXPECT_FALSE(never.GetData(buffer, 0));
  EXPECT_EQ(never.GetId(), 0);
  EXPECT_FALSE(never.SetData(nullptr, 4));
  EXPECT_FALSE(never.SetData(first, -1));
  EXPECT_TRUE(never.SetData(nullptr, 0));
  EXPECT_TRUE(never.GetData(nullptr, 0));
  EXPECT_FALSE(list.SetItemData(5, nullptr, 3));
  EXPECT_EQ(list.IndexOfId(5), -1) << "a failed set appends nothing";
}

TEST_F(QelListTest, ItemDataListRaisesForEntriesOfAnotherKind) {
  for (bool null : {false, true}) {
    SCOPED_TRACE(null ? "null entry" : "foreign entry");
    TQelItemDataList list;
    list.SetItemData(1, "a", 1);
    list.Add(null ? nullptr : Entry(1));
    EXPECT_EQ(list.IndexOfId(1), 0);
    EXPECT_THROW(list.IndexOfId(2), EIntfCastError);
    EXPECT_THROW(list.SetItemData(2, "b", 1), EIntfCastError);
    EXPECT_THROW(list.GetItemData(2, nullptr, 0), EIntfCastError);
    EXPECT_EQ(list.Count(), 2);
  }
}

TEST(BenModification, EntriesKeepTheirValuesAndTheListItsOrder) {
  auto entry = TQelBenModificationEntry::CreateObj(4, 303, 12.5f, 45000.0);
  EXPECT_EQ(entry->GetBenefitNumber(), 4);
  EXPECT_EQ(entry->GetModificationCode(), 303);
  EXPECT_EQ(entry->GetAmount(), 12.5f);
  EXPECT_EQ(entry->GetDate(), 45000.0);
  EXPECT_EQ(entry->GetText(), "");
  EXPECT_FALSE(entry->GetFlag());
  entry->SetText("carried over");
  entry->SetFlag(true);
  entry->SetAmount(-3.25f);
  EXPECT_EQ(entry->GetText(), "carried over");
  EXPECT_TRUE(entry->GetFlag());
  EXPECT_EQ(entry->GetAmount(), -3.25f);

  auto list = TQelBenModificationList::CreateObj();
  EXPECT_EQ(list->Count(), 0);
  for (int benefit : {3, 1, 2}) list->Add(TQelBenModificationEntry::CreateObj(benefit, 303, 0, 0));
  std::vector<int> order;
  for (std::int32_t i = 0; i < list->Count(); ++i)
    order.push_back(IntfCast<IQelBenModificationEntry>(list->GetItem(i))->GetBenefitNumber());
  EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));
  std::shared_ptr<IInterface> asInterface = list;
  EXPECT_NE(Supports<IQelSimpleList>(asInterface), nullptr);
}

}  // namespace
}  // namespace korvane
