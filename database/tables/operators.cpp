// The operators' tables: what goes beyond their columns.
#include "database/tables/operators.h"

#include <array>
#include <cstdlib>
#include <string_view>

#include "database/base_list.h"
#include "database/operator_password.h"
#include "database/tables/typed_ops.h"
#include "foundation/core/exception.h"
#include "foundation/tables/database_interface.h"
#include "foundation/tables/user_rights.h"
#include "foundation/text/text.h"

namespace korvane {

namespace {

// The default user groups, numbered from 1.
constexpr std::array<std::string_view, 5> kDefaultUserGroups = {
    "System Administrators", "Payroll Managers", "Assistant Managers", "Supervisors", "Employee Self Service"};

// Account type of the default system account.
constexpr std::int32_t kMaintenanceAccount = 2;
// The history's kind of event that carries a password.
constexpr std::int32_t kChangePasswordOperation = 0;

// What an operator typed, as the digest sees it: without surrounding blanks
// and control characters (case is folded by the digest itself).
std::string_view TrimmedPassword(std::string_view password) {
  while (!password.empty() && static_cast<unsigned char>(password.front()) <= ' ') password.remove_prefix(1);
  while (!password.empty() && static_cast<unsigned char>(password.back()) <= ' ') password.remove_suffix(1);
  return password;
}

std::string TextCondition(IQelDBTable& table, std::int32_t column, std::string_view text) {
  return typed::Equals(table, column, Variant(std::string(text)));
}

}  // namespace

// ---- USERS ----

bool TQelUsersTable::FindByUniqueID(std::int32_t uniqueId, std::shared_ptr<IQelUserEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::UNIQUEID, Variant(uniqueId)), entry);
}

bool TQelUsersTable::CreateDefaults() {
  // The initial password is the site's; without it no account is made.
  const char* initial = std::getenv(kInitialOperatorPasswordSetting);
  if (!initial || TrimmedPassword(initial).empty()) return false;
  const std::string digest = MakeOperatorPasswordDigest(TrimmedPassword(initial));
  if (!EmptyTable()) return false;
  const auto add = [&](std::string_view name, std::string_view friendly, std::int32_t accountType) {
    auto entry = NewEntry();
    entry->SetName(name);
    entry->SetFriendlyName(friendly);
    entry->SetPassword(digest);
    entry->SetAccountType(accountType);
    entry->SetUserGroup(1);
    return entry->InsertFast();
  };
  return add("USER", "Default Setup Account", 0) && add("AUTOTASK", "Default System Account", kMaintenanceAccount);
}

bool TQelUsersTable::GetUserGroupByName(std::string_view name, std::int32_t& group) {
  Variant value;
  if (!typed::SelectValue(*this, FieldName(Col::USERGROUP), TextCondition(*this, Col::NAME, AsciiUpperCase(name)),
                          value))
    return false;
  group = value.AsInteger();
  return true;
}

bool TQelUsersTable::GetUniqueIDByName(std::string_view name, std::int32_t& uniqueId) {
  Variant value;
  if (!typed::SelectValue(*this, FieldName(Col::UNIQUEID), TextCondition(*this, Col::NAME, name), value)) return false;
  uniqueId = value.AsInteger();
  return true;
}

bool TQelUsersTable::LoadUserNameList(IQelNameNumberList* names) {
  return LoadNameList(FieldName(Col::NAME), FieldName(Col::UNIQUEID), names, "", FieldName(Col::NAME));
}

bool TQelUsersTable::LoadUserNameListForGroup(std::int32_t group, IQelNameNumberList* names) {
  return LoadNameList(FieldName(Col::NAME), FieldName(Col::UNIQUEID), names,
                      typed::Equals(*this, Col::USERGROUP, Variant(group)), FieldName(Col::NAME));
}

// A salted digest cannot be compared in SQL: the row is read by its name and
// the candidate verified against its stored digest.
bool TQelUsersTable::VerifyPassword(std::string_view name, std::string_view password, std::string_view,
                                    std::int32_t& uniqueId) {
  std::shared_ptr<IQelUserEntry> entry;
  if (!FindByName(name, entry)) return false;
  if (!VerifyOperatorPassword(TrimmedPassword(password), entry->GetPassword())) return false;
  uniqueId = entry->GetUniqueID();
  return true;
}

