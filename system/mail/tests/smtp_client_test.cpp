#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "system/mail/smtp_auth_internal.h"
#include "system/mail/smtp_dialogue_internal.h"
#include "system/mail/smtp_message.h"
#include "system/mail/smtp_server.h"
#include "system/mail/tests/smtp_test_server.h"

namespace korvane {
namespace {

using mail::testing::SmtpTestServer;
using namespace SMTP;
using Rules = SmtpTestServer::Rules;

class SmtpClient : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ca_ = new tls::testing::Identity(tls::testing::Issue("Korvane test CA", nullptr));
    localhost_ = new tls::testing::Identity(tls::testing::Issue("localhost", ca_));
    otherHost_ = new tls::testing::Identity(tls::testing::Issue("other.test", ca_));
    char pattern[] = "/tmp/korvane-smtp-XXXXXX";
    directory_ = mkdtemp(pattern);
    tls::testing::WritePem(*ca_, directory_ + "/ca.pem");
  }
  static void TearDownTestSuite() {
    std::remove((directory_ + "/ca.pem").c_str());
    std::remove(directory_.c_str());
    delete ca_;
    delete localhost_;
    delete otherHost_;
  }
  void SetUp() override {
    mail::SetSmtpClock([] { return std::time_t{1078473600}; });
  }
  void TearDown() override {
    mail::SetSmtpClock({});
    mail::SetSecurityPackages({});
  }

  static mail::SmtpOptions Options(bool allowClearPassword = false) {
    mail::SmtpOptions options;
    options.caFile = directory_ + "/ca.pem";
    options.ioMs = 5000;
    options.connectMs = 5000;
    options.allowClearPassword = allowClearPassword;
    return options;
  }

  static std::shared_ptr<ISmtpMessage> Message() {
    auto message = CreateSmtpMessage();
    message->AddAddress(CreateSmtpAddress("Payroll", "payroll@example.com"), akFrom);
    message->AddAddress(CreateSmtpAddress("Ann", "ann@example.com"), akTo);
    message->SetSubject("Hours");
    message->AddHeader(".X-Dot", "1");
    message->AddBody(CreateTextAttachment("Hello", "text/plain", "us-ascii"));
    return message;
  }

  // Connects (with a user when one is given), sends Message() and says
  // goodbye; answers the message of what failed, empty when nothing did.
  static std::string Session(SmtpTestServer& server, const std::string& user = {}, bool implicitTls = false,
                             bool allowClearPassword = false) {
    auto client = CreateSmtpServer(Options(allowClearPassword));
    try {
      client->ConnectWithPassword(server.Address(), user, "s3cret", implicitTls);
      client->SendMessage(Message());
      client->Disconnect();
    } catch (const std::exception& e) {
      client->Disconnect();
      server.Join();
      return e.what();
    }
    server.Join();
    return {};
  }

  static bool Sent(const SmtpTestServer& server, const std::string& prefix) {
    for (const std::string& line : server.commands)
      if (line.rfind(prefix, 0) == 0) return true;
    return false;
  }

  static tls::testing::Identity* ca_;
  static tls::testing::Identity* localhost_;
  static tls::testing::Identity* otherHost_;
  static std::string directory_;
};

tls::testing::Identity* SmtpClient::ca_ = nullptr;
tls::testing::Identity* SmtpClient::localhost_ = nullptr;
tls::testing::Identity* SmtpClient::otherHost_ = nullptr;
std::string SmtpClient::directory_;

TEST_F(SmtpClient, PlainStartTlsAndImplicitTlsDeliverTheSameMessage) {
  struct Case {
    const char* name;
    bool implicitTls;
    const char* ehlo;
  } cases[] = {
      {"plain", false, "250-mail.test\r\n250 8BITMIME"},
      {"STARTTLS", false, "250-mail.test\r\n250 STARTTLS"},
      {"implicit TLS", true, "250 mail.test"},
  };
  std::vector<std::string> delivered;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rules rules;
    rules.implicitTls = c.implicitTls;
    rules.ehlo = c.ehlo;
    SmtpTestServer server(rules, localhost_);
    EXPECT_EQ(Session(server, {}, c.implicitTls), "");
    EXPECT_EQ(server.tlsUsed, c.implicitTls || std::string(c.name) == "STARTTLS");
    delivered.push_back(server.data);
    EXPECT_NE(server.data.find("\r\n..X-Dot: 1\r\n"), std::string::npos) << "a line that starts with a dot gets a second";
  }
  EXPECT_EQ(delivered[0], delivered[1]);
  EXPECT_EQ(delivered[0], delivered[2]);
  EXPECT_EQ(delivered[0].rfind("From: \"Payroll\" <payroll@example.com>\r\nTo: \"Ann\" <ann@example.com>\r\n", 0), 0u);
}

