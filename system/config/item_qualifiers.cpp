// Contains and add of the notice-condition, pay-class and schedule-style
// qualifier lists, by the code each item holds first.
#include "system/config/item_qualifiers_classes.h"

#include "system/config/list_search.h"

namespace korvane {

using config::AppendNew;
using config::IndexWhere;

bool TQelNoticeConditionQualifiers::ContainsNoticeCondition(std::int32_t code) {
  return IndexWhere<IQelNoticeConditionQualifier>(
             *this, [&](IQelNoticeConditionQualifier& q) { return q.GetNoticeCondition() == code; }) >= 0;
}

void TQelNoticeConditionQualifiers::AddNoticeCondition(std::int32_t code) {
  AppendNew<IQelNoticeConditionQualifier>(*this, "NoticeConditionQualifier",
                                          [&](IQelNoticeConditionQualifier& q) { q.SetNoticeCondition(code); });
}

bool TQelPayClassQualifiers::ContainsPayClass(std::int32_t code) {
  return IndexWhere<IQelPayClassQualifier>(*this, [&](IQelPayClassQualifier& q) { return q.GetPayClass() == code; }) >=
         0;
}

void TQelPayClassQualifiers::AddPayClass(std::int32_t code) {
  AppendNew<IQelPayClassQualifier>(*this, "PayClassQualifier", [&](IQelPayClassQualifier& q) { q.SetPayClass(code); });
}

bool TQelScheduleStyleQualifiers::ContainsScheduleStyle(std::int32_t code) {
  return IndexWhere<IQelScheduleStyleQualifier>(
             *this, [&](IQelScheduleStyleQualifier& q) { return q.GetScheduleStyle() == code; }) >= 0;
}

void TQelScheduleStyleQualifiers::AddScheduleStyle(std::int32_t code) {
  AppendNew<IQelScheduleStyleQualifier>(*this, "ScheduleStyleQualifier",
                                        [&](IQelScheduleStyleQualifier& q) { q.SetScheduleStyle(code); });
}

}  // namespace korvane
