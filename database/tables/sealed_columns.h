#pragma once
// Text columns that keep a secret: a password the system passes on is sealed
// (database/credential_cipher.h), one it only checks is a salted digest. The
// clear text never reaches a trace or a message.
#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/core/api.h"

namespace korvane {
class IQelBaseEntry;
}  // namespace korvane

namespace korvane::typed {

/// Stores the sealed form of clear in the column (empty stays empty). Raises
/// Exception naming the column, never the secret, when the sealed form would
/// not fit its capacity characters, or as SealCredential does.
KORVANE_API void SetSealedText(IQelBaseEntry& entry, std::string_view column, std::string_view clear,
                               std::size_t capacity);
/// The clear text of the column: a sealed value opened, a value stored in
/// clear by older data as it stands; empty when it is Null or cannot be
/// opened.
KORVANE_API std::string GetOpenedText(IQelBaseEntry& entry, std::string_view column);
/// Stores the operators' salted digest of the password in the column.
KORVANE_API void SetDigestText(IQelBaseEntry& entry, std::string_view column, std::string_view password);

}  // namespace korvane::typed
