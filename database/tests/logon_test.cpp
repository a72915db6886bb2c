#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "database/application_role.h"
#include "database/operator_password.h"
#include "database/db_connection.h"
#include "database/schema_data.h"
#include "database/tests/procedure_test_support.h"
#include "database/tests/test_connection.h"
#include "database/per_thread_connection.h"
#include "foundation/time/datetime.h"
#include "foundation/core/exception.h"
#include "foundation/text/text.h"
#include "foundation/core/trace.h"
#include "platform/ado/application_roles.h"
#include "platform/ado/connection.h"
#include "platform/ado/procedure.h"

namespace korvane {
namespace {

using testing::MessageOf;
using testing::Rows;
using testing::ScopedSetting;

constexpr const char* kLogonRolePassword = "Role Secret 31";
constexpr const char* kOperatorPassword = "Tulip42x";
// Few rounds keep the tests quick; the rounds are part of the stored digest.
constexpr int kLogonRounds = 1000;

// A database set up for the log-on: USERS with ALICE, EVENTS, the log-on
// procedure, KorvaneRole and its password row.
class LogonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(connection_->Connect(database_.ConnectionString()));
    ASSERT_TRUE(connection_->Execute(dbtest::CreateTableStatement(schema::USERS())));
    ASSERT_TRUE(connection_->Execute(dbtest::CreateTableStatement(schema::EVENTS())));
    ASSERT_TRUE(connection_->BuildLogin());
    InstallApplicationRole(connection_);
    storedDigest_ = MakeOperatorPasswordDigest(kOperatorPassword, kLogonRounds);
    AddUser("ALICE", storedDigest_);
  }

  void AddUser(const std::string& name, const std::string& digest) {
    ASSERT_TRUE(connection_->Execute("INSERT INTO USERS (NAME, PASSWORD) VALUES ('" + name + "', '" + digest + "')"));
  }

  // Another connection object with its own session on the same file.
  std::shared_ptr<TQelDBConnection> Reconnected() {
    auto connection = std::make_shared<TQelDBConnection>(std::make_shared<TThreadConnection>());
    EXPECT_TRUE(connection->Connect(database_.ConnectionString()));
    return connection;
  }

  std::vector<std::string> Events() {
    return Rows(*connection_,
                "SELECT CLASS, EVNTACTION, EVNTTYPE, EVNTCODE, SEVERITY, COMPUTER, USERACCOUNT, USERPROFILE, MESSAGE, "
                "MESSAGEDATA FROM EVENTS ORDER BY UNIQUEID");
  }

  std::string SessionRole() { return connection_->GetADOConnection()->ApplicationRole(); }

  ScopedSetting rolePassword_{kRolePasswordSetting, kLogonRolePassword};
  testing::TempDatabase database_;
  std::shared_ptr<TQelDBConnection> connection_ =
      std::make_shared<TQelDBConnection>(std::make_shared<TThreadConnection>());
  std::string storedDigest_;
};

TEST_F(LogonTest, TheProcedureAcceptsOrRejectsAndLogsEachAttempt) {
  ScopedClock clock(EncodeDate(2024, 5, 6) + EncodeTime(7, 8, 9, 0));
  const auto ado = connection_->GetADOConnection();
  // The caller sends the password in upper case.
  const auto accepted = dbtest::CallProcedure(ado, "vq_login", {Variant("ALICE"), Variant("TULIP42X")});
  EXPECT_EQ(accepted.ReturnValue, 0);
  EXPECT_EQ(accepted.Columns, std::vector<std::string>{"VALUE"});
  EXPECT_EQ(accepted.Rows, std::vector<std::string>{kLogonRolePassword});

  const auto rejected = dbtest::CallProcedure(ado, "vq_login", {Variant("ALICE"), Variant("TULIP42")});
  EXPECT_EQ(rejected.ReturnValue, 1);
  EXPECT_FALSE(rejected.HasResult);

  EXPECT_EQ(Events(), (std::vector<std::string>{"0|0|0|0|0|(Unknown)|ALICE||Logon success|0x00",
                                                "0|0|0|0|1|(Unknown)|ALICE||Logon failure|0x00"}));
  EXPECT_EQ(Rows(*connection_, "SELECT COUNT(*) FROM EVENTS WHERE DTTMSTAMP = '2024-05-06 07:08:09.000'"),
            std::vector<std::string>{"2"});
}

