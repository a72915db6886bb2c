// What the pay-class, highlight and qualifier classes do beyond plain entries.
#include <cstring>

#include "foundation/core/exception.h"
#include "foundation/core/variant.h"
#include "system/config/employee_qualifiers_intf.h"
#include "system/config/item_qualifiers_intf.h"
#include "system/config/pay_classes_intf.h"
#include "system/config/pay_designation_qualifiers_intf.h"
#include "system/config/tagged_contents_intf.h"
#include "system/config/tests/config_test_support.h"
#include "system/config/workgroup_monitors_intf.h"

namespace korvane {
namespace {

using config::BagPtr;
using config::NewBag;
using testing::EntryCount;
using testing::Make;
using testing::Nested;
using testing::Stored;
using testing::TypeOf;

TEST(PayClasses, ClassNumOfTypeMapsTheClassTypes) {
  auto assign = Make<IQelPayClassAssign>(GetQelPayClassAssignObj);
  EXPECT_EQ(assign->GetClassNum(), 0);
  assign->SetLunClass(40);
  assign->SetAccrualClass(150);
  assign->SetOvtClass(30);
  assign->SetWHolClass(99);
  struct Case {
    std::int32_t type, expected;
  };
  for (const Case c : {Case{4, 40}, Case{15, 150}, Case{3, 30}, Case{5, 1}, Case{2, 1}, Case{1, -1}, Case{0, -1},
                       Case{16, -1}, Case{-3, -1}}) {
    EXPECT_EQ(assign->ClassNumOfType(c.type), c.expected) << "class type " << c.type;
  }
}

TEST(PayClasses, FindersAndNextClassNumbers) {
  auto params = Make<IQelPayClassParams>(GetQelPayClassParamsObj);
  EXPECT_EQ(params->NextClassNum(5), 1);
  struct Row {
    std::int32_t type, num;
  };
  for (const Row r : {Row{5, 3}, Row{5, 7}, Row{6, 9}, Row{5, -4}}) {
    std::shared_ptr<IQelPayClassParam> p, added;
    params->CreateItem(nullptr, p);
    p->SetClassType(r.type);
    p->SetClassNum(r.num);
    params->Add(p, added);
  }
  EXPECT_EQ(params->NextClassNum(5), 8);
  EXPECT_EQ(params->NextClassNum(6), 10);
  EXPECT_EQ(params->IndexOfClassNum(7, 5), 1);
  EXPECT_EQ(params->IndexOfClass(5, 7), 1);
  EXPECT_EQ(params->IndexOfClass(7, 5), -1);
  EXPECT_EQ(params->CountOfClassType(5), 3);
  std::shared_ptr<IQelPayClassParam> found;
  params->FindClass(6, 9, found);
  ASSERT_NE(found, nullptr);
  params->FindClass(6, 8, found);
  EXPECT_EQ(found, nullptr);
  params->SetDBTagAll(12);
  params->GetItem(3, found);
  EXPECT_EQ(found->GetDBTag(), 12);

  auto assigns = Make<IQelPayClassAssigns>(GetQelPayClassAssignsObj);
  EXPECT_EQ(assigns->NextClassNum(), 1);
  for (std::int32_t num : {4, 2}) {
    std::shared_ptr<IQelPayClassAssign> a, added;
    assigns->CreateItem(nullptr, a);
    a->SetClassNum(num);
    a->SetLunClass(num == 4 ? 3 : 1);
    assigns->Add(a, added);
  }
  EXPECT_EQ(assigns->NextClassNum(), 5);
  EXPECT_EQ(assigns->CountUsingClass(4, 1), 1);
  EXPECT_EQ(assigns->CountUsingClass(5, 1), 2);
  EXPECT_EQ(assigns->IndexOfClassNum(2), 1);
  std::shared_ptr<IQelPayClassAssign> byNum;
  assigns->FindByClassNum(3, byNum);
  EXPECT_EQ(byNum, nullptr);
}

TEST(PayClasses, RawRecordBytes) {
  auto param = Make<IQelPayClassParam>(GetQelPayClassParamObj);
  EXPECT_EQ(param->GetRawData(), Variant(std::int32_t{1})) << "a bag without RawData gives the integer 1";
  EXPECT_NE(param->GetUserData(), nullptr);
  BagPtr bag = Stored(*param);
  EXPECT_EQ(TypeOf(bag, "RawData"), 0) << "a raw value that is no byte array is left out";
  EXPECT_EQ(TypeOf(bag, "UserData"), HD_MULTIVALUE);

  const std::uint8_t ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  param->SetRawBytes(ten);
  bag = Stored(*param);
  std::uint8_t type = 0;
  std::uint32_t size = 0;
  ASSERT_TRUE(bag->QueryInfoValue("RawData", &type, &size));
  EXPECT_EQ(size, 10u);
  auto copy = Make<IQelPayClassParam>(GetQelPayClassParamObj, bag);
  std::uint8_t four[4] = {};
  copy->GetRawBytes(four);
  EXPECT_EQ(0, std::memcmp(four, ten, 4));

  param->SetRawBytes({});
  EXPECT_TRUE(param->GetRawData().IsNull());
  bag = Stored(*param);
  ASSERT_TRUE(bag->QueryInfoValue("RawData", &type, &size));
  EXPECT_EQ(size, 0u) << "Null is stored as no bytes";
  EXPECT_TRUE(Make<IQelPayClassParam>(GetQelPayClassParamObj, bag)->GetRawData().IsNull());
  param->SetRawData(Variant(std::int32_t{1}));
  EXPECT_THROW(param->GetRawBytes(four), EConvertError);
}

TEST(PayClasses, HighlightAmountsAreSingles) {
  auto highlight = Make<IQelItemHighlight>(GetQelItemHighlightObj);
  EXPECT_EQ(highlight->GetItemIdentifier(), 1);
  highlight->SetFloatMin(12.5f);
  highlight->SetItemType(3);
  const BagPtr bag = Stored(*highlight);
  EXPECT_EQ(TypeOf(bag, "FloatMin"), HD_SINGLE);
  EXPECT_EQ(Make<IQelItemHighlight>(GetQelItemHighlightObj, bag)->GetFloatMin(), 12.5f);
  auto list = Make<IQelItemHighlights>(GetQelItemHighlightsObj);
  std::shared_ptr<IQelItemHighlight> added;
  list->Add(Make<IQelItemHighlight>(GetQelItemHighlightObj), added);
  list->Add(highlight, added);
  EXPECT_EQ(list->IndexOfItemType(3), 1);
  EXPECT_EQ(list->IndexOfItemType(4), -1);
}

TEST(Qualifiers, DefaultsOfANewFilterOverrideAndQualifiers) {
  auto o = Make<IQelEmployeeFilterOverride>(GetQelEmployeeFilterOverrideObj);
  EXPECT_EQ(o->GetName(), "New Employee Filter");
  EXPECT_EQ(o->GetGroupCaption(), "Group Label");
  EXPECT_EQ(o->GetHyperQueryName(), "My Employees");
  EXPECT_TRUE(o->GetOverrideEnabled());
  EXPECT_TRUE(o->GetShowWGCodes());
  EXPECT_FALSE(o->GetPreSeparator());
  const std::int32_t ints[] = {o->GetPayClass(), o->GetSchPatt(), o->GetClkGroup(), o->GetWGLevel(),
                               o->GetPayPeriod(), o->GetPeriod(), o->GetHours(), o->GetOverrideType()};
  const std::int32_t expected[] = {1, 1, 1, 1, 2, 2, 1800, 0};
  EXPECT_TRUE(std::equal(std::begin(ints), std::end(ints), std::begin(expected)));

  const BagPtr bag = NewBag();
  bag->WriteString("Hours", "1801");
  EXPECT_EQ(Make<IQelEmployeeFilterOverride>(GetQelEmployeeFilterOverrideObj, bag)->GetHours(), 1800);

  auto q = Make<IQelEmployeeQualifier>(GetQelEmployeeQualifierObj);
  EXPECT_EQ(q->GetCorrectiveAction(), 1);
  EXPECT_EQ(q->GetName(), "New Employee Qualifier");
  auto list = Make<IQelEmployeeQualifiers>(GetQelEmployeeQualifiersObj);
  EXPECT_EQ(list->GetPercentageMin(), 50);
  EXPECT_EQ(Make<IQelExceptionQualifiers>(GetQelExceptionQualifiersObj)->GetPercentageMax(), 80);
}

TEST(Qualifiers, SharedIdentifiersStillGiveEachClassItsOwnInterface) {
  static_assert(IQelEmployeeQualifiers::IID == IQelExceptionQualifiers::IID);
  static_assert(IQelItemHighlights::IID == IQelPayDesQualifiers::IID);
  std::shared_ptr<IQelConfigObject> employees = Make<IQelEmployeeQualifiers>(GetQelEmployeeQualifiersObj);
  EXPECT_NE(Supports<IQelEmployeeQualifiers>(employees), nullptr);
  EXPECT_EQ(Supports<IQelExceptionQualifiers>(employees), nullptr);
}

TEST(Qualifiers, LookUpsTakeTheFirstMatch) {
  auto overrides = Make<IQelEmployeeFilterOverrides>(GetQelEmployeeFilterOverridesObj);
  std::shared_ptr<IQelEmployeeFilterOverride> first, second, found, added;
  overrides->CreateItem(nullptr, first);
  overrides->CreateItem(nullptr, second);
  first->SetOverrideType(11);
  second->SetOverrideType(11);
  overrides->Add(first, added);
  overrides->Add(second, added);
  overrides->FindByOverrideType(11, found);
  EXPECT_EQ(found, first);
  overrides->FindByOverrideType(12, found);
  EXPECT_EQ(found, nullptr);
  overrides->MoveDown(0);
  overrides->FindByOverrideType(11, found);
  EXPECT_EQ(found, second);

  auto exceptions = Make<IQelExceptionQualifiers>(GetQelExceptionQualifiersObj);
  EXPECT_EQ(exceptions->IndexOfException(4), -1);

  auto payDes = Make<IQelPayDesQualifiers>(GetQelPayDesQualifiersObj);
  payDes->AddPayDes(7);
  payDes->AddPayDes(9);
  payDes->AddPayDes(7);
  EXPECT_EQ(payDes->GetCount(), 3) << "no duplicate check";
  EXPECT_EQ(payDes->IndexOfPayDes(7), 0);
  EXPECT_EQ(payDes->IndexOfPayDes(9), 1);
  EXPECT_TRUE(payDes->ContainsPayDes(9));
  EXPECT_FALSE(Make<IQelBenefitQualifiers>(GetQelBenefitQualifiersObj)->ContainsBenefit(0));

  auto payClasses = Make<IQelPayClassQualifiers>(GetQelPayClassQualifiersObj);
  payClasses->AddPayClass(3);
  payClasses->AddPayClass(3);
  EXPECT_EQ(payClasses->GetCount(), 2);
  EXPECT_TRUE(payClasses->ContainsPayClass(3));
  auto notices = Make<IQelNoticeConditionQualifiers>(GetQelNoticeConditionQualifiersObj);
  notices->AddNoticeCondition(6);
  std::shared_ptr<IQelNoticeConditionQualifier> notice;
  notices->GetItem(0, notice);
  EXPECT_EQ(notice->GetFormula(), 1);
  EXPECT_EQ(notice->GetCancelMatch(), 1);
  EXPECT_TRUE(notices->ContainsNoticeCondition(6));
}

TEST(Qualifiers, PayDesignationQualifiersWriteOnlyWhatIsSet) {
  auto q = Make<IQelPayDesQualifier>(GetQelPayDesQualifierObj);
  q->SetPayDes(12);
  BagPtr bag = Stored(*q);
  EXPECT_EQ(EntryCount(bag), 1u);
  q->SetReplacementPoints(0.5f);
  q->SetColWidthOffset(-3);
  bag = Stored(*q);
  EXPECT_EQ(TypeOf(bag, "ReplacementPoints"), HD_SINGLE);
  auto copy = Make<IQelPayDesQualifier>(GetQelPayDesQualifierObj, bag);
  EXPECT_EQ(copy->GetReplacementPoints(), 0.5f);
  EXPECT_EQ(copy->GetColWidthOffset(), -3);
}

TEST(Qualifiers, MappingsHoldWorkgroupMonitors) {
  EXPECT_EQ(Make<IQelPayDesMapping>(GetQelPayDesMappingObj)->GetPayDes(), 1);
  auto mappings = Make<IQelPayDesMappings>(GetQelPayDesMappingsObj);
  EXPECT_EQ(mappings->GetWGRenderingFormula(), 1);
  ASSERT_NE(mappings->GetWorkgroupMonitors(), nullptr);
  EXPECT_EQ(mappings->GetWorkgroupMonitors()->GetCount(), 0);
  mappings->SetWorkgroupMonitors(nullptr);
  EXPECT_EQ(Nested(Stored(*mappings), "WorkgroupMonitors"), nullptr);
}

TEST(Qualifiers, ItemQualifierDefaultsAndWholeTexts) {
  auto trigger = Make<IQelTimeCardTriggerQualifier>(GetQelTimeCardTriggerQualifierObj);
  EXPECT_EQ(trigger->GetFormula(), 1);
  trigger->SetTimeCardTrigger(std::string(400, 't'));
  EXPECT_EQ(Make<IQelTimeCardTriggerQualifier>(GetQelTimeCardTriggerQualifierObj, Stored(*trigger))
                ->GetTimeCardTrigger()
                .size(),
            400u);
  EXPECT_EQ(Make<IQelScheduleQualifier>(GetQelScheduleQualifierObj)->GetSchTypesFlag(), 3);
  EXPECT_EQ(Make<IQelSupEditQualifier>(GetQelSupEditQualifierObj)->GetPayDesNumMatch(), -1);

  auto math = Make<IQelQueryMathOp>(GetQelQueryMathOpObj);
  EXPECT_EQ(math->GetExpression(), "{0}+{1}");
  ASSERT_NE(math->GetFields(), nullptr);
  EXPECT_EQ(math->GetFields()->GetCount(), 0);
  math->SetFields(nullptr);
  const BagPtr bag = Stored(*math);
  EXPECT_EQ(Nested(bag, "Fields"), nullptr);
  EXPECT_EQ(TypeOf(bag, "Expression"), HD_SZ);
}

}  // namespace
}  // namespace korvane
