// The queue-claim procedures: a worker takes the oldest row it may have off a
// queue table by writing its session number into the row's owner column.
#include <string>
#include <vector>

#include "database/database_procedures_internal.h"
#include "platform/ado/procedure.h"

namespace korvane::detail {

namespace {

struct ClaimQueue {
  const char* Procedure;
  const char* Table;
  const char* Owner;  // 0 while free, else the session number of the claimer
  const char* Stamp;  // when the row was claimed
};

// Queues whose claims expire after 15 minutes, so that a worker that died
// does not keep its rows.
constexpr ClaimQueue kExpiringQueues[] = {
    {"NEXTNEWEDIT", "NEWEDITS", "ACTION", "DTTMSTAMPADD"},
    {"NEXTNEWTRANSACTION", "NEWTRANSACTIONS", "ACTION", "DTTMSTAMPADD"},
    {"NEXTEVENTQUE", "EVENTQUE", "ACTION", "DTTMSTAMPADD"},
    {"NEXTREQUEST", "REQUESTS", "WORKSTATION", "DTTMSTAMP"},
    {"NEXTUNMATCHEDEDIT", "UNMATCHEDEDITS", "ACTION", "DTTMSTAMPADD"},
    {"NEXTUNMATCHEDTRANS", "UNMATCHEDTRANS", "ACTION", "DTTMSTAMPADD"},
};

constexpr ClaimQueue kProcessQueue = {"NEXTPROCESSQUE", "PROCESSQUE", "ACTION", "DTTMSTAMPADD"};

// One UPDATE claims the row; the routine runs under the database's write lock,
// so no second caller can pick the same row between the choice and the write.
std::string ClaimStatement(const ClaimQueue& queue, const std::string& claimable) {
  const std::string table = queue.Table;
  return "UPDATE " + table + " SET " + queue.Owner + " = @@SPID, " + queue.Stamp +
         " = GETDATE() WHERE UNIQUEID = " + "(SELECT MIN(UNIQUEID) FROM " + table + " WHERE " + claimable + ")";
}

std::string ExpiringClaimable(const ClaimQueue& queue) {
  const std::string owner = queue.Owner;
  const std::string stamp = queue.Stamp;
  return owner + " = 0 OR " + stamp + " IS NULL OR " + stamp + " < DATEADD(minute, -15, GETDATE()) OR " + stamp +
         " > DATEADD(minute, 15, GETDATE())";
}

// The caller's first row, which is the one just claimed unless it still holds
// an earlier one.
std::string OwnRowQuery(const ClaimQueue& queue) {
  return std::string("SELECT TOP 1 * FROM ") + queue.Table + " WHERE " + queue.Owner + " = @@SPID ORDER BY UNIQUEID";
}

ado::ProcedureRoutine ClaimRoutine(std::string claim, std::string ownRow, bool bindsGuid) {
  return [claim = std::move(claim), ownRow = std::move(ownRow), bindsGuid](ado::ProcedureCall& call) {
    std::vector<Variant> params;
    if (bindsGuid) params.push_back(call.Arg(0));
    if (call.Execute(claim, std::move(params)) == 0) return 0;
    call.Select(ownRow);
    return 1;
  };
}

void Register(const ClaimQueue& queue, ado::ProcedureParameter parameter, std::string claim, bool bindsGuid) {
  ado::ProcedureDefinition definition;
  definition.Name = queue.Procedure;
  definition.Parameters = {std::move(parameter)};
  definition.Routine = ClaimRoutine(std::move(claim), OwnRowQuery(queue), bindsGuid);
  definition.Access = ado::ProcedureAccess::ReadWrite;
  ado::RegisterProcedure(std::move(definition));
}

}  // namespace

void RegisterQueueClaimProcedures() {
  for (const ClaimQueue& queue : kExpiringQueues)
    Register(queue, {"@WorkstationID", ado::adInteger, 4, ado::adParamInput, false, {}},
             ClaimStatement(queue, ExpiringClaimable(queue)), false);
  // A process queue's rows belong to the process that claimed them, however old.
  Register(kProcessQueue, {"@GUID", ado::adVarChar, 50, ado::adParamInput, false, {}},
           ClaimStatement(kProcessQueue, "ACTION = 0 AND GUID = ?"), true);
}

}  // namespace korvane::detail
