#include "foundation/workgroups/workgroup_mask.h"

#include <algorithm>
#include <bitset>
#include <limits>
#include <vector>

#include "foundation/core/format.h"
#include "foundation/text/text.h"

namespace korvane {
namespace {

// One item of a mask: a field (a run of one level's letters) or a literal.
struct MaskItem {
  bool field = false;
  int level = 0;
  bool codeForm = false;
  int width = 0;
  char literal = 0;
};

std::size_t FirstNonBlank(std::string_view text, int pos) {
  std::size_t i = pos < 1 ? 0 : static_cast<std::size_t>(pos) - 1;
  while (i < text.size() && text[i] == ' ') ++i;
  return i;
}

bool IsUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }

// Splits the mask from its first non-blank character at or after pos into
// items; false for a "\" with nothing after it. `end` receives the index after
// the last character read.
bool ReadMask(std::string_view mask, int pos, std::vector<MaskItem>& items, std::size_t& end) {
  items.clear();
  std::size_t i = FirstNonBlank(mask, pos);
  bool fieldOpen = false;
  for (; i < mask.size(); ++i) {
    const char c = mask[i];
    const int level = WorkgroupLevelOfLetter(c);
    if (level >= 0) {
      if (fieldOpen && items.back().level == level) {
        ++items.back().width;
      } else {
        items.push_back(MaskItem{true, level, IsUpperLetter(c), 1, 0});
        fieldOpen = true;
      }
      continue;
    }
    fieldOpen = false;
    if (c == '\\') {
      if (++i == mask.size()) {
        end = i;
        return false;
      }
      items.push_back(MaskItem{false, 0, false, 0, mask[i]});
    } else {
      items.push_back(MaskItem{false, 0, false, 0, c});
    }
  }
  end = i;
  return true;
}

// The items of a valid mask: each level in one run only.
bool ReadValidMask(std::string_view mask, int pos, std::vector<MaskItem>& items, std::size_t& end) {
  if (!ReadMask(mask, pos, items, end)) return false;
  std::bitset<MaxWorkgroupCodes> used;
  for (const MaskItem& item : items) {
    if (!item.field) continue;
    if (used.test(static_cast<std::size_t>(item.level))) return false;
    used.set(static_cast<std::size_t>(item.level));
  }
  return true;
}

// The platform's string-to-integer with a default: leading blanks, an
// optional sign and digits to the end, within 32 bits.
std::int32_t TextToIntDef(std::string_view text, std::int32_t fallback) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i == text.size()) return fallback;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return fallback;
    value = value * 10 + (text[i] - '0');
    if (value > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1) return fallback;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return fallback;
  return static_cast<std::int32_t>(value);
}

bool OnlyOf(std::string_view text, char c) {
  return std::all_of(text.begin(), text.end(), [c](char x) { return x == c; });
}

void CloseField(TWORKGROUPDESCRIPTOR& descriptor, int level, std::uint32_t flags, std::string text, int scanFlags) {
  if ((scanFlags & swAllowWildcards) && !text.empty()) {
    const bool numberForm = (flags & wlCodeForm) == 0;
    if (OnlyOf(text, '?') || (numberForm && OnlyOf(text, '0'))) flags |= wlWildcard;
  }
  auto& entry = descriptor.Levels[static_cast<std::size_t>(level)];
  entry.Flags = flags;
  entry.Text = std::move(text);
}

bool AcceptsCharacter(char c, bool codeForm, int flags) {
  if (c == '?' && !(flags & swAllowWildcards)) return false;
  if (codeForm) return c >= ' ' && c <= '~';
  return c == ' ' || (c >= '0' && c <= '9') || c == '?';
}

// "Home" alone, blanks around it: steps pos over the word and the blanks after.
bool ScanHome(std::string_view text, std::size_t& i) {
  std::string_view rest = text.substr(i);
  const std::size_t last = rest.find_last_not_of(' ');
  rest = last == std::string_view::npos ? std::string_view() : rest.substr(0, last + 1);
  if (!LocaleSameText(rest, SHome)) return false;
  while (i < text.size() && static_cast<unsigned char>(text[i]) > ' ') ++i;
  while (i < text.size() && text[i] == ' ') ++i;
  return true;
}

}  // namespace

int WorkgroupLevelOfLetter(char c) {
  // L D C A B E F G H I J K M are levels 0..12; N..Z follow as 13..25.
  static constexpr std::string_view kFirstLetters = "LDCABEFGHIJKM";
  const char upper = AsciiUpper(c);
  if (upper < 'A' || upper > 'Z') return -1;
  const std::size_t index = kFirstLetters.find(upper);
  if (index != std::string_view::npos) return static_cast<int>(index);
  return 13 + (upper - 'N');
}

