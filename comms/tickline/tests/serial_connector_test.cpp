#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <optional>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "comms/tickline/queues.h"
#include "comms/tickline/result_codes.h"
#include "comms/tickline/serial_connector.h"
#include "fake_ui_provider.h"
#include "test_support.h"

using namespace korvane;
using namespace korvane::tickline;
using namespace korvane::tickline::testing;

namespace {

struct Pty {
  int master = -1;
  std::string path;
  Pty() {
    int slave = -1;
    char name[128];
    openpty(&master, &slave, name, nullptr, nullptr);
    close(slave);
    path = name;
  }
  ~Pty() {
    if (master >= 0) close(master);
  }
  void CloseMaster() {
    close(master);
    master = -1;
  }
};

Bag SerialBag(const char* port, bool withCts = true) {
  Bag bag = NewBag();
  bag->WriteString("Connector", "RS232");
  bag->WriteString("Port", port);
  bag->WriteDWORD("Baud", 9600);
  bag->WriteDWORD("DataBits", 8);
  bag->WriteDWORD("Parity", 0);
  bag->WriteDWORD("StopBits", 0);
  bag->WriteBoolean("SoftFlow", 0);
  bag->WriteBoolean("DSROut", 0);
  bag->WriteBoolean("DSRIn", 0);
  if (withCts) bag->WriteBoolean("CTS", 0);
  bag->WriteDWORD("DTR", 0x10);
  bag->WriteDWORD("RTS", 0x1000);
  return bag;
}

// COM1 and COM2 are two pseudo-terminals through the port map.
// Each test has a home of its own: tests run side by side.
struct SerialFixture : ::testing::Test {
  Pty com1, com2;
  std::string map;
  void SetUp() override {
    // The run's own home (ctest gives one), else a fresh directory; each
    // test's home lies below it, and the run's home comes back afterwards.
    static const std::string base = [] {
      const char* given = std::getenv("KORVANE_HOME");
      if (given && *given) return std::string(given);
      char pattern[] = "/tmp/korvane-serial-XXXXXX";
      const char* made = mkdtemp(pattern);
      return std::string(made ? made : "/tmp");
    }();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string home = base + "/" + test->test_suite_name() + "." + test->name();
    setenv("KORVANE_HOME", home.c_str(), 1);
    std::filesystem::create_directories(home);
    map = home + "/serial_ports";
    std::ofstream(map) << "COM1 " << com1.path << "\nCOM2 " << com2.path << "\n";
  }
  void TearDown() override {
    std::filesystem::remove(map);
    if (saved_) setenv("KORVANE_HOME", saved_->c_str(), 1);
    else unsetenv("KORVANE_HOME");
  }
  const std::optional<std::string> saved_ =
      std::getenv("KORVANE_HOME") ? std::optional<std::string>(std::getenv("KORVANE_HOME")) : std::nullopt;
};

// A device whose reads the test scripts; its descriptor is a pipe that is
// readable while a chunk waits.
struct ScriptedDevice : win::IPortDevice {
  int pipeFds[2];
  std::vector<std::vector<std::uint8_t>> chunks;
  win::LineCounters counters;
  std::vector<win::LineCounters> countersAfter;
  ScriptedDevice() { pipe2(pipeFds, O_NONBLOCK); }
  ~ScriptedDevice() override {
    close(pipeFds[0]);
    close(pipeFds[1]);
  }
  void Feed(std::vector<std::uint8_t> chunk, win::LineCounters after) {
    chunks.push_back(std::move(chunk));
    countersAfter.push_back(after);
  }
  void Release() { [[maybe_unused]] auto n = write(pipeFds[1], "x", 1); }
  int Descriptor() const override { return pipeFds[0]; }
  int GetLine(win::LineSettings&) override { return 0; }
  int SetLine(const win::LineSettings&) override { return 0; }
  int SetModemLines(std::uint32_t, std::uint32_t) override { return 0; }
  int GetModemLines(std::uint32_t& lines) override { return lines = 0, 0; }
  int SetRs485(bool) override { return 0; }
  int GetCounters(win::LineCounters& c) override { return c = counters, 0; }
  long Read(void* buffer, std::size_t size) override {
    char token;
    if (read(pipeFds[0], &token, 1) != 1 || chunks.empty()) return errno = EAGAIN, -1;
    auto chunk = chunks.front();
    chunks.erase(chunks.begin());
    counters = countersAfter.front();
    countersAfter.erase(countersAfter.begin());
    const size_t n = std::min(size, chunk.size());
    std::memcpy(buffer, chunk.data(), n);
    return static_cast<long>(n);
  }
  long Write(const void*, std::size_t size) override { return static_cast<long>(size); }
  int Flush(int) override { return 0; }
};

}  // namespace