bool TQelUsersTable::LoadUsersOfGroup(std::int32_t group, std::shared_ptr<IQelBaseList>& list) {
  const std::string where = group != 0 ? typed::Equals(*this, Col::USERGROUP, Variant(group)) : std::string();
  return typed::ListWhenSelected<TQelBaseList>(*this, where, FieldName(Col::NAME), list);
}

bool TQelUsersTable::DeleteByUniqueID(std::int32_t uniqueId) {
  return DeleteWhere(typed::Equals(*this, Col::UNIQUEID, Variant(uniqueId)));
}

bool TQelUsersTable::AddUser(std::string_view name, std::int32_t group, std::shared_ptr<IQelUserEntry>& entry) {
  entry = NewEntry();
  entry->SetName(name);
  entry->SetUserGroup(group);
  return entry->Insert();
}

bool TQelUsersTable::FindByName(std::string_view name, std::shared_ptr<IQelUserEntry>& entry) {
  return typed::FindFirst(*this, TextCondition(*this, Col::NAME, name), entry);
}

bool TQelUsersTable::LoadUsersOfAccountType(std::int32_t accountType, std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, typed::Equals(*this, Col::ACCOUNTTYPE, Variant(accountType)), "",
                                               list);
}

bool TQelUsersTable::CountUsers(std::int32_t& count) {
  count = 0;
  std::string where;
  // The accounts the system itself uses are not counted.
  for (const auto& account : tables::TQelPermanentUserAccountTypeDefRec.Rows()) {
    if (!where.empty()) where += " AND ";
    where += "(" + FieldName(Col::NAME) + "<>" +
             DataItemForField(Col::NAME, Variant(AsciiUpperCase(account.text)), true) + ")";
  }
  std::shared_ptr<IQelDBResultSet> rows;
  if (!Select("COUNT(*)", "(" + where + ")", rows)) return false;
  Variant value;
  if (typed::FirstValue(rows, value) && !value.IsEmptyOrNull()) count = value.AsInteger();
  return true;
}

bool TQelUsersTable::LoadUsersByNamePrefix(std::string_view prefix, std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(
      *this, FieldName(Col::NAME) + " LIKE " + typed::QuotedText(std::string(prefix) + "%"), FieldName(Col::NAME), list);
}

bool TQelUsersTable::LoadUsersByFriendlyNamePrefix(std::string_view prefix, std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(
      *this, FieldName(Col::FRIENDLYNAME) + " LIKE " + typed::QuotedText(std::string(prefix) + "%"),
      FieldName(Col::FRIENDLYNAME), list);
}

void TQelUsersTable::PrefixesInUse(std::string_view operation, std::int32_t column, std::int32_t length,
                                   bool excludeReserved, std::vector<std::string>& prefixes) {
  prefixes.clear();
  // A placeholder no account name equals stands for an empty exclusion list.
  std::string excluded;
  if (excludeReserved) {
    for (const auto& account : tables::TQelHostedHardAccountTypeRec.Rows()) {
      if (!excluded.empty()) excluded += ",";
      excluded += typed::QuotedText(account.text);
    }
  } else {
    excluded = typed::QuotedText("!@#$%^&*()");
  }
  const std::string sql = "select distinct left(" + FieldName(column) + "," + std::to_string(length) + ") from " +
                          GetTableName() + " where " + FieldName(Col::NAME) + " not in (" + excluded + ") order by 1";
  std::shared_ptr<IQelDBResultSet> rows;
  if (!ExecuteAndGetResultSet(sql, rows) || !rows)
    throw Exception("Error on " + std::string(operation) + " " + GetTableName());
  for (std::int32_t i = 0; i < rows->RecordCount(); ++i) {
    const Variant value = rows->GetRecord(i)->GetField(0)->GetValue();
    if (!value.IsEmptyOrNull()) prefixes.push_back(VarToStr(value));
  }
}

void TQelUsersTable::LettersInUseByAccountCodePrefix(bool excludeReserved, std::vector<std::string>& letters) {
  PrefixesInUse("LettersInUseByAccountCodePrefix", Col::NAME, 1, excludeReserved, letters);
}

void TQelUsersTable::LettersInUseByFriendlyNamePrefix(bool excludeReserved, std::vector<std::string>& letters) {
  PrefixesInUse("LettersInUseByFriendlyNamePrefix", Col::FRIENDLYNAME, 1, excludeReserved, letters);
}

void TQelUsersTable::PrefixInUseByAccountCodePrefix(std::int32_t length, bool excludeReserved,
                                                    std::vector<std::string>& prefixes) {
  PrefixesInUse("PrefixInUseByAccountCodePrefix", Col::NAME, length, excludeReserved, prefixes);
}

