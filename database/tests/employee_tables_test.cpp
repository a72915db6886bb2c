// The employee record: the personnel table's finders, counts, lists and
// repairs, the HR, health-care and transfer-rate tables, and the skills,
// capture, preference and assignment tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/tables/employee_hr.h"
#include "database/tables/employee_scheduling.h"
#include "database/tables/employees.h"
#include "database/tables/operators.h"
#include "database/tables/pay_classes.h"
#include "database/schema_data.h"
#include "database/tests/test_connection.h"
#include "foundation/core/exception.h"
#include "foundation/time/datetime.h"

namespace korvane {
namespace {

using testing::MessageOf;

TDateTime MarchAt(int day, int hour = 0, int minute = 0) { return EncodeDate(2024, 3, day) + EncodeTime(hour, minute, 0, 0); }

// A property of every row of a list, in list order.
template <class Entry, class Value>
std::vector<Value> EmployeeValues(const std::shared_ptr<IQelBaseList>& list, Value (Entry::*getter)()) {
  std::vector<Value> values;
  for (std::int32_t i = 0; list && i < list->Count(); ++i) values.push_back((*IntfCast<Entry>(list->GetItem(i)).*getter)());
  return values;
}

class EmployeeTables : public ::testing::Test {
 protected:
  template <class Table, class... Args>
  std::shared_ptr<Table> Created(Args... args) {
    return testing::TableOn<Table>(connection_, args...);
  }

  struct Person {
    std::int32_t fileKey;
    std::string last, first;
    std::int16_t wg1, wg2, wg3;
    std::int32_t badge = 0;
    std::int32_t status = 0;
    std::int32_t active = 0;
    std::int16_t wg4 = 0;
  };

  void Hire(const Person& p) {
    auto row = employees_->NewEntry();
    row->SetFileKey(p.fileKey);
    row->SetIDNum("ID" + std::to_string(p.fileKey));
    row->SetLastName(p.last);
    row->SetFirstName(p.first);
    row->SetInitial("");
    row->SetBadge(p.badge);
    row->SetStatus(p.status);
    row->SetActiveStatus(p.active);
    row->SetPayClass(1);
    row->SetSchPatt(0);
    row->SetWG1(p.wg1);
    row->SetWG2(p.wg2);
    row->SetWG3(p.wg3);
    row->SetWG4(p.wg4);
    ASSERT_TRUE(row->Save());
  }

  void Staff() {
    Hire({1, "Baker", "Ann", 1, 1, 1, 100, 2, 0, 7});
    Hire({2, "O'Neil", "Bo", 1, 2, 1, 250, 2, 0});
    Hire({3, "Adams", "Cy", 2, 1, 1, 120, 3, 1});
    Hire({4, "Abbot", "Di", 1, 1, 2, 90, 2, 0});
    Hire({5, "Oliver", "Ed", 1, 1, 1, 0, 5, 0});
  }

