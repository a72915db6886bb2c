#pragma once
// Bags, loopback listeners and sessions shared by the connector tests.
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "comms/tickline/connector_status.h"
#include "comms/tickline/interfaces.h"
#include "comms/tickline/tickline.h"
#include "platform/sync/sync.h"
#include "settings/multi_value.h"

namespace korvane::tickline::testing {

inline Bag NewBag() {
  Bag bag;
  GetRegistryMultiValue(nullptr, 0, bag);
  return bag;
}

inline Bag IpBag(const char* type, const std::string& address, std::uint16_t port) {
  Bag bag = NewBag();
  bag->WriteString("Connector", type);
  bag->WriteString("Address", address);
  bag->WriteWord("Socket", port);
  return bag;
}

/// A TCP or UDP socket bound to 127.0.0.1 on a free port.
struct Loopback {
  int fd = -1;
  std::uint16_t port = 0;
  explicit Loopback(int type = SOCK_STREAM, int backlog = 4) {
    fd = socket(AF_INET, type, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where);
    socklen_t length = sizeof where;
    getsockname(fd, reinterpret_cast<sockaddr*>(&where), &length);
    port = ntohs(where.sin_port);
    if (type == SOCK_STREAM) listen(fd, backlog);
  }
  ~Loopback() { close(fd); }
};

/// A connector opened by name and bag, with a silent window and a cancel event.
struct OpenConnector {
  std::shared_ptr<IConnector> connector;
  EventHandle cancel = win::Event::Create(win::Event::Kind::ManualReset);
  std::shared_ptr<CConnectorStatus> window = std::make_shared<CConnectorStatus>();
  HRESULT opened = E_FAIL;

  explicit OpenConnector(const Bag& bag, bool open = true) {
    std::shared_ptr<IInterface> object;
    if (CreateConnector(nullptr, bag, IConnector::IID, object) == S_OK)
      connector = std::dynamic_pointer_cast<IConnector>(object);
    window->Show(0, "", 0, 0);
    if (connector && open) opened = connector->OpenStream(cancel, window);
  }
  /// Reads until count bytes arrived, a status ended the read or the time ran out.
  std::string ReadAll(std::uint32_t count, std::uint32_t timeoutMs, HRESULT* last = nullptr,
                      std::uint16_t* status = nullptr) {
    std::string data(count, '\0');
    std::uint32_t got = 0;
    HRESULT hr = S_OK;
    while (got < count) {
      std::uint32_t n = count - got;
      std::uint16_t word = 0;
      hr = connector->ReadStream(data.data() + got, n, &word, timeoutMs);
      got += n;
      if (hr != S_OK) {
        if (status) *status = word;
        break;
      }
    }
    if (last) *last = hr;
    data.resize(got);
    return data;
  }
};

}  // namespace korvane::tickline::testing
