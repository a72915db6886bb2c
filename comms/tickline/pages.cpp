#include "comms/tickline/pages.h"

namespace korvane::tickline {

namespace {
constexpr std::uint32_t kMessageEmptyAddress = 2711;
constexpr std::uint32_t kMessageBadPort = 2707;
constexpr std::size_t kMaxAddress = 128;
constexpr std::uint32_t kMessageFlags = 0x30;  // an exclamation box with OK
}  // namespace

ConfigurationPages::~ConfigurationPages() = default;

void ConfigurationPages::ShowMessage(std::uint32_t id) {
  lastMessage = id;
  MessageBoxRes(owner, id, ResText(nullptr), kMessageFlags);
}

bool TcpIpPages::StorePort() {
  std::int64_t value = 0;
  if (!ParseInt64InRange(port, value, 0, 65535)) {
    ShowMessage(kMessageBadPort);
    return false;
  }
  storedPort = static_cast<std::uint16_t>(value);
  portStored = true;
  return true;
}

bool TcpIpPages::Apply() {
  if (address.empty()) {
    ShowMessage(kMessageEmptyAddress);
    return false;
  }
  storedAddress = address.substr(0, kMaxAddress - 1);
  addressStored = true;
  return StorePort();
}

bool TcpIpPages::Finish() {
  if (!FinishEnabled()) return false;
  storedAddress = address.substr(0, kMaxAddress - 1);
  addressStored = true;
  return StorePort();
}

}  // namespace korvane::tickline
