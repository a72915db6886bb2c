#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/api.h"
#include "platform/serial/marked_input.h"

namespace korvane::win {

// Communication-error flags of a batch of input.
inline constexpr std::uint32_t CE_RXOVER = 0x0001;
inline constexpr std::uint32_t CE_OVERRUN = 0x0002;
inline constexpr std::uint32_t CE_RXPARITY = 0x0004;
inline constexpr std::uint32_t CE_FRAME = 0x0008;
inline constexpr std::uint32_t CE_BREAK = 0x0010;

// Modem-control lines (the kernel's TIOCM_* bits).
inline constexpr std::uint32_t kLineDTR = 0x002;
inline constexpr std::uint32_t kLineRTS = 0x004;

// DTR and RTS control values of the settings.
inline constexpr std::uint32_t kDtrLow = 0x00, kDtrHigh = 0x10, kDtrHandshake = 0x20;
inline constexpr std::uint32_t kRtsLow = 0x0000, kRtsHigh = 0x1000, kRtsHandshake = 0x2000, kRtsToggle = 0x3000;

/// The settings of a port, as the connectors keep them.
struct SerialSettings {
  std::uint32_t baud = 9600;
  std::uint32_t dataBits = 8;
  std::uint32_t parity = 0;    // 0 none, 1 odd, 2 even, 3 mark, 4 space
  std::uint32_t stopBits = 0;  // 0 one, 1 one and a half, 2 two
  bool softFlow = false;
  bool dsrOut = false;
  bool dsrIn = false;
  bool cts = false;
  std::uint32_t dtr = kDtrLow;
  std::uint32_t rts = kRtsLow;
};

/// The kernel's line settings (termios2 fields).
struct LineSettings {
  std::uint32_t iflag = 0, oflag = 0, cflag = 0, lflag = 0;
  std::uint32_t ispeed = 0, ospeed = 0;
  std::uint8_t vmin = 0, vtime = 0;
};

/// The kernel's counters of line events (TIOCGICOUNT).
struct LineCounters {
  std::uint32_t frame = 0, overrun = 0, parity = 0, brk = 0, bufOverrun = 0;
};

/// What the layer asks of an open port device; tests put a fake in its place
/// to show what a pseudo-terminal cannot (line errors, modem lines, RS-485, a
/// vanished device). Every call answers 0 or an errno.
class KORVANE_API IPortDevice {
 public:
  virtual ~IPortDevice();
  /// Polled for input and output.
  virtual int Descriptor() const = 0;
  virtual int GetLine(LineSettings& line) = 0;
  virtual int SetLine(const LineSettings& line) = 0;
  virtual int SetModemLines(std::uint32_t set, std::uint32_t clear) = 0;
  virtual int GetModemLines(std::uint32_t& lines) = 0;
  virtual int SetRs485(bool enable) = 0;
  virtual int GetCounters(LineCounters& counters) = 0;
  /// Bytes read or written, or -1 with errno.
  virtual long Read(void* buffer, std::size_t size) = 0;
  virtual long Write(const void* data, std::size_t size) = 0;
  /// 0 input, 1 output, 2 both.
  virtual int Flush(int queue) = 0;
};

/// Opens the device of a path exclusively: 0 and the device, or a Win32 code
/// (2 missing or not a terminal, 5 held elsewhere).
using PortDeviceOpener = std::function<std::uint32_t(const std::string& path, std::unique_ptr<IPortDevice>& device)>;
/// Replaces the opener (tests); an empty one restores the real devices.
KORVANE_API PortDeviceOpener SetPortDeviceOpener(PortDeviceOpener opener);

/// The device path of a port name: "COMn" (a trailing colon and a leading
/// "\\.\" are ignored) through the map file "serial_ports" of KORVANE_HOME
/// ("COMn /dev/..." lines), else /dev/ttyS(n-1); a path is taken as it stands.
/// Empty for a name that is neither.
KORVANE_API std::string SerialDevicePath(const std::string& name);
/// The map's names, then the serial devices of the kernel's tty class
/// (<sysfs>/class/tty/<name>/device) as device paths. A port in use is listed.
KORVANE_API std::vector<std::string> ListSerialPorts(const std::string& sysfsRoot = "/sys");

/// One open port.
class KORVANE_API SerialPort {
 public:
  ~SerialPort();
  /// Opens a port by name or path: 0, 2 (missing, not a terminal) or 5 (held).
  static std::uint32_t Open(const std::string& name, std::unique_ptr<SerialPort>& port);
  /// Applies the settings: 0, or 87 for a combination no port has (4 data
  /// bits, 1.5 stop bits with more than 5 data bits, 2 stop bits with 5).
  /// What Linux cannot honour is left out with one trace line naming it.
  std::uint32_t Apply(const SerialSettings& settings);

  int Descriptor() const { return device_->Descriptor(); }
  /// Reads one batch: the data and the CE_* flags of the line events since
  /// the last batch. Answers the bytes read from the device (0 none there),
  /// or -1 with errno (EIO: the device vanished).
  long ReadBatch(std::size_t maximum, std::vector<std::uint8_t>& data, std::uint32_t& errors);
  long Write(const void* data, std::size_t size) { return device_->Write(data, size); }
  int Purge(int queue) { return device_->Flush(queue); }
  int SetModemLines(std::uint32_t set, std::uint32_t clear) { return device_->SetModemLines(set, clear); }
  int GetModemLines(std::uint32_t& lines) { return device_->GetModemLines(lines); }

 private:
  explicit SerialPort(std::unique_ptr<IPortDevice> device);
  std::unique_ptr<IPortDevice> device_;
  MarkedInputDecoder decoder_;
  LineCounters counters_;
  bool countersKnown_ = false;
};

}  // namespace korvane::win
