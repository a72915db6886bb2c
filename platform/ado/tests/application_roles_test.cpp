#include "platform/ado/application_roles.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "foundation/core/exception.h"
#include "foundation/core/trace.h"
#include "platform/ado/command.h"
#include "platform/ado/connection.h"
#include "platform/ado/error.h"
#include "platform/ado/parameter.h"
#include "platform/ado/tests/test_database.h"

namespace korvane::ado {
namespace {

using testing::Rows;
using testing::TempDatabase;

constexpr const char* kRolePassword = "Role-Pass 7";

struct SetRoleAnswer {
  int ReturnValue = -1;
  Variant Cookie;
};

class ApplicationRolesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    connection_ = database_.Connect();
    DefineApplicationRole(*connection_, "korvanerole", kRolePassword);
  }

  std::shared_ptr<Command> Procedure(const std::string& name) {
    auto command = std::make_shared<Command>();
    command->SetActiveConnection(connection_);
    command->SetCommandText(name);
    command->SetCommandType(adCmdStoredProc);
    command->Parameters().Append(command->CreateParameter("@RETURN_VALUE", adInteger, adParamReturnValue, 4));
    return command;
  }

  static void AddText(Command& command, const std::string& name, const Variant& value) {
    command.Parameters().Append(command.CreateParameter(name, adVarChar, adParamInput, 129, value));
  }

  // The cookie form the hosted log-on uses; without a cookie, the three
  // arguments of the ordinary log-on.
  SetRoleAnswer SetAppRole(const Variant& role, const Variant& password, bool withCookie) {
    auto command = Procedure("sp_setapprole");
    AddText(*command, "rolename", role);
    AddText(*command, "password", password);
    AddText(*command, "encrypt", Variant("none"));
    std::shared_ptr<Parameter> cookie;
    if (withCookie) {
      command->Parameters().Append(command->CreateParameter("fCreateCookie", adInteger, adParamInput, 4, Variant(1)));
      cookie = command->CreateParameter("cookie", adVarBinary, adParamOutput, 8193);
      command->Parameters().Append(cookie);
    }
    command->Execute(nullptr, adExecuteNoRecords);
    return {command->Parameters().Item(0L).Value().AsInteger(), cookie ? cookie->Value() : Variant()};
  }

  int UnsetAppRole(const Variant& cookie) {
    auto command = Procedure("sp_unsetapprole");
    command->Parameters().Append(command->CreateParameter("cookie", adVarBinary, adParamInput, 8193, cookie));
    command->Execute(nullptr, adExecuteNoRecords);
    return command->Parameters().Item(0L).Value().AsInteger();
  }

  TempDatabase database_;
  std::shared_ptr<Connection> connection_;
};

