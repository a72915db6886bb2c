#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "system/mail/smtp_message.h"

namespace korvane {
namespace {

using namespace SMTP;

std::time_t FifthOfMarch2004() {
  std::tm at{};
  at.tm_year = 104;
  at.tm_mon = 2;
  at.tm_mday = 5;
  at.tm_hour = 8;
  return timegm(&at);
}

class SmtpMessage : public ::testing::Test {
 protected:
  void SetUp() override { mail::SetSmtpClock(FifthOfMarch2004); }
  void TearDown() override { mail::SetSmtpClock({}); }

  static std::vector<std::string> Lines(ISmtpMessage& message) {
    std::vector<std::string> lines;
    message.WriteTo([&](const std::string& line) { lines.push_back(line); });
    return lines;
  }
  static std::string Text(ISmtpMessage& message) {
    std::string text;
    for (const std::string& line : Lines(message)) text += line + "\r\n";
    return text;
  }
  static std::shared_ptr<ISmtpMessage> Minimal() {
    auto message = CreateSmtpMessage();
    message->AddAddress(CreateSmtpAddress("Payroll", "payroll@example.com"), akFrom);
    message->AddAddress(CreateSmtpAddress("Ann", "ann@example.com"), akTo);
    return message;
  }
};

TEST_F(SmtpMessage, WritesBodyAndAttachmentLineForLine) {
  auto message = Minimal();
  message->SetSubject("Hours");
  message->AddBody(CreateTextAttachment("Hello", "text/plain", "us-ascii"));
  auto file = CreateTextAttachment("a,b\r\n", "", "UTF-8");
  file->SetFileName("Report.CSV");
  message->AddAttachment(file);
  const std::vector<std::string> expected = {
      "From: \"Payroll\" <payroll@example.com>",
      "To: \"Ann\" <ann@example.com>",
      "Subject: Hours",
      "Date: Fri, 05 Mar 2004 08:00:00 +0000",
      "Mime-Version: 1.0",
      "Content-Type: multipart/mixed; boundary=\"---=_Next_Part_of_Message_987456321147852369\"",
      "",
      "\r\n-----=_Next_Part_of_Message_987456321147852369",
      "Content-Type: multipart/alternative; boundary=\"---=_Next_Part_of_Text_HTML_Alternatives_13579820350782\"",
      "Content-Transfer-Encoding: 8bit",
      "",
      "\r\n-----=_Next_Part_of_Text_HTML_Alternatives_13579820350782",
      "Content-Type: text/plain; charset=\"us-ascii\"; format=flowed",
      "Content-Transfer-Encoding: base64",
      "",
      "SGVsbG8=",
      "\r\n-----=_Next_Part_of_Text_HTML_Alternatives_13579820350782--",
      "\r\n-----=_Next_Part_of_Message_987456321147852369",
      "Content-Type: text/csv; name=\"report.csv\"",
      "Content-Disposition: attachment; filename=\"report.csv\"",
      "Content-Transfer-Encoding: base64",
      "",
      "YSxiDQo=",
      "\r\n-----=_Next_Part_of_Message_987456321147852369--",
  };
  EXPECT_EQ(Lines(*message), expected);
  EXPECT_EQ(Lines(*message), expected) << "a second write rewinds every part";
}

TEST_F(SmtpMessage, HeaderChoicesFollowTheMessage) {
  {
    SCOPED_TRACE("a body alone");
    auto message = Minimal();
    message->AddBody(CreateTextAttachment(std::string(57, 'x'), "text/plain", "us-ascii"));
    const std::string text = Text(*message);
    EXPECT_NE(text.find("Content-Type: multipart/alternative;"), std::string::npos);
    EXPECT_EQ(text.find("Next_Part_of_Message"), std::string::npos);
    std::string line;
    for (int i = 0; i < 19; ++i) line += "eHh4";
    EXPECT_NE(text.find("\r\n\r\n" + line + "\r\n\r\n--"), std::string::npos) << "57 bytes, one line";
  }
  {
    SCOPED_TRACE("only Bcc, and a sender equal to From");
    auto message = CreateSmtpMessage();
    message->AddAddress(CreateSmtpAddress("P", "payroll@example.com"), akFrom);
    message->AddAddress(CreateSmtpAddress("Other name", "payroll@example.com"), akSender);
    message->AddAddress(CreateSmtpAddress("", "hidden@example.com"), akBcc);
    const auto lines = Lines(*message);
    EXPECT_EQ(lines[1], "To: ");
    EXPECT_EQ(Text(*message).find("Sender:"), std::string::npos);
    EXPECT_EQ(Text(*message).find("hidden"), std::string::npos) << "Bcc is never written";
  }
  {
    SCOPED_TRACE("a sender differing in case");
    auto message = Minimal();
    message->AddAddress(CreateSmtpAddress("", "Payroll@example.com"), akSender);
    EXPECT_EQ(Lines(*message)[1], "Sender: Payroll@example.com");
  }
}

TEST_F(SmtpMessage, LongRecipientListsFoldBeforeNineHundredAndEightyCharacters) {
  auto message = CreateSmtpMessage();
  message->AddAddress(CreateSmtpAddress("", "from@example.com"), akFrom);
  // Each formatted address is 40 characters: "" <35 characters>.
  for (int i = 0; i < 30; ++i) {
    std::string local = "user" + std::to_string(100 + i) + std::string(16, 'x');
    message->AddAddress(CreateSmtpAddress("", local + "@example.com"), akTo);
  }
  const std::string to = Lines(*message)[1];
  ASSERT_EQ(message->GetTo(0)->GetFormatted().size(), 40u);
  // 4 + 23 × 42 = 970; the 24th address (40) would reach 1010 > 980.
  const auto fold = to.find("\r\n ");
  ASSERT_NE(fold, std::string::npos);
  EXPECT_EQ(to.find("\r\n ", fold + 1), std::string::npos);
  EXPECT_EQ(fold, 4u + 23 * 42) << "the fold stands after the 23rd address and its comma";
}

TEST_F(SmtpMessage, ValuesCannotStartHeadersOfTheirOwn) {
  auto message = Minimal();
  message->SetSubject("Hi\r\nBcc: evil@example.com");
  message->AddHeader("X-Note", "a\nb");
  auto file = CreateTextAttachment("x", "", "UTF-8");
  file->SetFileName("a\"\r\nX-Evil: 1.txt");
  file->AddParameter("size", "1\"\r\nX-Evil: 2");
  message->AddAttachment(file);
  const std::string text = Text(*message);
  EXPECT_EQ(text.find("\r\nBcc:"), std::string::npos);
  EXPECT_EQ(text.find("\r\nX-Evil"), std::string::npos);
  EXPECT_NE(text.find("Subject: Hi  Bcc: evil@example.com\r\n"), std::string::npos);
  EXPECT_NE(text.find("filename=\"a'  x-evil: 1.txt\"; size=\"1'  X-Evil: 2\""), std::string::npos) << text;
}

TEST_F(SmtpMessage, RefusesBadAddressesAndIncompleteMessages) {
  auto message = CreateSmtpMessage();
  for (const char* bad : {"", "a@b\r\nRCPT TO:<x@y>"})
    EXPECT_THROW(message->AddAddress(CreateSmtpAddress("n", bad), akTo), ESmtpInvalidAddress) << bad;
  EXPECT_THROW(message->AddAddress(nullptr, akTo), ESmtpInvalidAddress);
  message->AddAddress(CreateSmtpAddress("", "from@example.com"), akFrom);
  int lines = 0;
  EXPECT_THROW(message->WriteTo([&](const std::string&) { ++lines; }), ESmtpInvalidMessage);
  EXPECT_EQ(lines, 0) << "nothing is written before the check";
  EXPECT_THROW(SMTPSSL::CreateSmtpMessage()->AddAddress(nullptr, akTo), SMTPSSL::ESmtpInvalidAddress);
}

TEST(SmtpAttachment, ContentTypesComeFromTheMediaTypes) {
  struct Case {
    const char* name;
    const char* type;
  } cases[] = {{"REPORT.PDF", "application/pdf"}, {"notes", "application/octet-stream"},
               {"data.nosuchextension", "application/octet-stream"}};
  for (const Case& c : cases) {
    auto part = CreateTextAttachment("", "", "UTF-8");
    part->SetFileName(c.name);
    EXPECT_EQ(part->GetContentType(), c.type) << c.name;
  }
  EXPECT_THROW(CreateFileAttachment("/nonexistent/file.txt"), EInOutError);
}

}  // namespace
}  // namespace korvane
