// The employee table bundle.
#include "database/tables/emp_tables.h"

#include <array>

#include "database/db_connection_intf.h"
#include "database/tables/clocks.h"
#include "database/tables/employee_history.h"
#include "database/tables/employee_hr.h"
#include "database/tables/employees.h"
#include "database/tables/lookups.h"
#include "database/tables/pay_classes.h"
#include "database/tables/schedule_patterns.h"

namespace korvane {

IQelEmpTables::~IQelEmpTables() = default;

// The tables in the order they are made and given a connection.
struct TQelEmpTables::Tables {
  explicit Tables(std::int32_t extraLevels)
      : personnel(std::make_shared<TQelEmpPITable>(extraLevels)),
        homeWGHist(std::make_shared<TQelEmpHomeWGHistTable>(extraLevels)),
        schPatt(std::make_shared<TQelSchPattTable>(extraLevels)) {}

  std::shared_ptr<TQelEmpPITable> personnel;
  std::shared_ptr<TQelEmpHRTable> hr = std::make_shared<TQelEmpHRTable>();
  std::shared_ptr<TQelEmpHCTable> hc = std::make_shared<TQelEmpHCTable>();
  std::shared_ptr<TQelEmpRaiseHistTable> raiseHist = std::make_shared<TQelEmpRaiseHistTable>();
  std::shared_ptr<TQelEmpHomeWGHistTable> homeWGHist;
  std::shared_ptr<TQelEmpStatusHistTable> statusHist = std::make_shared<TQelEmpStatusHistTable>();
  std::shared_ptr<TQelEmpActiveStatusHistTable> activeStatusHist = std::make_shared<TQelEmpActiveStatusHistTable>();
  std::shared_ptr<TQelPayClassTable> payClasses = std::make_shared<TQelPayClassTable>();
  std::shared_ptr<TQelClkGroupTable> clkGroups = std::make_shared<TQelClkGroupTable>();
  std::shared_ptr<TQelSchPattTable> schPatt;
  std::shared_ptr<TQelStatusTypesTable> statusTypes = std::make_shared<TQelStatusTypesTable>();
  std::shared_ptr<TQelTerminatedStatusTypesTable> terminatedStatusTypes =
      std::make_shared<TQelTerminatedStatusTypesTable>();
  std::shared_ptr<TQelActiveStatusTypesTable> activeStatusTypes = std::make_shared<TQelActiveStatusTypesTable>();
  std::shared_ptr<TQelActivationTypesTable> activationTypes = std::make_shared<TQelActivationTypesTable>();

  std::array<IQelDBTable*, 14> All() const {
    return {personnel.get(),         hr.get(),           hc.get(),
            raiseHist.get(),         homeWGHist.get(),   statusHist.get(),
            activeStatusHist.get(),  payClasses.get(),   clkGroups.get(),
            schPatt.get(),           statusTypes.get(),  terminatedStatusTypes.get(),
            activeStatusTypes.get(), activationTypes.get()};
  }
};

TQelEmpTables::TQelEmpTables(std::int32_t extraLevels) : tables_(std::make_unique<Tables>(extraLevels)) {}
TQelEmpTables::~TQelEmpTables() = default;

std::shared_ptr<IQelDBConnection> TQelEmpTables::GetConnection() { return connection_.lock(); }

void TQelEmpTables::SetConnection(const std::shared_ptr<IQelDBConnection>& connection) {
  connection_ = connection;
  for (IQelDBTable* table : tables_->All()) table->SetConnection(connection);
}

std::shared_ptr<IQelEmpPITable> TQelEmpTables::GetEmpPITable() { return tables_->personnel; }
std::shared_ptr<IQelEmpHRTable> TQelEmpTables::GetEmpHRTable() { return tables_->hr; }
std::shared_ptr<IQelEmpRaiseHistTable> TQelEmpTables::GetEmpRaiseHistTable() { return tables_->raiseHist; }
std::shared_ptr<IQelEmpHomeWGHistTable> TQelEmpTables::GetEmpHomeWGHistTable() { return tables_->homeWGHist; }
std::shared_ptr<IQelEmpStatusHistTable> TQelEmpTables::GetEmpStatusHistTable() { return tables_->statusHist; }
std::shared_ptr<IQelEmpActiveStatusHistTable> TQelEmpTables::GetEmpActiveStatusHistTable() {
  return tables_->activeStatusHist;
}
std::shared_ptr<IQelPayClassTable> TQelEmpTables::GetPayClassTable() { return tables_->payClasses; }
std::shared_ptr<IQelClkGroupTable> TQelEmpTables::GetClkGroupTable() { return tables_->clkGroups; }
std::shared_ptr<IQelSchPattTable> TQelEmpTables::GetSchPattTable() { return tables_->schPatt; }
std::shared_ptr<IQelStatusTypesTable> TQelEmpTables::GetStatusTypesTable() { return tables_->statusTypes; }
std::shared_ptr<IQelTerminatedStatusTypesTable> TQelEmpTables::GetTerminatedStatusTypesTable() {
  return tables_->terminatedStatusTypes;
}
std::shared_ptr<IQelActiveStatusTypesTable> TQelEmpTables::GetActiveStatusTypesTable() {
  return tables_->activeStatusTypes;
}
std::shared_ptr<IQelActivationTypesTable> TQelEmpTables::GetActivationTypesTable() {
  return tables_->activationTypes;
}
std::shared_ptr<IQelEmpHCTable> TQelEmpTables::GetEmpHCTable() { return tables_->hc; }

}  // namespace korvane
