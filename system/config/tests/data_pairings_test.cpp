// Data pairings read and written by tag, name-value pairs sorted and found,
// and menu trees that refuse to nest without end.
#include "foundation/core/exception.h"
#include "foundation/tests/text_form_locales.h"
#include "foundation/text/locale_settings.h"
#include "system/config/data_pairings_intf.h"
#include "system/config/tests/config_test_support.h"

namespace korvane {
namespace {

using config::BagPtr;
using testing::Make;
using testing::Stored;

std::shared_ptr<IQelDataPairings> Pairings(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  auto list = Make<IQelDataPairings>(GetQelDataPairingsObj);
  std::shared_ptr<IQelDataPairing> item;
  for (const auto& [tag, content] : pairs) list->AddPairing(tag, content, item);
  return list;
}

TEST(DataPairings, TypedValuesByTag) {
  const auto list = Pairings({{"word", "seven"}, {"n", "42"}, {"yes", "Yes"}, {"y", "y"}, {"x", "2.5"}});
  EXPECT_EQ(list->GetIntegerByTag("word", 9), 9);
  EXPECT_EQ(list->GetIntegerByTag("missing", 9), 9);
  EXPECT_EQ(list->GetIntegerByTag("n", 9), 42);
  EXPECT_TRUE(list->GetBooleanByTag("yes", false));
  EXPECT_FALSE(list->GetBooleanByTag("y", true)) << "any other word is false, not the default";
  EXPECT_TRUE(list->GetBooleanByTag("missing", true));
  EXPECT_DOUBLE_EQ(list->GetDoubleByTag("x", 0), 2.5);
  EXPECT_DOUBLE_EQ(list->GetDoubleByTag("word", 1.25), 1.25);
  list->SetBooleanByTag("flag", true);
  std::string content;
  list->GetContentByTag("flag", "", content);
  EXPECT_EQ(content, "true");

  // Numbers go out with the snapshot's separator and read back with it or ".".
  ScopedLocale comma(testing::DayMonthYear());
  list->SetDoubleByTag("rate", 0.1 + 0.2);
  list->GetContentByTag("rate", "", content);
  EXPECT_EQ(content, "0,3");
  EXPECT_DOUBLE_EQ(list->GetDateTimeByTag("rate", 0), 0.3);
  EXPECT_DOUBLE_EQ(list->GetDoubleByTag("x", 0), 2.5) << "a value written under \".\" still reads";
  EXPECT_DOUBLE_EQ(list->GetDoubleByTag("missing", 1.5), 1.5);
}

TEST(DataPairings, TheFirstOfEqualTagsAnswers) {
  const auto list = Pairings({{"a", "one"}, {"a", "two"}});
  std::shared_ptr<IQelDataPairing> item;
  list->SetContentByTag("a", "changed", item);
  std::string content;
  list->GetContentByTag("a", "", content);
  EXPECT_EQ(content, "changed");
  list->GetItem(1, item);
  EXPECT_EQ(item->GetContent(), "two");
  EXPECT_EQ(list->IndexOfTag("A"), -1) << "tags compare exactly";
  list->SetPairing("b", "new", item);
  EXPECT_EQ(list->GetCount(), 3);

  // Texts of up to 4096 bytes survive.
  for (const std::size_t length : {300u, 4096u, 4097u}) {
    const auto long_ = Pairings({{"t", ""}});
    long_->SetContentByTag("t", std::string(length, 'c'), item);
    const auto back = Make<IQelDataPairings>(GetQelDataPairingsObj, Stored(*long_));
    back->GetContentByTag("t", "", content);
    EXPECT_EQ(content.size(), length <= 4096 ? length : 0u) << length;
  }
}

std::shared_ptr<IQelNameValuePairs> Pairs(std::initializer_list<std::tuple<std::int32_t, std::int32_t, const char*>> rows) {
  auto list = Make<IQelNameValuePairs>(GetQelNameValuePairsObj);
  std::shared_ptr<IQelNameValuePair> item;
  for (const auto& [tag, group, name] : rows) {
    list->AddPair(tag, name, "", item);
    item->SetGroup(group);
  }
  return list;
}

std::vector<std::string> Names(IQelNameValuePairs& list) {
  std::vector<std::string> names;
  std::shared_ptr<IQelNameValuePair> item;
  for (std::int32_t i = 0; i < list.GetCount(); ++i) {
    list.GetItem(i, item);
    names.push_back(item->GetParamName());
  }
  return names;
}

TEST(NameValuePairs, SortsKeepEqualKeysInOrder) {
  using Names_ = std::vector<std::string>;
  struct Case {
    const char* what;
    std::shared_ptr<IQelNameValuePairs> list;
    void (*sort)(IQelNameValuePairs&);
    Names_ expected;
  };
  const Case cases[] = {
      {"tag then group", Pairs({{3, 1, "a"}, {1, 2, "b"}, {2, 1, "c"}}), [](IQelNameValuePairs& l) { l.SortByTagThenGroup(); },
       {"b", "c", "a"}},
      {"equal tags by group", Pairs({{1, 3, "a"}, {1, 1, "b"}, {1, 2, "c"}}),
       [](IQelNameValuePairs& l) { l.SortByTagThenGroup(); }, {"b", "c", "a"}},
      {"names by byte", Pairs({{0, 0, "apple"}, {0, 0, "Zebra"}, {0, 0, "Apple"}}),
       [](IQelNameValuePairs& l) { l.SortByParamName(false); }, {"Apple", "Zebra", "apple"}},
      {"descending groups keep ties", Pairs({{0, 1, "a"}, {0, 2, "b"}, {0, 1, "c"}, {0, 2, "d"}}),
       [](IQelNameValuePairs& l) { l.SortByGroup(true); }, {"b", "d", "a", "c"}},
      {"descending tags", Pairs({{1, 0, "a"}, {3, 0, "b"}, {2, 0, "c"}}),
       [](IQelNameValuePairs& l) { l.SortByTag(true); }, {"b", "c", "a"}},
  };
  for (const Case& c : cases) {
    c.sort(*c.list);
    EXPECT_EQ(Names(*c.list), c.expected) << c.what;
  }
}

TEST(NameValuePairs, FindersAndSetPair) {
  const auto list = Pairs({{5, 0, "first"}, {5, 0, "second"}});
  std::shared_ptr<IQelNameValuePair> item;
  list->FindByTag(5, item);
  EXPECT_EQ(item->GetParamName(), "first");
  list->FindByTag(6, item);
  EXPECT_EQ(item, nullptr);
  list->SetPair(9, "second", "v", item);
  EXPECT_EQ(list->GetCount(), 2);
  EXPECT_EQ(item->GetTag(), 9);
  list->SetPair(1, "Second", "w", item);
  EXPECT_EQ(list->GetCount(), 3) << "names compare exactly";
}

TEST(HeirMenus, EmptyItemsAndBoundedTrees) {
  auto menus = Make<IQelHeirMenus>(GetQelHeirMenusObj);
  std::shared_ptr<IQelHeirMenu> empty;
  menus->AddEmptyItem(empty);
  const BagPtr stored = Stored(*empty);
  EXPECT_EQ(testing::Dword(stored, "ActionType"), -1);
  EXPECT_EQ(testing::Dword(testing::Nested(stored, "HeirMenus"), "Count"), 0);

  // A tree that holds its own ancestor cannot be stored.
  std::shared_ptr<IQelHeirMenu> added;
  empty->GetHeirMenus()->Add(empty, added);
  BagPtr out;
  EXPECT_THROW(menus->AsMultiValue(out), Exception);
  empty->GetHeirMenus()->SetCount(0);  // break the cycle

  // A stored tree past the nesting limit does not load.
  BagPtr deep = config::NewBag();
  for (int i = 0; i < config::kMaxNesting; ++i) {
    const BagPtr entry = config::NewBag();
    entry->WriteMultiValue("HeirMenus", deep);
    deep = config::NewBag();
    deep->WriteDWORD("Count", 1);
    deep->WriteMultiValue("HeirMenu0", entry);
  }
  EXPECT_THROW(Make<IQelHeirMenus>(GetQelHeirMenusObj, deep), Exception);
}

}  // namespace
}  // namespace korvane