void TQelUsersTable::PrefixInUseByFriendlyNamePrefix(std::int32_t length, bool excludeReserved,
                                                     std::vector<std::string>& prefixes) {
  PrefixesInUse("PrefixInUseByFriendlyNamePrefix", Col::FRIENDLYNAME, length, excludeReserved, prefixes);
}

// ---- USERGROUP ----

bool TQelUserGroupTable::CreateDefaults() {
  if (!EmptyTable()) return false;
  for (std::size_t i = 0; i < kDefaultUserGroups.size(); ++i) {
    auto entry = NewEntry();
    entry->SetNum(static_cast<std::int16_t>(i + 1));
    entry->SetName(kDefaultUserGroups[i]);
    if (!entry->InsertFast()) return false;
  }
  return true;
}

bool TQelUserGroupTable::GetUniqueIDByNumber(std::int32_t num, std::int32_t& uniqueId) {
  Variant value;
  if (!typed::SelectValue(*this, FieldName(Col::UNIQUEID), typed::Equals(*this, Col::NUM, Variant(num)), value))
    return false;
  uniqueId = value.AsInteger();
  return true;
}

bool TQelUserGroupTable::LoadGroupNameList(IQelNameNumberList* names) {
  return LoadNameList(FieldName(Col::NAME), FieldName(Col::NUM), names, "", FieldName(Col::NAME));
}

bool TQelUserGroupTable::LoadAllGroups(std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, "", "", list);
}

// False when the highest number cannot be read, so that no caller numbers a
// new group from a value it never saw.
bool TQelUserGroupTable::GetHighestGroupNumber(std::int32_t& num) {
  num = 0;
  std::shared_ptr<IQelDBResultSet> rows;
  if (!Select("MAX(" + FieldName(Col::NUM) + ") AS " + FieldName(Col::NUM), "", rows)) return false;
  Variant value;
  if (!typed::FirstValue(rows, value) || value.IsEmptyOrNull()) return true;
  try {
    num = value.AsInteger();
  } catch (...) {
    num = 0;
    return false;
  }
  return true;
}

void TQelUserGroupTable::NewGroupEntry(std::int32_t, std::shared_ptr<IQelUserGroupEntry>& entry) {
  std::int32_t highest = 0;
  GetHighestGroupNumber(highest);
  entry = NewEntry();
  entry->SetName("New UserGroup");
  entry->SetNum(static_cast<std::int16_t>(highest + 1));
}

bool TQelUserGroupTable::AddGroup(std::shared_ptr<IQelUserGroupEntry>& entry) {
  NewGroupEntry(0, entry);
  return entry->Insert();
}

bool TQelUserGroupTable::AddSubGroup(std::int32_t parentNum, std::shared_ptr<IQelUserGroupEntry>& entry) {
  NewGroupEntry(0, entry);
  entry->SetParentGroup(static_cast<std::int16_t>(parentNum));
  return entry->Insert();
}

bool TQelUserGroupTable::DeleteByNumber(std::int32_t num) {
  return DeleteWhere(typed::Equals(*this, Col::NUM, Variant(num)));
}

bool TQelUserGroupTable::LoadSubGroups(std::int32_t parentNum, std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, typed::Equals(*this, Col::PARENTGROUP, Variant(parentNum)), "",
                                               list);
}

bool TQelUserGroupTable::FindByNumber(std::int32_t num, std::shared_ptr<IQelUserGroupEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::NUM, Variant(num)), entry);
}

bool TQelUserGroupTable::FindByUniqueID(std::int32_t uniqueId, std::shared_ptr<IQelUserGroupEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::UNIQUEID, Variant(uniqueId)), entry);
}

std::int32_t TQelUserGroupTable::CountGroups() {
  std::int32_t count = 0;
  typed::CountWhere(*this, "", count);
  return count;
}

// ---- USERGROUPWGS ----

bool TQelUserGroupWorkgroupsTable::LoadGroupWorkgroups(std::int32_t group, std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, typed::Equals(*this, Col::USERGROUP, Variant(group)),
                                               FieldName(Col::LEVEL) + ", " + FieldName(Col::WGNUM), list);
}

bool TQelUserGroupWorkgroupsTable::FindByUniqueID(std::int32_t uniqueId,
                                                  std::shared_ptr<IQelUserGroupWorkgroupsEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::UNIQUEID, Variant(uniqueId)), entry);
}

