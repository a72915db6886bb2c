#pragma once
// The workgroup table group: one table object of each workgroup level, of the
// level names, of the common schedules and of the employees, on one
// connection, and the listings that join employees with their workgroups,
// limited to what a user may see. Its result rows are workgroup-set rows.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "database/base_entry_wg.h"
#include "database/base_entry_wg_intf.h"
#include "foundation/core/api.h"
#include "foundation/core/guid.h"
#include "foundation/core/interface.h"

namespace korvane {

class IQelBaseList;
class IQelComSchTable;
class IQelDBConnection;
class IQelDBResultSet;
class IQelEmpPITable;
class IQelSimpleList;
class IQelWG2Table;
class IQelWG3Table;
class IQelWG4Table;
class IQelWG5Table;
class IQelWG6Table;
class IQelWG7Table;
class IQelWGInfoTable;
class IQelWGTable;
class TQelComSchTable;
class TQelEmpPITable;
class TQelWGInfoTable;

/// A row of the group's listings. Its seven workgroup numbers read the
/// result columns WG<n>NUM once it holds a result row, its own numbers
/// before; the setters change only its own numbers. The other getters read
/// the result column of their name (0, or "0", when the listing did not
/// select it).
class KORVANE_API IQelWGSetEntry : public virtual IQelBaseWGEntry {
 public:
  static constexpr Guid IID = Guid::Parse("{867FC57B-C626-4CB5-BAC4-F1A2ED593721}");
  ~IQelWGSetEntry() override;

  /// level 1 to 7
  virtual std::string GetWGNAME(std::int32_t level) = 0;
  virtual std::string GetWGCODE(std::int32_t level) = 0;
  virtual std::int32_t GetFILEKEY() = 0;
  virtual std::string GetFIRSTNAME() = 0;
  virtual std::string GetLASTNAME() = 0;
  virtual std::string GetINITIAL() = 0;
  /// LASTNAME, ", ", FIRSTNAME, " ", INITIAL.
  virtual std::string GetFullName() = 0;
  virtual std::string GetIDNUM() = 0;
  virtual std::int32_t GetBADGE() = 0;
};

class KORVANE_API IQelWGTables : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{7BE0387E-D28C-49CC-99FD-A853874EF977}");
  ~IQelWGTables() override;

  virtual std::shared_ptr<IQelDBConnection> GetConnection() = 0;
  /// Keeps the connection (not alive) and gives it to the ten tables.
  virtual void SetConnection(const std::shared_ptr<IQelDBConnection>& connection) = 0;
  virtual std::shared_ptr<IQelWGTable> GetWG1Table() = 0;
  virtual std::shared_ptr<IQelWG2Table> GetWG2Table() = 0;
  virtual std::shared_ptr<IQelWG3Table> GetWG3Table() = 0;
  virtual std::shared_ptr<IQelComSchTable> GetComSchTable() = 0;
  virtual std::shared_ptr<IQelWGInfoTable> GetWGInfoTable() = 0;
  virtual std::shared_ptr<IQelEmpPITable> GetEmployeeTable() = 0;
  /// A row of its own numbers, all 0; no table.
  virtual std::shared_ptr<IQelWGSetEntry> NewWGSetEntry() = 0;
  /// False and no row for an index outside the result set.
  virtual bool RowFromResultSet(std::int32_t index, const std::shared_ptr<IQelDBResultSet>& resultSet,
                                std::shared_ptr<IQelWGSetEntry>& entry) = 0;
  /// Every combination of the workgroups of the levels in use, ordered by
  /// their numbers. False and no list when the statement fails.
  virtual bool ListWorkgroupCombinations(std::shared_ptr<IQelBaseList>& list) = 0;
  /// The condition on employees (alias E) the user may see: the user's
  /// access rows, and the group's workgroup set when it has one. Empty for
  /// a user name the users table lacks.
  virtual void BuildAccessFilter(std::string_view userName, std::string& condition) = 0;
  /// The distinct workgroups (levels 1 to 3) of the employees the user may
  /// see. sortKind 0 by numbers, 1 by names, 2 by codes; columns 1 adds
  /// each employee's name, 2 the ID number.
  virtual bool ListEmployeeWorkgroups(std::string_view userName, std::int32_t sortKind, std::int32_t columns,
                                      std::shared_ptr<IQelBaseList>& list) = 0;
  /// The employees of a workgroup the user may see; sortKind 1 by name, 2 by
  /// ID number.
  virtual bool ListEmployeesInWorkgroup(std::string_view userName, std::int32_t wg1, std::int32_t wg2,
                                        std::int32_t wg3, std::int32_t sortKind,
                                        std::shared_ptr<IQelBaseList>& list) = 0;
  /// The employees the user may see; sortKind 0 by file key, 1 by name, 2 by
  /// ID number, 3 by badge. An access level of 3 or more lifts the limit for
  /// a known user.
  virtual bool ListEmployees(std::string_view userName, std::int32_t sortKind, std::uint8_t accessLevel,
                             std::shared_ptr<IQelBaseList>& list) = 0;
  virtual std::shared_ptr<IQelWG4Table> GetWG4Table() = 0;
  virtual std::shared_ptr<IQelWG5Table> GetWG5Table() = 0;
  virtual std::shared_ptr<IQelWG6Table> GetWG6Table() = 0;
  virtual std::shared_ptr<IQelWG7Table> GetWG7Table() = 0;
};

