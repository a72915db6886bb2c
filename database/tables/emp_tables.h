#pragma once
// The employee table bundle: the table objects that describe an employee,
// made for one caller and moved to another connection together.
#include <cstdint>
#include <memory>

#include "foundation/core/api.h"
#include "foundation/core/guid.h"
#include "foundation/core/interface.h"

namespace korvane {

class IQelActivationTypesTable;
class IQelActiveStatusTypesTable;
class IQelClkGroupTable;
class IQelDBConnection;
class IQelEmpActiveStatusHistTable;
class IQelEmpHCTable;
class IQelEmpHomeWGHistTable;
class IQelEmpHRTable;
class IQelEmpPITable;
class IQelEmpRaiseHistTable;
class IQelEmpStatusHistTable;
class IQelPayClassTable;
class IQelSchPattTable;
class IQelStatusTypesTable;
class IQelTerminatedStatusTypesTable;

/// Each accessor hands out the same table object on every call; the objects
/// belong to this bundle, shared with no other bundle or kept table.
class KORVANE_API IQelEmpTables : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{3E9C0C55-1D8B-4E0A-9B57-0A7B3C8E21D4}");
  ~IQelEmpTables() override;

  /// The connection of the last SetConnection; null before it and once the
  /// connection is gone (the bundle does not keep it alive).
  virtual std::shared_ptr<IQelDBConnection> GetConnection() = 0;
  /// Keeps the connection and gives it to every table of the bundle.
  virtual void SetConnection(const std::shared_ptr<IQelDBConnection>& connection) = 0;
  virtual std::shared_ptr<IQelEmpPITable> GetEmpPITable() = 0;
  virtual std::shared_ptr<IQelEmpHRTable> GetEmpHRTable() = 0;
  virtual std::shared_ptr<IQelEmpRaiseHistTable> GetEmpRaiseHistTable() = 0;
  virtual std::shared_ptr<IQelEmpHomeWGHistTable> GetEmpHomeWGHistTable() = 0;
  virtual std::shared_ptr<IQelEmpStatusHistTable> GetEmpStatusHistTable() = 0;
  virtual std::shared_ptr<IQelEmpActiveStatusHistTable> GetEmpActiveStatusHistTable() = 0;
  virtual std::shared_ptr<IQelPayClassTable> GetPayClassTable() = 0;
  virtual std::shared_ptr<IQelClkGroupTable> GetClkGroupTable() = 0;
  virtual std::shared_ptr<IQelSchPattTable> GetSchPattTable() = 0;
  virtual std::shared_ptr<IQelStatusTypesTable> GetStatusTypesTable() = 0;
  virtual std::shared_ptr<IQelTerminatedStatusTypesTable> GetTerminatedStatusTypesTable() = 0;
  virtual std::shared_ptr<IQelActiveStatusTypesTable> GetActiveStatusTypesTable() = 0;
  virtual std::shared_ptr<IQelActivationTypesTable> GetActivationTypesTable() = 0;
  virtual std::shared_ptr<IQelEmpHCTable> GetEmpHCTable() = 0;
};

class KORVANE_API TQelEmpTables : public virtual IQelEmpTables {
 public:
  /// extraLevels: the workgroup levels in use beyond the third (0 to 4),
  /// passed to the workgroup-aware tables
  /// (personnel, home workgroup history, schedule patterns). No connection is set.
  explicit TQelEmpTables(std::int32_t extraLevels);
  ~TQelEmpTables() override;
  TQelEmpTables(const TQelEmpTables&) = delete;
  TQelEmpTables& operator=(const TQelEmpTables&) = delete;

  std::shared_ptr<IQelDBConnection> GetConnection() override;
  void SetConnection(const std::shared_ptr<IQelDBConnection>& connection) override;
  std::shared_ptr<IQelEmpPITable> GetEmpPITable() override;
  std::shared_ptr<IQelEmpHRTable> GetEmpHRTable() override;
  std::shared_ptr<IQelEmpRaiseHistTable> GetEmpRaiseHistTable() override;
  std::shared_ptr<IQelEmpHomeWGHistTable> GetEmpHomeWGHistTable() override;
  std::shared_ptr<IQelEmpStatusHistTable> GetEmpStatusHistTable() override;
  std::shared_ptr<IQelEmpActiveStatusHistTable> GetEmpActiveStatusHistTable() override;
  std::shared_ptr<IQelPayClassTable> GetPayClassTable() override;
  std::shared_ptr<IQelClkGroupTable> GetClkGroupTable() override;
  std::shared_ptr<IQelSchPattTable> GetSchPattTable() override;
  std::shared_ptr<IQelStatusTypesTable> GetStatusTypesTable() override;
  std::shared_ptr<IQelTerminatedStatusTypesTable> GetTerminatedStatusTypesTable() override;
  std::shared_ptr<IQelActiveStatusTypesTable> GetActiveStatusTypesTable() override;
  std::shared_ptr<IQelActivationTypesTable> GetActivationTypesTable() override;
  std::shared_ptr<IQelEmpHCTable> GetEmpHCTable() override;

 private:
  struct Tables;
  std::weak_ptr<IQelDBConnection> connection_;
  std::unique_ptr<Tables> tables_;
};

}  // namespace korvane
