#pragma once
// Salted digests of passwords, so that no password is kept in a form that
// gives it back.
#include <string>
#include <string_view>

#include "foundation/core/api.h"

namespace korvane {

/// PBKDF2 rounds of a new digest.
inline constexpr int kPasswordDigestIterations = 600000;
/// The most rounds a stored digest may ask for: a digest text is outside
/// input and its count drives the work of a verification.
inline constexpr int kPasswordDigestMaxIterations = 10000000;

/// PBKDF2-HMAC-SHA256 of the password's bytes with a fresh random 16-byte
/// salt, as a text that names its own scheme:
/// "$pbkdf2-sha256$<iterations>$<salt>$<hash>", salt and 32-byte hash in
/// lower-case hexadecimal; 119 characters with the default rounds, never more
/// than 121. Raises Exception when iterations is outside
/// 1..kPasswordDigestMaxIterations or no random salt can be had.
KORVANE_API std::string MakePasswordDigest(std::string_view password, int iterations = kPasswordDigestIterations);

/// Whether the password gives the digest. False for a wrong password and for
/// any text that is not such a digest (another scheme, a malformed field, a
/// round count out of range). Never raises.
KORVANE_API bool VerifyPasswordDigest(std::string_view password, std::string_view digest) noexcept;

}  // namespace korvane
