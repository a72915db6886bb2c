// The first typed tables on a database file: each is created, posted, found,
// listed and deleted through its classes, and its own operations do what
// goes beyond its columns.
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "database/base_list.h"
#include "database/tables/employee_history.h"
#include "database/tables/file_keys_benefits.h"
#include "database/tables/reasons.h"
#include "database/tables/typed_ops.h"
#include "database/tests/test_connection.h"
#include "foundation/time/datetime.h"
#include "foundation/core/exception.h"

namespace korvane {
namespace {

using testing::Rows;
using testing::TempDatabase;

class TypedNameList : public IQelNameNumberList {
 public:
  void Clear() override { items.clear(); }
  void Add(std::string_view text, std::int32_t number) override { items.emplace_back(text, number); }
  std::vector<std::pair<std::string, std::int32_t>> items;
};

TDateTime At(int year, int month, int day, int hour = 0, int minute = 0) {
  return EncodeDate(year, month, day) + EncodeTime(hour, minute, 0, 0);
}

class TypedTables : public ::testing::Test {
 protected:
  template <class Table, class... Args>
  std::shared_ptr<Table> Created(Args... args) {
    auto table = std::make_shared<Table>(args...);
    table->SetConnection(connection_);
    EXPECT_TRUE(table->CreateTable());
    return table;
  }

  // Creates the table, posts a row filled by fill, finds it by its key and
  // checks it, lists it, and deletes it.
  template <class Table, class Fill, class Check, class List>
  void RoundTrip(const std::shared_ptr<Table>& table, Fill fill, Check check, List list) {
    auto row = table->NewEntry();
    fill(*row);
    ASSERT_TRUE(row->Save());
    EXPECT_EQ(row->GetState(), entry_state::Stored);
    const std::int32_t key = row->GetUniqueID();
    EXPECT_GT(key, 0);

    decltype(row) found;
    ASSERT_TRUE(typed::FindFirst(*table, typed::EqualsNumber(*table, Table::Col::UNIQUEID, key), found));
    EXPECT_EQ(found->GetState(), entry_state::Stored);
    check(*found);

    std::shared_ptr<IQelBaseList> listed = list(*table);
    ASSERT_NE(listed, nullptr);
    ASSERT_EQ(listed->Count(), 1);
    EXPECT_EQ(listed->GetItem(0)->GetUniqueID(), key);
    check(*IntfCast<typename decltype(row)::element_type>(listed->GetItem(0)));

    EXPECT_TRUE(found->DeleteFromDB());
    EXPECT_EQ(found->GetState(), entry_state::Deleted);
    EXPECT_FALSE(typed::FindFirst(*table, typed::EqualsNumber(*table, Table::Col::UNIQUEID, key), found));
  }

  template <class Table>
  static std::shared_ptr<IQelBaseList> History(Table& table) {
    std::shared_ptr<IQelBaseList> list;
    EXPECT_TRUE(table.GetHistoryForEmployee(77, list));
    return list;
  }

