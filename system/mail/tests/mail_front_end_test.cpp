#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "database/credential_cipher.h"
#include "foundation/core/trace.h"
#include "system/core/tests/qelsys_double.h"
#include "system/mail/mail_front_end.h"
#include "system/mail/simple_mapi.h"
#include "system/mail/smtp_message.h"
#include "system/mail/tests/smtp_test_server.h"

namespace korvane {
namespace {

using mail::MailRequest;
using mail::testing::SmtpTestServer;
using Rules = SmtpTestServer::Rules;

// Settings of "Korvane\System" from a table; records which were read.
class MailSettings : public testing::TestQelSys {
 public:
  void GetLastInitializeError(std::string& message) override { message = "not connected"; }
  void GetAppReg(const std::string& key, std::int32_t, const std::string& name, const Variant& defaultValue,
                 Variant& value) override {
    EXPECT_EQ(key, "Korvane\\System");
    read.push_back(name);
    const auto found = values.find(name);
    value = found == values.end() ? defaultValue : found->second;
  }
  std::map<std::string, Variant> values;
  std::vector<std::string> read;
};

// What the mail client route answers on this platform, by the account the
// tests run as.
std::string MapiFailure(const std::string& profile) {
  return ::geteuid() == 0 ? "Account is Local System Account"
                          : "MAPI Logon Error not connected (00000001) for Profile:" + profile;
}

class MailFrontEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    mail::SetSmtpClock([] { return std::time_t{1078473600}; });
    setenv(kCredentialKeySetting, std::string(64, 'a').c_str(), 1);
  }
  void TearDown() override {
    mail::SetSmtpClock({});
    unsetenv(kCredentialKeySetting);
  }
  static mail::SmtpOptions Options() {
    mail::SmtpOptions options;
    options.ioMs = options.connectMs = 5000;
    options.allowClearPassword = true;  // the test server speaks no TLS
    return options;
  }
  // Answers the failure's message, empty when the message went out.
  static std::string Send(bool viaSsl, MailSettings& settings, const MailRequest& request) {
    try {
      viaSsl ? mail::SendViaSMTP(settings, request, Options()) : mail::SendMail(settings, request, Options());
    } catch (const std::exception& e) {
      return e.what();
    }
    return {};
  }
  static std::vector<std::string> Commands(const SmtpTestServer& server, const std::string& verb) {
    std::vector<std::string> found;
    for (const std::string& line : server.commands)
      if (line.rfind(verb, 0) == 0) found.push_back(line);
    return found;
  }
};

