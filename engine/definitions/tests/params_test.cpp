// The pay-class parameters: their defaults from a nil bag, rules that are
// absent, mistyped or set to nil, category identities, and the look-ups.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/definitions/factory_table.h"
#include "engine/definitions/items_intf.h"
#include "engine/definitions/params_lunch_intf.h"
#include "engine/definitions/params_pay_rules_intf.h"
#include "engine/definitions/params_premium_intf.h"
#include "engine/definitions/params_rounding_exceptions_intf.h"
#include "engine/definitions/params_shift_intf.h"
#include "system/config/rounding_rules_intf.h"
#include "system/config/tests/config_test_support.h"
#include "system/config/workgroup_sets_intf.h"

namespace korvane {
namespace {

using config::BagPtr;
using config::NewBag;
using testing::Dword;
using testing::EntryCount;
using testing::Make;
using testing::Nested;
using testing::Stored;

constexpr std::int64_t kAbsent = -1;

// A stored number or flag of the bag; kAbsent when the key holds neither.
std::int64_t Scalar(const BagPtr& bag, std::string_view key) {
  std::uint32_t number = 0;
  if (bag->ReadDWORD(key, 0xDEADBEEF, number) && number != 0xDEADBEEF) return number;
  std::uint8_t flag = 0;
  if (bag->ReadBoolean(key, 0xEE, flag) && flag != 0xEE) return flag;
  return kAbsent;
}

BagPtr StoredByFactory(const char* factory, const BagPtr& bag = nullptr) {
  return Stored(*definitions::CreateByFactory(factory, bag));
}

struct DefaultCase {
  const char* factory;
  std::vector<std::pair<const char*, std::int64_t>> values;  // key path "A/B" reaches a nested bag
};

std::int64_t ScalarAt(BagPtr bag, std::string path) {
  for (auto slash = path.find('/'); slash != std::string::npos; slash = path.find('/')) {
    bag = Nested(bag, path.substr(0, slash));
    if (!bag) return kAbsent;
    path = path.substr(slash + 1);
  }
  return Scalar(bag, path);
}

TEST(PayClassParameters, NilBagGivesTheDefaults) {
  const std::vector<DefaultCase> cases = {
      {"GetQelPremiumClassCatObj",
       {{"Enabled", 1}, {"Percent", 100}, {"ShiftLenMin", 120}, {"ShiftLenMax", 240}, {"PremZoneHrs", 240},
        {"PunchLimit", 240}, {"BonusPayDes", 1}, {"ExcludeBenefit", 1}, {"UsePDTable", 1}, {"GrantBonus", 0}}},
      {"GetQelTransferClassParamObj",
       {{"IntervalStart", 240}, {"IntervalEnd", 240}, {"ProhibitRate", 0}, {"XferShiftTimes/Count", 0},
        {"ExcludeWGLevelsFromAuto/Count", 0}}},
      {"GetQelXferShiftTimeObj",
       {{"ActStartMin", 240}, {"ActStartMax", 360}, {"SchStartMax", 360}, {"HrsWrkMin", 240}, {"HrsWrkMax", 720},
        {"Dayz/Count", 0}}},
      {"GetQelXferDOWPattObj", {{"WGNum", 0}, {"WGLevel", 3}, {"Sunday", 0}, {"Saturday", 0}}},
      {"GetQelShiftClassParamObj",
       {{"SchAssign", 1}, {"FlexLen", 480}, {"MaxShiftLen", 840}, {"MaxPunPerShift", 4}, {"MinPunPerShift", 2},
        {"Assign2ndShift", 1}, {"AutoInc", 1}, {"TimeChange", 120}, {"ChangeInterval", 60},
        {"DopAssignSchShifts/WindowMin", 1380}, {"DopAssignUnsShifts/WindowMax", 1440},
        {"DopAssignSchedules/WindowMin", 1380}, {"AutoPunchRule/InIfOdd", 1}, {"AutoPunchRule/OutIfOdd", 1},
        {"ShiftNumAssigns/Count", 0}}},
      {"GetQelShiftNumAssignObj", {{"ActStartMin", 240}, {"HrsWrkMax", 720}, {"ShiftNumber", 0}}},
      {"GetQelBaylorPayParamObj",
       {{"ZoneStartDOW", 5}, {"ZoneStart", 1080}, {"ZoneDuration", 2880}, {"BaylorHours", 60}, {"ShiftLen", 60},
        {"NumShifts", 1}}},
      {"GetQelVariancePayParamObj", {{"BeforeTo", 120}, {"AfterFrom", 60}, {"RateToUse", 1}, {"BonusRound", 1},
                                     {"BonusGGRR", 435}}},
      {"GetQelAbsencePayParamObj", {{"PDUsage", 1}, {"BonusRound/CommonRound", 1}, {"BonusRound/GGRR", 435}}},
      {"GetQelRoundingClassParamObj",
       {{"TotalRounding", 0}, {"GeneralRounding/CommonRound", 1}, {"SupEditRounding/GGRR", 435},
        {"ArrivedEarlyGrace/Enable", 0}, {"LeftLateRound/Hours", 240}}},
      {"GetQelExceptionClassParamObj",
       {{"MissingPunch", 1}, {"ReportAbsent", 0}, {"InvalidSupEdit", 0}, {"UnderSchException/Hours", 240}}},
      {"GetQelLunchClassParamObj",
       {{"AlternateCat", 0}, {"LunchCatParams/Count", 0}, {"ShiftSizeTable/Count", 0},
        {"LunchCatParam/MinLunSize", 21}, {"LunchCatParam/LargestIsLunch", 1}, {"LunchCatParam/LunchGrace", 10},
        {"LunchCatParam/BreakGrace", 5}, {"LunchCatParam/SmokeGrace", 0},
        {"LunchCatParam/LunchTakenParam/NumLun", 1}, {"LunchCatParam/LunchTakenParam/DefLunSize", 30},
        {"LunchCatParam/LunchTakenParam/LunAreaStart", 720}, {"LunchCatParam/LunchTakenParam/LunAreaEnd", 780},
        {"LunchCatParam/LunchTakenParam/WhenLunchOutOfArea", 2}, {"LunchCatParam/LunchTakenParam/CreditHours", 60},
        {"LunchCatParam/LunchNotTakenParam/DeductLun", 1}, {"LunchCatParam/FixedLunchParam/Interval", 15},
        {"LunchCatParam/PaidBreakParam/NumBreaks", 2}, {"LunchCatParam/SmokeBreakParam/ShortBrkDed", 1},
        {"LunchCatParam/SmokeBreakParam/LongBrkDed", 1}, {"LunchCatParam/CatQualShiftSizeMax", 1440}}},
  };
  for (const DefaultCase& c : cases) {
    SCOPED_TRACE(c.factory);
    const BagPtr bag = StoredByFactory(c.factory);
    for (const auto& [key, value] : c.values) EXPECT_EQ(ScalarAt(bag, key), value) << key;
  }
}

TEST(PayClassParameters, CaptionsDefaultFromANilBag) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"GetQelPremiumClassParamObj", "Premium Class Params"},
      {"GetQelPremiumClassCatObj", "New Premium Class Category"},
      {"GetQelTransferClassParamObj", "Transfer Class Parameters"},
      {"GetQelXferShiftTimeObj", "Automatic Transfer"},
      {"GetQelShiftClassParamObj", "Shift Class Parameters"},
      {"GetQelShiftNumAssignObj", "Shift Number Assignment"},
      {"GetQelRoundingClassParamObj", "Rounding Class Parameters"},
      {"GetQelExceptionClassParamObj", "Exception Class Parameters"},
      {"GetQelLunchClassParamObj", "Lunch Class Parameters"},
      {"GetQelLunchCatParamObj", "Default Lunch Category"},
  };
  for (const auto& [factory, caption] : cases) {
    std::string stored;
    StoredByFactory(factory)->ReadString("Caption", "?", 4096, stored);
    EXPECT_EQ(stored, caption) << factory;
  }
}

