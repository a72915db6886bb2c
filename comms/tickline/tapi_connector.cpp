#include "comms/tickline/tapi_connector.h"

#include <poll.h>

#include <cerrno>
#include <cstring>

#include "comms/tickline/guarded.h"
#include "comms/tickline/queues.h"
#include "comms/tickline/result_codes.h"
#include "comms/tickline/tapi_pages.h"
#include "comms/tickline/tapi_wrapper.h"
#include "comms/tickline/texts.h"
#include "foundation/core/format.h"
#include "platform/serial/serial_port.h"
#include "platform/telephony/modem_lines.h"
#include "platform/sync/sync.h"
#include "settings/multi_value.h"

namespace korvane::tickline {

using namespace telephony;
using win::Event;
using win::WaitItem;

namespace {

constexpr const char* kDataModem = "comm/datamodem";
constexpr std::uint32_t kTextLength = 128;           // area code and phone, terminator included
constexpr std::uint32_t kLongestConfiguration = 65536;
constexpr std::uint32_t kModemReadBuffer = 16384;
constexpr std::uint32_t kModemThreadsWaitMs = 30000;
constexpr std::uint32_t kModeErrorFlag = 0x8000;
constexpr std::uint32_t kRetryModes =
    LINEDISCONNECTMODE_UNKNOWN | LINEDISCONNECTMODE_BUSY | LINEDISCONNECTMODE_CONGESTION | LINEDISCONNECTMODE_UNAVAIL;

HRESULT TapiResult(LineResult result) { return HResultFromTapi(result); }

struct DelayText {
  std::uint32_t milliseconds;
  std::uint32_t text;
};
constexpr DelayText kDelays[] = {{1000, 2650},  {3000, 2651},   {5000, 2652},   {10000, 2653}, {30000, 2654},
                                 {60000, 2655}, {120000, 2656}, {300000, 2657}, {600000, 2658}};

}  // namespace

std::vector<std::uint16_t> MarksOfModemErrors(std::uint32_t errors) {
  if (errors & kModeErrorFlag) return {rmModeError};
  return MarksOfCommErrors(errors);
}

std::string FormatRedialDelay(std::uint32_t milliseconds) {
  for (const DelayText& delay : kDelays)
    if (delay.milliseconds == milliseconds) return TicklineString(delay.text);
  return std::to_string(milliseconds);
}

const std::vector<std::uint32_t>& RedialDelays() {
  static const std::vector<std::uint32_t> delays = [] {
    std::vector<std::uint32_t> list;
    for (const DelayText& delay : kDelays) list.push_back(delay.milliseconds);
    return list;
  }();
  return delays;
}

CTAPIConnector::CTAPIConnector() : tapi_(std::make_unique<CTAPIClass>()) {}

CTAPIConnector::~CTAPIConnector() {
  if (TestState(csConnected) || stopEvent_ || application_) Guarded([&] { return CTAPIConnector::DoCloseStream(); });
}

HRESULT CTAPIConnector::DoSetConfiguration(const Bag& bag) {
  if (const HRESULT hr = CConnector::DoSetConfiguration(bag); hr != S_OK) return hr;
  SetState(csConfigured, 0);
  settings_ = {};
  TapiSettings& s = settings_;
  const auto readInt = [&](const char* name, std::int32_t fallback, std::int32_t& field) {
    std::uint32_t value = 0;
    const bool ok = bag->ReadDWORD(name, static_cast<std::uint32_t>(fallback), value) != 0;
    field = static_cast<std::int32_t>(value);
    return ok;
  };
  bool valid = readInt("Device", -1, s.device);
  std::uint8_t useCodes = 1;
  valid = bag->ReadBoolean("UseCodes", 1, useCodes) != 0 && valid;
  s.useCodes = useCodes != 0;
  valid = bag->ReadDWORD("CountryId", 1, s.countryId) != 0 && valid;
  valid = bag->ReadString("AreaCode", "", kTextLength, s.areaCode) != 0 && valid;
  valid = bag->ReadString("Phone", "", kTextLength, s.phone) != 0 && valid;
  valid = bag->ReadDWORD("Redials", 3, s.redials) != 0 && valid;
  valid = bag->ReadDWORD("RedialDelay", 30000, s.redialDelay) != 0 && valid;
  valid = readInt("BaudRate", -1, s.baudRate) && valid;
  valid = readInt("DataBits", -1, s.dataBits) && valid;
  valid = readInt("Parity", -1, s.parity) && valid;
  valid = readInt("StopBits", -1, s.stopBits) && valid;
  std::uint8_t type = 0;
  std::uint32_t size = 0;
  if (bag->QueryInfoValue("Configuration", &type, &size)) {
    if (size > kLongestConfiguration) return TL_E_INVALIDCONFIG;
    std::string block(size, '\0');
    std::uint32_t got = 0;
    valid = bag->ReadBinary("Configuration", nullptr, 0, block.data(), size, &got) != 0 && got == size && valid;
    s.configuration = std::move(block);
  } else if (s.device != -1) {
    valid = false;
  }
  if (!valid) return TL_E_INVALIDCONFIG;
  SetState(csConfigured, csConfigured);
  return S_OK;
}

HRESULT CTAPIConnector::DoGetConfiguration(const Bag& bag) {
  if (const HRESULT hr = CConnector::DoGetConfiguration(bag); hr != S_OK) return hr;
  const TapiSettings& s = settings_;
  const auto dword = [&](const char* name, std::int64_t value) {
    return bag->WriteDWORD(name, static_cast<std::uint32_t>(value)) != 0;
  };
  const bool ok = dword("Device", s.device) && bag->WriteBoolean("UseCodes", s.useCodes ? 1 : 0) &&
                  dword("CountryId", s.countryId) && bag->WriteString("AreaCode", s.areaCode) &&
                  bag->WriteString("Phone", s.phone) && dword("BaudRate", s.baudRate) &&
                  dword("DataBits", s.dataBits) && dword("Parity", s.parity) && dword("StopBits", s.stopBits) &&
                  dword("Redials", s.redials) && dword("RedialDelay", s.redialDelay) &&
                  (s.configuration.empty() ||
                   bag->WriteBinary("Configuration", s.configuration.data(),
                                    static_cast<std::uint32_t>(s.configuration.size())));
  return ok ? S_OK : BagError(bag);
}

LineResult CTAPIConnector::InitializeTapi() { return tapi_->lineInitialize(application_, deviceCount_, &eventSignal_); }

void CTAPIConnector::ShutdownTapi() {
  if (application_) tapi_->lineShutdown(application_);
  application_ = 0;
}

bool CTAPIConnector::CheckTapiResult(WindowHandle owner, LineResult result) {
  if (result == 0) return true;
  const std::string text = Format("TAPI error %.8x", result);
  MessageBoxRes(owner, text.c_str(), ResText(nullptr), 0x30);
  return false;
}

bool CTAPIConnector::Qualifies(std::uint32_t device, LineDevCaps& caps) {
  std::uint32_t version = 0;
  if (tapi_->lineNegotiateAPIVersion(application_, device, kApiVersion, kApiVersion, version) != 0) return false;
  if (tapi_->lineGetDevCaps(application_, device, version, caps) != 0) return false;
  return (caps.bearerModes & (LINEBEARERMODE_VOICE | LINEBEARERMODE_PASSTHROUGH)) &&
         (caps.mediaModes & LINEMEDIAMODE_DATAMODEM) && (caps.lineFeatures & LINEFEATURE_MAKECALL) &&
         caps.stringFormat == STRINGFORMAT_ASCII;
}

bool CTAPIConnector::FindDevice(std::uint32_t lineId, std::uint32_t& device) {
  if (deviceCount_ == 0 || static_cast<std::int32_t>(lineId) == -1) return false;
  for (std::uint32_t i = 0; i < deviceCount_; ++i) {
    std::uint32_t version = 0;
    LineDevCaps caps;
    if (tapi_->lineNegotiateAPIVersion(application_, i, kApiVersion, kApiVersion, version) != 0 ||
        tapi_->lineGetDevCaps(application_, i, version, caps) != 0)
      continue;
    if (caps.permanentLineId == lineId) {
      device = i;
      return true;
    }
  }
  return false;
}

HRESULT CTAPIConnector::GetAvailableAddress(std::uint32_t device, std::uint32_t& address) {
  if (device >= deviceCount_) return S_FALSE;
  LineDevCaps caps;
  if (const LineResult r = tapi_->lineGetDevCaps(application_, device, kApiVersion, caps)) return TapiResult(r);
  Handle line = 0;
  if (tapi_->lineOpen(application_, device, line, kApiVersion, 0, LINECALLPRIVILEGE_NONE, 0) != 0) return S_FALSE;
  HRESULT hr = S_FALSE;
  for (std::uint32_t i = 0; i < caps.numAddresses && hr == S_FALSE; ++i) {
    std::uint32_t features = 0;
    if (tapi_->lineGetAddressStatus(line, i, features) == 0 && (features & LINEADDRFEATURE_MAKECALL)) {
      address = i;
      hr = S_OK;
    }
  }
  tapi_->lineClose(line);
  return hr;
}

HRESULT CTAPIConnector::GetAvailableDevice(std::uint32_t& device, std::uint32_t& address) {
  for (std::uint32_t i = 0; i < deviceCount_; ++i) {
    LineDevCaps caps;
    if (!Qualifies(i, caps)) continue;
    const HRESULT hr = GetAvailableAddress(i, address);
    if (hr == S_OK) {
      device = i;
      return S_OK;
    }
  }
  return S_FALSE;
}

HRESULT CTAPIConnector::GetDestinationAddress(std::string& destination) {
  // The number becomes part of a modem command: only dial-string characters.
  if (!telephony::IsDialString(settings_.phone) || !telephony::IsDialString(settings_.areaCode)) return TapiResult(LINEERR_INVALADDRESS);
  if (!settings_.useCodes) {
    destination = settings_.phone;
    return S_OK;
  }
  std::vector<CountryEntry> countries;
  if (const LineResult r = tapi_->lineGetCountry(settings_.countryId, kApiVersion, countries)) return TapiResult(r);
  if (countries.size() != 1) return TapiResult(LINEERR_INVALCOUNTRYCODE);
  destination = Format("+%u (%s) %s", countries[0].countryCode, settings_.areaCode.c_str(), settings_.phone.c_str());
  return S_OK;
}

HRESULT CTAPIConnector::WaitForMessage(bool noCancel, const std::function<bool(const LineMessage&)>& ends) {
  std::vector<WaitItem> items{WaitItem::Of(*eventSignal_)};
  if (!noCancel) items.push_back(WaitItem::Of(*cancelEvent_));
  for (;;) {
    const int woke = win::WaitAny(items, win::kInfinite);
    if (woke == 1) return E_ABORT;
    if (woke == win::kWaitFailed) return HResultFromWin32(win::GetLastError());
    if (woke != 0) return E_FAIL;
    // Messages of other users of the provider, and all others, are dropped.
    LineMessage message;
    while (tapi_->GetEvent(&message, 0) == 0)
      if (message.instance == reinterpret_cast<std::uintptr_t>(this) && ends(message)) return S_OK;
  }
}

HRESULT CTAPIConnector::WaitForReply(LineResult request, bool noCancel) {
  if (IsLineError(request)) return TapiResult(request);
  std::uint32_t result = 0;
  const HRESULT hr = WaitForMessage(noCancel, [&](const LineMessage& message) {
    if (message.messageId != LINE_REPLY || message.param1 != request) return false;
    result = message.param2;
    return true;
  });
  return Failed(hr) || result == 0 ? hr : TapiResult(result);
}

HRESULT CTAPIConnector::WaitForCallState(std::uint32_t mask, bool noCancel, std::uint32_t& state,
                                         std::uint32_t& detail) {
  return WaitForMessage(noCancel, [&](const LineMessage& message) {
    if (message.messageId != LINE_CALLSTATE || !(message.param1 & mask)) return false;
    state = message.param1;
    detail = message.param2;
    return true;
  });
}

HRESULT CTAPIConnector::Dial(std::uint32_t device, std::uint32_t address, const TranslateOutput& destination) {
  (void)device;
  for (std::uint32_t counter = 0;;) {
    const std::string status =
        counter == 0 ? Format(TicklineString(4027).c_str(), destination.displayable.c_str())
                     : Format(TicklineString(4025).c_str(), destination.displayable.c_str(), static_cast<int>(counter),
                              static_cast<int>(settings_.redials));
    window_->SetText(2, status.c_str());
    CallParams params;
    params.flags = 3;  // secure, idle
    params.addressId = address;
    params.displayable = destination.displayable;
    const LineResult request = tapi_->lineMakeCall(line_, call_, destination.dialable, destination.destCountry, params);
    if (const HRESULT hr = WaitForReply(request, false); Failed(hr)) return hr;
    std::uint32_t state = 0, detail = 0;
    if (const HRESULT hr = WaitForCallState(LINECALLSTATE_BUSY | LINECALLSTATE_CONNECTED | LINECALLSTATE_DISCONNECTED,
                                            false, state, detail);
        Failed(hr))
      return hr;
    if (state == LINECALLSTATE_CONNECTED) return S_OK;
    ++counter;
    if (state == LINECALLSTATE_BUSY) {
      if (counter > settings_.redials) {
        if (const HRESULT hr = WaitForCallState(LINECALLSTATE_DISCONNECTED, false, state, detail); Failed(hr))
          return hr;
        return HResultFromCallState(state, detail);
      }
    } else if (counter > settings_.redials || !(detail & kRetryModes)) {
      return HResultFromCallState(state, detail);
    }
    // Redial after the pause.
    const LineResult drop = tapi_->lineDrop(call_);
    if (drop != 0)
      if (const HRESULT hr = WaitForReply(drop, false); Failed(hr)) return hr;
    tapi_->lineDeallocateCall(call_);
    call_ = 0;
    const std::string waiting = Format(TicklineString(4026).c_str(), FormatRedialDelay(settings_.redialDelay).c_str());
    window_->SetText(2, waiting.c_str());
    const WaitItem cancel[] = {WaitItem::Of(*cancelEvent_)};
    const int woke = win::WaitAny(cancel, settings_.redialDelay);
    if (woke == 0) return E_ABORT;
    if (woke == win::kWaitFailed) return HResultFromWin32(win::GetLastError());
  }
}

HRESULT CTAPIConnector::DoOpenStream(const EventHandle& cancelEvent,
                                     const std::shared_ptr<IConnectorProgressWindow>& window) {
  if (const HRESULT hr = CConnector::DoOpenStream(cancelEvent, window); Failed(hr)) return hr;
  const auto fail = [this](HRESULT hr) {
    DoCloseStream();
    return hr;
  };
  stopEvent_ = Event::Create(Event::Kind::ManualReset);
  disconnectEvent_ = Event::Create(Event::Kind::ManualReset);
  if (const LineResult r = InitializeTapi()) return fail(TapiResult(r));
  if (deviceCount_ == 0) return fail(TapiResult(LINEERR_NODEVICE));
  std::uint32_t device = 0, address = 0;
  if (settings_.device != -1) {
    if (!FindDevice(static_cast<std::uint32_t>(settings_.device), device)) return fail(TapiResult(LINEERR_NODEVICE));
    if (!settings_.configuration.empty())
      if (const LineResult r = tapi_->lineSetDevConfig(device, settings_.configuration, kDataModem))
        return fail(TapiResult(r));
  } else {
    const HRESULT hr = GetAvailableDevice(device, address);
    if (Failed(hr)) return fail(hr);
    if (hr != S_OK) return fail(TapiResult(LINEERR_NODEVICE));
  }
  if (const LineResult r = tapi_->lineOpen(application_, device, line_, kApiVersion,
                                           reinterpret_cast<std::uintptr_t>(this), LINECALLPRIVILEGE_NONE,
                                           LINEMEDIAMODE_DATAMODEM))
    return fail(TapiResult(r));
  std::string destination;
  if (const HRESULT hr = GetDestinationAddress(destination); Failed(hr)) return fail(hr);
  TranslateOutput translated;
  if (const LineResult r = tapi_->lineTranslateAddress(application_, device, kApiVersion, destination,
                                                       LINETRANSLATEOPTION_CANCELCALLWAITING, translated))
    return fail(TapiResult(r));
  const HRESULT available = GetAvailableAddress(device, address);
  if (Failed(available)) return fail(available);
  if (available != S_OK) return fail(TapiResult(LINEERR_NODEVICE));
  if (const HRESULT hr = Dial(device, address, translated); Failed(hr)) return fail(hr);
  if (const LineResult r = tapi_->lineGetID(call_, kDataModem, port_)) return fail(TapiResult(r));
  if (const HRESULT hr = ConfigurePort(); Failed(hr)) return fail(hr);
  monitorThread_ = StartWorkerThread([this](Event& started) { MonitorThread(started); });
  if (!monitorThread_) return fail(E_FAIL);
  return StartTransportThreads(
      S_OK, [this](Event& started) { WriteThread(started); }, [this](Event& started) { ReadThread(started); });
}

HRESULT CTAPIConnector::ConfigurePort() {
  win::SerialSettings port;
  if (settings_.baudRate != -1) port.baud = static_cast<std::uint32_t>(settings_.baudRate);
  if (settings_.dataBits != -1) port.dataBits = static_cast<std::uint32_t>(settings_.dataBits);
  if (settings_.parity != -1) port.parity = static_cast<std::uint32_t>(settings_.parity);
  if (settings_.stopBits != -1) port.stopBits = static_cast<std::uint32_t>(settings_.stopBits);
  port.dtr = win::kDtrHigh;  // the modem holds the call while DTR stays up
  return HResultFromWin32(port_->Apply(port));
}

void CTAPIConnector::MarkDropped() {
  if (SetState(csLineDropped, csLineDropped) != 0) return;
  disconnectEvent_->Set();
  PushMark(rmLineDropped, *stopEvent_);
}

void CTAPIConnector::MonitorThread(Event& started) {
  started.Set();
  const WaitItem items[] = {WaitItem::Of(*stopEvent_), WaitItem::Of(*eventSignal_)};
  for (;;) {
    const int woke = win::WaitAny(items, win::kInfinite);
    if (woke != 1) return;
    LineMessage message;
    while (tapi_->GetEvent(&message, 0) == 0) {
      const bool gone = (message.messageId == LINE_CALLSTATE && message.param1 == LINECALLSTATE_DISCONNECTED) ||
                        message.messageId == LINE_CLOSE;
      if (gone) MarkDropped();
    }
  }
}

void CTAPIConnector::ReadThread(Event& started) {
  started.Set();
  // The device hung up or failed: the line is gone.
  if (PumpSerialPort(*port_, *stopEvent_, kModemReadBuffer, &MarksOfModemErrors)) MarkDropped();
}

void CTAPIConnector::WriteThread(Event& started) {
  started.Set();
  RunWriter(*stopEvent_, [&](const CConnectorWrite& request, std::uint32_t& written) -> HRESULT {
    if (disconnectEvent_->IsSet()) return TL_E_NOTCONNECTED;
    const WaitItem items[] = {WaitItem::Of(*stopEvent_), WaitItem::Of(request.CancelEvent()),
                              WaitItem::Of(*disconnectEvent_), WaitItem::Descriptor(port_->Descriptor(), POLLOUT)};
    HRESULT result = S_OK;
    while (written < request.Length()) {
      const int woke = win::WaitAny(items, win::kInfinite);
      if (woke >= 0 && woke <= 2) {
        port_->Purge(1);
        result = woke == 2 ? TL_E_NOTCONNECTED : E_ABORT;
        break;
      }
      if (woke != 3) {
        result = HResultFromWin32(win::GetLastError());
        break;
      }
      const long n = port_->Write(request.Data() + written, request.Length() - written);
      if (n < 0) {
        if (errno == EAGAIN || errno == EINTR) continue;
        result = disconnectEvent_->IsSet() ? TL_E_NOTCONNECTED : HResultFromWin32(win::ERROR_GEN_FAILURE);
        break;
      }
      written += static_cast<std::uint32_t>(n);
    }
    if (written) window_->CountTraffic(0, written);
    if (result == S_OK && disconnectEvent_->IsSet()) result = TL_E_NOTCONNECTED;
    return result;
  });
}

HRESULT CTAPIConnector::DoCloseStream() {
  if (stopEvent_) {
    stopEvent_->Set();
    std::vector<WaitItem> threads;
    for (auto* thread : {&monitorThread_, &readerThread_, &writerThread_})
      if (*thread) threads.push_back(WaitItem::Of(**thread));
    win::WaitAll(threads, kModemThreadsWaitMs);
    monitorThread_.reset();
    readerThread_.reset();
    writerThread_.reset();
    stopEvent_.reset();
  }
  if (call_) {
    const LineResult drop = tapi_->lineDrop(call_);
    if (!IsLineError(drop) && drop != 0 && eventSignal_) WaitForReply(drop, true);
    tapi_->lineDeallocateCall(call_);
    call_ = 0;
  }
  port_.reset();
  if (line_) tapi_->lineClose(line_);
  line_ = 0;
  disconnectEvent_.reset();
  ShutdownTapi();
  return CConnector::DoCloseStream();
}

std::vector<TapiDevice> CTAPIConnector::EnumerateDevices() {
  std::vector<TapiDevice> list;
  for (std::uint32_t i = 0; i < deviceCount_; ++i) {
    LineDevCaps caps;
    if (!Qualifies(i, caps)) continue;
    TapiDevice device{i, caps.permanentLineId, caps.name, 0, "", false};
    tapi_->lineGetIcon(i, "", device.icon);  // none: the pages show a question mark
    list.push_back(std::move(device));
  }
  return list;
}

std::vector<CountryEntry> CTAPIConnector::GetCountryList() {
  std::vector<CountryEntry> countries;
  if (tapi_->lineGetCountry(0, kApiVersion, countries) != 0) countries.clear();
  return countries;
}

TranslateCaps CTAPIConnector::GetLocationList() {
  TranslateCaps caps;
  if (tapi_->lineGetTranslateCaps(application_, kApiVersion, caps) != 0) caps = {};
  return caps;
}

HRESULT CTAPIConnector::RunPages(std::uint32_t kind, WindowHandle parent) {
  if (const LineResult r = InitializeTapi(); !CheckTapiResult(parent, r)) return E_FAIL;
  TapiPages pages(*this);
  pages.owner = parent;
  pages.Open(kind);
  const HRESULT hr = ShowPages(kind, parent, pages);
  ShutdownTapi();
  if (hr != S_OK) return hr;
  SetState(csConfigured, csConfigured);
  return S_OK;
}

HRESULT CTAPIConnector::ConfigureProperties(WindowHandle parent) { return RunPages(0, parent); }
HRESULT CTAPIConnector::ConfigureWizard(WindowHandle parent) { return RunPages(1, parent); }

}  // namespace korvane::tickline