TEST_F(LogonTest, ValidationAcceptsThePasswordInAnyCaseAndTakesOnTheRole) {
  EXPECT_FALSE(connection_->IsAppRoleActive());
  EXPECT_TRUE(connection_->VQAppRoleValidation("alice", "tULIP42X"));
  EXPECT_TRUE(connection_->IsAppRoleActive());
  EXPECT_EQ(SessionRole(), "KorvaneRole");
  EXPECT_EQ(Events(), std::vector<std::string>{"0|0|0|0|0|(Unknown)|ALICE||Logon success|0x00"});

  // The settings store cannot be rebuilt under the role.
  EXPECT_EQ(MessageOf([&] { connection_->RebuildHDB(); }), "Cannot rebuild HDB whilst Application Role is Active");
}

TEST_F(LogonTest, ARejectedLogOnRaisesErr1WithTheUserNameOnly) {
  ASSERT_FALSE(AsciiSameText(connection_->GetADOConnection()->LoginName(), "alice"))
      << "the tests' own user may not be called alice";
  struct Case {
    const char* Why;
    const char* User;
    const char* Password;
    const char* Account;  // as EVENTS records it
  };
  const std::string digestAsPassword = storedDigest_;
  const Case cases[] = {
      {"wrong password", "alice", "Tulip43x", "ALICE"},
      {"unknown user", "bob", kOperatorPassword, "BOB"},
      {"the stored digest is no password", "alice", digestAsPassword.c_str(), "ALICE"},
      {"no password from someone the system did not vouch for", "alice", "", "ALICE"},
      {"neither name nor password", "", "", "NULL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    EXPECT_EQ(MessageOf([&] { connection_->VQAppRoleValidation(c.User, c.Password); }),
              std::string("VQAppRoleValidation [Err1 User:") + c.User + "]");
    EXPECT_FALSE(connection_->IsAppRoleActive());
    EXPECT_EQ(SessionRole(), "");
    EXPECT_EQ(Events().back(), std::string("0|0|0|0|1|(Unknown)|") + c.Account + "||Logon failure|0x00");
  }
  EXPECT_EQ(Events().size(), std::size(cases));
}

TEST_F(LogonTest, WithoutAPasswordTheSessionsOwnLoginIsAccepted) {
  const std::string login = connection_->GetADOConnection()->LoginName();
  ASSERT_FALSE(login.empty());
  AddUser(AsciiUpperCase(login), "");
  // A name with a domain part is not the login.
  EXPECT_EQ(MessageOf([&] { connection_->VQAppRoleValidation("WORKGROUP\\" + login, ""); }),
            "VQAppRoleValidation [Err1 User:WORKGROUP\\" + login + "]");
  EXPECT_TRUE(connection_->VQAppRoleValidation(login, ""));
  EXPECT_TRUE(connection_->IsAppRoleActive());

  // The login alone is not enough: USERS must know the name.
  ASSERT_TRUE(connection_->Execute("DELETE FROM USERS WHERE NAME <> 'ALICE'"));
  EXPECT_THROW(Reconnected()->VQAppRoleValidation(login, ""), Exception);
}

TEST_F(LogonTest, NoRolePasswordOrAWrongOneGivesFalseWithoutTheRole) {
  ASSERT_TRUE(connection_->Execute("UPDATE VQINFORMATION SET VALUE = 'not the role password'"));
  EXPECT_FALSE(connection_->VQAppRoleValidation("alice", kOperatorPassword));
  EXPECT_FALSE(connection_->IsAppRoleActive());

  ASSERT_TRUE(connection_->Execute("DELETE FROM VQINFORMATION"));
  EXPECT_FALSE(connection_->VQAppRoleValidation("alice", kOperatorPassword));
  EXPECT_FALSE(connection_->IsAppRoleActive());
  EXPECT_EQ(SessionRole(), "");
}

