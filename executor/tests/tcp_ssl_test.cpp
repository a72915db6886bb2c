#include "executor/tcp_ssl.h"

#include <gtest/gtest.h>
#include <netdb.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/net/net.h"
#include "platform/tls/tests/test_pki.h"

namespace korvane::executor {
namespace {

using tls::testing::Identity;
using tls::testing::Issue;
using tls::testing::TestServer;

// A CA whose PEM file the client trusts, a "localhost" server certificate and
// a client certificate saved as a PKCS#12 file, all in the test's directory.
class TcpSslTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ca_ = new Identity(Issue("Push Root", nullptr));
    server_ = new Identity(Issue("localhost", ca_));
    client_ = new Identity(Issue("push-client", ca_));
    // Test processes run side by side in one directory: the files are per process.
    const std::string id = std::to_string(getpid());
    caFile_ = "push_ca_" + id + ".pem";
    p12File_ = "push_" + id + ".p12";
    tls::testing::WritePem(*ca_, caFile_);
    const auto bytes = tls::testing::Pkcs12Bytes(*client_, "secret");
    std::ofstream(p12File_, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                      static_cast<std::streamsize>(bytes.size()));
    plainFile_ = "not_a_certificate_" + id + ".p12";
    std::ofstream(plainFile_) << "plain text";
  }
  static void TearDownTestSuite() {
    delete ca_;
    delete server_;
    delete client_;
    std::remove(caFile_.c_str());
    std::remove(p12File_.c_str());
    std::remove(plainFile_.c_str());
  }
  static std::shared_ptr<CTCPSSLServer> Client() {
    auto client = std::make_shared<CTCPSSLServer>();
    client->SetCAFile(caFile_);
    client->SetTimeouts(5000, 5000);
    return client;
  }
  static std::string Address(const TestServer& server) { return "localhost:" + std::to_string(server.port); }

  /// The message of what the call raised, or "" when it raised nothing.
  template <typename E, typename F>
  static std::string Raised(F&& call) {
    try {
      call();
    } catch (const E& e) {
      return e.Message();
    }
    return "";
  }

  static Identity* ca_;
  static Identity* server_;
  static Identity* client_;
  static std::string caFile_, p12File_, plainFile_;
};
std::string TcpSslTest::caFile_;
std::string TcpSslTest::p12File_;
std::string TcpSslTest::plainFile_;
Identity* TcpSslTest::ca_ = nullptr;
Identity* TcpSslTest::server_ = nullptr;
Identity* TcpSslTest::client_ = nullptr;

TEST_F(TcpSslTest, AddressesResolveTheHostBeforeThePort) {
  auto previous = winsock::SetHostLookup([](const std::string& host) {
    winsock::HostAnswer answer;
    if (host == "clock.test") answer.address = htonl(INADDR_LOOPBACK);
    else answer.eai = EAI_NONAME;
    return answer;
  });
  struct Case {
    const char* address;
    const char* message;
  };
  const Case cases[] = {
      {"clock.test", "Invalid address"},
      {"clock.test:abc", "Invalid address"},
      {"clock.test:0", "Invalid address"},
      {"clock.test:65536", "Invalid address"},
      {"nowhere.test", "A socket error 11001 occurred."},
      {"nowhere.test:443", "A socket error 11001 occurred."},
      {"", "A socket error 11001 occurred."},
  };
  for (const auto& k : cases)
    EXPECT_EQ(Raised<ETCPSSLException>([&] { Client()->Connect(k.address); }), k.message) << k.address;
  winsock::SetHostLookup(previous);
}

TEST_F(TcpSslTest, UnreadableCertificatesNameTheFile) {
  for (const auto& [file, password] : {std::pair{plainFile_.c_str(), ""}, std::pair{p12File_.c_str(), "wrong"},
                                       std::pair{"missing.p12", ""}}) {
    EXPECT_EQ(Raised<ETCPSSLCertification>([&] { Client()->ConnectWithCertificate("localhost:1", file, password); }),
              std::string("The certification is invalid (") + file + ")");
  }
}

TEST_F(TcpSslTest, ReceivesInPiecesAndEndsCleanlyBetweenRecords) {
  TestServer server(server_, nullptr, [](SSL* ssl, int) { SSL_write(ssl, "0123456789", 10); });
  auto client = Client();
  client->Connect(Address(server));
  char buffer[16] = {};
  EXPECT_EQ(client->Receive(buffer, 3), 3);
  EXPECT_EQ(client->Receive(buffer + 3, 16), 7);
  EXPECT_EQ(std::string(buffer, 10), "0123456789");
  server.Join();
  EXPECT_EQ(client->Receive(buffer, 16), 0);
}

