#pragma once
// The SMTP dialogue that both clients share: resolving, connecting, the
// greeting, STARTTLS, reading replies from the line buffer, and transferring
// a message. The clients add their own authentication on top.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "system/mail/smtp_errors.h"
#include "system/mail/smtp_intf.h"
#include "system/mail/smtp_server.h"

namespace korvane::mail {

class TlsChannel;

/// One server reply: the last line's code (-1 when it has none), the texts of
/// its lines from their fifth character, and the whole last line.
struct SmtpReply {
  int code = -1;
  std::vector<std::string> texts;
  std::string lastLine;
};


/// The port of a server text: 25 (465 with implicit TLS), or the number
/// after its first ":" when that is a port.
KORVANE_API std::uint16_t ServerPort(const std::string& server, bool implicitTls);

class SmtpDialogue {
 public:
  explicit SmtpDialogue(Raiser raise);
  ~SmtpDialogue();
  SmtpDialogue(const SmtpDialogue&) = delete;
  SmtpDialogue& operator=(const SmtpDialogue&) = delete;

  /// Steps up to the (second) greeting: disconnects first when connected,
  /// resolves, connects, implicit TLS, 220, EHLO or HELO, STARTTLS when
  /// offered. A failure closes the socket and leaves the client unconnected.
  void Open(const std::string& server, bool implicitTls);
  /// Runs work on the open connection; a failure closes as Open's would.
  template <typename Work>
  void Guarded(Work&& work) {
    try {
      work();
    } catch (...) {
      CloseAfterFailure();
      throw;
    }
  }
  void SendMessage(const std::shared_ptr<SMTP::ISmtpMessage>& message);
  /// With quit, "QUIT" is sent (errors ignored, no reply read); the TLS state
  /// is released in every case.
  void Close(bool quit);

  bool IsConnected() const { return family_ != 0; }
  bool IsSecure() const;
  /// The parameters of an EHLO extension as " words ", or false when the
  /// server did not list it (or was greeted with HELO).
  bool FindExtension(const std::string& keyword, std::string& parameters) const;
  SmtpReply ReadReply(std::initializer_list<int> expected);
  void Expect(int code) { ReadReply({code}); }
  /// Sends text as it stands (a command carries its own CR LF).
  void SendText(const std::string& text, bool ignoreErrors = false);
  Raiser Raise() const { return raise_; }

  void SetOptions(const SmtpOptions& options) { options_ = options; }
  const SmtpOptions& Options() const { return options_; }
  /// The host part of the server text of the last connect.
  const std::string& Host() const { return host_; }

 private:
  void Resolve(const std::string& server, bool implicitTls);
  void Greet();
  void StartTls();
  void CloseAfterFailure();
  std::string ReadLine(int& code);
  void SendBlock(const char* data, std::size_t length, bool ignoreErrors);
  long Receive(char* buffer, std::size_t size);
  [[noreturn]] void RaiseSocket(int code) const;

  Raiser raise_;
  SmtpOptions options_;
  int family_ = 0;
  std::uint16_t port_ = 0;
  std::uint32_t address_ = 0;
  std::string host_;
  int socket_ = -1;
  std::string localHost_;
  char buffer_[4096];
  std::size_t filled_ = 0;
  bool extended_ = false;
  std::vector<std::string> extensions_;
  std::unique_ptr<TlsChannel> tls_;
};

}  // namespace korvane::mail
