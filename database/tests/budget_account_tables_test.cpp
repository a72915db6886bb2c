// Budgets, coverage types, accounts and their activity, and custom fields on a
// database file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "database/credential_cipher.h"
#include "database/tables/accounts_documents.h"
#include "database/tables/budgets.h"
#include "database/tables/custom_fields.h"
#include "database/tests/test_connection.h"
#include "foundation/core/exception.h"
#include "foundation/time/datetime.h"

namespace korvane {
namespace {

using testing::Rows;
using testing::TempDatabase;

class BudgetAccountTables : public ::testing::Test {
 protected:
  TempDatabase database_;
  std::shared_ptr<IQelDBConnection> connection_ = testing::Connected(database_);
  ScopedClock clock_{EncodeDate(2014, 1, 1) + EncodeTime(15, 0, 0, 0)};
};

TEST_F(BudgetAccountTables, WildcardListsAndExactDeletesOfCoverageBudgets) {
  auto budgets = testing::TableOn<TQelCovBudgetsTable>(connection_, 0);
  for (std::int16_t wg1 : {3, 0, 4}) {
    auto row = budgets->NewEntry();
    EXPECT_EQ(row->GetDISTRIBUTION(), 0);
    row->SetCOVERAGETYPE(2);
    row->SetEVENTDATE(EncodeDate(2014, 1, 1));
    row->SetWG1(wg1);
    row->SetITEMFLOAT2(2.6);
    ASSERT_TRUE(row->InsertFast());
  }
  const TDateTime from = EncodeDate(2014, 1, 1) + EncodeTime(15, 0, 0, 0);  // the day alone counts
  std::shared_ptr<IQelBaseList> list;
  ASSERT_TRUE(budgets->ListForWorkgroupAndDistribution(2, {3, 5, 0, 0, 0, 0, 0}, from, from, 0, list));
  EXPECT_EQ(list->Count(), 2) << "a stored 0 matches any code";
  EXPECT_EQ(IntfCast<IQelCovBudgetsEntry>(list->GetItem(0))->GetITEMFLOAT2(), 3.0) << "rounded into its integer column";
  budgets->DeleteForWorkgroupAndDistribution(2, {3, 0, 0, 0, 0, 0, 0}, from, from, 0);
  EXPECT_EQ(Rows(*connection_, "SELECT WG1 FROM COVBUDGETS ORDER BY WG1"), (std::vector<std::string>{"0", "4"}));
  budgets->DeleteForWorkgroupAndDistribution(2, {}, from, from, 0);
  EXPECT_EQ(Rows(*connection_, "SELECT COUNT(*) FROM COVBUDGETS"), (std::vector<std::string>{"0"}));
}

TEST_F(BudgetAccountTables, AnEmptyWorkgroupAmongOthersStandsForEveryWorkgroup) {
  auto budgets = testing::TableOn<TQelSchBudgetsTable>(connection_, 0);
  for (std::int16_t wg1 : {1, 2}) {
    auto row = budgets->NewEntry();
    EXPECT_EQ(row->GetDURATION(), 7);
    row->SetPERIOD(EncodeDate(2014, 1, 6));
    row->SetWG1(wg1);
    ASSERT_TRUE(row->InsertFast());
  }
  const TWorkgroupLevels first{1, 0, 0, 0, 0, 0, 0};
  const TWorkgroupLevels every{};
  struct Case {
    std::vector<TWorkgroupLevels> workgroups;
    int count;
  };
  for (const Case& c : {Case{{first}, 1}, Case{{every}, 2}, Case{{first, every}, 2}, Case{{}, 2}}) {
    std::shared_ptr<IQelBaseList> list;
    ASSERT_TRUE(budgets->ListForWorkgroups(c.workgroups, EncodeDate(2014, 1, 1), EncodeDate(2014, 1, 31), list));
    EXPECT_EQ(list->Count(), c.count) << c.workgroups.size() << " workgroups";
  }
  ASSERT_TRUE(budgets->DeleteForWorkgroups(std::vector<TWorkgroupLevels>{first}, EncodeDate(2014, 1, 1),
                                           EncodeDate(2014, 1, 31)));
  EXPECT_EQ(Rows(*connection_, "SELECT WG1 FROM SCHBUDGETS"), (std::vector<std::string>{"2"}));
}

TEST_F(BudgetAccountTables, CoverageTypesStartFromTheirDefaults) {
  auto types = testing::TableOn<TQelCoverageTypesTable>(connection_);
  auto fresh = types->NewEntry();
  EXPECT_EQ(fresh->GetNAME(), "New Coverage Type");
  EXPECT_EQ(fresh->GetABB(), "NCT");
  EXPECT_EQ(fresh->GetNUM(), 1);
  EXPECT_EQ(fresh->GetEXPIRES(), EncodeDate(2099, 12, 31));
  EXPECT_EQ(types->NewEntryNextNumber()->GetNUM(), 1) << "empty table";
  fresh->SetNUM(7);
  fresh->SetNAME("user type");
  ASSERT_TRUE(fresh->InsertFast());
  ASSERT_TRUE(types->CreateDefaultTypes());
  EXPECT_EQ(Rows(*connection_, "SELECT NUM, NAME, ABB FROM COVERAGETYPES ORDER BY NUM"),
            (std::vector<std::string>{"0|Count|NCT", "1|Scheduled|NCT"}));
  EXPECT_EQ(types->NewEntryNextNumber()->GetNUM(), 2);
}

TEST_F(BudgetAccountTables, AccountsKeepADigestAndSealedPasswordsThatFit) {
  testing::ScopedSetting key(kCredentialKeySetting, std::string(64, 'c').c_str());
  auto accounts = testing::TableOn<TQelAccountsTable>(connection_);
  auto account = accounts->NewEntry();
  EXPECT_EQ(account->GetDATABASEPASSWORD(), "");
  EXPECT_FALSE(account->GetTRUSTED());
  account->SetACCOUNTNAME("hosted");
  account->SetACCOUNTPASSWORD("Account-Pass");
  const std::string longest(30, 'p');
  account->SetDATABASEPASSWORD(longest);
  account->SetIMPERSONATIONPASSWORD("impersonate");
  ASSERT_TRUE(account->InsertFast());

  std::shared_ptr<IQelAccountEntry> stored;
  ASSERT_TRUE(accounts->FindByAccountName("hosted", stored));
  EXPECT_TRUE(stored->CheckACCOUNTPASSWORD("Account-Pass"));
  EXPECT_FALSE(stored->CheckACCOUNTPASSWORD("another"));
  EXPECT_EQ(stored->GetDATABASEPASSWORD(), longest);
  EXPECT_EQ(stored->GetIMPERSONATIONPASSWORD(), "impersonate");
  const auto raw = Rows(*connection_, "SELECT ACCOUNTPASSWORD, DATABASEPASSWORD, IMPERSONATIONPASSWORD FROM ACCOUNTS");
  ASSERT_EQ(raw.size(), 1u);
  EXPECT_EQ(raw[0].find("Account-Pass"), std::string::npos);
  EXPECT_EQ(raw[0].find(longest), std::string::npos);
  EXPECT_EQ(raw[0].find("impersonate"), std::string::npos);
  EXPECT_THROW(account->SetDATABASEPASSWORD(std::string(300, 'x')), Exception) << "too long to fit sealed";
}

TEST_F(BudgetAccountTables, RecordedActivityLeavesOneRowPerClientAndCookie) {
  auto activity = testing::TableOn<TQelAccountActivityTable>(connection_);
  ASSERT_TRUE(activity->RecordActivity(1, "cookie-a", 5));
  ASSERT_TRUE(activity->RecordActivity(2, "cookie-b", 5));
  ASSERT_TRUE(activity->RecordActivity(1, "cookie-c", 6)) << "the client moves to another cookie";
  ASSERT_TRUE(activity->RecordActivity(3, "cookie-b", 7)) << "the cookie moves to another client";
  EXPECT_EQ(Rows(*connection_, "SELECT CLIENTID, COOKIE, ACTIVITYTYPE FROM ACCOUNTACTIVITY ORDER BY CLIENTID"),
            (std::vector<std::string>{"1|cookie-c|6", "3|cookie-b|7"}));
  std::shared_ptr<IQelAccountActivityEntry> none;
  EXPECT_FALSE(activity->FindByClientId(2, none));
  EXPECT_FALSE(none);
}

TEST_F(BudgetAccountTables, CustomFieldsStoreTheirDefaultRanges) {
  auto fields = testing::TableOn<TQelCustFieldsTable>(connection_);
  std::shared_ptr<IQelBaseList> list;
  ASSERT_TRUE(fields->ListAll(list));
  EXPECT_EQ(list->Count(), 0);
  ASSERT_TRUE(fields->NewEntry()->InsertFast());
  EXPECT_EQ(Rows(*connection_, "SELECT RANGEMIN, RANGEMAX, PICTURE, WIDTH FROM CUSTOMFIELDS"),
            (std::vector<std::string>{"-999999999|999999999|XXXXXXXXX|9"}));

  auto items = testing::TableOn<TQelEmpValidationTable>(connection_);
  for (std::int32_t field : {1, 2}) {
    auto item = items->NewEntry();
    item->SetFIELDID(field);
    ASSERT_TRUE(item->InsertFast());
  }
  std::shared_ptr<IQelValTableItemEntry> item;
  EXPECT_FALSE(items->FindItem(1, 2, item)) << "the item of another field";
  EXPECT_TRUE(items->FindByCaption(2, "New Item", item));
  ASSERT_TRUE(items->DeleteByField(1));
  EXPECT_EQ(Rows(*connection_, "SELECT FIELDID FROM EMPVALIDATION"), (std::vector<std::string>{"2"}));
}

}  // namespace
}  // namespace korvane
