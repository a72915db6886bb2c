#pragma once
#include <string>
#include <string_view>

#include "foundation/core/api.h"

namespace korvane::tickline {

struct CipherKeys;

/// The stored form of a dial-up password: enciphered with the dial-up key and
/// written as six-bit text. This hides the password from plain sight only;
/// it is kept because stored settings of earlier installations use it.
/// False when the password is too long (more than 256 bytes).
KORVANE_API bool EncipherStoredPassword(const CipherKeys& keys, std::string_view password, std::string& text);
/// The inverse; false for a text that is not such a form under these keys.
KORVANE_API bool DecipherStoredPassword(const CipherKeys& keys, std::string_view text, std::string& password);

/// Overwrites a plain password before its memory is given back.
KORVANE_API void WipeSecret(std::string& secret);

}  // namespace korvane::tickline
