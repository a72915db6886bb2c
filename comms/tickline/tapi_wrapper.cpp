#include "comms/tickline/tapi_wrapper.h"

#include <chrono>

#include "foundation/core/format.h"
#include "foundation/core/trace.h"
#include "platform/sync/sync.h"

namespace korvane::tickline {

using win::Event;
using win::WaitItem;
using namespace telephony;

/// The event queue; the provider's sink holds it, so a late message after
/// the object is gone lands nowhere.
struct CTAPIClass::Events {
  std::mutex lock;
  std::deque<LineMessage> queue;
  std::shared_ptr<Event> signal = Event::Create(Event::Kind::ManualReset);
  std::mutex readLock;  // one reader at a time, held only to take one event
  bool closed = false;

  void Push(const LineMessage& message) {
    std::lock_guard guard(lock);
    if (closed) return;
    queue.push_back(message);
    signal->Set();
  }
  bool Pop(LineMessage& message) {
    std::lock_guard guard(lock);
    if (queue.empty()) return false;
    message = queue.front();
    queue.pop_front();
    if (queue.empty()) signal->Reset();
    return true;
  }
};

/// The calls waiting for the call thread.
struct CTAPIClass::Calls {
  struct Item {
    std::function<LineResult()> call;
    std::shared_ptr<Event> done = Event::Create(Event::Kind::ManualReset);
    LineResult result = 0;
  };
  std::mutex lock;
  std::deque<std::shared_ptr<Item>> queue;
  std::shared_ptr<Event> signal = Event::Create(Event::Kind::ManualReset);
};

namespace {

constexpr const char* kMessageNames[] = {
    "LINE_ADDRESSSTATE", "LINE_CALLINFO",     "LINE_CALLSTATE",   "LINE_CLOSE",      "LINE_DEVSPECIFIC",
    "LINE_DEVSPECIFICFEATURE", "LINE_GATHERDIGITS", "LINE_GENERATE", "LINE_LINEDEVSTATE", "LINE_MONITORDIGITS",
    "LINE_MONITORMEDIA", "LINE_MONITORTONE",  "LINE_REPLY",       "LINE_REQUEST",    "PHONE_BUTTON",
    "PHONE_CLOSE",       "PHONE_DEVSPECIFIC", "PHONE_REPLY",      "PHONE_STATE",     "LINE_CREATE",
    "PHONE_CREATE"};

constexpr const char* kStateNames[] = {
    "LINECALLSTATE_IDLE",      "LINECALLSTATE_OFFERING",    "LINECALLSTATE_ACCEPTED",
    "LINECALLSTATE_DIALTONE",  "LINECALLSTATE_DIALING",     "LINECALLSTATE_RINGBACK",
    "LINECALLSTATE_BUSY",      "LINECALLSTATE_SPECIALINFO", "LINECALLSTATE_CONNECTED",
    "LINECALLSTATE_PROCEEDING", "LINECALLSTATE_ONHOLD",     "LINECALLSTATE_CONFERENCED",
    "LINECALLSTATE_ONHOLDPENDCONF", "LINECALLSTATE_ONHOLDPENDTRANSFER", "LINECALLSTATE_DISCONNECTED"};

}  // namespace

std::string DumpTapiMessage(const LineMessage& m) {
  std::string line = Format("hDevice: %.8x ", m.device);
  if (m.messageId >= std::size(kMessageNames)) return line;
  line += kMessageNames[m.messageId];
  if (m.messageId == LINE_CALLSTATE) {
    const char* name = "LINECALLSTATE_UNKNOWN";
    for (std::size_t bit = 0; bit < std::size(kStateNames); ++bit)
      if (m.param1 == (1u << bit)) name = kStateNames[bit];
    line += std::string(" ") + name;
    if (m.param1 == LINECALLSTATE_DISCONNECTED) line += Format(" %.8x", m.param2);
  } else if (m.messageId == LINE_REPLY) {
    line += Format(" Reply To: %.8x Result: %.8x", m.param1, m.param2);
  }
  return line;
}

CTAPIClass::CTAPIClass()
    : provider_(MakeLineProvider()),
      events_(std::make_shared<Events>()),
      calls_(std::make_unique<Calls>()),
      stop_(Event::Create(Event::Kind::ManualReset)) {
  if (!provider_) throw win::EOSError("No telephony provider is installed", 126);
  Calls* calls = calls_.get();
  auto stop = stop_;
  thread_ = win::Thread::Start([calls, stop] {
    const WaitItem items[] = {WaitItem::Of(*stop), WaitItem::Of(*calls->signal)};
    for (;;) {
      const int woke = win::WaitAny(items, win::kInfinite);
      if (woke == 0) return;
      if (woke != 1) continue;
      std::deque<std::shared_ptr<Calls::Item>> taken;
      {
        std::lock_guard guard(calls->lock);
        taken.swap(calls->queue);
        calls->signal->Reset();
      }
      for (const auto& item : taken) {
        item->result = item->call();
        item->done->Set();
      }
    }
  });
}

CTAPIClass::~CTAPIClass() {
  stop_->Set();
  thread_->Join();
  std::lock_guard guard(events_->lock);
  events_->closed = true;  // events still queued are dropped with the object
  events_->queue.clear();
}

LineResult CTAPIClass::Invoke(std::function<LineResult()> call) {
  auto item = std::make_shared<Calls::Item>();
  item->call = std::move(call);
  {
    std::lock_guard guard(calls_->lock);
    calls_->queue.push_back(item);
    calls_->signal->Set();
  }
  const WaitItem done[] = {WaitItem::Of(*item->done)};
  if (win::WaitAny(done, win::kInfinite) != 0) throw win::EOSError("The telephony call was not run", win::GetLastError());
  return item->result;
}

const std::shared_ptr<Event>& CTAPIClass::EventSignal() const { return events_->signal; }

LineResult CTAPIClass::GetEvent(LineMessage* record, std::uint32_t timeoutMs) {
  if (!record) return LINEERR_INVALPOINTER;
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs == win::kInfinite ? 0 : timeoutMs);
  const WaitItem signal[] = {WaitItem::Of(*events_->signal)};
  for (;;) {
    const auto left = timeoutMs == win::kInfinite
                          ? win::kInfinite
                          : static_cast<std::uint32_t>(std::max<long long>(
                                0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count()));
    const int woke = win::WaitAny(signal, left);
    if (woke == win::kWaitFailed) return LINEERR_INVALAPPHANDLE;
    if (woke != 0) return LINEERR_OPERATIONFAILED;
    {
      std::lock_guard reader(events_->readLock);
      if (events_->Pop(*record)) return 0;
    }
    if (timeoutMs != win::kInfinite && Clock::now() >= deadline) return LINEERR_OPERATIONFAILED;
  }
}

