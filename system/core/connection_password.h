#pragma once
// The "Password" value of a connection definition is kept protected: AES-256-GCM
// under a random key of the registry scope, kept in an owner-only key file
// beside that scope's registry file.
#include <string>
#include <string_view>

#include "foundation/core/api.h"
#include "platform/registry/registry.h"

namespace korvane {

/// The protected text of a password: a mark, then the nonce, the cipher text
/// and the tag in hexadecimal. An empty password stays empty. Makes the
/// scope's key on first use; raises Exception when the key cannot be kept.
KORVANE_API std::string ProtectPassword(win::RegistryScope scope, std::string_view clear);

/// The password of a stored text: a protected one opened with the scope's key;
/// a text without the mark, or one that does not open, as it stands (a
/// definition written by another tool). Never raises.
KORVANE_API std::string UnprotectPassword(win::RegistryScope scope, std::string_view stored) noexcept;

/// The key file of a scope: its registry file with ".key" in place of ".reg".
KORVANE_API std::string PasswordKeyPath(win::RegistryScope scope);

}  // namespace korvane
