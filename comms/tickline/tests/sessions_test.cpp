#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "comms/tickline/connector.h"
#include "comms/tickline/result_codes.h"
#include "fake_ui_provider.h"
#include "test_support.h"

using namespace korvane;
using namespace korvane::tickline;
using namespace korvane::tickline::testing;

TEST(Exports, AreFoundByName) {
  void* library = dlopen(KORVANE_TICKLINE_FILE, RTLD_NOW);
  ASSERT_NE(library, nullptr) << dlerror();
  for (const char* name : {"CreateSession", "CreateSessionEx", "CreateConnector", "EnumConnectors",
                           "CreateProgressWindow", "GetConnectorMessage"})
    EXPECT_NE(dlsym(library, name), nullptr) << name;
}

TEST(Exports, EnumConnectors) {
  ConnectorInfo rows[9];
  std::memset(rows, 0x5A, sizeof rows);
  std::uint32_t count = 8;
  EXPECT_EQ(EnumConnectors(rows, &count), S_FALSE);
  EXPECT_EQ(count, 9u);
  EXPECT_EQ(rows[0].type, 0x5A5A5A5Au);
  EXPECT_EQ(EnumConnectors(nullptr, &count), S_OK);
  EXPECT_EQ(EnumConnectors(rows, &count), S_OK);
  const char* names[] = {"IPX", "SPX", "UDP", "TCP", "RS232", "RS485", "RAS", "TAPI", "NULL"};
  const std::uint32_t types[] = {2, 2, 2, 2, 1, 1, 6, 5, 8};
  for (int i = 0; i < 9; ++i) {
    EXPECT_STREQ(rows[i].name, names[i]);
    EXPECT_EQ(rows[i].type, types[i]);
  }
  EXPECT_STREQ(rows[3].description, "TCP description");
  EXPECT_STREQ(rows[7].description, rows[6].description);
  EXPECT_STREQ(rows[8].description, "NULL Description");
}

TEST(Exports, CreateConnectorByNameOrBag) {
  std::shared_ptr<IInterface> object = std::make_shared<CConnectorStatusStub>();
  EXPECT_EQ(CreateConnector("tcp", nullptr, IConnector::IID, object), S_OK);
  EXPECT_NE(std::dynamic_pointer_cast<IConnector>(object), nullptr);
  struct Case {
    const char* name;
    Guid iid;
    HRESULT hr;
  } cases[] = {
      {"Bogus", IConnector::IID, TL_E_UNKNOWNCONNECTOR},
      {"spx", IConnectorAddress::IID, S_OK},
      {"tapi", IID_IConnectorAlias1, S_OK},
      {"ras", IConnectorAddress::IID, S_OK},
      {"udp", IID_IConnectorAlias1, S_OK},
      {"rs485", IID_IConnectorAlias2, S_OK},
      {"TCP", IConnectorAddress::IID, S_OK},
      {"NULL", IConnectorAddress::IID, E_NOINTERFACE},
      {"NULL", ISupportErrorInfo::IID, S_OK},
      {"NULL", IConnectorProgressWindow::IID, E_NOINTERFACE},
      {nullptr, IConnector::IID, E_INVALIDARG},
  };
  for (const Case& c : cases) {
    object = std::make_shared<CConnectorStatusStub>();
    EXPECT_EQ(CreateConnector(c.name, nullptr, c.iid, object), c.hr) << (c.name ? c.name : "nil");
    EXPECT_EQ(object != nullptr, c.hr == S_OK);
  }
  Bag numeric = NewBag();
  numeric->WriteDWORD("Connector", 3);
  EXPECT_EQ(CreateConnector("TCP", numeric, IConnector::IID, object), TL_E_INVALIDCONFIG);
  // A bag's settings that are refused still give an unconfigured connector.
  Bag partial = NewBag();
  partial->WriteString("Connector", "TCP");
  ASSERT_EQ(CreateConnector(nullptr, partial, IConnector::IID, object), S_OK);
  OpenConnector open(partial);
  EXPECT_EQ(open.opened, TL_E_NOTCONFIGURED);
}

