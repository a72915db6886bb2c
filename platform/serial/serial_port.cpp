#include "platform/serial/serial_port.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "foundation/core/format.h"
#include "foundation/core/trace.h"
#include "platform/serial/termios2_device.h"

namespace korvane::win {

namespace {

constexpr std::uint32_t kErrorFileNotFound = 2;
constexpr std::uint32_t kErrorAccessDenied = 5;
constexpr std::uint32_t kErrorInvalidParameter = 87;

std::mutex openerLock;
PortDeviceOpener currentOpener;

std::string KorvaneHome() {
  if (const char* home = std::getenv("KORVANE_HOME"); home && *home) return home;
  const char* user = std::getenv("HOME");
  return std::string(user ? user : "") + "/.korvane";
}

// "COMn" in any case, digits only after it: n, else 0.
unsigned ComNumber(const std::string& name) {
  if (name.size() < 4 || strncasecmp(name.c_str(), "COM", 3) != 0) return 0;
  unsigned n = 0;
  for (size_t i = 3; i < name.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(name[i])) || n > 10000) return 0;
    n = n * 10 + static_cast<unsigned>(name[i] - '0');
  }
  return n;
}

// The "COMn path" lines of the map file, in order.
std::vector<std::pair<std::string, std::string>> PortMap() {
  std::vector<std::pair<std::string, std::string>> map;
  std::ifstream file(KorvaneHome() + "/serial_ports");
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream words(line);
    std::string name, path;
    if (words >> name >> path && ComNumber(name) && path.front() == '/') map.emplace_back(name, path);
  }
  return map;
}

}  // namespace

IPortDevice::~IPortDevice() = default;

PortDeviceOpener SetPortDeviceOpener(PortDeviceOpener opener) {
  std::lock_guard guard(openerLock);
  std::swap(currentOpener, opener);
  return opener;
}

std::string SerialDevicePath(const std::string& given) {
  std::string name = given;
  if (name.rfind("\\\\.\\", 0) == 0) name.erase(0, 4);
  while (!name.empty() && name.back() == ':') name.pop_back();
  if (!name.empty() && name.front() == '/') return name;
  const unsigned n = ComNumber(name);
  if (n == 0) return {};
  for (const auto& [mapped, path] : PortMap())
    if (ComNumber(mapped) == n) return path;
  return "/dev/ttyS" + std::to_string(n - 1);
}

std::vector<std::string> ListSerialPorts(const std::string& sysfsRoot) {
  std::vector<std::string> ports;
  for (const auto& entry : PortMap()) ports.push_back(entry.first);
  const std::string classDir = sysfsRoot + "/class/tty";
  if (DIR* dir = opendir(classDir.c_str())) {
    std::vector<std::string> devices;
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      struct stat info;
      // Only ttys with a device behind them are serial ports; virtual
      // consoles and pseudo-terminals have none.
      if (stat((classDir + "/" + name + "/device").c_str(), &info) == 0) devices.push_back("/dev/" + name);
    }
    closedir(dir);
    std::sort(devices.begin(), devices.end());
    ports.insert(ports.end(), devices.begin(), devices.end());
  }
  return ports;
}

SerialPort::SerialPort(std::unique_ptr<IPortDevice> device) : device_(std::move(device)) {}
SerialPort::~SerialPort() = default;

std::uint32_t SerialPort::Open(const std::string& name, std::unique_ptr<SerialPort>& port) {
  port.reset();
  const std::string path = SerialDevicePath(name);
  if (path.empty()) return kErrorFileNotFound;
  PortDeviceOpener opener;
  {
    std::lock_guard guard(openerLock);
    opener = currentOpener;
  }
  std::unique_ptr<IPortDevice> device;
  const std::uint32_t error = opener ? opener(path, device) : OpenTermiosDevice(path, device);
  if (error) return error;
  port.reset(new SerialPort(std::move(device)));
  return 0;
}

std::uint32_t SerialPort::Apply(const SerialSettings& s) {
  if (s.dataBits < 5 || s.dataBits > 8 || s.parity > 4 || s.stopBits > 2) return kErrorInvalidParameter;
  if ((s.stopBits == 1 && s.dataBits > 5) || (s.stopBits == 2 && s.dataBits == 5)) return kErrorInvalidParameter;
  LineSettings line;
  if (const int error = device_->GetLine(line)) return static_cast<std::uint32_t>(error);
  EncodeLine(s, line);
  std::vector<std::string> notApplied;
  if (s.dsrOut) notApplied.push_back("DSR output flow");
  if (s.dsrIn) notApplied.push_back("DSR input sensitivity");
  if (s.dtr == kDtrHandshake) notApplied.push_back("DTR handshaking");
  if (const int error = device_->SetLine(line)) return static_cast<std::uint32_t>(error);
  // DTR and RTS forced where nothing else drives them.
  std::uint32_t set = 0, clear = 0;
  (s.dtr == kDtrLow ? clear : set) |= kLineDTR;
  const bool ctsDrivesRts = s.cts || s.rts == kRtsHandshake;
  if (s.rts == kRtsLow || s.rts == kRtsHigh) {
    if (ctsDrivesRts) notApplied.push_back("RTS forced while CTS flow drives it");
    else (s.rts == kRtsHigh ? set : clear) |= kLineRTS;
  }
  device_->SetModemLines(set, clear);
  if (s.rts == kRtsToggle) {
    if (ctsDrivesRts) notApplied.push_back("RTS toggling while CTS flow drives RTS");
    else if (device_->SetRs485(true) != 0) notApplied.push_back("RTS toggling (no RS-485 support)");
  } else {
    device_->SetRs485(false);
  }
  if (!notApplied.empty()) {
    std::string list;
    for (const std::string& item : notApplied) list += (list.empty() ? "" : ", ") + item;
    DebugOut("Serial port settings not applied: " + list);
  }
  return 0;
}

long SerialPort::ReadBatch(std::size_t maximum, std::vector<std::uint8_t>& data, std::uint32_t& errors) {
  data.clear();
  errors = 0;
  std::vector<std::uint8_t> raw(maximum);
  const long n = device_->Read(raw.data(), raw.size());
  if (n < 0) return n;
  LineCounters now;
  const bool counted = device_->GetCounters(now) == 0;
  if (counted && countersKnown_) {
    if (now.overrun != counters_.overrun) errors |= CE_OVERRUN;
    if (now.bufOverrun != counters_.bufOverrun) errors |= CE_RXOVER;
    if (now.parity != counters_.parity) errors |= CE_RXPARITY;
    if (now.frame != counters_.frame) errors |= CE_FRAME;
    if (now.brk != counters_.brk) errors |= CE_BREAK;
  }
  if (counted) {
    counters_ = now;
    countersKnown_ = true;
  }
  const std::size_t marked = decoder_.Decode(raw.data(), static_cast<std::size_t>(n), errors & CE_BREAK, data);
  // A marked byte the counters did not explain still reports an error.
  if (marked && !(errors & (CE_RXPARITY | CE_FRAME | CE_BREAK))) errors |= CE_FRAME;
  return n;
}

}  // namespace korvane::win
