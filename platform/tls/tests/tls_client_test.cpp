#include "platform/tls/tls_client.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/tls/tests/test_pki.h"

namespace korvane::tls {
namespace {

using testing::Identity;
using testing::Issue;
using testing::TestServer;

// One CA with a server certificate for "localhost" and a client certificate;
// the CA's PEM file is in the test's own directory.
class TlsClientTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ca_ = new Identity(Issue("Test Root", nullptr));
    server_ = new Identity(Issue("localhost", ca_));
    client_ = new Identity(Issue("clock-client", ca_));
    caFile_ = "tls_test_ca_" + std::to_string(getpid()) + ".pem";  // test processes run side by side
    testing::WritePem(*ca_, caFile_);
  }
  static void TearDownTestSuite() {
    delete ca_;
    delete server_;
    delete client_;
    std::remove(caFile_.c_str());
  }

  static int Connected(std::uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    return fd;
  }
  static ClientOptions Options(std::uint32_t timeoutMs = 5000) {
    ClientOptions options;
    options.hostName = "localhost";
    options.caFile = caFile_;
    options.handshakeTimeoutMs = timeoutMs;
    return options;
  }
  static TlsError OpenFailure(std::uint16_t port, const ClientOptions& options) {
    try {
      ClientStream::Open(Connected(port), options);
    } catch (const TlsError& e) {
      return e;
    }
    return TlsError(TlsError::Kind::Socket, "opened", 0, 0);
  }

  static Identity* ca_;
  static Identity* server_;
  static Identity* client_;
  static std::string caFile_;
};
std::string TlsClientTest::caFile_;
Identity* TlsClientTest::ca_ = nullptr;
Identity* TlsClientTest::server_ = nullptr;
Identity* TlsClientTest::client_ = nullptr;

TEST_F(TlsClientTest, ReadsBufferedRecordsAndEndsBetweenRecords) {
  TestServer server(server_, nullptr, [](SSL* ssl, int) {
    char request[5];
    SSL_read(ssl, request, 5);
    SSL_write(ssl, "0123456789abcdefghij", 20);  // one record; then a close without alert
  });
  auto stream = ClientStream::Open(Connected(server.port), Options());
  stream->Write("hello", 5, 1000);
  char buffer[32] = {};
  EXPECT_EQ(stream->Read(buffer, 4, 2000), 4u);
  const auto reads = stream->SocketReads();
  EXPECT_EQ(stream->Read(buffer + 4, 28, 2000), 16u);
  EXPECT_EQ(stream->SocketReads(), reads) << "the rest of the record came from the socket again";
  EXPECT_EQ(std::string(buffer, 20), "0123456789abcdefghij");
  server.Join();
  EXPECT_EQ(stream->Read(buffer, 32, 2000), 0u);
}

TEST_F(TlsClientTest, CloseInsideARecordIsAnError) {
  TestServer server(server_, nullptr, [](SSL* ssl, int fd) { TestServer::SendHalfRecord(ssl, fd, std::string(300, 'x')); });
  auto stream = ClientStream::Open(Connected(server.port), Options());
  char buffer[400];
  try {
    stream->Read(buffer, sizeof buffer, 2000);
    FAIL() << "a cut record was accepted";
  } catch (const TlsError& e) {
    EXPECT_EQ(e.GetKind(), TlsError::Kind::Disconnected);
    EXPECT_STREQ(e.what(), "Server disconnected unexpectedly");
  }
}

TEST_F(TlsClientTest, RefusedPeersHaveOneStatusPerCause) {
  const Identity otherCa = Issue("Other Root", nullptr);
  const Identity foreign = Issue("localhost", &otherCa);
  const Identity otherHost = Issue("clock.example", ca_);
  const Identity expired = Issue("localhost", ca_, -30, -1);
  struct Case {
    const char* name;
    const Identity* identity;
    std::uint32_t status;
  };
  const Case cases[] = {
      {"another CA", &foreign, kStatusUntrustedChain},
      {"another host name", &otherHost, kStatusWrongHostName},
      {"expired", &expired, kStatusCertificateExpired},
  };
  for (const auto& k : cases) {
    TestServer server(k.identity, nullptr, nullptr);
    const TlsError e = OpenFailure(server.port, Options());
    EXPECT_EQ(e.GetKind(), TlsError::Kind::Handshake) << k.name << ": " << e.what();
    EXPECT_EQ(e.Status(), k.status) << k.name << ": " << e.what();
  }
}

TEST_F(TlsClientTest, ClientCertificateFromPkcs12) {
  const auto bytes = testing::Pkcs12Bytes(*client_, "pfx-pass");
  {
    TestServer server(server_, ca_, [](SSL* ssl, int) { SSL_write(ssl, "ok", 2); });
    ClientOptions options = Options();
    options.certificate = ClientCertificate::FromPkcs12(bytes, "pfx-pass");
    auto stream = ClientStream::Open(Connected(server.port), options);
    char buffer[2];
    EXPECT_EQ(stream->Read(buffer, 2, 2000), 2u);
    server.Join();
    EXPECT_TRUE(server.handshakeOk);
  }
  {
    TestServer server(server_, ca_, nullptr);
    bool refused = false;
    try {
      auto stream = ClientStream::Open(Connected(server.port), Options());
      char buffer[2];
      stream->Read(buffer, 2, 2000);  // TLS 1.3 reports the refusal after the handshake
    } catch (const TlsError&) {
      refused = true;
    }
    server.Join();
    EXPECT_TRUE(refused);
    EXPECT_FALSE(server.handshakeOk);
  }
  EXPECT_THROW(ClientCertificate::FromPkcs12(bytes, "wrong"), TlsError);
  const std::uint8_t junk[] = {0x30, 0x03, 1, 2, 3};
  EXPECT_THROW(ClientCertificate::FromPkcs12(junk, ""), TlsError);
}

TEST_F(TlsClientTest, SilentServerTimesOut) {
  TestServer server(nullptr, nullptr, nullptr);
  const auto started = std::chrono::steady_clock::now();
  const TlsError e = OpenFailure(server.port, Options(300));
  EXPECT_EQ(e.GetKind(), TlsError::Kind::Socket);
  EXPECT_EQ(e.SocketError(), kTimedOut);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

}  // namespace
}  // namespace korvane::tls
