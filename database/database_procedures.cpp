#include "database/database_procedures.h"

#include "database/database_procedures_internal.h"

namespace korvane {

void RegisterDatabaseProcedures() {
  // Registering again replaces each routine with an equal one; a call that is
  // running keeps the definition it started with.
  detail::RegisterQueueClaimProcedures();
  detail::RegisterAccrualProcedures();
  detail::RegisterLogonProcedure();
  detail::RegisterBulkInsertProcedures();
}

}  // namespace korvane