bool ScanWorkgroupOrder(std::string_view mask, int& pos, TWORKGROUPORDER& order) {
  order = TWORKGROUPORDER{};
  std::vector<MaskItem> items;
  std::size_t end = 0;
  const bool valid = ReadValidMask(mask, pos, items, end);
  for (const MaskItem& item : items) {
    if (!item.field) continue;
    if (order.Count == MaxWorkgroupCodes) break;
    order.Levels[static_cast<std::size_t>(order.Count++)] = item.level | (item.codeForm ? woCodeForm : 0);
  }
  pos = static_cast<int>(end) + 1;
  return valid;
}

bool EscapeWorkgroupMask(std::string_view mask, int levels, std::string& out) {
  out.clear();
  for (std::size_t i = FirstNonBlank(mask, 1); i < mask.size(); ++i) {
    const char c = mask[i];
    if (c == '\\') {
      if (i + 1 == mask.size()) return false;
      out += c;
      out += mask[++i];
      continue;
    }
    const int level = WorkgroupLevelOfLetter(c);
    if (level >= 0 && level >= levels) out += '\\';
    out += c;
  }
  int pos = 1;
  TWORKGROUPORDER order;
  return ScanWorkgroupOrder(out, pos, order);
}

bool ScanWorkgroup(std::string_view text, std::string_view mask, int& pos, TWORKGROUPDESCRIPTOR& descriptor,
                   int flags) {
  descriptor = TWORKGROUPDESCRIPTOR{};
  if (mask.empty()) return false;
  std::size_t t = FirstNonBlank(text, pos);
  pos = static_cast<int>(t) + 1;
  if (ScanHome(text, t)) {
    pos = static_cast<int>(t) + 1;
    descriptor.Flags = wdHome;
    for (auto& level : descriptor.Levels) level.Flags = wlWildcard;
    return true;
  }

  std::vector<MaskItem> items;
  std::size_t end = 0;
  if (!ReadMask(mask, 1, items, end)) return false;
  std::bitset<MaxWorkgroupCodes> used;
  for (const MaskItem& item : items) {
    if (!item.field) {
      if (t == text.size() || AsciiUpper(text[t]) != AsciiUpper(item.literal)) return false;
      pos = static_cast<int>(++t) + 1;
      continue;
    }
    if (used.test(static_cast<std::size_t>(item.level))) return false;
    used.set(static_cast<std::size_t>(item.level));
    std::string typed;
    for (int k = 0; k < item.width; ++k) {
      if (t == text.size() || !AcceptsCharacter(text[t], item.codeForm, flags)) return false;
      typed += text[t];
      pos = static_cast<int>(++t) + 1;
    }
    CloseField(descriptor, item.level, wlPresent | (item.codeForm ? wlCodeForm : 0), std::move(typed), flags);
  }
  return true;
}

std::string WorkgroupFormat(const TWORKGROUPDESCRIPTOR& descriptor, std::string_view mask, int flags) {
  std::vector<MaskItem> items;
  std::size_t end = 0;
  if (!ReadValidMask(mask, 1, items, end)) return {};
  if (descriptor.Flags & wdHome) return std::string(SHome);

  std::string result;
  std::string pending;
  bool literalLast = false;
  for (const MaskItem& item : items) {
    if (!item.field) {
      if (!literalLast) pending.clear();
      pending += item.literal;
      literalLast = true;
      continue;
    }
    const auto& level = descriptor.Levels[static_cast<std::size_t>(item.level)];
    if (!(level.Flags & wlPresent)) return (flags & wfKeepBeforeMissing) ? result : std::string();
    if (literalLast) result += pending;
    literalLast = false;
    const auto width = static_cast<std::size_t>(item.width);
    if (level.Flags & wlWildcard) {
      result.append(width, item.codeForm ? SCodeWildCard[0] : SNumberWildCard[0]);
    } else if (item.codeForm) {
      const std::string_view shown = Utf8Cut(level.Text, width);
      result += shown;
      result.append(width - shown.size(), ' ');
    } else {
      result += Format("%.*d", item.width, TextToIntDef(level.Text, 0));
    }
  }
  if (literalLast) result += pending;
  return result;
}

TWORKGROUP EncodeWorkgroup(std::span<const std::uint16_t> codes) {
  TWORKGROUP record;
  record.Count = MaxWorkgroupCodes;
  const std::size_t count = std::min<std::size_t>(codes.size(), MaxWorkgroupCodes);
  std::copy_n(codes.begin(), count, record.Codes.begin());
  return record;
}

}  // namespace korvane