TEST(Exports, ProgressWindowsByIdentifier) {
  std::shared_ptr<IInterface> window;
  ASSERT_EQ(CreateProgressWindow(IID_IConnectorStatusStub, window), S_OK);
  EXPECT_NE(std::dynamic_pointer_cast<CConnectorStatusStub>(window), nullptr);
  ASSERT_EQ(CreateProgressWindow(IConnectorStatus::IID, window), S_OK);
  EXPECT_NE(std::dynamic_pointer_cast<CConnectorStatus>(window), nullptr);
  EXPECT_EQ(CreateProgressWindow(IConnector::IID, window), E_NOINTERFACE);
  EXPECT_EQ(window, nullptr);
}

namespace {

// Records the steps a session calls and answers what the test says.
struct Recorder {
  std::vector<std::uint32_t> steps;
  std::vector<std::uint32_t> stateSteps;
  HRESULT answers[4] = {S_OK, S_OK, S_OK, S_OK};
  bool answerStateResult = false;  // steps 1 and 3 answer the state's result
  std::thread::id thread;

  static HRESULT Callback(std::uint32_t step, IConnector* connector, IConnectorProgressWindow* window,
                          SessionState* state, void* data) {
    auto* self = static_cast<Recorder*>(data);
    self->steps.push_back(step);
    self->stateSteps.push_back(state->Step);
    self->thread = std::this_thread::get_id();
    if ((step == 2) != (connector != nullptr) || !window) return E_UNEXPECTED;
    if (self->answerStateResult && step != 2) return state->Result;
    return self->answers[step];
  }
};

Bag NullBag() {
  Bag bag = NewBag();
  bag->WriteString("Connector", "NULL");
  return bag;
}

}  // namespace

