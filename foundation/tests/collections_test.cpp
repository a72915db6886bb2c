#include "foundation/collections/collections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <future>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace korvane {
namespace {

// An item that counts the live instances, so tests see exactly what a
// collection disposes of.
struct Counted : TObject {
  explicit Counted(int* liveCount, int key = 0) : live(liveCount), key(key) { ++*live; }
  ~Counted() override { --*live; }
  const char* ClassName() const override { return "Counted"; }
  int* live;
  int key;
};

void* KeyFromInt(int key) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(key)); }
int IntFromKey(void* key) { return static_cast<int>(reinterpret_cast<std::intptr_t>(key)); }

// Sorted by Counted::key; keeps the base class name so messages show "TSortedCollection".
class KeyedCollection : public TSortedCollection {
 public:
  using TSortedCollection::TSortedCollection;
  void* KeyOf(void* item) override { return KeyFromInt(static_cast<Counted*>(item)->key); }
  int Compare(void* key1, void* key2) override { return IntFromKey(key1) - IntFromKey(key2); }
};

std::vector<int> Keys(TCollection& collection) {
  std::vector<int> keys;
  for (std::int32_t i = 0; i < collection.Count(); ++i) keys.push_back(static_cast<Counted*>(collection.At(i))->key);
  return keys;
}

template <typename E, typename F>
std::string MessageOf(F&& action) {
  try {
    action();
  } catch (const E& e) {
    return e.Message();
  }
  return "(no exception)";
}

class CollectionTest : public ::testing::Test {
 protected:
  Counted* NewItem(int key = 0) { return new Counted(&live, key); }
  int live = 0;
};

TEST_F(CollectionTest, ErrorsCarryTheExactMessageAndRunTimeClassName) {
  TCollection noRoom(0, 0);
  EXPECT_EQ(MessageOf<ECollectionOverflowError>([&] { noRoom.Insert(nullptr); }),
            "TCollection cannot contain more than 0 items");
  EXPECT_EQ(noRoom.Count(), 0);

  TCollection fixed(2, 0);
  fixed.Insert(nullptr);
  fixed.Insert(nullptr);
  EXPECT_EQ(MessageOf<ECollectionOverflowError>([&] { fixed.AtInsert(0, nullptr); }),
            "TCollection cannot contain more than 2 items");
  EXPECT_EQ(fixed.Count(), 2);

  EXPECT_EQ(MessageOf<ECollectionIndexError>([&] { fixed.At(-1); }), "Index -1 is out of range for TCollection type");
  EXPECT_EQ(MessageOf<ECollectionIndexError>([&] { fixed.At(2); }), "Index 2 is out of range for TCollection type");
  EXPECT_EQ(MessageOf<ECollectionIndexError>([&] { fixed.AtInsert(3, nullptr); }),
            "Index 3 is out of range for TCollection type");

  KeyedCollection sorted(0, 4);
  EXPECT_EQ(MessageOf<ECollectionIndexError>([&] { sorted.AtDelete(0); }),
            "Index 0 is out of range for TSortedCollection type");
  TStringCollection strings(0, 4);
  EXPECT_EQ(MessageOf<ECollectionIndexError>([&] { strings.AtPut(7, nullptr); }),
            "Index 7 is out of range for TStringCollection type");

  try {
    fixed.Error(5, 7);
    FAIL() << "Error returned";
  } catch (const ECollectionIndexError&) {
    FAIL() << "unknown code raised the index error";
  } catch (const ECollectionError& e) {
    EXPECT_EQ(e.Message(), "Unknown collection error 5 with information of 7");
  }
}

TEST_F(CollectionTest, AnErrorOverrideThatReturnsDoesNotLetTheOperationGoOn) {
  struct Quiet : TCollection {
    using TCollection::TCollection;
    void Error(std::int32_t, std::int32_t) override { ++calls; }
    int calls = 0;
  } quiet(1, 1);
  EXPECT_THROW(quiet.At(0), ECollectionIndexError);
  EXPECT_EQ(quiet.calls, 1);
}

