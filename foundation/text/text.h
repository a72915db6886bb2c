#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/core/api.h"

namespace korvane {

/// The longest prefix of text of at most maxBytes bytes that does not split a
/// UTF-8 sequence. Widths, pads and cuts of the system count bytes. Never throws.
KORVANE_API std::string_view Utf8Cut(std::string_view text, std::size_t maxBytes);

// ASCII-only case folding: bag names, XML names, SQL identifiers. Bytes outside
// a..z / A..Z are left as they are.
constexpr char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
KORVANE_API std::string AsciiUpperCase(std::string_view text);
KORVANE_API std::string AsciiLowerCase(std::string_view text);
/// <0, 0, >0 comparing byte by byte after folding a..z to A..Z.
KORVANE_API int AsciiCompareNoCase(std::string_view a, std::string_view b);
inline bool AsciiSameText(std::string_view a, std::string_view b) { return AsciiCompareNoCase(a, b) == 0; }

/// Locale-aware comparison of user texts (month names, names in lists): compares
/// Unicode code points of the UTF-8 texts, case-folded when ignoreCase is set.
/// Independent of the process's C locale. Malformed bytes compare by value.
KORVANE_API int LocaleCompareText(std::string_view a, std::string_view b, bool ignoreCase);
inline bool LocaleSameText(std::string_view a, std::string_view b) { return LocaleCompareText(a, b, true) == 0; }
/// Upper / lower case of a UTF-8 text by Unicode simple case mapping.
KORVANE_API std::string LocaleUpperCase(std::string_view text);
KORVANE_API std::string LocaleLowerCase(std::string_view text);

/// UTF-8 of a wide (UTF-16) text, for the few boundaries that fix wide fields.
/// Throws EConvertError on an unpaired surrogate.
KORVANE_API std::string Utf16ToUtf8(std::u16string_view text);
/// UTF-16 of UTF-8 text; a byte that starts no valid character stands for U+FFFD.
KORVANE_API std::u16string Utf8ToUtf16(std::string_view text);

}  // namespace korvane
