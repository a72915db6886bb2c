#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <thread>

#include "comms/tickline/queues.h"
#include "comms/tickline/result_codes.h"
#include "comms/tickline/tapi_connector.h"
#include "comms/tickline/tapi_pages.h"
#include "comms/tickline/tapi_wrapper.h"
#include "comms/tickline/tests/fake_ui_provider.h"
#include "comms/tickline/tests/test_support.h"
#include "foundation/core/trace.h"
#include "platform/telephony/telephony.h"
#include "foundation/tests/temp_directory.h"

namespace korvane::tickline {
namespace {

using namespace telephony;
using testing::NewBag;

// ---- The wrapper, on a provider that only counts -------------------------

class CountingProvider : public ILineProvider {
 public:
  LineMessageSink sink;
  bool badConfiguration = false;
  LineResult Initialize(LineMessageSink s, Handle& application, std::uint32_t& count) override {
    sink = std::move(s);
    application = 1;
    count = 1;
    return 0;
  }
  LineResult Shutdown(Handle) override { return 0; }
  LineResult NegotiateAPIVersion(Handle, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t& v) override {
    v = kApiVersion;
    return 0;
  }
  LineResult GetDevCaps(Handle, std::uint32_t, std::uint32_t, LineDevCaps& caps) override {
    caps = {7, "Bench modem", LINEBEARERMODE_VOICE, LINEMEDIAMODE_DATAMODEM, LINEFEATURE_MAKECALL, 1, 1};
    return 0;
  }
  LineResult GetDevConfig(std::uint32_t, const std::string&, std::string& config) override {
    if (badConfiguration) return LINEERR_OPERATIONFAILED;
    config = "init=ATZ\n";
    return 0;
  }
  LineResult SetDevConfig(std::uint32_t, const std::string&, const std::string&) override { return 0; }
  LineResult GetID(Handle, const std::string&, std::shared_ptr<win::SerialPort>&) override {
    return LINEERR_OPERATIONUNAVAIL;
  }
  LineResult GetIcon(std::uint32_t, const std::string&, std::uintptr_t&) override { return LINEERR_OPERATIONUNAVAIL; }
  LineResult ConfigDialogEdit(std::uint32_t, std::uintptr_t, const std::string&, const std::string& in,
                              std::string& out) override {
    out = in;
    return 0;
  }
  LineResult GetAddressStatus(Handle, std::uint32_t, std::uint32_t& f) override {
    f = LINEADDRFEATURE_MAKECALL;
    return 0;
  }
  LineResult Open(Handle, std::uint32_t, Handle& line, std::uint32_t, std::uintptr_t, std::uint32_t,
                  std::uint32_t) override {
    line = 2;
    return 0;
  }
  LineResult Close(Handle) override { return 0; }
  LineResult TranslateAddress(Handle, std::uint32_t, std::uint32_t, const std::string&, std::uint32_t,
                              TranslateOutput&) override {
    return LINEERR_OPERATIONUNAVAIL;
  }
  LineResult GetTranslateCaps(Handle, std::uint32_t, TranslateCaps& caps) override {
    caps = {{{1, 1, "206"}}, 1};
    return 0;
  }
  LineResult MakeCall(Handle, Handle&, const std::string&, std::uint32_t, const CallParams&) override {
    return LINEERR_OPERATIONUNAVAIL;
  }
  LineResult Drop(Handle) override { return LINEERR_OPERATIONUNAVAIL; }
  LineResult DeallocateCall(Handle) override { return 0; }
  LineResult GetCountry(std::uint32_t id, std::uint32_t, std::vector<CountryEntry>& list) override {
    list = Countries(id);
    return 0;
  }
};

// Installs a provider for one test.
struct ProviderInstalled {
  LineProviderFactory previous;
  explicit ProviderInstalled(std::shared_ptr<ILineProvider> provider)
      : previous(SetLineProviderFactory([provider] { return provider; })) {}
  ~ProviderInstalled() { SetLineProviderFactory(previous); }
};

TEST(TapiWrapper, CallsRunOneAtATimeInQueueOrder) {
  auto provider = std::make_shared<CountingProvider>();
  ProviderInstalled installed(provider);
  CTAPIClass tapi;
  std::mutex lock;
  std::vector<int> order;
  auto first = std::async(std::launch::async, [&] {
    return tapi.Invoke([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(80));
      std::lock_guard guard(lock);
      order.push_back(1);
      return LineResult{11};
    });
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  auto second = std::async(std::launch::async, [&] {
    return tapi.Invoke([&] {
      std::lock_guard guard(lock);
      order.push_back(2);
      return LineResult{22};
    });
  });
  EXPECT_EQ(first.get(), 11u);
  EXPECT_EQ(second.get(), 22u);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(TapiWrapper, EventsAreQueuedTracedAndTakenOnce) {
  auto provider = std::make_shared<CountingProvider>();
  ProviderInstalled installed(provider);
  TraceCapture traces;
  {
    CTAPIClass tapi;
    Handle application = 0;
    std::uint32_t devices = 0;
    ASSERT_EQ(tapi.lineInitialize(application, devices, nullptr), 0u);
    LineMessage record;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(tapi.GetEvent(&record, 0), LINEERR_OPERATIONFAILED);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(50));
    provider->sink({0x42, 25, 0, 1, 2, 3});
    provider->sink({0x43, LINE_CALLSTATE, 0, LINECALLSTATE_DISCONNECTED, 0x40, 0});
    EXPECT_EQ(tapi.GetEvent(nullptr, 0), LINEERR_INVALPOINTER);
    ASSERT_EQ(tapi.GetEvent(&record, 0), 0u) << "a nil record took nothing";
    EXPECT_EQ(record.messageId, 25u);
    ASSERT_EQ(tapi.GetEvent(&record, 100), 0u);
    EXPECT_EQ(record.param2, 0x40u);
    provider->sink({0x44, LINE_REPLY, 0, 9, 0, 0});  // left queued when the object goes
  }
  provider->sink({0x45, LINE_REPLY, 0, 9, 0, 0});  // after the object: dropped
  const auto lines = traces.Lines();
  const auto has = [&](const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.ends_with(text); });
  };
  EXPECT_TRUE(has("hDevice: 00000042 "));
  EXPECT_TRUE(has("hDevice: 00000043 LINE_CALLSTATE LINECALLSTATE_DISCONNECTED 00000040"));
  EXPECT_TRUE(has("hDevice: 00000044 LINE_REPLY Reply To: 00000009 Result: 00000000"));
}

TEST(TapiWrapper, WithoutAProviderTheConnectorCannotBeMade) {
  const auto previous = SetLineProviderFactory([] { return std::shared_ptr<ILineProvider>(); });
  std::shared_ptr<IInterface> object;
  EXPECT_EQ(CreateConnector("TAPI", nullptr, IConnector::IID, object), E_UNEXPECTED);
  SetLineProviderFactory(previous);
}

// ---- The modem connector against a scripted modem on a pty ---------------

/// The modem: answers the init string and the dial command as scripted,
/// then plays a clock that answers "PING\r" with "PONG\r".
class FakeModem {
 public:
  FakeModem() {
    int slave = -1;
    char name[128] = {};
    openpty(&master_, &slave, name, nullptr, nullptr);
    path = name;
    close(slave);
    thread_ = std::thread([this] { Run(); });
  }
  ~FakeModem() {
    stop_ = true;
    thread_.join();
    if (master_ >= 0) close(master_);
  }
  void HangUp() {
    std::lock_guard guard(lock_);
    close(master_);
    master_ = -1;
  }
  std::vector<std::string> Commands() {
    std::lock_guard guard(lock_);
    return commands_;
  }
  int Count(const std::string& prefix) {
    int n = 0;
    for (const auto& c : Commands()) n += c.rfind(prefix, 0) == 0;
    return n;
  }