TEST_F(CollectionTest, PositionalOperationsAndOwnership) {
  TCollection c(0, 2);
  Counted* a = NewItem(1);
  Counted* b = NewItem(2);
  Counted* d = NewItem(4);
  c.Insert(a);
  c.AtInsert(c.Count(), d);  // Count appends
  c.AtInsert(1, b);
  c.AtInsert(0, NewItem(0));
  EXPECT_EQ(Keys(c), (std::vector<int>{0, 1, 2, 4}));
  EXPECT_EQ(c.IndexOf(b), 2);
  EXPECT_EQ(c.IndexOf(nullptr), -1);

  c.AtDelete(1);  // drops the pointer only
  EXPECT_EQ(live, 4);
  delete a;
  Counted* replaced = static_cast<Counted*>(c.At(0));
  c.AtPut(0, NewItem(9));  // the old item stays with the caller
  EXPECT_EQ(live, 4);
  c.AtFree(1);  // b
  EXPECT_EQ(live, 3);
  EXPECT_EQ(Keys(c), (std::vector<int>{9, 4}));

  auto keyIs = [](void* item, void* context) {
    return static_cast<Counted*>(item)->key == *static_cast<int*>(context);
  };
  int wanted = 4;
  EXPECT_EQ(c.FirstThat(keyIs, &wanted), d);
  EXPECT_EQ(c.LastThat([](void*, void*) { return true; }, nullptr), d);
  EXPECT_EQ(c.FirstThat([](void*, void*) { return false; }, nullptr), nullptr);
  int sum = 0;
  c.ForEach([](void* item, void* context) { *static_cast<int*>(context) += static_cast<Counted*>(item)->key; }, &sum);
  EXPECT_EQ(sum, 13);

  c.FreeAll();
  EXPECT_EQ(c.Count(), 0);
  EXPECT_EQ(live, 1);  // the item replaced by AtPut
  delete replaced;
}

TEST_F(CollectionTest, DestructorFreesWhatIsHeldAndNothingAfterDeleteAll) {
  Counted* kept = NewItem();
  {
    TCollection c(4, 4);
    c.Insert(NewItem());
    c.Insert(NewItem());
  }
  EXPECT_EQ(live, 1);
  {
    TCollection c(4, 4);
    c.Insert(kept);
    c.DeleteAll();
    EXPECT_EQ(c.Limit(), 4);
  }
  EXPECT_EQ(live, 1);
  delete kept;
}

TEST_F(CollectionTest, GrowsByDeltaAndNeverCutsItems) {
  TCollection c(0, 3);
  EXPECT_EQ(c.Limit(), 0);
  for (int i = 0; i < 4; ++i) c.Insert(nullptr);
  EXPECT_EQ(c.Limit(), 6);
  c.SetLimit(1);
  EXPECT_EQ(c.Limit(), 4);
  c.SetLimit(-5);
  EXPECT_EQ(c.Limit(), 4);
  c.DeleteAll();
  c.SetLimit(0);
  EXPECT_EQ(c.Limit(), 0);
  c.Insert(nullptr);  // grows again from no array
  EXPECT_EQ(c.Limit(), 3);
}

TEST_F(CollectionTest, AFailedDisposalDropsOnlyTheItemsAlreadyDisposedOf) {
  struct Failing : TCollection {
    using TCollection::TCollection;
    void FreeItem(void* item) override {
      if (static_cast<Counted*>(item)->key == failKey) {
        failKey = -1;  // fail once
        TCollection::FreeItem(item);
        throw ECollectionError("cannot dispose");
      }
      TCollection::FreeItem(item);
    }
    ~Failing() override { FreeAll(); }
    int failKey = 1;
  } c(4, 4);
  for (int key = 0; key < 4; ++key) c.Insert(NewItem(key));
  EXPECT_THROW(c.FreeAll(), ECollectionError);
  EXPECT_EQ(Keys(c), (std::vector<int>{2, 3}));
  EXPECT_EQ(live, 2);
}

