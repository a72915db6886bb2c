#pragma once
// The TLS channel of the SMTP clients over the shared TLS layer: failures
// come out as the clients' own exceptions and texts.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "system/mail/smtp_errors.h"

namespace korvane::tls {
class ClientStream;
}

namespace korvane::mail {

class TlsChannel {
 public:
  /// Runs the handshake on the connected socket, which the channel owns from
  /// here on (it closes it, also when the handshake fails). The server's
  /// certificate must lead to a trusted root (caFile, else the system's) and
  /// name host. A refusal raises "SSPI: InitializeSecurityContext failed with
  /// error 0x%.8x" with one status per cause.
  static std::unique_ptr<TlsChannel> Start(int socket, const std::string& host, const std::string& caFile,
                                           std::uint32_t timeoutMs, Raiser raise);
  ~TlsChannel();
  TlsChannel(const TlsChannel&) = delete;
  TlsChannel& operator=(const TlsChannel&) = delete;

  void Send(const char* data, std::size_t length, bool ignoreErrors);
  /// Up to size plain bytes; 0 when the server ended TLS or closed between
  /// records.
  long Receive(char* buffer, std::size_t size);

 private:
  TlsChannel(std::unique_ptr<tls::ClientStream> stream, std::uint32_t timeoutMs, Raiser raise);
  [[noreturn]] static void Translate(Raiser raise, const char* call);

  std::unique_ptr<tls::ClientStream> stream_;
  std::uint32_t timeoutMs_;
  Raiser raise_;
};

}  // namespace korvane::mail
