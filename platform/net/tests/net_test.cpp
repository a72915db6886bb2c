#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <thread>

#include "platform/net/net.h"
#include "platform/sync/sync.h"

using namespace korvane;
using namespace korvane::winsock;

TEST(NetErrors, ErrnoMapsToTheWinSockNumbers) {
  const std::pair<int, int> cases[] = {{ECONNREFUSED, 10061}, {ETIMEDOUT, 10060}, {EWOULDBLOCK, 10035},
                                       {EAFNOSUPPORT, 10047}, {EMSGSIZE, 10040},  {ENETUNREACH, 10051},
                                       {EHOSTUNREACH, 10065}, {EPIPE, 10054}};
  for (auto [error, wsa] : cases) EXPECT_EQ(ErrorFromErrno(error), wsa) << error;
}

struct LookupFixture : ::testing::Test {
  int calls = 0;
  std::vector<HostAnswer> answers;
  void SetUp() override {
    SetHostLookup([this](const std::string&) {
      const HostAnswer a = answers[std::min<size_t>(static_cast<size_t>(calls), answers.size() - 1)];
      ++calls;
      return a;
    });
  }
  void TearDown() override { SetHostLookup(nullptr); }
};

TEST_F(LookupFixture, ResolutionRules) {
  std::uint32_t address = 0;
  answers = {{0, AF_INET, htonl(0x7F000001)}};
  EXPECT_EQ(ResolveIPv4("10.1.2.3", address), 0);
  EXPECT_EQ(ntohl(address), 0x0A010203u);
  EXPECT_EQ(calls, 0);  // a dotted quad is not looked up
  EXPECT_EQ(ResolveIPv4("clock.local", address), 0);
  EXPECT_EQ(ntohl(address), 0x7F000001u);

  struct Case {
    std::vector<HostAnswer> answers;
    int result;
    int calls;
  } cases[] = {
      {{{EAI_AGAIN}, {EAI_AGAIN}, {EAI_AGAIN}, {0, AF_INET, 1}}, WSAHOST_NOT_FOUND, 3},
      {{{EAI_AGAIN}, {0, AF_INET, htonl(0x7F000002)}}, 0, 2},
      {{{EAI_NONAME}}, WSAHOST_NOT_FOUND, 1},
      {{{0, AF_INET6, 0}}, WSAHOST_NOT_FOUND, 1},
  };
  for (const Case& c : cases) {
    answers = c.answers;
    calls = 0;
    EXPECT_EQ(ResolveIPv4("clock.local", address), c.result);
    EXPECT_EQ(calls, c.calls);
  }
}

namespace {
int Listener(sockaddr_in& where, int backlog = 1) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  where = {};
  where.sin_family = AF_INET;
  where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&where), sizeof where);
  socklen_t length = sizeof where;
  getsockname(s, reinterpret_cast<sockaddr*>(&where), &length);
  listen(s, backlog);
  return s;
}
}  // namespace

TEST(NetConnect, ConnectsRefusesAndSendsWithoutSigpipe) {
  sockaddr_in where;
  const int listener = Listener(where);
  const int client = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_TRUE(SetNonBlocking(client));
  int error = -1;
  EXPECT_EQ(ConnectCancellable(client, where, nullptr, 5000, error), ConnectResult::Connected);
  const int server = accept(listener, nullptr, nullptr);
  close(server);
  close(listener);
  // Writing into a closed peer fails with an error, never with a signal.
  auto previous = std::signal(SIGPIPE, [](int) { std::abort(); });
  long sent = 0;
  for (int i = 0; i < 50 && sent >= 0; ++i) {
    sent = SendNoSignal(client, "data", 4);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_LT(sent, 0);
  EXPECT_EQ(ErrorFromErrno(errno), 10054);
  std::signal(SIGPIPE, previous);
  close(client);

  const int refused = socket(AF_INET, SOCK_STREAM, 0);
  SetNonBlocking(refused);
  EXPECT_EQ(ConnectCancellable(refused, where, nullptr, 5000, error), ConnectResult::Failed);
  EXPECT_EQ(error, 10061);
  close(refused);
}

TEST(NetConnect, ACancelOrATimeOutEndsAPendingConnect) {
  // A listener whose backlog is full leaves further connects pending.
  sockaddr_in where;
  const int listener = Listener(where, 0);
  std::vector<int> fillers;
  int error = 0;
  int pending = -1;
  for (int i = 0; i < 8 && pending < 0; ++i) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    SetNonBlocking(s);
    if (ConnectCancellable(s, where, nullptr, 100, error) == ConnectResult::TimedOut) pending = s;
    else fillers.push_back(s);
  }
  ASSERT_GE(pending, 0) << "no connect stayed pending";
  EXPECT_EQ(error, WSAETIMEDOUT);
  close(pending);
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  SetNonBlocking(s);
  auto cancel = win::Event::Create(win::Event::Kind::ManualReset, true);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ConnectCancellable(s, where, cancel.get(), 10000, error), ConnectResult::Cancelled);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  close(s);
  for (int f : fillers) close(f);
  close(listener);
}