// Rule-holding classes: every rule key is written, a rule stored under a
// number or set to nil comes back as a default rule.
struct RuleHolderCase {
  const char* factory;
  std::uint32_t savedKeys;
  const char* ruleKey;
  const char* ruleValueKey;
  std::int64_t ruleDefault;
};

TEST(PayClassParameters, RulesAbsentMistypedOrNilComeBackAsDefaults) {
  const std::vector<RuleHolderCase> cases = {
      {"GetQelRoundingClassParamObj", 20, "EarlyInRounding", "CommonRound", 1},
      {"GetQelRoundingClassParamObj", 20, "TransferRounding", "GGRR", 435},
      {"GetQelExceptionClassParamObj", 18, "LongBreakException", "Hours", 240},
      {"GetQelShiftClassParamObj", 51, "DopAssignUnsShifts", "WindowMin", 1380},
  };
  for (const RuleHolderCase& c : cases) {
    SCOPED_TRACE(c.ruleKey);
    EXPECT_EQ(EntryCount(StoredByFactory(c.factory)), c.savedKeys);
    auto mistyped = NewBag();
    mistyped->WriteDWORD(c.ruleKey, 3);
    const BagPtr fromMistyped = StoredByFactory(c.factory, mistyped);
    EXPECT_EQ(Scalar(Nested(fromMistyped, c.ruleKey), c.ruleValueKey), c.ruleDefault);

    // A nested rule whose own value was changed, then the holder's rule set to nil.
    const auto holder = definitions::CreateByFactory(c.factory, nullptr);
    auto edited = Stored(*holder);
    auto rule = Nested(edited, c.ruleKey);
    rule->WriteDWORD(c.ruleValueKey, 2);
    edited->WriteMultiValue(c.ruleKey, rule);
    EXPECT_EQ(Scalar(Nested(StoredByFactory(c.factory, edited), c.ruleKey), c.ruleValueKey), 2);
    edited->DeleteValue(c.ruleKey);
    const BagPtr reloaded = StoredByFactory(c.factory, edited);
    EXPECT_EQ(Scalar(Nested(reloaded, c.ruleKey), c.ruleValueKey), c.ruleDefault);
  }
}

