#pragma once
// Credentials that the system must give back in clear (a stored password it
// passes on) are kept sealed at rest: AES-256-GCM under the site's key, which
// lives in an installation setting and never in the database or a trace.
#include <string>
#include <string_view>

#include "foundation/core/api.h"

namespace korvane {

/// The installation setting (an environment variable) holding the key as 64
/// hexadecimal digits.
inline constexpr const char* kCredentialKeySetting = "KORVANE_CREDENTIAL_KEY";

/// The sealed form of a credential: a marker, then the random nonce, the
/// cipher text and the tag in hexadecimal. An empty credential stays empty.
/// Raises Exception (naming the setting, never the credential) when the key
/// setting is missing or malformed or the cipher fails.
KORVANE_API std::string SealCredential(std::string_view clear);

/// Whether the stored text is a sealed credential.
KORVANE_API bool IsSealedCredential(std::string_view stored) noexcept;

/// The credential of a stored text: a sealed one opened with the key, one
/// stored in clear (older data) as it stands. False, clear emptied, when a
/// sealed text cannot be opened (no key, another key, altered text).
KORVANE_API bool OpenCredential(std::string_view stored, std::string& clear) noexcept;

}  // namespace korvane
