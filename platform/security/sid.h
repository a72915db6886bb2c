#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/security/win_error.h"

namespace korvane::win {

/// Binary security identifiers in the platform's public layout: revision byte 1,
/// sub-authority count, 6-byte big-endian identifier authority, then the count
/// 32-bit little-endian sub-authorities; at most 15 of them.
inline constexpr std::size_t kMaxSubAuthorities = 15;
inline constexpr std::size_t kMaxSidLength = 8 + 4 * kMaxSubAuthorities;  // 68
using SidAuthority = std::array<std::uint8_t, 6>;

inline constexpr SidAuthority kNullAuthority{0, 0, 0, 0, 0, 0};
inline constexpr SidAuthority kWorldAuthority{0, 0, 0, 0, 0, 1};
inline constexpr SidAuthority kLocalAuthority{0, 0, 0, 0, 0, 2};
inline constexpr SidAuthority kCreatorAuthority{0, 0, 0, 0, 0, 3};
inline constexpr SidAuthority kNtAuthority{0, 0, 0, 0, 0, 5};
inline constexpr SidAuthority kUnixAuthority{0, 0, 0, 0, 0, 22};

/// True when the buffer starts with a whole valid SID.
KORVANE_API bool IsValidSid(ByteView sid);
/// The SID's byte length, 8 + 4 x count; 0 when the buffer holds no valid SID.
KORVANE_API std::size_t SidLength(ByteView sid);
/// A SID of the authority and sub-authorities; more than 15 raise 87.
KORVANE_API Bytes MakeSid(const SidAuthority& authority, std::span<const std::uint32_t> subAuthorities);
KORVANE_API SidAuthority SidAuthorityOf(ByteView sid);
KORVANE_API std::uint8_t SubAuthorityCount(ByteView sid);
/// Sub-authority `index`; 87 unless index < count.
KORVANE_API std::uint32_t SubAuthority(ByteView sid, std::size_t index);
/// Byte-wise equality of two valid SIDs (only their own lengths count).
KORVANE_API bool EqualSid(ByteView a, ByteView b);
/// Equal authority and count and equal sub-authorities but the last.
KORVANE_API bool EqualPrefixSid(ByteView a, ByteView b);

/// "S-1-5-32-544"; an authority of 2^32 or more prints as "S-1-0x" and twelve
/// upper-case hexadecimal digits. 87 for an invalid SID.
KORVANE_API std::string SidToText(ByteView sid);
/// Reads "S-1-..." (decimal or "0x" hexadecimal authority, decimal
/// sub-authorities) or a two-letter alias ("BA", "WD", ...); none for anything
/// else, including more than 15 sub-authorities.
KORVANE_API std::optional<Bytes> SidFromText(std::string_view text);

/// The two-letter alias of a well-known SID, or empty.
KORVANE_API std::string SidAlias(ByteView sid);

}  // namespace korvane::win
