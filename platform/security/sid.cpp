#include "platform/security/sid.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "foundation/core/format.h"
#include "foundation/collections/str_arrays.h"
#include "platform/security/byte_order.h"

namespace korvane::win {
namespace {

struct AliasRow {
  const char* alias;
  const char* text;
};

// Aliases of the descriptor text form for the common well-known SIDs.
constexpr AliasRow kAliases[] = {
    {"WD", "S-1-1-0"},      {"CO", "S-1-3-0"},      {"CG", "S-1-3-1"},      {"NU", "S-1-5-2"},
    {"IU", "S-1-5-4"},      {"SU", "S-1-5-6"},      {"AN", "S-1-5-7"},      {"PS", "S-1-5-10"},
    {"AU", "S-1-5-11"},     {"RC", "S-1-5-12"},     {"SY", "S-1-5-18"},     {"LS", "S-1-5-19"},
    {"NS", "S-1-5-20"},     {"BA", "S-1-5-32-544"}, {"BU", "S-1-5-32-545"}, {"BG", "S-1-5-32-546"},
    {"PU", "S-1-5-32-547"}, {"AO", "S-1-5-32-548"}, {"SO", "S-1-5-32-549"}, {"PO", "S-1-5-32-550"},
    {"BO", "S-1-5-32-551"}, {"RE", "S-1-5-32-552"}, {"RU", "S-1-5-32-554"}, {"RD", "S-1-5-32-555"},
    {"NO", "S-1-5-32-556"},
};

void CheckValid(ByteView sid) {
  if (!IsValidSid(sid)) ThrowWinError(kErrorInvalidParameter);
}

template <typename T>
bool ParseNumber(std::string_view text, T& value, int base) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return error == std::errc() && end == text.data() + text.size();
}

std::optional<Bytes> ParseSidForm(std::string_view text) {
  if (text.size() < 4 || (text[0] != 'S' && text[0] != 's') || text[1] != '-') return std::nullopt;
  TSTRINGARRAY parts;
  SplitString(text.substr(2), "-", -1, 2, parts);
  if (parts.size() < 2 || parts[0] != "1" || parts.size() - 2 > kMaxSubAuthorities) return std::nullopt;
  std::uint64_t authority = 0;
  const std::string_view authorityText = parts[1];
  if (authorityText.size() > 2 && authorityText[0] == '0' && (authorityText[1] == 'x' || authorityText[1] == 'X')) {
    if (!ParseNumber(authorityText.substr(2), authority, 16)) return std::nullopt;
  } else if (!ParseNumber(authorityText, authority, 10)) {
    return std::nullopt;
  }
  if (authority >> 48) return std::nullopt;
  SidAuthority bytes{};
  for (int i = 5; i >= 0; --i, authority >>= 8) bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(authority);
  std::vector<std::uint32_t> subs;
  for (std::size_t i = 2; i < parts.size(); ++i) {
    std::uint32_t value = 0;
    if (!ParseNumber(parts[i], value, 10)) return std::nullopt;
    subs.push_back(value);
  }
  return MakeSid(bytes, subs);
}

}  // namespace

bool IsValidSid(ByteView sid) {
  if (sid.size() < 8 || sid[0] != 1 || sid[1] > kMaxSubAuthorities) return false;
  return sid.size() >= 8 + 4 * static_cast<std::size_t>(sid[1]);
}

std::size_t SidLength(ByteView sid) { return IsValidSid(sid) ? 8 + 4 * static_cast<std::size_t>(sid[1]) : 0; }

Bytes MakeSid(const SidAuthority& authority, std::span<const std::uint32_t> subAuthorities) {
  if (subAuthorities.size() > kMaxSubAuthorities) ThrowWinError(kErrorInvalidParameter);
  Bytes sid(8 + 4 * subAuthorities.size());
  sid[0] = 1;
  sid[1] = static_cast<std::uint8_t>(subAuthorities.size());
  std::copy(authority.begin(), authority.end(), sid.begin() + 2);
  for (std::size_t i = 0; i < subAuthorities.size(); ++i)
    PutLe32(sid.data() + 8 + 4 * i, subAuthorities[i]);
  return sid;
}

SidAuthority SidAuthorityOf(ByteView sid) {
  CheckValid(sid);
  SidAuthority authority;
  std::copy(sid.begin() + 2, sid.begin() + 8, authority.begin());
  return authority;
}

std::uint8_t SubAuthorityCount(ByteView sid) {
  CheckValid(sid);
  return sid[1];
}

std::uint32_t SubAuthority(ByteView sid, std::size_t index) {
  CheckValid(sid);
  if (index >= sid[1]) ThrowWinError(kErrorInvalidParameter);
  return GetLe32(sid.data() + 8 + 4 * index);
}

bool EqualSid(ByteView a, ByteView b) {
  const std::size_t length = SidLength(a);
  return length != 0 && length == SidLength(b) && std::memcmp(a.data(), b.data(), length) == 0;
}

bool EqualPrefixSid(ByteView a, ByteView b) {
  if (!IsValidSid(a) || !IsValidSid(b) || a[1] != b[1]) return false;
  const std::size_t prefix = 8 + 4 * (a[1] == 0 ? 0 : static_cast<std::size_t>(a[1]) - 1);
  return std::memcmp(a.data(), b.data(), prefix) == 0;
}

std::string SidToText(ByteView sid) {
  CheckValid(sid);
  std::string text;
  if (sid[2] != 0 || sid[3] != 0) {
    text = Format("S-%d-0x%.2X%.2X%.2X%.2X%.2X%.2X", 1, sid[2], sid[3], sid[4], sid[5], sid[6], sid[7]);
  } else {
    const std::uint32_t low = static_cast<std::uint32_t>(sid[4]) << 24 | static_cast<std::uint32_t>(sid[5]) << 16 |
                              static_cast<std::uint32_t>(sid[6]) << 8 | sid[7];
    text = Format("S-%d-%u", 1, low);
  }
  for (std::size_t i = 0; i < sid[1]; ++i) text += Format("-%u", GetLe32(sid.data() + 8 + 4 * i));
  return text;
}

std::optional<Bytes> SidFromText(std::string_view text) {
  if (text.size() == 2) {
    for (const auto& row : kAliases)
      if (text == row.alias) return ParseSidForm(row.text);
    return std::nullopt;
  }
  return ParseSidForm(text);
}

std::string SidAlias(ByteView sid) {
  if (!IsValidSid(sid)) return {};
  const std::string text = SidToText(sid);
  for (const auto& row : kAliases)
    if (text == row.text) return row.alias;
  return {};
}

}  // namespace korvane::win
