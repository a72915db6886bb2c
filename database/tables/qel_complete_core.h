#pragma once
// What the comprehensive database object has besides its typed accessors: its
// own connection, and a plain table object for every schema table that has no
// typed class yet.
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include "database/qeldb_fwd.h"
#include "foundation/core/api.h"
#include "foundation/core/guid.h"
#include "foundation/core/interface.h"

namespace korvane {

class IQelDBTable;
class IQelNameNumberList;
class IQelEmpTables;
class IQelWGTables;
class IQelClocksTable;

inline constexpr Guid kIQelCompleteIID = Guid::Parse("{8C8DC1B5-177C-4515-9845-8E522A93961F}");

/// The level count with which a workgroup-aware table is made when it is
/// reached by name: every level in use, so that no column is left out.
inline constexpr std::int32_t kAllExtraWGLevels = 4;

class KORVANE_API IQelCompleteCore : public virtual IInterface {
 public:
  ~IQelCompleteCore() override;

  /// The object's own connection, made unconnected with the object and kept
  /// for its life; the caller connects it before using a table.
  virtual std::shared_ptr<IQelDBConnection> GetConnectionObj() = 0;
  /// The kept plain table object of a schema table that has no typed class
  /// (exact, case-sensitive name), made and given the connection on the first
  /// request; null for any other name.
  virtual std::shared_ptr<IQelDBTable> GetPlainTable(std::string_view tableName) = 0;
  /// A new employee table bundle with the level count on every call, given
  /// the object's connection; the caller's alone.
  virtual std::shared_ptr<IQelEmpTables> GetEmpTables(std::int32_t extraWGLevels) = 0;
  /// The workgroup table group of a level count, user group and level mask,
  /// made on the first request with those arguments from the user group's
  /// workgroup rows (none when they cannot be read), given the connection
  /// and kept: a later request with the same arguments gets the same group,
  /// one with other arguments a group of its own, so that no user group
  /// works with another's workgroup rows.
  virtual std::shared_ptr<IQelWGTables> GetWGTables(std::int32_t extraWGLevels, std::int32_t userGroup,
                                                    std::uint32_t levelMask) = 0;
  /// A new clocks bundle on the object's connection at each request.
  virtual std::shared_ptr<IQelClocksTable> GetClocksTable(std::int32_t extraWGLevels) = 0;
  /// Runs "select @@spid" on the connection: true when it succeeds; raises
  /// "TQelComplete.TestConnection failed." when it does not.
  virtual bool TestConnection() = 0;
  /// With no list false. Otherwise clears the list and adds the one line
  /// "Employees Currently Assigned:<n>" carrying n, the number of employees
  /// whose first three workgroup levels hold the codes (0 matches any); true.
  /// It counts through an employee table of its own, so that no kept table
  /// takes its level count from here.
  virtual bool GetWorkgroupUsageInfo(std::int32_t wg1, std::int32_t wg2, std::int32_t wg3,
                                     IQelNameNumberList* lines) = 0;
};

/// The generated TQelComplete adds the typed accessors to this.
class KORVANE_API TQelCompleteCore : public virtual IQelCompleteCore {
 public:
  /// Makes the connection; traces "TQelComplete.Create RefCount %d Allocated %d".
  TQelCompleteCore();
  /// Releases the connection; traces "TQelComplete.Destroy RefCount %d Allocated %d".
  ~TQelCompleteCore() override;
  TQelCompleteCore(const TQelCompleteCore&) = delete;
  TQelCompleteCore& operator=(const TQelCompleteCore&) = delete;

  std::shared_ptr<IQelDBConnection> GetConnectionObj() override;
  std::shared_ptr<IQelDBTable> GetPlainTable(std::string_view tableName) override;
  std::shared_ptr<IQelEmpTables> GetEmpTables(std::int32_t extraWGLevels) override;
  std::shared_ptr<IQelWGTables> GetWGTables(std::int32_t extraWGLevels, std::int32_t userGroup,
                                            std::uint32_t levelMask) override;
  std::shared_ptr<IQelClocksTable> GetClocksTable(std::int32_t extraWGLevels) override;
  bool TestConnection() override;
  bool GetWorkgroupUsageInfo(std::int32_t wg1, std::int32_t wg2, std::int32_t wg3, IQelNameNumberList* lines) override;

 protected:
  /// Gives a new table object the connection; the table, for keeping.
  template <class Table>
  std::shared_ptr<Table> Bound(std::shared_ptr<Table> table) {
    BindConnection(*table);
    return table;
  }

 private:
  void BindConnection(IQelDBTable& table);

  std::shared_ptr<IQelDBConnection> connection_;
  std::vector<std::shared_ptr<IQelDBTable>> plainTables_;  // by catalogue position
  // by level count, user group and level mask
  std::map<std::tuple<std::int32_t, std::int32_t, std::uint32_t>, std::shared_ptr<IQelWGTables>> wgTables_;
};

}  // namespace korvane