  /// What the modem answers: the dial commands in turn ("" stays silent),
  /// then the fallback; and the init string.
  void Script(std::vector<std::string> replies, std::string fallback = "BUSY\r\n", std::string init = "OK\r\n") {
    std::lock_guard guard(lock_);
    dialReplies.assign(replies.begin(), replies.end());
    dialDefault = std::move(fallback);
    initReply = std::move(init);
  }

  std::string path;

 private:
  std::string initReply = "OK\r\n";
  std::deque<std::string> dialReplies;
  std::string dialDefault = "BUSY\r\n";
  void Send(const std::string& text) {
    if (master_ >= 0 && !text.empty()) (void)!write(master_, text.data(), text.size());
  }
  void Run() {
    std::string line;
    bool data = false;
    std::string stream;
    while (!stop_) {
      int fd;
      {
        std::lock_guard guard(lock_);
        fd = master_;
      }
      if (fd < 0) return;
      pollfd item{fd, POLLIN, 0};
      if (poll(&item, 1, 20) <= 0 || !(item.revents & POLLIN)) continue;
      char buffer[512];
      const long n = read(fd, buffer, sizeof buffer);
      if (n <= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        continue;
      }
      std::lock_guard guard(lock_);
      for (long i = 0; i < n; ++i) {
        const char c = buffer[i];
        if (data) {
          stream += c;
          if (stream.ends_with("+++")) {
            commands_.push_back("+++");
            data = false;
            stream.clear();
          } else if (stream.ends_with("PING\r")) {
            Send("PONG\r");
            stream.clear();
          }
          continue;
        }
        if (c == '+') {
          line += c;
          if (line.ends_with("+++")) {
            commands_.push_back("+++");
            line.clear();
          }
          continue;
        }
        if (c != '\r') {
          line += c;
          continue;
        }
        if (line.empty()) continue;
        commands_.push_back(line);
        if (line.rfind("ATDT", 0) == 0) {
          std::string reply = dialDefault;
          if (!dialReplies.empty()) {
            reply = dialReplies.front();
            dialReplies.pop_front();
          }
          Send(reply);
          data = reply.rfind("CONNECT", 0) == 0;
        } else if (line.rfind("ATH", 0) == 0) {
          Send("OK\r\n");
        } else if (line.rfind("AT", 0) == 0) {
          Send(initReply);
        }
        line.clear();
      }
    }
  }
  int master_ = -1;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex lock_;
  std::vector<std::string> commands_;
};

/// A progress window that keeps what line 2 showed.
class RecordingWindow : public IConnectorProgressWindow {
 public:
  std::mutex lock;
  std::vector<std::string> texts;
  HRESULT Show(WindowHandle, ResText, std::uint32_t, std::uint32_t) override { return S_OK; }
  HRESULT Close() override { return S_OK; }
  HRESULT PreTranslateMessage(const void*) override { return S_FALSE; }
  HRESULT SetConnectorIcon(std::uint32_t) override { return S_OK; }
  HRESULT SetText(std::uint32_t line, ResText text) override {
    std::lock_guard guard(lock);
    if (line == 2 && text.text) texts.push_back(text.text);
    return S_OK;
  }
  HRESULT Reserved(std::uint32_t) override { return S_OK; }
  HRESULT AddDetail(const char*) override { return S_OK; }
  HRESULT SetCancelEvent(const EventHandle&) override { return S_OK; }
  HRESULT CountTraffic(std::uint32_t, std::uint32_t) override { return S_OK; }
  HRESULT SetState(std::uint32_t) override { return S_OK; }
  HRESULT IsCancelled() override { return S_FALSE; }
  HRESULT Cancel() override { return S_OK; }
  HRESULT GetCancelEvent(EventHandle&) override { return E_NOTIMPL; }
  std::vector<std::string> Dialing() {
    std::lock_guard guard(lock);
    std::vector<std::string> list;
    for (const auto& t : texts)
      if (t.rfind("Dialing", 0) == 0) list.push_back(t);
    return list;
  }
};

class TapiModemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteModems(true);
  }
  void WriteModems(bool withModem, const std::string& device = "") {
    std::ofstream out(home_ + "/modems");
    out << "[provider]\ndial_timeout_ms = 300\nescape_guard_ms = 20\n";
    if (withModem)
      out << "[modem]\ndevice = " << (device.empty() ? modem_.path : device)
          << "\nname = Bench modem\nline_id = 7\ninit = ATZ\n";
    out << "[location]\ncountry = 1\narea_code = 206\nnational_prefix = 1\ninternational_prefix = 011\n";
  }
  static Bag Config(const std::string& phone = "5551234", std::uint32_t redials = 3, std::uint32_t delay = 10) {
    Bag bag = NewBag();
    bag->WriteString("Connector", "TAPI");
    bag->WriteDWORD("Device", static_cast<std::uint32_t>(-1));
    bag->WriteBoolean("UseCodes", 1);
    bag->WriteDWORD("CountryId", 1);
    bag->WriteString("AreaCode", "206");
    bag->WriteString("Phone", phone);
    bag->WriteDWORD("Redials", redials);
    bag->WriteDWORD("RedialDelay", delay);
    for (const char* port : {"BaudRate", "DataBits", "Parity", "StopBits"})
      bag->WriteDWORD(port, static_cast<std::uint32_t>(-1));
    return bag;
  }
  struct Opened {
    std::shared_ptr<CTAPIConnector> connector = std::make_shared<CTAPIConnector>();
    EventHandle cancel = win::Event::Create(win::Event::Kind::ManualReset);
    std::shared_ptr<RecordingWindow> window = std::make_shared<RecordingWindow>();
  };
  HRESULT Open(Opened& o, const Bag& bag) {
    EXPECT_EQ(o.connector->SetConfiguration(bag), S_OK);
    return o.connector->OpenStream(o.cancel, o.window);
  }

  FakeModem modem_;
  korvane::testing::ScopedHome scopedHome_{"korvane_tapi"};
  std::string home_ = scopedHome_.Home();
};

