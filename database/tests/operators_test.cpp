// The operators' tables on a database file: the defaults of a new database,
// passwords that are only ever kept as salted digests, rights as flags and
// access rows that fail closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <tuple>
#include <vector>

#include "database/base_list.h"
#include "database/operator_password.h"
#include "database/credential_cipher.h"
#include "database/tables/operators.h"
#include "database/tables/user_properties.h"
#include "database/user_prop_preferences.h"
#include "settings/multi_value.h"
#include "database/tests/test_connection.h"
#include "foundation/text/text.h"
#include "foundation/time/datetime.h"

namespace korvane {
namespace {

using testing::Rows;
using testing::ScopedSetting;
using testing::TempDatabase;

// An unsalted digest: 32 hexadecimal digits.
bool LooksLikePlainDigest(const std::string& text) {
  if (text.size() != 32) return false;
  for (const char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

class Operators : public ::testing::Test {
 protected:
  template <class Table, class... Args>
  std::shared_ptr<Table> Created(Args... args) {
    return testing::TableOn<Table>(connection_, args...);
  }

  std::int32_t IdOf(std::string_view name) {
    std::int32_t id = -1;
    EXPECT_TRUE(users_->GetUniqueIDByName(name, id)) << name;
    return id;
  }

  std::shared_ptr<TQelUserEntry> AddAccount(std::string_view name, std::string_view friendly, std::int32_t group = 2) {
    std::shared_ptr<IQelUserEntry> entry;
    EXPECT_TRUE(users_->AddUser(name, group, entry));
    entry->SetFriendlyName(friendly);
    EXPECT_TRUE(entry->Save());
    return std::dynamic_pointer_cast<TQelUserEntry>(entry);
  }

  TempDatabase database_;
  std::shared_ptr<IQelDBConnection> connection_ = testing::Connected(database_);
  std::shared_ptr<TQelUsersTable> users_ = Created<TQelUsersTable>();
  std::shared_ptr<TQelUserGroupTable> groups_ = Created<TQelUserGroupTable>();
  std::shared_ptr<TQelUserRightsTable> rights_ = Created<TQelUserRightsTable>();
  // One workgroup level beyond the first three is in use.
  std::shared_ptr<TQelUserAccessTable> access_ = Created<TQelUserAccessTable>(1);
};

TEST_F(Operators, ANewDatabaseGetsTheDefaultAccountsGroupsRightsAndAccess) {
  ScopedSetting password(kInitialOperatorPasswordSetting, "Secret42");
  ASSERT_TRUE(users_->CreateDefaults());
  ASSERT_TRUE(groups_->CreateDefaults());
  ASSERT_TRUE(rights_->CreateDefaults());
  ASSERT_TRUE(access_->CreateDefaults());

  EXPECT_EQ(Rows(*connection_, "SELECT UNIQUEID, NAME, USERGROUP, ACCOUNTTYPE FROM USERS ORDER BY UNIQUEID"),
            (std::vector<std::string>{"1000|USER|1|0", "1001|AUTOTASK|1|2"}));
  EXPECT_EQ(Rows(*connection_, "SELECT NUM, NAME, PARENTGROUP FROM USERGROUP ORDER BY NUM"),
            (std::vector<std::string>{"1|System Administrators|0", "2|Payroll Managers|0", "3|Assistant Managers|0",
                                      "4|Supervisors|0", "5|Employee Self Service|0"}));
  EXPECT_EQ(Rows(*connection_, "SELECT COUNT(*), MIN(OWNERID), MAX(OWNERID) FROM USERRIGHTS"),
            (std::vector<std::string>{"211|1|1"}));
  EXPECT_TRUE(access_->HasAllEmployeesAccess(1000));
  EXPECT_TRUE(access_->HasAllEmployeesAccess(1001));
  EXPECT_FALSE(access_->HasAllEmployeesAccess(1002)) << "an account without rows sees nobody";
  // Every level in use is written as 0, the unused ones are left out.
  EXPECT_EQ(Rows(*connection_, "SELECT USERID, WG1, WG2, WG3, WG4, FILEKEY FROM USERACCESS ORDER BY USERID"),
            (std::vector<std::string>{"1000|0|0|0|0|0", "1001|0|0|0|0|0"}));

  std::int32_t count = -1;
  EXPECT_TRUE(users_->CountUsers(count));
  EXPECT_EQ(count, 0) << "the default accounts are the system's own";
  std::shared_ptr<IQelUserGroupEntry> group;
  groups_->NewGroupEntry(0, group);
  EXPECT_EQ(group->GetNum(), 6);
  EXPECT_EQ(group->GetName(), "New UserGroup");
}

TEST_F(Operators, WithoutTheInitialPasswordSettingNothingIsWritten) {
  for (const char* value : {static_cast<const char*>(nullptr), "", "  \t "}) {
    SCOPED_TRACE(value ? value : "(missing)");
    ScopedSetting password(kInitialOperatorPasswordSetting, value);
    AddAccount("KEEP", "Kept");
    EXPECT_FALSE(users_->CreateDefaults());
    EXPECT_EQ(Rows(*connection_, "SELECT NAME FROM USERS"), (std::vector<std::string>{"KEEP"}));
    EXPECT_TRUE(users_->EmptyTable());
  }
  // Without the accounts the access defaults write no row for a missing id.
  EXPECT_TRUE(access_->CreateDefaults());
  EXPECT_TRUE(Rows(*connection_, "SELECT USERID FROM USERACCESS").empty());
}

TEST_F(Operators, PasswordsAreVerifiedAgainstSaltedDigestsOnly) {
  ScopedSetting password(kInitialOperatorPasswordSetting, "Secret42");
  ASSERT_TRUE(users_->CreateDefaults());

  std::int32_t id = -1;
  EXPECT_TRUE(users_->VerifyPassword("AUTOTASK", "  secret42\t", "", id));
  EXPECT_EQ(id, 1001);
  id = -1;
  EXPECT_FALSE(users_->VerifyPassword("USER", "Secret43", "", id));
  EXPECT_FALSE(users_->VerifyPassword("USERS", "Secret42", "", id));
  EXPECT_FALSE(users_->VerifyPassword("NOBODY", "", "", id));
  EXPECT_EQ(id, -1);

  std::int32_t group = -1;
  EXPECT_TRUE(users_->GetUserGroupByName("autotask", group));
  EXPECT_EQ(group, 1);

  auto history = Created<TQelUserPassTable>();
  ASSERT_TRUE(history->AddPasswordChange(1000, "USER", EncodeDate(2024, 1, 2), "Secret42", 0));
  ASSERT_TRUE(history->AddPasswordChange(1000, "USER", EncodeDate(2024, 3, 4), "Other7", 1));
  ASSERT_TRUE(history->AddPasswordChange(1001, "AUTOTASK", EncodeDate(2024, 5, 6), "Only1001", 0));

  for (const auto& stored : Rows(*connection_, "SELECT PASSWORD FROM USERS UNION ALL SELECT PASSWORD FROM USERPASS")) {
    SCOPED_TRACE(stored);
    EXPECT_EQ(AsciiUpperCase(stored).find("SECRET42"), std::string::npos);
    EXPECT_EQ(AsciiUpperCase(stored).find("OTHER7"), std::string::npos);
    EXPECT_FALSE(LooksLikePlainDigest(stored));
  }

  std::shared_ptr<IQelUserPassEntry> found;
  ASSERT_TRUE(history->FindPassword(1000, " other7 ", found));
  EXPECT_EQ(found->GetSource(), 1);
  EXPECT_TRUE(history->FindPassword(1000, "SECRET42", found));
  EXPECT_FALSE(history->FindPassword(1000, "Only1001", found)) << "reuse is looked for per account";
  EXPECT_EQ(found, nullptr);
  EXPECT_TRUE(history->FindPassword(1001, "only1001", found));

  EXPECT_EQ(history->CountUserHistory(1000), 2);
  std::shared_ptr<IQelBaseList> listed;
  EXPECT_TRUE(history->LoadUserHistory(1000, listed));
  ASSERT_EQ(listed->Count(), 2);
  EXPECT_EQ(IntfCast<IQelUserPassEntry>(listed->GetItem(0))->GetSource(), 1) << "newest first";
  EXPECT_TRUE(history->FindLatestOperation(1000, 0, found));
  EXPECT_EQ(found->GetEventDate(), EncodeDate(2024, 3, 4));

  // A new history row: expiring at the end of 2099, four zero bytes attached.
  auto fresh = history->NewEntry();
  EXPECT_EQ(fresh->GetExpires(), EncodeDate(2099, 12, 31));
  EXPECT_EQ(fresh->GetPrefDataSize(), 4);
  std::array<std::uint8_t, 6> bytes = {9, 9, 9, 9, 9, 9};
  EXPECT_TRUE(fresh->ReadPrefData(bytes));
  EXPECT_EQ(bytes, (std::array<std::uint8_t, 6>{0, 0, 0, 0, 9, 9}));
}

TEST_F(Operators, RightsRoundTripAsOneThousandFlags) {
  ASSERT_TRUE(rights_->CreateDefaults());
  std::array<std::uint8_t, 1000> flags{};
  ASSERT_TRUE(rights_->LoadRights(1, flags));
  std::int32_t granted = 0;
  for (const auto flag : flags) granted += flag;
  EXPECT_EQ(granted, 211);
  EXPECT_EQ(flags[0], 0);
  EXPECT_EQ(flags[1], 1);
  EXPECT_EQ(flags[550], 1);
  EXPECT_EQ(flags[912], 1);
  EXPECT_EQ(flags[606], 0);
  // The defaults keep a category's position; a save writes the hundreds.
  EXPECT_EQ(Rows(*connection_, "SELECT CATEGORY FROM USERRIGHTS WHERE OPERATION = 550"),
            (std::vector<std::string>{"7"}));
  ASSERT_TRUE(rights_->SaveRights(1, flags));
  EXPECT_EQ(Rows(*connection_, "SELECT CATEGORY FROM USERRIGHTS WHERE OPERATION = 550"),
            (std::vector<std::string>{"6"}));
  std::array<std::uint8_t, 1000> again{};
  ASSERT_TRUE(rights_->LoadRights(1, again));
  EXPECT_EQ(again, flags);

  // Out-of-range numbers stored by hand are ignored; an empty save clears.
  ASSERT_TRUE(connection_->Execute("INSERT INTO USERRIGHTS (OWNERID, CATEGORY, OPERATION) VALUES (2, 1, 1000)"));
  ASSERT_TRUE(rights_->LoadRights(2, again));
  EXPECT_EQ(again, (std::array<std::uint8_t, 1000>{}));
  ASSERT_TRUE(rights_->SaveRights(1, std::array<std::uint8_t, 1000>{}));
  EXPECT_EQ(Rows(*connection_, "SELECT COUNT(*) FROM USERRIGHTS WHERE OWNERID = 1"), (std::vector<std::string>{"0"}));
}

TEST_F(Operators, AccessRestrictedOnAnyLevelInUseIsNotAllEmployees) {
  const auto row = [&](std::int32_t wg1, std::int32_t wg4) {
    auto entry = access_->NewEntry();
    entry->SetWG1(wg1);
    entry->SetWG2(0);
    entry->SetWG3(0);
    entry->SetWG4(wg4);
    entry->SetFileKey(0);
    return entry;
  };
  struct Case {
    std::int32_t wg1, wg4;
    bool all;
  };
  for (const Case c : {Case{0, 0, true}, Case{0, 7, false}, Case{3, 0, false}}) {
    SCOPED_TRACE("WG1 " + std::to_string(c.wg1) + " WG4 " + std::to_string(c.wg4));
    TQelBaseList list;
    list.Add(row(c.wg1, c.wg4));
    ASSERT_TRUE(access_->SaveUserAccess(42, list));
    EXPECT_EQ(access_->HasAllEmployeesAccess(42), c.all);
    std::shared_ptr<IQelBaseList> loaded;
    ASSERT_TRUE(access_->LoadUserAccess(42, loaded));
    ASSERT_EQ(loaded->Count(), 1) << "a save replaces the account's rows";
    EXPECT_EQ(IntfCast<IQelUserAccessEntry>(loaded->GetItem(0))->IsAllEmployeesAccess(), c.all);
  }
  // A Null on a level in use does not open it.
  auto unset = row(0, 0);
  unset->AssignFieldValueByName("WG4", Variant::Null());
  EXPECT_FALSE(unset->IsAllEmployeesAccess());

  TQelBaseList none;
  EXPECT_TRUE(access_->SaveUserAccess(42, none));
  EXPECT_FALSE(access_->HasAllEmployeesAccess(42));
}

TEST_F(Operators, NamesArePickedByPrefixAndLetter) {
  AddAccount("ADMIN", "Zed");
  AddAccount("O'HARA", "Olive");
  AddAccount("OTTO", "Anna");
  AddAccount("BOB", "Bob");

  std::shared_ptr<IQelBaseList> list;
  ASSERT_TRUE(users_->LoadUsersByNamePrefix("O'H", list));
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(IntfCast<IQelUserEntry>(list->GetItem(0))->GetName(), "O'HARA");
  ASSERT_TRUE(users_->LoadUsersByFriendlyNamePrefix("", list));
  ASSERT_EQ(list->Count(), 4);
  EXPECT_EQ(IntfCast<IQelUserEntry>(list->GetItem(0))->GetFriendlyName(), "Anna");

  std::vector<std::string> letters;
  users_->LettersInUseByAccountCodePrefix(true, letters);
  EXPECT_EQ(letters, (std::vector<std::string>{"B", "O"})) << "ADMIN is reserved";
  users_->LettersInUseByAccountCodePrefix(false, letters);
  EXPECT_EQ(letters, (std::vector<std::string>{"A", "B", "O"}));
  users_->LettersInUseByFriendlyNamePrefix(true, letters);
  EXPECT_EQ(letters, (std::vector<std::string>{"A", "B", "O"})) << "the reserved test is on the account name";
  users_->PrefixInUseByAccountCodePrefix(2, false, letters);
  EXPECT_EQ(letters, (std::vector<std::string>{"AD", "BO", "O'", "OT"}));
  users_->PrefixInUseByFriendlyNamePrefix(5, false, letters);
  EXPECT_EQ(letters, (std::vector<std::string>{"Anna", "Bob", "Olive", "Zed"}));

  std::int32_t count = -1;
  EXPECT_TRUE(users_->CountUsers(count));
  EXPECT_EQ(count, 4);
  ASSERT_TRUE(users_->LoadUsersOfGroup(0, list));
  EXPECT_EQ(list->Count(), 4);
  EXPECT_EQ(IntfCast<IQelUserEntry>(list->GetItem(0))->GetName(), "ADMIN");
}

TEST_F(Operators, GroupsNumberOnFromTheHighest) {
  std::int32_t highest = -1;
  EXPECT_TRUE(groups_->GetHighestGroupNumber(highest));
  EXPECT_EQ(highest, 0);
  std::shared_ptr<IQelUserGroupEntry> first, sub;
  ASSERT_TRUE(groups_->AddGroup(first));
  EXPECT_EQ(first->GetNum(), 1);
  ASSERT_TRUE(groups_->AddSubGroup(1, sub));
  EXPECT_EQ(sub->GetNum(), 2);
  std::shared_ptr<IQelBaseList> list;
  ASSERT_TRUE(groups_->LoadSubGroups(1, list));
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(list->GetItem(0)->GetUniqueID(), sub->GetUniqueID());
  EXPECT_EQ(groups_->CountGroups(), 2);

  auto workgroups = Created<TQelUserGroupWorkgroupsTable>();
  for (const auto& [level, wg] : {std::pair{2, 5}, std::pair{1, 9}, std::pair{1, 3}}) {
    auto entry = workgroups->NewEntry();
    entry->SetUserGroup(2);
    entry->SetLevel(static_cast<std::int16_t>(level));
    entry->SetWGNum(static_cast<std::int16_t>(wg));
    ASSERT_TRUE(entry->Save());
  }
  ASSERT_TRUE(workgroups->LoadGroupWorkgroups(2, list));
  std::vector<std::int32_t> order;
  for (std::int32_t i = 0; i < list->Count(); ++i)
    order.push_back(IntfCast<IQelUserGroupWorkgroupsEntry>(list->GetItem(i))->GetWGNum());
  EXPECT_EQ(order, (std::vector<std::int32_t>{3, 9, 5}));
  EXPECT_TRUE(workgroups->DeleteGroupWorkgroups(2));
  EXPECT_EQ(workgroups->RecordCount(), 0);
}

constexpr const char* kTestKey = "00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF";

std::vector<std::uint8_t> PrefBytes(IQelUserPropEntry& row) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(row.GetPrefDataSize()));
  row.ReadPrefData(bytes);
  return bytes;
}

bool Holds(const std::vector<std::uint8_t>& bytes, std::string_view text) {
  return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

std::vector<std::uint8_t> BagBytes(const std::shared_ptr<IDataRegistryMultiValue>& bag) {
  std::uint32_t size = 0;
  bag->SaveCompressed(nullptr, 0, &size);
  std::vector<std::uint8_t> bytes(size);
  bag->SaveCompressed(bytes.data(), size, &size);
  bytes.resize(size);
  return bytes;
}

TEST_F(Operators, PreferencesKeepThePasswordSealed) {
  auto props = Created<TQelUserPropTable>();
  ScopedSetting key(kCredentialKeySetting, kTestKey);

  auto row = props->NewEntry();
  EXPECT_EQ(PrefBytes(*row), (std::vector<std::uint8_t>{0, 0, 0, 0}));
  std::shared_ptr<IQelUserPropPreferences> preferences;
  row->GetPreferences(preferences);
  EXPECT_EQ(preferences->GetPrefModeType(), 0);
  EXPECT_EQ(preferences->GetPassword(), "");
  preferences->SetPrefModeType(3);
  preferences->SetPassword("Hunter2Hunter2");
  row->StorePreferences();
  const auto stored = PrefBytes(*row);
  ASSERT_GE(stored.size(), 4u);
  EXPECT_EQ(std::vector<std::uint8_t>(stored.begin(), stored.begin() + 4),
            (std::vector<std::uint8_t>{0x0D, 0xF0, 0xAD, 0xDE}));
  EXPECT_FALSE(Holds(stored, "Hunter2"));
  row->SetUserID(1000);
  ASSERT_TRUE(row->Save());

  std::shared_ptr<IQelUserPropEntry> read;
  ASSERT_TRUE(props->FindByUserID(1000, read));
  read->GetPreferences(preferences);
  EXPECT_EQ(preferences->GetPrefModeType(), 3);
  EXPECT_EQ(preferences->GetPassword(), "Hunter2Hunter2");
  {
    // Under another key the password does not open; the rest still reads.
    ScopedSetting other(kCredentialKeySetting, std::string(64, '7').c_str());
    ASSERT_TRUE(props->FindByUserID(1000, read));
    read->GetPreferences(preferences);
    EXPECT_EQ(preferences->GetPrefModeType(), 3);
    EXPECT_EQ(preferences->GetPassword(), "");
  }

  // A bag written before the sealing is read, and written back sealed.
  std::shared_ptr<IDataRegistryMultiValue> clearBag;
  ASSERT_EQ(GetRegistryMultiValue(nullptr, 0, clearBag), 0u);
  clearBag->WriteString("Password", "Plain1Plain1");
  clearBag->WriteDWORD("PrefModeTypeEx", 9);
  read->WritePrefData(BagBytes(clearBag));
  read->GetPreferences(preferences);
  EXPECT_EQ(preferences->GetPassword(), "Plain1Plain1") << "new PREFDATA drops the preferences read before";
  EXPECT_EQ(preferences->GetPrefModeTypeEx(), 9);
  read->StorePreferences();
  EXPECT_FALSE(Holds(PrefBytes(*read), "Plain1"));

  // Bytes no bag reader takes give the defaults; no bytes at all raise.
  read->WritePrefData(std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7});
  read->GetPreferences(preferences);
  EXPECT_EQ(preferences->GetPrefModeTypeEx(), 0);
  read->WritePrefData({});
  EXPECT_EQ(read->GetPrefDataSize(), 0);
  EXPECT_EQ(testing::MessageOf([&] { read->GetPreferences(preferences); }).rfind("GetQelUserPropPreferences 0 [", 0),
            0u);

  // Without a key a password is never written in clear.
  ScopedSetting none(kCredentialKeySetting, nullptr);
  auto keyless = props->NewEntry();
  keyless->GetPreferences(preferences);
  preferences->SetPassword("Nope");
  EXPECT_NE(testing::MessageOf([&] { keyless->StorePreferences(); }).find(kCredentialKeySetting), std::string::npos);
  EXPECT_EQ(PrefBytes(*keyless), (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

TEST_F(Operators, PropertyRowsAreFoundByAccountAndSID) {
  auto props = Created<TQelUserPropTable>();
  for (const auto& [user, sid, account] : {std::tuple{1, "S-1-5-21-1", "CORP\\ann"}, std::tuple{2, "", "CORP\\bob"}}) {
    auto row = props->NewEntry();
    row->SetUserID(user);
    row->SetSID(sid);
    row->SetAccount(account);
    ASSERT_TRUE(row->Save());
  }
  std::shared_ptr<IQelUserPropEntry> found;
  ASSERT_TRUE(props->FindBySID("S-1-5-21-1", found));
  EXPECT_EQ(found->GetUserID(), 1);
  ASSERT_TRUE(props->FindByAccount("CORP\\bob", found));
  EXPECT_EQ(found->GetUserID(), 2);
  EXPECT_TRUE(props->DeleteSIDRows());
  std::shared_ptr<IQelBaseList> all;
  props->LoadAll(all);
  ASSERT_EQ(all->Count(), 1);
  EXPECT_EQ(IntfCast<IQelUserPropEntry>(all->GetItem(0))->GetUserID(), 2);
}

}  // namespace
}  // namespace korvane