TEST_F(SmtpClient, TheSecondGreetingAfterStartTlsReplacesTheExtensions) {
  Rules rules;
  rules.ehlo = "250-mail.test\r\n250 STARTTLS";
  rules.ehloAfterTls = "250-mail.test\r\n250 AUTH LOGIN";
  rules.authReplies = {"334 VXNlcm5hbWU6", "334 UGFzc3dvcmQ6", "235 ok"};
  SmtpTestServer server(rules, localhost_);
  EXPECT_EQ(Session(server, "ann"), "");
  EXPECT_TRUE(Sent(server, "AUTH LOGIN"));
  // Username:, then Password: answered with base64 of "ann" and "s3cret".
  EXPECT_TRUE(Sent(server, "YW5u"));
  EXPECT_TRUE(Sent(server, "czNjcmV0"));
}

TEST_F(SmtpClient, ACertificateForAnotherHostIsRefused) {
  Rules rules;
  rules.implicitTls = true;
  SmtpTestServer server(rules, otherHost_);
  EXPECT_EQ(Session(server, {}, true), "SSPI: InitializeSecurityContext failed with error 0x80090322");
}

TEST_F(SmtpClient, ServerTextsNameTheirPort) {
  struct Case {
    const char* server;
    bool implicitTls;
    int port;
  } cases[] = {{"mail.test:587", false, 587}, {"mail.test:abc", false, 25}, {"mail.test:abc", true, 465},
               {"mail.test", true, 465},      {"mail.test:99999", false, 25}, {"10.0.0.1:2525", false, 2525}};
  for (const Case& c : cases) EXPECT_EQ(mail::ServerPort(c.server, c.implicitTls), c.port) << c.server;
}

TEST_F(SmtpClient, RepliesAndRecipientsFollowTheDialogue) {
  {
    SCOPED_TRACE("EHLO refused: HELO, and neither STARTTLS nor AUTH");
    Rules rules;
    rules.greeting = "220-mail.test\r\n220-second line\r\n220 third line";  // one reply of three lines
    rules.ehlo = "502 not here";
    SmtpTestServer server(rules, localhost_);
    EXPECT_EQ(Session(server, "ann", false, true), "");
    EXPECT_EQ(server.commands[0].substr(0, 5), "EHLO ");
    EXPECT_EQ(server.commands[1].substr(0, 5), "HELO ");
    EXPECT_FALSE(Sent(server, "STARTTLS"));
    EXPECT_FALSE(Sent(server, "AUTH"));
  }
  {
    SCOPED_TRACE("recipients in order, 251 accepted");
    Rules rules;
    rules.rcptReplies = {"250 ok", "251 forwarded", "250 ok", "250 ok"};
    SmtpTestServer server(rules, localhost_);
    auto client = CreateSmtpServer(Options());
    client->Connect(server.Address(), false);
    auto message = Message();
    message->AddAddress(CreateSmtpAddress("", "bob@example.com"), akTo);
    message->AddAddress(CreateSmtpAddress("", "cc@example.com"), akCc);
    message->AddAddress(CreateSmtpAddress("", "bcc@example.com"), akBcc);
    client->SendMessage(message);
    client->Disconnect();
    server.Join();
    const std::vector<std::string> rcpt(server.commands.begin() + 2, server.commands.begin() + 6);
    EXPECT_EQ(rcpt, (std::vector<std::string>{"RCPT TO:<ann@example.com>", "RCPT TO:<bob@example.com>",
                                               "RCPT TO:<cc@example.com>", "RCPT TO:<bcc@example.com>"}));
  }
}

