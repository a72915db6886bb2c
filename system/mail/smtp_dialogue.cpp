#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "foundation/core/format.h"
#include "foundation/core/host_identity.h"
#include "platform/net/net.h"
#include "system/mail/smtp_dialogue_internal.h"
#include "system/mail/smtp_tls_internal.h"

namespace korvane::mail {
namespace {

constexpr std::uint16_t kSmtpPort = 25;
constexpr std::uint16_t kImplicitTlsPort = 465;

int LastSocketError() {
  if (errno == EAGAIN || errno == EWOULDBLOCK) return winsock::WSAETIMEDOUT;
  return winsock::ErrorFromErrno(errno);
}

bool IsKeywordChar(char c, bool first) {
  const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  return alnum || (!first && c == '-');
}

bool SameIgnoringCase(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// A DATA line that starts with "." gets a second one, so that the server
// never reads it as the end of the message; folded and boundary lines carry
// CR LF inside, so each physical line is looked at.
std::string DotStuffed(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 1);
  std::size_t start = 0;
  for (;;) {
    if (start < text.size() && text[start] == '.') out += '.';
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      out.append(text, start);
      return out;
    }
    out.append(text, start, end + 2 - start);
    start = end + 2;
  }
}

}  // namespace

SmtpDialogue::SmtpDialogue(Raiser raise) : raise_(raise) {}

SmtpDialogue::~SmtpDialogue() { Close(false); }

bool SmtpDialogue::IsSecure() const { return tls_ != nullptr; }

void SmtpDialogue::RaiseSocket(int code) const { mail::Fail(raise_, SmtpFailure::Winsockets, {}, static_cast<std::uint32_t>(code)); }

std::uint16_t ServerPort(const std::string& server, bool implicitTls) {
  const std::size_t colon = server.find(':');
  if (colon != std::string::npos) {
    const std::string text = server.substr(colon + 1);
    // Only a whole number that is a port replaces the default.
    if (!text.empty() && text.size() <= 5 && text.find_first_not_of("0123456789") == std::string::npos &&
        std::stoul(text) <= 0xFFFF)
      return static_cast<std::uint16_t>(std::stoul(text));
  }
  return implicitTls ? kImplicitTlsPort : kSmtpPort;
}

void SmtpDialogue::Resolve(const std::string& server, bool implicitTls) {
  localHost_ = korvane::HostName();
  if (localHost_.empty()) RaiseSocket(LastSocketError());
  host_ = server.substr(0, server.find(':'));
  std::uint32_t address = 0;
  if (const int error = winsock::ResolveIPv4(host_, address); error != 0) RaiseSocket(error);
  port_ = ServerPort(server, implicitTls);
  address_ = address;
  family_ = AF_INET;
}

void SmtpDialogue::Open(const std::string& server, bool implicitTls) {
  if (IsConnected()) Close(true);
  try {
    Resolve(server, implicitTls);
    socket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0) RaiseSocket(LastSocketError());
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port_);
    to.sin_addr.s_addr = address_;
    int error = 0;
    if (!winsock::SetNonBlocking(socket_)) RaiseSocket(LastSocketError());
    if (winsock::ConnectCancellable(socket_, to, nullptr, options_.connectMs, error) !=
        winsock::ConnectResult::Connected)
      RaiseSocket(error);
    fcntl(socket_, F_SETFL, fcntl(socket_, F_GETFL) & ~O_NONBLOCK);
    const timeval io{static_cast<time_t>(options_.ioMs / 1000), static_cast<suseconds_t>(options_.ioMs % 1000 * 1000)};
    setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &io, sizeof io);
    setsockopt(socket_, SOL_SOCKET, SO_SNDTIMEO, &io, sizeof io);
    filled_ = 0;
    if (implicitTls) StartTls();
    Expect(220);
    Greet();
    std::string parameters;
    if (!implicitTls && FindExtension("STARTTLS", parameters)) {
      SendText("STARTTLS\r\n");
      Expect(220);
      StartTls();
      Greet();
    }
  } catch (...) {
    CloseAfterFailure();
    throw;
  }
}

void SmtpDialogue::StartTls() {
  // Bytes the server sent after its 220 belong to no one: the handshake
  // starts on an empty line buffer.
  filled_ = 0;
  const int socket = socket_;
  socket_ = -1;  // the channel owns and closes it from here on
  tls_ = TlsChannel::Start(socket, host_, options_.caFile, options_.ioMs, raise_);
}

void SmtpDialogue::Greet() {
  SendText(Format("EHLO %s\r\n", localHost_.c_str()));
  SmtpReply reply = ReadReply({});
  if (reply.code == 250) {
    extended_ = true;
    extensions_ = std::move(reply.texts);
  } else if (reply.code >= 500 && reply.code <= 599) {
    SendText(Format("HELO %s\r\n", localHost_.c_str()));
    Expect(250);
    extended_ = false;
    extensions_.clear();
  }
}

