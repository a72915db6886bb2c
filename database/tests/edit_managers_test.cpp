// The punch and supervisor-edit managers: scenarios of add, remove and undo
// ending in the expected lists, saves in one transaction that accept nothing
// when an insert or the commit fails, and the punch table's own queries.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "database/database_procedures.h"
#include "database/db_connection.h"
#include "database/tables/emp_trans_manager.h"
#include "database/tables/emp_transactions.h"
#include "database/tables/sup_edits_manager.h"
#include "database/tables/supervisor_edits.h"
#include "database/tests/test_connection.h"
#include "foundation/core/trace.h"
#include "foundation/sql/canonical_date.h"
#include "foundation/time/datetime.h"

namespace korvane {
namespace {

using testing::MessageOf;
using testing::Rows;
using testing::TempDatabase;

const TDateTime kDay = EncodeDate(2014, 3, 10);

TDateTime At(int hour, int minute, int second = 0, int msec = 0) {
  return kDay + EncodeTime(hour, minute, second, msec);
}

// "hh:nn" of a time.
std::string HourMinute(TDateTime value) { return FormatCanonicalDate(value).substr(11, 5); }

/// A connection whose next commits can be made to fail (rolled back instead).
class FailingCommitConnection : public TQelDBConnection {
 public:
  FailingCommitConnection() : TQelDBConnection(std::make_shared<testing::FakeThreadConnection>()) {}
  bool EndTransaction() override {
    if (failCommits > 0) {
      --failCommits;
      AbortTransaction();
      return false;
    }
    return TQelDBConnection::EndTransaction();
  }
  int failCommits = 0;
};

class EditManagers : public ::testing::Test {
 protected:
  void SetUp() override {
    connection_ = std::make_shared<FailingCommitConnection>();
    ASSERT_TRUE(connection_->Connect(database_.ConnectionString()));
    trans_ = std::make_shared<TQelEmpTransTable>();
    trans_->SetConnection(connection_);
    ASSERT_TRUE(trans_->CreateTable());
  }

  std::shared_ptr<IQelEmpTransEntry> Punch(TDateTime stamp, int fileKey = 7) {
    auto row = trans_->NewEntry();
    row->SetFileKey(fileKey);
    row->SetDtTmStamp(stamp);
    row->SetTransType(1);
    return row;
  }

  // The stamps of a list as hh:nn texts.
  static std::vector<std::string> Stamps(IQelEmpTransactions& list) {
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      std::shared_ptr<IQelEmpTransEntry> row;
      list.GetTrans(i, row);
      out.push_back(HourMinute(row->GetDtTmStamp()));
    }
    return out;
  }

  std::vector<std::string> Stored() {
    return Rows(*connection_, "SELECT DTTMSTAMP FROM TRANSACTIONS ORDER BY DTTMSTAMP");
  }

  // A manager loaded with punches at 08:00 and 12:00, stored.
  std::shared_ptr<IQelEmpTransMgr> Loaded() {
    for (TDateTime t : {At(8, 0), At(12, 0)}) EXPECT_TRUE(Punch(t)->Insert());
    std::shared_ptr<IQelEmpTransMgr> manager;
    trans_->NewEmpTransMgr(manager);
    std::shared_ptr<IQelEmpTransactions> stored;
    EXPECT_TRUE(trans_->GetTransForFileKey(7, stored));
    manager->SetStoredList(stored);
    manager->Revert();
    return manager;
  }

