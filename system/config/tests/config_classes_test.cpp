// Every registered class through its declaration: stable round trips,
// hostile bags, the exported factories, and the pattern's cases on the
// workgroup sets and assignments.
#include <dlfcn.h>

#include <cstring>

#include "foundation/core/exception.h"
#include "foundation/tests/test_data.h"
#include "foundation/time/datetime.h"
#include "system/config/config_exports.h"
#include "system/config/tests/config_test_support.h"
#include "system/config/workgroup_sets_intf.h"

namespace korvane {
namespace {

using config::BagPtr;
using config::Kind;
using config::NewBag;
using testing::Dword;
using testing::EntryCount;
using testing::Image;
using testing::Nested;
using testing::Stored;

TEST(ConfigClasses, EveryClassStoresTheSameBagTwice) {
  testing::FixedGuids guids;
  ScopedClock clock(46000.5);
  const auto classes = config::RegisteredClasses();
  ASSERT_NE(config::FindClass("WorkgroupAssignments"), nullptr);
  for (const config::ClassRecord* record : classes) {
    SCOPED_TRACE(record->name);
    const auto first = record->create(nullptr);
    const BagPtr bag = Stored(*first);
    const auto second = record->create(bag);
    EXPECT_EQ(Image(bag), Image(Stored(*second)));
    testing::FixedGuids again;  // the same fresh identifiers as the first object's
    EXPECT_EQ(Image(bag), Image(Stored(*record->create(NewBag())))) << "an empty bag gives what no bag gives";
  }
}

/// A bag holding every key of the class with a type it does not read, a huge
/// count over two items, and nested entries that nest far past the limit (for
/// a list, through its own item names, so a list of lists recurses).
BagPtr Hostile(const config::ClassInfo& info) {
  const config::ListInfo* list = info.list;
  const std::string item0 = list ? std::string(list->itemPrefix) + "0" + list->itemSuffix : "X";
  BagPtr deep = NewBag();
  for (int i = 0; i < config::kMaxNesting * 3; ++i) {
    BagPtr outer = NewBag();
    outer->WriteMultiValue(item0, deep);
    outer->WriteDWORD(list ? list->countKey : "Count", 1);
    deep = outer;
  }
  const BagPtr bag = NewBag();
  for (std::uint32_t i = 0; i < info.entryCount; ++i) {
    const config::Entry& e = info.entries[i];
    switch (e.kind) {
      case Kind::Text:
      case Kind::TextWhole:
      case Kind::GuidText:
      case Kind::WgText:
        bag->WriteDWORD(e.key, 7);
        break;
      case Kind::Object:
      case Kind::Bag:
      case Kind::WgBag:
        bag->WriteString(e.key, "not a bag");
        break;
      case Kind::WgWords:
        for (int n = 1; n <= 7; ++n) bag->WriteDWORD(std::string(e.key) + std::to_string(n), 9);
        break;
      case Kind::ItemArray:
      case Kind::NumberArray:
        bag->WriteDWORD(e.key, 2147483647);
        bag->WriteMultiValue(std::string(e.array->itemPrefix) + "0" + e.array->itemSuffix, deep);
        break;
      default:
        bag->WriteMultiValue(e.key, deep);
        break;
    }
  }
  if (info.list) {
    bag->WriteDWORD(info.list->countKey, 2147483647);
    const std::string prefix = info.list->itemPrefix, suffix = info.list->itemSuffix;
    bag->WriteMultiValue(prefix + "0" + suffix, deep);
    bag->WriteMultiValue(prefix + "1000" + suffix, deep);
  }
  return bag;
}

TEST(ConfigClasses, HostileBagsGiveDefaults) {
  testing::FixedGuids guids;
  ScopedClock clock(46000.5);
  for (const config::ClassRecord* record : config::RegisteredClasses()) {
    if (!record->info) continue;
    SCOPED_TRACE(record->name);
    const BagPtr hostile = Hostile(*record->info);
    std::shared_ptr<IQelConfigObject> object;
    testing::FixedGuids fresh;
    try {
      object = record->create(hostile);
    } catch (const Exception& e) {
      // The documented refusals: the deep nesting under list items, and a
      // count past the cap where missing items become default items.
      bool padded = record->info->list && record->info->list->missing == config::MissingItem::DefaultItem;
      for (std::uint32_t i = 0; i < record->info->entryCount; ++i) {
        const config::Entry& entry = record->info->entries[i];
        padded = padded || (entry.array && entry.array->missing == config::MissingItem::DefaultItem);
      }
      const bool refused = e.Message().find("nests deeper than") != std::string::npos ||
                           (padded && e.Message().find("is above the limit of") != std::string::npos);
      EXPECT_TRUE(refused) << e.Message();
      continue;
    }
    const BagPtr stored = Stored(*object);
    // Every scalar read gave its default: the stored bag equals the defaults'
    // bag apart from the list items that were present.
    testing::FixedGuids again;  // the same fresh identifiers as the hostile load's
    // An array keeps at most the one element the hostile bag holds.
    bool arrays = false;
    for (std::uint32_t i = 0; i < record->info->entryCount; ++i) {
      const config::Entry& entry = record->info->entries[i];
      if (!entry.array) continue;
      arrays = true;
      EXPECT_LE(Dword(stored, entry.key), 1) << entry.key;
    }
    if (record->info->list) {
      EXPECT_LE(Dword(stored, record->info->list->countKey), 2);
    } else if (!arrays) {
      EXPECT_EQ(Image(stored), Image(Stored(*record->create(nullptr))));
    }
  }
}

TEST(ConfigClasses, TheFactoriesAreExportedByName) {
  void* library = ::dlopen(korvane::testing::BesideExecutable(KORVANE_QELSYS_FILE).c_str(), RTLD_NOW);
  ASSERT_NE(library, nullptr) << ::dlerror();
  ASSERT_FALSE(ConfigExportNames().empty());
  for (const char* name : ConfigExportNames()) EXPECT_NE(::dlsym(library, name), nullptr) << name;
  for (const config::ClassRecord* record : config::RegisteredClasses()) {
    if (!record->exportName) continue;
    EXPECT_TRUE(std::binary_search(ConfigExportNames().begin(), ConfigExportNames().end(),
                                   std::string_view(record->exportName)))
        << record->exportName;
  }
  using Factory = void (*)(std::shared_ptr<IQelWorkgroupSet>&, const BagPtr&);
  auto factory = reinterpret_cast<Factory>(::dlsym(library, "GetQelWorkgroupSetObj"));
  ASSERT_NE(factory, nullptr);
  std::shared_ptr<IQelWorkgroupSet> set;
  factory(set, nullptr);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->GetWorkgroup(), TWorkgroupLevels{});
  ::dlclose(library);
}

// ---- the pattern on workgroup sets ----

std::shared_ptr<IQelWorkgroupSet> Set(const TWorkgroupLevels& levels) {
  std::shared_ptr<IQelWorkgroupSet> set;
  GetQelWorkgroupSetObj(set, nullptr);
  set->SetWorkgroup(levels);
  return set;
}

TEST(WorkgroupSets, AListLoadsThePresentItemsAndRenumbersThem) {
  const BagPtr bag = NewBag();
  bag->WriteDWORD("Count", 3);
  bag->WriteMultiValue("WGSet0", Stored(*Set({1})));
  bag->WriteMultiValue("WGSet2", Stored(*Set({3})));
  std::shared_ptr<IQelWorkgroupSets> sets;
  GetQelWorkgroupSetsObj(sets, bag);
  ASSERT_EQ(sets->GetCount(), 2);
  const BagPtr stored = Stored(*sets);
  EXPECT_EQ(Dword(stored, "Count"), 2);
  std::uint16_t level = 0;
  Nested(stored, "WGSet1")->ReadWord("WG1", 0, level);
  EXPECT_EQ(level, 3);
  EXPECT_EQ(Nested(stored, "WGSet2"), nullptr);

  for (const std::int64_t count : {std::int64_t{-1}, std::int64_t{0}, std::int64_t{-2147483648LL}}) {
    const BagPtr odd = NewBag();
    odd->WriteDWORD("Count", static_cast<std::uint32_t>(count));
    odd->WriteMultiValue("WGSet0", NewBag());
    GetQelWorkgroupSetsObj(sets, odd);
    EXPECT_EQ(sets->GetCount(), 0) << count;
  }
  const BagPtr noCount = NewBag();
  noCount->WriteMultiValue("WGSet0", NewBag());
  GetQelWorkgroupSetsObj(sets, noCount);
  EXPECT_EQ(sets->GetCount(), 0);
}

TEST(WorkgroupSets, DeletePastTheEndPerForm) {
  std::shared_ptr<IQelWorkgroupSets> sets;
  GetQelWorkgroupSetsObj(sets, nullptr);
  std::shared_ptr<IQelWorkgroupAssignments> assignments;
  GetQelWorkgroupAssignmentsObj(assignments, nullptr);
  for (int i = 0; i < 3; ++i) {
    sets->Add(Set({static_cast<std::int16_t>(i + 1)}));
    std::shared_ptr<IQelWorkgroupAssignment> item, added;
    assignments->CreateItem(nullptr, item);
    assignments->Add(item, added);
    EXPECT_EQ(item, added);
  }
  sets->Delete(3);
  assignments->Delete(3);
  EXPECT_EQ(sets->GetCount(), 2) << "form A removes the last slot";
  EXPECT_EQ(assignments->GetCount(), 3) << "form B changes nothing";
  std::shared_ptr<IQelWorkgroupSet> last;
  sets->GetItem(1, last);
  EXPECT_EQ(last->GetWorkgroup()[0], 2);
  sets->MoveUp(1);
  sets->GetItem(0, last);
  EXPECT_EQ(last->GetWorkgroup()[0], 2);
}

TEST(WorkgroupSets, FindersTakeTheFirstCompatibleSet) {
  std::shared_ptr<IQelWorkgroupSets> sets;
  GetQelWorkgroupSetsObj(sets, nullptr);
  EXPECT_TRUE(sets->ContainsSetOrEmpty(Set({4})));
  EXPECT_FALSE(sets->ContainsSet(Set({4})));
  sets->Add(Set({1, 2}));
  sets->Add(Set({}));
  sets->Add(Set({1, 3}));
  struct Case {
    TWorkgroupLevels workgroup;
    std::int32_t index;
  };
  for (const Case& c : {Case{{1, 2, 9}, 0}, Case{{1, 3}, 1}, Case{{5}, 1}, Case{{}, 0}}) {
    EXPECT_EQ(sets->IndexOfSet(Set(c.workgroup)), c.index);
    std::shared_ptr<IQelWorkgroupSet> found;
    sets->FindSetForWorkgroup(c.workgroup, found);
    std::shared_ptr<IQelWorkgroupSet> expected;
    sets->GetItem(c.index, expected);
    EXPECT_EQ(found, expected);
  }
  sets->SetItem(1, Set({7}));
  EXPECT_EQ(sets->IndexOfSet(Set({5})), -1);
  EXPECT_FALSE(sets->ContainsSetOrEmpty(Set({5})));
  EXPECT_THROW(sets->IndexOfSet(nullptr), Exception) << "a nil set raises instead of crashing";
}

TEST(WorkgroupSets, AssignmentsMatchThroughTheirSets) {
  std::shared_ptr<IQelWorkgroupAssignment> assignment;
  GetQelWorkgroupAssignmentObj(assignment, nullptr);
  ASSERT_NE(assignment->GetQelWorkgroupSets(), nullptr);
  EXPECT_FALSE(assignment->MatchesWorkgroup({1})) << "an empty set list matches nothing";
  assignment->GetQelWorkgroupSets()->Add(Set({2}));
  assignment->SetDescr(std::string(260, 'd'));
  assignment->SetItemData(41);
  EXPECT_TRUE(assignment->MatchesWorkgroup({2, 5}));
  EXPECT_FALSE(assignment->MatchesWorkgroup({3}));

  std::shared_ptr<IQelWorkgroupAssignment> copy;
  GetQelWorkgroupAssignmentObj(copy, Stored(*assignment));
  EXPECT_EQ(copy->GetDescr(), std::string(260, 'd'));
  EXPECT_EQ(copy->GetItemData(), 41);
  EXPECT_TRUE(copy->MatchesWorkgroup({2}));
  copy->GetQelWorkgroupSets()->SetCount(0);
  EXPECT_TRUE(assignment->MatchesWorkgroup({2})) << "two loads are independent";

  assignment->SetDescr(std::string(261, 'd'));
  assignment->SetQelWorkgroupSets(nullptr);
  const BagPtr bag = Stored(*assignment);
  EXPECT_EQ(Nested(bag, "QelWorkgroupSets"), nullptr) << "a nil nested object is left out";
  GetQelWorkgroupAssignmentObj(copy, bag);
  EXPECT_EQ(copy->GetDescr(), "") << "261 bytes read through the 261-byte buffer give the default";
  ASSERT_NE(copy->GetQelWorkgroupSets(), nullptr);
  EXPECT_EQ(copy->GetQelWorkgroupSets()->GetCount(), 0);
}

}  // namespace
}  // namespace korvane
