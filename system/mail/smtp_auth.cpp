#include <algorithm>
#include <mutex>
#include <sstream>

#include "system/mail/base64.h"
#include "system/mail/smtp_auth_internal.h"
#include "system/mail/smtp_dialogue_internal.h"
#include "system/mail/smtp_server.h"

namespace korvane {
namespace mail {

SecuritySession::~SecuritySession() = default;

std::unique_ptr<SecuritySession> GssSession(const std::string& package, const std::string& host);

namespace {

std::mutex packagesLock;
SecurityPackages packages;

std::unique_ptr<SecuritySession> OpenSession(const std::string& package, const std::string& host) {
  std::lock_guard guard(packagesLock);
  return packages ? packages(package, host) : GssSession(package, host);
}

[[noreturn]] void AuthFailure(const std::string& text) { SMTP::RaiseSmtp(SmtpFailure::Auth, text, 0); }

std::string UserString(const SMTP::ISmtpCredentials& credentials) {
  if (!dynamic_cast<const SMTP::ISmtpUserCredentials*>(&credentials)) return {};
  const std::string domain = credentials.GetDomain();
  return domain.empty() ? credentials.GetUserName() : domain + "\\" + credentials.GetUserName();
}

std::vector<std::uint8_t> DecodeChallenge(const std::vector<std::string>& lines) {
  if (lines.size() > 1) SMTP::RaiseSmtp(SmtpFailure::Protocol, "Response data is invalid", 0);
  if (lines.empty()) return {};
  const std::string& line = lines[0];
  std::vector<std::uint8_t> bytes(line.size());
  auto length = static_cast<std::uint32_t>(bytes.size());
  if (!Base64Decode(line.data(), static_cast<std::uint32_t>(line.size()), bytes.data(), 0, length))
    SMTP::RaiseSmtp(SmtpFailure::Protocol, "Response data is invalid", 0);
  bytes.resize(length);
  return bytes;
}

std::string Base64Bytes(const std::vector<std::uint8_t>& bytes) {
  return Base64Line(std::string(bytes.begin(), bytes.end()));
}

/// One mechanism of the exchange.
class Authenticator {
 public:
  explicit Authenticator(std::shared_ptr<SMTP::ISmtpCredentials> credentials) : credentials_(std::move(credentials)) {}
  virtual ~Authenticator() = default;
  virtual std::string GetInitialResponse() { return {}; }
  virtual std::string GetResponse(const std::vector<std::string>&) { return {}; }

 protected:
  std::shared_ptr<SMTP::ISmtpCredentials> credentials_;
};

class PlainAuthenticator : public Authenticator {
 public:
  using Authenticator::Authenticator;
  std::string GetInitialResponse() override {
    return Base64Line(std::string(1, '\0') + UserString(*credentials_) + '\0' + credentials_->GetPassword());
  }
};

class LoginAuthenticator : public Authenticator {
 public:
  using Authenticator::Authenticator;
  std::string GetResponse(const std::vector<std::string>& lines) override {
    if (challenges_ == 3) AuthFailure("Too many challenges");
    ++challenges_;
    const auto bytes = DecodeChallenge(lines);
    const std::string prompt(bytes.begin(), bytes.end());
    if (prompt == "User Name" || prompt == "Username:") return Base64Line(UserString(*credentials_)) + "\r\n";
    if (prompt == "Password" || prompt == "Password:") return Base64Line(credentials_->GetPassword()) + "\r\n";
    AuthFailure("Unknown challenge");
  }

 private:
  int challenges_ = 0;
};

class SecurityAuthenticator : public Authenticator {
 public:
  SecurityAuthenticator(std::shared_ptr<SMTP::ISmtpCredentials> credentials, const char* package, std::string host)
      : Authenticator(std::move(credentials)), package_(package), host_(std::move(host)) {}

  std::string GetResponse(const std::vector<std::string>& lines) override {
    std::vector<std::uint8_t> token;
    if (!session_) {
      session_ = OpenSession(package_, host_);
      if (!session_)
        SMTP::RaiseSmtp(SmtpFailure::SecureChannel, "AcquireCredentialsHandle", kSecPackageNotFound);
      SecurityIdentity identity;
      const bool named = dynamic_cast<const SMTP::ISmtpUserCredentials*>(credentials_.get()) != nullptr;
      if (named) identity = {credentials_->GetUserName(), credentials_->GetDomain(), credentials_->GetPassword()};
      const std::uint32_t status = session_->AcquireCredentials(named ? &identity : nullptr);
      if (status & 0x80000000u) SMTP::RaiseSmtp(SmtpFailure::SecureChannel, "AcquireCredentialsHandle", status);
      Step({}, token);
    } else if (established_) {
      // The context is up: what follows is the security-layer offer.
      if (!session_->SecurityLayer(DecodeChallenge(lines), token))
        SMTP::RaiseSmtp(SmtpFailure::Auth, "InitializeSecurityContext", kSecLogonDenied);
    } else {
      Step(DecodeChallenge(lines), token);
    }
    return token.empty() ? std::string("\r\n") : Base64Bytes(token) + "\r\n";
  }

 private:
  void Step(const std::vector<std::uint8_t>& input, std::vector<std::uint8_t>& token) {
    const std::uint32_t status = session_->Step(input, token);
    if (status != kSecOk && status != kSecContinueNeeded)
      SMTP::RaiseSmtp(SmtpFailure::Auth, "InitializeSecurityContext", status);
    established_ = status == kSecOk;
  }

