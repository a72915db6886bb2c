#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/db_connection.h"
#include "database/schema_data.h"
#include "database/tests/procedure_test_support.h"
#include "database/tests/test_connection.h"
#include "database/per_thread_connection.h"
#include "foundation/core/trace.h"
#include "platform/ado/connection.h"
#include "settings/data_registry.h"

namespace korvane {
namespace {

using testing::Rows;

const char* const kClaimProcedures[] = {"NEXTNEWEDIT", "NEXTNEWTRANSACTION", "NEXTEVENTQUE",      "NEXTPROCESSQUE",
                                        "NEXTREQUEST", "NEXTUNMATCHEDEDIT",  "NEXTUNMATCHEDTRANS"};
const char* const kAccrualProcedures[] = {
    "spa_GetRangedEventTotals", "spaGetFirstUse",        "spa_GetRangedEvents", "spa_GetEdits",
    "spa_GetRangedPDs",         "spa_GetRangedPDTotals", "hd_readkey"};

// A fresh database file reached through a real per-thread holder.
class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(connection_->Connect(database_.ConnectionString())); }

  testing::TempDatabase database_;
  std::shared_ptr<TThreadConnection> holder_ = std::make_shared<TThreadConnection>();
  std::shared_ptr<TQelDBConnection> connection_ = std::make_shared<TQelDBConnection>(holder_);
};

TEST_F(InstallTest, RebuildOnAnEmptyDatabaseLeavesOnlyTheRootKeyAndAWorkingStore) {
  ASSERT_TRUE(connection_->RebuildHDB());
  EXPECT_EQ(Rows(*connection_, "SELECT ID, OwnerID, Name FROM hd_keys"), std::vector<std::string>{"0|0|HDKEY_ROOT"});
  EXPECT_TRUE(connection_->StoredProcExists("hd_enumkeys"));
  EXPECT_TRUE(connection_->StoredProcExists("hd_writevalue_complete"));

  auto registry = holder_->GetDataRegistry();
  const HDKEY key = registry->CreateKey(HDKEY_ROOT, "Korvane\\System");
  ASSERT_NE(key, HDKEY_INVALID);
  ASSERT_TRUE(registry->WriteDWORD(key, "Count", 7));
  std::uint32_t value = 0;
  ASSERT_TRUE(registry->ReadDWORD(key, "Count", 0, value));
  EXPECT_EQ(value, 7u);
  registry->CloseKey(key);
}

TEST_F(InstallTest, InstallingAgainSucceedsAndRebuildEmptiesTheStore) {
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(connection_->RebuildHDB());
    EXPECT_FALSE(holder_->GetDataRegistry()->QueryExistsKey(HDKEY_ROOT, "Korvane"));
    const HDKEY key = holder_->GetDataRegistry()->CreateKey(HDKEY_ROOT, "Korvane");
    ASSERT_NE(key, HDKEY_INVALID);
    holder_->GetDataRegistry()->CloseKey(key);

    EXPECT_TRUE(connection_->BuildNextProcs());
    EXPECT_TRUE(connection_->BuildAccrualProcs());
    for (const char* name : kClaimProcedures) EXPECT_TRUE(connection_->StoredProcExists(name)) << name;
    for (const char* name : kAccrualProcedures) EXPECT_TRUE(connection_->StoredProcExists(name)) << name;
  }
  EXPECT_EQ(Rows(*connection_, "SELECT COUNT(*) FROM hd_keys"), std::vector<std::string>{"2"});
}

