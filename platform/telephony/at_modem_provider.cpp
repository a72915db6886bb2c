#include "platform/telephony/at_modem_provider.h"

#include <poll.h>
#include <sys/ioctl.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>

#include "foundation/core/trace.h"
#include "platform/registry/registry_store.h"
#include "platform/serial/serial_port.h"
#include "platform/sync/sync.h"

namespace korvane::telephony {

using win::Event;
using win::WaitItem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kDataModemClass = "comm/datamodem";
constexpr std::size_t kLongestConfigBlock = 1024;
constexpr std::uint32_t kCarrierPollMs = 100;

std::string Trim(std::string text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::uint32_t ToNumber(const std::string& text, std::uint32_t fallback) {
  try {
    std::size_t used = 0;
    const unsigned long value = std::stoul(text, &used);
    return used == text.size() && value <= 0xFFFFFFFFul ? static_cast<std::uint32_t>(value) : fallback;
  } catch (...) {
    return fallback;
  }
}

/// Writes the whole command, waiting for room; false when the port fails.
bool SendCommand(win::SerialPort& port, const std::string& command) {
  std::size_t done = 0;
  while (done < command.size()) {
    const long n = port.Write(command.data() + done, command.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
    pollfd item{port.Descriptor(), POLLOUT, 0};
    ::poll(&item, 1, 100);
  }
  return true;
}

}  // namespace

std::string ModemConfigurationPath() { return win::KorvaneHome() + "/modems"; }

ModemConfiguration ReadModemConfiguration(const std::string& path) {
  ModemConfiguration config;
  std::ifstream in(path);
  std::string line, section;
  ModemEntry* modem = nullptr;
  auto keepModem = [&] {
    if (modem && (modem->device.empty() || !IsInitString(modem->init))) {
      DebugOut("modems: a modem without a device or with an unusable init string is left out");
      config.modems.pop_back();
    }
    modem = nullptr;
  };
  for (int lines = 0; lines < 10000 && std::getline(in, line); ++lines) {
    line = Trim(line);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      keepModem();
      section = line.substr(1, line.size() - 2);
      if (section == "modem") modem = &config.modems.emplace_back();
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = Trim(line.substr(0, equals)), value = Trim(line.substr(equals + 1));
    if (section == "modem" && modem) {
      if (key == "device") modem->device = value;
      else if (key == "name") modem->name = value;
      else if (key == "line_id") modem->lineId = ToNumber(value, 0);
      else if (key == "init") modem->init = value;
    } else if (section == "location") {
      DialingLocation& l = config.location;
      if (key == "country") l.countryId = ToNumber(value, 1);
      else if (key == "area_code") l.areaCode = value;
      else if (key == "outside_line") l.outsideLine = value;
      else if (key == "national_prefix") l.nationalPrefix = value;
      else if (key == "international_prefix") l.internationalPrefix = value;
      else if (key == "cancel_call_waiting") l.cancelCallWaiting = value;
    } else if (section == "provider") {
      if (key == "dial_timeout_ms") config.dialTimeoutMs = ToNumber(value, config.dialTimeoutMs);
      else if (key == "escape_guard_ms") config.escapeGuardMs = ToNumber(value, config.escapeGuardMs);
    }
  }
  keepModem();
  return config;
}

/// One call: its port, the thread that dials (and then watches the carrier),
/// and the stop event that ends that thread.
struct AtModemProvider::Call {
  Handle line = 0;
  std::uint32_t device = 0;
  std::uintptr_t instance = 0;
  std::shared_ptr<win::SerialPort> port;
  std::shared_ptr<Event> stop = Event::Create(Event::Kind::ManualReset);
  std::thread worker;
  std::atomic<bool> connected{false};
  std::atomic<bool> dropped{false};
};

AtModemProvider::AtModemProvider() = default;

AtModemProvider::~AtModemProvider() {
  std::map<Handle, std::shared_ptr<Call>> calls;
  {
    std::lock_guard guard(lock_);
    calls.swap(calls_);
    sink_ = nullptr;
  }
  for (auto& [handle, call] : calls) {
    call->stop->Set();
    if (call->worker.joinable()) call->worker.join();
  }
}

std::string AtModemProvider::ConfigBlock(const std::string& init) { return "init=" + init + "\n"; }

bool AtModemProvider::InitOfConfigBlock(const std::string& block, std::string& init) {
  if (block.size() > kLongestConfigBlock || !block.starts_with("init=") || block.back() != '\n') return false;
  const std::string value = block.substr(5, block.size() - 6);
  if (!IsInitString(value)) return false;
  init = value;
  return true;
}

void AtModemProvider::Post(std::uint32_t device, std::uintptr_t instance, std::uint32_t message, std::uint32_t p1,
                           std::uint32_t p2) {
  LineMessageSink sink;
  {
    std::lock_guard guard(lock_);
    sink = sink_;
  }
  if (sink) sink(LineMessage{device, message, instance, p1, p2, 0});
}

std::uint32_t AtModemProvider::NextRequest() {
  std::lock_guard guard(lock_);
  const std::uint32_t request = nextRequest_++;
  if (nextRequest_ >= 0x7FFFFFFF) nextRequest_ = 1;
  return request;
}

LineResult AtModemProvider::Initialize(LineMessageSink sink, Handle& application, std::uint32_t& deviceCount) {
  ModemConfiguration config = ReadModemConfiguration(ModemConfigurationPath());
  std::lock_guard guard(lock_);
  config_ = std::move(config);
  sink_ = std::move(sink);
  application = application_ = nextHandle_++;
  deviceCount = static_cast<std::uint32_t>(config_.modems.size());
  return 0;
}

LineResult AtModemProvider::Shutdown(Handle application) {
  std::lock_guard guard(lock_);
  if (application == 0 || application != application_) return LINEERR_INVALAPPHANDLE;
  application_ = 0;
  return 0;
}

LineResult AtModemProvider::NegotiateAPIVersion(Handle, std::uint32_t device, std::uint32_t low, std::uint32_t high,
                                                std::uint32_t& version) {
  std::lock_guard guard(lock_);
  if (!ValidDevice(device)) return LINEERR_BADDEVICEID;
  if (low > kApiVersion || high < kApiVersion) return LINEERR_INCOMPATIBLEAPIVERSION;
  version = kApiVersion;
  return 0;
}

LineResult AtModemProvider::GetDevCaps(Handle, std::uint32_t device, std::uint32_t, LineDevCaps& caps) {
  std::lock_guard guard(lock_);
  if (!ValidDevice(device)) return LINEERR_BADDEVICEID;
  const ModemEntry& modem = config_.modems[device];
  caps = {modem.lineId, modem.name.empty() ? modem.device : modem.name, LINEBEARERMODE_VOICE,
          LINEMEDIAMODE_DATAMODEM, LINEFEATURE_MAKECALL, STRINGFORMAT_ASCII, 1};
  return 0;
}

LineResult AtModemProvider::GetDevConfig(std::uint32_t device, const std::string& deviceClass, std::string& config) {
  std::lock_guard guard(lock_);
  if (!ValidDevice(device)) return LINEERR_BADDEVICEID;
  if (deviceClass != kDataModemClass) return LINEERR_OPERATIONUNAVAIL;
  config = ConfigBlock(config_.modems[device].init);
  return 0;
}

LineResult AtModemProvider::SetDevConfig(std::uint32_t device, const std::string& config,
                                         const std::string& deviceClass) {
  std::lock_guard guard(lock_);
  if (!ValidDevice(device)) return LINEERR_BADDEVICEID;
  std::string init;
  if (deviceClass != kDataModemClass || !InitOfConfigBlock(config, init)) return LINEERR_INVALPARAM;
  config_.modems[device].init = init;
  return 0;
}

LineResult AtModemProvider::GetID(Handle call, const std::string& deviceClass, std::shared_ptr<win::SerialPort>& port) {
  std::lock_guard guard(lock_);
  const auto it = calls_.find(call);
  if (it == calls_.end()) return LINEERR_INVALCALLHANDLE;
  if (deviceClass != kDataModemClass || !it->second->connected) return LINEERR_OPERATIONUNAVAIL;
  port = it->second->port;
  return 0;
}

LineResult AtModemProvider::GetIcon(std::uint32_t, const std::string&, std::uintptr_t& icon) {
  icon = 0;
  return LINEERR_OPERATIONUNAVAIL;  // no icons: callers show their own
}

LineResult AtModemProvider::ConfigDialogEdit(std::uint32_t device, std::uintptr_t, const std::string&,
                                             const std::string& config, std::string& edited) {
  std::lock_guard guard(lock_);
  if (!ValidDevice(device)) return LINEERR_BADDEVICEID;
  std::string init;
  if (!InitOfConfigBlock(config, init)) return LINEERR_INVALPARAM;
  edited = config;  // the settings page edits the block itself
  return 0;
}

LineResult AtModemProvider::GetAddressStatus(Handle line, std::uint32_t address, std::uint32_t& features) {
  std::lock_guard guard(lock_);
  if (!lines_.contains(line)) return LINEERR_INVALLINEHANDLE;
  if (address != 0) return LINEERR_INVALPARAM;
  features = LINEADDRFEATURE_MAKECALL;
  return 0;
}

LineResult AtModemProvider::Open(Handle application, std::uint32_t device, Handle& line, std::uint32_t,
                                 std::uintptr_t instance, std::uint32_t, std::uint32_t) {
  std::lock_guard guard(lock_);
  if (application == 0 || application != application_) return LINEERR_INVALAPPHANDLE;
  if (!ValidDevice(device)) return LINEERR_BADDEVICEID;
  line = nextHandle_++;
  lines_[line] = {device, instance};
  return 0;
}

LineResult AtModemProvider::Close(Handle line) {
  std::lock_guard guard(lock_);
  return lines_.erase(line) ? 0 : LINEERR_INVALLINEHANDLE;
}

LineResult AtModemProvider::TranslateAddress(Handle, std::uint32_t device, std::uint32_t, const std::string& address,
                                             std::uint32_t options, TranslateOutput& output) {
  DialingLocation location;
  {
    std::lock_guard guard(lock_);
    if (!ValidDevice(device)) return LINEERR_BADDEVICEID;
    location = config_.location;
  }
  std::uint32_t country = 0;
  const auto dialable = telephony::TranslateAddress(
      address, location, (options & LINETRANSLATEOPTION_CANCELCALLWAITING) != 0, &country);
  if (!dialable) return LINEERR_INVALADDRESS;
  // No calling cards here: nothing to hide in the displayable form.
  output = {*dialable, *dialable, country};
  return 0;
}

LineResult AtModemProvider::GetTranslateCaps(Handle, std::uint32_t, TranslateCaps& caps) {
  std::lock_guard guard(lock_);
  caps.locations = {{1, config_.location.countryId, config_.location.areaCode}};
  caps.currentLocationId = 1;
  return 0;
}

LineResult AtModemProvider::GetCountry(std::uint32_t countryId, std::uint32_t, std::vector<CountryEntry>& countries) {
  countries = Countries(countryId);
  return countries.empty() ? LINEERR_INVALCOUNTRYCODE : 0;
}

LineResult AtModemProvider::MakeCall(Handle line, Handle& call, const std::string& destination, std::uint32_t,
                                     const CallParams&) {
  call = 0;
  if (destination.empty() || !IsDialString(destination)) return LINEERR_INVALADDRESS;
  auto made = std::make_shared<Call>();
  std::string init, device;
  {
    std::lock_guard guard(lock_);
    const auto it = lines_.find(line);
    if (it == lines_.end()) return LINEERR_INVALLINEHANDLE;
    made->line = line;
    made->device = it->second.device;
    made->instance = it->second.instance;
    init = config_.modems[made->device].init;
    device = config_.modems[made->device].device;
  }
  std::unique_ptr<win::SerialPort> port;
  if (win::SerialPort::Open(device, port) != 0 || port->Apply(win::SerialSettings{}) != 0)
    return LINEERR_RESOURCEUNAVAIL;
  made->port = std::move(port);
  const std::uint32_t request = NextRequest();
  {
    std::lock_guard guard(lock_);
    call = nextHandle_++;
    calls_[call] = made;
  }
  made->worker = std::thread([this, made, request, init, destination] { RunDial(made, request, init, destination); });
  return request;
}

void AtModemProvider::RunDial(std::shared_ptr<Call> call, std::uint32_t request, std::string init,
                              std::string dialable) {
  win::SerialPort& port = *call->port;
  ModemLineReader reader;
  std::vector<std::uint8_t> data;
  std::uint32_t timeoutMs = 0;
  {
    std::lock_guard guard(lock_);
    timeoutMs = config_.dialTimeoutMs;
  }
  const auto reply = [&](std::uint32_t result) { Post(call->device, call->instance, LINE_REPLY, request, result); };
  const auto state = [&](std::uint32_t s, std::uint32_t detail) {
    Post(call->device, call->instance, LINE_CALLSTATE, s, detail);
  };
  // The next result line that counts, or none (time-out, stop, device gone).
  enum class End { Line, TimedOut, Stopped, Gone };
  const auto nextResult = [&](ModemResult& result, bool dialSent) -> End {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const WaitItem items[] = {WaitItem::Of(*call->stop), WaitItem::Descriptor(port.Descriptor(), POLLIN)};
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return End::TimedOut;
      const int woke = win::WaitAny(items, static_cast<std::uint32_t>(left));
      if (woke == 0) return End::Stopped;
      if (woke != 1) continue;
      std::uint32_t errors = 0;
      const long n = port.ReadBatch(ModemLineReader::kLongestLine, data, errors);
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      if (n <= 0) return End::Gone;
      for (const std::string& line : reader.Feed(data.data(), data.size())) {
        result = ClassifyModemLine(line);
        if (CountsAsResult(result, dialSent)) return End::Line;
        DebugOut("modem: line ignored (" + std::to_string(line.size()) + " bytes)");
      }
    }
  };

  port.Purge(0);
  ModemResult result = ModemResult::Unknown;
  if (!init.empty()) {
    if (!SendCommand(port, init + "\r")) return reply(LINEERR_OPERATIONFAILED);
    const End end = nextResult(result, false);
    if (end == End::Stopped) return;
    if (end != End::Line || result != ModemResult::Ok) return reply(LINEERR_OPERATIONFAILED);
  }
  if (!SendCommand(port, "ATDT" + dialable + "\r")) return reply(LINEERR_OPERATIONFAILED);
  const End end = nextResult(result, true);
  if (end == End::Stopped) return;
  if (end == End::Line && result == ModemResult::Error) return reply(LINEERR_OPERATIONFAILED);
  reply(0);
  state(LINECALLSTATE_DIALING, 0);
  if (end == End::TimedOut) return state(LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_UNAVAIL);
  if (end == End::Gone) return state(LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_UNKNOWN);
  switch (result) {
    case ModemResult::Connect:
      call->connected = true;
      state(LINECALLSTATE_CONNECTED, 0);
      return Monitor(call);
    case ModemResult::Busy:
      state(LINECALLSTATE_BUSY, 0);
      return state(LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_BUSY);
    case ModemResult::NoAnswer:
      return state(LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_NOANSWER);
    case ModemResult::NoDialTone:
      return state(LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_NODIALTONE);
    default:
      return state(LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_NORMAL);
  }
}

void AtModemProvider::Monitor(const std::shared_ptr<Call>& call) {
  // In data mode the bytes belong to the connector: watch the carrier and
  // the device's hang-up without reading. "NO CARRIER" in the data is data.
  win::SerialPort& port = *call->port;
  std::uint32_t lines = 0;
  const bool carrierKnown = port.GetModemLines(lines) == 0 && (lines & TIOCM_CAR) != 0;
  const WaitItem items[] = {WaitItem::Of(*call->stop), WaitItem::Descriptor(port.Descriptor(), 0)};
  for (;;) {
    const int woke = win::WaitAny(items, kCarrierPollMs);
    if (woke == 0) return;
    const bool hungUp = woke == 1;  // only POLLHUP or POLLERR wake a wait for no events
    const bool carrierLost = carrierKnown && (port.GetModemLines(lines) != 0 || (lines & TIOCM_CAR) == 0);
    if (hungUp || carrierLost) {
      call->connected = false;
      if (!call->dropped) Post(call->device, call->instance, LINE_CALLSTATE, LINECALLSTATE_DISCONNECTED,
                               LINEDISCONNECTMODE_NORMAL);
      return;
    }
  }
}

LineResult AtModemProvider::Drop(Handle handle) {
  std::shared_ptr<Call> call;
  std::uint32_t guardMs = 0;
  {
    std::lock_guard guard(lock_);
    const auto it = calls_.find(handle);
    if (it == calls_.end()) return LINEERR_INVALCALLHANDLE;
    call = it->second;
    guardMs = config_.escapeGuardMs;
  }
  const std::uint32_t request = NextRequest();
  const bool wasConnected = call->connected;
  call->dropped = true;
  call->stop->Set();
  if (call->worker.joinable()) call->worker.join();
  if (call->port) {
    win::SerialPort& port = *call->port;
    if (port.SetModemLines(0, win::kLineDTR) == 0) {
      // The modem hangs up on DTR low; raise it again for the next call.
      std::this_thread::sleep_for(std::chrono::milliseconds(guardMs));
      port.SetModemLines(win::kLineDTR, 0);
    } else {
      if (wasConnected) {
        std::this_thread::sleep_for(std::chrono::milliseconds(guardMs));
        SendCommand(port, "+++");
        std::this_thread::sleep_for(std::chrono::milliseconds(guardMs));
      } else {
        SendCommand(port, "\r");  // any character ends a dial in progress
      }
      SendCommand(port, "ATH0\r");
    }
  }
  call->connected = false;
  Post(call->device, call->instance, LINE_REPLY, request, 0);
  Post(call->device, call->instance, LINE_CALLSTATE, LINECALLSTATE_IDLE, 0);
  return request;
}

LineResult AtModemProvider::DeallocateCall(Handle handle) {
  std::shared_ptr<Call> call;
  {
    std::lock_guard guard(lock_);
    const auto it = calls_.find(handle);
    if (it == calls_.end()) return LINEERR_INVALCALLHANDLE;
    call = it->second;
    calls_.erase(it);
  }
  call->stop->Set();
  if (call->worker.joinable()) call->worker.join();
  return 0;
}

}  // namespace korvane::telephony
