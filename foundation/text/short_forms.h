#pragma once
#include <cstdint>
#include <string>

#include "foundation/core/api.h"

namespace korvane {

/// "Yes" or "No".
KORVANE_API std::string BoolToYesNo(bool value);

/// Decimal text with a leading '-' for negative values.
KORVANE_API std::string LongToStr(std::int32_t value);

/// Cuts text to its first width bytes (never inside a UTF-8 sequence), then
/// puts blanks in front until it is width bytes long. A width of 0 or less
/// leaves an empty text.
KORVANE_API void PadLeft(std::string& text, int width);
/// PadLeft with the given fill byte in place of the blank.
KORVANE_API void PadLeftWith(std::string& text, int width, char fill);

/// Whether bit n (0 = lowest) of word is set; false for n outside 0..15.
KORVANE_API bool WordBitIsSet(int bit, std::uint16_t word);
/// Sets bit n of word; word is left as it is for n outside 0..15.
KORVANE_API void SetWordBit(int bit, std::uint16_t& word);

/// Takes the next comma-separated field off the front of line into field.
/// A field in double quotes may hold commas; a doubled quote is no escape, the
/// first quote after the opening one ends the field. A leading comma (the one
/// left by the previous call) is dropped first, so an empty first field of a
/// line is skipped while an empty field between two commas is answered.
/// Answers false, with field empty, when the line holds no further field or a
/// quoted field is not closed.
KORVANE_API bool NextCsvField(std::string& line, std::string& field);

/// value written with 4 decimals (rounded half up on its 7 significant decimal
/// digits, the locale's decimal separator), blank-padded on the left to at
/// least 6 characters.
KORVANE_API std::string SingleToPaddedFixed4(float value);

}  // namespace korvane