TEST_F(MailFrontEnd, RecipientsSourceAndSenderFollowTheClient) {
  struct Case {
    bool viaSsl;
    std::string recipients, source, sender;
    std::vector<std::string> expected;  // MAIL and RCPT lines; empty: fails before connecting
    std::string error;
  };
  const std::vector<Case> cases = {
      {false, "ann@x.test;bob@x.test", "  ", "", {"MAIL FROM:<hr@x.test>", "RCPT TO:<ann@x.test>", "RCPT TO:<bob@x.test>"}, ""},
      {false, "ann@x.test", "me@x.test", "relay@x.test", {"MAIL FROM:<relay@x.test>", "RCPT TO:<ann@x.test>"}, ""},
      {false, "ann@x.test;;bob@x.test; ", "", "", {}, "Send eMail [Invalid address]"},
      {true, "ann@x.test;;bob@x.test; ", "me@x.test", "relay@x.test",
       {"MAIL FROM:<hr@x.test>", "RCPT TO:<ann@x.test>", "RCPT TO:<bob@x.test>"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recipients + (c.viaSsl ? " by SMTPSSL" : " by SMTP"));
    SmtpTestServer server(Rules{}, nullptr);
    MailSettings settings;
    settings.values = {{"SMTPServer", Variant(server.Address())},
                       {"SMTPSource", Variant(std::string("hr@x.test"))},
                       {"SMTPSender", Variant(c.sender)}};
    EXPECT_EQ(Send(c.viaSsl, settings, {0, 1, c.recipients, "Hours", "Hello", "", c.source}), c.error);
    if (c.expected.empty()) continue;
    server.Join();
    std::vector<std::string> envelope = Commands(server, "MAIL");
    for (const std::string& line : Commands(server, "RCPT")) envelope.push_back(line);
    EXPECT_EQ(envelope, c.expected);
    EXPECT_TRUE(Commands(server, "AUTH").empty()) << "no account, no authentication";
  }
}

TEST_F(MailFrontEnd, TheTechnologyChoosesTheRoute) {
  struct Case {
    bool smtpSsl;
    std::int32_t technology;
    std::string error;
    std::vector<std::string> read;
  };
  const std::vector<Case> cases = {
      {false, 2, "", {"SMTPSSL"}},
      {true, 2, "", {"SMTPSSL"}},
      // SMTPSSL with the mail client stays with SendMail.
      {true, 0, "Send eMail [" + MapiFailure("KorvaneEmail") + "]", {"SMTPSSL", "EmailProfile", "EmailPassword"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.technology);
    MailSettings settings;
    settings.values = {{"SMTPSSL", Variant(c.smtpSsl)}};
    std::string error;
    try {
      EXPECT_TRUE(mail::SendEMail(settings, {0, c.technology, "ann@x.test", "s", "b", "", ""}, Options()));
    } catch (const std::exception& e) {
      error = e.what();
    }
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(settings.read, c.read);
  }
  MailSettings settings;
  EXPECT_EQ(Send(true, settings, {0, 0, "ann@x.test", "s", "b", "", ""}),
            "SendViaSMTP [Unsupportd email technology 0]");
  EXPECT_EQ(Send(true, settings, {0, 1, "ann@x.test", "s", "b", "", ""}),
            "SendViaSMTP [\"\" is an invalid address for SMTP Source]");
}

TEST_F(MailFrontEnd, TheBodyIsLabelledByItsBytesAndNeverTraced) {
  struct Case {
    std::string body, charset;
  };
  const std::vector<Case> cases = {{"New password: Tiger42", "us-ascii"}, {"Grüße, Tiger42", "utf-8"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(mail::BodyCharset(c.body), c.charset);
    SmtpTestServer server(Rules{}, nullptr);
    MailSettings settings;
    settings.values = {{"SMTPServer", Variant(server.Address())}, {"SMTPSource", Variant(std::string("hr@x.test"))}};
    TraceCapture trace;
    EXPECT_EQ(Send(false, settings, {0, 1, "ann@x.test", "Reset", c.body, "", ""}), "");
    server.Join();
    EXPECT_NE(server.data.find("charset=\"" + c.charset + "\""), std::string::npos) << server.data;
    const std::string expected = "eMail ann@x.test Reset " + std::to_string(c.body.size()) + " bytes";
    bool traced = false;
    for (const std::string& line : trace.Lines()) {
      EXPECT_EQ(line.find("Tiger42"), std::string::npos) << line;
      traced = traced || line.ends_with(expected);
    }
    EXPECT_TRUE(traced);
  }
}

TEST_F(MailFrontEnd, TheSmtpPasswordIsOpenedFromItsSealedForm) {
  struct Case {
    std::string stored;
    bool viaSsl;
  };
  const std::vector<Case> cases = {{SealCredential("s3cret"), false}, {SealCredential("s3cret"), true}, {"s3cret", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored + (c.viaSsl ? " by SMTPSSL" : " by SMTP"));
    Rules rules;
    rules.ehlo = "250-mail.test\r\n250 AUTH PLAIN";
    SmtpTestServer server(rules, nullptr);
    MailSettings settings;
    settings.values = {{"SMTPServer", Variant(server.Address())},
                       {"SMTPSource", Variant(std::string("hr@x.test"))},
                       {"SMTPAccount", Variant(std::string("mailer"))},
                       {"SMTPPassword", Variant(c.stored)}};
    EXPECT_EQ(Send(c.viaSsl, settings, {0, 1, "ann@x.test", "s", "b", "", ""}), "");
    server.Join();
    // PLAIN carries "\0mailer\0s3cret", in the AUTH line or the answer after it.
    bool carried = false;
    for (const std::string& line : server.commands) carried = carried || line.ends_with("AG1haWxlcgBzM2NyZXQ=");
    EXPECT_TRUE(carried);
  }
}

TEST_F(MailFrontEnd, ASealedPasswordThatCannotBeOpenedStopsBeforeConnecting) {
  const std::string sealed = SealCredential("s3cret");
  setenv(kCredentialKeySetting, std::string(64, 'b').c_str(), 1);
  MailSettings settings;
  settings.values = {{"SMTPServer", Variant(std::string("127.0.0.1:1"))},
                     {"SMTPSource", Variant(std::string("hr@x.test"))},
                     {"SMTPAccount", Variant(std::string("mailer"))},
                     {"SMTPPassword", Variant(sealed)}};
  const std::string error = Send(false, settings, {0, 1, "ann@x.test", "s", "b", "", ""});
  EXPECT_EQ(error, "Send eMail [The stored \"SMTPPassword\" cannot be opened with the key of KORVANE_CREDENTIAL_KEY]");
  EXPECT_EQ(error.find(sealed), std::string::npos);
}

TEST_F(MailFrontEnd, TheMailClientFailsAtTheLogOnOrForTheLocalSystem) {
  struct Case {
    bool localSystem;
    std::string error;
  };
  const std::vector<Case> cases = {
      {true, "Account is Local System Account"},
      {false, "MAPI Logon Error not connected (00000001) for Profile:Payroll"},
  };
  for (const Case& c : cases) {
    MailSettings settings;
    std::string error;
    try {
      mail::SendViaMapi(settings, 0, "Payroll", "pw-Tiger42", "ann", "s", "b", "", [&] { return c.localSystem; });
    } catch (const std::exception& e) {
      error = e.what();
    }
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace korvane
