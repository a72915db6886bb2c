#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/core/api.h"
#include "foundation/core/guid.h"
#include "foundation/core/interface.h"

// Pieces of SQL Server text from which the query engine and the workgroup-aware
// tables build their statements: the employee field catalogue, the fixed table
// aliases and their joins, workgroup column and table lists, the per-user
// workgroup access test, workgroup filters and SQL text of values. Every
// routine returns a new string and touches no database. Values are written
// through the connected backend's literal writer; the aliases and conditions
// passed in are the callers' own SQL.

namespace korvane {

class IQelSimpleList;
class Variant;

// ---- Employee field catalogue and fixed aliases ----

/// Position (0..65) of the catalogue entry with that id; -1 when there is none.
KORVANE_API int EmployeeFieldIndex(std::int32_t id);
/// The entry's SQL expression; "" for an unknown id.
KORVANE_API std::string EmployeeFieldExpression(std::int32_t id);
/// The entry's display name; "" for an unknown id.
KORVANE_API std::string EmployeeFieldName(std::int32_t id);
/// The text before the first "."; "" when there is none.
KORVANE_API std::string ExpressionAlias(std::string_view expression);
/// The fixed alias of a table name and back, compared case-sensitively; ""
/// for an unknown name.
KORVANE_API std::string TableNameToAlias(std::string_view tableName);
KORVANE_API std::string AliasToTableName(std::string_view alias);
/// The condition that joins the alias's table; "" for an alias without one.
KORVANE_API std::string AliasJoinClause(std::string_view alias);

// ---- Workgroup lists (levels in use, 1..7; 0 or less gives "") ----

/// "WG1, WG2, ..."
KORVANE_API std::string WorkgroupFieldList(int levels);
/// "E.WG1, E.WG2, ..."
KORVANE_API std::string EmployeeWorkgroupFieldList(int levels);
/// "<alias>.WG1, <alias>.WG2, ..."
KORVANE_API std::string AliasWorkgroupFieldList(std::string_view alias, int levels);
/// "WORKGROUP1 W1, WORKGROUP2 W2, ..."
KORVANE_API std::string WorkgroupTablesList(int levels);
/// " ((E.WG1=W1.WGNUM) AND (E.WG2=W2.WGNUM) ...)"
KORVANE_API std::string WorkgroupJoinClause(int levels);

// ---- Workgroup access of a user ----

/// Whose workgroup access an access test applies. Only Unrestricted() passes
/// every row; it stands for the user id 0 of an administrator and must be asked
/// for by a caller that established one. A user given by id is limited to the
/// workgroups of its USERACCESS rows; an id of 0 or less given that way (a
/// missing or unknown user) sees nothing.
class KORVANE_API AccessUser {
 public:
  static constexpr AccessUser Unrestricted() { return AccessUser(0, true); }
  static constexpr AccessUser Restricted(std::int32_t userId) { return AccessUser(userId, false); }
  constexpr std::int32_t UserId() const { return userId_; }
  constexpr bool IsUnrestricted() const { return unrestricted_; }
  /// A user given by a positive id.
  constexpr bool IsKnownUser() const { return !unrestricted_ && userId_ > 0; }

 private:
  constexpr AccessUser(std::int32_t userId, bool unrestricted) : userId_(userId), unrestricted_(unrestricted) {}
  std::int32_t userId_;
  bool unrestricted_;
};

/// Rows of `alias` that meet the condition or that one of the user's access
/// rows admits on every level (an access row's 0 admits any workgroup):
/// "(<condition> or ((SELECT COUNT(*) FROM USERACCESS U WHERE (U.USERID=<id>)
/// AND (<level tests>))>0))". The unrestricted user gives the condition as it
/// stands; an unknown user "(<condition> or (1=0))". Needs levels >= 1.
KORVANE_API std::string UserAccessClause(AccessUser user, int levels, std::string_view condition,
                                         std::string_view alias);

/// Employee rows (alias E) that one of the user's access rows admits on every
/// level 1..levels whose bit (level - 1) is clear in skipMask:
/// "((SELECT COUNT(*) FROM USERACCESS U WHERE (U.USERID=<id>) AND (...))>0)".
/// The unrestricted user gives "(1=1)", an unknown user "(1=0)".
KORVANE_API std::string UserAccessFilter(AccessUser user, int levels, std::uint32_t skipMask);

// ---- Workgroup filters ----

/// True when bit level - 1 of the mask is set, for levels 1..7; true for any
/// other level.
KORVANE_API bool WorkgroupLevelInMask(int level, std::uint32_t mask);

/// A workgroup selection of an item list: its level (1..7) and workgroup
/// number. The rows of the user-group workgroup table answer it.
class KORVANE_API IQelWorkgroupSelection : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{FB88A790-7488-4E8D-8396-93C8777FB3C8}");
  ~IQelWorkgroupSelection() override;
  virtual std::int32_t GetLEVEL() = 0;
  virtual std::int32_t GetWGNUM() = 0;
};

/// For each level 1..levels in the level mask, the items of that level in list
/// order as "(WG<n>=<number>)" (or "(<alias>.WG<n>=<number>)") joined with
/// " or " in parentheses; the level groups joined with " and " in
/// parentheses. Items that are not workgroup selections are skipped. "" when
/// no level has an item.
KORVANE_API std::string BuildWorkgroupFilter(std::string_view alias, std::uint32_t levelMask, IQelSimpleList& items,
                                             int levels);

/// Seven workgroup numbers, level 1 first; 0 means any workgroup of a level.
using TWGSetArray = std::array<std::int16_t, 7>;

/// " and (<set> or <set> ...)" for a WHERE text, where each set is its nonzero
/// levels among 1..3 + extraLevels (extraLevels taken within 0..4) as
/// "(<alias>WG<n>=<number>)", or "((<alias>WG<n>=<number>) or
/// (<alias>WG<n>=0))" with allowZero, joined with " and " in parentheses. A
/// set with no nonzero level admits every row, "(1=1)". An alias that does
/// not end in "." gets one. "" for no sets.
KORVANE_API std::string BuildWorkgroupSetsFilter(std::span<const TWGSetArray> sets, std::string_view alias,
                                                 bool allowZero, int extraLevels);

// ---- Other expressions ----

/// "((datepart(hour,<e>)*60)+datepart(minute,<e>))": minutes after midnight.
KORVANE_API std::string SQLMinutesOfDay(std::string_view expression);
/// The text with every "'" doubled; no quotes are added around it.
KORVANE_API std::string QuoteSQLText(std::string_view text);
/// A value as SQL text, written by the connected backend's literal writer
/// (ConnectedSQLLiterals): integers in decimal; floating and currency values
/// with "." as the point whatever the locale; dates in the backend's stored
/// form; texts with every "'" doubled (the quotes around the literal are the
/// caller's); booleans "1" / "0"; byte arrays and arrays as hex text "0x...";
/// Null and Empty as ""; anything else as its text.
KORVANE_API std::string VariantToSQLText(const Variant& value);

}  // namespace korvane
