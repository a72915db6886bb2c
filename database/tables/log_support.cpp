#include "database/tables/log_support.h"

#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/core/variant.h"
#include "foundation/text/locale_settings.h"
#include "foundation/time/datetime_format.h"

namespace korvane::typed {

std::string FixedShortDate(TDateTime value) {
  LocaleSettings fixed = *CurrentLocale();
  fixed.DateSeparator = '/';
  fixed.TimeSeparator = ':';
  return FormatDateTime(fixed.ShortDateFormat, value, fixed);
}

std::string AndEquals(IQelDBTable& table, std::string_view where, std::int32_t column, std::int32_t value) {
  return Format("%.*s and (%s=%d)", static_cast<int>(where.size()), where.data(), table.FieldName(column).c_str(),
                value);
}

std::string Between(IQelDBTable& table, std::int32_t column, TDateTime from, TDateTime to) {
  const std::string name = table.FieldName(column);
  return Format("(%s>=%s) and (%s<=%s)", name.c_str(), QuotedDateTime(table, column, from).c_str(), name.c_str(),
                QuotedDateTime(table, column, to).c_str());
}

std::string AddedSince(IQelDBTable& table, std::int32_t afterUniqueId, std::int32_t column, TDateTime since) {
  return Format("(UniqueID>%d) and (%s>=%s)", afterUniqueId, table.FieldName(column).c_str(),
                QuotedDateTime(table, column, since).c_str());
}

std::int32_t NumberOrZero(IQelDBTable& table, std::string_view fields) {
  try {
    Variant value;
    if (!SelectValue(table, fields, "", value) || value.IsEmptyOrNull()) return 0;
    return value.AsInteger();
  } catch (const std::exception&) {
    return 0;
  }
}

TDateTime StampOrNow(TDateTime timeStamp) { return timeStamp == 0 ? Now() : timeStamp; }

void FlushRowsBefore(IQelDBTable& table, std::int32_t column, TDateTime before, const char* message) {
  const std::string where =
      "(" + table.FieldName(column) + "<" + table.DataItemForField(column, Variant::FromDate(before), true) + ")";
  if (!table.DeleteWhere(where)) {
    std::string text(message);
    const auto marker = text.find("%s");
    if (marker != std::string::npos) text.replace(marker, 2, FixedShortDate(before));
    throw Exception(text);
  }
}

}  // namespace korvane::typed
