#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

#include <termios.h>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "foundation/core/trace.h"
#include "platform/serial/serial_port.h"
#include "platform/serial/termios2_device.h"

using namespace korvane;
using namespace korvane::win;

#ifndef BOTHER
#define BOTHER 0010000
#endif

namespace {

// A pseudo-terminal pair; the slave's path is the port.
struct Pty {
  int master = -1;
  std::string path;
  Pty() {
    int slave = -1;
    char name[128];
    EXPECT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    close(slave);
    path = name;
  }
  ~Pty() { close(master); }
};

// A home of the test's own: tests run side by side and each writes a port map.
std::string Home() {
  static const std::string base = std::getenv("KORVANE_HOME");
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string home = base + "/" + test->test_suite_name() + "." + test->name();
  setenv("KORVANE_HOME", home.c_str(), 1);
  return home;
}

// A port device that shows what a pseudo-terminal cannot.
struct FakeDevice : IPortDevice {
  struct State {
    LineSettings line;
    std::uint32_t modem = 0;
    int rs485Error = 0;
    bool rs485 = false;
    LineCounters counters;
    std::vector<std::vector<std::uint8_t>> reads;
    int readError = 0;
  };
  std::shared_ptr<State> state;
  explicit FakeDevice(std::shared_ptr<State> s) : state(std::move(s)) {}
  int Descriptor() const override { return -1; }
  int GetLine(LineSettings& line) override { return line = state->line, 0; }
  int SetLine(const LineSettings& line) override { return state->line = line, 0; }
  int SetModemLines(std::uint32_t set, std::uint32_t clear) override {
    state->modem = (state->modem | set) & ~clear;
    return 0;
  }
  int GetModemLines(std::uint32_t& lines) override { return lines = state->modem, 0; }
  int SetRs485(bool enable) override {
    if (state->rs485Error) return state->rs485Error;
    state->rs485 = enable;
    return 0;
  }
  int GetCounters(LineCounters& c) override { return c = state->counters, 0; }
  long Read(void* buffer, std::size_t size) override {
    if (state->readError) return errno = state->readError, -1;
    if (state->reads.empty()) return 0;
    auto chunk = state->reads.front();
    state->reads.erase(state->reads.begin());
    const size_t n = std::min(size, chunk.size());
    std::memcpy(buffer, chunk.data(), n);
    return static_cast<long>(n);
  }
  long Write(const void*, std::size_t size) override { return static_cast<long>(size); }
  int Flush(int) override { return 0; }
};

// Opens every port on a fake device sharing the state.
struct FakePort {
  std::shared_ptr<FakeDevice::State> state = std::make_shared<FakeDevice::State>();
  FakePort() {
    SetPortDeviceOpener([s = state](const std::string&, std::unique_ptr<IPortDevice>& device) {
      device = std::make_unique<FakeDevice>(s);
      return 0u;
    });
  }
  ~FakePort() { SetPortDeviceOpener(nullptr); }
};

}  // namespace

TEST(SerialNames, ComNamesMapToDevicesThroughTheMapFile) {
  std::filesystem::create_directories(Home());
  std::ofstream(Home() + "/serial_ports") << "COM7 /dev/ttyUSB0\n";
  const std::pair<const char*, const char*> cases[] = {
      {"COM1", "/dev/ttyS0"}, {"com2:", "/dev/ttyS1"}, {"\\\\.\\COM3", "/dev/ttyS2"},
      {"COM7", "/dev/ttyUSB0"}, {"/dev/ttyACM0", "/dev/ttyACM0"}, {"LPT1", ""}, {"COMX", ""}};
  for (auto [name, path] : cases) EXPECT_EQ(SerialDevicePath(name), path) << name;
  std::filesystem::remove(Home() + "/serial_ports");
}

TEST(SerialNames, TheListerGivesTheMapAndTheKernelsSerialDevices) {
  std::filesystem::create_directories(Home());
  std::ofstream(Home() + "/serial_ports") << "COM9 /dev/ttyUSB3\n";
  const std::string sysfs = std::filesystem::current_path() / "fake-sysfs";
  std::filesystem::create_directories(sysfs + "/class/tty/ttyS0/device");
  std::filesystem::create_directories(sysfs + "/class/tty/ttyUSB1/device");
  std::filesystem::create_directories(sysfs + "/class/tty/tty1");  // a console: no device
  EXPECT_EQ(ListSerialPorts(sysfs), (std::vector<std::string>{"COM9", "/dev/ttyS0", "/dev/ttyUSB1"}));
  std::filesystem::remove(Home() + "/serial_ports");
}