TEST_F(TapiModemTest, BusyLinesAreRedialledAndReported) {
  Opened o;
  EXPECT_EQ(Open(o, Config()), static_cast<HRESULT>(0x80270F06u));
  EXPECT_EQ(modem_.Count("ATDT"), 4);
  EXPECT_EQ(modem_.Count("ATDT5551234"), 4) << "same area: the number alone";
  EXPECT_EQ(o.window->Dialing(),
            (std::vector<std::string>{"Dialing \"5551234\"", "Dialing \"5551234\", attempt 1 of 3",
                                      "Dialing \"5551234\", attempt 2 of 3", "Dialing \"5551234\", attempt 3 of 3"}));
  EXPECT_FALSE(o.connector->TestState(csConnected));
}

TEST_F(TapiModemTest, DialOutcomes) {
  struct Case {
    const char* name;
    std::vector<std::string> replies;
    std::uint32_t redials;
    HRESULT result;
    int dials;
  };
  const Case cases[] = {
      {"busy without redials", {"BUSY\r\n"}, 0, static_cast<HRESULT>(0x80270F06u), 1},
      {"no answer is not redialled", {"NO ANSWER\r\n"}, 3, static_cast<HRESULT>(0x80270F07u), 1},
      {"no dial tone", {"NO DIALTONE\r\n"}, 3, static_cast<HRESULT>(0x80270F0Du), 1},
      {"error", {"ERROR\r\n"}, 3, static_cast<HRESULT>(0x8025E048u), 1},
      {"silence is redialled", {"", ""}, 1, static_cast<HRESULT>(0x80270F0Cu), 2},
      {"a ring is no result", {"RING\r\nNO CARRIER\r\n"}, 0, static_cast<HRESULT>(0x80270F01u), 1},
  };
  for (const auto& k : cases) {
    FakeModem modem;
    modem.Script(k.replies, "");
    WriteModems(true, modem.path);
    Opened o;
    EXPECT_EQ(Open(o, Config("5551234", k.redials)), k.result) << k.name;
    EXPECT_EQ(modem.Count("ATDT"), k.dials) << k.name;
  }
}