  TempDatabase database_;
  std::shared_ptr<FailingCommitConnection> connection_;
  std::shared_ptr<TQelEmpTransTable> trans_;
};

TEST_F(EditManagers, PunchScenariosEndInTheExpectedLists) {
  struct Step {
    char op;  // a add, r remove, u undo add, v undo remove
    int hour;
    bool answer;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> current, added, removed;
  };
  const Case cases[] = {
      {"add lands in time order", {{'a', 10, true}}, {"08:00", "10:00", "12:00"}, {"10:00"}, {}},
      {"add at a time already there", {{'a', 8, false}}, {"08:00", "12:00"}, {}, {}},
      {"remove a stored punch", {{'r', 8, true}}, {"12:00"}, {}, {"08:00"}},
      {"remove a time not there", {{'r', 9, false}}, {"08:00", "12:00"}, {}, {}},
      {"add then remove it", {{'a', 10, true}, {'r', 10, true}}, {"08:00", "12:00"}, {}, {"10:00"}},
      {"undo add", {{'a', 10, true}, {'u', 0, true}}, {"08:00", "12:00"}, {}, {}},
      {"undo add with nothing added", {{'u', 0, false}}, {"08:00", "12:00"}, {}, {}},
      {"undo remove of a stored punch", {{'r', 8, true}, {'v', 0, true}}, {"08:00", "12:00"}, {}, {}},
      {"undo remove of a new punch",
       {{'a', 10, true}, {'r', 10, true}, {'v', 0, true}},
       {"08:00", "10:00", "12:00"},
       {"10:00"},
       {}},
      // Undoing the add takes out the added punch, not the last one on the card.
      {"add A, remove B, undo remove, undo add",
       {{'a', 10, true}, {'r', 8, true}, {'v', 0, true}, {'u', 0, true}},
       {"08:00", "12:00"},
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    connection_->Execute("DELETE FROM TRANSACTIONS");
    auto manager = Loaded();
    for (const Step& s : c.steps) {
      bool answer = false;
      if (s.op == 'a') answer = manager->AddTrans(Punch(At(s.hour, 0)));
      if (s.op == 'r') answer = manager->RemoveTrans(At(s.hour, 0));
      if (s.op == 'u') answer = manager->UndoAddTrans();
      if (s.op == 'v') answer = manager->UndoRemoveTrans();
      EXPECT_EQ(answer, s.answer) << s.op << s.hour;
    }
    EXPECT_EQ(Stamps(*manager->GetCurrentList()), c.current);
    EXPECT_EQ(Stamps(*manager->GetAddedList()), c.added);
    EXPECT_EQ(Stamps(*manager->GetRemovedList()), c.removed);
  }
}

TEST_F(EditManagers, PunchSaveWritesInOneTransactionAndTracesANeverStoredRemoval) {
  auto manager = Loaded();
  ASSERT_TRUE(manager->AddTrans(Punch(At(10, 0))));
  ASSERT_TRUE(manager->AddTrans(Punch(At(11, 0))));
  ASSERT_TRUE(manager->RemoveTrans(At(11, 0)));
  ASSERT_TRUE(manager->RemoveTrans(At(8, 0)));
  TraceCapture trace;
  ASSERT_TRUE(manager->Save(*connection_));
  EXPECT_EQ(Stored(), (std::vector<std::string>{"2014-03-10 10:00:00.000", "2014-03-10 12:00:00.000"}));
  EXPECT_EQ(Stamps(*manager->GetStoredList()), (std::vector<std::string>{"10:00", "12:00"}));
  EXPECT_EQ(manager->GetAddedList()->Count(), 0);
  bool traced = false;
  for (const std::string& line : trace.Messages())
    traced |= line == "Attempt to remove Trans 2014-03-10 11:00:00.000 With UniqueID 0";
  EXPECT_TRUE(traced);
}

TEST_F(EditManagers, AFailedPunchSaveAcceptsNothingAndARetrySucceeds) {
  struct Case {
    const char* name;
    bool failInsert;
    bool failCommit;
  };
  for (const Case& c : {Case{"a failing insert", true, false}, Case{"a failing commit", false, true}}) {
    SCOPED_TRACE(c.name);
    connection_->Execute("DELETE FROM TRANSACTIONS");
    auto manager = Loaded();
    auto good = Punch(At(9, 0));
    auto bad = Punch(At(10, 0));
    ASSERT_TRUE(manager->AddTrans(good));
    ASSERT_TRUE(manager->AddTrans(bad));
    ASSERT_TRUE(manager->RemoveTrans(At(8, 0)));
    if (c.failInsert) bad->AssignFieldValueByName("STATION", Variant("not a number"));
    connection_->failCommits = c.failCommit ? 1 : 0;
    if (c.failInsert)
      EXPECT_NE(MessageOf([&] { manager->Save(*connection_); }), "(nothing raised)");
    else
      EXPECT_FALSE(manager->Save(*connection_));
    EXPECT_EQ(Stored(), (std::vector<std::string>{"2014-03-10 08:00:00.000", "2014-03-10 12:00:00.000"}));
    EXPECT_EQ(Stamps(*manager->GetAddedList()), (std::vector<std::string>{"09:00", "10:00"}));
    EXPECT_EQ(Stamps(*manager->GetStoredList()), (std::vector<std::string>{"08:00", "12:00"}));
    EXPECT_EQ(good->GetUniqueID(), 0) << "the key of the rolled-back insert is taken back";
    EXPECT_EQ(good->GetState(), entry_state::NewWithValues);

    if (c.failInsert) bad->SetStation(3);
    ASSERT_TRUE(manager->Save(*connection_));
    EXPECT_EQ(Stored(), (std::vector<std::string>{"2014-03-10 09:00:00.000", "2014-03-10 10:00:00.000",
                                                  "2014-03-10 12:00:00.000"}));
  }
}

TEST_F(EditManagers, APunchSaveOnAnotherConnectionRaisesAndWritesNothing) {
  auto manager = Loaded();
  ASSERT_TRUE(manager->AddTrans(Punch(At(9, 0))));
  auto other = testing::Connected(database_);
  EXPECT_EQ(MessageOf([&] { manager->Save(*other); }),
            "Save [the rows' tables work on another connection than the one given]");
  EXPECT_EQ(Stored().size(), 2u);
}

TEST_F(EditManagers, PunchTableQueries) {
  for (TDateTime t : {At(10, 15), At(10, 15, 59, 999), At(10, 16), At(7, 0)}) ASSERT_TRUE(Punch(t)->Insert());
  ASSERT_TRUE(Punch(At(10, 15, 30), 8)->Insert());
  std::shared_ptr<IQelEmpTransEntry> found;
  ASSERT_TRUE(trans_->GetTransAtMinute(7, found, At(10, 15, 42)));
  EXPECT_EQ(HourMinute(found->GetDtTmStamp()), "10:15");
  EXPECT_FALSE(trans_->GetTransAtMinute(7, found, At(10, 17)));
  ASSERT_TRUE(trans_->GetLastTransTime(7, found));
  EXPECT_EQ(HourMinute(found->GetDtTmStamp()), "10:16");
  EXPECT_FALSE(trans_->GetLastTransTime(99, found));
  std::shared_ptr<IQelEmpTransactions> before;
  ASSERT_TRUE(trans_->GetTransBefore(7, before, At(10, 16)));
  EXPECT_EQ(Stamps(*before), (std::vector<std::string>{"07:00", "10:15", "10:15"}));
  ASSERT_TRUE(trans_->PurgeTransBefore(7, At(10, 16)));
  EXPECT_EQ(Rows(*connection_, "SELECT COUNT(*) FROM TRANSACTIONS"), std::vector<std::string>{"2"});

  // Sorting keeps punches of equal times in their order.
  TQelEmpTransactions list;
  auto a = Punch(At(9, 0)), b = Punch(At(8, 0)), c = Punch(At(9, 0));
  for (const auto& row : {a, b, c}) list.Add(row);
  EXPECT_TRUE(list.SortByDtTmStamp());
  std::shared_ptr<IQelEmpTransEntry> row;
  list.GetTrans(1, row);
  EXPECT_EQ(row, a);
  list.GetTrans(3, row);
  EXPECT_EQ(row, nullptr) << "a position past the end hands out nothing";
}

// ---- supervisor edits ------------------------------------------------------

class SupervisorEdits : public EditManagers {
 protected:
  void SetUp() override {
    EditManagers::SetUp();
    RegisterDatabaseProcedures();
    ASSERT_TRUE(connection_->BuildNextProcs());
    edits_ = std::make_shared<TQelSupEditTable>(0);
    edits_->SetConnection(connection_);
    ASSERT_TRUE(edits_->CreateTable());
  }

  // An edit of type 9 by "SUP" at the hour (effective time and entry moment).
  template <class Table>
  static std::shared_ptr<IQelSupEditEntry> Edit(Table& table, int hour, const std::string& user = "SUP") {
    auto edit = table.NewEntry();
    edit->SetFILEKEY(7);
    edit->SetEDITTYPE(9);
    edit->SetEFFDATE(kDay);
    edit->SetEFFTIME(EncodeTime(hour, 0, 0, 0));
    edit->SetTSDATETIME(At(hour, 0));
    edit->SetUSERNAME(user);
    edit->SetHOURS(hour * 60);
    return edit;
  }

  // The hours (of HOURS / 60) of the edits of a list.
  static std::vector<int> Hours(IQelSupEditsList& list) {
    std::vector<int> out;
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      std::shared_ptr<IQelSupEditEntry> edit;
      list.GetEdit(i, edit);
      out.push_back(edit->GetHOURS() / 60);
    }
    return out;
  }

  std::shared_ptr<IQelSupEditsMgr> Loaded() {
    for (int hour : {8, 12}) EXPECT_TRUE(Edit(*edits_, hour)->Insert());
    std::shared_ptr<IQelSupEditsMgr> manager;
    edits_->NewEditsMgr(manager);
    std::shared_ptr<IQelSupEditsList> baseline;
    EXPECT_TRUE(edits_->ListForEmployee(7, baseline));
    manager->SetBaselineEdits(baseline);
    manager->Reset();
    return manager;
  }

  std::shared_ptr<TQelSupEditTable> edits_;
};

TEST_F(SupervisorEdits, ManagerScenariosEndInTheExpectedListsAndStack) {
  struct Step {
    char op;  // a add, r remove, c change, u undo add, v undo remove, z undo
    int hour;
    bool answer;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<int> current, added, removed, actions;
  };
  const Case cases[] = {
      {"add", {{'a', 10, true}}, {8, 12, 10}, {10}, {}, {0}},
      {"remove", {{'r', 8, true}}, {12}, {}, {8}, {1}},
      {"remove what is not there", {{'r', 9, false}}, {8, 12}, {}, {}, {}},
      // Undoing the add takes out the row it added, not the last on the card.
      {"add A, remove B, undo, undo",
       {{'a', 10, true}, {'r', 8, true}, {'z', 0, true}, {'z', 0, true}},
       {12, 8},
       {},
       {},
       {}},
      {"change and undo the change", {{'c', 12, true}, {'z', 0, true}}, {8, 12}, {}, {}, {}},
      {"change", {{'c', 12, true}}, {8, 12}, {12}, {12}, {1, 0, 2}},
      {"undo with nothing done", {{'z', 0, false}}, {8, 12}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    connection_->Execute("DELETE FROM SUPEDITS");
    auto manager = Loaded();
    for (const Step& s : c.steps) {
      bool answer = false;
      if (s.op == 'a') answer = manager->AddEdit(Edit(*edits_, s.hour));
      if (s.op == 'r') answer = manager->RemoveEdit(*Edit(*edits_, s.hour));
      if (s.op == 'c') {
        auto changed = Edit(*edits_, s.hour);
        changed->SetREASON(4);
        answer = manager->ChangeEdit(changed);
      }
      if (s.op == 'z') answer = manager->Undo();
      EXPECT_EQ(answer, s.answer) << s.op << s.hour;
    }
    EXPECT_EQ(Hours(*manager->GetCurrentEdits()), c.current);
    EXPECT_EQ(Hours(*manager->GetAddedEdits()), c.added);
    EXPECT_EQ(Hours(*manager->GetRemovedEdits()), c.removed);
    EXPECT_EQ(manager->GetActions(), c.actions);
  }
}

TEST_F(SupervisorEdits, AFailedSaveAcceptsNothingAndARetrySucceeds) {
  auto manager = Loaded();
  auto added = Edit(*edits_, 10);
  ASSERT_TRUE(manager->AddEdit(added));
  ASSERT_TRUE(manager->RemoveEdit(*Edit(*edits_, 8)));
  connection_->failCommits = 1;
  EXPECT_FALSE(manager->Save(*connection_));
  EXPECT_EQ(Rows(*connection_, "SELECT HOURS FROM SUPEDITS ORDER BY HOURS"), (std::vector<std::string>{"480", "720"}));
  EXPECT_EQ(Hours(*manager->GetAddedEdits()), std::vector<int>{10});
  EXPECT_EQ(manager->GetActions(), (std::vector<std::int32_t>{0, 1}));
  EXPECT_EQ(added->GetUniqueID(), 0);
  ASSERT_TRUE(manager->Save(*connection_));
  EXPECT_EQ(Rows(*connection_, "SELECT HOURS FROM SUPEDITS ORDER BY HOURS"), (std::vector<std::string>{"600", "720"}));
  EXPECT_EQ(Hours(*manager->GetBaselineEdits()), (std::vector<int>{12, 10}));
  EXPECT_TRUE(manager->GetActions().empty());
}

TEST_F(SupervisorEdits, DeleteBeforeComparesTheEffectiveMoment) {
  for (int hour : {8, 12, 16}) ASSERT_TRUE(Edit(*edits_, hour)->Insert());
  auto other = Edit(*edits_, 6);
  other->SetFILEKEY(8);
  ASSERT_TRUE(other->Insert());
  ASSERT_TRUE(edits_->DeleteBefore(7, At(12, 0)));
  EXPECT_EQ(Rows(*connection_, "SELECT FILEKEY, HOURS FROM SUPEDITS ORDER BY FILEKEY, HOURS"),
            (std::vector<std::string>{"7|720", "7|960", "8|360"}));
}

TEST_F(SupervisorEdits, TheTextFormReadsBackInItsFixedForm) {
  auto edit = Edit(*edits_, 8);
  edit->SetRATE(12.5f);
  edit->SetCANCELON(kDay);
  edit->SetPREVEFFDATE(kDay);
  edit->SetPREVEFFTIME(EncodeTime(7, 30, 0, 0));
  edit->SetWG5(-1);
  const std::string text = edit->AsText();
  EXPECT_EQ(text.rfind("TQelSupEditEntry,7,9,2014-03-10,08:00:00.000,SUP,0,0,0,0,0,-1,0,0,", 0), 0u) << text;
  EXPECT_EQ(text.back(), '\r');
  auto back = edits_->NewEntry();
  back->FromText("noise," + text);
  EXPECT_TRUE(back->IsSameEdit(*edit));
  EXPECT_NE(MessageOf([&] { back->FromText("TQelSupEditEntry,x"); }), "(nothing raised)");
}

TEST_F(SupervisorEdits, OneBulkCallStoresWhatAReplaceStoresEvenWithABarInAName) {
  ScopedClock clock(kDay + 0.5);  // the defaults' "now" is the same for both writes
  auto history = std::make_shared<TQelSupEditHistTable>(1);
  history->SetConnection(connection_);
  ASSERT_TRUE(history->CreateTable());
  std::vector<std::vector<std::string>> stored;
  for (bool bulk : {false, true}) {
    connection_->Execute("DELETE FROM SUPEDITHIST");
    TQelBaseList rows;
    rows.Add(Edit(*history, 8, "A|B\\C"));
    rows.Add(Edit(*history, 9, "O'Brien"));
    ASSERT_TRUE(bulk ? history->BulkInsert(7, rows, kDay, kDay)
                     : history->ReplaceForEmployeeInRange(7, rows, kDay, kDay));
    auto all = Rows(*connection_, "SELECT * FROM SUPEDITHIST ORDER BY HOURS");
    for (std::string& row : all) row = row.substr(row.find('|'));
    stored.push_back(all);
  }
  ASSERT_EQ(stored[0].size(), 2u);
  EXPECT_EQ(stored[1], stored[0]);
  EXPECT_NE(stored[1][0].find("A|B\\C"), std::string::npos);
}

}  // namespace
}  // namespace korvane
