#pragma once
// The groups of routines RegisterDatabaseProcedures registers.

namespace korvane::detail {

void RegisterQueueClaimProcedures();
void RegisterAccrualProcedures();

}  // namespace korvane::detail
