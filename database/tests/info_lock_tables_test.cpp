// Named values, claims and locks on a database file: who wins, when a claim
// lapses and a lock expires on the database's clock, and what a refused lock
// leaves of its caller's transaction.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "database/base_list.h"
#include "database/tables/info_locks.h"
#include "database/tests/test_connection.h"
#include "foundation/core/host_identity.h"
#include "foundation/time/datetime.h"

namespace korvane {
namespace {

using testing::Rows;
using testing::TempDatabase;

constexpr TDateTime kOneClockMinute = 1.0 / (24 * 60);

class InfoAndLockTables : public ::testing::Test {
 protected:
  void SetUp() override {
    connection_ = testing::Connected(database_);
    info_ = testing::TableOn<TQelInfoTable>(connection_);
    locks_ = testing::TableOn<TQelLockTable>(connection_);
  }

  std::string Value(const std::string& name) {
    const auto rows = Rows(*connection_, "SELECT VALUE FROM VQINFORMATION WHERE NAME='" + name + "'");
    return rows.size() == 1 ? rows[0] : "(" + std::to_string(rows.size()) + " rows)";
  }

  FixedClock* clock_ = new FixedClock(EncodeDate(2024, 3, 1) + EncodeTime(9, 30, 15, 0));
  std::shared_ptr<const IClock> previousClock_ = SetClock(std::shared_ptr<const IClock>(clock_));
  TempDatabase database_;
  std::shared_ptr<IQelDBConnection> connection_;
  std::shared_ptr<TQelInfoTable> info_;
  std::shared_ptr<TQelLockTable> locks_;

