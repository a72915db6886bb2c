#include "platform/security/authenticator.h"

#include <security/pam_appl.h>
#include <string.h>

#include <cstdlib>
#include <mutex>

#include "platform/security/win_error.h"

namespace korvane::win {
namespace {

struct Conversation {
  std::string_view password;
};

// Answers every hidden prompt with the password and every other prompt with
// nothing. PAM frees (and its modules wipe) the answers it is given.
int Converse(int count, const pam_message** messages, pam_response** responses, void* data) {
  if (count <= 0 || count > PAM_MAX_NUM_MSG) return PAM_CONV_ERR;
  auto* answers = static_cast<pam_response*>(std::calloc(static_cast<size_t>(count), sizeof(pam_response)));
  if (!answers) return PAM_BUF_ERR;
  const auto* conversation = static_cast<const Conversation*>(data);
  for (int i = 0; i < count; ++i) {
    if (messages[i]->msg_style != PAM_PROMPT_ECHO_OFF) continue;
    char* copy = static_cast<char*>(std::malloc(conversation->password.size() + 1));
    if (!copy) {
      for (int j = 0; j < i; ++j)
        if (answers[j].resp) ::explicit_bzero(answers[j].resp, strlen(answers[j].resp)), std::free(answers[j].resp);
      std::free(answers);
      return PAM_BUF_ERR;
    }
    memcpy(copy, conversation->password.data(), conversation->password.size());
    copy[conversation->password.size()] = '\0';
    answers[i].resp = copy;
  }
  *responses = answers;
  return PAM_SUCCESS;
}

class PamAuthenticator final : public IAuthenticator {
 public:
  PamAuthenticator(std::string service, std::string configDir)
      : service_(std::move(service)), configDir_(std::move(configDir)) {}

  std::uint32_t Authenticate(std::string_view user, std::string_view password) override {
    const std::string name(user);
    if (name.empty() || name.find('\0') != std::string::npos || password.find('\0') != std::string_view::npos)
      return kErrorLogonFailure;
    Conversation conversation{password};
    const pam_conv conv{Converse, &conversation};
    pam_handle_t* handle = nullptr;
    int status = ::pam_start_confdir(service_.c_str(), name.c_str(), &conv,
                                     configDir_.empty() ? nullptr : configDir_.c_str(), &handle);
    if (status != PAM_SUCCESS) return kErrorLogonFailure;
    status = ::pam_authenticate(handle, PAM_SILENT | PAM_DISALLOW_NULL_AUTHTOK);
    std::uint32_t result = 0;
    if (status != PAM_SUCCESS) {
      result = kErrorLogonFailure;
    } else if ((status = ::pam_acct_mgmt(handle, PAM_SILENT)) != PAM_SUCCESS) {
      result = status == PAM_USER_UNKNOWN || status == PAM_AUTH_ERR ? kErrorLogonFailure : kErrorAccountRestriction;
    }
    ::pam_end(handle, status);
    return result;
  }

 private:
  std::string service_;
  std::string configDir_;
};

std::mutex gMutex;
std::shared_ptr<IAuthenticator> gAuthenticator;

std::shared_ptr<IAuthenticator> DefaultAuthenticator() {
  const char* service = std::getenv(kPamServiceSetting);
  return MakePamAuthenticator(service && *service ? service : "korvane");
}

}  // namespace

IAuthenticator::~IAuthenticator() = default;

std::shared_ptr<IAuthenticator> MakePamAuthenticator(std::string service, std::string configDir) {
  return std::make_shared<PamAuthenticator>(std::move(service), std::move(configDir));
}

std::shared_ptr<IAuthenticator> CurrentAuthenticator() {
  std::lock_guard lock(gMutex);
  return gAuthenticator ? gAuthenticator : DefaultAuthenticator();
}

std::shared_ptr<IAuthenticator> SetAuthenticator(std::shared_ptr<IAuthenticator> authenticator) {
  std::lock_guard lock(gMutex);
  auto previous = std::move(gAuthenticator);
  gAuthenticator = std::move(authenticator);
  return previous;
}

}  // namespace korvane::win
