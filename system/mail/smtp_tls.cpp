#include "system/mail/smtp_tls_internal.h"

#include "platform/tls/tls_client.h"

namespace korvane::mail {

TlsChannel::TlsChannel(std::unique_ptr<tls::ClientStream> stream, std::uint32_t timeoutMs, Raiser raise)
    : stream_(std::move(stream)), timeoutMs_(timeoutMs), raise_(raise) {}

TlsChannel::~TlsChannel() {
  try {
    if (stream_)
    stream_->Close();
  } catch (...) {
    // The closing alert is a courtesy; the socket closes either way.
  }
}

// Turns the TLS error being handled into the client's exception.
void TlsChannel::Translate(Raiser raise, const char* call) {
  try {
    throw;
  } catch (const tls::TlsError& error) {
    switch (error.GetKind()) {
      case tls::TlsError::Kind::Socket:
        mail::Fail(raise, SmtpFailure::Winsockets, {}, static_cast<std::uint32_t>(error.SocketError()));
      case tls::TlsError::Kind::Disconnected:
        mail::Fail(raise, SmtpFailure::Protocol, "Server disconnected unexpectedly", 0);
      default:
        mail::Fail(raise, SmtpFailure::SecureChannel, call, error.Status() ? error.Status() : tls::kStatusProtocolFailure);
    }
  }
}

std::unique_ptr<TlsChannel> TlsChannel::Start(int socket, const std::string& host, const std::string& caFile,
                                              std::uint32_t timeoutMs, Raiser raise) {
  tls::ClientOptions options;
  options.hostName = host;
  options.caFile = caFile;
  options.handshakeTimeoutMs = timeoutMs;
  try {
    return std::unique_ptr<TlsChannel>(new TlsChannel(tls::ClientStream::Open(socket, options), timeoutMs, raise));
  } catch (const tls::TlsError&) {
    Translate(raise, "InitializeSecurityContext");
  }
}

void TlsChannel::Send(const char* data, std::size_t length, bool ignoreErrors) {
  try {
    stream_->Write(data, length, timeoutMs_);
  } catch (const tls::TlsError&) {
    if (!ignoreErrors) Translate(raise_, "EncryptMessage");
  }
}

long TlsChannel::Receive(char* buffer, std::size_t size) {
  try {
    return static_cast<long>(stream_->Read(buffer, size, timeoutMs_));
  } catch (const tls::TlsError&) {
    Translate(raise_, "DecryptMessage");
  }
}

}  // namespace korvane::mail