  TempDatabase database_;
  std::shared_ptr<IQelDBConnection> connection_ = testing::Connected(database_);
};

TEST_F(TypedTables, EveryTableIsPostedFoundListedAndDeleted) {
  const TDateTime effective = At(2014, 3, 15);
  const TDateTime stamp = At(2014, 3, 16, 9, 30);
  {
    SCOPED_TRACE("REASONS");
    RoundTrip(
        Created<TQelReasonsTable>(),
        [](IQelReasonEntry& r) {
          EXPECT_EQ(r.GetNum(), 1) << "the first number of an empty table";
          r.SetDescr("Vehicle");
          r.SetUsed(true);
        },
        [](IQelReasonEntry& r) {
          EXPECT_EQ(r.GetNum(), 1);
          EXPECT_EQ(r.GetDescr(), "Vehicle");
          EXPECT_TRUE(r.GetUsed());
        },
        [](TQelReasonsTable& t) {
          std::shared_ptr<IQelReasons> list;
          EXPECT_TRUE(t.GetReasonList(list));
          return std::shared_ptr<IQelBaseList>(list);
        });
  }
  {
    SCOPED_TRACE("FILEKEYS");
    RoundTrip(
        Created<TQelFileKeyTable>(), [&](IQelFileKeyEntry& r) { r.SetIssued(effective); },
        [&](IQelFileKeyEntry& r) {
          EXPECT_EQ(r.GetIssued(), effective);
          EXPECT_EQ(r.GetPurged(), 0.0);
        },
        [](TQelFileKeyTable& t) {
          auto list = std::make_shared<TQelBaseList>();
          EXPECT_TRUE(typed::AppendSelected(t, "", "", *list));
          return std::shared_ptr<IQelBaseList>(list);
        });
  }
  {
    SCOPED_TRACE("BENEFITS");
    const std::array<std::uint8_t, 3> data = {1, 0, 255};
    RoundTrip(
        Created<TQelBenefitsTable>(),
        [&](IQelBenefitEntry& r) {
          r.SetNum(-3);
          r.SetName("Vacation");
          r.SetAccruable(true);
          r.SetPayDesNum(12);
          r.SetRecDataBytes(data);
        },
        [&](IQelBenefitEntry& r) {
          EXPECT_EQ(r.GetNum(), -3);
          EXPECT_EQ(r.GetName(), "Vacation");
          EXPECT_TRUE(r.GetAccruable());
          EXPECT_EQ(r.GetPayDesNum(), 12);
          std::array<std::uint8_t, 5> buffer = {9, 9, 9, 9, 9};
          EXPECT_TRUE(r.GetRecDataBytes(buffer));
          EXPECT_EQ(buffer, (std::array<std::uint8_t, 5>{1, 0, 255, 9, 9}));
          EXPECT_EQ(r.GetRecData(), Variant::FromBytes({1, 0, 255}));
        },
        [](TQelBenefitsTable& t) {
          auto list = std::make_shared<TQelBaseList>();
          EXPECT_TRUE(t.LoadBenefits(*list));
          return std::shared_ptr<IQelBaseList>(list);
        });
  }
  {
    SCOPED_TRACE("CALLBACKS");
    RoundTrip(
        Created<TQelCallBacksTable>(),
        [](IQelCallBackEntry& r) {
          r.SetNum(4);
          r.SetName("Snow");
          r.SetClassNum(3);
        },
        [](IQelCallBackEntry& r) {
          EXPECT_EQ(r.GetNum(), 4);
          EXPECT_EQ(r.GetName(), "Snow");
          EXPECT_EQ(r.GetClassNum(), 3);
        },
        [](TQelCallBacksTable& t) {
          std::shared_ptr<IQelBaseList> list;
          EXPECT_TRUE(t.GetCallBackList(list));
          return list;
        });
  }
  {
    SCOPED_TRACE("SCHEDULESTYLES");
    RoundTrip(
        Created<TQelScheduleStylesTable>(),
        [](IQelScheduleStyleEntry& r) {
          r.SetNum(2);
          r.SetName("Rotating");
          r.SetComment("It's two weeks");
        },
        [](IQelScheduleStyleEntry& r) {
          EXPECT_EQ(r.GetNum(), 2);
          EXPECT_EQ(r.GetName(), "Rotating");
          EXPECT_EQ(r.GetComment(), "It's two weeks");
        },
        [](TQelScheduleStylesTable& t) {
          std::shared_ptr<IQelBaseList> list;
          EXPECT_TRUE(t.GetScheduleStyleList(list));
          return list;
        });
  }
  {
    SCOPED_TRACE("EMPRAISEHIST");
    RoundTrip(
        Created<TQelEmpRaiseHistTable>(),
        [&](IQelEmpRaiseHistEntry& r) {
          r.SetFileKey(77);
          r.SetRate(12.5f);
          r.SetEffDate(effective);
          r.SetPayType(1);
          r.SetComment("Merit");
          r.SetDtTmStamp(stamp);
        },
        [&](IQelEmpRaiseHistEntry& r) {
          EXPECT_EQ(r.GetRate(), 12.5f);
          EXPECT_EQ(r.GetEffDate(), effective);
          EXPECT_EQ(r.GetPayType(), 1);
          EXPECT_EQ(r.GetComment(), "Merit");
          EXPECT_EQ(r.GetDtTmStamp(), stamp);
        },
        [](TQelEmpRaiseHistTable& t) { return History(t); });
  }
  {
    SCOPED_TRACE("EMPSTATUSHIST");
    RoundTrip(
        Created<TQelEmpStatusHistTable>(),
        [&](IQelEmpStatusHistEntry& r) {
          r.SetFileKey(77);
          r.SetStatus(2);
          r.SetEffDate(effective);
        },
        [&](IQelEmpStatusHistEntry& r) { EXPECT_EQ(r.GetStatus(), 2); },
        [](TQelEmpStatusHistTable& t) { return History(t); });
  }
  {
    SCOPED_TRACE("EMPFTSTATUSHIST");
    RoundTrip(
        Created<TQelEmpFTStatusHistTable>(),
        [&](IQelEmpFTStatusHistEntry& r) {
          r.SetFileKey(77);
          r.SetUserName("admin");
          r.SetFTStatus(1);
          r.SetEffDate(effective);
          r.SetEffEnd(At(2014, 12, 31));
          r.SetDescr("Full time");
          r.SetMPBeginDate(At(2013, 1, 1));
          r.SetMPEndDate(At(2013, 12, 31));
          r.SetFTPackage(Variant::FromBytes({7, 8}));
        },
        [&](IQelEmpFTStatusHistEntry& r) {
          EXPECT_EQ(r.GetUserName(), "admin");
          EXPECT_EQ(r.GetFTStatus(), 1);
          EXPECT_EQ(r.GetEffEnd(), At(2014, 12, 31));
          EXPECT_EQ(r.GetMPBeginDate(), At(2013, 1, 1));
          EXPECT_EQ(r.GetFTPackage(), Variant::FromBytes({7, 8}));
        },
        [](TQelEmpFTStatusHistTable& t) { return History(t); });
  }
  {
    SCOPED_TRACE("EMPPAYCLASSHIST");
    RoundTrip(
        Created<TQelEmpPayClassHistTable>(),
        [&](IQelEmpPayClassHistEntry& r) {
          r.SetFileKey(77);
          r.SetPayClass(5);
          r.SetEffDate(effective);
        },
        [](IQelEmpPayClassHistEntry& r) { EXPECT_EQ(r.GetPayClass(), 5); },
        [](TQelEmpPayClassHistTable& t) { return History(t); });
  }
  {
    SCOPED_TRACE("EMPCORRACTIONHIST");
    RoundTrip(
        Created<TQelEmpCorrectiveActionHistTable>(),
        [&](IQelEmpCorrectiveActionHistEntry& r) {
          r.SetFileKey(77);
          r.SetCorrectiveAction(4);
          r.SetEffDate(effective);
        },
        [](IQelEmpCorrectiveActionHistEntry& r) { EXPECT_EQ(r.GetCorrectiveAction(), 4); },
        [](TQelEmpCorrectiveActionHistTable& t) { return History(t); });
  }
  {
    SCOPED_TRACE("EMPACTSTATUSHIST");
    RoundTrip(
        Created<TQelEmpActiveStatusHistTable>(),
        [&](IQelEmpActiveStatusHistEntry& r) {
          r.SetFileKey(77);
          r.SetStatus(1);
          r.SetCondition(6);
          r.SetEffDate(effective);
        },
        [](IQelEmpActiveStatusHistEntry& r) { EXPECT_EQ(r.GetCondition(), 6); },
        [](TQelEmpActiveStatusHistTable& t) { return History(t); });
  }
  {
    SCOPED_TRACE("EMPHOMEWGHIST");
    RoundTrip(
        Created<TQelEmpHomeWGHistTable>(4),
        [&](IQelEmpHomeWGHistEntry& r) {
          EXPECT_EQ(r.GetWG7(), 0) << "a default";
          r.SetFileKey(77);
          r.SetWG1(1);
          r.SetWG2(2);
          r.SetWG3(3);
          r.SetEffDate(effective);
        },
        [](IQelEmpHomeWGHistEntry& r) {
          TWorkgroupLevels levels{};
          r.GetWorkgroup(levels);
          EXPECT_EQ(levels, (TWorkgroupLevels{1, 2, 3, 0, 0, 0, 0}));
        },
        [](TQelEmpHomeWGHistTable& t) { return History(t); });
  }
}

// ---- REASONS ----

TEST_F(TypedTables, ResetReasonsLeavesTheTenStandardReasons) {
  auto reasons = Created<TQelReasonsTable>();
  ASSERT_TRUE(reasons->AddReason(42, "Weather", true));
  ASSERT_TRUE(reasons->ResetReasons());

  std::shared_ptr<IQelReasons> list;
  ASSERT_TRUE(reasons->GetReasonList(list));
  ASSERT_EQ(list->Count(), 10);
  for (std::int32_t i = 0; i < 10; ++i) {
    std::shared_ptr<IQelReasonEntry> reason;
    list->GetReason(i, reason);
    ASSERT_NE(reason, nullptr);
    EXPECT_EQ(reason->GetNum(), i);
    EXPECT_FALSE(reason->GetUsed());
  }
  std::shared_ptr<IQelReasonEntry> reason = reasons->NewEntry();
  list->GetReason(10, reason);
  EXPECT_EQ(reason, nullptr);
  list->FindReason(7, reason);
  ASSERT_NE(reason, nullptr);
  EXPECT_EQ(reason->GetDescr(), "Own Discresion");
  EXPECT_EQ(list->IndexOfNum(42), -1);
  EXPECT_EQ(list->IndexOfNum(9), 9);

  ASSERT_TRUE(reasons->GetReasonListByDescr(list));
  list->GetReason(0, reason);
  EXPECT_EQ(reason->GetDescr(), " [no reason given]");

  TypedNameList names;
  names.Add("stale", 1);
  ASSERT_TRUE(reasons->LoadReasonNames(&names));
  ASSERT_EQ(names.items.size(), 10u);
  EXPECT_EQ(names.items[0], (std::pair<std::string, std::int32_t>{" [no reason given]", 0}));
  EXPECT_EQ(names.items[1], (std::pair<std::string, std::int32_t>{"Disciplinary Action", 9}));
  EXPECT_FALSE(reasons->LoadReasonNames(nullptr));
}

TEST_F(TypedTables, ReasonsAreNumberedAfterTheHighestStoredNumber) {
  auto reasons = Created<TQelReasonsTable>();
  std::int32_t number = -5;
  EXPECT_TRUE(reasons->GetMaxNum(number));
  EXPECT_EQ(number, 0) << "an empty table";
  ASSERT_TRUE(reasons->AddNextReason("Weather", true, number));
  EXPECT_EQ(number, 1);

  ASSERT_TRUE(reasons->ResetReasons());
  EXPECT_EQ(reasons->NewEntry()->GetNum(), 10);
  EXPECT_FALSE(reasons->AddReason(3, "Other", false)) << "number 3 is taken";
  ASSERT_TRUE(reasons->AddNextReason("Fog", true, number));
  EXPECT_EQ(number, 10);
  std::shared_ptr<IQelReasonEntry> fog;
  ASSERT_TRUE(reasons->FindByNum(10, fog));
  EXPECT_EQ(fog->GetDescr(), "Fog");
  EXPECT_TRUE(fog->GetUsed());
  EXPECT_EQ(Rows(*connection_, "SELECT COUNT(*) FROM REASONS"), std::vector<std::string>{"11"});

  std::string text = "kept";
  EXPECT_FALSE(reasons->GetReasonDescr(77, text));
  EXPECT_EQ(text, "kept");
  EXPECT_TRUE(reasons->GetReasonDescr(2, text));
  EXPECT_EQ(text, "Health");

  std::shared_ptr<IQelReasonEntry> same;
  ASSERT_TRUE(reasons->GetEntry(fog->GetUniqueID(), same));
  EXPECT_EQ(same->GetNum(), 10);
  EXPECT_TRUE(reasons->AlwaysTrue());
}

// ---- FILEKEYS, BENEFITS, CALLBACKS ----

TEST_F(TypedTables, FileKeysAreIssuedByTheDatabaseOrWrittenWithAChosenKey) {
  const TDateTime now = At(2024, 5, 6, 7, 8);
  ScopedClock clock(now);
  auto keys = Created<TQelFileKeyTable>();
  auto reasons = Created<TQelReasonsTable>();
  auto fresh = keys->NewEntry();
  EXPECT_EQ(fresh->GetIssued(), 0.0);
  EXPECT_EQ(fresh->GetPurged(), 0.0);

  std::shared_ptr<IQelFileKeyEntry> first, second;
  ASSERT_TRUE(keys->IssueFileKey(first));
  ASSERT_TRUE(keys->IssueFileKey(second));
  EXPECT_GT(first->GetUniqueID(), 0);
  EXPECT_NE(first->GetUniqueID(), second->GetUniqueID());
  for (const auto& key : {first, second}) {
    EXPECT_EQ(key->GetIssued(), now);
    EXPECT_EQ(key->GetPurged(), now);
  }

  std::shared_ptr<IQelFileKeyEntry> added;
  ASSERT_TRUE(keys->AddFileKey(1500, added));
  EXPECT_EQ(added->GetUniqueID(), 1500);
  EXPECT_EQ(added->GetIssued(), now);
  std::shared_ptr<IQelFileKeyEntry> found;
  EXPECT_TRUE(keys->FindFileKey(1500, found));
  EXPECT_TRUE(reasons->IdentityInsertOn()) << "identity insert of FILEKEYS is off again";
  EXPECT_TRUE(reasons->IdentityInsertOff());

  EXPECT_THROW(keys->AddFileKey(1500, added), Exception) << "the key is taken";
  EXPECT_TRUE(reasons->IdentityInsertOn()) << "off again after the error";

  // Identity insert cannot go on for FILEKEYS while REASONS has it.
  EXPECT_FALSE(keys->AddFileKey(1600, added));
  EXPECT_EQ(added, nullptr);
  EXPECT_FALSE(keys->FindFileKey(1600, found));
  EXPECT_TRUE(reasons->IdentityInsertOff());
}

TEST_F(TypedTables, BenefitsAppendToTheCallersList) {
  auto benefits = Created<TQelBenefitsTable>();
  for (std::int16_t num : {5, 2}) {
    auto row = benefits->NewEntry();
    row->SetNum(num);
    row->SetName("B");
    row->SetRecDataBytes({});
    ASSERT_TRUE(row->Save());
  }
  auto list = std::make_shared<TQelBaseList>();
  list->Add(benefits->NewEntry());
  list->Add(benefits->NewEntry());
  ASSERT_TRUE(benefits->LoadBenefits(*list));
  ASSERT_EQ(list->Count(), 4);
  EXPECT_EQ(IntfCast<IQelBenefitEntry>(list->GetItem(2))->GetNum(), 2);
  EXPECT_EQ(IntfCast<IQelBenefitEntry>(list->GetItem(3))->GetNum(), 5);

  std::shared_ptr<IQelBenefitEntry> benefit;
  ASSERT_TRUE(benefits->FindByNum(5, benefit));
  EXPECT_TRUE(benefit->GetRecData().IsNull()) << "no bytes are stored as Null";
  std::array<std::uint8_t, 2> buffer{};
  EXPECT_THROW(benefit->GetRecDataBytes(buffer), EConvertError);
  EXPECT_FALSE(benefits->FindByNum(3, benefit));
  EXPECT_EQ(benefit, nullptr);
}

TEST_F(TypedTables, CallbackNamesListOneClass) {
  auto callBacks = Created<TQelCallBacksTable>();
  struct Row {
    std::int16_t num;
    std::int32_t classNum;
  } rows[] = {{9, 3}, {1, 4}, {4, 3}, {7, 3}};
  for (const Row& r : rows) {
    auto row = callBacks->NewEntry();
    row->SetNum(r.num);
    row->SetName("C");
    row->SetClassNum(r.classNum);
    ASSERT_TRUE(row->Save());
  }
  std::shared_ptr<IQelCallbackNames> names;
  ASSERT_TRUE(callBacks->GetCallbackNames(3, names));
  ASSERT_EQ(names->Count(), 3);
  std::vector<std::int32_t> nums;
  for (std::int32_t i = 0; i < names->Count(); ++i) {
    std::shared_ptr<IQelCallBackEntry> entry;
    names->GetCallback(i, entry);
    nums.push_back(entry->GetNum());
  }
  EXPECT_EQ(nums, (std::vector<std::int32_t>{4, 7, 9}));
  EXPECT_EQ(names->IndexOfNum(1), -1) << "a call-back of another class";
  std::shared_ptr<IQelCallBackEntry> entry;
  names->GetCallback(names->Count(), entry);
  EXPECT_EQ(entry, nullptr);
  names->FindCallback(7, entry);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->GetClassNum(), 3);
  std::shared_ptr<IQelCallBackEntry> byKey;
  ASSERT_TRUE(callBacks->GetEntry(entry->GetUniqueID(), byKey));
  EXPECT_EQ(byKey->GetNum(), 7);
}

// ---- Employee histories ----

class EmployeeHistories : public TypedTables {
 protected:
  template <class Table, class Fill>
  void Add(Table& table, std::int32_t fileKey, TDateTime effDate, TDateTime stamp, Fill fill) {
    auto row = table.NewEntry();
    row->SetFileKey(fileKey);
    row->SetEffDate(effDate);
    row->SetDtTmStamp(stamp);
    fill(*row);
    ASSERT_TRUE(row->Save());
  }

