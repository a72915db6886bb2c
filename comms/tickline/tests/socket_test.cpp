#include <gtest/gtest.h>
#include <netdb.h>
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

#include "comms/tickline/queues.h"
#include "comms/tickline/result_codes.h"
#include "comms/tickline/socket_connector.h"
#include "platform/net/net.h"
#include "test_support.h"

using namespace korvane;
using namespace korvane::tickline;
using namespace korvane::tickline::testing;
using Clock = std::chrono::steady_clock;

namespace {

int Accept(const Loopback& listener) { return accept(listener.fd, nullptr, nullptr); }

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct ShortCloseWaits : ::testing::Test {
  void SetUp() override { SetSocketCloseWaitsForTests(200, 5000); }
  void TearDown() override { SetSocketCloseWaitsForTests(5000, 30000); }
};

}  // namespace

TEST(SocketSettings, AddressAndPortRules) {
  Bag noSocket = NewBag();
  noSocket->WriteString("Connector", "TCP");
  noSocket->WriteString("Address", "127.0.0.1");
  std::shared_ptr<IInterface> object;
  ASSERT_EQ(CreateConnector("TCP", nullptr, IConnector::IID, object), S_OK);
  auto tcp = std::dynamic_pointer_cast<CTCPConnector>(object);
  EXPECT_EQ(tcp->SetConfiguration(noSocket), TL_E_INVALIDCONFIG);
  EXPECT_EQ(tcp->Port(), 12);
  EXPECT_EQ(tcp->SetConfiguration(IpBag("TCP", "", 80)), TL_E_INVALIDCONFIG);
  EXPECT_EQ(tcp->SetConfiguration(IpBag("UDP", "127.0.0.1", 80)), TL_E_INVALIDCONFIG);
  EXPECT_EQ(tcp->SetConfiguration(nullptr), E_INVALIDARG);
  // Configured by a page with an empty address: only "Connector" is written.
  tcp->SetState(csConfigured, csConfigured);
  Bag out = IpBag("TCP", "x", 1);
  EXPECT_TRUE(Failed(tcp->GetConfiguration(out)));
  std::uint32_t values = 0;
  out->GetCount(values);
  EXPECT_EQ(values, 1u);
  // "ConnectTimeout" goes back only when it was given.
  Bag timed = IpBag("TCP", "127.0.0.1", 80);
  ASSERT_EQ(tcp->SetConfiguration(timed), S_OK);
  ASSERT_EQ(tcp->GetConfiguration(out), S_OK);
  EXPECT_FALSE(out->QueryInfoValue("ConnectTimeout", nullptr, nullptr));
  timed->WriteDWORD("ConnectTimeout", 250);
  ASSERT_EQ(tcp->SetConfiguration(timed), S_OK);
  ASSERT_EQ(tcp->GetConfiguration(out), S_OK);
  std::uint32_t timeout = 0;
  EXPECT_TRUE(out->ReadDWORD("ConnectTimeout", 0, timeout));
  EXPECT_EQ(timeout, 250u);
  EXPECT_EQ(tcp->CloseStream(), TL_E_NOTCONNECTED);
}

TEST(SocketOpen, NamesGoThroughTheResolver) {
  Loopback listener;
  int calls = 0;
  int eai = 0;
  winsock::SetHostLookup([&](const std::string& host) {
    ++calls;
    winsock::HostAnswer answer;
    answer.eai = host == "clock.test" ? eai : EAI_NONAME;
    answer.address = htonl(INADDR_LOOPBACK);
    return answer;
  });
  {
    OpenConnector open(IpBag("TCP", "clock.test", listener.port));
    EXPECT_EQ(open.opened, S_OK);
    EXPECT_EQ(calls, 1);
  }
  calls = 0;
  eai = EAI_AGAIN;
  OpenConnector again(IpBag("TCP", "clock.test", listener.port));
  EXPECT_EQ(again.opened, HResultFromWinSock(11001));
  EXPECT_EQ(calls, 3);
  std::uint32_t count = 1;
  EXPECT_EQ(again.connector->ReadStream(&count, count, nullptr, 0), TL_E_NOTCONNECTED);
  winsock::SetHostLookup(nullptr);
}

TEST(SocketOpen, ACancelOrTheTimeOutEndsAConnectThatHangs) {
  // A listener whose backlog is full leaves connects pending.
  Loopback listener(SOCK_STREAM, 0);
  std::vector<int> fillers;
  for (int i = 0; i < 8; ++i) {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(listener.port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to);
    fillers.push_back(s);
  }
  Bag bag = IpBag("TCP", "127.0.0.1", listener.port);
  bag->WriteDWORD("ConnectTimeout", 300);
  auto start = Clock::now();
  OpenConnector timed(bag);
  EXPECT_EQ(static_cast<std::uint32_t>(timed.opened), 0x8023274Cu);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));

  bag->WriteDWORD("ConnectTimeout", 20000);
  OpenConnector cancelled(bag, false);
  cancelled.cancel->Set();
  start = Clock::now();
  EXPECT_EQ(cancelled.connector->OpenStream(cancelled.cancel, cancelled.window), E_ABORT);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
  for (int s : fillers) close(s);
}

