#pragma once
// SMTP authentication (RFC 4954): the mechanism table, the authenticators
// and the security-package conversations behind NTLM and Negotiate.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "system/mail/smtp_intf.h"

namespace korvane::mail {

class SmtpDialogue;

/// Status values of a security-package step, as the texts report them.
inline constexpr std::uint32_t kSecOk = 0;
inline constexpr std::uint32_t kSecContinueNeeded = 0x00090312;
inline constexpr std::uint32_t kSecNoCredentials = 0x8009030E;
inline constexpr std::uint32_t kSecPackageNotFound = 0x80090305;
inline constexpr std::uint32_t kSecLogonDenied = 0x8009030C;

/// Who a package authenticates as: a named user, or (none) the process's own
/// logon.
struct SecurityIdentity {
  std::string user;
  std::string domain;
  std::string password;
};

/// One conversation of a security package ("NTLM" or "Negotiate").
class KORVANE_API SecuritySession {
 public:
  virtual ~SecuritySession();
  /// Obtains the credentials; a status with its top bit set is a failure.
  virtual std::uint32_t AcquireCredentials(const SecurityIdentity* identity) = 0;
  /// One step: the server's token in, ours out; kSecOk when the context is
  /// established, kSecContinueNeeded when the server must answer first.
  virtual std::uint32_t Step(const std::vector<std::uint8_t>& input, std::vector<std::uint8_t>& output) = 0;
  /// The security-layer step after an established context (RFC 4752):
  /// the server's wrapped offer in, our wrapped choice (no layer, acting as
  /// the authenticated identity) out. False when the
  /// package has no such step or the offer does not unwrap.
  virtual bool SecurityLayer(const std::vector<std::uint8_t>& offer, std::vector<std::uint8_t>& answer) = 0;
};

/// Makes the session of a package for a server host; answers null when the
/// package is not installed on this machine.
using SecurityPackages =
    std::function<std::unique_ptr<SecuritySession>(const std::string& package, const std::string& host)>;

/// Replaces the packages (tests) and answers the previous ones; an empty
/// function restores the GSS-API packages.
KORVANE_API SecurityPackages SetSecurityPackages(SecurityPackages packages);

/// The exchange of the SMTP client on a connected dialogue: picks a mechanism
/// by the server's list, the connection's protection and the credentials, and
/// runs it to 235. Credentials go over a connection without TLS only when
/// allowClearPassword is set.
void Authenticate(SmtpDialogue& dialogue, const std::shared_ptr<SMTP::ISmtpCredentials>& credentials,
                  const std::string& host, bool allowClearPassword);

/// The basic exchange of the SMTPSSL client: PLAIN, else LOGIN, else none.
void AuthenticateBasic(SmtpDialogue& dialogue, const std::string& userName, const std::string& password,
                       bool allowClearPassword);

/// base64 of the bytes on one line (no line breaks, "=" padding kept).
std::string Base64Line(const std::string& bytes);

}  // namespace korvane::mail
