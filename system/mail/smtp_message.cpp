#include "system/mail/smtp_message.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <istream>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "foundation/core/format.h"
#include "foundation/text/text.h"
#include "system/mail/base64.h"

namespace korvane {
namespace mail {
namespace {

constexpr const char* kMixedBoundary = "---=_Next_Part_of_Message_987456321147852369";
constexpr const char* kAlternativeBoundary = "---=_Next_Part_of_Text_HTML_Alternatives_13579820350782";
constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::size_t kFoldAt = 980;
constexpr std::size_t kBase64Read = 57;

std::mutex clockLock;
std::function<std::time_t()> smtpClock;

std::time_t Now() {
  std::lock_guard guard(clockLock);
  return smtpClock ? smtpClock() : std::time(nullptr);
}

/// A value taken into a header: CR and LF become blanks, so that no value
/// can start a header of its own; withQuotes also turns '"' into '\'' for
/// values written inside quotes.
std::string HeaderSafe(std::string text, bool withQuotes = false) {
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
    else if (withQuotes && c == '"') c = '\'';
  return text;
}

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

std::string DateLine() {
  const std::time_t now = Now();
  std::tm utc{};
  gmtime_r(&now, &utc);
  return Format("Date: %s, %.2d %s %.4d %.2d:%.2d:%.2d +0000", kDays[utc.tm_wday], utc.tm_mday, kMonths[utc.tm_mon],
                utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
}

/// "To: " and the formatted addresses, folded before one that would pass 980.
std::string AddressList(const char* prefix, const SMTP::TADDRESSARRAY& addresses) {
  std::string line = prefix;
  std::size_t running = line.size();
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    const std::string formatted = HeaderSafe(addresses[i]->GetFormatted());
    if (running + formatted.size() > kFoldAt) {
      line += "\r\n ";
      running = 1;
    }
    line += formatted;
    running += formatted.size() + 2;
    if (i + 1 < addresses.size()) line += ", ";
  }
  return line;
}

const std::unordered_map<std::string, std::string>& MediaTypes() {
  static const auto types = [] {
    std::unordered_map<std::string, std::string> byExtension;
    std::ifstream file("/etc/mime.types");
    std::string line;
    while (std::getline(file, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream words(line);
      std::string type, extension;
      if (!(words >> type)) continue;
      while (words >> extension) byExtension.emplace(extension, type);
    }
    return byExtension;
  }();
  return types;
}

}  // namespace

void SetSmtpClock(std::function<std::time_t()> clock) {
  std::lock_guard guard(clockLock);
  smtpClock = std::move(clock);
}

std::string ContentTypeForExtension(const std::string& extension) {
  if (extension.size() > 1 && extension[0] == '.') {
    const auto& types = MediaTypes();
    if (auto found = types.find(extension.substr(1)); found != types.end()) return found->second;
  }
  return "application/octet-stream";
}

}  // namespace mail

namespace SMTP {
namespace {

template <typename List>
typename List::value_type At(const List& list, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(index)];
}

}  // namespace

CSmtpAddress::CSmtpAddress(std::string name, std::string address) : name_(std::move(name)), address_(std::move(address)) {}
CSmtpAddress::~CSmtpAddress() = default;

std::string CSmtpAddress::GetFormatted() const { return Format("\"%s\" <%s>", name_.c_str(), address_.c_str()); }

CSmtpAttachment::CSmtpAttachment(std::unique_ptr<std::istream> stream) : stream_(std::move(stream)) {
  start_ = stream_->tellg();
}
CSmtpAttachment::~CSmtpAttachment() = default;

void CSmtpAttachment::SetFileName(const std::string& name) {
  fileName_ = AsciiLowerCase(mail::HeaderSafe(name, true));
  if (!contentType_.empty()) return;
  const auto dot = fileName_.rfind('.');
  contentType_ = mail::ContentTypeForExtension(dot == std::string::npos ? std::string() : fileName_.substr(dot));
}

void CSmtpAttachment::AddParameter(const std::string& name, const std::string& value) {
  if (mail::IsBlank(name) || mail::IsBlank(value)) return;
  parameters_.push_back(
      Format("%s=\"%s\"", mail::HeaderSafe(name, true).c_str(), mail::HeaderSafe(value, true).c_str()));
}

std::string CSmtpAttachment::GetParameters() const {
  std::string text;
  for (const std::string& parameter : parameters_) text += "; " + parameter;
  return text;
}

std::istream& CSmtpAttachment::GetStream() {
  stream_->clear();
  stream_->seekg(start_);
  return *stream_;
}

CSmtpMessage::CSmtpMessage(mail::Raiser raise) : raise_(raise) {}
CSmtpMessage::~CSmtpMessage() = default;

std::shared_ptr<ISmtpAddress> CSmtpMessage::GetTo(int index) const { return At(to_, index); }
std::shared_ptr<ISmtpAddress> CSmtpMessage::GetCc(int index) const { return At(cc_, index); }
std::shared_ptr<ISmtpAddress> CSmtpMessage::GetBcc(int index) const { return At(bcc_, index); }
std::shared_ptr<ISmtpAttachment> CSmtpMessage::GetBody(int index) const { return At(bodies_, index); }
std::shared_ptr<ISmtpAttachment> CSmtpMessage::GetAttachment(int index) const { return At(attachments_, index); }

void CSmtpMessage::AddAddress(const std::shared_ptr<ISmtpAddress>& address, std::uint8_t kind) {
  if (!address) mail::Fail(raise_, mail::SmtpFailure::InvalidAddress, {}, 0);
  const std::string text = address->GetAddress();
  if (text.empty() || text.find_first_of("\r\n") != std::string::npos)
    mail::Fail(raise_, mail::SmtpFailure::InvalidAddress, {}, 0);
  auto copy = CopySmtpAddress(address);
  switch (kind) {
    case akFrom: from_ = copy; break;
    case akReplyTo: replyTo_ = copy; break;
    case akSender: sender_ = copy; break;
    case akTo: to_.push_back(copy); break;
    case akCc: cc_.push_back(copy); break;
    case akBcc: bcc_.push_back(copy); break;
    default: break;
  }
}

void CSmtpMessage::AddHeader(const std::string& name, const std::string& value) {
  if (mail::IsBlank(name)) return;
  headers_.push_back(mail::HeaderSafe(Format("%s: %s", name.c_str(), value.c_str())));
}

void CSmtpMessage::WriteTo(const SmtpLineWriter& writer) {
  if (!from_ || (to_.empty() && cc_.empty() && bcc_.empty())) mail::Fail(raise_, mail::SmtpFailure::InvalidMessage, {}, 0);
  using mail::HeaderSafe;
  writer("From: " + HeaderSafe(from_->GetFormatted()));
  if (sender_ && sender_->GetAddress() != from_->GetAddress()) writer("Sender: " + sender_->GetAddress());
  if (replyTo_) writer("Reply-To: " + HeaderSafe(replyTo_->GetFormatted()));
  writer(mail::AddressList("To: ", to_));
  if (!cc_.empty()) writer(mail::AddressList("Cc: ", cc_));
  writer("Subject: " + HeaderSafe(subject_));
  writer(mail::DateLine());
  writer("Mime-Version: 1.0");
  for (const std::string& header : headers_) writer(header);
  const std::string alternative =
      Format("Content-Type: multipart/alternative; boundary=\"%s\"", mail::kAlternativeBoundary);
  if (!attachments_.empty())
    writer(Format("Content-Type: multipart/mixed; boundary=\"%s\"", mail::kMixedBoundary));
  else if (!bodies_.empty())
    writer(alternative);
  writer("");
  if (!bodies_.empty() && !attachments_.empty()) {
    writer(Format("\r\n--%s", mail::kMixedBoundary));
    writer(alternative);
    writer("Content-Transfer-Encoding: 8bit");
    writer("");
  }
  WriteParts(writer, bodies_, true);
  WriteParts(writer, attachments_, false);
}

void CSmtpMessage::WriteParts(const SmtpLineWriter& writer, const TATTACHMENTARRAY& parts, bool bodies) {
  if (parts.empty()) return;
  const char* boundary = bodies ? mail::kAlternativeBoundary : mail::kMixedBoundary;
  for (const auto& part : parts) {
    writer(Format("\r\n--%s", boundary));
    const std::string type = part->GetContentType();
    if (bodies) {
      writer(Format("Content-Type: %s; charset=\"%s\"; format=flowed", type.c_str(), part->GetCharset().c_str()));
    } else {
      const std::string name = part->GetFileName();
      writer(Format("Content-Type: %s; name=\"%s\"", type.c_str(), name.c_str()));
      writer(Format("Content-Disposition: attachment; filename=\"%s\"%s", name.c_str(),
                    part->GetParameters().c_str()));
    }
    writer("Content-Transfer-Encoding: base64");
    writer("");
    WriteBase64Lines(writer, *part);
  }
  writer(Format("\r\n--%s--", boundary));
}

void CSmtpMessage::WriteBase64Lines(const SmtpLineWriter& writer, ISmtpAttachment& part) {
  std::istream& stream = part.GetStream();
  std::uint8_t bytes[mail::kBase64Read];
  char text[78];
  for (;;) {
    stream.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    const auto count = static_cast<std::uint32_t>(stream.gcount());
    if (count == 0) return;
    std::uint32_t length = sizeof text;
    if (!Base64Encode(bytes, count, text, Base64NoLineBreaks, length)) mail::Fail(raise_, mail::SmtpFailure::Base64, {}, 0);
    writer(std::string(text, length));
  }
}

std::shared_ptr<ISmtpAddress> CreateSmtpAddress(const std::string& name, const std::string& address) {
  return std::make_shared<CSmtpAddress>(name, address);
}

std::shared_ptr<ISmtpAddress> CopySmtpAddress(const std::shared_ptr<ISmtpAddress>& address) {
  return std::make_shared<CSmtpAddress>(address->GetName(), address->GetAddress());
}

std::shared_ptr<ISmtpMessage> CreateSmtpMessage() { return std::make_shared<CSmtpMessage>(); }

std::shared_ptr<ISmtpAttachment> CreateFileAttachment(const std::string& path) {
  auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (!file->is_open()) {
    const int error = errno;
    throw EInOutError(Format("Cannot open file \"%s\". %s", path.c_str(), std::strerror(error)), error);
  }
  auto part = std::make_shared<CSmtpAttachment>(std::move(file));
  const auto slash = path.find_last_of('/');
  part->SetFileName(slash == std::string::npos ? path : path.substr(slash + 1));
  return part;
}

std::shared_ptr<ISmtpAttachment> CreateTextAttachment(const std::string& text, const std::string& contentType,
                                                      const std::string& charset) {
  auto part = std::make_shared<CSmtpAttachment>(std::make_unique<std::istringstream>(text));
  part->SetCharset(charset);
  part->SetContentType(contentType);
  return part;
}

}  // namespace SMTP

namespace SMTPSSL {

CSmtpMessage::CSmtpMessage() : SMTP::CSmtpMessage(RaiseSmtp) {}
CSmtpMessage::~CSmtpMessage() = default;

std::shared_ptr<ISmtpMessage> CreateSmtpMessage() { return std::make_shared<CSmtpMessage>(); }

}  // namespace SMTPSSL
}  // namespace korvane