TEST_F(ShortCloseWaits, TcpStreamsCarryNoMarksAndReportThePeersClose) {
  Loopback listener;
  OpenConnector open(IpBag("TCP", "127.0.0.1", listener.port));
  ASSERT_EQ(open.opened, S_OK);
  const int peer = Accept(listener);
  char address[64];
  std::uint32_t size = 0;
  EXPECT_EQ(dynamic_cast<IConnectorAddress&>(*open.connector).GetAddress(address, &size), TL_E_BUFFERTOOSMALL);
  sockaddr_in local{};
  socklen_t length = sizeof local;
  getpeername(peer, reinterpret_cast<sockaddr*>(&local), &length);
  const std::string expected = "\\\\127.0.0.1\\" + std::to_string(ntohs(local.sin_port));
  EXPECT_EQ(size, expected.size() + 1);
  ASSERT_EQ(dynamic_cast<IConnectorAddress&>(*open.connector).GetAddress(address, &size), S_OK);
  EXPECT_EQ(address, expected);

  send(peer, "abc", 3, 0);
  send(peer, "def", 3, 0);
  close(peer);
  HRESULT last = S_OK;
  std::uint16_t status = 0;
  EXPECT_EQ(open.ReadAll(100, 2000, &last, &status), "abcdef");
  EXPECT_EQ(last, TL_S_STATUS);
  EXPECT_EQ(status, rmLineDropped);
  // The connector idles without spinning on the closed socket.
  const double before = CpuSeconds();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_LT(CpuSeconds() - before, 0.1);
  // A write to the closed peer fails with the mapped error, never a signal.
  auto previous = std::signal(SIGPIPE, [](int) { std::abort(); });
  HRESULT written = S_OK;
  for (int i = 0; i < 20 && Succeeded(written); ++i) {
    std::uint32_t count = 4;
    written = open.connector->WriteStream("ping", count, 1000);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(static_cast<std::uint32_t>(written), 0x80232746u);
  std::signal(SIGPIPE, previous);
}

TEST_F(ShortCloseWaits, AStalledPeerEndsTimedWritesAndCloseWaitsOnlyTheShortTimes) {
  Loopback listener;
  OpenConnector open(IpBag("TCP", "127.0.0.1", listener.port));
  ASSERT_EQ(open.opened, S_OK);
  const int peer = Accept(listener);  // never reads, never closes
  std::vector<char> big(8 << 20, 'x');
  std::uint32_t count = static_cast<std::uint32_t>(big.size());
  auto start = Clock::now();
  EXPECT_EQ(open.connector->WriteStream(big.data(), count, 200), TL_S_TIMEOUT);
  EXPECT_GT(count, 0u);
  EXPECT_LT(count, big.size());
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
  start = Clock::now();
  EXPECT_EQ(open.connector->CloseStream(), S_OK);
  const auto took = Clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(150));
  EXPECT_LT(took, std::chrono::seconds(3));
  close(peer);
}

TEST_F(ShortCloseWaits, ASlowReaderReceivesAMegabyteIntact) {
  Loopback listener;
  OpenConnector open(IpBag("TCP", "127.0.0.1", listener.port));
  ASSERT_EQ(open.opened, S_OK);
  const int peer = Accept(listener);
  std::vector<char> data(1 << 20);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + i / 251);
  std::thread sender([&] {
    for (size_t sent = 0; sent < data.size();) {
      const long n = send(peer, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
  });
  std::string received;
  while (received.size() < data.size()) {
    std::string chunk = open.ReadAll(std::min<std::uint32_t>(65536, static_cast<std::uint32_t>(data.size() - received.size())), 5000);
    if (chunk.empty()) break;
    received += chunk;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  sender.join();
  EXPECT_TRUE(received == std::string(data.begin(), data.end()));
  close(peer);
}

TEST(SocketUdp, DatagramsEndWithTheirMarkAndOversizedOnesWithAnOverrun) {
  Loopback clock(SOCK_DGRAM);
  OpenConnector open(IpBag("UDP", "127.0.0.1", clock.port));
  ASSERT_EQ(open.opened, S_OK);
  std::uint32_t count = 5;
  ASSERT_EQ(open.connector->WriteStream("hello", count, 2000), S_OK);
  char request[16] = {};
  sockaddr_in from{};
  socklen_t length = sizeof from;
  ASSERT_EQ(recvfrom(clock.fd, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&from), &length), 5);
  sendto(clock.fd, "one", 3, 0, reinterpret_cast<sockaddr*>(&from), length);
  std::vector<char> oversized(16385, 'z');
  sendto(clock.fd, oversized.data(), oversized.size(), 0, reinterpret_cast<sockaddr*>(&from), length);
  const TerminatorDescriptor endOfPacket[] = {{1, nullptr, 0}};
  std::vector<char> buffer(20000);
  count = static_cast<std::uint32_t>(buffer.size());
  std::uint32_t terminators = 1;
  std::uint16_t status = 0;
  ASSERT_EQ(open.connector->ReadStreamPacket(buffer.data(), count, endOfPacket, terminators, &status, 2000), S_OK);
  EXPECT_EQ(std::string(buffer.data(), count), "one");
  count = static_cast<std::uint32_t>(buffer.size());
  EXPECT_EQ(open.connector->ReadStream(buffer.data(), count, &status, 2000), TL_S_STATUS);
  EXPECT_EQ(count, 16384u);
  EXPECT_EQ(status, rmOverrun);
  EXPECT_EQ(open.connector->CloseStream(), S_OK);
  EXPECT_EQ(open.connector->CloseStream(), TL_E_NOTCONNECTED);
}
