#pragma once
#include <netinet/in.h>

#include <cstdint>
#include <string>

#include "comms/tickline/connector.h"
#include "foundation/core/api.h"

namespace korvane::tickline {

/// The socket engine: the writer and the reader poll the socket together with
/// the stop event and the cancel event (the writer also the request's own).
class KORVANE_API CSocketConnector : public CConnector, public IConnectorAddress {
 public:
  ~CSocketConnector() override;
  HRESULT GetAddress(char* buffer, std::uint32_t* size) final;

 protected:
  HRESULT DoOpenStream(const EventHandle& cancelEvent,
                       const std::shared_ptr<IConnectorProgressWindow>& window) override;
  HRESULT DoCloseStream() override;
  /// Resolves the destination and makes the socket.
  virtual HRESULT ConnectSocket(int& socket) = 0;
  /// The local interface address towards the destination.
  virtual HRESULT LocalInterface(in_addr& address) = 0;
  /// GetAddress's text of the open socket (for IP, two backslashes, the interface, a backslash, the port).
  virtual HRESULT LocalAddressText(std::string& text);
  /// Where datagrams go.
  virtual const sockaddr* Destination(socklen_t& length) const;

  void WriteThread(win::Event& started);
  void ReadThread(win::Event& started);

  int socket_ = -1;
  sockaddr_in destination_{};
  std::shared_ptr<win::Event> stopEvent_;
  std::shared_ptr<win::Event> closedEvent_;  // the peer closed or reset
};

/// Address and port settings, name resolution and the pages.
class KORVANE_API CIPConnector : public CSocketConnector {
 public:
  const std::string& Address() const { return address_; }
  std::uint16_t Port() const { return port_; }

 protected:
  HRESULT ConfigureProperties(WindowHandle parent) override;
  HRESULT ConfigureWizard(WindowHandle parent) override;
  HRESULT DoSetConfiguration(const Bag& bag) override;
  HRESULT DoGetConfiguration(const Bag& bag) override;
  HRESULT ConnectSocket(int& socket) override;
  /// Makes the transport's socket towards the destination.
  virtual HRESULT CreateSocket(int& socket, const sockaddr_in& destination) = 0;

  std::string address_;
  std::uint16_t port_ = 12;
  /// Milliseconds a TCP connect may take ("ConnectTimeout", written back only
  /// when the bag had it).
  std::uint32_t connectTimeout_ = 30000;
  bool connectTimeoutGiven_ = false;

 private:
  HRESULT RunPages(std::uint32_t kind, WindowHandle parent);
};

class KORVANE_API CUDPConnector : public CIPConnector {
 public:
  CUDPConnector();

 protected:
  const char* GetTypeName() const override { return "UDP"; }
  HRESULT CreateSocket(int& socket, const sockaddr_in& destination) override;
  HRESULT LocalInterface(in_addr& address) override;
};

class KORVANE_API CTCPConnector : public CIPConnector {
 protected:
  const char* GetTypeName() const override { return "TCP"; }
  HRESULT CreateSocket(int& socket, const sockaddr_in& destination) override;
  HRESULT LocalInterface(in_addr& address) override;
};

/// The result of a failed getsockname (errno): "address not available" for
/// a socket without a local name, else the WinSock result.
KORVANE_API HRESULT LocalNameError();

/// Shortens the waits of a socket connector's close (the peer's answer to the
/// shutdown, 5000 ms, and the threads' end, 30000 ms): tests only.
KORVANE_API void SetSocketCloseWaitsForTests(std::uint32_t peerMs, std::uint32_t threadsMs);

}  // namespace korvane::tickline