  // The keys of an employee's history in list order.
  template <class Table>
  std::vector<std::int32_t> Keys(Table& table, std::int32_t fileKey) {
    std::shared_ptr<IQelBaseList> list;
    EXPECT_TRUE(table.GetHistoryForEmployee(fileKey, list));
    std::vector<std::int32_t> keys;
    for (std::int32_t i = 0; list && i < list->Count(); ++i) keys.push_back(list->GetItem(i)->GetUniqueID());
    return keys;
  }
};

TEST_F(EmployeeHistories, EachHistoryListsInItsOwnOrder) {
  const auto nothing = [](auto&) {};
  auto status = Created<TQelEmpStatusHistTable>();
  Add(*status, 1, At(2014, 1, 1), At(2014, 1, 1), nothing);  // 1
  Add(*status, 1, At(2015, 1, 1), At(2014, 1, 2), nothing);  // 2
  Add(*status, 2, At(2016, 1, 1), At(2014, 1, 3), nothing);  // 3
  Add(*status, 1, At(2013, 1, 1), At(2014, 1, 4), nothing);  // 4
  EXPECT_EQ(Keys(*status, 1), (std::vector<std::int32_t>{2, 1, 4})) << "latest effective date first";
  EXPECT_EQ(Keys(*status, 9), std::vector<std::int32_t>{}) << "an employee without rows";

  auto actions = Created<TQelEmpCorrectiveActionHistTable>();
  Add(*actions, 1, At(2014, 1, 1), At(2014, 2, 1), nothing);
  Add(*actions, 1, At(2014, 1, 1), At(2014, 3, 1), nothing);
  Add(*actions, 1, At(2013, 1, 1), At(2014, 4, 1), nothing);
  EXPECT_EQ(Keys(*actions, 1), (std::vector<std::int32_t>{2, 1, 3})) << "same date: newest written first";

  auto home = Created<TQelEmpHomeWGHistTable>(0);
  Add(*home, 1, At(2014, 1, 1), At(2014, 2, 1), nothing);
  Add(*home, 1, At(2010, 1, 1), At(2014, 3, 1), nothing);
  EXPECT_EQ(Keys(*home, 1), (std::vector<std::int32_t>{2, 1})) << "by the time written, not by the effective date";

  EXPECT_TRUE(status->DeleteByUniqueID(2));
  EXPECT_TRUE(status->DeleteByUniqueID(99)) << "nothing to delete is no failure";
  EXPECT_EQ(Keys(*status, 1), (std::vector<std::int32_t>{1, 4}));
}

TEST_F(EmployeeHistories, CorrectiveActionsAreCountedOverAllEmployees) {
  auto actions = Created<TQelEmpCorrectiveActionHistTable>();
  for (auto [fileKey, action] : {std::pair{1, 4}, {1, 4}, {2, 4}, {2, 5}})
    Add(*actions, fileKey, At(2014, 1, 1), At(2014, 1, 1),
        [action = action](IQelEmpCorrectiveActionHistEntry& r) { r.SetCorrectiveAction(action); });
  std::int32_t count = -1;
  EXPECT_TRUE(actions->CountByCorrectiveAction(4, count));
  EXPECT_EQ(count, 3);
  EXPECT_FALSE(actions->CountByCorrectiveAction(6, count));
  EXPECT_EQ(count, 0);
}

TEST_F(EmployeeHistories, FullTimeStatusIsFoundByDateAndDeletedByEmployee) {
  auto statuses = Created<TQelEmpFTStatusHistTable>();
  const auto nothing = [](auto&) {};
  Add(*statuses, 1, At(2014, 3, 15), At(2014, 3, 1), nothing);
  Add(*statuses, 1, At(2014, 3, 16), At(2014, 3, 1), nothing);
  Add(*statuses, 2, At(2014, 3, 15), At(2014, 3, 1), nothing);

  std::shared_ptr<IQelEmpFTStatusHistEntry> found;
  ASSERT_TRUE(statuses->FindByEffDate(1, At(2014, 3, 15, 14, 30), found)) << "only the date counts";
  EXPECT_EQ(found->GetUniqueID(), 1);
  EXPECT_FALSE(statuses->FindByEffDate(1, At(2014, 3, 17), found));
  EXPECT_EQ(found, nullptr);
  ASSERT_TRUE(statuses->FindByUniqueID(3, found));
  EXPECT_EQ(found->GetFileKey(), 2);

  statuses->DeleteByFileKey(1);
  EXPECT_EQ(Keys(*statuses, 1), std::vector<std::int32_t>{});
  EXPECT_EQ(Keys(*statuses, 2), std::vector<std::int32_t>{3});
}

}  // namespace
}  // namespace korvane
