#pragma once
#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/core/api.h"

namespace korvane {

/// A 128-bit interface or class identifier, written "{8-4-4-4-12}" in hex.
/// Interfaces carry theirs as `static constexpr Guid IID = Guid::Parse("{...}")`;
/// a malformed literal there fails to compile.
struct Guid {
  std::uint32_t Data1 = 0;
  std::uint16_t Data2 = 0;
  std::uint16_t Data3 = 0;
  std::array<std::uint8_t, 8> Data4{};

  /// Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (braces required, hex in
  /// either case). In a constant expression a malformed text is a compile error;
  /// at run time it throws EConvertError.
  static constexpr Guid Parse(std::string_view text) {
    auto parsed = TryParse(text);
    if (!parsed) ThrowMalformed(text);
    return *parsed;
  }

  static constexpr std::optional<Guid> TryParse(std::string_view text) {
    if (text.size() != 38 || text.front() != '{' || text.back() != '}') return std::nullopt;
    constexpr int dashes[] = {9, 14, 19, 24};
    for (int d : dashes)
      if (text[static_cast<size_t>(d)] != '-') return std::nullopt;
    Guid g;
    std::uint64_t value = 0;
    if (!Hex(text, 1, 8, value)) return std::nullopt;
    g.Data1 = static_cast<std::uint32_t>(value);
    if (!Hex(text, 10, 4, value)) return std::nullopt;
    g.Data2 = static_cast<std::uint16_t>(value);
    if (!Hex(text, 15, 4, value)) return std::nullopt;
    g.Data3 = static_cast<std::uint16_t>(value);
    constexpr int byteStarts[] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (size_t i = 0; i < 8; ++i) {
      if (!Hex(text, static_cast<size_t>(byteStarts[i]), 2, value)) return std::nullopt;
      g.Data4[i] = static_cast<std::uint8_t>(value);
    }
    return g;
  }

  /// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case.
  KORVANE_API std::string ToString() const;

  /// The 16 bytes as the platform stores them: the first three fields
  /// little-endian, then the eight bytes in order.
  KORVANE_API std::array<std::uint8_t, 16> ToBytes() const;
  KORVANE_API static Guid FromBytes(const std::array<std::uint8_t, 16>& bytes);

  bool IsNull() const { return *this == Guid{}; }

  /// A new random identifier (version 4, variant 1) from the installed
  /// source: the kernel's random bytes unless a test replaced it. Raises
  /// Exception when no random bytes can be had.
  KORVANE_API static Guid New();

  /// Fills 16 bytes with randomness; New() sets the version and variant bits.
  using RandomSource = void (*)(std::array<std::uint8_t, 16>& bytes);
  /// Installs a source (null restores the kernel's) and answers the previous one.
  KORVANE_API static RandomSource SetRandomSource(RandomSource source);

  friend constexpr bool operator==(const Guid&, const Guid&) = default;
  friend constexpr auto operator<=>(const Guid&, const Guid&) = default;

 private:
  static constexpr bool Hex(std::string_view text, size_t start, size_t count, std::uint64_t& out) {
    out = 0;
    for (size_t i = start; i < start + count; ++i) {
      const char c = text[i];
      int digit;
      if (c >= '0' && c <= '9') digit = c - '0';
      else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      else return false;
      out = out * 16 + static_cast<std::uint64_t>(digit);
    }
    return true;
  }
  [[noreturn]] KORVANE_API static void ThrowMalformed(std::string_view text);
};

}  // namespace korvane
