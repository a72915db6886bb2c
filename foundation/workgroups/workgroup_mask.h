#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/core/api.h"
#include "foundation/workgroups/workgroup.h"

// The workgroup mask language. A mask is read from its first non-blank
// character: a letter names a level (L D C A B E F G H I J K M, then N..Z, are
// levels 0..25), a run of one level's letter in either case is one field as
// wide as the run, an upper-case first letter shows the level's code and a
// lower-case one its number; "\" makes the next character a literal and every
// other character is a literal. A level may appear as one run only, so
// "lll-DDD-cc" reads 001-PRD-05. Scanners take a 1-based position that they
// advance; they answer false and leave partly filled records on failure.

namespace korvane {

/// Texts the editors show: the home workgroup, and a wildcard character of a
/// code field and of a number field.
inline constexpr std::string_view SHome = "Home";
inline constexpr std::string_view SCodeWildCard = "?";
inline constexpr std::string_view SNumberWildCard = "0";

// Flags of a TWORKGROUPDESCRIPTOR and of its levels.
inline constexpr std::uint32_t wdHome = 0x1;             ///< descriptor: the home workgroup
inline constexpr std::uint32_t wlWildcard = 0x1;         ///< level: any workgroup
inline constexpr std::uint32_t wlPresent = 0x2;          ///< level: present in the mask
inline constexpr std::uint32_t wlCodeForm = 0x10000000;  ///< level: written in its code form

// Flags of ScanWorkgroup and of WorkgroupFormat.
inline constexpr int swAllowWildcards = 1;     ///< ScanWorkgroup: "?" (and "0" in numbers) mean any
inline constexpr int wfKeepBeforeMissing = 1;  ///< WorkgroupFormat: keep what came before a missing level

/// A workgroup as scanned or to be formatted: per level its flags and the
/// characters typed for it.
struct TWORKGROUPDESCRIPTOR {
  struct Level {
    std::uint32_t Flags = 0;
    std::string Text;
    friend bool operator==(const Level&, const Level&) = default;
  };
  std::uint32_t Flags = 0;
  std::array<Level, MaxWorkgroupCodes> Levels{};
  friend bool operator==(const TWORKGROUPDESCRIPTOR&, const TWORKGROUPDESCRIPTOR&) = default;
};

/// Level entry bit of TWORKGROUPORDER: the field shows the code (upper case).
inline constexpr std::int32_t woCodeForm = 0x20;
inline constexpr std::int32_t woLevelMask = 0x1F;

/// The fields of a mask in mask order: each the level index (0..25), plus
/// woCodeForm for a field in code form.
struct TWORKGROUPORDER {
  std::int32_t Count = 0;
  std::array<std::int32_t, MaxWorkgroupCodes> Levels{};
  friend bool operator==(const TWORKGROUPORDER&, const TWORKGROUPORDER&) = default;
};

/// Stored size of a TWORKGROUPORDER.
inline constexpr std::size_t TWorkgroupOrderRecordSize = 108;

/// Writes the record in its stored little-endian form.
KORVANE_API std::array<std::uint8_t, TWorkgroupOrderRecordSize> EncodeTWorkgroupOrderRecord(
    const TWORKGROUPORDER& record);
/// Reads a stored record of exactly TWorkgroupOrderRecordSize bytes: Count
/// 0..26 and each counted entry a level index 0..25 with at most woCodeForm
/// added. Throws EConvertError naming the offset, what was expected and what
/// was found.
KORVANE_API TWORKGROUPORDER DecodeTWorkgroupOrderRecord(std::span<const std::uint8_t> bytes);

/// The level index of a mask letter (either case), or -1 for any other character.
KORVANE_API int WorkgroupLevelOfLetter(char c);

/// Reads the fields of the mask from pos; false for a level used in two runs
/// or a trailing "\". pos ends after the mask.
KORVANE_API bool ScanWorkgroupOrder(std::string_view mask, int& pos, TWORKGROUPORDER& order);

/// Copies the mask from its first non-blank character, turning letters of
/// levels at or beyond `levels` into escaped literals; answers whether the
/// result is a valid mask. "L-D-C-A" with 2 levels gives "L-D-\C-\A".
KORVANE_API bool EscapeWorkgroupMask(std::string_view mask, int levels, std::string& out);

/// Reads workgroup text from pos (1-based) by the mask, one text character per
/// mask character: literals must match (upper-cased), a code field takes
/// printable ASCII, a number field a blank, a digit or "?". The text "Home"
/// (any case, blanks around) is the home workgroup whatever the mask. With
/// swAllowWildcards a field of only "?" (or, in number form, only "0") is a
/// wildcard; without it a "?" fails. An empty mask fails. Text beyond the
/// mask stays unread.
KORVANE_API bool ScanWorkgroup(std::string_view text, std::string_view mask, int& pos, TWORKGROUPDESCRIPTOR& descriptor,
                               int flags);

/// The descriptor as text by the mask: "Home" for the home workgroup, a code
/// field left-justified and padded or cut to its width, a number field
/// zero-padded to at least its width, a wildcard as its width of "?" or "0".
/// Literals show only between, before or after fields that are shown. A bad
/// mask gives ""; so does a level missing from the descriptor, unless
/// wfKeepBeforeMissing keeps what came before it.
KORVANE_API std::string WorkgroupFormat(const TWORKGROUPDESCRIPTOR& descriptor, std::string_view mask, int flags);

/// A record of Count 26 holding the first (at most 26) codes.
KORVANE_API TWORKGROUP EncodeWorkgroup(std::span<const std::uint16_t> codes);

}  // namespace korvane