  void TearDown() override { SetClock(previousClock_); }
};

TEST_F(InfoAndLockTables, NamedValuesAreFoundListedAndDeleted) {
  for (const char* name : {"DBProvider", "DBVersion"}) {
    auto row = info_->NewEntry();
    row->SetNAME(name);
    row->SetVALUE(std::string(name) + " value");
    ASSERT_TRUE(row->InsertFast());
  }
  ASSERT_TRUE(connection_->Execute("INSERT INTO VQINFORMATION (NAME, VALUE) VALUES ('Empty', NULL)"));
  std::shared_ptr<IQelInfoEntry> found;
  ASSERT_TRUE(info_->FindByName("DBVersion", found));
  EXPECT_EQ(found->GetVALUE(), "DBVersion value");
  EXPECT_FALSE(info_->FindByName("Missing", found));
  EXPECT_TRUE(info_->HasValue("DBProvider"));
  EXPECT_FALSE(info_->HasValue("Empty"));
  EXPECT_FALSE(info_->HasValue("Missing"));
  std::shared_ptr<IQelBaseList> all;
  ASSERT_TRUE(info_->LoadAll(all));
  EXPECT_EQ(all->Count(), 3);
  ASSERT_TRUE(info_->DeleteByName("DBProvider"));
  EXPECT_EQ(Rows(*connection_, "SELECT NAME FROM VQINFORMATION ORDER BY NAME"),
            (std::vector<std::string>{"DBVersion", "Empty"}));
}

TEST_F(InfoAndLockTables, AClaimHoldsForTenMinutesOnTheDatabaseClock) {
  ASSERT_TRUE(info_->TryClaim("Purge"));
  const std::string first = Value("Purge");
  // "{GUID},<computer>,yyyymmddhhmm,"<program>""
  ASSERT_GT(first.size(), 38u);
  EXPECT_EQ(first[0], '{');
  EXPECT_EQ(first.substr(38), "," + ComputerName() + ",202403010930,\"" +
                                  std::filesystem::read_symlink("/proc/self/exe").string() + "\"");

  clock_->Advance(10 * kOneClockMinute);
  EXPECT_FALSE(info_->TryClaim("Purge"));  // another claimant within the ten minutes
  EXPECT_EQ(Value("Purge"), first);
  clock_->Advance(kOneClockMinute);
  EXPECT_TRUE(info_->TryClaim("Purge"));
  EXPECT_NE(Value("Purge"), first);
  EXPECT_NE(Value("Purge").find(",202403010941,"), std::string::npos);
}

TEST_F(InfoAndLockTables, UnreadableClaimsLapseAndAnEmptyValueHoldsTheName) {
  struct Case {
    const char* stored;
    bool taken;
  };
  for (const Case& c :
       {Case{"'{G},PC1'", true}, Case{"'{G},PC1,2024030109xx,\"p\"'", true}, Case{"'{G},PC1,202402300930,\"p\"'", true},
        Case{"'{G},\"PC,1\",202403010925,x'", false}, Case{"NULL", false}}) {
    SCOPED_TRACE(c.stored);
    ASSERT_TRUE(connection_->Execute("DELETE FROM VQINFORMATION"));
    ASSERT_TRUE(
        connection_->Execute(std::string("INSERT INTO VQINFORMATION (NAME, VALUE) VALUES ('N', ") + c.stored + ")"));
    EXPECT_EQ(info_->TryClaim("N"), c.taken);
    EXPECT_EQ(Rows(*connection_, "SELECT COUNT(*) FROM VQINFORMATION").front(), "1");
  }
}

TEST_F(InfoAndLockTables, ALockIsRefusedUntilItExpires) {
  struct Case {
    int minutes;
    int waited;
    bool second;
  };
  for (const Case& c :
       {Case{5, 5, false}, Case{5, 6, true}, Case{0, 240, false}, Case{0, 241, true}, Case{-3, 241, true}}) {
    SCOPED_TRACE(::testing::Message() << c.minutes << " " << c.waited);
    ASSERT_TRUE(connection_->Execute("DELETE FROM VQLOCK"));
    ASSERT_TRUE(
        connection_->Execute("INSERT INTO VQLOCK (LOCKID, DTTMSTAMP, WORKSTATION) VALUES "
                             "('Close', GETDATE(), 'OTHERPC')"));
    clock_->Advance(c.waited * kOneClockMinute);
    EXPECT_EQ(locks_->AcquireLock("Close", c.minutes), c.second);
    EXPECT_EQ(Rows(*connection_, "SELECT WORKSTATION FROM VQLOCK"),
              std::vector<std::string>{c.second ? ComputerName() : "OTHERPC"});
  }
  EXPECT_TRUE(locks_->IsLocked("Close"));
  EXPECT_TRUE(locks_->ReleaseLock("Close"));
  EXPECT_FALSE(locks_->IsLocked("Close"));
  EXPECT_TRUE(locks_->AcquireLock("It's", 1));  // a quote in the id is data
  EXPECT_TRUE(locks_->IsLocked("It's"));
}

TEST_F(InfoAndLockTables, ARefusedLockLeavesTheCallersTransactionUsable) {
  ASSERT_TRUE(locks_->AcquireLock("Close", 0));
  ASSERT_TRUE(connection_->BeginTransaction());
  EXPECT_FALSE(locks_->AcquireLock("Close", 0));
  EXPECT_TRUE(locks_->AcquireLock("Export", 0));
  EXPECT_TRUE(connection_->EndTransaction());
  EXPECT_EQ(Rows(*connection_, "SELECT LOCKID FROM VQLOCK ORDER BY LOCKID"),
            (std::vector<std::string>{"Close", "Export"}));
}

TEST_F(InfoAndLockTables, AWorkstationGivenByItsFullHostNameReleasesOnlyItsLocks) {
  const std::string host = "payroll-workstation-042.corp.example.com";  // 40 characters
  ASSERT_EQ(host.size(), 40u);
  for (const std::string& station : {CutComputerName(host), CutComputerName(host), std::string("OTHERPC")}) {
    auto row = locks_->NewEntry();
    row->SetLOCKID("L" + std::to_string(Rows(*connection_, "SELECT LOCKID FROM VQLOCK").size()));
    row->SetWORKSTATION(station);
    ASSERT_TRUE(row->InsertFast());
  }
  ASSERT_TRUE(locks_->ReleaseWorkstationLocks(host));
  EXPECT_EQ(Rows(*connection_, "SELECT LOCKID, WORKSTATION FROM VQLOCK"), std::vector<std::string>{"L2|OTHERPC"});
}

TEST_F(InfoAndLockTables, TwoConnectionsNeverBothWinOneName) {
  constexpr int kNames = 25;
  std::mutex guard;
  std::vector<std::string> claims, locks;
  EXPECT_EQ(testing::RunOnTwoThreads([&](int) {
              auto connection = testing::Connected(database_);
              auto info = testing::TableOn<TQelInfoTable>(connection);
              auto lockTable = testing::TableOn<TQelLockTable>(connection);
              return std::function<std::string()>([&, connection, info, lockTable] {
                for (int i = 0; i < kNames; ++i) {
                  const std::string name = "N" + std::to_string(i);
                  const bool claimed = info->TryClaim(name);
                  const bool locked = lockTable->AcquireLock(name, 0);
                  std::lock_guard<std::mutex> lock(guard);
                  if (claimed) claims.push_back(name);
                  if (locked) locks.push_back(name);
                }
                return std::string();
              });
            }),
            "");
  // Every name won once, by one of the two.
  for (std::vector<std::string>* won : {&claims, &locks}) {
    std::sort(won->begin(), won->end());
    EXPECT_EQ(std::unique(won->begin(), won->end()), won->end());
    EXPECT_EQ(won->size(), static_cast<std::size_t>(kNames));
  }
  EXPECT_EQ(Rows(*connection_, "SELECT COUNT(DISTINCT NAME) FROM VQINFORMATION").front(), std::to_string(kNames));
}

}  // namespace
}  // namespace korvane