bool TQelUserGroupWorkgroupsTable::DeleteGroupWorkgroups(std::int32_t group) {
  return DeleteWhere(typed::Equals(*this, Col::USERGROUP, Variant(group)));
}

// ---- USERRIGHTS ----

bool TQelUserRightsTable::CreateDefaults() {
  if (!EmptyTable()) return false;
  // The administrators get every operation; the category is the position of
  // its record in the definition table.
  for (const auto& operation : tables::UserRightOperations.Rows()) {
    auto entry = NewEntry();
    entry->SetOwnerID(1);
    entry->SetCategory(operation.position);
    entry->SetOperation(operation.operation);
    if (!entry->InsertFast()) return false;
  }
  return true;
}

bool TQelUserRightsTable::LoadRights(std::int32_t ownerId, std::span<std::uint8_t, 1000> rights) {
  std::fill(rights.begin(), rights.end(), std::uint8_t{0});
  std::shared_ptr<IQelDBResultSet> rows;
  if (!Select(FieldName(Col::CATEGORY) + "," + FieldName(Col::OPERATION),
              typed::Equals(*this, Col::OWNERID, Variant(ownerId)), rows) ||
      !rows)
    return false;
  for (std::int32_t i = 0; i < rows->RecordCount(); ++i) {
    const std::int32_t operation = rows->GetRecord(i)->GetField(1)->GetValue().AsInteger();
    if (operation >= 0 && operation < static_cast<std::int32_t>(rights.size())) rights[operation] = 1;
  }
  return true;
}

bool TQelUserRightsTable::SaveRights(std::int32_t ownerId, std::span<const std::uint8_t, 1000> rights) {
  return typed::ReplaceInTransaction(*this, typed::Equals(*this, Col::OWNERID, Variant(ownerId)), [&] {
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(rights.size()); ++i) {
      if (rights[i] == 0) continue;
      auto entry = NewEntry();
      entry->SetOwnerID(ownerId);
      entry->SetCategory(i / 100 + 1);
      entry->SetOperation(i);
      if (!entry->InsertFast()) return false;
    }
    return true;
  });
}

bool TQelUserRightsTable::DeleteRights(std::int32_t ownerId) {
  return DeleteWhere(typed::Equals(*this, Col::OWNERID, Variant(ownerId)));
}

// ---- USERACCESS ----

namespace {

// The workgroup levels in use of a row: those of its table, all seven when
// it has none.
std::int32_t LevelsInUse(IQelBaseEntry& row) {
  const auto table = std::dynamic_pointer_cast<TQelDBWGTable>(row.GetTable());
  return table ? 3 + table->ExtraWGLevels() : 7;
}

}  // namespace

// Fails closed: every level in use must be open (0); a Null level restricts.
bool TQelUserAccessEntry::IsAllEmployeesAccess() {
  const std::int32_t levels = LevelsInUse(*this);
  for (std::int32_t level = 1; level <= levels; ++level) {
    const Variant value = GetFieldValueByName("WG" + std::to_string(level));
    if (value.IsEmptyOrNull() || value.AsInteger() != 0) return false;
  }
  return true;
}

std::string TQelUserAccessTable::AllLevelsOpen() {
  std::string where;
  for (std::int32_t level = 1; level <= 3 + ExtraWGLevels(); ++level) {
    where += " AND " + typed::Equals(*this, FieldIndexByName("WG" + std::to_string(level)), Variant(0));
  }
  return where;
}

bool TQelUserAccessTable::CreateDefaults() {
  if (!EmptyTable()) return false;
  auto users = std::make_shared<TQelUsersTable>();
  users->SetConnection(GetConnection());
  // An account that cannot be found gets no row: a row for account 0 would
  // open every employee to whoever later gets that id.
  for (const std::string_view name : {std::string_view("USER"), std::string_view("AUTOTASK")}) {
    std::int32_t userId = 0;
    if (!users->GetUniqueIDByName(name, userId)) continue;
    auto entry = NewEntry();
    entry->SetUserID(userId);
    for (std::int32_t level = 1; level <= 3 + ExtraWGLevels(); ++level)
      entry->AssignFieldValueByName("WG" + std::to_string(level), Variant(0));
    entry->SetFileKey(0);
    if (!entry->InsertFast()) return false;
  }
  return true;
}

bool TQelUserAccessTable::LoadUserAccess(std::int32_t userId, std::shared_ptr<IQelBaseList>& list) {
  return typed::ListAlways<TQelBaseList>(*this, typed::Equals(*this, Col::USERID, Variant(userId)), "", list);
}

