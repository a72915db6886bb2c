// The rate-differential and enhanced automatic pay rule lists: the look-up,
// the sort and the history they share, run on both.
#include <cctype>
#include <string>
#include <vector>

#include "foundation/core/exception.h"
#include "system/config/commands_intf.h"
#include "system/config/premium_rules_intf.h"
#include "system/config/tagged_contents_intf.h"
#include "system/config/tests/config_test_support.h"

namespace korvane {
namespace {

using config::BagPtr;
using config::NewBag;
using testing::Dword;
using testing::Make;
using testing::Nested;
using testing::Stored;
using testing::TypeOf;

struct RateDiff {
  using List = IQelRateDiffPayRules;
  using Rule = IQelRateDiffPayRule;
  static constexpr auto kListFactory = GetQelRateDiffPayRulesObj;
  static constexpr auto kRuleFactory = GetQelRateDiffPayRuleObj;
};
struct EnhAuto {
  using List = IQelEnhAutoPayRules;
  using Rule = IQelEnhAutoPayRule;
  static constexpr auto kListFactory = GetQelEnhAutoPayRulesObj;
  static constexpr auto kRuleFactory = GetQelEnhAutoPayRuleObj;
};

template <typename Kind>
class RuleLists : public ::testing::Test {
 protected:
  using List = typename Kind::List;
  using Rule = typename Kind::Rule;

  std::shared_ptr<List> ListOf(const std::vector<const char*>& groups) {
    auto list = Make<List>(Kind::kListFactory);
    int n = 0;
    for (const char* group : groups) {
      auto rule = Make<Rule>(Kind::kRuleFactory);
      rule->SetGroupName(group);
      rule->SetName("rule " + std::to_string(n++));
      list->Add(rule, rule);
    }
    return list;
  }

