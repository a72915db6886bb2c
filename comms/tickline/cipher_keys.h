#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "foundation/core/api.h"
#include "foundation/core/exception.h"

namespace korvane::tickline {

/// The key file could not be used; the message names the file and the fault,
/// never a key or the alphabet.
KORVANE_DECLARE_EXCEPTION(EKeyFile, Exception);

/// The deployment's legacy cipher settings: the dial-up password key, the
/// bridge's service-password key and the six-bit alphabet. They live in one
/// file, private to the process's user, so that values written by an earlier
/// installation stay readable with that installation's keys.
struct KORVANE_API CipherKeys {
  std::array<std::uint8_t, 16> dialupKey{};
  std::array<std::uint8_t, 160> bridgeKey{};
  std::string alphabet;

  CipherKeys() = default;
  CipherKeys(const CipherKeys&) = default;
  CipherKeys& operator=(const CipherKeys&) = default;
  ~CipherKeys();  // wipes the keys
};

/// "cipher.keys" in KORVANE_HOME (else ~/.korvane).
KORVANE_API std::string CipherKeyFilePath();

/// Reads and checks the file: it must exist, belong to the process's user and
/// allow no one else anything (0600 or stricter); the keys must have their
/// exact lengths and the alphabet 64 distinct printable characters. Throws
/// EKeyFile otherwise.
KORVANE_API CipherKeys LoadCipherKeys(const std::string& path = CipherKeyFilePath());

/// Writes a new file with random keys and a random alphabet, mode 0600. Never
/// replaces an existing file (EKeyFile).
KORVANE_API void WriteFreshCipherKeys(const std::string& path = CipherKeyFilePath());

}  // namespace korvane::tickline
