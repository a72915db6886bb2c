#include "foundation/collections/str_arrays.h"

#include <cstring>

#include "foundation/text/text.h"

namespace korvane {
namespace {

std::size_t ResolvedLength(const void* address, std::ptrdiff_t length) {
  if (length < 0) return std::strlen(static_cast<const char*>(address));
  return static_cast<std::size_t>(length);
}

// Bytes of the UTF-8 sequence that starts at text[pos]; one for a zero byte,
// an ASCII byte or a malformed one.
std::size_t CharacterLength(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t length = 1;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
  }
  if (pos + length > text.size()) return 1;
  for (std::size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) return 1;
  return length;
}

// Appends the parts; answers false once maxParts is reached.
class PartCollector {
 public:
  PartCollector(int maxParts, TSTRINGARRAY& parts) : maxParts_(maxParts), parts_(parts) {}
  bool Add(std::string_view part) {
    parts_.emplace_back(part);
    return maxParts_ < 0 || parts_.size() < static_cast<std::size_t>(maxParts_);
  }

 private:
  int maxParts_;
  TSTRINGARRAY& parts_;
};

void SplitByLocale(std::string_view text, std::string_view delimiter, bool ignoreCase, PartCollector& out) {
  // The snapshot carries no collation of its own, so the user's locale and the
  // invariant one compare alike: by code point, case-folded on request.
  std::size_t partStart = 0;
  std::size_t pos = 0;
  while (text.size() - pos >= delimiter.size()) {
    if (LocaleCompareText(text.substr(pos, delimiter.size()), delimiter, ignoreCase) == 0) {
      if (!out.Add(text.substr(partStart, pos - partStart))) return;
      pos += delimiter.size();
      partStart = pos;
    } else {
      pos += CharacterLength(text, pos);
    }
  }
  out.Add(text.substr(partStart));
}

void SplitByBytes(std::string_view text, std::string_view delimiter, PartCollector& out) {
  std::size_t partStart = 0;
  while (partStart < text.size()) {
    const auto* found = static_cast<const char*>(
        FindBytes(text.data() + partStart, static_cast<std::ptrdiff_t>(text.size() - partStart), delimiter.data(),
                  static_cast<std::ptrdiff_t>(delimiter.size())));
    if (found == nullptr) break;
    const auto at = static_cast<std::size_t>(found - text.data());
    if (!out.Add(text.substr(partStart, at - partStart))) return;
    partStart = at + delimiter.size();
  }
  out.Add(text.substr(partStart));
}

}  // namespace

const void* FindBytes(const void* buffer, std::ptrdiff_t bufferLength, const void* pattern,
                      std::ptrdiff_t patternLength) {
  if (buffer == nullptr || pattern == nullptr || bufferLength == 0 || patternLength == 0) return nullptr;
  const std::size_t haystackSize = ResolvedLength(buffer, bufferLength);
  const std::size_t needleSize = ResolvedLength(pattern, patternLength);
  if (haystackSize == 0 || needleSize == 0 || needleSize > haystackSize) return nullptr;

  const auto* haystack = static_cast<const unsigned char*>(buffer);
  for (std::size_t start = 0; start <= haystackSize - needleSize; ++start)
    if (std::memcmp(haystack + start, pattern, needleSize) == 0) return haystack + start;
  return nullptr;
}

void SplitString(std::string_view text, std::string_view delimiter, int maxParts, int mode, TSTRINGARRAY& parts) {
  parts.clear();
  if (maxParts == 0) return;
  try {
    PartCollector out(maxParts, parts);
    if (text.empty() || delimiter.empty()) {
      out.Add(text);
      return;
    }
    switch (mode) {
      case 0:
      case 3:
        SplitByLocale(text, delimiter, true, out);
        break;
      case 1:
      case 4:
        SplitByLocale(text, delimiter, false, out);
        break;
      case 2:
        SplitByBytes(text, delimiter, out);
        break;
      default:
        out.Add(text);
        break;
    }
  } catch (...) {
    parts.clear();
    throw;
  }
}

std::string JoinStrings(std::span<const std::string> strings, std::string_view delimiter) {
  std::string text;
  if (strings.empty()) return text;
  std::size_t total = delimiter.size() * (strings.size() - 1);
  for (const std::string& s : strings) total += s.size();
  text.reserve(total);
  for (std::size_t i = 0; i < strings.size(); ++i) {
    if (i > 0) text += delimiter;
    text += strings[i];
  }
  return text;
}

}  // namespace korvane
