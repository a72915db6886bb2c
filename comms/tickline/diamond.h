#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "foundation/core/api.h"

namespace korvane::tickline {

/// The legacy block cipher of stored passwords: 128-bit blocks, key-made byte
/// boxes and a bit permutation between ten rounds, with a buffer mode (header
/// block, padding, chaining) and no integrity check. It only keeps the stored
/// forms of earlier installations readable: one shared key, no
/// authentication. Do not use it for anything new.
///
/// Every buffer routine reports through the thread's last error
/// (win::GetLastError): 0, 87 (bad input) or 111 (capacity too small).
class KORVANE_API CDiamond {
 public:
  static constexpr std::uint32_t kBlockSize = 16;
  static constexpr int kRounds = 10;
  using Block = std::array<std::uint8_t, kBlockSize>;
  /// The source of the header block's tick count (milliseconds).
  using TickClock = std::function<std::uint32_t()>;

  CDiamond();
  ~CDiamond();
  CDiamond(const CDiamond&) = delete;
  CDiamond& operator=(const CDiamond&) = delete;

  /// Builds every box from the key; no key leaves the tables cleared.
  void SetKey(const std::uint8_t* key, std::uint32_t length);
  void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const;
  void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const;
  /// The output length (header, text and 1..16 pad bytes); with too small a
  /// capacity the needed length and 111, nothing written.
  std::uint32_t EncryptBuffer(const void* source, std::uint32_t length, std::uint32_t capacity, void* destination);
  /// The plain length; 87 for a malformed buffer or padding, 111 with the
  /// length needed when the capacity is short.
  std::uint32_t DecryptBuffer(const void* source, std::uint32_t length, std::uint32_t capacity, void* destination);

  void SetTickClock(TickClock clock) { tickClock_ = std::move(clock); }
  /// Box r, p (tests).
  const std::uint8_t* Box(int round, int position) const;
  const std::uint8_t* InverseBox(int round, int position) const;

  static Block Permute(const Block& x);
  static Block InversePermute(const Block& x);

 private:
  struct Tables;
  std::uint32_t KeyRand(std::uint32_t max);
  void MakeOneBox(int round, int position);

  std::unique_ptr<Tables> tables_;
  TickClock tickClock_;
  // Key schedule state.
  const std::uint8_t* key_ = nullptr;
  std::uint32_t keyLength_ = 0;
  std::uint32_t keyIndex_ = 0;
  std::uint32_t accumulator_ = 0;
  int previousRound_ = -1;
  int previousPosition_ = 0;
};

/// The 64 characters of six-bit text and their inverse.
class KORVANE_API SixBitAlphabet {
 public:
  /// False when the text is not 64 distinct printable ASCII characters.
  static bool IsValid(std::string_view characters);
  /// Throws std::invalid_argument for an invalid alphabet (never quoting it).
  explicit SixBitAlphabet(std::string_view characters);
  char Character(unsigned value) const { return characters_[value & 63]; }
  /// The six-bit value of a character, or -1 when it is not in the alphabet.
  int Value(char character) const { return inverse_[static_cast<std::uint8_t>(character)]; }

 private:
  std::array<char, 64> characters_{};
  std::array<std::int8_t, 256> inverse_{};
};

inline constexpr std::uint32_t kSixBitFailed = 0xFFFFFFFF;

/// Bytes as printable text: per group of up to three bytes, a header character
/// with their two high bits and one character per byte with its six low bits.
/// A length that is a multiple of three also writes and counts a closing zero
/// byte. Answers the count written, or kSixBitFailed (87, 111).
KORVANE_API std::uint32_t EncodeSixBitText(const SixBitAlphabet& alphabet, const void* source, std::uint32_t length,
                                           char* destination, std::uint32_t capacity);
/// The inverse; a zero character ends the text. kSixBitFailed with 111 when
/// the bytes would pass the capacity, 87 for a character outside the alphabet.
KORVANE_API std::uint32_t DecodeSixBitText(const SixBitAlphabet& alphabet, const char* source, std::uint32_t length,
                                           void* destination, std::uint32_t capacity);

}  // namespace korvane::tickline
