// Leave requests, pre-authorisation packages and contacts on a database
// file: the leave states' defaults all or nothing, a walk in batches, bags in
// binary columns, the package's window and the contacts' reverse look-ups.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "database/tables/employee_dialogs.h"
#include "database/tables/leave_requests.h"
#include "database/tables/preauth_contacts.h"
#include "database/tests/test_connection.h"
#include "foundation/time/datetime.h"
#include "settings/bag_helpers.h"
#include "settings/multi_value.h"

namespace korvane {
namespace {

using testing::TempDatabase;

class LeaveAndContacts : public ::testing::Test {
 protected:
  template <class Table>
  std::shared_ptr<Table> Created() {
    return testing::TableOn<Table>(connection_);
  }

  static std::shared_ptr<IDataRegistryMultiValue> TwoValues() {
    auto bag = VariantToConfstore(Variant::Null());
    EXPECT_TRUE(bag->WriteString("Reason", "Dentist"));
    EXPECT_TRUE(bag->WriteDWORD("Minutes", 90));
    return bag;
  }

  static void ExpectTwoValues(const std::shared_ptr<IDataRegistryMultiValue>& bag) {
    ASSERT_NE(bag, nullptr);
    std::uint32_t count = 0;
    ASSERT_TRUE(bag->GetCount(count));
    EXPECT_EQ(count, 2u);
    std::string reason;
    EXPECT_TRUE(ReadMultiValueString(bag, "Reason", "", reason));
    EXPECT_EQ(reason, "Dentist");
    std::uint32_t minutes = 0;
    EXPECT_TRUE(bag->ReadDWORD("Minutes", 0, minutes));
    EXPECT_EQ(minutes, 90u);
  }

  static std::uint32_t CountOf(const std::shared_ptr<IDataRegistryMultiValue>& bag) {
    std::uint32_t count = 99;
    EXPECT_NE(bag, nullptr);
    if (bag) {
      EXPECT_TRUE(bag->GetCount(count));
    }
    return count;
  }

  TempDatabase database_;
  std::shared_ptr<IQelDBConnection> connection_ = testing::Connected(database_);
};

// LEAVEREQSTATES whose third insert fails.
class FailingThirdState : public TQelLeaveReqStatesTable {
 public:
  bool InsertFast(IQelDBRecord& record) override {
    return ++inserts_ != 3 && TQelLeaveReqStatesTable::InsertFast(record);
  }

 private:
  int inserts_ = 0;
};

TEST_F(LeaveAndContacts, LeaveStateDefaultsAreAllOrNothing) {
  auto states = Created<TQelLeaveReqStatesTable>();
  auto first = states->NewEntry();
  EXPECT_EQ(first->GetNum(), 1);
  EXPECT_EQ(first->GetAbb(), "1");
  first->SetNum(9);
  ASSERT_TRUE(first->Save());
  EXPECT_EQ(states->NewEntry()->GetAbb(), "10");

  ASSERT_TRUE(states->BuildDefaults());
  std::shared_ptr<IQelBaseList> list;
  ASSERT_TRUE(states->GetStatesList(list));
  std::vector<std::string> rows;
  for (std::int32_t i = 0; i < list->Count(); ++i) {
    auto s = IntfCast<IQelLeaveReqStateEntry>(list->GetItem(i));
    rows.push_back(std::to_string(s->GetNum()) + " " + s->GetName() + " " + s->GetAbb() + " " +
                   std::to_string(s->GetUsage()) + "/" + std::to_string(s->GetApproval()));
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"1 Submitted REQ 0/0", "2 Approved YES 2/1", "3 Unapproved No 2/2",
                                            "4 FMLA Request L 1/1", "5 Cancel Request CAN 2/0"}));

  auto failing = std::make_shared<FailingThirdState>();
  failing->SetConnection(connection_);
  EXPECT_FALSE(failing->BuildDefaults());
  ASSERT_TRUE(states->GetStatesList(list));
  EXPECT_EQ(list->Count(), 5) << "a failed append leaves the previous states";
  EXPECT_EQ(states->GetMaxNum(), 5);
  EXPECT_EQ(states->GetMinNum(), 1);
}

TEST_F(LeaveAndContacts, LeaveRequestsAreWalkedInBatches) {
  auto requests = Created<TQelLeaveReqTable>();
  ASSERT_TRUE(requests->BeginTransaction());
  for (int i = 0; i < 12000; ++i) {
    auto r = requests->NewEntry();
    r->SetFileKey(i % 7);
    ASSERT_TRUE(r->InsertFast());
  }
  ASSERT_TRUE(requests->EndTransaction());
  std::vector<std::int32_t> sizes;
  std::int32_t last = 0, previous = 0;
  bool ascending = true;
  for (;;) {
    std::shared_ptr<IQelBaseList> list;
    ASSERT_TRUE(requests->GetNextBatchList(last, list));
    if (list->Count() == 0) break;
    sizes.push_back(list->Count());
    for (std::int32_t i = 0; i < list->Count(); ++i) {
      const std::int32_t key = list->GetItem(i)->GetUniqueID();
      ascending = ascending && key > previous;
      previous = key;
    }
    last = previous;
  }
  EXPECT_EQ(sizes, (std::vector<std::int32_t>{5000, 5000, 2000}));
  EXPECT_TRUE(ascending);
  EXPECT_EQ(last, 12000);
}

