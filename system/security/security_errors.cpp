#include "system/security/security_errors.h"

#include <new>

namespace korvane {

ESecurity::ESecurity(std::uint32_t errorCode)
    : Exception(win::ErrorMessage(errorCode == 0x80070005 ? win::kErrorAccessDenied : errorCode)), errorCode_(errorCode) {}
ESecurity::~ESecurity() = default;
KORVANE_DEFINE_EXCEPTION(ESecurityInvalidFunction);
KORVANE_DEFINE_EXCEPTION(ESecurityAccess);
KORVANE_DEFINE_EXCEPTION(ESecurityNotSupported);
KORVANE_DEFINE_EXCEPTION(ESecurityInvalidArg);
KORVANE_DEFINE_EXCEPTION(ESecurityBufferOverflow);

void RaiseSecurityError(std::uint32_t code) {
  switch (code) {
    case 1: throw ESecurityInvalidFunction(code);
    case 5:
    case 0x80070005: throw ESecurityAccess(code);
    case 14: throw std::bad_alloc();
    case 50: throw ESecurityNotSupported(code);
    case 87: throw ESecurityInvalidArg(code);
    case 111: throw ESecurityBufferOverflow(code);
    default: throw ESecurity(code);
  }
}

CSecurity::~CSecurity() = default;

}  // namespace korvane
