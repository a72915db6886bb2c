// The queue-claim procedures: a worker takes the oldest row it may have off a
// queue table by writing its session number into the row's owner column.
#include <string>
#include <vector>

#include "database/database_procedures_internal.h"
#include "platform/ado/field.h"
#include "platform/ado/procedure.h"
#include "platform/ado/recordset.h"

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

// The row a claim takes: the smallest key among the claimable rows that no
// other claim holds at the moment, locked until the claim commits.
std::string PickStatement(const ClaimQueue& queue, const std::string& claimable) {
  return std::string("SELECT TOP 1 UNIQUEID FROM ") + queue.Table + " WITH (UPDLOCK, READPAST) WHERE " + claimable +
         " ORDER BY UNIQUEID";
}

std::string ClaimStatement(const ClaimQueue& queue) {
  return std::string("UPDATE ") + queue.Table + " SET " + queue.Owner + " = @@SPID, " + queue.Stamp +
         " = GETDATE() WHERE UNIQUEID = ?";
}

std::string ExpiringClaimable(const ClaimQueue& queue) {
  const std::string owner = queue.Owner;
  const std::string stamp = queue.Stamp;
  return owner + " = 0 OR " + stamp + " IS NULL OR " + stamp + " < DATEADD(minute, -15, GETDATE()) OR " + stamp +
         " > DATEADD(minute, 15, GETDATE())";
}

// The row just claimed, by its key: a caller that still holds an earlier row
// is answered the new one, not the oldest it holds.
std::string ClaimedRowQuery(const ClaimQueue& queue) {
  return std::string("SELECT * FROM ") + queue.Table + " WHERE UNIQUEID = ?";
}

// The choice and the write run in one transaction: the embedded database's
// write lock, or the lock a server takes on the picked row, keeps a second
// caller from picking the same row in between; a server's other callers pass
// over that row to the next one.
ado::ProcedureRoutine ClaimRoutine(std::string pick, std::string claim, std::string claimedRow, bool bindsGuid) {
  return [pick = std::move(pick), claim = std::move(claim), claimedRow = std::move(claimedRow),
          bindsGuid](ado::ProcedureCall& call) {
    std::vector<Variant> params;
    if (bindsGuid) params.push_back(call.Arg(0));
    auto picked = call.Query(pick, std::move(params));
    if (!picked || picked->Eof()) return 0;
    const Variant id = picked->Fields().Item(0L).Value();
    if (id.IsEmptyOrNull() || call.Execute(claim, {id}) == 0) return 0;
    call.Select(claimedRow, {id});
    return 1;
  };
}

void Register(const ClaimQueue& queue, ado::ProcedureParameter parameter, const std::string& claimable,
              bool bindsGuid) {
  ado::ProcedureDefinition definition;
  definition.Name = queue.Procedure;
  definition.Parameters = {std::move(parameter)};
  definition.Routine =
      ClaimRoutine(PickStatement(queue, claimable), ClaimStatement(queue), ClaimedRowQuery(queue), bindsGuid);
  definition.Access = ado::ProcedureAccess::LocksItsRows;
  ado::RegisterProcedure(std::move(definition));
}

}  // namespace

void RegisterQueueClaimProcedures() {
  for (const ClaimQueue& queue : kExpiringQueues)
    Register(queue, {"@WorkstationID", ado::adInteger, 4, ado::adParamInput, false, {}}, ExpiringClaimable(queue),
             false);
  // A process queue's rows belong to the process that claimed them, however old.
  Register(kProcessQueue, {"@GUID", ado::adVarChar, 50, ado::adParamInput, false, {}}, "ACTION = 0 AND GUID = ?", true);
}

}  // namespace korvane::detail