TEST_F(SerialFixture, SettingsComeFromEveryKey) {
  std::shared_ptr<IInterface> object;
  ASSERT_EQ(CreateConnector("RS232", nullptr, IConnector::IID, object), S_OK);
  auto serial = std::dynamic_pointer_cast<CSerialConnector>(object);
  EXPECT_EQ(serial->SetConfiguration(SerialBag("COM1", false)), TL_E_INVALIDCONFIG);
  ASSERT_EQ(serial->SetConfiguration(SerialBag("COM1")), S_OK);
  Bag out = NewBag();
  ASSERT_EQ(serial->GetConfiguration(out), S_OK);
  std::uint32_t values = 0;
  out->GetCount(values);
  EXPECT_EQ(values, 12u);
  std::uint32_t rts = 0;
  out->ReadDWORD("RTS", 0, rts);
  EXPECT_EQ(rts, 0x1000u);
}

TEST_F(SerialFixture, AddressHeldPortsAndEveryByteBothWays) {
  OpenConnector open(SerialBag("COM1"));
  ASSERT_EQ(open.opened, S_OK);
  char address[16];
  std::uint32_t size = 0;
  auto& local = dynamic_cast<IConnectorAddress&>(*open.connector);
  EXPECT_EQ(local.GetAddress(address, &size), TL_E_BUFFERTOOSMALL);
  EXPECT_EQ(size, 9u);
  ASSERT_EQ(local.GetAddress(address, &size), S_OK);
  EXPECT_STREQ(address, "\\\\.\\COM1");

  OpenConnector second(SerialBag("COM1"));
  EXPECT_EQ(second.opened, E_ACCESSDENIED);
  std::uint32_t count = 1;
  EXPECT_EQ(second.connector->ReadStream(address, count, nullptr, 0), TL_E_NOTCONNECTED);

  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  ASSERT_EQ(write(com1.master, all.data(), all.size()), 256);
  EXPECT_EQ(open.ReadAll(256, 3000), all);
  count = 256;
  ASSERT_EQ(open.connector->WriteStream(all.data(), count, 3000), S_OK);
  std::string echoed;
  while (echoed.size() < 256) {
    pollfd p{com1.master, POLLIN, 0};
    if (poll(&p, 1, 3000) != 1) break;
    char chunk[256];
    const long n = read(com1.master, chunk, sizeof chunk);
    if (n <= 0) break;
    echoed.append(chunk, static_cast<size_t>(n));
  }
  EXPECT_EQ(echoed, all);
}

TEST_F(SerialFixture, AVanishedDeviceEndsTheStreamAfterItsData) {
  OpenConnector open(SerialBag("COM2"));
  ASSERT_EQ(open.opened, S_OK);
  ASSERT_EQ(write(com2.master, "last", 4), 4);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  com2.CloseMaster();
  HRESULT last = S_OK;
  std::uint16_t status = 0;
  EXPECT_EQ(open.ReadAll(100, 3000, &last, &status), "last");
  EXPECT_EQ(last, TL_S_STATUS);
  EXPECT_EQ(status, rmIOError);
}