TEST_F(LeaveAndContacts, LeaveRangesAndOverlaps) {
  auto requests = Created<TQelLeaveReqTable>();
  auto r = requests->NewEntry();
  EXPECT_EQ(r->GetReqType(), 2);
  r->SetFileKey(5);
  r->SetMinDate(EncodeDate(2014, 3, 10));
  r->SetMaxDate(EncodeDate(2014, 3, 14));
  r->SetCreated(EncodeDate(2014, 2, 1) + EncodeTime(9, 0, 0, 0));
  r->SetReqState(3);
  ASSERT_TRUE(r->Save());
  std::shared_ptr<IQelBaseList> list;
  ASSERT_TRUE(requests->GetEmpLeaveDatesList(5, false, EncodeDate(2014, 3, 11), EncodeDate(2014, 3, 31), list));
  EXPECT_EQ(list->Count(), 0) << "the leave lies in the range only partly";
  ASSERT_TRUE(requests->GetEmpOverlapList(5, false, EncodeDate(2014, 3, 14), EncodeDate(2014, 3, 31), list));
  EXPECT_EQ(list->Count(), 1) << "its last day lies in the range";
  ASSERT_TRUE(requests->GetEmpOverlapList(5, false, EncodeDate(2014, 3, 11), EncodeDate(2014, 3, 13), list));
  EXPECT_EQ(list->Count(), 0) << "a range inside the leave is not found";
  ASSERT_TRUE(requests->GetEmpList(5, 0, list));
  EXPECT_EQ(list->Count(), 1);
  ASSERT_TRUE(requests->GetEmpList(5, 2, list));
  EXPECT_EQ(list->Count(), 0);
}