  static std::vector<std::string> Column(List& list, std::string (Rule::*get)()) {
    std::vector<std::string> out;
    std::shared_ptr<Rule> rule;
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      list.GetItem(i, rule);
      out.push_back(((*rule).*get)());
    }
    return out;
  }
};
using Kinds = ::testing::Types<RateDiff, EnhAuto>;
TYPED_TEST_SUITE(RuleLists, Kinds);

TYPED_TEST(RuleLists, RulesHaveStableIdentitiesFoundExactly) {
  auto list = this->ListOf({"Main Group", "Main Group"});
  const auto ids = TestFixture::Column(*list, &TestFixture::Rule::GetGUID);
  ASSERT_NE(ids[0], ids[1]);
  EXPECT_EQ(list->IndexOfGUID(ids[1]), 1);
  std::string lower = ids[1];
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(list->IndexOfGUID(lower), -1);
  EXPECT_EQ(this->ListOf({})->IndexOfGUID(ids[0]), -1);
  auto again = Make<typename TestFixture::List>(TypeParam::kListFactory, Stored(*list));
  EXPECT_EQ(TestFixture::Column(*again, &TestFixture::Rule::GetGUID), ids);
}

TYPED_TEST(RuleLists, SortingByGroupIsStableInByteOrder) {
  auto list = this->ListOf({"b", "A", "a", "A"});
  list->SortByGroupName();
  EXPECT_EQ(TestFixture::Column(*list, &TestFixture::Rule::GetGroupName),
            (std::vector<std::string>{"A", "A", "a", "b"}));
  EXPECT_EQ(TestFixture::Column(*list, &TestFixture::Rule::GetName),
            (std::vector<std::string>{"rule 1", "rule 3", "rule 2", "rule 0"}));
  list = this->ListOf({"Night", "Day", "Night", "Nigh"});
  list->SortByGroupName();
  EXPECT_EQ(TestFixture::Column(*list, &TestFixture::Rule::GetName),
            (std::vector<std::string>{"rule 1", "rule 3", "rule 0", "rule 2"}));
}

TYPED_TEST(RuleLists, TheHistoryKeepsTheLastSnapshotsWithoutNesting) {
  auto list = this->ListOf({"Main Group"});
  for (int i = 0; i < 11; ++i) {
    std::shared_ptr<typename TestFixture::Rule> rule;
    list->GetItem(0, rule);
    rule->SetName("state " + std::to_string(i));
    list->SaveHistorySnapshot("Auto Save");
  }
  const auto items = list->GetParamHistMgr()->GetDBSyncDataItems();
  ASSERT_EQ(items->GetCount(), 10);
  std::shared_ptr<IQelDBSyncDataItem> first;
  items->GetItem(0, first);
  EXPECT_EQ(first->GetSourceData(), "Auto Save");
  auto oldest = Make<typename TestFixture::List>(TypeParam::kListFactory, first->GetUserData());
  EXPECT_EQ(TestFixture::Column(*oldest, &TestFixture::Rule::GetName), std::vector<std::string>{"state 1"});
  for (std::int32_t i = 0; i < items->GetCount(); ++i) {
    std::shared_ptr<IQelDBSyncDataItem> snapshot;
    items->GetItem(i, snapshot);
    EXPECT_EQ(Make<typename TestFixture::List>(TypeParam::kListFactory, snapshot->GetUserData())
                  ->GetParamHistMgr()->GetDBSyncDataItems()->GetCount(),
              0)
        << "snapshot " << i;
  }
}

TYPED_TEST(RuleLists, AReloadKeepsTheHistoryItHad) {
  auto list = this->ListOf({"x"});
  list->SaveHistorySnapshot("Before");
  auto other = this->ListOf({"p", "q", "r"});
  other->SaveHistorySnapshot("Theirs");
  other->SaveHistorySnapshot("Theirs");
  list->LoadKeepingHistory(Stored(*other));
  EXPECT_EQ(list->Count(), 3);
  ASSERT_EQ(list->GetParamHistMgr()->GetCount(), 1);
  std::shared_ptr<IQelDBSyncDataItem> kept;
  list->GetParamHistMgr()->GetDBSyncDataItems()->GetItem(0, kept);
  EXPECT_EQ(kept->GetSourceData(), "Before");

  list->SetHistoryFromBag(nullptr);
  EXPECT_EQ(list->GetParamHistMgr()->GetCount(), 0);
  EXPECT_EQ(list->GetParamHistMgr()->GetCapacity(), 10);

  list->SetParamHistMgr(nullptr);
  EXPECT_THROW(list->SaveHistorySnapshot("Auto Save"), Exception);
  EXPECT_THROW(list->LoadKeepingHistory(nullptr), Exception);
  EXPECT_EQ(TypeOf(Stored(*list), "ParamHistMgr"), 0) << "no history, nothing stored";
}

TEST(PremiumRules, AnAutomaticPayRuleKeepsAStoredEmptyIdentity) {
  auto rule = Make<IQelEnhAutoPayRule>(GetQelEnhAutoPayRuleObj);
  EXPECT_FALSE(rule->GetGUID().empty());
  EXPECT_EQ(rule->GetBonusHoursFactor(), 1.0);
  const BagPtr bag = NewBag();
  bag->WriteString("GUID", "");
  EXPECT_EQ(Make<IQelEnhAutoPayRule>(GetQelEnhAutoPayRuleObj, bag)->GetGUID(), "");
  bag->WriteString("GUID", std::string(261, 'g'));
  EXPECT_EQ(Make<IQelEnhAutoPayRule>(GetQelEnhAutoPayRuleObj, bag)->GetGUID().size(), 38u)
      << "an identifier past the buffer is not readable: a fresh one";

  const BagPtr list = Stored(*Make<IQelEnhAutoPayRules>(GetQelEnhAutoPayRulesObj));
  EXPECT_EQ(Dword(list, "Count"), 0);
  EXPECT_EQ(Dword(Nested(list, "ParamHistMgr"), "Capacity"), 10);
  EXPECT_EQ(TypeOf(list, "TaggedContents"), HD_MULTIVALUE);
}

}  // namespace
}  // namespace korvane