  testing::TempDatabase database_;
  std::shared_ptr<IQelDBConnection> connection_ = testing::Connected(database_);
  // One workgroup level beyond the first three is in use.
  std::shared_ptr<TQelEmpPITable> employees_ = Created<TQelEmpPITable>(1);
};

TEST_F(EmployeeTables, PersonnelRowsNameAndKeepTheirPattern) {
  auto row = employees_->NewEntry();
  EXPECT_EQ(row->GetWG1(), 0);
  EXPECT_EQ(row->GetWG7(), 0);
  row->SetLastName("Baker");
  row->SetFirstName("");
  row->SetInitial("");
  EXPECT_EQ(row->GetFullName(), "Baker,") << "no blank after the comma";
  row->SetFirstName("Ann");
  row->SetInitial("QRS");
  EXPECT_EQ(row->GetInitial(), "QR");
  EXPECT_EQ(row->GetFullName(), "Baker, Ann QR");

  auto orphan = employees_->NewEntry();
  employees_.reset();
  EXPECT_EQ(MessageOf([&] { orphan->SetSchPatt(3); }).rfind("TQelEmpPIEntry.SetSchPatt [", 0), 0u);
}

TEST_F(EmployeeTables, PersonnelLookUpsAndCounts) {
  Staff();
  std::shared_ptr<IQelEmpPIEntry> found;
  ASSERT_TRUE(employees_->FindByBadge(250, found));
  EXPECT_EQ(found->GetFileKey(), 2);
  ASSERT_TRUE(employees_->FindByIDNum("ID3", found));
  EXPECT_EQ(found->GetLastName(), "Adams");
  EXPECT_FALSE(employees_->FindByFileKey(99, found));
  EXPECT_EQ(found, nullptr);
  std::int32_t fileKey = 0;
  ASSERT_TRUE(employees_->GetFileKeyByBadge(120, fileKey));
  EXPECT_EQ(fileKey, 3);
  EXPECT_FALSE(employees_->GetFileKeyByBadge(777, fileKey));
  EXPECT_EQ(employees_->GetMaxBadge(), 250);

  struct {
    std::int32_t wg1, wg2, wg3, expected;
  } workgroups[] = {{0, 0, 0, 5}, {1, 0, 1, 3}, {1, 1, 0, 3}, {2, 0, 0, 1}, {9, 0, 0, 0}};
  for (const auto& c : workgroups)
    EXPECT_EQ(employees_->CountInWorkgroup(c.wg1, c.wg2, c.wg3), c.expected) << c.wg1 << c.wg2 << c.wg3;

  std::int32_t count = -1;
  ASSERT_TRUE(employees_->CountByStatus(2, count));
  EXPECT_EQ(count, 3);
  ASSERT_TRUE(employees_->CountByActiveStatus(1, count));
  EXPECT_EQ(count, 1);
  ASSERT_TRUE(employees_->CountByPayClass(4, count));
  EXPECT_EQ(count, 0);

  // The level count decides which levels count: WG4 is in use here.
  EXPECT_TRUE(employees_->IsInWorkgroup(1, {1, 1, 1, 7, 0, 0, 0}));
  EXPECT_FALSE(employees_->IsInWorkgroup(1, {1, 1, 1, 8, 0, 0, 0}));
  EXPECT_TRUE(employees_->IsInWorkgroup(1, {}));
  EXPECT_FALSE(employees_->IsInWorkgroup(99, {}));
  auto threeLevels = Created<TQelEmpPITable>(0);
  EXPECT_TRUE(threeLevels->IsInWorkgroup(1, {1, 1, 1, 8, 9, 9, 9}));
  EXPECT_FALSE(threeLevels->IsInWorkgroup(1, {1, 2, 0, 0, 0, 0, 0}));
}

TEST_F(EmployeeTables, PersonnelListsByNameAndLetters) {
  EXPECT_EQ(employees_->GetMaxBadge(), 0);
  Staff();
  std::shared_ptr<IQelBaseList> list;
  ASSERT_TRUE(employees_->GetEmpListByLastName("O'", list));
  EXPECT_EQ(EmployeeValues(list, &IQelEmpPIEntry::GetLastName), (std::vector<std::string>{"O'Neil"}));
  ASSERT_TRUE(employees_->GetEmpListByLastName("Ab", list));
  EXPECT_EQ(EmployeeValues(list, &IQelEmpPIEntry::GetLastName), (std::vector<std::string>{"Abbot"}));
  ASSERT_TRUE(employees_->GetEmpList(list));
  EXPECT_EQ(EmployeeValues(list, &IQelEmpPIEntry::GetFileKey), (std::vector<std::int32_t>{4, 3, 1, 2, 5}));

  std::vector<std::string> letters{"stale"};
  employees_->LastNameFirstLettersInUseByActiveEmps(letters);
  EXPECT_EQ(letters, (std::vector<std::string>{"A", "B", "O"})) << "Adams is terminated; Abbot still gives A";
}

TEST_F(EmployeeTables, ListForUserShowsOnlyExactlyPermittedWorkgroups) {
  Staff();
  auto users = Created<TQelUsersTable>();
  auto access = Created<TQelUserAccessTable>(1);
  std::shared_ptr<IQelUserEntry> user;
  ASSERT_TRUE(users->AddUser("CLERK", 2, user));
  for (const auto& [wg1, wg2] : {std::pair{1, 1}, std::pair{2, 1}}) {
    auto row = access->NewEntry();
    row->SetUserID(user->GetUniqueID());
    row->SetFileKey(0);
    row->SetWG1(wg1);
    row->SetWG2(wg2);
    row->SetWG3(1);
    row->SetWG4(0);
    ASSERT_TRUE(row->Save());
  }
  std::shared_ptr<IQelBaseList> list;
  ASSERT_TRUE(employees_->GetEmpListForUser("CLERK", list));
  EXPECT_EQ(EmployeeValues(list, &IQelEmpPIEntry::GetFileKey), (std::vector<std::int32_t>{1, 5, 3}));

  // Access rows of user 0 open nothing to a name the users table lacks.
  auto zero = access->NewEntry();
  zero->SetUserID(0);
  zero->SetFileKey(0);
  zero->SetWG1(1);
  zero->SetWG2(2);
  zero->SetWG3(1);
  zero->SetWG4(0);
  ASSERT_TRUE(zero->Save());
  ASSERT_TRUE(employees_->GetEmpListForUser("NOBODY", list));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Count(), 0);
}

TEST_F(EmployeeTables, RepairsMoveEmployeesOffUnknownClassesAndPatterns) {
  Staff();
  auto classes = Created<TQelPayClassTable>();
  auto known = classes->NewEntry();
  known->SetPAYCLASSNUM(2);
  ASSERT_TRUE(known->Save());
  auto patterns = std::make_shared<TQelDBTable>(schema::SCHEDULEPATTERNS());
  patterns->SetConnection(connection_);
  ASSERT_TRUE(patterns->CreateTable());
  ASSERT_TRUE(connection_->Execute("INSERT INTO SCHEDULEPATTERNS (SCHPATTNUM) VALUES (4)"));
  std::shared_ptr<IQelEmpPIEntry> row;
  ASSERT_TRUE(employees_->FindByFileKey(2, row));
  row->SetPayClass(2);
  row->SetSchPatt(4);
  ASSERT_TRUE(row->Save());
  ASSERT_TRUE(employees_->FindByFileKey(3, row));
  row->SetSchPatt(9);
  ASSERT_TRUE(row->Save());

  employees_->ResetUnknownPayClass(2);
  employees_->ResetUnknownSchPatt(4);
  std::shared_ptr<IQelBaseList> list;
  ASSERT_TRUE(employees_->GetEmpListByPayClass(2, list));
  EXPECT_EQ(list->Count(), 5);
  ASSERT_TRUE(employees_->GetEmpListBySchPatt(4, list));
  EXPECT_EQ(EmployeeValues(list, &IQelEmpPIEntry::GetFileKey), (std::vector<std::int32_t>{2, 3}))
      << "employees without a pattern keep 0";
}

TEST_F(EmployeeTables, HRPhonesCustomTextsAndCuts) {
  auto hr = Created<TQelEmpHRTable>();
  auto fresh = hr->NewEntry();
  EXPECT_NE(MessageOf([&] { (void)fresh->GetAddress1(); }), "(nothing raised)") << "a new row holds no record";

  auto row = hr->NewEntry();
  row->SetOwnerID(7);
  row->SetPhone1("(555) 123-4567");
  row->SetPhone2("");
  row->SetAddress1(std::string(40, 'a'));
  row->SetAddressState("Ontario");
  for (std::int32_t i = 1; i <= 6; ++i) row->SetCustom(i, "custom " + std::to_string(i));
  ASSERT_TRUE(row->Save());

  std::shared_ptr<IQelEmpHREntry> found;
  EXPECT_FALSE(hr->FindByPhone1("5551234567", found)) << "compared as stored";
  ASSERT_TRUE(hr->FindByPhone1("(555) 123-4567", found));
  EXPECT_EQ(found->GetPhone1(), "5551234567");
  EXPECT_EQ(found->GetAddress1(), std::string(30, 'a'));
  EXPECT_EQ(found->GetAddressState(), "Ontar");
  EXPECT_EQ(found->GetCustom(1), "custom 1");
  EXPECT_EQ(found->GetCustom(6), "custom 6");
  EXPECT_EQ(MessageOf([&] { (void)found->GetCustom(7); }), "TQelEmpHREntry.Custom [Index 7 out of range 1..6]");
  ASSERT_TRUE(hr->FindByOwnerID(7, found));
}

TEST_F(EmployeeTables, HealthCareDefaultsAndTransferRatesNewestFirst) {
  auto hc = Created<TQelEmpHCTable>();
  auto care = hc->NewEntry();
  EXPECT_EQ(care->GetControlGroup(), 1);
  EXPECT_EQ(care->GetFTStatusEffEnd(), EncodeDate(2099, 12, 31));
  EXPECT_EQ(care->GetMPBeginDate(), 0.0);
  care->SetFileKey(7);
  care->SetDeptStr(std::string(140, 'd'));
  ASSERT_TRUE(care->Save());
  std::shared_ptr<IQelEmpHCEntry> found;
  ASSERT_TRUE(hc->FindByFileKey(7, found));
  EXPECT_EQ(found->GetDeptStr().size(), 128u);
  EXPECT_EQ(hc->CountByControlGroup(1), 1);
  EXPECT_EQ(hc->CountByControlGroup(2), 0);

  auto rates = Created<TQelEmpTranRatesTable>(0);
  for (const auto& [fileKey, rate, stamp] : {std::tuple{7, 10.5f, 2}, std::tuple{7, 12.0f, 9}, std::tuple{8, 1.0f, 5},
                                             std::tuple{7, 11.0f, 4}}) {
    auto row = rates->NewEntry();
    row->SetFileKey(fileKey);
    row->SetFlags(0);
    row->SetWG1(1);
    row->SetWG2(1);
    row->SetWG3(1);
    row->SetRate(rate);
    row->SetEffDate(MarchAt(1));
    row->SetDtTmStamp(MarchAt(stamp));
    ASSERT_TRUE(row->Save());
  }
  std::shared_ptr<IQelBaseList> list;
  ASSERT_TRUE(rates->GetRatesForEmployee(7, list));
  EXPECT_EQ(EmployeeValues(list, &IQelEmpTranRateEntry::GetRate), (std::vector<float>{12.0f, 11.0f, 10.5f}));
}

TEST_F(EmployeeTables, SchedulingRowsStartWithTheirDefaults) {
  auto preferences = Created<TQelEmpSchPrefTable>();
  auto preference = preferences->NewEntry();
  EXPECT_EQ(preference->GetPrefType(), 1);
  EXPECT_EQ(preference->GetStartTime(), EncodeTime(8, 0, 0, 0));
  EXPECT_EQ(preference->GetEndTime(), EncodeTime(17, 0, 0, 0));
  EXPECT_EQ(preference->GetDays(), 62);
  EXPECT_EQ(preference->GetMinDur(), 240);
  EXPECT_EQ(preference->GetMaxDur(), 540);
  EXPECT_EQ(preference->GetPriority(), 0.0f);
  auto skills = Created<TQelEmpSkillsTable>();
  auto skill = skills->NewEntry();
  EXPECT_EQ(skill->GetSkill(), 1);
  EXPECT_EQ(skill->GetRating(), 0.0f);
  auto captures = Created<TQelEmpDataCapTable>();
  EXPECT_EQ(captures->NewEntry()->GetStationNum(), 1);
  auto assignments = Created<TQelEmpSchAssignTable>();
  auto assignment = assignments->NewEntry();
  EXPECT_EQ(assignment->GetSchIndex(), 0);
  EXPECT_EQ(assignment->GetSchGroup(), "0");
}

TEST_F(EmployeeTables, SkillsAndCapturesOfAnEmployee) {
  auto skills = Created<TQelEmpSkillsTable>();
  for (const auto& [fileKey, skill, day] : {std::tuple{7, 3, 1}, std::tuple{7, 4, 5}, std::tuple{8, 3, 2},
                                            std::tuple{9, 3, 3}, std::tuple{10, 3, 4}}) {
    auto row = skills->NewEntry();
    row->SetFileKey(fileKey);
    row->SetSkill(skill);
    row->SetEffDate(MarchAt(day));
    ASSERT_TRUE(row->Save());
  }
  std::int32_t count = -1;
  ASSERT_TRUE(skills->CountBySkill(3, count));
  EXPECT_EQ(count, 4);
  EXPECT_FALSE(skills->CountBySkill(6, count));
  EXPECT_EQ(count, 0);
  std::shared_ptr<IQelBaseList> list;
  ASSERT_TRUE(skills->GetSkillsForEmployee(7, list));
  EXPECT_EQ(EmployeeValues(list, &IQelEmpSkillsEntry::GetSkill), (std::vector<std::int32_t>{4, 3})) << "newest first";

  auto captures = Created<TQelEmpDataCapTable>();
  for (const auto& [field, when] : {std::pair{"it's", MarchAt(1, 8)}, std::pair{"plain", MarchAt(2)}, std::pair{"it's", MarchAt(3, 17)},
                                    std::pair{"it's", MarchAt(4)}}) {
    auto row = captures->NewEntry();
    row->SetFileKey(7);
    row->SetFieldID(field);
    row->SetEventDate(when);
    ASSERT_TRUE(row->Save());
  }
  ASSERT_TRUE(captures->GetCapturesForPeriod(7, MarchAt(1, 8), MarchAt(3, 17), list));
  EXPECT_EQ(EmployeeValues(list, &IQelEmpDataCapEntry::GetEventDate), (std::vector<TDateTime>{MarchAt(1, 8), MarchAt(2), MarchAt(3, 17)}))
      << "both bounds included";
  ASSERT_TRUE(captures->GetFieldCapturesForPeriod(7, "it's", MarchAt(1, 8), MarchAt(3, 17), list));
  EXPECT_EQ(EmployeeValues(list, &IQelEmpDataCapEntry::GetEventDate), (std::vector<TDateTime>{MarchAt(1, 8), MarchAt(3, 17)}));
}

TEST_F(EmployeeTables, AssignmentsByGroupEmployeeAndDate) {
  auto assignments = Created<TQelEmpSchAssignTable>();
  struct {
    std::int32_t fileKey;
    std::string group;
    std::int32_t index;
    int start;
    std::string skills;
  } rows[] = {{7, "Night", 2, 22, "a"}, {8, "Night", 1, 21, "b"}, {7, "Day", 1, 6, "c"}, {9, "Night", 3, 23, "d"}};
  for (const auto& r : rows) {
    auto row = assignments->NewEntry();
    row->SetFileKey(r.fileKey);
    row->SetEffDate(MarchAt(4));
    row->SetSchGroup(r.group);
    row->SetSchIndex(r.index);
    row->SetStartTime(MarchAt(4, r.start));
    row->SetSkills(r.skills);
    ASSERT_TRUE(row->Save());
  }
  std::shared_ptr<IQelBaseList> list;
  ASSERT_TRUE(assignments->GetSchGroupAssignments("Night", MarchAt(4), list));
  EXPECT_EQ(EmployeeValues(list, &IQelEmpSchAssignEntry::GetFileKey), (std::vector<std::int32_t>{8, 7, 9}));
  ASSERT_TRUE(assignments->GetAssignmentsForEmployee(7, list));
  EXPECT_EQ(EmployeeValues(list, &IQelEmpSchAssignEntry::GetSkills), (std::vector<std::string>{"c", "a"}));
  std::shared_ptr<IQelEmpSchAssignEntry> found;
  EXPECT_FALSE(assignments->FindByEffDate(7, MarchAt(4, 1), found)) << "the time of day counts";
  ASSERT_TRUE(assignments->FindByEffDate(9, MarchAt(4), found));

  ASSERT_TRUE(assignments->DeleteBySkills(7, "c", MarchAt(4)));
  ASSERT_TRUE(assignments->DeleteBySchGroup("Night", MarchAt(4)));
  ASSERT_TRUE(assignments->GetAssignmentsForEmployee(7, list));
  EXPECT_EQ(list->Count(), 0);
  EXPECT_FALSE(assignments->FindByEffDate(8, MarchAt(4), found));
}

}  // namespace
}  // namespace korvane
