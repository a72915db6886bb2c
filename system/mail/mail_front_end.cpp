#include "system/mail/mail_front_end.h"

#include "database/credential_cipher.h"
#include "foundation/collections/str_arrays.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/core/trace.h"
#include "system/core/qelsys_intf.h"
#include "system/mail/simple_mapi.h"
#include "system/mail/smtp_message.h"

namespace korvane::mail {
namespace {

constexpr const char* kSystemKey = "Korvane\\System";
constexpr std::int32_t kSettingText = 1, kSettingBoolean = 3;
constexpr int kExactBytes = 2;

std::string ReadText(IQelSys& system, const char* name, const std::string& otherwise = {}) {
  Variant value;
  system.GetAppReg(kSystemKey, kSettingText, name, Variant(otherwise), value);
  return value.AsString();
}

bool ReadFlag(IQelSys& system, const char* name) {
  Variant value;
  system.GetAppReg(kSystemKey, kSettingBoolean, name, Variant(false), value);
  return value.AsBoolean();
}

bool IsBlank(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) > ' ') return false;
  return true;
}

TSTRINGARRAY RecipientPieces(const std::string& recipients) {
  TSTRINGARRAY pieces;
  SplitString(recipients, ";", -1, kExactBytes, pieces);
  return pieces;
}

// The trace line of a message: who, what about and how long; the body itself
// may hold a new password and never reaches a trace.
void TraceMessage(const MailRequest& request) {
  DebugOut(Format("eMail %s %s %s", request.recipients.c_str(), request.subject.c_str(),
                  (std::to_string(request.body.size()) + " bytes").c_str()));
}

template <typename Message>
void AddParts(Message& message, const MailRequest& request) {
  message.SetSubject(request.subject);
  message.AddBody(SMTP::CreateTextAttachment(request.body, "text/plain", BodyCharset(request.body)));
  if (!request.attachmentPath.empty()) message.AddAttachment(SMTP::CreateFileAttachment(request.attachmentPath));
}

std::shared_ptr<SMTP::ISmtpAddress> Address(const std::string& text) { return SMTP::CreateSmtpAddress(text, text); }

// Sends by the SASL client; the connection is closed also when sending fails.
void SendBySmtp(IQelSys& system, const MailRequest& request, const SmtpOptions& options) {
  const std::string server = ReadText(system, "SMTPServer");
  const std::string account = ReadText(system, "SMTPAccount");
  const std::string password = OpenMailPassword(ReadText(system, "SMTPPassword"), "SMTPPassword");
  const std::string sender = ReadText(system, "SMTPSender");
  std::string source = ReadText(system, "SMTPSource");
  if (!IsBlank(request.source)) source = request.source;

  const auto message = SMTP::CreateSmtpMessage();
  message->AddAddress(Address(source), SMTP::akFrom);
  for (const std::string& piece : RecipientPieces(request.recipients)) message->AddAddress(Address(piece), SMTP::akTo);
  if (!IsBlank(sender)) message->AddAddress(Address(sender), SMTP::akSender);
  AddParts(*message, request);
  TraceMessage(request);

  const auto client = SMTP::CreateSmtpServer(options);
  try {
    client->ConnectWithPassword(server, account, password, false);
    client->SendMessage(message);
  } catch (...) {
    client->Disconnect();
    throw;
  }
  client->Disconnect();
  DebugOut("eMail Completed.");
}

}  // namespace

std::string BodyCharset(std::string_view body) {
  for (const char c : body)
    if (static_cast<unsigned char>(c) > 0x7F) return "utf-8";
  return "us-ascii";
}

std::string OpenMailPassword(std::string_view stored, const char* valueName) {
  std::string clear;
  if (!OpenCredential(stored, clear))
    RaiseFormat("The stored \"%s\" cannot be opened with the key of %s", valueName, kCredentialKeySetting);
  return clear;
}

bool SendEMail(IQelSys& system, const MailRequest& request, const SmtpOptions& options) {
  if (ReadFlag(system, "SMTPSSL") && request.technology == kMailBySmtp) return SendViaSMTP(system, request, options);
  return SendMail(system, request, options);
}

bool SendMail(IQelSys& system, const MailRequest& request, const SmtpOptions& options) {
  try {
    if (request.technology == kMailBySmtp) {
      SendBySmtp(system, request, options);
      return true;
    }
    if (request.technology == kMailNone) return true;
    const std::string profile = ReadText(system, "EmailProfile", "KorvaneEmail");
    const std::string password = OpenMailPassword(ReadText(system, "EmailPassword"), "EmailPassword");
    return SendViaMapi(system, request.uiParameter, profile, password, request.recipients, request.subject,
                       request.body, request.attachmentPath);
  } catch (...) {
    RaiseChained("Send eMail");
  }
}

bool SendViaSMTP(IQelSys& system, const MailRequest& request, const SmtpOptions& options) {
  try {
    if (request.technology != kMailBySmtp) RaiseFormat("Unsupportd email technology %d", request.technology);
    const std::string server = ReadText(system, "SMTPServer");
    const std::string account = ReadText(system, "SMTPAccount");
    const std::string password = OpenMailPassword(ReadText(system, "SMTPPassword"), "SMTPPassword");
    const std::string source = ReadText(system, "SMTPSource");

    const auto message = SMTPSSL::CreateSmtpMessage();
    try {
      message->AddAddress(Address(source), SMTP::akFrom);
    } catch (const std::exception&) {
      RaiseFormat("\"%s\" is an invalid address for SMTP Source", source.c_str());
    }
    for (const std::string& piece : RecipientPieces(request.recipients)) {
      if (IsBlank(piece)) continue;
      try {
        message->AddAddress(Address(piece), SMTP::akTo);
      } catch (const std::exception&) {
        RaiseFormat("\"%s\" is an invalid address for SMTP Recipient", piece.c_str());
      }
    }
    AddParts(*message, request);
    TraceMessage(request);

    const auto client = SMTPSSL::CreateSmtpServer(options);
    try {
      client->ConnectWithPassword(server, account, password, false);
    } catch (const std::exception& e) {
      DebugOut(Format("SMTPServer.Connect %s", e.what()));
      throw;
    }
    try {
      client->SendMessage(message);
    } catch (const std::exception& e) {
      DebugOut(Format("SMTPServer.SendMessage %s", e.what()));
      client->Disconnect();
      throw;
    }
    client->Disconnect();
    return true;
  } catch (...) {
    RaiseChained("SendViaSMTP");
  }
}

}  // namespace korvane::mail
