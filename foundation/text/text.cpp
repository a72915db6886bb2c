#include "foundation/text/text.h"

#include <locale.h>
#include <wctype.h>

#include <cstdint>

#include "foundation/core/exception.h"

namespace korvane {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// One UTF-8 sequence at text[pos]; a malformed byte is answered as itself
// (0xDC00 + byte, outside the valid range) and consumes one byte.
char32_t DecodeAt(std::string_view text, size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  size_t length = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
  } else {
    ++pos;
    return 0xDC00 + lead;
  }
  if (pos + length > text.size()) {
    ++pos;
    return 0xDC00 + lead;
  }
  for (size_t i = 1; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[pos + i]);
    if (!IsContinuation(c)) {
      ++pos;
      return 0xDC00 + lead;
    }
    value = (value << 6) | (c & 0x3F);
  }
  pos += length;
  return value;
}

void Encode(char32_t c, std::string& out) {
  if (c >= 0xDC80 && c <= 0xDCFF) {  // a malformed byte kept as it was
    out.push_back(static_cast<char>(c - 0xDC00));
  } else if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Case mapping through an explicit UTF-8 locale object; the process locale is
// never consulted. Falls back to ASCII mapping when no UTF-8 locale exists.
locale_t Utf8Locale() {
  static locale_t locale = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return l;
  }();
  return locale;
}

char32_t FoldLower(char32_t c) {
  if (c < 0x80) return static_cast<char32_t>(AsciiLower(static_cast<char>(c)));
  if (c >= 0xDC80 && c <= 0xDCFF) return c;
  if (locale_t l = Utf8Locale()) return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), l));
  return c;
}

char32_t FoldUpper(char32_t c) {
  if (c < 0x80) return static_cast<char32_t>(AsciiUpper(static_cast<char>(c)));
  if (c >= 0xDC80 && c <= 0xDCFF) return c;
  if (locale_t l = Utf8Locale()) return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), l));
  return c;
}

template <typename Map>
std::string MapText(std::string_view text, Map map) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) Encode(map(DecodeAt(text, pos)), out);
  return out;
}

}  // namespace

std::string_view Utf8Cut(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  size_t cut = maxBytes;
  // Step back over continuation bytes to the lead byte of the split sequence.
  while (cut > 0 && IsContinuation(static_cast<unsigned char>(text[cut]))) --cut;
  return text.substr(0, cut);
}

std::string AsciiUpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

std::string AsciiLowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

int AsciiCompareNoCase(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(AsciiUpper(a[i]));
    const auto cb = static_cast<unsigned char>(AsciiUpper(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

int LocaleCompareText(std::string_view a, std::string_view b, bool ignoreCase) {
  size_t pa = 0, pb = 0;
  while (pa < a.size() && pb < b.size()) {
    char32_t ca = DecodeAt(a, pa);
    char32_t cb = DecodeAt(b, pb);
    if (ignoreCase) {
      ca = FoldLower(ca);
      cb = FoldLower(cb);
    }
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (pa >= a.size() && pb >= b.size()) return 0;
  return pa >= a.size() ? -1 : 1;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
        throw EConvertError("Text is not valid UTF-16");
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      throw EConvertError("Text is not valid UTF-16");
    }
    Encode(c, out);
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    char32_t c = DecodeAt(text, pos);
    if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
    if (c >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

std::string LocaleUpperCase(std::string_view text) { return MapText(text, FoldUpper); }
std::string LocaleLowerCase(std::string_view text) { return MapText(text, FoldLower); }

}  // namespace korvane