  const char* package_;
  std::string host_;
  std::unique_ptr<SecuritySession> session_;
  bool established_ = false;
};

enum class Mechanism { Login, Plain, Ntlm, Gssapi };

struct MechanismRow {
  const char* name;
  int plainPriority;
  int tlsPriority;
  Mechanism mechanism;
};

// Lower is preferred; password mechanisms come first only under TLS.
constexpr MechanismRow kMechanisms[] = {
    {"LOGIN", 100, 90, Mechanism::Login},
    {"PLAIN", 100, 90, Mechanism::Plain},
    {"NTLM", 90, 100, Mechanism::Ntlm},
    {"GSSAPI", 90, 100, Mechanism::Gssapi},
};

bool Supports(const MechanismRow& row, const SMTP::ISmtpCredentials& credentials) {
  const bool named = dynamic_cast<const SMTP::ISmtpUserCredentials*>(&credentials) != nullptr;
  const bool logon = dynamic_cast<const SMTP::ISmtpLogonCredentials*>(&credentials) != nullptr;
  const bool sendsPassword = row.mechanism == Mechanism::Login || row.mechanism == Mechanism::Plain;
  return named || (!sendsPassword && logon);
}

std::unique_ptr<Authenticator> MakeAuthenticator(Mechanism mechanism,
                                                 const std::shared_ptr<SMTP::ISmtpCredentials>& credentials,
                                                 const std::string& host) {
  switch (mechanism) {
    case Mechanism::Login: return std::make_unique<LoginAuthenticator>(credentials);
    case Mechanism::Plain: return std::make_unique<PlainAuthenticator>(credentials);
    case Mechanism::Ntlm: return std::make_unique<SecurityAuthenticator>(credentials, "NTLM", host);
    case Mechanism::Gssapi: return std::make_unique<SecurityAuthenticator>(credentials, "Negotiate", host);
  }
  return nullptr;
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

}  // namespace

SecurityPackages SetSecurityPackages(SecurityPackages replacement) {
  std::lock_guard guard(packagesLock);
  std::swap(packages, replacement);
  return replacement;
}

std::string Base64Line(const std::string& bytes) {
  const auto length = static_cast<std::uint32_t>(bytes.size());
  std::string text(Base64EncodedLength(length, Base64NoLineBreaks), '\0');
  auto written = static_cast<std::uint32_t>(text.size());
  Base64Encode(reinterpret_cast<const std::uint8_t*>(bytes.data()), length, text.data(), Base64NoLineBreaks,
               written);
  text.resize(written);
  return text;
}

void Authenticate(SmtpDialogue& dialogue, const std::shared_ptr<SMTP::ISmtpCredentials>& credentials,
                  const std::string& host, bool allowClearPassword) {
  std::string parameters;
  if (!dialogue.FindExtension("AUTH", parameters)) return;
  const std::vector<std::string> words = Words(parameters);
  if (words.empty()) return;
  const bool secure = dialogue.IsSecure();
  const MechanismRow* taken = nullptr;
  int takenPriority = 0;
  for (const std::string& word : words) {
    const auto row = std::find_if(std::begin(kMechanisms), std::end(kMechanisms), [&](const MechanismRow& r) {
      return strcasecmp(r.name, word.c_str()) == 0;
    });
    if (row == std::end(kMechanisms) || !Supports(*row, *credentials)) continue;
    // A password never crosses a connection without TLS unless the site allows it.
    const bool sendsPassword = row->mechanism == Mechanism::Login || row->mechanism == Mechanism::Plain;
    if (sendsPassword && !secure && !allowClearPassword) continue;
    const int p = secure ? row->tlsPriority : row->plainPriority;
    if (p < 0) continue;
    const int q = credentials->GetPriority(row->name, p);
    if (q < 0) continue;
    if (!taken || q < takenPriority) {
      taken = &*row;
      takenPriority = q;
    }
  }
  if (!taken) AuthFailure("The server has no supported authentication methods.");
  auto authenticator = MakeAuthenticator(taken->mechanism, credentials, host);
  const std::string initial = authenticator->GetInitialResponse();
  dialogue.SendText(initial.empty() ? std::string("AUTH ") + taken->name + "\r\n"
                                    : std::string("AUTH ") + taken->name + " " + initial + "\r\n");
  for (;;) {
    const SmtpReply reply = dialogue.ReadReply({334, 235});
    if (reply.code == 235) return;
    const std::string response = authenticator->GetResponse(reply.texts);
    if (response.empty()) AuthFailure("Authentication provider implemented incorrectly.");
    dialogue.SendText(response);
  }
}

void AuthenticateBasic(SmtpDialogue& dialogue, const std::string& userName, const std::string& password,
                       bool allowClearPassword) {
  std::string parameters;
  if (userName.empty() || !dialogue.FindExtension("AUTH", parameters)) return;
  if (!dialogue.IsSecure() && !allowClearPassword) return;
  if (parameters.find(" PLAIN ") != std::string::npos) {
    dialogue.SendText("AUTH PLAIN " + Base64Line(std::string(1, '\0') + userName + '\0' + password) + "\r\n");
    dialogue.Expect(235);
  } else if (parameters.find(" LOGIN ") != std::string::npos) {
    dialogue.SendText("AUTH LOGIN\r\n");
    dialogue.Expect(334);
    dialogue.SendText(Base64Line(userName) + "\r\n");
    dialogue.Expect(334);
    dialogue.SendText(Base64Line(password) + "\r\n");
    dialogue.Expect(235);
  }
}

}  // namespace mail
}  // namespace korvane
