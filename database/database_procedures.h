#pragma once
// The stored procedures this library installs, run as routines of the
// database layer: the bulk inserts (bulk_insert.h), the queue claims (NEXTNEWEDIT, NEXTNEWTRANSACTION,
// NEXTEVENTQUE, NEXTPROCESSQUE, NEXTREQUEST, NEXTUNMATCHEDEDIT,
// NEXTUNMATCHEDTRANS) and the accrual history (spa_GetRangedEventTotals,
// spa_GetRangedEvents, spaGetFirstUse, spa_GetEdits, spa_GetRangedPDs,
// spa_GetRangedPDTotals) and the log-on (vq_login). The CREATE PROCEDURE
// texts of the first two groups are the MEMODATA resources of
// database/resources/library_resources.h; the log-on's is built in.
#include "foundation/core/api.h"

namespace korvane {

/// Registers the routines with the database layer for the whole process.
/// Must run before a procedure's text is installed: the texts use T-SQL that
/// the embedded database runs only as a registered routine. Idempotent and
/// safe from any thread.
KORVANE_API void RegisterDatabaseProcedures();

}  // namespace korvane
