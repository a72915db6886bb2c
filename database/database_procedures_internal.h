#pragma once
// The groups of routines RegisterDatabaseProcedures registers.

#include <string>
#include <string_view>

namespace korvane::detail {

void RegisterQueueClaimProcedures();
void RegisterAccrualProcedures();
void RegisterLogonProcedure();
void RegisterBulkInsertProcedures();

/// The CREATE PROCEDURE text of vq_login.
const char* LoginProcedureText();

/// The CREATE PROCEDURE text a bulk-insert procedure is installed with.
std::string BulkInsertProcedureText(std::string_view table);

}  // namespace korvane::detail
