// The system object's event log, performance log and badge pool.
#include "database/db_connection_intf.h"
#include "database/tables/complete_intf.h"
#include "database/tables/help_language_perflog_intf.h"
#include "database/tables/pay_des_badges_intf.h"
#include "database/tables/processes_events_versions_intf.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/core/trace.h"
#include "foundation/text/text.h"
#include "foundation/time/datetime_format.h"
#include "system/core/not_built.h"
#include "system/core/qelsys.h"

namespace korvane {

namespace {

constexpr std::size_t kMessageMax = 255;
constexpr std::size_t kMessagePiece = 254;
constexpr std::int32_t kBadgeFree = 1, kBadgeLost = 2;
constexpr std::int32_t kPerfLogContent = 2;

}  // namespace

bool TQelSys::AddEvent(std::int32_t severity, std::int32_t eventClass, std::int32_t action, std::int32_t eventType,
                       std::int32_t code, const std::string& message) {
  try {
    std::shared_ptr<IQelEventTable> table;
    GetQelEventTableObj(table);
    const TDateTime now = GetNow();
    const auto insert = [&](std::string_view text) {
      auto row = table->NewEntry();
      row->SetDtTmStamp(now);
      row->SetClass(eventClass);
      row->SetSeverity(severity);
      row->SetEvntAction(action);
      row->SetEvntType(eventType);
      row->SetEvntCode(code);
      row->SetUserProfile(userName_);
      row->SetMessage(text);
      return row->Insert();
    };
    if (message.size() < kMessageMax) return insert(message);
    // A long message goes into rows of 254 characters (the last may hold up to 254).
    bool written = true;
    for (std::string_view rest = message; !rest.empty();) {
      const std::string_view piece = rest.size() < kMessageMax ? rest : Utf8Cut(rest, kMessagePiece);
      written = insert(piece) && written;
      rest.remove_prefix(piece.empty() ? rest.size() : piece.size());
    }
    return written;
  } catch (...) {
    DebugOut(Format("TQelSys.AddEvent [%s] ", CurrentExceptionMessage().c_str()));
    return false;
  }
}

bool TQelSys::AddEventText(std::int32_t severity, std::int32_t eventClass, std::int32_t action, const std::string&,
                           const std::string& message) {
  std::shared_ptr<IQelEventTable> table;
  GetQelEventTableObj(table);
  auto row = table->NewEntry();
  row->SetDtTmStamp(GetNow());
  row->SetSeverity(severity);
  row->SetClass(eventClass);
  row->SetEvntAction(action);
  row->SetEvntType(1);
  row->SetEvntCode(0);
  row->SetMessage(Utf8Cut(message, kMessageMax));
  row->SetUserProfile(userName_);
  return row->Insert();
}

bool TQelSys::PurgeEvents(std::int32_t days) {
  std::shared_ptr<IQelEventTable> table;
  GetQelEventTableObj(table);
  return table->PurgeEvents(DateOf(GetNow()) - days);
}

void TQelSys::LogPerformance(std::int32_t id, const std::string& message, TDateTime start, TDateTime end,
                             const std::string& input, const std::string& address, const std::string& content) {
  // The whole interval counts, minutes and hours included.
  const double seconds = static_cast<double>(DateTimeToMSecs(end) - DateTimeToMSecs(start)) / 1000.0;
  DebugOut(Format("LogPerformance (%d) %s secs %d bytes; %s [%s to %s] %d", id, Format("%.2f", seconds).c_str(),
                  static_cast<int>(content.size()), message.c_str(),
                  FormatDateTime("mm/dd/yy hh:nn:ss", start).c_str(), FormatDateTime("mm/dd/yy hh:nn:ss", end).c_str(),
                  browserPerfLogMode_));
  if (browserPerfLogMode_ == 0) return;
  std::shared_ptr<IQelPerfLogTable> table;
  GetQelPerfLogTableObj(table);
  auto row = table->NewEntry();
  row->SetUserName(userName_);
  row->SetPerfLogID(id);
  row->SetStartTime(start);
  row->SetEndTime(end);
  row->SetMessage(message);
  row->SetInData(input);
  row->SetBytes(static_cast<std::int32_t>(content.size()));
  row->SetInterval(static_cast<float>(seconds));
  row->SetIP(address);
  if (browserPerfLogMode_ & kPerfLogContent) row->SetContent(content);
  row->Insert();
}

// ---- Badges ----

void TQelSys::AllocateBadgeRange(std::int32_t first, std::int32_t last) {
  if (last < first) return;
  AddEventText(0, 2, 0, {}, Format("Allocating new badges from %d to %d.", first, last));
  std::shared_ptr<IQelBadgeTable> table;
  GetQelBadgeTableObj(table);
  const TDateTime never = EncodeDate(1980, 1, 1);
  for (std::int64_t number = first; number <= last; ++number) {
    const auto badge = static_cast<std::int32_t>(number);
    std::shared_ptr<IQelBadgeEntry> existing;
    if (table->FindByBadgeNum(badge, existing)) {
      AddEventText(0, 2, 0, {}, Format("Cannot allocate new badge %d.  Badge already allocated.", badge));
      continue;
    }
    auto row = table->NewEntry();
    row->SetBadgeNum(badge);
    row->SetFileKey(0);
    row->SetBadgeStatus(kBadgeFree);
    row->SetIssued(never);
    row->SetRevoked(never);
    row->SetExpires(never);
    row->SetActive(false);
    if (!row->Insert()) AddEventText(1, 2, 0, {}, Format("Cannot allocate new badge %d.  Write Error.", badge));
  }
}

bool TQelSys::SetBadgeStatus(std::int32_t badge, std::int32_t status) {
  std::shared_ptr<IQelBadgeTable> table;
  GetQelBadgeTableObj(table);
  std::shared_ptr<IQelBadgeEntry> row;
  if (!table->FindByBadgeNum(badge, row) || !row) {
    row = table->NewEntry();
    row->SetFileKey(0);
    row->SetRevoked(GetNow());
    row->SetBadgeNum(badge);
  }
  row->SetBadgeStatus(static_cast<std::int16_t>(status));
  row->SetActive(status != kBadgeFree && status != kBadgeLost);
  row->Touch();
  return row->Save();
}

// The personnel and employee-template tables are not built yet.
HRESULT TQelSys::AssignBadge(std::int32_t, std::int32_t, bool) { RaiseNotBuilt("AssignBadge"); }
bool TQelSys::FindBadgeHolder(std::int32_t, std::shared_ptr<IInterface>& holder) {
  holder.reset();
  RaiseNotBuilt("FindBadgeHolder");
}
std::int32_t TQelSys::GetNextFreeBadge() { RaiseNotBuilt("GetNextFreeBadge"); }
std::int32_t TQelSys::GetNextFreeBadgeFrom(std::int32_t) { RaiseNotBuilt("GetNextFreeBadgeFrom"); }

}  // namespace korvane