bool SmtpDialogue::FindExtension(const std::string& keyword, std::string& parameters) const {
  if (!extended_) return false;
  for (const std::string& line : extensions_) {
    std::size_t end = 0;
    while (end < line.size() && IsKeywordChar(line[end], end == 0)) ++end;
    if (end == 0 || (end < line.size() && line[end] != ' ')) continue;
    if (!SameIgnoringCase(line.substr(0, end), keyword)) continue;
    parameters = end < line.size() ? " " + line.substr(end + 1) + " " : std::string();
    return true;
  }
  return false;
}

std::string SmtpDialogue::ReadLine(int& code) {
  if (!IsConnected()) RaiseSocket(winsock::WSAENOTCONN);
  for (;;) {
    const char* begin = buffer_;
    const char* end = buffer_ + filled_;
    for (const char* p = begin; p + 1 < end; ++p) {
      if (p[0] != '\r' || p[1] != '\n') continue;
      std::string line(begin, p);
      filled_ = static_cast<std::size_t>(end - (p + 2));
      std::memmove(buffer_, p + 2, filled_);
      code = -1;
      if (line.size() >= 3 && line.find_first_not_of("0123456789") >= 3) {
        const int value = std::stoi(line.substr(0, 3));
        if (value >= 100 && value <= 999) code = value;
      }
      return line;
    }
    if (filled_ == sizeof buffer_) RaiseSocket(winsock::WSAEMSGSIZE);
    const long got = Receive(buffer_ + filled_, sizeof buffer_ - filled_);
    if (got < 0) RaiseSocket(LastSocketError());
    if (got == 0) {
      filled_ = 0;
      code = 550;
      return {};
    }
    filled_ += static_cast<std::size_t>(got);
  }
}

SmtpReply SmtpDialogue::ReadReply(std::initializer_list<int> expected) {
  SmtpReply reply;
  for (;;) {
    std::string line = ReadLine(reply.code);
    reply.texts.push_back(line.size() > 4 ? line.substr(4) : std::string());
    const bool more = line.size() >= 4 && line[3] == '-';
    reply.lastLine = std::move(line);
    if (!more) break;
  }
  if (expected.size() != 0) {
    bool known = false;
    for (int code : expected) known = known || code == reply.code;
    if (!known) mail::Fail(raise_, SmtpFailure::Protocol, reply.lastLine, 0);
  }
  return reply;
}

void SmtpDialogue::SendText(const std::string& text, bool ignoreErrors) {
  if (!IsConnected()) RaiseSocket(winsock::WSAENOTCONN);
  if (!text.empty()) SendBlock(text.data(), text.size(), ignoreErrors);
}

void SmtpDialogue::SendBlock(const char* data, std::size_t length, bool ignoreErrors) {
  if (tls_) {
    tls_->Send(data, length, ignoreErrors);
    return;
  }
  while (length > 0) {
    const long sent = send(socket_, data, length, MSG_NOSIGNAL);
    if (sent <= 0) {
      if (ignoreErrors) return;
      RaiseSocket(LastSocketError());
    }
    data += sent;
    length -= static_cast<std::size_t>(sent);
  }
}

long SmtpDialogue::Receive(char* buffer, std::size_t size) {
  if (tls_) return tls_->Receive(buffer, size);
  return recv(socket_, buffer, size, 0);
}

void SmtpDialogue::SendMessage(const std::shared_ptr<SMTP::ISmtpMessage>& message) {
  if (!message || !message->GetFrom()) mail::Fail(raise_, SmtpFailure::InvalidMessage, {}, 0);
  const auto sender = message->GetSender() ? message->GetSender() : message->GetFrom();
  SendText(Format("MAIL FROM:<%s>\r\n", sender->GetAddress().c_str()));
  Expect(250);
  using Getter = std::shared_ptr<SMTP::ISmtpAddress> (SMTP::ISmtpMessage::*)(int) const;
  for (Getter get : {&SMTP::ISmtpMessage::GetTo, &SMTP::ISmtpMessage::GetCc, &SMTP::ISmtpMessage::GetBcc}) {
    for (int i = 0;; ++i) {
      const auto address = (message.get()->*get)(i);
      if (!address) break;
      SendText(Format("RCPT TO:<%s>\r\n", address->GetAddress().c_str()));
      ReadReply({250, 251});
    }
  }
  SendText("DATA\r\n");
  Expect(354);
  message->WriteTo([this](const std::string& line) { SendText(DotStuffed(line) + "\r\n"); });
  SendText("\r\n.\r\n");
  Expect(250);
}

void SmtpDialogue::CloseAfterFailure() {
  tls_.reset();
  if (socket_ >= 0) close(socket_);
  socket_ = -1;
  family_ = 0;
  filled_ = 0;
}

void SmtpDialogue::Close(bool quit) {
  if (IsConnected()) {
    if (quit) {
      try {
        SendText("QUIT\r\n", true);
      } catch (...) {
        // Saying goodbye is a courtesy: the connection closes either way.
      }
    }
  }
  CloseAfterFailure();
}

}  // namespace korvane::mail
