#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/core/api.h"

// Workgroup values: the seven-level value the system stores, the general
// record that carries up to 26 levels between components, and the small
// conversions, comparisons and texts over them. The mask language that users
// type workgroups in is in workgroup_mask.h.

namespace korvane {

/// Levels the system uses, and levels the text routines and records support.
inline constexpr int WorkgroupLevelCount = 7;
inline constexpr int MaxWorkgroupCodes = 26;

/// The seven-level workgroup value: one number per level, level 1 first;
/// 0 means no workgroup at that level.
using TWorkgroupLevels = std::array<std::int16_t, WorkgroupLevelCount>;

/// A general workgroup record: Count meaningful codes (7 when built from
/// TWorkgroupLevels, 26 when built by EncodeWorkgroup), level 1 first.
struct TWORKGROUP {
  std::int32_t Count = 0;
  std::array<std::uint16_t, MaxWorkgroupCodes> Codes{};
  friend bool operator==(const TWORKGROUP&, const TWORKGROUP&) = default;
};

/// Workgroup identifiers of the host, one per level (index = level), as the
/// pickers collect them: WorkgroupIdNone where nothing is chosen, 0 for the
/// Home entry of a level.
inline constexpr std::uint32_t WorkgroupIdNone = 0xFFFFFFFFu;
struct TLARGEWORKGROUP {
  std::int32_t Count = 0;
  std::array<std::uint32_t, MaxWorkgroupCodes> Ids = [] {
    std::array<std::uint32_t, MaxWorkgroupCodes> ids{};
    ids.fill(WorkgroupIdNone);
    return ids;
  }();
  friend bool operator==(const TLARGEWORKGROUP&, const TLARGEWORKGROUP&) = default;
};

/// Stored size of a TWORKGROUP.
inline constexpr std::size_t TWorkgroupRecordSize = 56;

/// Writes the record in its stored little-endian form.
KORVANE_API std::array<std::uint8_t, TWorkgroupRecordSize> EncodeTWorkgroupRecord(const TWORKGROUP& record);
/// Reads a stored record of exactly TWorkgroupRecordSize bytes with a Count
/// of 0..26; throws EConvertError naming the offset, what was expected and what
/// was found.
KORVANE_API TWORKGROUP DecodeTWorkgroupRecord(std::span<const std::uint8_t> bytes);

/// The first n numbers joined with "-" (through WG2TWorkgroup and
/// TWorkgroupToText, so a negative number shows as its unsigned 16-bit form).
KORVANE_API std::string WorkgroupToText(const TWorkgroupLevels& levels, int n);
/// The first n codes (n at most 26; 0 or less gives "") as unsigned decimal
/// numbers joined with "-"; Count is not consulted.
KORVANE_API std::string TWorkgroupToText(const TWORKGROUP& record, int n);
/// Starts from the default; the k-th "-"-separated part (level 1 first, seven
/// at most) replaces the k-th number when the whole part is a nonzero 16-bit
/// integer. Empty parts, other text, 0 and numbers beyond 16 bits keep the
/// default.
KORVANE_API void TextToWorkgroup(std::string_view text, const TWorkgroupLevels& defaultLevels, TWorkgroupLevels& out);
/// The record cleared, Count 7 and the seven numbers.
KORVANE_API void WG2TWorkgroup(const TWorkgroupLevels& levels, TWORKGROUP& out);
/// The record's first seven codes.
KORVANE_API void TWorkgroup2WG(const TWORKGROUP& record, TWorkgroupLevels& out);
/// The base with every nonzero number of the override put in its place.
KORVANE_API void OverlayWorkgroup(const TWorkgroupLevels& override_, const TWorkgroupLevels& base,
                                  TWorkgroupLevels& out);
/// All seven numbers equal.
KORVANE_API bool SameWorkgroup(const TWorkgroupLevels& a, const TWorkgroupLevels& b);
/// On each of the first n levels (at most 7) the numbers are equal or either is 0.
KORVANE_API bool WorkgroupsCompatible(const TWorkgroupLevels& a, const TWorkgroupLevels& b, int n);
/// On each of the first n levels (at most 7) the mask's number is 0 or equals
/// the workgroup's.
KORVANE_API bool WorkgroupMatches(const TWorkgroupLevels& mask, const TWorkgroupLevels& workgroup, int n);
/// The codes are equal at every index below both records' Count (each taken
/// within 0..26).
KORVANE_API bool SameTWorkgroup(const TWORKGROUP& a, const TWORKGROUP& b);

}  // namespace korvane
