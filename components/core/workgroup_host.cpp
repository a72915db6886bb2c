#include "components/core/workgroup_host.h"

#include <algorithm>
#include <cctype>
#include <strings.h>

#include <string>

#include "foundation/core/exception.h"
#include "foundation/core/format.h"

namespace korvane::components {

void WorkgroupHost::FireGetWorkgroupList(std::uint32_t parentId, std::uint32_t wgType,
                                         const TWorkgroupListCallback& cb) const {
  if (const auto* h = Handler(&WorkgroupEvents::OnGetWorkgroupList)) (*h)(parentId, wgType, cb);
}

std::string WorkgroupHost::FireGetWorkgroupInfo(std::uint32_t id, TWBWorkgroupInfo info, std::string preset) const {
  if (const auto* h = Handler(&WorkgroupEvents::OnGetWorkgroupInfo)) (*h)(id, info, preset);
  return preset;
}

int WorkgroupHost::FireGetWorkgroupImage(std::uint32_t wgType) const {
  int image = 0;
  if (const auto* h = Handler(&WorkgroupEvents::OnGetWorkgroupImage)) (*h)(wgType, image);
  return image;
}

std::uint32_t WorkgroupHost::FireGetWorkgroupID(std::uint32_t parentId, std::uint32_t wgValueType,
                                                const std::string& value) const {
  std::uint32_t id = WorkgroupIdNone;
  if (const auto* h = Handler(&WorkgroupEvents::OnGetWorkgroupID)) (*h)(parentId, wgValueType, value, id);
  return id;
}

std::uint16_t WorkgroupHost::FireGetWorkgroupNumber(std::uint32_t id) const {
  std::uint16_t number = 0;
  if (const auto* h = Handler(&WorkgroupEvents::OnGetWorkgroupNumber)) (*h)(id, number);
  return number;
}

std::string WorkgroupHost::FireGetWorkgroupDisplayNames(std::uint32_t wgType) const {
  std::string name = DefaultWorkgroupDisplayName(wgType);
  if (const auto* h = Handler(&WorkgroupEvents::OnGetWorkgroupDisplayNames)) (*h)(wgType, name);
  return name;
}

bool WorkgroupHost::FireGetWorkgroupSort(std::uint32_t one, std::uint32_t two, TWBWorkgroupInfo info,
                                         int& order) const {
  const auto* h = Handler(&WorkgroupEvents::OnGetWorkgroupSort);
  if (!h) return false;
  (*h)(one, two, info, order);
  return true;
}

bool WorkgroupHost::FireGetWorkgroupCapability(std::uint32_t capability, bool preset) const {
  if (const auto* h = Handler(&WorkgroupEvents::OnGetWorkgroupCapability)) (*h)(capability, preset);
  return preset;
}

bool WorkgroupHost::FireGetWorkgroupValid(TWORKGROUP& workgroup) const {
  bool valid = true;
  if (const auto* h = Handler(&WorkgroupEvents::OnGetWorkgroupValid)) (*h)(workgroup, valid);
  return valid;
}

TWBWorkgroupInfo WorkgroupHost::FireGetWorkgroupSortType(std::uint32_t wgType) const {
  TWBWorkgroupInfo info = TWBWorkgroupInfo::wiName;
  if (const auto* h = Handler(&WorkgroupEvents::OnGetWorkgroupSortType)) (*h)(wgType, info);
  return info;
}

TWBWorkgroupInfo WorkgroupHost::FireGetWorkgroupDisplayType(std::uint32_t wgType) const {
  TWBWorkgroupInfo info = TWBWorkgroupInfo::wiName;
  if (const auto* h = Handler(&WorkgroupEvents::OnGetWorkgroupDisplayType)) (*h)(wgType, info);
  return info;
}

std::uint32_t WorkgroupHost::FireGetWorkgroupLevel(std::uint32_t id) const {
  std::uint32_t level = 0;
  if (const auto* h = Handler(&WorkgroupEvents::OnGetWorkgroupLevel)) (*h)(id, level);
  return level;
}

std::string DefaultWorkgroupDisplayName(std::uint32_t wgType) {
  const bool plural = (wgType & wgPluralBit) != 0;
  const int level = static_cast<int>(wgType & wgLevelMask);
  switch (level) {
    case 0:
      return plural ? "Locations" : "Location";
    case 1:
      return plural ? "Departments" : "Department";
    case 2:
      return plural ? "Cost Centers" : "Cost Center";
    default:
      return plural ? Format("Level %ds", level) : Format("Level %d", level);
  }
}

std::string InvalidWorkgroupMessage(const std::string& text, const std::string& mask) {
  return Format("'%s' is not a valid workgroup value for the mask '%s'", text.c_str(), mask.c_str());
}

std::string InvalidWorkgroupMaskMessage(const std::string& mask) {
  return Format("'%s' is not a valid workgroup mask.", mask.c_str());
}

namespace {

TWORKGROUPORDER ReadOrder(const std::string& mask) {
  TWORKGROUPORDER order;
  int pos = 1;
  if (!ScanWorkgroupOrder(mask, pos, order) || order.Count <= 0) throw EConvertError(InvalidWorkgroupMaskMessage(mask));
  return order;
}

}  // namespace

TWORKGROUP GetWorkgroupStructure(const WorkgroupHost& host, const std::string& text, const std::string& mask) {
  TWORKGROUP value;
  value.Count = MaxWorkgroupCodes;
  if (text.empty()) throw EConvertError(InvalidWorkgroupMessage(text, mask));
  const TWORKGROUPORDER order = ReadOrder(mask);
  TWORKGROUPDESCRIPTOR descriptor;
  int pos = 1;
  if (!ScanWorkgroup(text, mask, pos, descriptor, swAllowWildcards))
    throw EConvertError(InvalidWorkgroupMessage(text, mask));
  if (descriptor.Flags & wdHome) return value;
  std::uint32_t parent = WorkgroupIdNone;
  for (int i = 0; i < order.Count; ++i) {
    const int level = order.Levels[i] & woLevelMask;
    const auto& field = descriptor.Levels[level];
    if (!(field.Flags & wlPresent)) throw EConvertError(InvalidWorkgroupMessage(text, mask));
    if (field.Flags & wlWildcard) continue;
    const std::uint32_t id = host.FireGetWorkgroupID(parent, static_cast<std::uint32_t>(order.Levels[i]), field.Text);
    if (id == WorkgroupIdNone) throw EConvertError(InvalidWorkgroupMessage(text, mask));
    const std::uint16_t number = host.FireGetWorkgroupNumber(id);
    if (number == 0) throw EConvertError(InvalidWorkgroupMessage(text, mask));
    value.Codes[level] = number;
    parent = id;
  }
  if (host.FireGetWorkgroupCapability(wcValidate) && !host.FireGetWorkgroupValid(value))
    throw EConvertError(InvalidWorkgroupMessage(text, mask));
  return value;
}

TWORKGROUPDESCRIPTOR GetWorkgroupDescriptor(const WorkgroupHost& host, const TWORKGROUP& value,
                                            const std::string& mask) {
  TWORKGROUPDESCRIPTOR descriptor;
  const int count = std::clamp(value.Count, 0, MaxWorkgroupCodes);
  if (std::all_of(value.Codes.begin(), value.Codes.begin() + count, [](std::uint16_t n) { return n == 0; })) {
    descriptor.Flags |= wdHome;
    return descriptor;
  }
  const TWORKGROUPORDER order = ReadOrder(mask);
  std::uint32_t parent = WorkgroupIdNone;
  for (int i = 0; i < order.Count; ++i) {
    const int level = order.Levels[i] & woLevelMask;
    if (level >= count) throw EConvertError(SInvalidWorkgroupValue);
    auto& field = descriptor.Levels[level];
    field.Flags |= wlPresent;
    if (value.Codes[level] == 0) {
      field.Flags |= wlWildcard;
      continue;
    }
    const std::uint32_t id =
        host.FireGetWorkgroupID(parent, static_cast<std::uint32_t>(level), std::to_string(value.Codes[level]));
    if (id == WorkgroupIdNone) throw EConvertError(SInvalidWorkgroupValue);
    const bool code = (order.Levels[i] & woCodeForm) != 0;
    field.Text = host.FireGetWorkgroupInfo(id, code ? TWBWorkgroupInfo::wiCode : TWBWorkgroupInfo::wiNumber);
    if (field.Text.empty()) throw EConvertError(SInvalidWorkgroupValue);
    parent = id;
  }
  return descriptor;
}

std::string WorkgroupDisplayText(const WorkgroupHost& host, const TWORKGROUP& value, const std::string& mask) {
  try {
    return WorkgroupFormat(GetWorkgroupDescriptor(host, value, mask), mask, 0);
  } catch (const EConvertError&) {
    return {};
  }
}

std::string ChosenWorkgroupText(const WorkgroupHost& host, const TWORKGROUPORDER& order,
                                const TLARGEWORKGROUP& chosen, const std::string& mask) {
  TWORKGROUPDESCRIPTOR descriptor;
  for (int i = 0; i < order.Count; ++i) {
    const int level = order.Levels[i] & woLevelMask;
    const std::uint32_t id = chosen.Ids[level];
    if (id == WorkgroupIdNone) break;
    auto& field = descriptor.Levels[level];
    field.Flags |= wlPresent;
    if (id == 0) {
      field.Flags |= wlWildcard;  // a level's Home entry: any workgroup there
      continue;
    }
    const bool code = (order.Levels[i] & woCodeForm) != 0;
    field.Text = host.FireGetWorkgroupInfo(id, code ? TWBWorkgroupInfo::wiCode : TWBWorkgroupInfo::wiNumber);
  }
  return WorkgroupFormat(descriptor, mask, wfKeepBeforeMissing);
}

int CompareWorkgroupTexts(const std::string& one, const std::string& two, bool numbers) {
  auto allDigits = [](const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
  };
  if (numbers && allDigits(one) && allDigits(two)) {
    // By value: strip leading zeros, then the longer number is the larger.
    auto strip = [](const std::string& s) {
      const auto first = s.find_first_not_of('0');
      return first == std::string::npos ? std::string() : s.substr(first);
    };
    const std::string a = strip(one), b = strip(two);
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  const int c = strcasecmp(one.c_str(), two.c_str());
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace korvane::components
