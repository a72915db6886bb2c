#pragma once
// The two SMTP clients: SMTP (with the SASL mechanisms) and SMTPSSL (PLAIN
// or LOGIN from a name and password). Both share one dialogue.
#include <cstdint>
#include <memory>
#include <string>

#include "system/mail/smtp_errors.h"
#include "system/mail/smtp_intf.h"

namespace korvane::mail {

class SmtpDialogue;

/// Settings of a client. The time limits make a silent server end in a
/// socket time-out (10060) instead of blocking its caller for ever; caFile
/// (PEM roots) replaces the system's trusted roots when not empty;
/// allowClearPassword lets PLAIN and LOGIN run on a connection without TLS.
struct SmtpOptions {
  std::uint32_t connectMs = 60000;
  std::uint32_t ioMs = 60000;
  std::string caFile;
  bool allowClearPassword = false;
};
}  // namespace korvane::mail

namespace korvane::SMTP {

/// Credentials from a user text ("domain\\name", optionally "<<MECH>>" before
/// the name to force a mechanism) and a password.
class KORVANE_API CSmtpCredentials : public ISmtpUserCredentials {
 public:
  CSmtpCredentials(const std::string& user, std::string password);
  ~CSmtpCredentials() override;
  int GetPriority(const std::string& mechanism, int defaultPriority) const override;
  std::string GetUserName() const override { return userName_; }
  std::string GetDomain() const override { return domain_; }
  std::string GetPassword() const override { return password_; }

 private:
  std::string userName_;
  std::string domain_;
  std::string password_;
  std::string forced_;
};

class KORVANE_API CSmtpServer : public ISmtpServer {
 public:
  explicit CSmtpServer(const mail::SmtpOptions& options = {});
  ~CSmtpServer() override;
  void Connect(const std::string& server, bool implicitTls) override;
  void ConnectWithPassword(const std::string& server, const std::string& userName, const std::string& password,
                           bool implicitTls) override;
  void ConnectWithCredentials(const std::string& server, const std::shared_ptr<ISmtpCredentials>& credentials,
                              bool implicitTls) override;
  void SendMessage(const std::shared_ptr<ISmtpMessage>& message) override;
  void Disconnect() override;

 private:
  std::unique_ptr<mail::SmtpDialogue> dialogue_;
};

KORVANE_API std::shared_ptr<ISmtpServer> CreateSmtpServer(const mail::SmtpOptions& options = {});

}  // namespace korvane::SMTP

namespace korvane::SMTPSSL {

class KORVANE_API CSmtpServer : public ISmtpServer {
 public:
  explicit CSmtpServer(const mail::SmtpOptions& options = {});
  ~CSmtpServer() override;
  void Connect(const std::string& server, bool implicitTls) override;
  void ConnectWithPassword(const std::string& server, const std::string& userName, const std::string& password,
                           bool implicitTls) override;
  void SendMessage(const std::shared_ptr<ISmtpMessage>& message) override;
  void Disconnect() override;

 private:
  std::unique_ptr<mail::SmtpDialogue> dialogue_;
};

KORVANE_API std::shared_ptr<ISmtpServer> CreateSmtpServer(const mail::SmtpOptions& options = {});

}  // namespace korvane::SMTPSSL
