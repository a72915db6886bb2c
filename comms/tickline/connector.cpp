#include "comms/tickline/connector.h"

#include <poll.h>
#include <strings.h>

#include <algorithm>
#include <cerrno>

#include <cstring>
#include <string>

#include "comms/tickline/guarded.h"
#include "comms/tickline/pages.h"
#include "comms/tickline/queues.h"
#include "comms/tickline/result_codes.h"
#include "comms/tickline/ui_provider.h"
#include "platform/serial/serial_port.h"
#include "platform/sync/sync.h"
#include "settings/multi_value.h"

namespace korvane::tickline {

using win::Event;
using win::WaitItem;

namespace {
constexpr std::uint32_t kReadTimerQueueSize = 64;
constexpr std::uint8_t kTypeString = 1;
}  // namespace

CConnector::CConnector() = default;

// A derived connector closes its own transport in its destructor; here only
// what the base made is left.
CConnector::~CConnector() {
  if (TestState(csConnected)) Guarded([&] { return CConnector::DoCloseStream(); });
}

std::uint32_t CConnector::SetState(std::uint32_t mask, std::uint32_t value) {
  std::uint32_t old = state_.load();
  while (!state_.compare_exchange_weak(old, (old & ~mask) | (value & mask))) {
  }
  return old & mask;
}

HRESULT CConnector::BagError(const Bag& bag) {
  const HRESULT hr = HResultFromWin32(bag->GetLastError());
  return Failed(hr) ? hr : E_FAIL;
}

HRESULT CConnector::SetConfiguration(const Bag& bag) {
  return Guarded([&] { return DoSetConfiguration(bag); });
}
HRESULT CConnector::GetConfiguration(const Bag& bag) {
  return Guarded([&] { return DoGetConfiguration(bag); });
}
HRESULT CConnector::Configure(std::uint32_t kind, WindowHandle parent) {
  return Guarded([&]() -> HRESULT {
    switch (kind) {
      case 0: return ConfigureProperties(parent);
      case 1: return ConfigureWizard(parent);
      default: return E_INVALIDARG;
    }
  });
}
HRESULT CConnector::OpenStream(const EventHandle& cancelEvent,
                               const std::shared_ptr<IConnectorProgressWindow>& window) {
  return Guarded([&] { return DoOpenStream(cancelEvent, window); });
}
HRESULT CConnector::CloseStream() {
  return Guarded([&] { return DoCloseStream(); });
}

HRESULT CConnector::ConfigureProperties(WindowHandle) { return E_NOTIMPL; }
HRESULT CConnector::ConfigureWizard(WindowHandle) { return E_NOTIMPL; }

HRESULT CConnector::ShowPages(std::uint32_t kind, WindowHandle parent, ConfigurationPages& pages) {
  auto provider = ConnectorUiProvider();
  if (!provider) return E_NOTIMPL;
  pages.kind = kind;
  pages.owner = parent;
  return provider->ShowPages(kind, parent, pages);
}

HRESULT CConnector::DoSetConfiguration(const Bag& bag) {
  if (!bag) return E_INVALIDARG;
  std::uint8_t type = 0;
  std::uint32_t size = 0;
  if (!bag->QueryInfoValue("Connector", &type, &size) || type != kTypeString || size == 0)
    return TL_E_INVALIDCONFIG;
  std::string name;
  if (!bag->ReadString("Connector", "", size + 1, name) || strcasecmp(name.c_str(), GetTypeName()) != 0)
    return TL_E_INVALIDCONFIG;
  return S_OK;
}

HRESULT CConnector::DoGetConfiguration(const Bag& bag) {
  if (!bag) return E_INVALIDARG;
  if (!TestState(csConfigured)) return TL_E_NOTCONFIGURED;
  if (!bag->LoadFromBuffer(nullptr, 0) || !bag->WriteString("Connector", GetTypeName())) return BagError(bag);
  return S_OK;
}

HRESULT CConnector::DoOpenStream(const EventHandle& cancelEvent,
                                 const std::shared_ptr<IConnectorProgressWindow>& window) {
  if (!cancelEvent || !window) return E_INVALIDARG;
  if (!TestState(csConfigured)) return TL_E_NOTCONFIGURED;
  window_ = window;
  if (TestState(csPacketMode)) window_->CountTraffic(2, 0);
  cancelEvent_ = cancelEvent;
  if (!TestState(csNoTimer)) {
    timerQueue_ = TimerQueueCreate(kReadTimerQueueSize, timerClock_);
    readTimerEvent_ = Event::Create(Event::Kind::ManualReset);
    readTimer_ = TimerCreate(timerQueue_, kTimerSetEvent | kTimerCreateStopped, 1, 0, readTimerEvent_, nullptr,
                             nullptr);
    if (readTimer_ == kNoTimer) {
      const HRESULT hr = HResultFromWin32(win::GetLastError());
      CConnector::DoCloseStream();
      return hr;
    }
  }
  if (!TestState(csNoQueues)) {
    writeQueue_ = std::make_unique<CClassQueue>();
    receiveQueue_ = std::make_unique<CQueue>();
    const HRESULT hr = receiveQueue_->Initialize(kReceiveQueueWords);
    if (Failed(hr)) {
      CConnector::DoCloseStream();
      return hr;
    }
  }
  window_->SetState(1);
  return S_OK;
}

HRESULT CConnector::DoCloseStream() {
  receiveQueue_.reset();
  writeQueue_.reset();
  if (readTimer_ != kNoTimer) TimerDelete(timerQueue_, readTimer_, TimerCompletion::Synchronous());
  readTimer_ = kNoTimer;
  if (timerQueue_ != kNoTimerQueue) TimerQueueDelete(timerQueue_, TimerCompletion::Synchronous());
  timerQueue_ = kNoTimerQueue;
  // The cancel and read-timer events stay until the next open: a read or
  // write still waiting on another thread holds on to them while it ends.
  if (window_) {
    window_->SetState(4);
    window_.reset();
  }
  SetState(csConnected | csLineDropped, 0);
  return S_OK;
}

HRESULT CConnector::EntryCheck(bool flush) const {
  if (TestState(csNoQueues) || (!flush && TestState(csNoTimer))) return E_NOTIMPL;
  if (!TestState(csConnected) || TestState(csLineDropped)) return TL_E_NOTCONNECTED;
  if (!flush && cancelEvent_ && cancelEvent_->IsSet()) return E_ABORT;
  return S_OK;
}

HRESULT CConnector::WriteStream(const void* buffer, std::uint32_t& count, std::uint32_t timeoutMs) {
  return Guarded([&]() -> HRESULT {
    if (TestState(csNoQueues | csNoTimer)) return E_NOTIMPL;
    const std::uint32_t requested = count;
    count = 0;
    if (const HRESULT hr = EntryCheck(false); hr != S_OK) return hr;
    if (requested == 0) return S_OK;
    if (!buffer) return E_POINTER;
    const std::uint32_t timeout = timeoutMs == 0 ? win::kInfinite : timeoutMs;
    auto request = std::make_shared<CConnectorWrite>(buffer, requested);
    writeQueue_->Push(request);
    const WaitItem items[] = {WaitItem::Of(*cancelEvent_), WaitItem::Of(request->DoneEvent())};
    const int woke = win::WaitAny(items, timeout);
    if (woke == 1) {
      request->Lock();
      count = request->Written();
      const HRESULT hr = request->Result();
      request->Unlock();
      return hr;
    }
    if (woke != 0 && woke != win::kWaitTimeout) return HResultFromWin32(win::GetLastError());
    HRESULT hr;
    request->Lock();
    if (!request->Taken()) {
      // The writer skips it when it comes to it: nothing of it is written.
      request->SignalCancel();
      request->Unlock();
      hr = TL_S_TIMEOUT;
    } else if (request->DoneEvent().IsSet()) {
      count = request->Written();
      hr = request->Result();
      request->Unlock();
    } else {
      request->SignalCancel();
      request->Unlock();
      // Every writer gives up on the request's cancel event, so this ends.
      const WaitItem done[] = {WaitItem::Of(request->DoneEvent())};
      win::WaitAny(done, win::kInfinite);
      request->Lock();
      count = request->Written();
      hr = request->Result();
      request->Unlock();
      if (Failed(hr)) hr = TL_S_TIMEOUT;
    }
    return woke == 0 ? E_ABORT : hr;
  });
}

HRESULT CConnector::TimedRead(std::uint32_t timeoutMs, const std::function<WordTaken(std::uint16_t)>& takeWord) {
  // Takes words while the reader wants them; answers S_OK when it is satisfied,
  // TL_S_STATUS on a status word, S_FALSE when the queue ran dry.
  auto drain = [&]() -> HRESULT {
    receiveQueue_->Lock();
    HRESULT hr = S_FALSE;
    std::uint16_t word;
    while (receiveQueue_->Pop(word) == S_OK) {
      const WordTaken taken = takeWord(word);
      if (taken == WordTaken::Status) {
        hr = TL_S_STATUS;
        break;
      }
      if (taken == WordTaken::Done) {
        hr = S_OK;
        break;
      }
    }
    receiveQueue_->Unlock();
    return hr;
  };
  if (timeoutMs == 0) {
    if (receiveQueue_->Count() == 0) return TL_S_TIMEOUT;
    const HRESULT hr = drain();
    return hr == S_FALSE ? TL_S_TIMEOUT : hr;
  }
  // What is already queued needs no timer.
  if (const HRESULT hr = drain(); hr != S_FALSE) return hr;
  const bool timed = timeoutMs != win::kInfinite;
  if (timed) {
    // The queue's thread takes requests in order, and the stop that ends
    // every timed read is synchronous: no earlier read's timer can fire now.
    readTimerEvent_->Reset();
    if (!TimerSet(timerQueue_, readTimer_, timeoutMs, 0, TimerCompletion::NoWait()) ||
        !TimerStart(timerQueue_, readTimer_, TimerCompletion::NoWait()))
      return HResultFromWin32(win::GetLastError());
  }
  HRESULT result;
  const WaitItem items[] = {WaitItem::Of(*cancelEvent_), WaitItem::Of(*readTimerEvent_),
                            WaitItem::Of(receiveQueue_->DataEvent())};
  for (;;) {
    const int woke = win::WaitAny(items, win::kInfinite);
    if (woke == 0) {
      result = E_ABORT;
      break;
    }
    if (woke == 1) {
      result = TL_S_TIMEOUT;
      break;
    }
    if (woke != 2) {
      result = HResultFromWin32(win::GetLastError());
      break;
    }
    const HRESULT hr = drain();
    if (hr != S_FALSE) {
      result = hr;
      break;
    }
  }
  if (timed) TimerStop(timerQueue_, readTimer_, TimerCompletion::Synchronous());
  return result;
}

HRESULT CConnector::ReadStream(void* buffer, std::uint32_t& count, std::uint16_t* status, std::uint32_t timeoutMs) {
  return Guarded([&]() -> HRESULT {
    const std::uint32_t requested = count;
    if (const HRESULT hr = EntryCheck(false); hr != S_OK) return hr;
    count = 0;
    if (requested == 0) return S_OK;
    if (!buffer) return E_POINTER;
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    std::uint32_t stored = 0;
    const HRESULT hr = TimedRead(timeoutMs, [&](std::uint16_t word) {
      return TakeStreamWord(word, bytes, requested, stored, status);
    });
    count = stored;
    return hr;
  });
}

HRESULT CConnector::ReadStreamPacket(void* buffer, std::uint32_t& count, const TerminatorDescriptor* terminators,
                                     std::uint32_t& terminatorCount, std::uint16_t* status,
                                     std::uint32_t timeoutMs) {
  return Guarded([&]() -> HRESULT {
    const std::uint32_t requested = count;
    if (const HRESULT hr = EntryCheck(false); hr != S_OK) return hr;
    count = 0;
    if (requested == 0) return S_OK;
    if (!buffer) return E_POINTER;
    CTerminators set;
    if (const std::uint32_t error = set.Initialize(terminators, terminatorCount)) return HResultFromWin32(error);
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    std::uint32_t stored = 0;
    const HRESULT hr = TimedRead(timeoutMs, [&](std::uint16_t word) {
      return TakePacketWord(word, bytes, requested, stored, set, status, terminatorCount);
    });
    count = stored;
    return hr;
  });
}

HRESULT CConnector::FlushStream(std::uint32_t) {
  return Guarded([&]() -> HRESULT {
    if (!TestState(csConnected)) return TL_E_NOTCONNECTED;
    if (TestState(csNoQueues)) return E_NOTIMPL;
    return receiveQueue_->Clear();
  });
}

HRESULT CConnector::GetConnectorType(char* buffer, std::uint32_t* size) {
  return Guarded([&]() -> HRESULT {
    if (!size) return E_POINTER;
    const char* name = GetTypeName();
    const auto needed = static_cast<std::uint32_t>(std::strlen(name) + 1);
    const bool fits = buffer && *size >= needed;
    *size = needed;
    if (!fits) return TL_E_BUFFERTOOSMALL;
    std::memcpy(buffer, name, needed);
    return S_OK;
  });
}

std::shared_ptr<win::Thread> CConnector::StartWorkerThread(std::function<void(win::Event& started)> body) {
  auto started = Event::Create(Event::Kind::ManualReset);
  auto thread = win::Thread::Start([body = std::move(body), started] { body(*started); });
  const WaitItem items[] = {WaitItem::Of(*started), WaitItem::Of(*thread)};
  return win::WaitAny(items, win::kInfinite) == 0 ? thread : nullptr;
}

HRESULT CConnector::StartTransportThreads(HRESULT hr, std::function<void(win::Event&)> writer,
                                          std::function<void(win::Event&)> reader) {
  if (Succeeded(hr)) {
    writerThread_ = StartWorkerThread(std::move(writer));
    readerThread_ = writerThread_ ? StartWorkerThread(std::move(reader)) : nullptr;
    if (!writerThread_ || !readerThread_) hr = E_FAIL;
  }
  if (Failed(hr)) {
    DoCloseStream();
    return hr;
  }
  window_->SetState(2);
  SetState(csConnected, csConnected);
  return S_OK;
}

bool CConnector::WaitForRoom(const win::Event& stopEvent) {
  const WaitItem items[] = {WaitItem::Of(stopEvent), WaitItem::Of(*cancelEvent_),
                            WaitItem::Of(receiveQueue_->RoomEvent())};
  while (receiveQueue_->Room() == 0)
    if (win::WaitAny(items, win::kInfinite) != 2) return false;
  return true;
}

bool CConnector::PushMark(std::uint16_t mark, const win::Event& stopEvent) {
  return WaitForRoom(stopEvent) && receiveQueue_->Push(mark) == S_OK;
}

void CConnector::RunWriter(const win::Event& stopEvent,
                           const std::function<HRESULT(const CConnectorWrite&, std::uint32_t& written)>& write) {
  const WaitItem items[] = {WaitItem::Of(stopEvent), WaitItem::Of(writeQueue_->NotEmptyEvent())};
  for (;;) {
    const int woke = win::WaitAny(items, win::kInfinite);
    if (woke == 0) return;
    if (woke != 1) continue;
    std::shared_ptr<CConnectorWrite> request;
    if (!writeQueue_->Pop(request)) continue;
    request->Lock();
    request->MarkTaken();
    const bool abandoned = request->CancelEvent().IsSet();
    request->Unlock();
    if (abandoned) continue;
    std::uint32_t written = 0;
    HRESULT hr;
    try {
      hr = write(*request, written);
    } catch (...) {
      hr = E_UNEXPECTED;
    }
    request->Lock();
    request->SetResult(written, hr);
    request->SignalDone();
    request->Unlock();
  }
}

CNullConnector::~CNullConnector() {
  if (TestState(csConnected)) Guarded([&] { return DoCloseStream(); });
}

HRESULT CNullConnector::ConfigureProperties(WindowHandle parent) {
  NullPages pages;
  const HRESULT hr = ShowPages(0, parent, pages);
  if (hr == S_OK) SetState(csConfigured, csConfigured);
  return hr;
}

HRESULT CNullConnector::ConfigureWizard(WindowHandle parent) {
  NullPages pages;
  const HRESULT hr = ShowPages(1, parent, pages);
  if (hr == S_OK) SetState(csConfigured, csConfigured);
  return hr;
}

HRESULT CNullConnector::DoSetConfiguration(const Bag& bag) {
  SetState(csConfigured, 0);
  const HRESULT hr = CConnector::DoSetConfiguration(bag);
  if (hr == S_OK) SetState(csConfigured, csConfigured);
  return hr;
}

HRESULT CNullConnector::DoOpenStream(const EventHandle& cancelEvent,
                                     const std::shared_ptr<IConnectorProgressWindow>& window) {
  SetState(csNoQueues | csNoTimer, csNoQueues | csNoTimer);
  const HRESULT hr = CConnector::DoOpenStream(cancelEvent, window);
  if (Failed(hr)) {
    DoCloseStream();
    return hr;
  }
  window_->SetState(2);
  SetState(csConnected, csConnected);
  return S_OK;
}

HRESULT CNullConnector::DoCloseStream() {
  const bool connected = TestState(csConnected);
  if (connected && window_) window_->SetState(3);
  const HRESULT hr = CConnector::DoCloseStream();
  return connected ? hr : TL_E_NOTCONNECTED;
}

}  // namespace korvane::tickline