TEST_F(SerialFixture, ASlowReaderLosesNothing) {
  OpenConnector open(SerialBag("COM1"));
  ASSERT_EQ(open.opened, S_OK);
  std::string data(64 << 10, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 13) ^ (i >> 8));
  std::thread sender([&] {
    const int fd = dup(com1.master);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    for (size_t sent = 0; sent < data.size();) {
      const long n = write(fd, data.data() + sent, std::min<size_t>(4096, data.size() - sent));
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    close(fd);
  });
  std::string received;
  while (received.size() < data.size()) {
    std::string chunk = open.ReadAll(512, 3000);
    if (chunk.empty()) break;
    received += chunk;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  sender.join();
  EXPECT_TRUE(received == data);
}

TEST_F(SerialFixture, ClosingPurgesAPendingWrite) {
  OpenConnector open(SerialBag("COM1"));
  ASSERT_EQ(open.opened, S_OK);
  std::vector<char> big(1 << 20, 'w');
  std::uint32_t count = static_cast<std::uint32_t>(big.size());
  HRESULT written = S_OK;
  std::thread writer([&] { written = open.connector->WriteStream(big.data(), count, 0); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the master reads nothing
  EXPECT_EQ(open.connector->CloseStream(), S_OK);
  writer.join();
  EXPECT_TRUE(Failed(written));
  EXPECT_GT(count, 0u);
  EXPECT_LT(count, big.size());
}

TEST(SerialLineErrors, MarksFollowTheirBatchesData) {
  auto device = std::make_shared<ScriptedDevice>();
  win::SetPortDeviceOpener([device](const std::string&, std::unique_ptr<win::IPortDevice>& out) {
    // The connector owns its device: hand it a forwarding wrapper.
    struct Forward : win::IPortDevice {
      std::shared_ptr<ScriptedDevice> d;
      int Descriptor() const override { return d->Descriptor(); }
      int GetLine(win::LineSettings& l) override { return d->GetLine(l); }
      int SetLine(const win::LineSettings& l) override { return d->SetLine(l); }
      int SetModemLines(std::uint32_t s, std::uint32_t c) override { return d->SetModemLines(s, c); }
      int GetModemLines(std::uint32_t& l) override { return d->GetModemLines(l); }
      int SetRs485(bool e) override { return d->SetRs485(e); }
      int GetCounters(win::LineCounters& c) override { return d->GetCounters(c); }
      long Read(void* b, std::size_t s) override { return d->Read(b, s); }
      long Write(const void* b, std::size_t s) override { return d->Write(b, s); }
      int Flush(int q) override { return d->Flush(q); }
    };
    auto forward = std::make_unique<Forward>();
    forward->d = device;
    out = std::move(forward);
    return 0u;
  });
  OpenConnector open(SerialBag("COM5"));
  ASSERT_EQ(open.opened, S_OK);
  device->Feed({'a'}, {});  // the counters' starting point
  device->Release();
  EXPECT_EQ(open.ReadAll(1, 3000), "a");
  win::LineCounters errors;
  errors.parity = 1;
  errors.frame = 1;
  device->Feed({'b', 0xFF, 0x00, 'c', 'd'}, errors);
  device->Release();
  HRESULT last = S_OK;
  std::uint16_t status = 0;
  EXPECT_EQ(open.ReadAll(10, 3000, &last, &status), "bcd");
  EXPECT_EQ(status, rmParity);
  std::uint32_t count = 10;
  char rest[10];
  EXPECT_EQ(open.connector->ReadStream(rest, count, &status, 1000), TL_S_STATUS);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(status, rmFraming);
  open.connector->CloseStream();
  win::SetPortDeviceOpener(nullptr);
}

TEST_F(SerialFixture, PageModelsAndTheWizard) {
  ProviderScope scope;
  std::shared_ptr<IInterface> object;
  ASSERT_EQ(CreateConnector("RS485", nullptr, IConnector::IID, object), S_OK);
  auto serial = std::dynamic_pointer_cast<CSerialConnector>(object);
  ASSERT_EQ(serial->SetConfiguration(SerialBag("COM1")), TL_E_INVALIDCONFIG);  // an RS232 bag
  Bag bag = SerialBag("COM1");
  bag->WriteString("Connector", "RS485");
  ASSERT_EQ(serial->SetConfiguration(bag), S_OK);
  std::string offered;
  scope.provider->pages = [&](std::uint32_t kind, ConfigurationPages& pages) -> HRESULT {
    auto& p = dynamic_cast<SerialPages&>(pages);
    if (kind == 0) {
      p.port = "";
      if (p.Apply() || p.lastMessage != 2712) return E_FAIL;
      p.port = "COM2:";
      return p.Apply() ? S_OK : S_FALSE;
    }
    offered = p.rates.items[static_cast<size_t>(p.rates.selection)].label + "/" +
              std::to_string(p.rates.items.size());
    p.port = "COM2";
    p.wiring = 4;
    p.dataBits.Select(7);
    return p.Finish() ? S_OK : S_FALSE;
  };
  ASSERT_EQ(serial->Configure(0, 0), S_OK);
  EXPECT_EQ(serial->Port(), "COM2");
  EXPECT_EQ(serial->Settings().dtr, 0x10u);  // the sheet keeps the other lists
  ASSERT_EQ(serial->Configure(1, 0), S_OK);
  EXPECT_EQ(offered, "38,400 bps/8");
  const win::SerialSettings& s = serial->Settings();
  EXPECT_EQ(s.baud, 38400u);
  EXPECT_EQ(s.dataBits, 7u);
  EXPECT_FALSE(s.softFlow || s.dsrOut || s.dsrIn || s.cts);
  EXPECT_EQ(s.dtr, win::kDtrLow);
  EXPECT_EQ(s.rts, win::kRtsLow);
  Bag out = NewBag();
  ASSERT_EQ(serial->GetConfiguration(out), S_OK);
  std::uint32_t values = 0;
  out->GetCount(values);
  EXPECT_EQ(values, 12u);  // the wiring is not stored
  OpenConnector open(out);
  EXPECT_EQ(open.opened, S_OK);  // "COM2:" opens as COM2
}
