// The settings store and the stored procedures the connection installs in
// its database.
#include <string>

#include "database/application_role.h"
#include "database/bulk_insert.h"
#include "database/database_procedures.h"
#include "database/database_procedures_internal.h"
#include "database/db_connection.h"
#include "database/resources/library_resources.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/core/trace.h"
#include "platform/ado/connection.h"
#include "settings/settings_procedures.h"

namespace korvane {

namespace {

struct ResourceProcedure {
  const char* Resource;
  const char* Procedure;
};

constexpr ResourceProcedure kAccrualProcedures[] = {
    {"SPAGRET", "spa_GetRangedEventTotals"}, {"SPAGETFU", "spaGetFirstUse"},
    {"SPAGETRE", "spa_GetRangedEvents"},     {"SPAGETE", "spa_GetEdits"},
    {"SPAGRPD", "spa_GetRangedPDs"},         {"SPAGRPDT", "spa_GetRangedPDTotals"},
};
// hd_readkey belongs to the settings store, which supplies its text.
constexpr ResourceProcedure kReadKeyProcedure = {"HDREADK1", "hd_readkey"};

constexpr ResourceProcedure kClaimProcedures[] = {
    {"NEXTNE", "NEXTNEWEDIT"},        {"NEXTNT", "NEXTNEWTRANSACTION"}, {"NEXTEQ", "NEXTEVENTQUE"},
    {"NEXTPQ", "NEXTPROCESSQUE"},     {"NEXTR", "NEXTREQUEST"},         {"NEXTUE", "NEXTUNMATCHEDEDIT"},
    {"NEXTUT", "NEXTUNMATCHEDTRANS"},
};

// Procedure names go into DROP and GRANT statements as they stand: only a
// plain identifier is accepted.
bool IsPlainIdentifier(std::string_view name) {
  if (name.empty() || name.size() > 128) return false;
  if (name.front() >= '0' && name.front() <= '9') return false;
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

std::string StoreProcedureText(std::string_view name) {
  for (const auto& procedure : SettingsProcedureTexts())
    if (procedure.Name == name) return procedure.CreateText;
  return {};
}

}  // namespace

bool TQelDBConnection::InstallProcedure(std::string_view procName, std::string_view createText) {
  // An absent procedure makes the drop fail, which is no error here.
  ExecuteQuiet("DROP PROCEDURE " + std::string(procName));
  if (!ExecuteQuiet(createText)) return false;
  return ExecuteQuiet(
      Format("GRANT EXECUTE ON %.*s TO %s", static_cast<int>(procName.size()), procName.data(), kKorvaneRole));
}

bool TQelDBConnection::BuildProcFromResource(std::string_view resourceName, std::string_view procName) {
  try {
    if (!IsPlainIdentifier(procName)) {
      DebugOut(Format("BuildProcFromResource [invalid procedure name %.*s]", static_cast<int>(procName.size()),
                      procName.data()));
      return false;
    }
    RegisterDatabaseProcedures();
    const auto text = FindMemoDataResource(resourceName);
    if (!text) {
      DebugOut(Format("Unable to Load Resource (%.*s)", static_cast<int>(resourceName.size()), resourceName.data()));
      return false;
    }
    return InstallProcedure(procName, *text);
  } catch (...) {
    DebugOut("BuildProcFromResource [" + CurrentExceptionMessage() + "]");
    return false;
  }
}

bool TQelDBConnection::BuildNextProcs() {
  bool all = true;
  for (const auto& claim : kClaimProcedures) all = BuildProcFromResource(claim.Resource, claim.Procedure) && all;
  // The bulk inserts of the computed histories, routines of this library too.
  std::size_t count = 0;
  const char* const* tables = BulkInsertTables(count);
  for (std::size_t i = 0; i < count; ++i) {
    try {
      all = InstallProcedure(BulkInsertProcedureName(tables[i]), detail::BulkInsertProcedureText(tables[i])) && all;
    } catch (...) {
      DebugOut("BuildNextProcs [" + CurrentExceptionMessage() + "]");
      all = false;
    }
  }
  return all;
}

bool TQelDBConnection::BuildAccrualProcs() {
  bool all = true;
  for (const auto& accrual : kAccrualProcedures) {
    DebugOut(Format("BuildAccrualProcs [%s]", accrual.Procedure));
    DebugOut(Format("ExecuteResource [%s]", accrual.Resource));
    all = BuildProcFromResource(accrual.Resource, accrual.Procedure) && all;
  }
  DebugOut(Format("BuildAccrualProcs [%s]", kReadKeyProcedure.Procedure));
  DebugOut(Format("ExecuteResource [%s]", kReadKeyProcedure.Resource));
  try {
    all = InstallProcedure(kReadKeyProcedure.Procedure, StoreProcedureText(kReadKeyProcedure.Procedure)) && all;
  } catch (...) {
    DebugOut("BuildAccrualProcs [" + CurrentExceptionMessage() + "]");
    all = false;
  }
  return all;
}

bool TQelDBConnection::RebuildHDB() {
  if (providerType_ == kProviderBtrieve || providerType_ == kProviderPervasiveSQL) return RebuildHDBDictionary();
  if (appRoleActive_) throw Exception("Cannot rebuild HDB whilst Application Role is Active");
  // One transaction: a rebuild that fails half-way leaves the settings as they were.
  bool began = false;
  try {
    began = BeginTransaction();
    CreateSettingsStore(*ADO());
    return EndTransaction();
  } catch (...) {
    DebugOut("RebuildHDB [" + CurrentExceptionMessage() + "]");
  }
  if (began) {
    try {
      AbortTransaction();
    } catch (...) {
      DebugOut("RebuildHDB [" + CurrentExceptionMessage() + "]");
    }
  }
  return false;
}

}  // namespace korvane
