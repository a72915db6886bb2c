#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "comms/tickline/ipx_address.h"
#include "comms/tickline/socket_connector.h"
#include "foundation/core/api.h"

namespace korvane::tickline {

/// The socket engine over IPX. Linux has no IPX address family: opening fails
/// with the mapped WinSock error of socket(), as where the protocol is not
/// installed.
class KORVANE_API CNovellConnector : public CSocketConnector {
 public:
  const IpxAddress& Address() const { return address_; }

 protected:
  HRESULT ConfigureProperties(WindowHandle parent) override;
  HRESULT ConfigureWizard(WindowHandle parent) override;
  HRESULT DoSetConfiguration(const Bag& bag) override;
  HRESULT DoGetConfiguration(const Bag& bag) override;
  HRESULT ConnectSocket(int& socket) override;
  HRESULT LocalInterface(in_addr& address) override;
  HRESULT LocalAddressText(std::string& text) override;
  const sockaddr* Destination(socklen_t& length) const override;
  /// Makes the socket, bound to any local IPX address (and connected, SPX).
  virtual HRESULT CreateSocket(int& socket) = 0;
  HRESULT OpenIpxSocket(int& socket, int type, int protocol, bool connect);

  IpxAddress address_;
  std::array<std::uint8_t, kIpxSocketAddressSize> destination_{};

 private:
  HRESULT RunPages(std::uint32_t kind, WindowHandle parent);
};

class KORVANE_API CIPXConnector : public CNovellConnector {
 public:
  CIPXConnector();

 protected:
  const char* GetTypeName() const override { return "IPX"; }
  HRESULT CreateSocket(int& socket) override;
};

class KORVANE_API CSPXConnector : public CNovellConnector {
 protected:
  const char* GetTypeName() const override { return "SPX"; }
  HRESULT CreateSocket(int& socket) override;
};

}  // namespace korvane::tickline
