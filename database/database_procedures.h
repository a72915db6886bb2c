#pragma once
// The stored procedures this library installs, run as routines of the
// database layer: the queue claims (NEXTNEWEDIT, NEXTNEWTRANSACTION,
// NEXTEVENTQUE, NEXTPROCESSQUE, NEXTREQUEST, NEXTUNMATCHEDEDIT,
// NEXTUNMATCHEDTRANS) and the accrual history (spa_GetRangedEventTotals,
// spa_GetRangedEvents, spaGetFirstUse, spa_GetEdits, spa_GetRangedPDs,
// spa_GetRangedPDTotals). Their CREATE PROCEDURE texts are the MEMODATA
// resources of database/resources/library_resources.h.
#include "foundation/api.h"

namespace korvane {

/// Registers the routines with the database layer for the whole process.
/// Must run before a procedure's text is installed: the texts use T-SQL that
/// the embedded database runs only as a registered routine. Idempotent and
/// safe from any thread.
KORVANE_API void RegisterDatabaseProcedures();

}  // namespace korvane
