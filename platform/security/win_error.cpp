#include "platform/security/win_error.h"

#include "foundation/core/format.h"

namespace korvane::win {

std::string ErrorMessage(std::uint32_t code) {
  switch (code) {
    case kErrorInvalidFunction: return "Incorrect function.";
    case kErrorFileNotFound: return "The system cannot find the file specified.";
    case kErrorAccessDenied: return "Access is denied.";
    case kErrorInvalidHandle: return "The handle is invalid.";
    case kErrorNotEnoughMemory: return "Not enough memory resources are available to process this command.";
    case kErrorGenFailure: return "A device attached to the system is not functioning.";
    case kErrorNotSupported: return "The request is not supported.";
    case kErrorInvalidParameter: return "The parameter is incorrect.";
    case kErrorInsufficientBuffer: return "The data area passed to a system call is too small.";
    case kErrorNoToken: return "An attempt was made to reference a token that does not exist.";
    case kErrorUnknownRevision: return "The revision level is unknown.";
    case kErrorNoImpersonationToken: return "An attempt has been made to operate on an impersonation token by a thread that is not currently impersonating a client.";
    case kErrorNoSuchPrivilege: return "A specified privilege does not exist.";
    case kErrorLogonFailure: return "The user name or password is incorrect.";
    case kErrorAccountRestriction: return "Account restrictions are preventing this user from signing in.";
    case kErrorNoneMapped: return "No mapping between account names and security IDs was done.";
    case kErrorInvalidAcl: return "The access control list (ACL) structure is invalid.";
    case kErrorInvalidSid: return "The security ID structure is invalid.";
    case kErrorInvalidSecurityDescriptor: return "The security descriptor structure is invalid.";
    case kErrorBadImpersonationLevel: return "Either a required impersonation level was not provided, or the provided impersonation level is invalid.";
    case kErrorBadTokenType: return "The type of the token is inappropriate for its attempted use.";
    case kErrorNoSuchDomain: return "The specified domain either does not exist or could not be contacted.";
    default: return Format("Error %u", code);
  }
}

WinError::WinError(std::uint32_t code) : Exception(ErrorMessage(code)), code_(code) {}
WinError::~WinError() = default;

void ThrowWinError(std::uint32_t code) { throw WinError(code); }

}  // namespace korvane::win
