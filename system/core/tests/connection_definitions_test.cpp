#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/registry/registry.h"
#include "system/core/connection_password.h"
#include "system/core/qel_connection_intf.h"
#include "platform/registry/tests/temp_home.h"

namespace korvane {
namespace {

using DefinitionTest = testing::TempHomeTest;

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::shared_ptr<IQelConnection2> Blank(const std::string& name, std::int32_t root) {
  std::shared_ptr<IQelConnection2> definition;
  MakeQelConnectionObj(kDefaultProductKey, name, root, definition);
  definition->SetDefaults();
  return definition;
}

TEST_F(DefinitionTest, TheRecordKeepsItsOffsetsAndRoundTrips) {
  TQelConnectionRecord record;
  record.Provider = "sqloledb";
  record.Login = std::string(127, 'a') + "\xc3\xa9";  // a two-byte character across the 128-byte limit
  record.Password = "pw";
  record.Database = "Korvane";
  record.UseODBCDSN = true;
  record.ConnectionString = "x;";
  record.Timeout = 0x01020304;
  record.KeepPooling = true;
  const TQelConnectionRecordBytes bytes = EncodeConnectionRecord(record);
  EXPECT_EQ(bytes[0], 's');
  EXPECT_EQ(bytes[258 + 127], 0);  // the cut character is left out whole
  EXPECT_EQ(bytes[387], 'p');
  EXPECT_EQ(bytes[645], 'K');
  EXPECT_EQ(bytes[903], 0);
  EXPECT_EQ(bytes[904], 1);
  EXPECT_EQ(bytes[905], 'x');
  EXPECT_EQ(bytes[1931], 4);
  EXPECT_EQ(bytes[1934], 1);
  EXPECT_EQ(bytes[1935], 1);

  auto definition = Blank("Copy", 0);
  definition->SetRecord(bytes);
  TQelConnectionRecordBytes back{};
  definition->GetRecord(back);
  EXPECT_EQ(back, bytes);
  EXPECT_EQ(definition->GetLogin(), std::string(127, 'a'));
  EXPECT_EQ(definition->GetTimeout(), 0x01020304);
  definition->SetServer(std::string(200, 's'));
  EXPECT_EQ(definition->GetServer().size(), 128u);
}

TEST_F(DefinitionTest, ConnectionStringsFollowTheDefinition) {
  std::shared_ptr<IQelConnection2> fresh;
  ASSERT_TRUE(GetQelConnectionObj("", "", fresh));
  EXPECT_EQ(fresh->GetName(), "Default");
  EXPECT_EQ(fresh->GetRegistryRoot(), 1);
  const std::string server = DefaultConnectionServer();
  EXPECT_EQ(fresh->GetConnectionString(),
            "Provider=sqloledb;Persist Security Info=False;Data Source=" + server +
                ";Initial Catalog=Korvane;Trusted_Connection=No;Network Library=DBMSSOCN;User ID=;Password=;"
                "OLE DB Services=-2;");

  struct Case {
    const char* name;
    void (*change)(IQelConnection2&);
    std::string (*build)(IQelConnection2&);
    std::string expected;
  } cases[] = {
      {"trusted, server only",
       [](IQelConnection2& d) { d.SetTrustedConnection(true); },
       [](IQelConnection2& d) { return d.GetServerConnectionString(); },
       "Provider=sqloledb;Persist Security Info=False;Data Source=S;Trusted_Connection=Yes;Network Library=DBMSSOCN;"
       "OLE DB Services=-2;"},
      {"no network library, pooling kept",
       [](IQelConnection2& d) { d.SetKeepPooling(true); },
       [](IQelConnection2& d) { return d.GetConnectionStringNoNetworkLibrary(); },
       "Provider=sqloledb;Persist Security Info=False;Data Source=S;Initial Catalog=Korvane;Trusted_Connection=No;"
       "User ID=u;Password=p;"},
      {"ODBC",
       [](IQelConnection2& d) { d.SetUseODBCDSN(true); },
       [](IQelConnection2& d) { return d.GetConnectionString(); },
       "DSN=Korvane BSQL;USR=u;PWD=p;"},
      {"a login cannot add an element",
       [](IQelConnection2& d) {
         d.SetLogin("x;Trusted_Connection=Yes");
         d.SetPassword(" a\"b ");
       },
       [](IQelConnection2& d) { return d.GetConnectionStringNoNetworkLibrary(); },
       "Provider=sqloledb;Persist Security Info=False;Data Source=S;Initial Catalog=Korvane;Trusted_Connection=No;"
       "User ID=\"x;Trusted_Connection=Yes\";Password=\" a\"\"b \";OLE DB Services=-2;"},
      {"an override wins",
       [](IQelConnection2& d) { d.SetOverrideConnectionString("Provider=SQLite;Data Source=f"); },
       [](IQelConnection2& d) { return d.GetConnectionString(); },
       "Provider=SQLite;Data Source=f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto definition = Blank("x", 0);
    definition->SetServer("S");
    definition->SetLogin("u");
    definition->SetPassword("p");
    c.change(*definition);
    EXPECT_EQ(c.build(*definition), c.expected);
  }
}

TEST_F(DefinitionTest, ThePasswordIsStoredProtectedAndAPlainOneReadsAsItself) {
  auto definition = Blank("Secret", 0);
  definition->SetPassword("s3cret-Pw");
  ASSERT_TRUE(definition->Save());
  EXPECT_EQ(FileText(win::RegistryFilePath(win::RegistryScope::CurrentUser)).find("s3cret-Pw"), std::string::npos);
  std::shared_ptr<IQelConnection2> loaded;
  ASSERT_TRUE(GetQelConnectionObj3(kDefaultProductKey, "secret", 0, loaded));
  EXPECT_EQ(loaded->GetPassword(), "s3cret-Pw");

  win::RegistryKey::Create(win::RegistryScope::CurrentUser, definition->GetKeyPath()).WriteString("Password", "plain");
  ASSERT_TRUE(loaded->Load());
  EXPECT_EQ(loaded->GetPassword(), "plain");
  // A protected text that does not open (another scope's key) reads as it stands.
  const std::string machineSealed = ProtectPassword(win::RegistryScope::LocalMachine, "other");
  EXPECT_EQ(UnprotectPassword(win::RegistryScope::CurrentUser, machineSealed), machineSealed);
  EXPECT_EQ(UnprotectPassword(win::RegistryScope::LocalMachine, machineSealed), "other");
}

TEST_F(DefinitionTest, FormsOfCreationAndRename) {
  std::shared_ptr<IQelConnection2> definition;
  try {
    GetQelConnectionObj3("P", "Missing", 1, definition);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "GetQelConnectionObj3 [P,Missing,1,Connection Missing not present for type 1 on P]");
  }
  auto saved = Blank("Site", 1);
  saved->SetDatabase("Other");
  ASSERT_TRUE(saved->Save());
  ASSERT_TRUE(GetQelConnectionObj(kDefaultProductKey, "site", definition));
  EXPECT_EQ(definition->GetRegistryRoot(), 1);
  EXPECT_EQ(definition->GetDatabase(), "Other");

  definition->Rename("SITE");  // same name in other letters: nothing
  EXPECT_EQ(definition->GetName(), "site");
  definition->Rename("Moved");
  EXPECT_EQ(definition->GetName(), "Moved");
  EXPECT_FALSE(win::RegistryKey::Open(win::RegistryScope::LocalMachine, saved->GetKeyPath(), win::RegistryAccess::Read));
  ASSERT_TRUE(GetQelConnectionObj3(kDefaultProductKey, "Moved", 1, definition));
  EXPECT_EQ(definition->GetDatabase(), "Other");
}

TEST_F(DefinitionTest, RefreshMergesTheScopesAndCompletesTheUsersDefault) {
  auto machineDefault = Blank("Default", 1);
  machineDefault->SetServer("machine-server");
  machineDefault->SetDatabase("MachineDb");
  ASSERT_TRUE(machineDefault->Save());
  auto machineOnly = Blank("Shared", 1);
  ASSERT_TRUE(machineOnly->Save());
  auto both = Blank("shared", 0);
  both->SetLogin("user-wins");
  ASSERT_TRUE(both->Save());
  auto userDefault = Blank("Default", 0);
  userDefault->SetServer(" ");
  userDefault->SetDatabase("UserDb");
  ASSERT_TRUE(userDefault->Save());

  std::shared_ptr<IQelConnections> list;
  ASSERT_TRUE(GetQelConnectionsObj(kDefaultProductKey, list));
  std::vector<std::string> names;
  ASSERT_TRUE(list->GetNames(&names));
  EXPECT_EQ(names, (std::vector<std::string>{"Default", "shared"}));
  std::shared_ptr<IQelConnection2> found;
  list->FindConnection("SHARED", found);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->GetLogin(), "user-wins");
  list->GetDefault(found);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->GetServer(), "machine-server");
  EXPECT_EQ(found->GetDatabase(), "UserDb");
  std::shared_ptr<IQelConnection2> reread;
  ASSERT_TRUE(GetQelConnectionObj2(kDefaultProductKey, "Default", 0, reread));
  EXPECT_EQ(reread->GetServer(), "machine-server");  // and saved