TEST(RoundingClassParam, NilRuleIsLeftOutAndTotalRoundingKeepsAnyValue) {
  auto param = Make<IQelRoundingClassParam>(GetQelRoundingClassParamObj);
  param->SetTransferRounding(nullptr);
  param->SetTotalRounding(7);
  const std::string longCaption(1000, 'r');
  param->SetCaption(longCaption);
  const BagPtr bag = Stored(*param);
  EXPECT_EQ(Nested(bag, "TransferRounding"), nullptr);
  EXPECT_EQ(Dword(bag, "TotalRounding"), 7);
  const auto again = Make<IQelRoundingClassParam>(GetQelRoundingClassParamObj, bag);
  ASSERT_NE(again->GetTransferRounding(), nullptr);
  EXPECT_EQ(again->GetTransferRounding()->GetCommonRound(), 1);
  EXPECT_EQ(again->GetTotalRounding(), 7);
  EXPECT_EQ(again->GetCaption(), longCaption);
  // Only a stored flag counts: a number under the name leaves the default.
  auto numbered = NewBag();
  numbered->WriteDWORD("MissingPunch", 0);
  EXPECT_TRUE(Make<IQelExceptionClassParam>(GetQelExceptionClassParamObj, numbered)->GetMissingPunch());
}

TEST(PayRules, BonusRoundIsANumberInTheVarianceRuleAndARuleInTheAbsenceRule) {
  const auto absence = Make<IQelAbsencePayParam>(GetQelAbsencePayParamObj);
  absence->GetBonusRound()->SetCommonRound(3);
  const BagPtr absenceBag = Stored(*absence);
  ASSERT_NE(Nested(absenceBag, "BonusRound"), nullptr);
  EXPECT_EQ(Make<IQelVariancePayParam>(GetQelVariancePayParamObj, absenceBag)->GetBonusRound(), 1);
  EXPECT_EQ(Make<IQelAbsencePayParam>(GetQelAbsencePayParamObj, absenceBag)->GetBonusRound()->GetCommonRound(), 3);
}

// ---- premium categories ----

std::shared_ptr<IQelPremiumClassCat> CategoryWithSubstitutions(
    const std::vector<std::pair<std::int32_t, std::int32_t>>& substitutions) {
  auto category = Make<IQelPremiumClassCat>(GetQelPremiumClassCatObj);
  const auto list = category->GetPayDesSubstList();
  std::shared_ptr<IQelGenCRef> item, added;
  for (const auto& [from, to] : substitutions) {
    item = Make<IQelGenCRef>(GetQelGenCRefObj);
    item->SetCRef1A(from);
    item->SetCRef1B(to);
    item->SetCRef2A(77);
    list->Add(item, added);
  }
  return category;
}

TEST(PremiumClassCat, SubstitutionTakesTheFirstExactDesignation) {
  const auto category = CategoryWithSubstitutions({{5, 9}, {5, 11}, {3, 8}});
  struct Case {
    std::int32_t payDes;
    std::int32_t substitute;
    bool found;
  };
  for (const Case& c : {Case{5, 9, true}, Case{6, 6, false}, Case{3, 8, true}, Case{4, 4, false}}) {
    SCOPED_TRACE(c.payDes);
    EXPECT_EQ(category->SubstitutePayDes(c.payDes), c.substitute);
    std::int32_t tried = 0;
    EXPECT_EQ(category->TrySubstitutePayDes(c.payDes, tried), c.found);
    EXPECT_EQ(tried, c.found ? c.substitute : -1);
  }
  // Not a range look-up: 4 lies between 3 and 8 yet has no substitution.
  EXPECT_EQ(category->GetPayDesSubstList()->LookupCRef(4, -5), 77);
  std::int32_t tried = 0;
  EXPECT_FALSE(CategoryWithSubstitutions({})->TrySubstitutePayDes(5, tried));
  EXPECT_EQ(tried, -1);
}

