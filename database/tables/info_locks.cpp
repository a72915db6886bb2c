// VQINFORMATION and VQLOCK: named values, claims that lapse after ten
// minutes, and named locks that expire. Both measure time on the database's
// clock, never the workstation's.
#include "database/tables/info_locks.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "database/base_list.h"
#include "database/db_connection_intf.h"
#include "database/tables/typed_ops.h"
#include "foundation/core/host_identity.h"
#include "foundation/core/format.h"
#include "foundation/core/guid.h"
#include "foundation/time/datetime.h"

namespace korvane {

namespace {

constexpr std::int64_t kClaimLapseMinutes = 10;
constexpr std::int32_t kDefaultLockMinutes = 240;
constexpr std::int64_t kMSecsPerMinute = 60 * 1000;

std::string ClaimTime(TDateTime at) {
  int year, month, day, hour, minute, second, msec;
  DecodeDate(at, year, month, day);
  DecodeTime(at, hour, minute, second, msec);
  return Format("%04d%02d%02d%02d%02d", year, month, day, hour, minute);
}

// The digits of text[from, from + count) as a number; false for anything else.
bool Digits(std::string_view text, std::size_t from, std::size_t count, int& value) {
  if (text.size() < from + count) return false;
  const char* first = text.data() + from;
  const auto [end, error] = std::from_chars(first, first + count, value);
  return error == std::errc() && end == first + count;
}

bool ReadClaimTime(std::string_view text, TDateTime& at) {
  int year, month, day, hour, minute;
  if (!Digits(text, 0, 4, year) || !Digits(text, 4, 2, month) || !Digits(text, 6, 2, day) ||
      !Digits(text, 8, 2, hour) || !Digits(text, 10, 2, minute))
    return false;
  TDateTime date, time;
  if (!TryEncodeDate(year, month, day, date) || !TryEncodeTime(hour, minute, 0, 0, time)) return false;
  at = date + time;
  return true;
}

// The comma-separated parts of a claim; a part in double quotes keeps its
// commas and loses its quotes.
std::vector<std::string> ClaimParts(std::string_view claim) {
  std::vector<std::string> parts(1);
  bool quoted = false;
  for (char c : claim) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

// Whether a stored claim no longer holds at now: it holds while it was taken
// at most ten whole minutes away from now. A claim that cannot be read holds
// nothing.
bool ClaimLapsed(std::string_view claim, TDateTime now) {
  const std::vector<std::string> parts = ClaimParts(claim);
  TDateTime taken;
  if (parts.size() < 3 || !ReadClaimTime(parts[2], taken)) return true;
  const std::int64_t minutes = std::llabs(DateTimeToMSecs(now) - DateTimeToMSecs(taken)) / kMSecsPerMinute;
  return minutes > kClaimLapseMinutes;
}

std::string ProgramPath() {
  std::error_code error;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

// A claim value: a new GUID, the computer, the time and the program.
std::string NewClaim(TDateTime now) {
  return Guid::New().ToString() + "," + ComputerName() + "," + ClaimTime(now) + ",\"" + ProgramPath() + "\"";
}

}  // namespace

// ---- VQINFORMATION ----

bool TQelInfoTable::FindByName(std::string_view name, std::shared_ptr<IQelInfoEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::NAME, Variant(std::string(name))), entry);
}

bool TQelInfoTable::LoadAll(std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, "", "", list);
}

bool TQelInfoTable::DeleteByName(std::string_view name) {
  return DeleteWhere(typed::Equals(*this, Col::NAME, Variant(std::string(name))));
}

bool TQelInfoTable::HasValue(std::string_view name) {
  Variant value;
  return typed::SelectValue(*this, FieldName(Col::VALUE), typed::Equals(*this, Col::NAME, Variant(std::string(name))),
                            value) &&
         !value.IsNull();
}

// The claim is decided in one write transaction holding the table, so two
// claimants never both see the name free: a name without a row, or whose
// claim has lapsed on the database's clock, takes this call's claim.
bool TQelInfoTable::TryClaim(std::string_view name) {
  const std::string where = typed::Equals(*this, Col::NAME, Variant(std::string(name)));
  return typed::InTransaction(*this, [&] {
    typed::LockTableForTransaction(*this);
    const TDateTime now = GetConnection()->GetSQLServerDateTime();
    std::shared_ptr<IQelDBResultSet> rows;
    if (!Select(FieldName(Col::VALUE), where, rows, "") || !rows) return false;
    if (rows->RecordCount() > 0) {
      const Variant stored = rows->GetRecord(0)->GetField(0)->GetValue();
      // A row without a value is nobody's claim that can lapse: the name stays taken.
      if (stored.IsNull() || !ClaimLapsed(VarToStr(stored), now)) return false;
      if (!DeleteWhere(where)) return false;
    }
    const std::string claim = NewClaim(now);
    const std::string nameColumn = FieldName(Col::NAME), valueColumn = FieldName(Col::VALUE);
    const std::string_view names[] = {nameColumn, valueColumn};
    const Variant values[] = {Variant(std::string(name)), Variant(claim)};
    if (!InsertFromArgs(names, values)) return false;
    Variant stored;
    return typed::SelectValue(*this, FieldName(Col::VALUE), where, stored) && !stored.IsNull() &&
           VarToStr(stored) == claim;
  });
}

// ---- VQLOCK ----

// A lock older than its expiry on the database's clock is abandoned and goes
// first; the unique key on LOCKID then lets exactly one insert through. The
// insert runs inside a savepoint, so a refusal leaves a caller's transaction
// usable.
bool TQelLockTable::AcquireLock(std::string_view lockId, std::int32_t minutes) {
  const std::int32_t expiry = minutes > 0 ? minutes : kDefaultLockMinutes;
  const std::string id = typed::QuotedText(lockId);
  auto connection = GetConnection();
  try {
    connection->ExecuteQuiet(
        Format("DELETE FROM dbo.VQLOCK WHERE (LOCKID=%s) AND (DATEDIFF(minute, DTTMSTAMP, GETDATE()) > %d)", id.c_str(),
               expiry));
    if (!connection->BeginTransaction()) return false;
    bool inserted = false;
    try {
      inserted = connection->Execute(
          Format("INSERT INTO dbo.VQLOCK (LOCKID, DTTMSTAMP, WORKSTATION) VALUES (%s, GETDATE(), %s)", id.c_str(),
                 typed::QuotedText(ComputerName()).c_str()));
    } catch (...) {
      inserted = false;
    }
    if (!inserted) {
      connection->AbortTransaction();
      return false;
    }
    return connection->EndTransaction();
  } catch (...) {
    return false;
  }
}

bool TQelLockTable::ReleaseLock(std::string_view lockId) {
  try {
    return GetConnection()->Execute("DELETE FROM dbo.VQLOCK WHERE LOCKID=" + typed::QuotedText(lockId));
  } catch (...) {
    return false;
  }
}

bool TQelLockTable::IsLocked(std::string_view lockId) {
  std::shared_ptr<IQelDBResultSet> rows;
  return Select(FieldName(Col::LOCKID), typed::Equals(*this, Col::LOCKID, Variant(std::string(lockId))), rows, "") &&
         rows && rows->RecordCount() > 0;
}

// Locks are recorded under the cut computer name, so a full host name given
// here is cut the same way before it is compared.
bool TQelLockTable::ReleaseWorkstationLocks(std::string_view workstation) {
  return DeleteWhere(typed::Equals(*this, Col::WORKSTATION, Variant(CutComputerName(workstation))));
}

}  // namespace korvane
