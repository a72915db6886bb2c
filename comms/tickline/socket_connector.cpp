#include "comms/tickline/socket_connector.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include "comms/tickline/guarded.h"
#include "comms/tickline/pages.h"
#include "comms/tickline/queues.h"
#include "comms/tickline/result_codes.h"
#include "foundation/core/format.h"
#include "platform/net/net.h"
#include "platform/sync/sync.h"
#include "settings/multi_value.h"

namespace korvane::tickline {

using win::Event;
using win::WaitItem;

namespace {
constexpr std::uint32_t kReadBuffer = 16384;
constexpr std::uint32_t kAddressBuffer = 128;
std::atomic<std::uint32_t> peerCloseWaitMs{5000};
std::atomic<std::uint32_t> threadsCloseWaitMs{30000};

HRESULT LastSocketError() { return HResultFromWinSock(winsock::ErrorFromErrno(errno)); }
}  // namespace

HRESULT LocalNameError() {
  const int error = winsock::ErrorFromErrno(errno);
  return error == winsock::WSAEINVAL ? TL_E_ADDRESSNOTAVAILABLE : HResultFromWinSock(error);
}

void SetSocketCloseWaitsForTests(std::uint32_t peerMs, std::uint32_t threadsMs) {
  peerCloseWaitMs = peerMs;
  threadsCloseWaitMs = threadsMs;
}

CSocketConnector::~CSocketConnector() {
  if (TestState(csConnected) || stopEvent_) Guarded([&] { return CSocketConnector::DoCloseStream(); });
}

HRESULT CSocketConnector::DoOpenStream(const EventHandle& cancelEvent,
                                       const std::shared_ptr<IConnectorProgressWindow>& window) {
  HRESULT hr = CConnector::DoOpenStream(cancelEvent, window);
  if (Failed(hr)) {
    DoCloseStream();
    return hr;
  }
  stopEvent_ = Event::Create(Event::Kind::ManualReset);
  closedEvent_ = Event::Create(Event::Kind::ManualReset);
  hr = ConnectSocket(socket_);
  if (Succeeded(hr) && !winsock::SetNonBlocking(socket_)) hr = LastSocketError();
  return StartTransportThreads(
      hr, [this](Event& started) { WriteThread(started); }, [this](Event& started) { ReadThread(started); });
}

void CSocketConnector::WriteThread(Event& started) {
  started.Set();
  const bool datagram = TestState(csPacketMode);
  RunWriter(*stopEvent_, [&](const CConnectorWrite& request, std::uint32_t& written) -> HRESULT {
    const WaitItem items[] = {WaitItem::Of(*stopEvent_), WaitItem::Of(request.CancelEvent()),
                              WaitItem::Descriptor(socket_, POLLOUT)};
    while (written < request.Length()) {
      const int woke = win::WaitAny(items, win::kInfinite);
      if (woke == 0 || woke == 1) return E_ABORT;
      if (woke != 2) return HResultFromWin32(win::GetLastError());
      socklen_t toLength = 0;
      const sockaddr* to = Destination(toLength);
      const long sent = datagram ? winsock::SendNoSignal(socket_, request.Data(), request.Length(), to, toLength)
                                 : winsock::SendNoSignal(socket_, request.Data() + written, request.Length() - written);
      if (sent < 0) {
        if (errno == EWOULDBLOCK || errno == EINTR) continue;
        return LastSocketError();
      }
      written += static_cast<std::uint32_t>(sent);
      window_->CountTraffic(0, datagram ? 1 : static_cast<std::uint32_t>(sent));
    }
    return S_OK;
  });
}

void CSocketConnector::ReadThread(Event& started) {
  std::vector<std::uint8_t> buffer(kReadBuffer);
  const bool datagram = TestState(csPacketMode);
  started.Set();
  const WaitItem waitData[] = {WaitItem::Of(*stopEvent_), WaitItem::Of(*cancelEvent_),
                               WaitItem::Descriptor(socket_, POLLIN)};
  for (;;) {
    // A stream takes no more than the ring can hold: TCP then holds the
    // sender back instead of losing data.
    if (!datagram && !WaitForRoom(*stopEvent_)) return;
    const std::uint32_t room = datagram ? kReadBuffer : std::min(kReadBuffer, receiveQueue_->Room());
    const int ready = win::WaitAny(waitData, win::kInfinite);
    if (ready == 0 || ready == 1) return;
    if (ready != 2) continue;
    if (datagram) {
      const long n = recv(socket_, buffer.data(), kReadBuffer, MSG_TRUNC | MSG_DONTWAIT);
      if (n < 0) continue;  // nothing there, or a reported error: wait again
      const auto kept = static_cast<std::uint32_t>(std::min<long>(n, kReadBuffer));
      const std::uint16_t mark = static_cast<std::uint32_t>(n) > kReadBuffer ? rmOverrun : rmEndOfPacket;
      window_->CountTraffic(1, 1);
      if (kept < kReceiveQueueWords) {
        // A datagram that could fit is dropped where the queue is full, and
        // the loss is marked: the next datagram cannot wait.
        receiveQueue_->PushBytes(buffer.data(), kept);
        receiveQueue_->Push(mark);
        continue;
      }
      // One larger than the whole ring goes in as the reader makes room.
      for (std::uint32_t pushed = 0; pushed < kept;) {
        if (!WaitForRoom(*stopEvent_)) return;
        const std::uint32_t part = std::min(kept - pushed, receiveQueue_->Room());
        receiveQueue_->PushBytes(buffer.data() + pushed, part);
        pushed += part;
      }
      if (!PushMark(mark, *stopEvent_)) return;
      continue;
    }
    const long n = recv(socket_, buffer.data(), room, MSG_DONTWAIT);
    if (n > 0) {
      receiveQueue_->PushBytes(buffer.data(), static_cast<std::uint32_t>(n));
      window_->CountTraffic(1, static_cast<std::uint32_t>(n));
      continue;
    }
    if (n < 0 && (errno == EWOULDBLOCK || errno == EINTR)) continue;
    // The peer closed or reset: a closed socket stays readable, so stop
    // polling and tell the stream's reader behind the bytes already queued.
    closedEvent_->Set();
    PushMark(rmLineDropped, *stopEvent_);
    return;
  }
}

HRESULT CSocketConnector::DoCloseStream() {
  const bool connected = TestState(csConnected);
  if (connected) {
    if (window_) window_->SetState(3);
    if (!TestState(csPacketMode) && socket_ >= 0 && shutdown(socket_, SHUT_WR) == 0) {
      const WaitItem closed[] = {WaitItem::Of(*closedEvent_)};
      win::WaitAny(closed, peerCloseWaitMs);
    }
  }
  if (stopEvent_) {
    stopEvent_->Set();
    std::vector<WaitItem> threads;
    for (auto* thread : {&writerThread_, &readerThread_})
      if (*thread) threads.push_back(WaitItem::Of(**thread));
    // Every wait of the two threads includes the stop event, so they end;
    // the time limit only bounds how long a busy one is waited for here.
    win::WaitAll(threads, threadsCloseWaitMs);
    writerThread_.reset();
    readerThread_.reset();
  }
  if (socket_ >= 0) close(socket_);
  socket_ = -1;
  stopEvent_.reset();
  closedEvent_.reset();
  destination_ = {};
  const HRESULT hr = CConnector::DoCloseStream();
  return connected ? hr : TL_E_NOTCONNECTED;
}

HRESULT CSocketConnector::GetAddress(char* buffer, std::uint32_t* size) {
  return Guarded([&]() -> HRESULT {
    if (!size) return E_INVALIDARG;
    if (!TestState(csConnected) || TestState(csLineDropped)) return TL_E_NOTCONNECTED;
    std::string text;
    if (const HRESULT hr = LocalAddressText(text); Failed(hr)) return hr;
    const auto needed = static_cast<std::uint32_t>(text.size() + 1);
    if (*size < needed) {
      *size = needed;
      return TL_E_BUFFERTOOSMALL;
    }
    *size = needed;
    if (buffer) std::memcpy(buffer, text.c_str(), needed);
    return S_OK;
  });
}

HRESULT CSocketConnector::LocalAddressText(std::string& text) {
  in_addr interface{};
  if (const HRESULT hr = LocalInterface(interface); Failed(hr)) return hr;
  sockaddr_in local{};
  socklen_t length = sizeof local;
  if (getsockname(socket_, reinterpret_cast<sockaddr*>(&local), &length) != 0) return LocalNameError();
  char dotted[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &interface, dotted, sizeof dotted);
  text = Format("\\\\%s\\%d", dotted, ntohs(local.sin_port));
  return S_OK;
}

const sockaddr* CSocketConnector::Destination(socklen_t& length) const {
  length = sizeof destination_;
  return reinterpret_cast<const sockaddr*>(&destination_);
}

HRESULT CIPConnector::DoSetConfiguration(const Bag& bag) {
  SetState(csConfigured, 0);
  if (const HRESULT hr = CConnector::DoSetConfiguration(bag); hr != S_OK) return hr;
  std::string address;
  const bool haveAddress = bag->ReadString("Address", "", kAddressBuffer, address) != 0;
  std::uint16_t port = 12;
  const bool havePort = bag->ReadWord("Socket", 12, port) != 0;
  address_ = address;
  port_ = port;
  std::uint32_t timeout = 30000;
  connectTimeoutGiven_ = bag->ReadDWORD("ConnectTimeout", 30000, timeout) != 0;
  connectTimeout_ = timeout;
  if (!haveAddress || !havePort || address_.empty()) return TL_E_INVALIDCONFIG;
  SetState(csConfigured, csConfigured);
  return S_OK;
}

HRESULT CIPConnector::DoGetConfiguration(const Bag& bag) {
  if (const HRESULT hr = CConnector::DoGetConfiguration(bag); hr != S_OK) return hr;
  if (address_.empty()) return BagError(bag);
  if (!bag->WriteString("Address", address_) || !bag->WriteWord("Socket", port_)) return BagError(bag);
  if (connectTimeoutGiven_ && !bag->WriteDWORD("ConnectTimeout", connectTimeout_)) return BagError(bag);
  return S_OK;
}

HRESULT CIPConnector::RunPages(std::uint32_t kind, WindowHandle parent) {
  TcpIpPages pages;
  if (kind == 0) {
    pages.address = address_;
    pages.port = std::to_string(port_);
  }
  const HRESULT hr = ShowPages(kind, parent, pages);
  if (hr != S_OK) return hr;
  if (pages.addressStored) address_ = pages.storedAddress;
  if (pages.portStored) port_ = pages.storedPort;
  SetState(csConfigured, csConfigured);
  return S_OK;
}

HRESULT CIPConnector::ConfigureProperties(WindowHandle parent) { return RunPages(0, parent); }
HRESULT CIPConnector::ConfigureWizard(WindowHandle parent) { return RunPages(1, parent); }

HRESULT CIPConnector::ConnectSocket(int& socket) {
  socket = -1;
  std::uint32_t address = 0;
  if (const int error = winsock::ResolveIPv4(address_, address)) return HResultFromWinSock(error);
  destination_ = {};
  destination_.sin_family = AF_INET;
  destination_.sin_port = htons(port_);
  destination_.sin_addr.s_addr = address;
  return CreateSocket(socket, destination_);
}

CUDPConnector::CUDPConnector() { SetState(csPacketMode, csPacketMode); }

HRESULT CUDPConnector::CreateSocket(int& socket, const sockaddr_in&) {
  socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
  if (socket < 0) return LastSocketError();
  sockaddr_in any{};
  any.sin_family = AF_INET;
  any.sin_addr.s_addr = htonl(INADDR_ANY);
  if (bind(socket, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0) {
    const HRESULT hr = LastSocketError();
    close(socket);
    socket = -1;
    return hr;
  }
  return S_OK;
}

HRESULT CUDPConnector::LocalInterface(in_addr& address) {
  // A throw-away socket connected to the destination shows the interface the
  // datagrams leave by.
  const int probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
  if (probe < 0) return LastSocketError();
  sockaddr_in local{};
  socklen_t length = sizeof local;
  HRESULT hr = S_OK;
  if (connect(probe, reinterpret_cast<const sockaddr*>(&destination_), sizeof destination_) != 0 ||
      getsockname(probe, reinterpret_cast<sockaddr*>(&local), &length) != 0)
    hr = LastSocketError();
  close(probe);
  address = local.sin_addr;
  return hr;
}

HRESULT CTCPConnector::CreateSocket(int& socket, const sockaddr_in& destination) {
  socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_TCP);
  if (socket < 0) return LastSocketError();
  int error = 0;
  const auto result = winsock::ConnectCancellable(socket, destination, cancelEvent_.get(), connectTimeout_, error);
  if (result == winsock::ConnectResult::Connected) return S_OK;
  close(socket);
  socket = -1;
  return result == winsock::ConnectResult::Cancelled ? E_ABORT : HResultFromWinSock(error);
}

HRESULT CTCPConnector::LocalInterface(in_addr& address) {
  sockaddr_in local{};
  socklen_t length = sizeof local;
  if (getsockname(socket_, reinterpret_cast<sockaddr*>(&local), &length) != 0) return LastSocketError();
  address = local.sin_addr;
  return S_OK;
}

}  // namespace korvane::tickline