bool TQelUserAccessTable::SaveUserAccess(std::int32_t userId, IQelBaseList& list) {
  return typed::ReplaceInTransaction(*this, typed::Equals(*this, Col::USERID, Variant(userId)), [&] {
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      auto entry = IntfCast<IQelUserAccessEntry>(list.GetItem(i));
      entry->SetUserID(userId);
      if (!entry->InsertFast()) return false;
    }
    return true;
  });
}

bool TQelUserAccessTable::DeleteUserAccess(std::int32_t userId) {
  return DeleteWhere(typed::Equals(*this, Col::USERID, Variant(userId)));
}

bool TQelUserAccessTable::HasAllEmployeesAccess(std::int32_t userId) {
  Variant value;
  if (!typed::SelectValue(*this, FieldName(Col::USERID),
                          typed::Equals(*this, Col::USERID, Variant(userId)) + AllLevelsOpen(), value))
    return false;
  return !value.IsEmptyOrNull() && value.AsInteger() == userId;
}

bool TQelUserAccessTable::FindByUniqueID(std::int32_t uniqueId, std::shared_ptr<IQelUserAccessEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::UNIQUEID, Variant(uniqueId)), entry);
}

// ---- USERPASS ----

bool TQelUserPassTable::LoadUserHistory(std::int32_t userId, std::shared_ptr<IQelBaseList>& list) {
  return typed::ListAlways<TQelBaseList>(*this, typed::Equals(*this, Col::USERID, Variant(userId)),
                                         FieldName(Col::EVENTDATE) + " desc", list);
}

bool TQelUserPassTable::FindByUniqueID(std::int32_t uniqueId, std::shared_ptr<IQelUserPassEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::UNIQUEID, Variant(uniqueId)), entry);
}

// The history keeps salted digests: each of the account's password changes
// is verified against the candidate in clear, newest first.
bool TQelUserPassTable::FindPassword(std::int32_t userId, std::string_view password,
                                     std::shared_ptr<IQelUserPassEntry>& entry) {
  entry.reset();
  std::shared_ptr<IQelDBResultSet> rows;
  const std::string where = typed::Equals(*this, Col::USERID, Variant(userId)) + " and " +
                            typed::Equals(*this, Col::OPERATION, Variant(kChangePasswordOperation));
  if (!Select("", where, rows, FieldName(Col::EVENTDATE) + " desc") || !rows) return false;
  const std::string_view candidate = TrimmedPassword(password);
  for (std::int32_t i = 0; i < rows->RecordCount(); ++i) {
    std::shared_ptr<IQelUserPassEntry> row;
    if (EntryFromResultSet(i, rows, row) && VerifyOperatorPassword(candidate, row->GetPassword())) {
      entry = row;
      return true;
    }
  }
  return false;
}

bool TQelUserPassTable::FindLatestOperation(std::int32_t userId, std::int32_t operation,
                                            std::shared_ptr<IQelUserPassEntry>& entry) {
  entry.reset();
  std::shared_ptr<IQelDBResultSet> rows;
  const std::string where = typed::Equals(*this, Col::USERID, Variant(userId)) + " and " +
                            typed::Equals(*this, Col::OPERATION, Variant(operation));
  if (!Select("top 1 * ", where, rows, FieldName(Col::EVENTDATE) + " desc") || !rows || rows->RecordCount() < 1)
    return false;
  return EntryFromResultSet(0, rows, entry);
}

bool TQelUserPassTable::DeleteUserHistory(std::int32_t userId) {
  return DeleteWhere(typed::Equals(*this, Col::USERID, Variant(userId)));
}

// The caller hands the new password in clear; only its salted digest is kept.
bool TQelUserPassTable::AddPasswordChange(std::int32_t userId, std::string_view userName, TDateTime eventDate,
                                          std::string_view password, std::int32_t source) {
  auto entry = NewEntry();
  entry->SetUserID(userId);
  entry->SetUserName(userName);
  entry->SetEventDate(eventDate);
  entry->SetPassword(MakeOperatorPasswordDigest(TrimmedPassword(password)));
  entry->SetOperation(kChangePasswordOperation);
  entry->SetSource(source);
  return entry->InsertFast();
}

std::int32_t TQelUserPassTable::CountUserHistory(std::int32_t userId) {
  std::int32_t count = 0;
  typed::CountWhere(*this, typed::Equals(*this, Col::USERID, Variant(userId)), count);
  return count;
}

}  // namespace korvane
