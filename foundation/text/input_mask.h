#pragma once
#include <string>
#include <string_view>

#include "foundation/core/api.h"

namespace korvane {

/// The kind of one mask position.
enum TWBMASKCHARTYPE {
  mcNone,            ///< past the end of the mask
  mcLiteral,         ///< a fixed character of the value
  mcIntlLiteral,     ///< "/" or ":", the locale's date or time separator
  mcDirective,       ///< "!", "<", ">", "\"
  mcMask,            ///< a required value character: 0 A C L
  mcMaskOpt,         ///< an optional value character: 9 # a c l
  mcFieldSeparator,  ///< ";" before the save flag and the blank character
  mcField,           ///< the save flag or the blank character
};

/// Directives in force at a mask position (a set of these bits).
enum TWBMASKDIRECTIVE : unsigned {
  mdReverseDir = 1u,   ///< the value fills from the right
  mdUpperCase = 2u,
  mdLowerCase = 4u,
  mdLiteralChar = 8u,  ///< the position is a literal
};
using TWBMASKDIRECTIVES = unsigned;

/// An edit mask: which characters of a typed value are required or optional
/// value characters and which are literals, how letters are cased, whether the
/// value fills from the right, whether literals are stored with the value and
/// which character shows an empty position ("!99/99/00;1;_"). Mask positions
/// are 1-based bytes of the mask; value offsets are 0-based bytes of the value.
/// The class only reads its mask.
class KORVANE_API CMask {
 public:
  explicit CMask(std::string mask = {});

  const std::string& Mask() const { return mask_; }

  /// mcNone for a position outside the mask.
  TWBMASKCHARTYPE GetCharType(int maskPos) const;
  TWBMASKDIRECTIVES GetCurrentDirectives(int maskPos) const;
  /// Lays raw value text over the mask: literals inserted (locale separators
  /// for "/" and ":"), missing value characters shown as blank.
  std::string FormatText(std::string_view text, char blank) const;
  /// Whether literals are stored with the value.
  bool GetSave() const;
  /// The character that shows an empty position ("_" unless the mask says).
  char GetBlank() const;
  /// Value characters in mask positions 1..maskPos.
  int MaskToOffset(int maskPos) const;
  /// The mask position of a value offset; -1 past the mask's value length.
  int OffsetToMask(int offset) const;
  /// Whether the value position at offset is a literal.
  bool IsLiteral(int offset) const;
  /// Fits text[start, end) to width characters: padded with pad at its end (at
  /// its start when the mask fills from the right), or cut keeping its first
  /// (last) width characters. Offsets are clamped to the text.
  std::string PadSubField(std::string_view text, int start, char pad, int width, int end) const;
  /// Aligns typed text to the mask: each sub-field between literals is padded
  /// or cut to its mask width, missing literals are added, and spaces at value
  /// positions become pad.
  std::string PadInputLiterals(std::string_view text, char pad) const;

 private:
  bool IsEscaped(int maskPos) const;
  bool IsValuePosition(int maskPos) const;
  std::string LiteralAt(int maskPos) const;
  int ValueLength() const;

  std::string mask_;
};

}  // namespace korvane