TEST_F(CollectionTest, SortedInsertKeepsOrderAndRefusesAPresentKey) {
  KeyedCollection c(2, 2);
  for (int key : {5, 1, 3, 9, 0}) c.Insert(NewItem(key));
  EXPECT_EQ(Keys(c), (std::vector<int>{0, 1, 3, 5, 9}));

  Counted* twin = NewItem(3);
  c.Insert(twin);
  EXPECT_EQ(c.Count(), 5);
  EXPECT_EQ(live, 6) << "a refused item stays with the caller";
  EXPECT_EQ(c.IndexOf(twin), 2) << "without duplicates the equal key answers";
  delete twin;

  struct Case {
    int key;
    bool found;
    std::int32_t index;
  };
  for (const Case& k : {Case{3, true, 2}, Case{4, false, 3}, Case{-1, false, 0}, Case{10, false, 5}}) {
    SCOPED_TRACE(k.key);
    std::int32_t index = -7;
    EXPECT_EQ(c.Search(KeyFromInt(k.key), index), k.found);
    EXPECT_EQ(index, k.index);
  }
  Counted absent(&live, 4);
  EXPECT_EQ(c.IndexOf(&absent), -1);

  KeyedCollection empty(0, 1);
  std::int32_t index = -7;
  EXPECT_FALSE(empty.Search(KeyFromInt(1), index));
  EXPECT_EQ(index, 0);
}

TEST_F(CollectionTest, DuplicatesGoInFrontOfEqualKeys) {
  KeyedCollection c(0, 4);
  c.Duplicates = true;
  c.Insert(NewItem(1));
  Counted* a = NewItem(5);
  Counted* b = NewItem(5);
  Counted* d = NewItem(5);
  c.Insert(a);
  c.Insert(b);
  c.Insert(d);
  c.Insert(NewItem(7));
  EXPECT_EQ(c.At(1), d);
  EXPECT_EQ(c.At(2), b);
  EXPECT_EQ(c.At(3), a);
  EXPECT_EQ(c.IndexOf(b), 2);
  EXPECT_EQ(c.IndexOf(a), 3);
  Counted stranger(&live, 5);
  EXPECT_EQ(c.IndexOf(&stranger), -1);
  std::int32_t index = 0;
  EXPECT_TRUE(c.Search(KeyFromInt(5), index));
  EXPECT_EQ(index, 1);
}

// Order 0 ascending, 1 descending; key 2 refused.
class TwoWay : public CSortCollection {
 public:
  using CSortCollection::CSortCollection;
  const char* ClassName() const override { return "TwoWay"; }
  int Compare(void* key1, void* key2) override {
    ++compares;
    const int a = static_cast<Counted*>(key1)->key;
    const int b = static_cast<Counted*>(key2)->key;
    return SortKey() == 0 ? a - b : b - a;
  }
  bool AcceptsSortKey(std::int32_t key) override { return key == 0 || key == 1; }
  int compares = 0;
};

TEST_F(CollectionTest, SetSortKeyResortsOnlyForANewAcceptedKey) {
  TwoWay c(0, 8);
  for (int key : {4, 2, 8, 6}) c.Insert(NewItem(key));
  EXPECT_EQ(Keys(c), (std::vector<int>{2, 4, 6, 8}));

  c.SetSortKey(1);
  EXPECT_EQ(c.SortKey(), 1);
  EXPECT_EQ(Keys(c), (std::vector<int>{8, 6, 4, 2}));

  c.compares = 0;
  c.SetSortKey(1);
  c.SetSortKey(2);
  EXPECT_EQ(c.SortKey(), 1);
  EXPECT_EQ(c.compares, 0);

  struct BaseRules : CSortCollection {
    using CSortCollection::CSortCollection;
    int Compare(void*, void*) override { return 0; }
  } base(0, 1);
  base.SetSortKey(1);
  EXPECT_EQ(base.SortKey(), 0);
}

