#include "system/mail/smtp_server.h"

#include <strings.h>

#include "system/mail/smtp_auth_internal.h"
#include "system/mail/smtp_dialogue_internal.h"

namespace korvane {
namespace SMTP {

CSmtpCredentials::CSmtpCredentials(const std::string& user, std::string password) : password_(std::move(password)) {
  userName_ = user;
  if (const auto slash = user.find('\\'); slash != std::string::npos) {
    domain_ = user.substr(0, slash);
    userName_ = user.substr(slash + 1);
  }
  if (userName_.rfind("<<", 0) == 0) {
    if (const auto close = userName_.find(">>", 2); close != std::string::npos) {
      forced_ = userName_.substr(2, close - 2);
      userName_ = userName_.substr(close + 2);
    }
  }
}

CSmtpCredentials::~CSmtpCredentials() = default;

int CSmtpCredentials::GetPriority(const std::string& mechanism, int defaultPriority) const {
  if (forced_.empty()) return defaultPriority;
  return strcasecmp(mechanism.c_str(), forced_.c_str()) == 0 ? 0 : -1;
}

CSmtpServer::CSmtpServer(const mail::SmtpOptions& options)
    : dialogue_(std::make_unique<mail::SmtpDialogue>(RaiseSmtp)) {
  dialogue_->SetOptions(options);
}
CSmtpServer::~CSmtpServer() = default;

void CSmtpServer::Connect(const std::string& server, bool implicitTls) {
  ConnectWithCredentials(server, nullptr, implicitTls);
}

void CSmtpServer::ConnectWithPassword(const std::string& server, const std::string& userName,
                                      const std::string& password, bool implicitTls) {
  ConnectWithCredentials(server, userName.empty() ? nullptr : std::make_shared<CSmtpCredentials>(userName, password),
                         implicitTls);
}

void CSmtpServer::ConnectWithCredentials(const std::string& server,
                                         const std::shared_ptr<ISmtpCredentials>& credentials, bool implicitTls) {
  dialogue_->Open(server, implicitTls);
  if (credentials)
    dialogue_->Guarded([&] {
      mail::Authenticate(*dialogue_, credentials, dialogue_->Host(), dialogue_->Options().allowClearPassword);
    });
}

void CSmtpServer::SendMessage(const std::shared_ptr<ISmtpMessage>& message) { dialogue_->SendMessage(message); }

void CSmtpServer::Disconnect() { dialogue_->Close(true); }

std::shared_ptr<ISmtpServer> CreateSmtpServer(const mail::SmtpOptions& options) {
  return std::make_shared<CSmtpServer>(options);
}

}  // namespace SMTP

namespace SMTPSSL {

CSmtpServer::CSmtpServer(const mail::SmtpOptions& options)
    : dialogue_(std::make_unique<mail::SmtpDialogue>(RaiseSmtp)) {
  dialogue_->SetOptions(options);
}
CSmtpServer::~CSmtpServer() = default;

void CSmtpServer::Connect(const std::string& server, bool implicitTls) {
  ConnectWithPassword(server, {}, {}, implicitTls);
}

void CSmtpServer::ConnectWithPassword(const std::string& server, const std::string& userName,
                                      const std::string& password, bool implicitTls) {
  dialogue_->Open(server, implicitTls);
  dialogue_->Guarded([&] {
    mail::AuthenticateBasic(*dialogue_, userName, password, dialogue_->Options().allowClearPassword);
  });
}

void CSmtpServer::SendMessage(const std::shared_ptr<ISmtpMessage>& message) { dialogue_->SendMessage(message); }

void CSmtpServer::Disconnect() { dialogue_->Close(true); }

std::shared_ptr<ISmtpServer> CreateSmtpServer(const mail::SmtpOptions& options) {
  return std::make_shared<CSmtpServer>(options);
}

}  // namespace SMTPSSL
}  // namespace korvane
