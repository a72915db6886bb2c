#include "system/mail/smtp_errors.h"

#include "foundation/core/format.h"

namespace korvane {
namespace mail {
namespace {

std::string SecureChannelText(const std::string& call, std::uint32_t status) {
  return Format("SSPI: %s failed with error 0x%.8x", call.c_str(), status);
}

}  // namespace
}  // namespace mail

#define KORVANE_SMTP_EXCEPTION_BODIES(AuthClass)                                                              \
  ESmtpException::~ESmtpException() = default;                                                                \
  KORVANE_DEFINE_EXCEPTION(ESmtpProtocol);                                                                    \
  KORVANE_DEFINE_EXCEPTION(ESmtpInvalidAddress);                                                              \
  KORVANE_DEFINE_EXCEPTION(ESmtpBase64);                                                                      \
  KORVANE_DEFINE_EXCEPTION(ESmtpInvalidMessage);                                                              \
  ESmtpWinsockets::ESmtpWinsockets(int code)                                                                  \
      : ESmtpException(Format("A socket error %d occurred.", code)), code_(code) {}                           \
  ESmtpWinsockets::~ESmtpWinsockets() = default;                                                              \
  ESmtpSecureChannel::ESmtpSecureChannel(const std::string& call, std::uint32_t status)                      \
      : ESmtpException(mail::SecureChannelText(call, status)), status_(status) {}                             \
  ESmtpSecureChannel::~ESmtpSecureChannel() = default;                                                        \
  void RaiseSmtp(mail::SmtpFailure failure, const std::string& detail, std::uint32_t code) {                  \
    using mail::SmtpFailure;                                                                                  \
    switch (failure) {                                                                                        \
      case SmtpFailure::Protocol: throw ESmtpProtocol("SMTP: " + detail);                                     \
      case SmtpFailure::Winsockets: throw ESmtpWinsockets(static_cast<int>(code));                            \
      case SmtpFailure::InvalidAddress: throw ESmtpInvalidAddress("Invalid address");                         \
      case SmtpFailure::Base64: throw ESmtpBase64("BASE64 encoding failed");                                  \
      case SmtpFailure::InvalidMessage: throw ESmtpInvalidMessage("Invalid message");                         \
      case SmtpFailure::SecureChannel: throw ESmtpSecureChannel(detail, code);                                \
      case SmtpFailure::Auth: throw AuthClass(code ? mail::SecureChannelText(detail, code) : "AUTH: " + detail); \
      case SmtpFailure::General: break;                                                                       \
    }                                                                                                         \
    throw ESmtpException(detail);                                                                             \
  }

namespace SMTP {
KORVANE_SMTP_EXCEPTION_BODIES(ESmtpAuth)
KORVANE_DEFINE_EXCEPTION(ESmtpAuth);
}  // namespace SMTP

namespace SMTPSSL {
// This client has no authentication exceptions of its own.
KORVANE_SMTP_EXCEPTION_BODIES(ESmtpProtocol)
}  // namespace SMTPSSL

}  // namespace korvane
