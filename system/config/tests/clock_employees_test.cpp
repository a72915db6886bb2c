// Clock-based employees and biometric templates beyond their plain entries:
// conditional writes, the workgroup as text, and the first-match look-ups.
#include "system/config/clock_employees_intf.h"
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

std::string TextOf(const BagPtr& bag, std::string_view key) {
  std::string text;
  bag->ReadString(key, "?", 300, text);
  return text;
}

TEST(ClockEmployees, AClockEmployeeFromNoBagAndWhatItWrites) {
  auto employee = Make<IQelClockBasedEmployee>(GetQelClockBasedEmployeeObj);
  EXPECT_EQ(employee->GetStatusTypeEffDate(), 29221.0);
  EXPECT_EQ(employee->GetRateEffDate(), 29221.0);
  EXPECT_DOUBLE_EQ(employee->GetStartTime(), 1.0 / 3);
  EXPECT_DOUBLE_EQ(employee->GetEndTime(), 17.0 / 24);
  EXPECT_EQ(employee->GetSchHours(), 480);
  EXPECT_EQ(employee->GetClkGroup(), 1);
  ASSERT_NE(employee->GetBiometricTemplates(), nullptr);
  BagPtr stored = Stored(*employee);
  for (const char* key : {"eMail", "PIN", "ESSAuth", "ESSCellAuth"}) EXPECT_EQ(TypeOf(stored, key), 0) << key;
  EXPECT_EQ(TypeOf(stored, "Tag"), HD_DWORD);
  EXPECT_EQ(TextOf(stored, "WG"), "0-0-0-0-0-0-0");

  const BagPtr bag = NewBag();
  bag->WriteString("WG", "12-0-7");
  bag->WriteDWORD("PIN", 4321);
  employee = Make<IQelClockBasedEmployee>(GetQelClockBasedEmployeeObj, bag);
  EXPECT_EQ(employee->GetWorkgroup(), (TWorkgroupLevels{12, 0, 7, 0, 0, 0, 0}));
  EXPECT_EQ(Dword(Stored(*employee), "PIN"), 4321);

  auto templates = Make<IQelBiometricTemplates>(GetQelBiometricTemplatesObj);
  std::shared_ptr<IQelBiometricTemplate> added;
  templates->Add(Make<IQelBiometricTemplate>(GetQelBiometricTemplateObj), added);
  employee->SetBiometricTemplates(templates);
  EXPECT_EQ(employee->GetBiometricTemplates(), templates);
  EXPECT_EQ(Dword(Nested(Stored(*employee), "BiometricTemplates"), "Count"), 1);
}

TEST(ClockEmployees, LookUpsTakeTheFirstMatch) {
  auto templates = Make<IQelBiometricTemplates>(GetQelBiometricTemplatesObj);
  std::shared_ptr<IQelBiometricTemplate> added;
  const std::string longTemplate = "0x" + std::string(600, 'A');
  for (const std::int32_t index : {0, 1, 1}) {
    auto t = Make<IQelBiometricTemplate>(GetQelBiometricTemplateObj);
    t->SetTemplateType(2);
    t->SetTemplateIndex(index);
    t->SetBadgeNumber(index == 0 ? 10 : 20);
    t->SetTemplateStr(longTemplate);
    templates->Add(t, added);
  }
  templates = Make<IQelBiometricTemplates>(GetQelBiometricTemplatesObj, Stored(*templates));
  EXPECT_EQ(templates->IndexOfTemplate(2, 1), 1);
  EXPECT_EQ(templates->IndexOfTemplate(3, 1), -1);
  std::shared_ptr<IQelBiometricTemplate> found;
  templates->FindByBadgeAndIndex(10, 1, found);
  EXPECT_EQ(found, nullptr);
  templates->FindByBadge(20, found);
  std::shared_ptr<IQelBiometricTemplate> second;
  templates->GetItem(1, second);
  EXPECT_EQ(found, second);
  EXPECT_EQ(found->GetTemplateStr(), longTemplate);
  templates->FindByTemplateIndex(0, found);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetBadgeNumber(), 10);

  auto employees = Make<IQelClockBasedEmployees>(GetQelClockBasedEmployeesObj);
  std::shared_ptr<IQelClockBasedEmployee> employee;
  for (const char* name : {"first", "second"}) {
    auto e = Make<IQelClockBasedEmployee>(GetQelClockBasedEmployeeObj);
    e->SetName(name);
    e->SetBadge(7);
    employees->Add(e, employee);
  }
  employees->FindByBadge(7, employee);
  ASSERT_NE(employee, nullptr);
  EXPECT_EQ(employee->GetName(), "first");
}

}  // namespace
}  // namespace korvane