TEST_F(InstallTest, AccrualInstallTracesEachProcedureAndItsResource) {
  TraceCapture trace;
  ASSERT_TRUE(connection_->RebuildHDB());
  ASSERT_TRUE(connection_->BuildAccrualProcs());
  const char* const expected[][2] = {
      {"spa_GetRangedEventTotals", "SPAGRET"},
      {"spaGetFirstUse", "SPAGETFU"},
      {"spa_GetRangedEvents", "SPAGETRE"},
      {"spa_GetEdits", "SPAGETE"},
      {"spa_GetRangedPDs", "SPAGRPD"},
      {"spa_GetRangedPDTotals", "SPAGRPDT"},
      {"hd_readkey", "HDREADK1"},
  };
  std::vector<std::string> seen;
  for (const auto& message : trace.Messages())
    if (message.starts_with("BuildAccrualProcs [") || message.starts_with("ExecuteResource [")) seen.push_back(message);
  std::vector<std::string> wanted;
  for (const auto& [procedure, resource] : expected) {
    wanted.push_back(std::string("BuildAccrualProcs [") + procedure + "]");
    wanted.push_back(std::string("ExecuteResource [") + resource + "]");
  }
  EXPECT_EQ(seen, wanted);
}

TEST_F(InstallTest, ClaimProceduresAnswerOnceInstalled) {
  ASSERT_TRUE(connection_->Execute(dbtest::CreateTableStatement(schema::EVENTQUE())));
  ASSERT_TRUE(connection_->Execute("INSERT INTO EVENTQUE (ACTION) VALUES (0)"));
  ASSERT_TRUE(connection_->BuildNextProcs());

  const auto claim = dbtest::CallProcedure(holder_->GetADOConnection(), "NEXTEVENTQUE", {Variant(1)});
  EXPECT_EQ(claim.ReturnValue, 1);
  ASSERT_EQ(claim.Values.size(), 1u);
  EXPECT_EQ(claim.Values[0].at(0).AsInteger(), 1);
  EXPECT_EQ(Rows(*connection_, "SELECT ACTION FROM EVENTQUE"),
            std::vector<std::string>{std::to_string(holder_->GetADOConnection()->SessionId())});
}

TEST_F(InstallTest, BuildProcFromResourceFailsWithoutRaising) {
  struct Case {
    const char* Resource;
    const char* Procedure;
    const char* Trace;
  };
  const Case cases[] = {
      {"NOSUCHRES", "NEXTNEWEDIT", "Unable to Load Resource (NOSUCHRES)"},
      // A name that would carry a second statement into DROP and GRANT.
      {"NEXTNE", "NEXTNEWEDIT; DROP TABLE hd_keys", "invalid procedure name"},
      // The resource creates another procedure than the one granted.
      {"NEXTNT", "NEXTNEWEDIT", "ExecuteQuiet (GRANT EXECUTE ON NEXTNEWEDIT TO KorvaneRole)"},
  };
  ASSERT_TRUE(connection_->RebuildHDB());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Procedure);
    TraceCapture trace;
    EXPECT_FALSE(connection_->BuildProcFromResource(c.Resource, c.Procedure));
    EXPECT_TRUE(trace.Contains(c.Trace));
  }
  EXPECT_TRUE(connection_->TableExists("hd_keys"));
}

TEST_F(InstallTest, RebuildThatFailsHalfWayKeepsTheStoredSettings) {
  ASSERT_TRUE(connection_->RebuildHDB());
  auto registry = holder_->GetDataRegistry();
  const HDKEY key = registry->CreateKey(HDKEY_ROOT, "Kept");
  ASSERT_TRUE(registry->WriteString(key, "Name", "value"));
  registry->CloseKey(key);
  // A row elsewhere that refers to a key: hd_data and hd_values drop, hd_keys cannot.
  ASSERT_TRUE(connection_->Execute("CREATE TABLE KEYREF (KEYID int REFERENCES hd_keys (ID))"));
  ASSERT_TRUE(connection_->Execute("INSERT INTO KEYREF (KEYID) VALUES (0)"));

  EXPECT_FALSE(connection_->RebuildHDB());
  EXPECT_EQ(connection_->GetTransactionDepth(), 0);
  const HDKEY kept = registry->OpenKey(HDKEY_ROOT, "Kept");
  ASSERT_NE(kept, HDKEY_INVALID);
  char text[16] = {};
  std::uint32_t length = 0;
  EXPECT_TRUE(registry->ReadString(kept, "Name", "", text, sizeof text, &length));
  EXPECT_STREQ(text, "value");
  registry->CloseKey(kept);
}

}  // namespace
}  // namespace korvane