TEST(SerialOpen, MissingHeldAndNonTerminalPorts) {
  Pty pty;
  std::unique_ptr<SerialPort> first, second;
  EXPECT_EQ(SerialPort::Open(pty.path, first), 0u);
  EXPECT_EQ(SerialPort::Open(pty.path, second), 5u);
  EXPECT_EQ(second, nullptr);
  first.reset();
  EXPECT_EQ(SerialPort::Open(pty.path, second), 0u);
  EXPECT_EQ(SerialPort::Open("/dev/null", first), 2u);
  EXPECT_EQ(SerialPort::Open("/dev/does-not-exist", first), 2u);
}

TEST(SerialSettingsMapping, ReadBackThroughTermios2) {
  Pty pty;
  std::unique_ptr<SerialPort> port;
  ASSERT_EQ(SerialPort::Open(pty.path, port), 0u);
  struct Case {
    SerialSettings settings;
    std::uint32_t cflagMask, cflag, iflagMask, iflag;
  } cases[] = {
      {{9600, 8, 0, 0}, CBAUD | CSIZE | PARENB | CSTOPB | CRTSCTS, B9600 | CS8, IXON | IXOFF, 0},
      {{14400, 7, 2, 0}, CBAUD | CSIZE | PARENB | PARODD | CMSPAR, BOTHER | CS7 | PARENB, 0, 0},
      {{56000, 6, 1, 2}, CBAUD | CSIZE | PARENB | PARODD | CSTOPB, BOTHER | CS6 | PARENB | PARODD | CSTOPB, 0, 0},
      {{128000, 5, 3, 1}, CBAUD | CSIZE | PARENB | PARODD | CMSPAR | CSTOPB,
       BOTHER | CS5 | PARENB | PARODD | CMSPAR | CSTOPB, 0, 0},
      {{256000, 8, 4, 0, true, false, false, true}, CBAUD | PARENB | PARODD | CMSPAR | CRTSCTS,
       BOTHER | PARENB | CMSPAR | CRTSCTS, IXON | IXOFF, IXON | IXOFF},
      {{115200, 8, 0, 0}, CBAUD, B115200, 0, 0},
  };
  const int slave = open(pty.path.c_str(), O_RDWR | O_NOCTTY);
  for (const Case& c : cases) {
    ASSERT_EQ(port->Apply(c.settings), 0u) << c.settings.baud;
    LineSettings t;
    ASSERT_EQ(ReadLineSettings(slave, t), 0);
    // A pseudo-terminal always reads back 8 bits without parity.
    EXPECT_EQ(t.cflag & c.cflagMask & ~(CSIZE | PARENB), c.cflag & ~(CSIZE | PARENB)) << c.settings.baud;
    EXPECT_EQ(t.iflag & c.iflagMask, c.iflag) << c.settings.baud;
    EXPECT_EQ(t.ospeed, c.settings.baud);
  }
  close(slave);
  // The full framing, as the device is told it.
  FakePort fake;
  std::unique_ptr<SerialPort> device;
  ASSERT_EQ(SerialPort::Open("COM1", device), 0u);
  for (const Case& c : cases) {
    ASSERT_EQ(device->Apply(c.settings), 0u);
    EXPECT_EQ(fake.state->line.cflag & c.cflagMask, c.cflag) << c.settings.baud;
  }
  const SerialSettings refused[] = {{9600, 4, 0, 0}, {9600, 7, 0, 1}, {9600, 5, 0, 2}};
  for (const SerialSettings& s : refused) EXPECT_EQ(port->Apply(s), 87u);
}

TEST(SerialDecoding, MarksAreUndoneAndEscapesSplitAcrossReadsAreKept) {
  struct Case {
    std::vector<std::vector<std::uint8_t>> chunks;
    bool breaks;
    std::vector<std::uint8_t> data;
    std::size_t marked;
  } cases[] = {
      {{{0x41, 0xFF, 0xFF, 0x42}}, false, {0x41, 0xFF, 0x42}, 0},
      {{{0x41, 0xFF}, {0xFF, 0x42}}, false, {0x41, 0xFF, 0x42}, 0},
      {{{0xFF, 0x00, 0x37, 0x38}}, false, {0x37, 0x38}, 1},
      {{{0xFF}, {0x00}, {0x37}}, false, {0x37}, 1},
      {{{0xFF, 0x00, 0x00, 0x01}}, true, {0x01}, 1},
      {{{0xFF, 0x00, 0x00, 0x01}}, false, {0x00, 0x01}, 1},
  };
  for (const Case& c : cases) {
    MarkedInputDecoder decoder;
    std::vector<std::uint8_t> out;
    std::size_t marked = 0;
    for (const auto& chunk : c.chunks) marked += decoder.Decode(chunk.data(), chunk.size(), c.breaks, out);
    EXPECT_EQ(out, c.data);
    EXPECT_EQ(marked, c.marked);
  }
}