TEST_F(SmtpClient, BrokenServersEndInTheirErrors) {
  {
    SCOPED_TRACE("a line longer than the buffer");
    Rules rules;
    rules.greeting = "220 " + std::string(5000, 'x');
    SmtpTestServer server(rules, localhost_);
    EXPECT_EQ(Session(server), "A socket error 10040 occurred.");
  }
  {
    SCOPED_TRACE("a server that closes");
    Rules rules;
    rules.hook = [](SmtpTestServer::Connection& c, const std::string&) {
      shutdown(c.fd, SHUT_RDWR);
      return true;
    };
    SmtpTestServer server(rules, localhost_);
    EXPECT_EQ(Session(server), "SMTP: ");
  }
  {
    SCOPED_TRACE("a TLS server that sends its closing alert");
    Rules rules;
    rules.implicitTls = true;
    rules.hook = [](SmtpTestServer::Connection& c, const std::string&) {
      SSL_shutdown(c.ssl);
      return true;
    };
    SmtpTestServer server(rules, localhost_);
    EXPECT_EQ(Session(server, {}, true), "SMTP: ");
  }
  {
    SCOPED_TRACE("a silent server");
    Rules rules;
    rules.greeting.clear();
    SmtpTestServer server(rules, localhost_);
    auto options = Options();
    options.ioMs = 200;
    auto client = CreateSmtpServer(options);
    try {
      client->Connect(server.Address(), false);
      ADD_FAILURE() << "connected to a silent server";
    } catch (const ESmtpWinsockets& e) {
      EXPECT_EQ(e.ErrorCode(), 10060);
    }
  }
}

TEST_F(SmtpClient, ARecordLargerThanTheLineBufferArrivesOverSeveralReads) {
  Rules rules;
  rules.implicitTls = true;
  std::string ehlo = "250-mail.test";
  for (int i = 0; i < 6; ++i) ehlo += "\r\n250-X" + std::string(1000, 'a' + i);
  rules.ehlo = ehlo + "\r\n250 8BITMIME";
  SmtpTestServer server(rules, localhost_);
  EXPECT_EQ(Session(server, {}, true), "");
}

// A security package that frames its tokens without any cryptography.
class FakeSession : public mail::SecuritySession {
 public:
  std::uint32_t AcquireCredentials(const mail::SecurityIdentity* identity) override {
    user = identity ? identity->domain + "|" + identity->user : "logon";
    return mail::kSecOk;
  }
  std::uint32_t Step(const std::vector<std::uint8_t>& input, std::vector<std::uint8_t>& output) override {
    const std::string token = input.empty() ? "negotiate:" + user : "authenticate:" + std::string(input.begin(), input.end());
    output.assign(token.begin(), token.end());
    return input.empty() ? mail::kSecContinueNeeded : mail::kSecOk;
  }
  bool SecurityLayer(const std::vector<std::uint8_t>&, std::vector<std::uint8_t>& answer) override {
    answer = {1, 0, 0, 0};
    return true;
  }
  std::string user;
};