  EXPECT_TRUE(list->DeleteConnection("SHARED"));
  EXPECT_EQ(list->IndexOf("shared"), -1);
  ASSERT_TRUE(list->LoadLocalMachine());
  EXPECT_EQ(list->Count(), 2);
}

TEST_F(DefinitionTest, TwoProcessesSavingAtOnceKeepBothDefinitions) {
  constexpr int kChildren = 2, kSaves = 15;
  for (int child = 0; child < kChildren; ++child) {
    if (::fork() == 0) {
      for (int i = 0; i < kSaves; ++i) {
        auto definition = Blank("P" + std::to_string(child) + "-" + std::to_string(i), 0);
        definition->SetPassword("pw" + std::to_string(child));
        if (!definition->Save()) ::_exit(1);
      }
      ::_exit(0);
    }
  }
  int status = 0;
  while (::wait(&status) > 0) EXPECT_EQ(status, 0);
  std::shared_ptr<IQelConnections> list;
  ASSERT_TRUE(GetQelConnectionsObj(kDefaultProductKey, list));
  EXPECT_EQ(list->Count(), kChildren * kSaves);
  std::shared_ptr<IQelConnection2> one;
  list->FindConnection("P1-3", one);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->GetPassword(), "pw1");
}

}  // namespace
}  // namespace korvane
