#include "database/pay_period_info.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/sql/canonical_date.h"

namespace korvane {

namespace {

constexpr std::string_view kClassName = "TQelPayPeriodInfo";

std::int32_t ReadNumber(const std::string& text) {
  if (text.empty()) throw EConvertError(Format("'%s' is not a valid integer value", text.c_str()));
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || end != text.c_str() + text.size() || value < INT32_MIN || value > INT32_MAX)
    throw EConvertError(Format("'%s' is not a valid integer value", text.c_str()));
  return static_cast<std::int32_t>(value);
}

}  // namespace

IQelPayPeriodInfo::~IQelPayPeriodInfo() = default;

TQelPayPeriodInfo::TQelPayPeriodInfo() = default;
TQelPayPeriodInfo::~TQelPayPeriodInfo() = default;

void TQelPayPeriodInfo::AsText(std::string& text) {
  try {
    // Days in the one fixed form, so that the text reads back the same under
    // any regional settings.
    std::string out(kClassName);
    for (TDateTime day : {prevStart_, prevEnd_, currStart_, currEnd_, nextStart_, nextEnd_, nextPost_})
      out += "," + FormatCanonicalDay(day);
    out += Format(",%d,%d,%d", posted_ ? 1 : 0, payPeriodLength_, timeCardSecure_ ? 1 : 0);
    out += "," + FormatCanonicalDay(thisStart_) + "," + FormatCanonicalDay(thisEnd_);
    out += Format(",%d,%d,%d,%d\r", wasApproved_ ? 1 : 0, wasEmployeeApproved_ ? 1 : 0, payClassNum_, compType_);
    text = std::move(out);
  } catch (...) {
    // The caller's text stays as it was.
  }
}

void TQelPayPeriodInfo::FromText(std::string_view text) {
  std::vector<std::string> tokens;
  bool seen = false;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view token = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    if (seen)
      tokens.emplace_back(token);
    else
      seen = token == kClassName;
  }
  TDateTime* const days[] = {&prevStart_, &prevEnd_, &currStart_, &currEnd_, &nextStart_, &nextEnd_, &nextPost_};
  for (std::size_t position = 0; position < tokens.size() && position < 16; ++position) {
    const std::string& token = tokens[position];
    if (position < 7) {
      *days[position] = ReadCanonicalDate(token);
      continue;
    }
    switch (position) {
      case 7:
        posted_ = (ReadNumber(token) & 0xFF) != 0;
        break;
      case 8:
        payPeriodLength_ = static_cast<std::int16_t>(ReadNumber(token));
        break;
      case 9:
        timeCardSecure_ = (ReadNumber(token) & 0xFF) != 0;
        break;
      case 10:
        thisStart_ = ReadCanonicalDate(token);
        break;
      case 11:
        thisEnd_ = ReadCanonicalDate(token);
        break;
      case 12:
        wasApproved_ = (ReadNumber(token) & 0xFF) != 0;
        break;
      case 13:
        wasEmployeeApproved_ = (ReadNumber(token) & 0xFF) != 0;
        break;
      case 14:
        payClassNum_ = static_cast<std::int16_t>(ReadNumber(token));
        break;
      default:
        compType_ = static_cast<std::int16_t>(ReadNumber(token));
        break;
    }
  }
}

}  // namespace korvane
