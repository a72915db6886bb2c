#include "foundation/workgroups/workgroup.h"

#include <algorithm>
#include <limits>

#include "foundation/core/format.h"

namespace korvane {
namespace {

int ClampCount(int n, int most) { return std::clamp(n, 0, most); }

// The whole part as a 16-bit integer: optional leading blanks and sign, then
// digits and nothing else.
bool PartToNumber(std::string_view part, std::int16_t& number) {
  std::size_t i = 0;
  while (i < part.size() && part[i] == ' ') ++i;
  bool negative = false;
  if (i < part.size() && (part[i] == '-' || part[i] == '+')) negative = part[i++] == '-';
  if (i == part.size()) return false;
  std::int32_t value = 0;
  for (; i < part.size(); ++i) {
    if (part[i] < '0' || part[i] > '9') return false;
    value = value * 10 + (part[i] - '0');
    if (value > std::numeric_limits<std::int16_t>::max() + 1) return false;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int16_t>::max()) return false;
  number = static_cast<std::int16_t>(value);
  return true;
}

}  // namespace

std::string WorkgroupToText(const TWorkgroupLevels& levels, int n) {
  TWORKGROUP record;
  WG2TWorkgroup(levels, record);
  return TWorkgroupToText(record, n);
}

std::string TWorkgroupToText(const TWORKGROUP& record, int n) {
  std::string text;
  const int count = ClampCount(n, MaxWorkgroupCodes);
  for (int i = 0; i < count; ++i)
    text += Format("%s%u", i ? "-" : "", static_cast<unsigned>(record.Codes[static_cast<std::size_t>(i)]));
  return text;
}

void TextToWorkgroup(std::string_view text, const TWorkgroupLevels& defaultLevels, TWorkgroupLevels& out) {
  TWorkgroupLevels result = defaultLevels;
  std::size_t start = 0;
  for (std::size_t level = 0; level < result.size(); ++level) {
    const std::size_t dash = text.find('-', start);
    const std::string_view part = text.substr(start, dash == std::string_view::npos ? text.npos : dash - start);
    std::int16_t number = 0;
    if (PartToNumber(part, number) && number != 0) result[level] = number;
    if (dash == std::string_view::npos) break;
    start = dash + 1;
  }
  out = result;
}

void WG2TWorkgroup(const TWorkgroupLevels& levels, TWORKGROUP& out) {
  out = TWORKGROUP{};
  out.Count = WorkgroupLevelCount;
  for (std::size_t i = 0; i < levels.size(); ++i) out.Codes[i] = static_cast<std::uint16_t>(levels[i]);
}

void TWorkgroup2WG(const TWORKGROUP& record, TWorkgroupLevels& out) {
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::int16_t>(record.Codes[i]);
}

void OverlayWorkgroup(const TWorkgroupLevels& override_, const TWorkgroupLevels& base, TWorkgroupLevels& out) {
  TWorkgroupLevels result = base;
  for (std::size_t i = 0; i < result.size(); ++i)
    if (override_[i] != 0) result[i] = override_[i];
  out = result;
}

bool SameWorkgroup(const TWorkgroupLevels& a, const TWorkgroupLevels& b) { return a == b; }

bool WorkgroupsCompatible(const TWorkgroupLevels& a, const TWorkgroupLevels& b, int n) {
  const int count = ClampCount(n, WorkgroupLevelCount);
  for (int i = 0; i < count; ++i) {
    const auto x = a[static_cast<std::size_t>(i)], y = b[static_cast<std::size_t>(i)];
    if (x != y && x != 0 && y != 0) return false;
  }
  return true;
}

bool WorkgroupMatches(const TWorkgroupLevels& mask, const TWorkgroupLevels& workgroup, int n) {
  const int count = ClampCount(n, WorkgroupLevelCount);
  for (int i = 0; i < count; ++i) {
    const auto m = mask[static_cast<std::size_t>(i)];
    if (m != 0 && m != workgroup[static_cast<std::size_t>(i)]) return false;
  }
  return true;
}

bool SameTWorkgroup(const TWORKGROUP& a, const TWORKGROUP& b) {
  const int count = std::min(ClampCount(a.Count, MaxWorkgroupCodes), ClampCount(b.Count, MaxWorkgroupCodes));
  for (int i = 0; i < count; ++i)
    if (a.Codes[static_cast<std::size_t>(i)] != b.Codes[static_cast<std::size_t>(i)]) return false;
  return true;
}

}  // namespace korvane