TEST_F(TcpSslTest, CloseInsideARecordRaisesTheProtocolError) {
  TestServer server(server_, nullptr, [](SSL* ssl, int fd) { TestServer::SendHalfRecord(ssl, fd, std::string(100, 'y')); });
  auto client = Client();
  client->Connect(Address(server));
  char buffer[128];
  EXPECT_EQ(Raised<ETCPSSLProtocol>([&] { client->Receive(buffer, sizeof buffer); }),
            "SMTP: Server disconnected unexpectedly");
}

// Records the counts ReceiveStream asks for.
class CountingClient : public CTCPSSLServer {
 public:
  std::vector<int> asked;
  int Receive(void* buffer, int count) override {
    asked.push_back(count);
    return CTCPSSLServer::Receive(buffer, count);
  }
};

TEST_F(TcpSslTest, StreamsMoveInPiecesOf4096) {
  std::string echoed;
  TestServer server(server_, nullptr, [&echoed](SSL* ssl, int) {
    char piece[8192];
    while (echoed.size() < 5000) {
      const int n = SSL_read(ssl, piece, sizeof piece);
      if (n <= 0) return;
      echoed.append(piece, static_cast<std::size_t>(n));
    }
    const std::string reply(12000, 'r');
    SSL_write(ssl, reply.data(), static_cast<int>(reply.size()));
    SSL_read(ssl, piece, 1);  // stays until the client closes
  });
  auto client = std::make_shared<CountingClient>();
  client->SetCAFile(caFile_);
  client->Connect(Address(server));
  std::istringstream empty;
  EXPECT_EQ(client->SendStream(empty), 0);
  std::istringstream request(std::string(5000, 'q'));
  EXPECT_EQ(client->SendStream(request), 5000);
  std::ostringstream reply;
  EXPECT_EQ(client->ReceiveStream(reply, 10000), 10000);
  EXPECT_EQ(reply.str(), std::string(10000, 'r'));
  ASSERT_GE(client->asked.size(), 3u);
  for (std::size_t i = 0; i + 1 < client->asked.size(); ++i) EXPECT_LE(client->asked[i], 4096);
  EXPECT_EQ(client->asked.back(), 10000 - 2 * 4096) << "the last piece asks for the exact remainder";
  client->Disconnect();
  server.Join();
  EXPECT_EQ(echoed, std::string(5000, 'q'));
}

TEST_F(TcpSslTest, ClientCertificateIsDemandedWithoutTemporaryFiles) {
  const std::filesystem::path temporary = std::filesystem::absolute("tmp_watch_" + std::to_string(getpid()));
  std::filesystem::create_directories(temporary);
  ::setenv("TMPDIR", temporary.c_str(), 1);
  {
    TestServer server(server_, ca_, [](SSL* ssl, int) { SSL_write(ssl, "k", 1); });
    auto client = Client();
    client->ConnectWithCertificate(Address(server), p12File_, "secret");
    char byte = 0;
    EXPECT_EQ(client->Receive(&byte, 1), 1);
    server.Join();
    EXPECT_TRUE(server.handshakeOk);
  }
  EXPECT_TRUE(std::filesystem::is_empty(temporary));
  std::filesystem::remove(temporary);
  ::unsetenv("TMPDIR");
  TestServer server(server_, ca_, nullptr);
  auto client = Client();
  EXPECT_THROW(
      {
        client->Connect(Address(server));
        char byte = 0;
        client->Receive(&byte, 1);
      },
      ETCPSSLException);
  server.Join();
  EXPECT_FALSE(server.handshakeOk);
}

TEST_F(TcpSslTest, RefusedServersGiveTheHandshakeText) {
  const Identity otherCa = Issue("Other Root", nullptr);
  const Identity foreign = Issue("localhost", &otherCa);
  const Identity otherHost = Issue("gateway.example", ca_);
  const std::pair<const Identity*, const char*> cases[] = {
      {&foreign, "SSPI: InitializeSecurityContext failed with error 0x80090325"},
      {&otherHost, "SSPI: InitializeSecurityContext failed with error 0x80090322"},
  };
  for (const auto& [identity, message] : cases) {
    TestServer server(identity, nullptr, nullptr);
    EXPECT_EQ(Raised<ETCPSSLSecureChannel>([&] { Client()->Connect(Address(server)); }), message);
  }
}

TEST_F(TcpSslTest, SilentGatewayTimesOut) {
  TestServer server(nullptr, nullptr, nullptr);
  auto client = Client();
  client->SetTimeouts(300, 300);
  EXPECT_EQ(Raised<ETCPSSLWinsockets>([&] { client->Connect(Address(server)); }), "A socket error 10060 occurred.");
}

}  // namespace
}  // namespace korvane::executor