namespace korvane::tickline {

bool CConnector::PumpSerialPort(win::SerialPort& port, const win::Event& stopEvent, std::uint32_t bufferSize,
                                std::vector<std::uint16_t> (*marks)(std::uint32_t errors)) {
  const WaitItem waitData[] = {WaitItem::Of(stopEvent), WaitItem::Of(*cancelEvent_),
                               WaitItem::Descriptor(port.Descriptor(), POLLIN)};
  std::vector<std::uint8_t> data;
  for (;;) {
    // Take no more than the ring can hold: the port's flow control then holds
    // the sender back instead of losing data.
    if (!WaitForRoom(stopEvent)) return false;
    const std::uint32_t room = std::min(bufferSize, receiveQueue_->Room());
    if (win::WaitAny(waitData, win::kInfinite) != 2) return false;
    std::uint32_t errors = 0;
    const long n = port.ReadBatch(room, data, errors);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    // An I/O error or a hang-up: the device is gone; stop instead of polling
    // a dead descriptor for ever.
    if (n <= 0) return true;
    receiveQueue_->PushBytes(data.data(), static_cast<std::uint32_t>(data.size()));
    window_->CountTraffic(1, static_cast<std::uint32_t>(data.size()));
    for (const std::uint16_t mark : marks(errors))
      if (!PushMark(mark, stopEvent)) return false;
  }
}

}  // namespace korvane::tickline
