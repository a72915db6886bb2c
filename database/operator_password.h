#pragma once
// Operators' passwords as USERS and USERPASS keep them.
#include <string>
#include <string_view>

#include "foundation/core/api.h"
#include "foundation/codecs/password_digest.h"

namespace korvane {

/// The installation setting (an environment variable) that holds the initial
/// password of the default accounts; there is no built-in one.
inline constexpr const char* kInitialOperatorPasswordSetting = "KORVANE_INITIAL_OPERATOR_PASSWORD";

/// The stored form of an operator's password: the salted digest
/// (foundation/codecs/password_digest.h) of the password in upper case (ASCII
/// letters), so that a password is accepted whatever the case typed. Fits the
/// PASSWORD columns of USERS and USERPASS. Raises Exception as
/// MakePasswordDigest does.
KORVANE_API std::string MakeOperatorPasswordDigest(std::string_view password,
                                                   int iterations = kPasswordDigestIterations);

/// Whether the password, in any case, gives the stored digest. False for an
/// empty or malformed digest (the unsalted digests of older databases
/// included). Never raises.
KORVANE_API bool VerifyOperatorPassword(std::string_view password, std::string_view storedDigest) noexcept;

}  // namespace korvane