TEST(Sessions, StepsAndResults) {
  {
    Recorder r;
    r.answers[1] = static_cast<HRESULT>(0x80041234u);
    EXPECT_EQ(CreateSession(0, NullBag(), "s", &Recorder::Callback, &r), r.answers[1]);
    EXPECT_EQ(r.steps, (std::vector<std::uint32_t>{1}));
  }
  {
    Recorder r;
    r.answerStateResult = true;
    r.answers[2] = static_cast<HRESULT>(0x00220008);
    EXPECT_EQ(CreateSession(0, NullBag(), "s", &Recorder::Callback, &r), r.answers[2]);
    EXPECT_EQ(r.steps, (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(r.stateSteps, (std::vector<std::uint32_t>{0, 1, 2}));
  }
  {
    // A refused connect: step 3 sees step 1 and the session answers the failure.
    Loopback closed;
    const std::uint16_t port = closed.port;
    close(closed.fd);
    closed.fd = -1;
    Recorder r;
    r.answers[3] = S_OK;
    EXPECT_EQ(CreateSession(0, IpBag("TCP", "127.0.0.1", port), "s", &Recorder::Callback, &r),
              HResultFromWinSock(10061));
    EXPECT_EQ(r.steps, (std::vector<std::uint32_t>{1, 3}));
    EXPECT_EQ(r.stateSteps, (std::vector<std::uint32_t>{0, 1}));
  }
  {
    Recorder r;
    Bag numeric = NewBag();
    numeric->WriteDWORD("Connector", 1);
    EXPECT_EQ(CreateSession(0, numeric, "s", &Recorder::Callback, &r), TL_E_INVALIDCONFIG);
    EXPECT_TRUE(r.steps.empty());
    Bag unknown = NewBag();
    unknown->WriteString("Connector", "Bogus");
    EXPECT_EQ(CreateSession(0, unknown, "s", &Recorder::Callback, &r), TL_E_UNKNOWNCONNECTOR);
    EXPECT_EQ(CreateSession(0, nullptr, "s", &Recorder::Callback, &r), E_INVALIDARG);
    EXPECT_TRUE(r.steps.empty());
  }
}

TEST(Sessions, AWindowOfTheCallersIsUsedAndLeftOpen) {
  Recorder r;
  auto window = std::make_shared<CConnectorStatus>();
  ASSERT_EQ(window->Show(0, "mine", 0, 0), S_OK);
  EXPECT_EQ(CreateSessionEx(0, NullBag(), "s", &Recorder::Callback, &r, window, 0), E_INVALIDARG);
  EXPECT_TRUE(r.steps.empty());
  window->SetCancelEvent(win::Event::Create(win::Event::Kind::ManualReset));
  EXPECT_EQ(CreateSessionEx(0, NullBag(), "s", &Recorder::Callback, &r, window, 0), S_OK);
  EXPECT_EQ(r.steps, (std::vector<std::uint32_t>{1, 2, 3}));
  EXPECT_EQ(window->Close(), S_OK);  // still open after the session
  // The do-nothing window has no cancel event to share.
  Recorder stub;
  EXPECT_EQ(CreateSessionEx(0, NullBag(), "s", &Recorder::Callback, &stub, std::make_shared<CConnectorStatusStub>(), 0),
            E_INVALIDARG);
  EXPECT_TRUE(stub.steps.empty());
}

TEST(Sessions, OwnerWindowsComeFromTheUiProvider) {
  Recorder r;
  EXPECT_EQ(CreateSession(5, NullBag(), "s", &Recorder::Callback, &r), E_INVALIDARG);  // no provider
  ProviderScope scope;
  std::thread other([&] { scope.provider->windows[5] = std::this_thread::get_id(); });
  other.join();
  EXPECT_EQ(CreateSession(5, NullBag(), "s", &Recorder::Callback, &r), E_INVALIDARG);
  EXPECT_TRUE(r.steps.empty());
  EXPECT_FALSE(scope.provider->loopRan);
  scope.provider->windows[6] = std::this_thread::get_id();
  EXPECT_EQ(CreateSession(6, NullBag(), "s", &Recorder::Callback, &r), S_OK);
  EXPECT_EQ(r.steps, (std::vector<std::uint32_t>{1, 2, 3}));
  EXPECT_TRUE(scope.provider->loopRan);
  EXPECT_EQ(scope.provider->loopThread, std::this_thread::get_id());
  EXPECT_NE(r.thread, std::this_thread::get_id());
  EXPECT_TRUE(scope.provider->dialogs.empty());  // the session's window was closed
}

namespace {
// The callback of a session with the loopback clock: a command and its reply.
HRESULT ClockExchange(std::uint32_t step, IConnector* connector, IConnectorProgressWindow*, SessionState* state,
                      void* data) {
  if (step != 2) return state->Result;
  std::uint32_t count = 5;
  if (const HRESULT hr = connector->WriteStream("PING\r", count, 2000); hr != S_OK) return hr;
  const std::uint8_t crlf[] = {'\r', '\n'};
  const TerminatorDescriptor end[] = {{0, crlf, 2}};
  char reply[32] = {};
  count = sizeof reply - 1;
  std::uint32_t terminators = 1;
  std::uint16_t status = 0;
  const HRESULT hr = connector->ReadStreamPacket(reply, count, end, terminators, &status, 5000);
  *static_cast<std::string*>(data) = reply;
  return hr;
}
}  // namespace

TEST(Sessions, ATcpSessionTalksToALoopbackClock) {
  Loopback clock;
  std::thread simulator([&] {
    const int peer = accept(clock.fd, nullptr, nullptr);
    char command[16] = {};
    for (size_t got = 0; got < 5;) {
      const long n = recv(peer, command + got, sizeof command - 1 - got, 0);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    if (std::string(command) == "PING\r") send(peer, "PONG\r\n", 6, MSG_NOSIGNAL);
    char rest[8];
    recv(peer, rest, sizeof rest, 0);  // until the connector shuts down
    close(peer);
  });
  std::string reply;
  EXPECT_EQ(CreateSession(0, IpBag("TCP", "127.0.0.1", clock.port), "clock", &ClockExchange, &reply), S_OK);
  EXPECT_EQ(reply, "PONG\r\n");
  simulator.join();
}

TEST(Configure, PagesThroughTheProviderStoreTheirValues) {
  std::shared_ptr<IInterface> object;
  ASSERT_EQ(CreateConnector("TCP", nullptr, IConnector::IID, object), S_OK);
  auto connector = std::dynamic_pointer_cast<IConnector>(object);
  EXPECT_EQ(connector->Configure(0, 0), E_NOTIMPL);
  EXPECT_EQ(connector->Configure(2, 0), E_INVALIDARG);
  ProviderScope scope;
  scope.provider->pages = [](std::uint32_t kind, ConfigurationPages& pages) -> HRESULT {
    auto& tcp = dynamic_cast<TcpIpPages&>(pages);
    if (kind != 1 || tcp.port != "12" || tcp.FinishEnabled()) return E_FAIL;
    tcp.address = "10.1.2.3";
    tcp.port = "5005";
    return tcp.Finish() ? S_OK : S_FALSE;
  };
  EXPECT_EQ(connector->Configure(1, 0), S_OK);
  Bag bag = NewBag();
  ASSERT_EQ(connector->GetConfiguration(bag), S_OK);
  std::string address;
  std::uint16_t port = 0;
  bag->ReadString("Address", "", 129, address);
  bag->ReadWord("Socket", 0, port);
  EXPECT_EQ(address, "10.1.2.3");
  EXPECT_EQ(port, 5005);
  scope.provider->pages = [](std::uint32_t, ConfigurationPages&) { return S_FALSE; };
  EXPECT_EQ(connector->Configure(0, 0), S_FALSE);
}

TEST(PageModels, TcpIpPageRules) {
  ProviderScope scope;
  TcpIpPages page;
  page.address = "";
  EXPECT_FALSE(page.Apply());
  EXPECT_EQ(page.lastMessage, 2711u);
  EXPECT_FALSE(page.addressStored);
  EXPECT_EQ(scope.provider->messages.back().rfind("The address field cannot be empty.", 0), 0u);
  page.address = "clock.example";
  page.port = "70000";
  EXPECT_FALSE(page.Apply());
  EXPECT_EQ(page.lastMessage, 2707u);
  EXPECT_TRUE(page.addressStored);
  EXPECT_FALSE(page.portStored);
  page.port = "65534";
  page.SpinPort(5);
  EXPECT_EQ(page.port, "65535");
  page.port = "1";
  page.SpinPort(-5);
  EXPECT_EQ(page.port, "0");
  EXPECT_TRUE(page.Apply());
  EXPECT_EQ(page.storedPort, 0);
  TcpIpPages wizard;
  EXPECT_EQ(wizard.port, "12");
  EXPECT_FALSE(wizard.FinishEnabled());
  wizard.address = "a";
  EXPECT_TRUE(wizard.FinishEnabled());
  wizard.port = "";
  EXPECT_FALSE(wizard.Finish());
  NullPages none;
  EXPECT_TRUE(none.Apply());
  EXPECT_TRUE(none.Finish());
}

TEST(NullConnector, OpensWithoutAStream) {
  OpenConnector open(NullBag());
  ASSERT_EQ(open.opened, S_OK);
  std::uint8_t buffer[4];
  std::uint32_t count = 4;
  EXPECT_EQ(open.connector->ReadStream(buffer, count, nullptr, 0), E_NOTIMPL);
  count = 4;
  EXPECT_EQ(open.connector->WriteStream(buffer, count, 0), E_NOTIMPL);
  EXPECT_EQ(open.connector->FlushStream(0), E_NOTIMPL);
  Bag bag = NewBag();
  bag->WriteString("Other", "x");
  ASSERT_EQ(open.connector->GetConfiguration(bag), S_OK);
  std::uint32_t values = 0;
  bag->GetCount(values);
  EXPECT_EQ(values, 1u);
  std::string type;
  bag->ReadString("Connector", "", 16, type);
  EXPECT_EQ(type, "NULL");
  EXPECT_EQ(open.connector->CloseStream(), S_OK);
  EXPECT_EQ(open.connector->CloseStream(), TL_E_NOTCONNECTED);
  ProviderScope scope;
  scope.provider->pages = [](std::uint32_t, ConfigurationPages& pages) { return pages.Finish() ? S_OK : S_FALSE; };
  std::shared_ptr<IInterface> fresh;
  ASSERT_EQ(CreateConnector("NULL", nullptr, IConnector::IID, fresh), S_OK);
  auto connector = std::dynamic_pointer_cast<IConnector>(fresh);
  EXPECT_EQ(connector->GetConfiguration(NewBag()), TL_E_NOTCONFIGURED);
  EXPECT_EQ(connector->Configure(1, 0), S_OK);
  EXPECT_EQ(connector->GetConfiguration(NewBag()), S_OK);
}
