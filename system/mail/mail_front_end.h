#pragma once
// The system's one way to send e-mail: by SMTP with either client, or through
// the workstation's mail client, as the settings under "Korvane\System" say.
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/core/api.h"
#include "system/mail/smtp_server.h"

namespace korvane {
class IQelSys;
}

namespace korvane::mail {

/// The arguments of one message, as SendEMail receives them.
struct MailRequest {
  std::int32_t uiParameter = 0;
  std::int32_t technology = 1;
  std::string recipients;  // separated by ";"
  std::string subject;
  std::string body;
  std::string attachmentPath;
  std::string source;
};

/// Technology numbers of SendEMail; every other number is the mail client.
inline constexpr std::int32_t kMailBySmtp = 1;
inline constexpr std::int32_t kMailNone = 2;

/// "SMTPSSL" set and technology 1: SendViaSMTP; otherwise SendMail.
KORVANE_API bool SendEMail(IQelSys& system, const MailRequest& request, const SmtpOptions& options = {});
/// By the SASL client (technology 1), nothing (2) or the mail client; any
/// failure comes back as "Send eMail [...]".
KORVANE_API bool SendMail(IQelSys& system, const MailRequest& request, const SmtpOptions& options = {});
/// By the basic-authentication client; blank recipients are skipped; any
/// failure comes back as "SendViaSMTP [...]".
KORVANE_API bool SendViaSMTP(IQelSys& system, const MailRequest& request, const SmtpOptions& options = {});

/// The charset a text body is labelled with: "us-ascii" when every byte is
/// 7-bit, else "utf-8".
KORVANE_API std::string BodyCharset(std::string_view body);

/// A mail password as stored under "Korvane\System": sealed ones opened with
/// the site's credential key, others as they stand. Raises Exception naming
/// the value (never its text) when a sealed one cannot be opened.
KORVANE_API std::string OpenMailPassword(std::string_view stored, const char* valueName);

}  // namespace korvane::mail