/// The rows of the user-group workgroups table as workgroup selections (each
/// row's level and workgroup number), for a group's workgroup set.
KORVANE_API std::shared_ptr<IQelSimpleList> WorkgroupSelectionsOf(IQelBaseList& userGroupRows);

class KORVANE_API TQelWGSetEntry : public TQelBaseWGEntry, public virtual IQelWGSetEntry {
 public:
  TQelWGSetEntry();
  ~TQelWGSetEntry() override;

#define KORVANE_WGSET_LEVEL(n)            \
  std::int32_t GetWG##n() override;       \
  void SetWG##n(std::int32_t value) override;
  KORVANE_WGSET_LEVEL(1)
  KORVANE_WGSET_LEVEL(2)
  KORVANE_WGSET_LEVEL(3)
  KORVANE_WGSET_LEVEL(4)
  KORVANE_WGSET_LEVEL(5)
  KORVANE_WGSET_LEVEL(6)
  KORVANE_WGSET_LEVEL(7)
#undef KORVANE_WGSET_LEVEL
  void GetWorkgroup(TWorkgroupLevels& workgroup) override;
  void SetWorkgroup(const TWorkgroupLevels& workgroup) override;

  std::string GetWGNAME(std::int32_t level) override;
  std::string GetWGCODE(std::int32_t level) override;
  std::int32_t GetFILEKEY() override;
  std::string GetFIRSTNAME() override;
  std::string GetLASTNAME() override;
  std::string GetINITIAL() override;
  std::string GetFullName() override;
  std::string GetIDNUM() override;
  std::int32_t GetBADGE() override;

 private:
  std::int32_t Number(std::int32_t level);
  std::string Text(std::string_view column);
  std::int32_t Integer(std::string_view column);

  TWorkgroupLevels own_{};
};

class KORVANE_API TQelWGTables : public virtual IQelWGTables {
 public:
  /// extraLevels: the levels in use beyond the third (0 to 4); workgroupSet:
  /// the user group's workgroup selections (items answering
  /// IQelWorkgroupSelection), or null; levelMask: the levels the filters
  /// look at.
  TQelWGTables(std::int32_t extraLevels, std::shared_ptr<IQelSimpleList> workgroupSet, std::uint32_t levelMask);
  ~TQelWGTables() override;
  TQelWGTables(const TQelWGTables&) = delete;
  TQelWGTables& operator=(const TQelWGTables&) = delete;

  std::shared_ptr<IQelDBConnection> GetConnection() override;
  void SetConnection(const std::shared_ptr<IQelDBConnection>& connection) override;
  std::shared_ptr<IQelWGTable> GetWG1Table() override;
  std::shared_ptr<IQelWG2Table> GetWG2Table() override;
  std::shared_ptr<IQelWG3Table> GetWG3Table() override;
  std::shared_ptr<IQelComSchTable> GetComSchTable() override;
  std::shared_ptr<IQelWGInfoTable> GetWGInfoTable() override;
  std::shared_ptr<IQelEmpPITable> GetEmployeeTable() override;
  std::shared_ptr<IQelWGSetEntry> NewWGSetEntry() override;
  bool RowFromResultSet(std::int32_t index, const std::shared_ptr<IQelDBResultSet>& resultSet,
                        std::shared_ptr<IQelWGSetEntry>& entry) override;
  bool ListWorkgroupCombinations(std::shared_ptr<IQelBaseList>& list) override;
  void BuildAccessFilter(std::string_view userName, std::string& condition) override;
  bool ListEmployeeWorkgroups(std::string_view userName, std::int32_t sortKind, std::int32_t columns,
                              std::shared_ptr<IQelBaseList>& list) override;
  bool ListEmployeesInWorkgroup(std::string_view userName, std::int32_t wg1, std::int32_t wg2, std::int32_t wg3,
                                std::int32_t sortKind, std::shared_ptr<IQelBaseList>& list) override;
  bool ListEmployees(std::string_view userName, std::int32_t sortKind, std::uint8_t accessLevel,
                     std::shared_ptr<IQelBaseList>& list) override;
  std::shared_ptr<IQelWG4Table> GetWG4Table() override;
  std::shared_ptr<IQelWG5Table> GetWG5Table() override;
  std::shared_ptr<IQelWG6Table> GetWG6Table() override;
  std::shared_ptr<IQelWG7Table> GetWG7Table() override;

 private:
  struct Tables;
  /// The id of the user of that name; false for a name the users table lacks.
  bool UserId(std::string_view userName, std::int32_t& userId);
  /// The access condition of a known user.
  std::string AccessFilterOf(std::int32_t userId);
  /// Runs an employee listing; rows of the statement become set rows.
  bool RunListing(const std::string& sql, std::shared_ptr<IQelBaseList>& list);
  /// An empty list and true: what a user the users table lacks sees.
  bool NothingToSee(std::shared_ptr<IQelBaseList>& list);

  std::int32_t extraLevels_;
  std::shared_ptr<IQelSimpleList> workgroupSet_;
  std::uint32_t levelMask_;
  std::weak_ptr<IQelDBConnection> connection_;
  std::unique_ptr<Tables> tables_;
};

}  // namespace korvane