TEST_F(LogonTest, NoPasswordDigestOrRolePasswordIsTraced) {
  TraceCapture trace;
  ASSERT_TRUE(connection_->VQAppRoleValidation("alice", kOperatorPassword));
  EXPECT_THROW(Reconnected()->VQAppRoleValidation("alice", "Wrong-77"), Exception);
  auto hosted = Reconnected();
  hosted->SetAppRoleSQL2008(kKorvaneRole, kLogonRolePassword);
  hosted->UnsetAppRoleSQL2008();
  EXPECT_THROW(Reconnected()->SetAppRoleSQL2008(kKorvaneRole, "Wrong-77"), Exception);
  InstallApplicationRole(connection_);

  ASSERT_TRUE(trace.Contains("VQAppRoleValidation Stage 2 \"0\" on \"vq_login\""));
  for (const std::string& line : trace.Lines()) {
    const std::string upper = AsciiUpperCase(line);
    for (const std::string& secret :
         {std::string(kOperatorPassword), std::string(kLogonRolePassword), std::string("Wrong-77"), storedDigest_})
      EXPECT_EQ(upper.find(AsciiUpperCase(secret)), std::string::npos) << line;
  }
}

TEST_F(LogonTest, TheCookieRoleIsLeftOnceAndARefusalIsAnError) {
  connection_->SetTraceTag("client7");
  TraceCapture trace;
  connection_->SetAppRoleSQL2008(kKorvaneRole, kLogonRolePassword);
  EXPECT_EQ(SessionRole(), kKorvaneRole);
  connection_->UnsetAppRoleSQL2008();
  connection_->UnsetAppRoleSQL2008();
  EXPECT_EQ(SessionRole(), "");
  std::vector<std::string> calls;
  for (const auto& message : trace.Messages())
    if (message.starts_with("sp_")) calls.push_back(message);
  EXPECT_EQ(calls, (std::vector<std::string>{"sp_setapprole on client7", "sp_unsetapprole on client7"}));

  EXPECT_EQ(MessageOf([&] { connection_->SetAppRoleSQL2008(kKorvaneRole, "Wrong-77"); }),
            "SetAppRoleSQL2008 [sp_setapprole answered 1 for KorvaneRole]");
  EXPECT_EQ(SessionRole(), "");
  trace.Clear();
  connection_->UnsetAppRoleSQL2008();  // no cookie was kept
  EXPECT_FALSE(trace.Contains("sp_unsetapprole"));
}

TEST_F(LogonTest, InstallingTheRoleReadsItsPasswordFromTheSetting) {
  {
    ScopedSetting changed(kRolePasswordSetting, "Changed Secret 5");
    InstallApplicationRole(connection_);
  }
  EXPECT_EQ(Rows(*connection_, "SELECT NAME, VALUE FROM VQINFORMATION"),
            std::vector<std::string>{"RolePassword|Changed Secret 5"});
  EXPECT_TRUE(connection_->RoleExists(kKorvaneRole));
  EXPECT_THROW(connection_->SetAppRoleSQL2008(kKorvaneRole, kLogonRolePassword), Exception);

  const std::string tooLong(129, 'p');
  struct Case {
    const char* Value;
    std::string Expected;
  };
  const Case cases[] = {
      {nullptr, "InstallApplicationRole [the setting KORVANE_ROLE_PASSWORD holds no role password]"},
      {"", "InstallApplicationRole [the setting KORVANE_ROLE_PASSWORD holds no role password]"},
      {tooLong.c_str(), "InstallApplicationRole [the role password of KORVANE_ROLE_PASSWORD is longer than 128 bytes]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Expected);
    ScopedSetting missing(kRolePasswordSetting, c.Value);
    EXPECT_EQ(MessageOf([&] { InstallApplicationRole(connection_); }), c.Expected);
  }
  EXPECT_EQ(Rows(*connection_, "SELECT VALUE FROM VQINFORMATION"), std::vector<std::string>{"Changed Secret 5"});
  EXPECT_EQ(connection_->GetTransactionDepth(), 0);
}

TEST_F(LogonTest, BuildLoginInstallsTheProcedureAgainAndAgain) {
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::string> messages;
    {
      TraceCapture trace;
      EXPECT_TRUE(connection_->BuildLogin());
      messages = trace.Messages();
    }
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), "BuildLogin Entry");
    EXPECT_EQ(messages.back(), "BuildLogin Exit");
    EXPECT_TRUE(connection_->StoredProcExists("vq_login"));
  }
}