TEST_F(CollectionTest, SortOrdersLargeInputsWithDuplicates) {
  TwoWay c(0, 64);
  c.Duplicates = true;
  std::mt19937 random(12345);
  std::vector<int> expected;
  for (int i = 0; i < 1000; ++i) {
    const int key = static_cast<int>(random() % 50);
    expected.push_back(key);
    c.AtInsert(c.Count(), NewItem(key));  // unsorted on purpose
  }
  c.Sort();
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Keys(c), expected);
}

TEST_F(CollectionTest, SortWithAnInconsistentComparerStaysInsideAndFinishes) {
  struct Liar : CSortCollection {
    using CSortCollection::CSortCollection;
    int Compare(void*, void*) override { return mode == 0 ? -1 : static_cast<int>(random() % 3) - 1; }
    int mode = 0;
    std::mt19937 random{7};
  };
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    Liar c(0, 16);
    c.mode = mode;
    std::vector<int> keys;
    for (int key = 0; key < 100; ++key) {
      c.AtInsert(c.Count(), NewItem(key));
      keys.push_back(key);
    }
    c.Sort();
    std::vector<int> after = Keys(c);
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, keys) << "every item is still held once";
  }
}

TEST(StringCollections, CompareOrdinallyByByteValue) {
  const std::vector<std::string> input = {"b", "a", "ab", "", "B", "\xC3\xA9", "z"};
  const std::vector<std::string> expected = {"", "B", "a", "ab", "b", "z", "\xC3\xA9"};

  TStringCollection strings(0, 4);
  for (const std::string& s : input) strings.Insert(new std::string(s));
  auto* again = new std::string("ab");
  strings.Insert(again);
  EXPECT_EQ(strings.IndexOf(again), 3);
  delete again;  // refused: still the caller's
  std::vector<std::string> got;
  for (std::int32_t i = 0; i < strings.Count(); ++i) got.push_back(*static_cast<std::string*>(strings.At(i)));
  EXPECT_EQ(got, expected);
  strings.AtFree(0);

  TStrCollection chars(0, 4);
  for (const std::string& s : input) {
    char* copy = new char[s.size() + 1];
    std::memcpy(copy, s.c_str(), s.size() + 1);
    chars.Insert(copy);
  }
  got.clear();
  for (std::int32_t i = 0; i < chars.Count(); ++i) got.emplace_back(static_cast<char*>(chars.At(i)));
  EXPECT_EQ(got, expected);
  chars.AtFree(6);
  // Both destructors free what is left; the sanitizer build checks nothing leaks.
}

TEST(CollectionLocking, ConcurrentInsertsLoseNothing) {
  struct Ints : TSortedCollection {
    using TSortedCollection::TSortedCollection;
    int Compare(void* key1, void* key2) override { return IntFromKey(key1) - IntFromKey(key2); }
    void FreeItem(void*) override {}
    ~Ints() override { DeleteAll(); }  // the items are plain numbers
  } c(0, 16);
  c.Duplicates = true;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&c, t] {
      for (int i = 0; i < 500; ++i) c.Insert(KeyFromInt((i * 7 + t) % 101));
    });
  for (auto& thread : threads) thread.join();
  ASSERT_EQ(c.Count(), 2000);
  for (std::int32_t i = 1; i < c.Count(); ++i) ASSERT_LE(IntFromKey(c.At(i - 1)), IntFromKey(c.At(i)));
}

TEST(CollectionLocking, NoLockCollectionsNeverEnterTheLock) {
  struct Unlocked : TCollection {
    Unlocked() : TCollection(4, 4) { NoLock = true; }
  } c;
  c.Lock();  // would keep another thread out if it entered the lock
  auto other = std::async(std::launch::async, [&c] { c.Insert(nullptr); });
  const bool finished = other.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  c.Unlock();
  ASSERT_TRUE(finished) << "the other thread waited for the lock";
  EXPECT_EQ(c.Count(), 1);
  c.DeleteAll();
}

}  // namespace
}  // namespace korvane
