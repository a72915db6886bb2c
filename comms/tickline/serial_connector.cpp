#include "comms/tickline/serial_connector.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "comms/tickline/guarded.h"
#include "comms/tickline/queues.h"
#include "comms/tickline/result_codes.h"
#include "platform/sync/sync.h"
#include "settings/multi_value.h"

namespace korvane::tickline {

using win::Event;
using win::WaitItem;

namespace {
constexpr std::uint32_t kReadBuffer = 16384;
constexpr std::uint32_t kPortBuffer = 261;
constexpr std::uint32_t kThreadsWaitMs = 30000;
constexpr std::uint32_t kMessagePortRequired = 2712;
constexpr std::uint32_t kErrorOperationAborted = 995;
constexpr std::uint32_t kErrorGenFailure = 31;

constexpr OptionRow kOnOff[] = {{2400, 0}, {2401, 1}};
constexpr OptionRow kDtrRows[] = {{2500, 0x00}, {2501, 0x10}, {2502, 0x20}};
constexpr OptionRow kRtsRows[] = {{2600, 0x0000}, {2601, 0x1000}, {2602, 0x2000}, {2603, 0x3000}};

ComboModel OnOff(bool value) { return FillComboFromTable(kOnOff, 1, value ? 1 : 0); }

HRESULT Win32(std::uint32_t error) { return HResultFromWin32(error); }
}  // namespace

SerialPages::SerialPages(const std::string& currentPort, const win::SerialSettings& s, bool wizard)
    : port(currentPort),
      rates(FillBaudRateCombo(wizard ? 38400 : s.baud, wizard ? kShortRates : kAllRates)),
      dataBits(FillDataBitsCombo(wizard ? 8 : s.dataBits)),
      parity(FillParityCombo(s.parity)),
      stopBits(FillStopBitsCombo(s.stopBits)),
      softFlow(OnOff(s.softFlow)),
      dsrOut(OnOff(s.dsrOut)),
      dsrIn(OnOff(s.dsrIn)),
      cts(OnOff(s.cts)),
      dtr(FillComboFromTable(kDtrRows, 2, s.dtr)),
      rts(FillComboFromTable(kRtsRows, 3, s.rts)),
      settings(s) {}

bool SerialPages::TakePort(bool showMessage) {
  std::string name = port;
  while (!name.empty() && name.back() == ':') name.pop_back();
  if (name.empty()) {
    if (showMessage) ShowMessage(kMessagePortRequired);
    return false;
  }
  storedPort = name.substr(0, kPortBuffer - 1);
  return true;
}

void SerialPages::TakeLists() {
  settings.baud = static_cast<std::uint32_t>(rates.SelectedValue());
  settings.dataBits = static_cast<std::uint32_t>(dataBits.SelectedValue());
  settings.parity = static_cast<std::uint32_t>(parity.SelectedValue());
  settings.stopBits = static_cast<std::uint32_t>(stopBits.SelectedValue());
  settings.softFlow = softFlow.SelectedValue() != 0;
  settings.dsrOut = dsrOut.SelectedValue() != 0;
  settings.dsrIn = dsrIn.SelectedValue() != 0;
  settings.cts = cts.SelectedValue() != 0;
  settings.dtr = static_cast<std::uint32_t>(dtr.SelectedValue());
  settings.rts = static_cast<std::uint32_t>(rts.SelectedValue());
}

bool SerialPages::Apply() {
  if (!TakePort(true)) return false;
  TakeLists();
  return true;
}

bool SerialPages::Finish() {
  if (!TakePort(false)) return false;
  // The wizard sets only rate and framing: flow control stays off and DTR
  // and RTS low, whatever the wiring.
  settings.baud = static_cast<std::uint32_t>(rates.SelectedValue());
  settings.dataBits = static_cast<std::uint32_t>(dataBits.SelectedValue());
  settings.parity = static_cast<std::uint32_t>(parity.SelectedValue());
  settings.stopBits = static_cast<std::uint32_t>(stopBits.SelectedValue());
  return true;
}

CSerialConnector::~CSerialConnector() {
  if (TestState(csConnected) || stopEvent_) Guarded([&] { return CSerialConnector::DoCloseStream(); });
}

HRESULT CSerialConnector::DoSetConfiguration(const Bag& bag) {
  SetState(csConfigured, 0);
  if (const HRESULT hr = CConnector::DoSetConfiguration(bag); hr != S_OK) return hr;
  win::SerialSettings s;
  std::string port;
  std::uint8_t softFlow = 0, dsrOut = 0, dsrIn = 0, cts = 0;
  bool all = bag->ReadString("Port", "", kPortBuffer, port) != 0;
  all = bag->ReadDWORD("Baud", 0, s.baud) && all;
  all = bag->ReadDWORD("DataBits", 0, s.dataBits) && all;
  all = bag->ReadDWORD("Parity", 0, s.parity) && all;
  all = bag->ReadDWORD("StopBits", 0, s.stopBits) && all;
  all = bag->ReadBoolean("SoftFlow", 0, softFlow) && all;
  all = bag->ReadBoolean("DSROut", 0, dsrOut) && all;
  all = bag->ReadBoolean("DSRIn", 0, dsrIn) && all;
  all = bag->ReadBoolean("CTS", 0, cts) && all;
  all = bag->ReadDWORD("DTR", 0, s.dtr) && all;
  all = bag->ReadDWORD("RTS", 0, s.rts) && all;
  s.softFlow = softFlow;
  s.dsrOut = dsrOut;
  s.dsrIn = dsrIn;
  s.cts = cts;
  port_ = port;
  settings_ = s;
  if (!all) return TL_E_INVALIDCONFIG;
  SetState(csConfigured, csConfigured);
  return S_OK;
}

HRESULT CSerialConnector::DoGetConfiguration(const Bag& bag) {
  if (const HRESULT hr = CConnector::DoGetConfiguration(bag); hr != S_OK) return hr;
  if (port_.empty()) return BagError(bag);
  const win::SerialSettings& s = settings_;
  const bool written = bag->WriteString("Port", port_) && bag->WriteDWORD("Baud", s.baud) &&
                       bag->WriteDWORD("DataBits", s.dataBits) && bag->WriteDWORD("Parity", s.parity) &&
                       bag->WriteDWORD("StopBits", s.stopBits) && bag->WriteBoolean("SoftFlow", s.softFlow) &&
                       bag->WriteBoolean("DSROut", s.dsrOut) && bag->WriteBoolean("DSRIn", s.dsrIn) &&
                       bag->WriteBoolean("CTS", s.cts) && bag->WriteDWORD("DTR", s.dtr) &&
                       bag->WriteDWORD("RTS", s.rts);
  return written ? S_OK : BagError(bag);
}

HRESULT CSerialConnector::RunPages(std::uint32_t kind, WindowHandle parent) {
  if (kind == 1) {
    // The wizard starts from nothing: every setting off, DTR and RTS low.
    port_.clear();
    settings_ = win::SerialSettings{0, 0, 0, 0, false, false, false, false, win::kDtrLow, win::kRtsLow};
  }
  SerialPages pages(port_, settings_, kind == 1);
  const HRESULT hr = ShowPages(kind, parent, pages);
  if (hr != S_OK) return hr;
  port_ = pages.storedPort;
  settings_ = pages.settings;
  SetState(csConfigured, csConfigured);
  return S_OK;
}

HRESULT CSerialConnector::ConfigureProperties(WindowHandle parent) { return RunPages(0, parent); }
HRESULT CSerialConnector::ConfigureWizard(WindowHandle parent) { return RunPages(1, parent); }

HRESULT CSerialConnector::DoOpenStream(const EventHandle& cancelEvent,
                                       const std::shared_ptr<IConnectorProgressWindow>& window) {
  HRESULT hr = CConnector::DoOpenStream(cancelEvent, window);
  if (Failed(hr)) {
    DoCloseStream();
    return hr;
  }
  window_->SetText(2, 4001);
  stopEvent_ = Event::Create(Event::Kind::ManualReset);
  window_->SetText(2, 4003);
  if (const std::uint32_t error = win::SerialPort::Open(port_, device_)) hr = Win32(error);
  if (Succeeded(hr)) {
    window_->SetText(2, 4004);
    if (const std::uint32_t error = device_->Apply(settings_)) hr = Win32(error);
  }
  if (Succeeded(hr)) window_->SetText(2, 4005);
  return StartTransportThreads(
      hr, [this](Event& started) { WriteThread(started); }, [this](Event& started) { ReadThread(started); });
}

void CSerialConnector::WriteThread(Event& started) {
  started.Set();
  RunWriter(*stopEvent_, [&](const CConnectorWrite& request, std::uint32_t& written) -> HRESULT {
    const WaitItem items[] = {WaitItem::Of(*stopEvent_), WaitItem::Of(request.CancelEvent()),
                              WaitItem::Descriptor(device_->Descriptor(), POLLOUT)};
    HRESULT result = S_OK;
    while (written < request.Length()) {
      const int woke = win::WaitAny(items, win::kInfinite);
      if (woke == 0 || woke == 1) {
        // Given up: what is still in the transmit buffer is thrown away.
        device_->Purge(1);
        result = Win32(kErrorOperationAborted);
        break;
      }
      if (woke != 2) {
        result = Win32(win::GetLastError());
        break;
      }
      const long n = device_->Write(request.Data() + written, request.Length() - written);
      if (n < 0) {
        if (errno == EAGAIN || errno == EINTR) continue;
        result = Win32(kErrorGenFailure);
        break;
      }
      written += static_cast<std::uint32_t>(n);
    }
    if (written) window_->CountTraffic(0, written);
    return result;
  });
}

void CSerialConnector::ReadThread(Event& started) {
  started.Set();
  // A vanished device is said behind the data.
  if (PumpSerialPort(*device_, *stopEvent_, kReadBuffer, &MarksOfCommErrors)) PushMark(rmIOError, *stopEvent_);
}

HRESULT CSerialConnector::DoCloseStream() {
  if (window_) {
    window_->SetState(3);
    window_->SetText(2, 4008);
  }
  if (stopEvent_) {
    stopEvent_->Set();
    for (auto* thread : {&writerThread_, &readerThread_}) {
      if (!*thread) continue;
      const WaitItem end[] = {WaitItem::Of(**thread)};
      win::WaitAny(end, kThreadsWaitMs);
      thread->reset();
    }
    stopEvent_.reset();
  }
  if (window_) window_->SetText(2, 4007);
  device_.reset();
  return CConnector::DoCloseStream();
}

HRESULT CSerialConnector::GetAddress(char* buffer, std::uint32_t* size) {
  return Guarded([&]() -> HRESULT {
    if (!size) return E_INVALIDARG;
    if (!TestState(csConnected) || TestState(csLineDropped)) return TL_E_NOTCONNECTED;
    const std::string text = "\\\\.\\" + port_;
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

}  // namespace korvane::tickline
