#pragma once
// The exceptions of the two SMTP clients. Each namespace has its own family
// with the same names and texts; the shared code raises through a Raiser.
#include <cstdint>
#include <exception>
#include <string>

#include "foundation/core/exception.h"

namespace korvane::mail {

enum class SmtpFailure { General, Protocol, Winsockets, InvalidAddress, Base64, InvalidMessage, SecureChannel, Auth };

/// Raises the family's exception of one client. For Protocol and Auth the
/// detail fills "SMTP: %s" / "AUTH: %s"; for SecureChannel it names the call
/// and code is the status; for Winsockets code is the socket error.
using Raiser = void (*)(SmtpFailure failure, const std::string& detail, std::uint32_t code);

/// Raises through a client's raiser (which never returns).
[[noreturn]] inline void Fail(Raiser raise, SmtpFailure failure, const std::string& detail, std::uint32_t code) {
  raise(failure, detail, code);
  std::terminate();
}

}  // namespace korvane::mail

#define KORVANE_SMTP_EXCEPTIONS                                                  \
  class KORVANE_API ESmtpException : public Exception {                          \
   public:                                                                       \
    using Exception::Exception;                                                  \
    ~ESmtpException() override;                                                  \
  };                                                                             \
  KORVANE_DECLARE_EXCEPTION(ESmtpProtocol, ESmtpException);                      \
  KORVANE_DECLARE_EXCEPTION(ESmtpInvalidAddress, ESmtpException);                \
  KORVANE_DECLARE_EXCEPTION(ESmtpBase64, ESmtpException);                        \
  KORVANE_DECLARE_EXCEPTION(ESmtpInvalidMessage, ESmtpException);                \
  /* "A socket error %d occurred." with the socket error number. */              \
  class KORVANE_API ESmtpWinsockets : public ESmtpException {                    \
   public:                                                                       \
    explicit ESmtpWinsockets(int code);                                          \
    ~ESmtpWinsockets() override;                                                 \
    int ErrorCode() const noexcept { return code_; }                             \
                                                                                 \
   private:                                                                      \
    int code_;                                                                   \
  };                                                                             \
  /* "SSPI: %s failed with error 0x%.8x" with the failing call and status. */    \
  class KORVANE_API ESmtpSecureChannel : public ESmtpException {                 \
   public:                                                                       \
    ESmtpSecureChannel(const std::string& call, std::uint32_t status);          \
    ~ESmtpSecureChannel() override;                                              \
    std::uint32_t Status() const noexcept { return status_; }                    \
                                                                                 \
   private:                                                                      \
    std::uint32_t status_;                                                       \
  };                                                                             \
  [[noreturn]] KORVANE_API void RaiseSmtp(mail::SmtpFailure failure, const std::string& detail, std::uint32_t code)

namespace korvane::SMTP {
KORVANE_SMTP_EXCEPTIONS;
/// Authentication failures: "AUTH: %s", or an SSPI text for a failed step.
KORVANE_DECLARE_EXCEPTION(ESmtpAuth, ESmtpException);
}  // namespace korvane::SMTP

namespace korvane::SMTPSSL {
KORVANE_SMTP_EXCEPTIONS;
}  // namespace korvane::SMTPSSL

#undef KORVANE_SMTP_EXCEPTIONS
