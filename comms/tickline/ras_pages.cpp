#include "comms/tickline/ras_pages.h"

#include "comms/tickline/cipher_keys.h"
#include "comms/tickline/stored_password.h"

namespace korvane::tickline {

namespace {
constexpr std::uint32_t kRasMessageMismatch = 2704;
constexpr std::uint32_t kRasMessageEmptyPassword = 2705;
constexpr std::uint32_t kRasCaptionWarning = 2706;
constexpr std::uint32_t kRasMessageBadPort = 2707;
constexpr std::uint32_t kRasYesNoWarning = 0x34;  // Yes and No, an exclamation mark
constexpr int kRasAnswerYes = 6;
constexpr std::size_t kRasAddressLimit = 260, kRasNumberLimit = 128, kRasUserLimit = 256, kRasDomainLimit = 15;
}  // namespace

void RasPages::Load(const RasSettings& settings) {
  stored = settings;
  phoneOverride = !settings.phone.empty();
  callbackOverride = !settings.callback.empty();
  phone = settings.phone;
  callback = settings.callback;
  user = settings.user;
  domain = settings.domain;
  password_ = confirm_ = settings.password.empty() ? "" : kStoredPasswordMask;
  passwordChanged_ = false;
  protocol = settings.protocol <= kRasUdp ? static_cast<int>(settings.protocol) : -1;
  ipx.Show(settings.ipx);
  address = settings.address;
  port = std::to_string(settings.port);
}

void RasPages::SelectStoredEntry() {
  entrySelection = -1;
  for (std::size_t i = 0; i < entries.size() && !stored.entry.empty(); ++i)
    if (entries[i].rfind(stored.entry, 0) == 0) {
      entrySelection = static_cast<int>(i);
      return;
    }
}

void RasPages::TypePassword(std::string text, std::string confirmation) {
  WipeSecret(password_);
  WipeSecret(confirm_);
  password_ = std::move(text);
  confirm_ = std::move(confirmation);
  passwordChanged_ = true;
}

bool RasPages::Refuse(std::uint32_t message, Field field) {
  focus = field;
  if (message) ShowMessage(message);
  return false;
}

bool RasPages::StorePassword() {
  if (!passwordChanged_) return true;  // the stored password stays
  if (password_ != confirm_) {
    WipeSecret(password_);
    WipeSecret(confirm_);
    return Refuse(kRasMessageMismatch, Field::Password);
  }
  if (password_.empty()) {
    lastMessage = kRasMessageEmptyPassword;
    if (MessageBoxRes(owner, kRasMessageEmptyPassword, kRasCaptionWarning, kRasYesNoWarning) != kRasAnswerYes)
      return Refuse(0, Field::Password);
    stored.password.clear();
  } else {
    try {
      const CipherKeys keys = LoadCipherKeys();
      std::string text;
      if (!EncipherStoredPassword(keys, password_, text)) return Refuse(kRasMessageMismatch, Field::Password);
      stored.password = std::move(text);
    } catch (const EKeyFile& e) {
      focus = Field::Password;
      MessageBoxRes(owner, e.what(), ResText(nullptr), 0x10);
      return false;
    }
  }
  WipeSecret(password_);
  WipeSecret(confirm_);
  password_ = confirm_ = stored.password.empty() ? "" : kStoredPasswordMask;
  passwordChanged_ = false;
  return true;
}

bool RasPages::ApplyDialUpPage() {
  if (entrySelection < 0 || entrySelection >= static_cast<int>(entries.size())) return Refuse(0, Field::Entry);
  stored.entry = entries[static_cast<std::size_t>(entrySelection)];
  stored.phone = phoneOverride ? phone.substr(0, kRasNumberLimit) : "";
  stored.callback = callbackOverride ? callback.substr(0, kRasNumberLimit) : "";
  stored.user = user.substr(0, kRasUserLimit);
  stored.domain = domain.substr(0, kRasDomainLimit);
  return StorePassword();
}

bool RasPages::StoreIpx(bool network) {
  const std::uint32_t message = network ? ipx.StoreNetwork() : 0;
  if (message) return Refuse(message, Field::Network);
  if (!network) {
    if (const std::uint32_t node = ipx.StoreNode()) return Refuse(node, Field::Node);
    if (const std::uint32_t socket = ipx.StoreSocket()) return Refuse(socket, Field::Socket);
  }
  ipx.StoreInto(stored.ipx);
  return true;
}

bool RasPages::StoreTcpIp() {
  stored.address = address.substr(0, kRasAddressLimit);
  std::int64_t value = 0;
  if (!ParseInt64InRange(port, value, 0, 65535)) return Refuse(kRasMessageBadPort, Field::Port);
  stored.port = static_cast<std::uint16_t>(value);
  return true;
}

bool RasPages::ApplyProtocolPage() {
  if (protocol < 0 || protocol > static_cast<int>(kRasUdp)) return Refuse(0, Field::Protocol);
  stored.protocol = static_cast<std::uint32_t>(protocol);
  if (stored.protocol <= kRasSpx) return StoreIpx(true) && StoreIpx(false);
  return StoreTcpIp();
}

bool RasPages::NextFromEntry() {
  if (entrySelection < 0 || entrySelection >= static_cast<int>(entries.size())) return false;
  stored.entry = entries[static_cast<std::size_t>(entrySelection)];
  return true;
}

bool RasPages::NextFromCredentials() {
  if (user.empty()) return false;
  stored.user = user.substr(0, kRasUserLimit);
  stored.domain = domain.substr(0, kRasDomainLimit);
  return StorePassword();
}

std::uint32_t RasPages::NextFromProtocol() {
  if (protocol < 0 || protocol > static_cast<int>(kRasUdp)) protocol = static_cast<int>(kRasUdp);
  stored.protocol = static_cast<std::uint32_t>(protocol);
  return stored.protocol <= kRasSpx ? 1009 : 1007;
}

bool RasPages::NextFromNetwork() { return !ipx.network.empty() && StoreIpx(true); }

bool RasPages::FinishEnabled() const {
  return stored.protocol <= kRasSpx ? !ipx.node.empty() && !ipx.socket.empty() : !address.empty() && !port.empty();
}

bool RasPages::Finish() {
  if (!FinishEnabled()) return false;
  return stored.protocol <= kRasSpx ? StoreIpx(false) : StoreTcpIp();
}

}  // namespace korvane::tickline
