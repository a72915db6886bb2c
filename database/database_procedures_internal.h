#pragma once
// The groups of routines RegisterDatabaseProcedures registers.

namespace korvane::detail {

void RegisterQueueClaimProcedures();
void RegisterAccrualProcedures();
void RegisterLogonProcedure();

/// The CREATE PROCEDURE text of vq_login.
const char* LoginProcedureText();

}  // namespace korvane::detail