TEST(SerialData, EveryByteValueArrivesExactThroughThePty) {
  Pty pty;
  std::unique_ptr<SerialPort> port;
  ASSERT_EQ(SerialPort::Open(pty.path, port), 0u);
  ASSERT_EQ(port->Apply({9600, 8, 0, 0}), 0u);
  std::vector<std::uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[static_cast<size_t>(i)] = static_cast<std::uint8_t>(i);
  ASSERT_EQ(write(pty.master, all.data(), all.size()), 256);
  std::vector<std::uint8_t> received, batch;
  std::uint32_t errors = 0;
  for (int tries = 0; tries < 200 && received.size() < 256; ++tries) {
    if (port->ReadBatch(16384, batch, errors) <= 0) usleep(5000);
    received.insert(received.end(), batch.begin(), batch.end());
    EXPECT_EQ(errors, 0u);
  }
  EXPECT_EQ(received, all);
}

TEST(SerialDevice, ModemLinesRs485AndWhatIsNotApplied) {
  FakePort fake;
  std::unique_ptr<SerialPort> port;
  ASSERT_EQ(SerialPort::Open("COM2", port), 0u);
  struct Case {
    SerialSettings settings;
    int rs485Error;
    std::uint32_t modem;
    bool rs485;
    const char* trace;  // a text the trace line must hold, or null for none
  } cases[] = {
      {{9600, 8, 0, 0, false, false, false, false, kDtrHigh, kRtsHigh}, 0, kLineDTR | kLineRTS, false, nullptr},
      {{9600, 8, 0, 0, false, false, false, false, kDtrLow, kRtsLow}, 0, 0, false, nullptr},
      {{9600, 8, 0, 0, false, false, false, false, kDtrHigh, kRtsToggle}, 0, kLineDTR | kLineRTS, true, nullptr},
      {{9600, 8, 0, 0, false, false, false, false, kDtrLow, kRtsToggle}, ENOTTY, kLineRTS, false, "RS-485"},
      {{9600, 8, 0, 0, false, true, true, false, kDtrLow, kRtsLow}, 0, 0, false, "DSR output flow"},
      {{9600, 8, 0, 0, false, false, false, true, kDtrLow, kRtsHigh}, 0, kLineRTS, false, "CTS flow drives"},
  };
  for (const Case& c : cases) {
    fake.state->modem = kLineRTS;
    fake.state->rs485Error = c.rs485Error;
    fake.state->rs485 = false;
    TraceCapture trace;
    ASSERT_EQ(port->Apply(c.settings), 0u);
    EXPECT_EQ(fake.state->modem, c.modem);
    EXPECT_EQ(fake.state->rs485, c.rs485);
    if (c.trace) EXPECT_TRUE(trace.Contains(c.trace)) << c.trace;
    else EXPECT_TRUE(trace.Messages().empty());
  }
}

TEST(SerialDevice, LineErrorsComeFromTheCountersAndTheMarks) {
  FakePort fake;
  std::unique_ptr<SerialPort> port;
  ASSERT_EQ(SerialPort::Open("COM2", port), 0u);
  std::vector<std::uint8_t> data;
  std::uint32_t errors = 0;
  fake.state->reads = {{0x01}, {0x02, 0xFF, 0x00, 0x33, 0x04}, {0x05}};
  ASSERT_EQ(port->ReadBatch(100, data, errors), 1);  // the first batch learns the counters
  fake.state->counters.parity = 1;
  fake.state->counters.frame = 2;
  ASSERT_EQ(port->ReadBatch(100, data, errors), 5);
  EXPECT_EQ(data, (std::vector<std::uint8_t>{0x02, 0x33, 0x04}));
  EXPECT_EQ(errors, CE_RXPARITY | CE_FRAME);
  ASSERT_EQ(port->ReadBatch(100, data, errors), 1);
  EXPECT_EQ(errors, 0u);
  fake.state->readError = EIO;
  EXPECT_EQ(port->ReadBatch(100, data, errors), -1);
  EXPECT_EQ(errno, EIO);
}