TEST_F(SmtpClient, MechanismsAreChosenByPriorityProtectionAndTheUser) {
  mail::SetSecurityPackages([](const std::string&, const std::string&) { return std::make_unique<FakeSession>(); });
  struct Case {
    const char* name;
    const char* user;
    const char* ehlo;
    bool allowClear;
    const char* auth;  // the AUTH command sent, or the error
  } cases[] = {
      {"plain connection", "ann", "250 AUTH LOGIN PLAIN NTLM", true, "AUTH NTLM"},
      {"STARTTLS", "ann", "250-x\r\n250 STARTTLS", false, "AUTH LOGIN"},
      {"forced PLAIN", "<<PLAIN>>ann", "250 AUTH LOGIN PLAIN NTLM", true, "AUTH PLAIN AGFubgBzM2NyZXQ="},
      {"forced, not listed", "<<CRAM-MD5>>ann", "250 AUTH LOGIN PLAIN", true,
       "AUTH: The server has no supported authentication methods."},
      {"unknown mechanisms", "ann", "250 AUTH XOAUTH2 CRAM-MD5", true,
       "AUTH: The server has no supported authentication methods."},
      {"no password in clear", "ann", "250 AUTH LOGIN PLAIN", false,
       "AUTH: The server has no supported authentication methods."},
      {"domain and user", "corp\\ann", "250 AUTH PLAIN", true, "AUTH PLAIN AGNvcnBcYW5uAHMzY3JldA=="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rules rules;
    rules.ehlo = c.ehlo;
    rules.ehloAfterTls = "250 AUTH LOGIN PLAIN NTLM";
    rules.authReplies = {"334 VXNlcm5hbWU6", "334 UGFzc3dvcmQ6", "235 ok"};
    if (std::string(c.auth) == "AUTH NTLM") rules.authReplies = {"334 ", "334 Y2hhbGxlbmdl", "235 ok"};
    if (std::string(c.auth).rfind("AUTH PLAIN", 0) == 0) rules.authReplies = {"235 ok"};
    SmtpTestServer server(rules, localhost_);
    const std::string failure = Session(server, c.user, false, c.allowClear);
    std::string sent;
    for (const std::string& line : server.commands)
      if (line.rfind("AUTH", 0) == 0) sent = line;
    if (std::string(c.auth).rfind("AUTH ", 0) == 0) {
      EXPECT_EQ(failure, "");
      EXPECT_EQ(sent, c.auth);
    } else {
      EXPECT_EQ(failure, c.auth);
      EXPECT_EQ(sent, "") << "no credential reaches the server";
    }
    if (std::string(c.auth) == "AUTH NTLM") {
      // The empty first challenge gets the negotiate token, the second the
      // authenticate token over the server's bytes.
      EXPECT_EQ(server.commands[2], "bmVnb3RpYXRlOnxhbm4=");
      EXPECT_EQ(server.commands[3], "YXV0aGVudGljYXRlOmNoYWxsZW5nZQ==");
    }
  }
}

TEST_F(SmtpClient, LoginChallengesAndBrokenChallenges) {
  struct Case {
    const char* name;
    std::deque<std::string> replies;
    const char* failure;
  } cases[] = {
      {"prompts", {"334 VXNlciBOYW1l", "334 UGFzc3dvcmQ=", "235 ok"}, ""},
      {"a fourth challenge", {"334 VXNlcm5hbWU6", "334 VXNlcm5hbWU6", "334 VXNlcm5hbWU6", "334 VXNlcm5hbWU6"},
       "AUTH: Too many challenges"},
      {"an unknown challenge", {"334 V2hvPw=="}, "AUTH: Unknown challenge"},
      {"a challenge of two lines", {"334-VXNlcm5hbWU6\r\n334 VXNlcm5hbWU6"}, "SMTP: Response data is invalid"},
      {"a refused password", {"334 VXNlcm5hbWU6", "334 UGFzc3dvcmQ6", "535 5.7.8 no"}, "SMTP: 535 5.7.8 no"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rules rules;
    rules.ehlo = "250 AUTH LOGIN";
    rules.authReplies = c.replies;
    SmtpTestServer server(rules, localhost_);
    EXPECT_EQ(Session(server, "ann", false, true), c.failure);
  }
}

TEST_F(SmtpClient, TheBasicClientTakesPlainThenLoginAndWordsAsWritten) {
  struct Case {
    const char* name;
    const char* ehlo;
    const char* user;
    std::deque<std::string> replies;
    std::vector<std::string> auth;  // the AUTH exchange as sent
  } cases[] = {
      {"PLAIN first", "250 AUTH LOGIN PLAIN", "corp\\ann", {"235 ok"}, {"AUTH PLAIN AGNvcnBcYW5uAHMzY3JldA=="}},
      {"LOGIN alone", "250 AUTH LOGIN", "ann", {"334 a", "334 b", "235 ok"}, {"AUTH LOGIN", "YW5u", "czNjcmV0"}},
      {"lower case", "250 AUTH plain login", "ann", {}, {}},
      {"no user", "250 AUTH PLAIN", "", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rules rules;
    rules.ehlo = c.ehlo;
    rules.authReplies = c.replies;
    SmtpTestServer server(rules, localhost_);
    mail::SmtpOptions options = Options(true);
    auto client = SMTPSSL::CreateSmtpServer(options);
    client->ConnectWithPassword(server.Address(), c.user, "s3cret", false);
    client->Disconnect();
    server.Join();
    // EHLO first, QUIT last; what stands between is the exchange.
    const std::vector<std::string> exchange(server.commands.begin() + 1, server.commands.end() - 1);
    EXPECT_EQ(exchange, c.auth);
  }
  {
    SCOPED_TRACE("no password in clear");
    Rules rules;
    rules.ehlo = "250 AUTH PLAIN";
    SmtpTestServer server(rules, localhost_);
    auto client = SMTPSSL::CreateSmtpServer(Options(false));
    client->ConnectWithPassword(server.Address(), "ann", "s3cret", false);
    client->Disconnect();
    server.Join();
    EXPECT_EQ(server.commands.size(), 2u);
  }
}

}  // namespace
}  // namespace korvane
