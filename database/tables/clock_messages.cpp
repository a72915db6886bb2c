// CLKMESSAGES and CARRYINTO: messages for the time clocks, reaching a station
// directly or through the clock groups it belongs to, and the values carried
// into each employee's next period.
#include "database/tables/clock_messages.h"

#include <memory>
#include <string>

#include "database/base_list.h"
#include "database/tables/typed_ops.h"
#include "foundation/core/format.h"

namespace korvane {

namespace {

std::string ClockGroupCondition(std::int32_t msgType, std::int32_t clkGrpNum) {
  return Format("(ClkGrpNum=%d) and (MsgType=%d)", clkGrpNum, msgType);
}

}  // namespace

// ---- CLKMESSAGES ----

// A message reaches the station when it names the station or a clock group
// that holds it (the sub-select reads the message row through the alias C
// that the select gives CLKMESSAGES), and at is inside its window, both
// bounds included. The moment is written as the connection writes a
// date-time, to the second, whatever the regional settings.
void TQelClkMessagesTable::GetStationMessages(std::int32_t msgType, std::int32_t stationNum, TDateTime at,
                                              std::shared_ptr<IQelBaseList>& list) {
  const std::string moment = typed::QuotedDateTime(*this, Col::EFFECTIVE, at);
  const std::string where = Format(
      "((StationNum=%d) or ((select count(*) from CLKGROUPSTATIONS cgs where ((cgs.StationNum=%d) and "
      "(cgs.ClkGrpNum=c.ClkGrpNum)))>0)) and (%s>=Effective) and (%s<=Expires) and (MsgType=%d)",
      stationNum, stationNum, moment.c_str(), moment.c_str(), msgType);
  typed::ListAlways<TQelBaseList>(*this, where, FieldName(Col::CREATED), list);
}

void TQelClkMessagesTable::GetClockGroupMessages(std::int32_t msgType, std::int32_t clkGrpNum,
                                                 std::shared_ptr<IQelBaseList>& list) {
  typed::ListAlways<TQelBaseList>(*this, ClockGroupCondition(msgType, clkGrpNum), FieldName(Col::CREATED), list);
}

void TQelClkMessagesTable::DeleteClockGroupMessages(std::int32_t msgType, std::int32_t clkGrpNum) {
  DeleteWhere(ClockGroupCondition(msgType, clkGrpNum));
}

// ---- CARRYINTO ----

bool TQelCarryIntoTable::GetEntry(std::int32_t fileKey, TDateTime forPeriod,
                                  std::shared_ptr<IQelCarryIntoEntry>& entry) {
  return typed::FindFirst(*this,
                          typed::Equals(*this, Col::FILEKEY, Variant(fileKey)) + " AND (" + FieldName(Col::FORPERIOD) +
                              "=" + typed::QuotedDate(*this, Col::FORPERIOD, forPeriod) + ")",
                          entry);
}

bool TQelCarryIntoTable::GetPeriodList(std::int32_t fileKey, TDateTime from, TDateTime to,
                                       std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(
      *this, typed::EmployeeRange(*this, Col::FILEKEY, Col::FORPERIOD, fileKey, from, to), FieldName(Col::FORPERIOD),
      list);
}

}  // namespace korvane