TEST_F(LeaveAndContacts, BagsRoundTripThroughBinaryColumns) {
  auto history = Created<TQelLeaveReqHistTable>();
  auto event = history->NewEntry();
  EXPECT_EQ(event->GetUserDataSize(), 4);
  EXPECT_EQ(CountOf(event->GetUserDataMultiValue()), 0u) << "4 bytes hold no bag";
  event->SetUserDataMultiValue(TwoValues());
  ASSERT_TRUE(event->Save());
  std::shared_ptr<IQelLeaveReqHistEntry> stored;
  ASSERT_TRUE(history->GetEntry(event->GetUniqueID(), stored));
  ExpectTwoValues(stored->GetUserDataMultiValue());

  auto packages = Created<TQelPreAuthPkgTable>();
  ScopedClock clock(EncodeDate(2014, 3, 3) + EncodeTime(10, 0, 0, 0));
  auto package = packages->NewEntry();
  EXPECT_EQ(package->GetUseStart(), EncodeDate(2014, 3, 3) + EncodeTime(10, 0, 0, 0));
  EXPECT_EQ(package->GetUseEnd(), EncodeDate(2014, 3, 4) + EncodeTime(10, 0, 0, 0));
  EXPECT_EQ(CountOf(package->GetUserDataMultiValue()), 0u);
  package->SetDomainName("corp's");
  package->SetUserDataMultiValue(TwoValues());
  ASSERT_TRUE(package->Save());
  std::shared_ptr<IQelPreAuthPkgEntry> found;
  ASSERT_TRUE(packages->FindByDomainName("corp's", found));
  ExpectTwoValues(found->GetUserDataMultiValue());
  EXPECT_FALSE(packages->GetEntry(99, found));
  EXPECT_EQ(found, nullptr);

  // Bytes the settings store rejects are an error, never an empty bag.
  package->SetUserData(Variant::FromBytes({1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_NE(testing::MessageOf([&] { (void)package->GetUserDataMultiValue(); }), "(nothing raised)");
}

TEST_F(LeaveAndContacts, ContactsAreFoundByTheirConnectionData) {
  auto contacts = Created<TQelEmpContactsTable>();
  struct Row {
    int fileKey, type, pref;
    const char* data;
  } rows[] = {{7, 1, 0, "555-0101"}, {7, 0, 0, "555-0199"}, {7, 3, 1, "app-second"}, {8, 3, 0, "app-first"},
              {9, 2, 0, "o'hara@example.com"}};
  for (const Row& r : rows) {
    auto c = contacts->NewEntry();
    c->SetFileKey(r.fileKey);
    c->SetConnType(r.type);
    c->SetPrefIndex(r.pref);
    c->SetConnData(r.data);
    ASSERT_TRUE(c->Save());
  }
  std::shared_ptr<IQelEmpContactsEntry> found;
  EXPECT_FALSE(contacts->FindPhoneContact("555-0101", found)) << "stored only as a text-message contact";
  ASSERT_TRUE(contacts->FindByConnData("555-0101", found));
  EXPECT_EQ(found->GetFileKey(), 7);
  ASSERT_TRUE(contacts->FindContactByNumber("555-0199", found));
  EXPECT_EQ(found->GetConnType(), 0);
  ASSERT_TRUE(contacts->FindByConnData("o'hara@example.com", found));
  EXPECT_EQ(found->GetFileKey(), 9);
  EXPECT_FALSE(contacts->FindMobileAppContact(7, found)) << "its app contact is not the first choice";
  EXPECT_TRUE(contacts->FindMobileAppContact(8, found));
  std::shared_ptr<IQelBaseList> list;
  contacts->GetContactList(7, list);
  ASSERT_EQ(list->Count(), 3);
  EXPECT_EQ(IntfCast<IQelEmpContactsEntry>(list->GetItem(0))->GetConnType(), 0);
  auto longer = contacts->NewEntry();
  longer->SetConnData(std::string(90, '9'));
  EXPECT_EQ(longer->GetConnData().size(), 80u);
  EXPECT_EQ(longer->GetUserData(), ConfstoreToVariant(VariantToConfstore(Variant::Null())));

  auto users = Created<TQelUserContactsTable>();
  auto u = users->NewEntry();
  u->SetUserID(3);
  u->SetConnData("555-0300");
  ASSERT_TRUE(u->Save());
  std::shared_ptr<IQelUserContactsEntry> user;
  ASSERT_TRUE(users->FindPreferredPhoneContact(3, user));
  EXPECT_EQ(user->GetConnData(), "555-0300");
}

TEST_F(LeaveAndContacts, DialogProfilesReplaceTheStates) {
  auto states = Created<TQelEmpDialogStatesTable>();
  const auto abbreviations = [&] {
    std::shared_ptr<IQelBaseList> list;
    EXPECT_TRUE(states->GetStatesList(list));
    std::vector<std::string> out;
    for (std::int32_t i = 0; list && i < list->Count(); ++i)
      out.push_back(IntfCast<IQelEmpDialogStateEntry>(list->GetItem(i))->GetAbb());
    return out;
  };
  struct Case {
    std::int32_t profile;
    std::vector<std::string> abbs;
  } cases[] = {
      {1, {"NewEmpMess", "SupReply", "NewSupMess", "EmpReply"}},
      {0, {"NewEmpMess", "SupReply"}},
      {2, {"NewEmpMess", "SupReply", "NewSupMess", "EmpReply", "SupClose", "EmpClose", "SupReopen", "EmpReopen",
           "SupHold"}},
      {5, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    ASSERT_TRUE(states->BuildDefaultProfile(c.profile));
    EXPECT_EQ(abbreviations(), c.abbs);
  }

  // Messages whose state the table no longer has are purged.
  ASSERT_TRUE(states->BuildDefaultProfile(0));
  auto dialogs = Created<TQelEmpDialogTable>();
  ScopedClock clock(EncodeDate(2014, 3, 3) + EncodeTime(15, 30, 0, 0));
  for (int state : {1, 2, 3}) {
    auto d = dialogs->NewEntry();
    EXPECT_EQ(d->GetCreated(), EncodeDate(2014, 3, 3));
    d->SetFileKey(4);
    d->SetState(state);
    d->SetSessionID("S1");
    d->SetSubject(std::string(600, 's'));
    ASSERT_TRUE(d->Save());
  }
  ASSERT_TRUE(dialogs->PurgeUndefinedStates());
  std::shared_ptr<IQelBaseList> list;
  ASSERT_TRUE(dialogs->GetEmpList(4, -1, list));
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(IntfCast<IQelEmpDialogEntry>(list->GetItem(0))->GetSubject().size(), 511u);
  ASSERT_TRUE(dialogs->GetEmpSessionIDList(4, EncodeDate(2014, 3, 1), EncodeDate(2014, 3, 31), list));
  EXPECT_EQ(list->Count(), 1) << "one row per conversation";

  auto acts = Created<TQelEmpDialogActTable>();
  acts->AddAction(4, 1, 2, 1, 0, "sup", Now(), 0, 0);
  EXPECT_TRUE(acts->ActivityExists(1, 2));
  EXPECT_FALSE(acts->ActivityExists(1, 3));
}

}  // namespace
}  // namespace korvane