std::string LowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

TEST(PremiumClassCats, GuidsAreFreshPerLoadAndFoundExactly) {
  auto cats = Make<IQelPremiumClassCats>(GetQelPremiumClassCatsObj);
  std::shared_ptr<IQelPremiumClassCat> first, second, added, found;
  cats->CreateItem(NewBag(), first);
  cats->Add(first, added);
  cats->CreateItem(NewBag(), second);
  cats->Add(second, added);
  ASSERT_NE(first->GetGUID(), second->GetGUID());
  EXPECT_EQ(first->GetGUID().size(), 38u);
  EXPECT_EQ(cats->IndexOfGUID(second->GetGUID()), 1);
  EXPECT_EQ(cats->IndexOfGUID(LowerCase(second->GetGUID())), -1);
  cats->FindByGUID(first->GetGUID(), found);
  EXPECT_EQ(found, first);
  cats->FindByGUID("{none}", found);
  EXPECT_EQ(found, nullptr);
}

// ---- lunch categories ----

TEST(LunchCatParams, MissingItemBagsAreSkippedAndGuidsHoldAfterASave) {
  auto bag = NewBag();
  bag->WriteDWORD("Count", 3);
  auto item = NewBag();
  item->WriteDWORD("CatQualDOW", 2);
  bag->WriteMultiValue("LunchCatParam0", item);
  bag->WriteMultiValue("LunchCatParam2", item);
  const auto first = Make<IQelLunchCatParams>(GetQelLunchCatParamsObj, bag);
  const auto second = Make<IQelLunchCatParams>(GetQelLunchCatParamsObj, bag);
  ASSERT_EQ(first->GetCount(), 2);
  std::shared_ptr<IQelLunchCatParam> a, b;
  first->GetItem(0, a);
  second->GetItem(0, b);
  EXPECT_NE(a->GetGUID(), b->GetGUID());
  const auto reloaded = Make<IQelLunchCatParams>(GetQelLunchCatParamsObj, Stored(*first));
  EXPECT_EQ(reloaded->IndexOfGUID(a->GetGUID()), 0);
  EXPECT_EQ(reloaded->IndexOfGUID(LowerCase(a->GetGUID())), -1);
  EXPECT_EQ(reloaded->IndexOfDOW(2), 0);
  EXPECT_EQ(Make<IQelLunchCatParams>(GetQelLunchCatParamsObj)->IndexOfDOW(0), -1);
}

TEST(LunchCatParams, QualifierLookupsTakeTheFirstMatch) {
  auto list = Make<IQelLunchCatParams>(GetQelLunchCatParamsObj);
  std::shared_ptr<IQelLunchCatParam> category, added;
  const TWorkgroupLevels sales{{0, 0, 4, 0, 0, 0, 0}};
  for (int i = 0; i < 3; ++i) {
    category = Make<IQelLunchCatParam>(GetQelLunchCatParamObj);
    category->SetCatQualShiftNum(i == 0 ? 1 : 2);
    category->SetCatQualShiftStyle(7 + i);
    category->SetCatQualSchStyle(i);
    if (i > 0) {
      auto set = Make<IQelWorkgroupSet>(GetQelWorkgroupSetObj);
      set->SetWorkgroup(i == 1 ? TWorkgroupLevels{{0, 0, 5, 0, 0, 0, 0}} : sales);
      category->GetCatQualWorkgroups()->Add(set);
    }
    list->Add(category, added);
  }
  EXPECT_EQ(list->IndexOfShiftNum(2), 1);
  EXPECT_EQ(list->IndexOfShiftStyle(9), 2);
  EXPECT_EQ(list->IndexOfSchStyle(5), -1);
  struct Case {
    TWorkgroupLevels workgroup;
    std::int32_t index;
  };
  for (const Case& c : {Case{{{1, 2, 4, 0, 0, 0, 0}}, 2}, Case{{{0, 0, 5, 0, 0, 0, 0}}, 1},
                        Case{{{0, 0, 0, 0, 0, 0, 0}}, 1}, Case{{{0, 0, 6, 0, 0, 0, 0}}, -1}}) {
    auto set = Make<IQelWorkgroupSet>(GetQelWorkgroupSetObj);
    set->SetWorkgroup(c.workgroup);
    EXPECT_EQ(list->IndexOfWorkgroup(set), c.index) << c.workgroup[2];
  }
}

}  // namespace
}  // namespace korvane