TEST_F(LogonTest, AddRoleMemberAnswersForKnownRolesAndRaisesForOthers) {
  EXPECT_TRUE(connection_->AddRoleMember(kKorvaneRole, "payroll"));
  EXPECT_EQ(MessageOf([&] { connection_->AddRoleMember("NoSuchRole", "payroll"); }),
            "AddRoleMember [Role 'NoSuchRole' does not exist in the current database.]");
}

TEST(RoleExists, FindsARoleWhateverTheCaseOfItsName) {
  testing::TempDatabase database;
  auto connection = testing::Connected(database);
  ado::DefineApplicationRole(*connection->GetADOConnection(), "korvanerole", kLogonRolePassword);
  EXPECT_TRUE(connection->RoleExists("KorvaneRole"));
  EXPECT_TRUE(connection->RoleExists("KORVANEROLE"));
  EXPECT_FALSE(connection->RoleExists("KorvaneRol"));
  EXPECT_FALSE(connection->RoleExists("public"));  // a role, but no application role
  EXPECT_FALSE(connection->RoleExists("x') or (1=1) or ('"));
}

// The hosted form: each client's role comes from a procedure of the hosting database.
class ClientRoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ado::ProcedureDefinition definition;
    definition.Name = "GetClientSchemaAndRolePassword";
    definition.Parameters = {{"@URI", ado::adVarChar, 255, ado::adParamInput, false, {}}};
    definition.Routine = [](ado::ProcedureCall& call) {
      const std::string uri = call.Arg("@URI").AsString();
      if (uri == "acme.example")
        call.SelectValues({"SchemaName", "RolePassword"}, {{Variant("Acme"), Variant("Hosted-Pw 9")}});
      if (uri == "gone.example") call.SelectValues({"SchemaName", "RolePassword"}, {});
      return 0;
    };
    ado::RegisterProcedure(std::move(definition));
    ASSERT_TRUE(
        connection_->Execute("CREATE PROCEDURE GetClientSchemaAndRolePassword @URI varchar(255) AS SET NOCOUNT ON"));
  }
  void TearDown() override { ado::UnregisterProcedure("GetClientSchemaAndRolePassword"); }

  testing::TempDatabase database_;
  std::shared_ptr<IQelDBConnection> connection_ = testing::Connected(database_);
};

TEST_F(ClientRoleTest, AnswersTheSchemasRoleAndPasswordOrRaises) {
  TraceCapture trace;
  std::string role = "old", password = "old";
  connection_->ExtractClientRoleAndPassword("acme.example", role, password);
  EXPECT_EQ(role, "AcmeRole");
  EXPECT_EQ(password, "Hosted-Pw 9");
  EXPECT_TRUE(trace.Contains("GetClientSchemaAndRolePassword on "));
  for (const auto& line : trace.Lines()) EXPECT_EQ(line.find("Hosted-Pw 9"), std::string::npos) << line;

  const std::pair<const char*, const char*> failures[] = {
      {"gone.example", "ExtractClientRoleAndPassword [ADORecordSet returned no results]"},
      {"other.example", "ExtractClientRoleAndPassword [ADORecordSet returned nil]"},
  };
  for (const auto& [uri, expected] : failures) {
    SCOPED_TRACE(uri);
    role = "old";
    password = "old";
    EXPECT_EQ(MessageOf([&] { connection_->ExtractClientRoleAndPassword(uri, role, password); }), expected);
    EXPECT_EQ(role, "");
    EXPECT_EQ(password, "");
  }
}

}  // namespace
}  // namespace korvane
