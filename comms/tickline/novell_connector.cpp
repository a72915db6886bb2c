#include "comms/tickline/novell_connector.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "comms/tickline/pages.h"
#include "comms/tickline/result_codes.h"
#include "foundation/core/format.h"
#include "platform/net/net.h"
#include "settings/multi_value.h"

namespace korvane::tickline {

namespace {
constexpr int kProtocolIpx = 1000;
constexpr int kProtocolSpx = 1256;
}  // namespace

HRESULT CNovellConnector::DoSetConfiguration(const Bag& bag) {
  SetState(csConfigured, 0);
  if (const HRESULT hr = CConnector::DoSetConfiguration(bag); hr != S_OK) return hr;
  IpxAddress read;
  const bool haveNetwork = bag->ReadDWORD("Network", 0, read.network) != 0;
  std::uint8_t node[8] = {};
  std::uint32_t size = 0;
  const bool haveNode = bag->ReadBinary("Address", nullptr, 0, node, sizeof node, &size) != 0 && size == sizeof node;
  const bool haveSocket = bag->ReadWord("Socket", 0, read.socket) != 0;
  std::memcpy(&read.node, node, sizeof node);  // the stored form is little-endian
  read.node &= kIpxNodeMask;
  address_ = read;
  if (!haveNetwork || !haveNode || !haveSocket) return TL_E_INVALIDCONFIG;
  SetState(csConfigured, csConfigured);
  return S_OK;
}

HRESULT CNovellConnector::DoGetConfiguration(const Bag& bag) {
  if (const HRESULT hr = CConnector::DoGetConfiguration(bag); hr != S_OK) return hr;
  std::uint8_t node[8];
  std::memcpy(node, &address_.node, sizeof node);
  if (!bag->WriteDWORD("Network", address_.network) || !bag->WriteBinary("Address", node, sizeof node) ||
      !bag->WriteWord("Socket", address_.socket))
    return BagError(bag);
  return S_OK;
}

HRESULT CNovellConnector::ConnectSocket(int& socket) {
  socket = -1;
  destination_ = EncodeIpxAddress(address_);
  return CreateSocket(socket);
}

HRESULT CNovellConnector::OpenIpxSocket(int& socket, int type, int protocol, bool connect) {
  socket = ::socket(kAddressFamilyIpx, type | SOCK_CLOEXEC, protocol);
  HRESULT hr = socket < 0 ? HResultFromWinSock(winsock::ErrorFromErrno(errno)) : S_OK;
  if (Succeeded(hr)) {
    const auto any = EncodeIpxAddress({});
    if (bind(socket, reinterpret_cast<const sockaddr*>(any.data()), kIpxSocketAddressSize) != 0 ||
        (connect && ::connect(socket, reinterpret_cast<const sockaddr*>(destination_.data()),
                              kIpxSocketAddressSize) != 0))
      hr = HResultFromWinSock(winsock::ErrorFromErrno(errno));
  }
  if (Failed(hr) && socket >= 0) {
    close(socket);
    socket = -1;
  }
  return hr;
}

HRESULT CNovellConnector::LocalInterface(in_addr& address) {
  address = {};
  return S_OK;
}

HRESULT CNovellConnector::LocalAddressText(std::string& text) {
  std::uint8_t local[kIpxSocketAddressSize + 2] = {};
  socklen_t length = sizeof local;
  if (getsockname(socket_, reinterpret_cast<sockaddr*>(local), &length) != 0) return LocalNameError();
  const auto address = DecodeIpxAddress(local, length);
  if (!address) return TL_E_ADDRESSNOTAVAILABLE;
  text = FormatIpxAddress(*address);
  return S_OK;
}

const sockaddr* CNovellConnector::Destination(socklen_t& length) const {
  length = kIpxSocketAddressSize;
  return reinterpret_cast<const sockaddr*>(destination_.data());
}

HRESULT CNovellConnector::RunPages(std::uint32_t kind, WindowHandle parent) {
  NovellPages pages;
  if (kind == 0) pages.fields.Show(address_);
  else pages.fields.socket = "4000";
  const HRESULT hr = ShowPages(kind, parent, pages);
  pages.fields.StoreInto(address_);
  if (hr != S_OK) return hr;
  SetState(csConfigured, csConfigured);
  return S_OK;
}

HRESULT CNovellConnector::ConfigureProperties(WindowHandle parent) { return RunPages(0, parent); }
HRESULT CNovellConnector::ConfigureWizard(WindowHandle parent) { return RunPages(1, parent); }

CIPXConnector::CIPXConnector() { SetState(csPacketMode, csPacketMode); }

HRESULT CIPXConnector::CreateSocket(int& socket) { return OpenIpxSocket(socket, SOCK_DGRAM, kProtocolIpx, false); }
HRESULT CSPXConnector::CreateSocket(int& socket) { return OpenIpxSocket(socket, SOCK_STREAM, kProtocolSpx, true); }

}  // namespace korvane::tickline