LineResult CTAPIClass::lineInitialize(Handle& application, std::uint32_t& deviceCount,
                                      std::shared_ptr<Event>* signal) {
  if (signal) *signal = events_->signal;
  std::weak_ptr<Events> events = events_;
  LineMessageSink sink = [events](const LineMessage& message) {
    DebugOut(DumpTapiMessage(message));
    if (auto queue = events.lock()) queue->Push(message);
  };
  return Invoke([&] { return provider_->Initialize(sink, application, deviceCount); });
}

#define KORVANE_TAPI_CALL(expression) return Invoke([&] { return provider_->expression; })

LineResult CTAPIClass::lineShutdown(Handle application) { KORVANE_TAPI_CALL(Shutdown(application)); }
LineResult CTAPIClass::lineNegotiateAPIVersion(Handle application, std::uint32_t device, std::uint32_t low,
                                               std::uint32_t high, std::uint32_t& version) {
  KORVANE_TAPI_CALL(NegotiateAPIVersion(application, device, low, high, version));
}
LineResult CTAPIClass::lineGetDevCaps(Handle application, std::uint32_t device, std::uint32_t version,
                                      LineDevCaps& caps) {
  KORVANE_TAPI_CALL(GetDevCaps(application, device, version, caps));
}
LineResult CTAPIClass::lineGetDevConfig(std::uint32_t device, std::string& config, const std::string& deviceClass) {
  KORVANE_TAPI_CALL(GetDevConfig(device, deviceClass, config));
}
LineResult CTAPIClass::lineSetDevConfig(std::uint32_t device, const std::string& config,
                                        const std::string& deviceClass) {
  KORVANE_TAPI_CALL(SetDevConfig(device, config, deviceClass));
}
LineResult CTAPIClass::lineGetID(Handle call, const std::string& deviceClass, std::shared_ptr<win::SerialPort>& port) {
  KORVANE_TAPI_CALL(GetID(call, deviceClass, port));
}
LineResult CTAPIClass::lineGetIcon(std::uint32_t device, const std::string& deviceClass, std::uintptr_t& icon) {
  KORVANE_TAPI_CALL(GetIcon(device, deviceClass, icon));
}
LineResult CTAPIClass::lineConfigDialogEdit(std::uint32_t device, std::uintptr_t owner, const std::string& deviceClass,
                                            const std::string& config, std::string& edited) {
  KORVANE_TAPI_CALL(ConfigDialogEdit(device, owner, deviceClass, config, edited));
}
LineResult CTAPIClass::lineGetAddressStatus(Handle line, std::uint32_t address, std::uint32_t& features) {
  KORVANE_TAPI_CALL(GetAddressStatus(line, address, features));
}
LineResult CTAPIClass::lineOpen(Handle application, std::uint32_t device, Handle& line, std::uint32_t version,
                                std::uintptr_t instance, std::uint32_t privileges, std::uint32_t mediaModes) {
  KORVANE_TAPI_CALL(Open(application, device, line, version, instance, privileges, mediaModes));
}
LineResult CTAPIClass::lineClose(Handle line) { KORVANE_TAPI_CALL(Close(line)); }
LineResult CTAPIClass::lineTranslateAddress(Handle application, std::uint32_t device, std::uint32_t version,
                                            const std::string& address, std::uint32_t options,
                                            TranslateOutput& output) {
  KORVANE_TAPI_CALL(TranslateAddress(application, device, version, address, options, output));
}
LineResult CTAPIClass::lineGetTranslateCaps(Handle application, std::uint32_t version, TranslateCaps& caps) {
  KORVANE_TAPI_CALL(GetTranslateCaps(application, version, caps));
}
LineResult CTAPIClass::lineMakeCall(Handle line, Handle& call, const std::string& destination,
                                    std::uint32_t countryCode, const CallParams& params) {
  KORVANE_TAPI_CALL(MakeCall(line, call, destination, countryCode, params));
}
LineResult CTAPIClass::lineDrop(Handle call) { KORVANE_TAPI_CALL(Drop(call)); }
LineResult CTAPIClass::lineDeallocateCall(Handle call) { KORVANE_TAPI_CALL(DeallocateCall(call)); }
LineResult CTAPIClass::lineGetCountry(std::uint32_t countryId, std::uint32_t version,
                                      std::vector<CountryEntry>& countries) {
  KORVANE_TAPI_CALL(GetCountry(countryId, version, countries));
}

#undef KORVANE_TAPI_CALL

}  // namespace korvane::tickline
