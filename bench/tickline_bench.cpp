// Moves 1 MiB each way through a TCP connector session on loopback in 4 KiB
// writes and reads, against the same transfer over plain sockets, and times
// 1,000 timed reads of 10 ms on an empty queue. Prints the figures.
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "comms/tickline/tickline.h"
#include "settings/multi_value.h"

using namespace korvane;
using namespace korvane::tickline;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::size_t kTotal = 1 << 20;
constexpr std::size_t kChunk = 4096;

struct Listener {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  std::uint16_t port = 0;
  Listener() {
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where);
    socklen_t length = sizeof where;
    getsockname(fd, reinterpret_cast<sockaddr*>(&where), &length);
    port = ntohs(where.sin_port);
    listen(fd, 4);
  }
  ~Listener() { close(fd); }
};

// Echoes everything back until the peer closes.
std::thread Echo(const Listener& listener) {
  return std::thread([fd = listener.fd] {
    const int peer = accept(fd, nullptr, nullptr);
    char buffer[65536];
    for (;;) {
      const long n = recv(peer, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      for (long sent = 0; sent < n;) {
        const long m = send(peer, buffer + sent, static_cast<size_t>(n - sent), MSG_NOSIGNAL);
        if (m <= 0) break;
        sent += m;
      }
    }
    close(peer);
  });
}

struct Transfer {
  std::vector<char> out = std::vector<char>(kTotal);
  std::vector<char> in;
  bool intact = false;
};

HRESULT ConnectorTransfer(std::uint32_t step, IConnector* connector, IConnectorProgressWindow*, SessionState* state,
                          void* data) {
  if (step != 2) return state->Result;
  auto* t = static_cast<Transfer*>(data);
  std::vector<char> chunk(kChunk);
  for (std::size_t at = 0; at < kTotal; at += kChunk) {
    std::uint32_t count = kChunk;
    if (connector->WriteStream(t->out.data() + at, count, 5000) != S_OK) return E_FAIL;
    for (std::uint32_t got = 0; got < kChunk;) {
      count = static_cast<std::uint32_t>(kChunk - got);
      std::uint16_t status = 0;
      if (connector->ReadStream(chunk.data() + got, count, &status, 5000) != S_OK && count == 0) return E_FAIL;
      got += count;
    }
    t->in.insert(t->in.end(), chunk.begin(), chunk.end());
  }
  return S_OK;
}

double PlainSockets(const std::vector<char>& out, bool& intact) {
  Listener listener;
  std::thread echo = Echo(listener);
  const auto start = Clock::now();
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(listener.port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to);
  std::vector<char> in;
  std::vector<char> chunk(kChunk);
  for (std::size_t at = 0; at < kTotal; at += kChunk) {
    send(s, out.data() + at, kChunk, MSG_NOSIGNAL);
    for (std::size_t got = 0; got < kChunk;) {
      const long n = recv(s, chunk.data() + got, kChunk - got, 0);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    in.insert(in.end(), chunk.begin(), chunk.end());
  }
  close(s);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  echo.join();
  intact = in == out;
  return seconds;
}

Bag TcpBag(std::uint16_t port) {
  Bag bag;
  GetRegistryMultiValue(nullptr, 0, bag);
  bag->WriteString("Connector", "TCP");
  bag->WriteString("Address", "127.0.0.1");
  bag->WriteWord("Socket", port);
  return bag;
}

HRESULT TimedReads(std::uint32_t step, IConnector* connector, IConnectorProgressWindow*, SessionState* state,
                   void* data) {
  if (step != 2) return state->Result;
  auto* lateness = static_cast<std::vector<double>*>(data);
  char byte;
  for (int i = 0; i < 1000; ++i) {
    std::uint32_t count = 1;
    const auto start = Clock::now();
    connector->ReadStream(&byte, count, nullptr, 10);
    lateness->push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count() - 10.0);
  }
  return S_OK;
}

}  // namespace

int main() {
  Transfer transfer;
  for (std::size_t i = 0; i < kTotal; ++i) transfer.out[i] = static_cast<char>(i * 31 + i / 4096);
  bool plainIntact = false;
  const double plain = PlainSockets(transfer.out, plainIntact);

  Listener listener;
  std::thread echo = Echo(listener);
  const auto start = Clock::now();
  const HRESULT hr = CreateSession(0, TcpBag(listener.port), "bench", &ConnectorTransfer, &transfer);
  const double session = std::chrono::duration<double>(Clock::now() - start).count();
  echo.join();
  transfer.intact = transfer.in == transfer.out;
  std::printf("1 MiB each way in 4 KiB steps: connector session %.3f s (result 0x%08X, %s), plain sockets %.3f s "
              "(%s), ratio %.1f\n",
              session, static_cast<unsigned>(hr), transfer.intact ? "intact" : "DAMAGED", plain,
              plainIntact ? "intact" : "DAMAGED", session / plain);

  Listener silent;
  std::vector<double> lateness;
  std::thread idle([fd = silent.fd] {
    const int peer = accept(fd, nullptr, nullptr);
    char sink[16];
    while (recv(peer, sink, sizeof sink, 0) > 0) {
    }
    close(peer);
  });
  CreateSession(0, TcpBag(silent.port), "bench", &TimedReads, &lateness);
  idle.join();
  std::sort(lateness.begin(), lateness.end());
  if (!lateness.empty())
    std::printf("1,000 timed reads of 10 ms: lateness median %.2f ms, 99th percentile %.2f ms, worst %.2f ms\n",
                lateness[lateness.size() / 2], lateness[lateness.size() * 99 / 100], lateness.back());
  return transfer.intact && hr == S_OK ? 0 : 1;
}
