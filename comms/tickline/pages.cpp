#include "comms/tickline/pages.h"

#include "foundation/core/format.h"

namespace korvane::tickline {

namespace {
constexpr std::uint32_t kMessageEmptyAddress = 2711;
constexpr std::uint32_t kMessageBadPort = 2707;
constexpr std::size_t kMaxAddress = 128;
constexpr std::uint32_t kMessageBadSocket = 2708;
constexpr std::uint32_t kMessageBadNode = 2709;
constexpr std::uint32_t kMessageBadNetwork = 2710;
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

void IpxFields::Show(const IpxAddress& address) {
  network = Format("%.8x", address.network);
  node = Format("%.12llx", static_cast<unsigned long long>(address.node));
  socket = Format("%.4x", static_cast<unsigned>(address.socket));
}

bool IpxFields::Type(std::string& edit, std::size_t limit, char character, bool control, bool alt) {
  if (!IsHexEditCharacter(character, control, alt)) return false;
  if (character == '\b') {
    if (!edit.empty()) edit.pop_back();
    return true;
  }
  if (edit.size() >= limit) return false;
  edit += character;
  return true;
}

std::uint32_t IpxFields::StoreNetwork() {
  std::uint64_t value = 0;
  if (!ParseHexInRange(network, 0xFFFFFFFF, value)) return kMessageBadNetwork;
  stored.network = static_cast<std::uint32_t>(value);
  networkStored = true;
  return 0;
}

std::uint32_t IpxFields::StoreNode() {
  std::uint64_t value = 0;
  if (!ParseHexInRange(node, 0xFFFFFFFFFFFF, value)) return kMessageBadNode;
  stored.node = value;
  nodeStored = true;
  return 0;
}

std::uint32_t IpxFields::StoreSocket() {
  std::uint64_t value = 0;
  if (!ParseHexInRange(socket, 0xFFFF, value)) return kMessageBadSocket;
  stored.socket = static_cast<std::uint16_t>(value);
  socketStored = true;
  return 0;
}

void IpxFields::StoreInto(IpxAddress& address) const {
  if (networkStored) address.network = stored.network;
  if (nodeStored) address.node = stored.node;
  if (socketStored) address.socket = stored.socket;
}

bool NovellPages::Store(std::uint32_t message, Field field) {
  if (message == 0) return true;
  focus = field;
  ShowMessage(message);
  return false;
}

bool NovellPages::Apply() {
  return Store(fields.StoreNetwork(), Field::Network) && Store(fields.StoreNode(), Field::Node) &&
         Store(fields.StoreSocket(), Field::Socket);
}

bool NovellPages::Next() { return NextEnabled() && Store(fields.StoreNetwork(), Field::Network); }

bool NovellPages::Finish() {
  return FinishEnabled() && Store(fields.StoreNode(), Field::Node) && Store(fields.StoreSocket(), Field::Socket);
}

}  // namespace korvane::tickline