TEST_F(ApplicationRolesTest, AWrongPasswordOrUnknownRoleAnswersOneAndLeavesTheSessionWithoutRole) {
  struct Case {
    const char* Name;
    Variant Role;
    Variant Password;
  };
  const Case cases[] = {
      {"wrong password", Variant("KorvaneRole"), Variant("role-pass 7")},
      {"unknown role", Variant("OtherRole"), Variant(kRolePassword)},
      {"null password", Variant("KorvaneRole"), Variant::Null()},
      {"null role", Variant::Null(), Variant(kRolePassword)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(SetAppRole(c.Role, c.Password, false).ReturnValue, 1);
    EXPECT_EQ(connection_->ApplicationRole(), "");
  }
}

TEST_F(ApplicationRolesTest, TheRightPasswordTakesOnTheRoleForThisSessionOnly) {
  EXPECT_EQ(SetAppRole(Variant("KorvaneRole"), Variant(kRolePassword), false).ReturnValue, 0);
  EXPECT_EQ(connection_->ApplicationRole(), "KorvaneRole");
  EXPECT_EQ(database_.Connect()->ApplicationRole(), "");

  // A second role on the same session is refused, as is leaving one taken on without a cookie.
  EXPECT_THROW(SetAppRole(Variant("KorvaneRole"), Variant(kRolePassword), false), EOleException);
  try {
    UnsetAppRole(Variant::FromBytes({1, 2, 3}));
    ADD_FAILURE() << "a role without a cookie was left";
  } catch (const EOleException& e) {
    EXPECT_STREQ(e.what(), "The cookie does not match the application role active on this session.");
  }
  EXPECT_EQ(connection_->ApplicationRole(), "KorvaneRole");
}

TEST_F(ApplicationRolesTest, TheCookieFormIsLeftOnlyWithItsOwnCookie) {
  const SetRoleAnswer answer = SetAppRole(Variant("KorvaneRole"), Variant(kRolePassword), true);
  ASSERT_EQ(answer.ReturnValue, 0);
  const std::vector<std::uint8_t> cookie = answer.Cookie.AsBytes();
  ASSERT_EQ(cookie.size(), 36u);

  std::vector<std::uint8_t> forged = cookie;
  forged[0] ^= 0xFF;
  EXPECT_THROW(UnsetAppRole(Variant::FromBytes(forged)), EOleException);
  EXPECT_THROW(UnsetAppRole(Variant::Null()), EOleException);
  EXPECT_EQ(connection_->ApplicationRole(), "KorvaneRole");

  EXPECT_EQ(UnsetAppRole(answer.Cookie), 0);
  EXPECT_EQ(connection_->ApplicationRole(), "");
  try {
    UnsetAppRole(answer.Cookie);
    ADD_FAILURE() << "a role was left twice";
  } catch (const EOleException& e) {
    EXPECT_STREQ(e.what(), "No application role is active on this session.");
  }
  // Left, the role can be taken on again, with a new cookie.
  const SetRoleAnswer again = SetAppRole(Variant("KorvaneRole"), Variant(kRolePassword), true);
  EXPECT_EQ(again.ReturnValue, 0);
  EXPECT_NE(again.Cookie.AsBytes(), cookie);
}

TEST_F(ApplicationRolesTest, OnlyTheNoneEncryptStyleIsAccepted) {
  auto command = Procedure("sp_setapprole");
  AddText(*command, "rolename", Variant("KorvaneRole"));
  AddText(*command, "password", Variant(kRolePassword));
  AddText(*command, "encrypt", Variant("odbc"));
  EXPECT_THROW(command->Execute(nullptr, adExecuteNoRecords), EOleException);
  EXPECT_EQ(connection_->ApplicationRole(), "");
}

TEST_F(ApplicationRolesTest, KeepsOnlyASaltedDigestOfTheRolePassword) {
  DefineApplicationRole(*connection_, "SecondRole", kRolePassword);
  const auto digests = Rows(*connection_, "SELECT digest FROM korvane_roles ORDER BY id");
  ASSERT_EQ(digests.size(), 2u);
  EXPECT_NE(digests[0], digests[1]);
  for (const auto& digest : digests) {
    EXPECT_TRUE(digest.starts_with("$pbkdf2-sha256$")) << digest;
    EXPECT_EQ(digest.find(kRolePassword), std::string::npos);
  }

  // Defining a role again replaces its password.
  DefineApplicationRole(*connection_, "KORVANEROLE", "New-Pass");
  EXPECT_EQ(SetAppRole(Variant("KorvaneRole"), Variant(kRolePassword), false).ReturnValue, 1);
  EXPECT_EQ(SetAppRole(Variant("KorvaneRole"), Variant("New-Pass"), false).ReturnValue, 0);
}

TEST_F(ApplicationRolesTest, RefusesRolesWithoutNameOrPassword) {
  const std::string tooLong(129, 'x');
  EXPECT_THROW(DefineApplicationRole(*connection_, "", kRolePassword), EOleException);
  EXPECT_THROW(DefineApplicationRole(*connection_, tooLong, kRolePassword), EOleException);
  EXPECT_THROW(DefineApplicationRole(*connection_, "Role", ""), EOleException);
  EXPECT_THROW(DefineApplicationRole(*connection_, "Role", tooLong), EOleException);
  Connection closed;
  EXPECT_THROW(DefineApplicationRole(closed, "Role", kRolePassword), EOleException);
}

TEST_F(ApplicationRolesTest, SysusersListsTheApplicationRolesWithoutCase) {
  EXPECT_EQ(Rows(*connection_, "select name,isapprole from sysusers where (name='KorvaneRole') and (isapprole=1)"),
            std::vector<std::string>{"korvanerole|1"});
  EXPECT_TRUE(Rows(*connection_, "select name from sysusers where (name='public') and (isapprole=1)").empty());
  // A role defined by another connection is seen at once.
  DefineApplicationRole(*database_.Connect(), "HostedRole", kRolePassword);
  EXPECT_EQ(Rows(*connection_, "select name from sysusers where isapprole=1 order by name"),
            (std::vector<std::string>{"HostedRole", "korvanerole"}));
}

TEST_F(ApplicationRolesTest, AddRoleMemberRecordsMembersOfKnownRoles) {
  auto add = [&](const char* role, const char* member) {
    auto command = Procedure("sp_addrolemember");
    AddText(*command, "rolename", Variant(role));
    AddText(*command, "membername", Variant(member));
    command->Execute(nullptr, adExecuteNoRecords);
    return command->Parameters().Item(0L).Value().AsInteger();
  };
  EXPECT_EQ(add("KorvaneRole", "payroll"), 0);
  EXPECT_EQ(add("KorvaneRole", "payroll"), 0);
  EXPECT_EQ(Rows(*connection_, "SELECT role, member FROM korvane_role_members"),
            std::vector<std::string>{"KorvaneRole|payroll"});
  try {
    add("NoSuchRole", "payroll");
    ADD_FAILURE() << "a member was added to an unknown role";
  } catch (const EOleException& e) {
    EXPECT_EQ(e.NativeError(), 15014);
    EXPECT_STREQ(e.what(), "Role 'NoSuchRole' does not exist in the current database.");
  }
}

TEST_F(ApplicationRolesTest, NoRolePasswordReachesTheTrace) {
  TraceCapture trace;
  DefineApplicationRole(*connection_, "TracedRole", kRolePassword);
  SetAppRole(Variant("TracedRole"), Variant("a wrong one"), true);
  SetAppRole(Variant("TracedRole"), Variant(kRolePassword), true);
  for (const auto& line : trace.Lines()) {
    EXPECT_EQ(line.find(kRolePassword), std::string::npos) << line;
    EXPECT_EQ(line.find("a wrong one"), std::string::npos) << line;
  }
}

TEST(ApplicationRoleSession, TheLoginIsTheProcessUserVouchedForByTheSystem) {
  TempDatabase database;
  Connection closed;
  EXPECT_EQ(closed.LoginName(), "");
  EXPECT_FALSE(closed.OsAuthenticated());

  const auto connection = database.Connect();
  const passwd* user = getpwuid(geteuid());
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(connection->LoginName(), user->pw_name);
  EXPECT_TRUE(connection->OsAuthenticated());
}

}  // namespace
}  // namespace korvane::ado