TEST_F(TapiModemTest, RefusalsBeforeAnyDial) {
  {
    Opened o;
    Bag unknown = Config();
    unknown->WriteDWORD("CountryId", 4242);
    EXPECT_EQ(Open(o, unknown), static_cast<HRESULT>(0x8025E022u));
  }
  for (const char* phone : {"555;ATH", "555\rATZ"}) {
    Opened o;
    Bag bag = Config(phone);
    bag->WriteBoolean("UseCodes", 0);
    EXPECT_EQ(Open(o, bag), static_cast<HRESULT>(0x8025E010u)) << phone;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(modem_.Commands().empty()) << "nothing was sent";
  WriteModems(false);
  Opened none;
  EXPECT_EQ(Open(none, Config()), static_cast<HRESULT>(0x8025E042u));
  EXPECT_FALSE(none.connector->TestState(csConnected));
}

TEST_F(TapiModemTest, ChattyLinesCannotFakeAResult) {
  modem_.Script({"BUSY\r\n"}, "BUSY\r\n", "CONNECT\r\n" + std::string(10000, 'x') + "\r\nOK\r\n");
  Opened o;
  EXPECT_EQ(Open(o, Config("5551234", 0)), static_cast<HRESULT>(0x80270F06u));
  EXPECT_EQ(modem_.Count("ATDT"), 1);
}

TEST_F(TapiModemTest, ACancelInThePauseEndsTheDial) {
  Opened o;
  ASSERT_EQ(o.connector->SetConfiguration(Config("5551234", 3, 5000)), S_OK);
  auto opening = std::async(std::launch::async, [&] { return o.connector->OpenStream(o.cancel, o.window); });
  for (int i = 0; i < 200 && modem_.Count("ATDT") == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  o.cancel->Set();
  ASSERT_EQ(opening.wait_for(std::chrono::seconds(3)), std::future_status::ready);
  EXPECT_EQ(opening.get(), E_ABORT);
  EXPECT_EQ(modem_.Count("ATDT"), 1);
  EXPECT_FALSE(o.connector->TestState(csConnected));
}

HRESULT PingClock(std::uint32_t step, IConnector* connector, IConnectorProgressWindow*, SessionState*, void* data) {
  if (step != 2) return S_OK;
  std::uint32_t count = 5;
  if (const HRESULT hr = connector->WriteStream("PING\r", count, 1000); hr != S_OK) return hr;
  char reply[5] = {};
  std::uint32_t got = 0;
  for (int i = 0; i < 20 && got < 5; ++i) {
    std::uint32_t n = 5 - got;
    std::uint16_t status = 0;
    connector->ReadStream(reply + got, n, &status, 100);
    got += n;
  }
  *static_cast<std::string*>(data) = std::string(reply, got);
  return S_OK;
}

TEST_F(TapiModemTest, ASessionTalksToTheClockAndHangsUp) {
  modem_.Script({"CONNECT 9600\r\n"});
  std::string reply;
  EXPECT_EQ(CreateSession(0, Config(), "clock", &PingClock, &reply), S_OK);
  EXPECT_EQ(reply, "PONG\r");
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_GE(modem_.Count("+++"), 1);
  EXPECT_GE(modem_.Count("ATH0"), 1);
}

TEST_F(TapiModemTest, CarrierLossDropsTheLine) {
  modem_.Script({"CONNECT 9600\r\n"});
  Opened o;
  ASSERT_EQ(Open(o, Config()), S_OK);
  std::uint32_t count = 5;
  ASSERT_EQ(o.connector->WriteStream("PING\r", count, 1000), S_OK);
  char reply[8] = {};
  std::uint32_t n = 5;
  std::uint16_t status = 0;
  for (std::uint32_t got = 0; got < 5;) {
    n = 5 - got;
    ASSERT_EQ(o.connector->ReadStream(reply + got, n, &status, 1000), S_OK);
    got += n;
  }
  modem_.HangUp();
  n = 8;
  EXPECT_EQ(o.connector->ReadStream(reply, n, &status, 2000), TL_S_STATUS);
  EXPECT_EQ(status, rmLineDropped);
  count = 3;
  EXPECT_EQ(o.connector->WriteStream("abc", count, 1000), TL_E_NOTCONNECTED);
  EXPECT_EQ(count, 0u);
  // Nothing spins on the dead port.
  timespec before{}, after{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
  const double used = (after.tv_sec - before.tv_sec) + (after.tv_nsec - before.tv_nsec) / 1e9;
  EXPECT_LT(used, 0.1);
  EXPECT_EQ(o.connector->CloseStream(), S_OK);
}

TEST(TapiSettings, BagRules) {
  const auto bag = [](bool device, bool configuration, bool delay) {
    Bag b = NewBag();
    b->WriteString("Connector", "TAPI");
    b->WriteDWORD("Device", device ? 7u : static_cast<std::uint32_t>(-1));
    b->WriteBoolean("UseCodes", 1);
    b->WriteDWORD("CountryId", 1);
    b->WriteString("AreaCode", "");
    b->WriteString("Phone", "1");
    b->WriteDWORD("Redials", 3);
    if (delay) b->WriteDWORD("RedialDelay", 1000);
    for (const char* port : {"BaudRate", "DataBits", "Parity", "StopBits"}) b->WriteDWORD(port, 9600);
    if (configuration) b->WriteBinary("Configuration", "init=ATZ\n", 9);
    return b;
  };
  auto provider = std::make_shared<CountingProvider>();
  ProviderInstalled installed(provider);
  CTAPIConnector connector;
  EXPECT_EQ(connector.SetConfiguration(bag(true, false, true)), TL_E_INVALIDCONFIG);
  EXPECT_EQ(connector.SetConfiguration(bag(false, false, true)), S_OK);
  EXPECT_EQ(connector.SetConfiguration(bag(true, true, false)), TL_E_INVALIDCONFIG);
  EXPECT_EQ(connector.Settings().redialDelay, 30000u);
  ASSERT_EQ(connector.SetConfiguration(bag(true, true, true)), S_OK);
  Bag out = NewBag();
  ASSERT_EQ(connector.GetConfiguration(out), S_OK);
  CTAPIConnector copy;
  ASSERT_EQ(copy.SetConfiguration(out), S_OK);
  EXPECT_EQ(copy.Settings().configuration, "init=ATZ\n");
  EXPECT_EQ(copy.Settings().baudRate, 9600);
  // The port's error flags: CE_MODE among others gives only its own mark.
  EXPECT_EQ(MarksOfModemErrors(0x8000 | 0x0008 | 0x0001), (std::vector<std::uint16_t>{rmModeError}));
  EXPECT_EQ(MarksOfModemErrors(0x0008 | 0x0001), (std::vector<std::uint16_t>{rmRxOverflow, rmFraming}));
  EXPECT_EQ(FormatRedialDelay(60000), "1 minute");
  EXPECT_EQ(FormatRedialDelay(45000), "45000");
}

// ---- The pages -------------------------------------------------------------

class TapiPagesTest : public ::testing::Test {
 protected:
  std::shared_ptr<CountingProvider> provider_ = std::make_shared<CountingProvider>();
  ProviderInstalled installed_{provider_};
  testing::ProviderScope ui_;
  CTAPIConnector connector_;

  TapiPages OpenPages(std::uint32_t kind) {
    EXPECT_EQ(connector_.InitializeTapi(), 0u);
    TapiPages pages(connector_);
    pages.Open(kind);
    return pages;
  }
};

TEST_F(TapiPagesTest, WithoutModemsOnlyAnyDeviceIsOffered) {
  SetLineProviderFactory(nullptr);  // the AT-modem provider, whose file lists no modem
  const korvane::testing::ScopedHome empty("korvane_pages");
  CTAPIConnector connector;
  ASSERT_EQ(connector.InitializeTapi(), 0u);
  TapiPages pages(connector);
  pages.Open(0);
  EXPECT_EQ(pages.deviceItems, (std::vector<std::string>{"Use any available device"}));
  EXPECT_EQ(pages.deviceSelection, 0);
  EXPECT_FALSE(pages.ConfigureEnabled());
}

TEST_F(TapiPagesTest, OkStopsAtAnEmptyNumberAfterStoringTheCountry) {
  connector_.Settings().redialDelay = 45000;
  TapiPages pages = OpenPages(0);
  ASSERT_EQ(pages.deviceItems.size(), 2u);
  EXPECT_EQ(pages.delays.selection, -1) << "45000 is none of the offered delays";
  pages.deviceSelection = 1;
  EXPECT_TRUE(pages.ConfigureEnabled());
  pages.countries.Select(44);
  pages.areaCode = "20";
  pages.phone = "";
  EXPECT_FALSE(pages.Apply());
  EXPECT_EQ(pages.focus, TapiPages::Field::Phone);
  EXPECT_EQ(pages.lastMessage, 2714u);
  const TapiSettings& s = connector_.Settings();
  EXPECT_EQ(s.device, 7);
  EXPECT_EQ(s.configuration, "init=ATZ\n");
  EXPECT_EQ(s.areaCode, "20");
  EXPECT_EQ(s.countryId, 44u);
  EXPECT_EQ(s.redialDelay, 45000u) << "nothing after the number was stored";
  pages.phone = "5551234";
  EXPECT_TRUE(pages.Apply());
  EXPECT_EQ(s.redialDelay, 30000u);
  EXPECT_EQ(s.baudRate, -1);
}

TEST_F(TapiPagesTest, WizardOnTheFirstItemStoresTheFixedValues) {
  connector_.Settings().device = 7;
  connector_.Settings().configuration = "init=ATZ\n";
  TapiPages pages = OpenPages(1);
  EXPECT_EQ(pages.deviceSelection, -1);
  pages.deviceSelection = 0;
  ASSERT_TRUE(pages.NextFromDevicePage());
  EXPECT_FALSE(pages.FinishEnabled());
  pages.phone = "5551234";
  ASSERT_TRUE(pages.Finish());
  const TapiSettings& s = connector_.Settings();
  EXPECT_EQ(s.device, -1);
  EXPECT_TRUE(s.configuration.empty());
  EXPECT_EQ(s.redials, 3u);
  EXPECT_EQ(s.redialDelay, 30000u);
  EXPECT_EQ(s.parity, -1);
}

TEST_F(TapiPagesTest, AnUnreadableConfigurationKeepsTheUserOnThePage) {
  provider_->badConfiguration = true;
  TapiPages pages = OpenPages(0);
  pages.deviceSelection = 1;
  pages.phone = "5551234";
  EXPECT_FALSE(pages.Apply());
  ASSERT_FALSE(ui_.provider->messages.empty());
  EXPECT_EQ(ui_.provider->messages.back(), "TAPI error 80000048");
  EXPECT_FALSE(pages.NextFromDevicePage());
}

}  // namespace
}  // namespace korvane::tickline
