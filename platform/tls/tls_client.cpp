#include "platform/tls/tls_client.h"

#include <arpa/inet.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <mutex>

#include "platform/net/net.h"

namespace korvane::tls {

TlsError::TlsError(Kind kind, std::string message, std::uint32_t status, int socketError)
    : Exception(std::move(message)), kind_(kind), status_(status), socketError_(socketError) {}
TlsError::~TlsError() = default;

struct ClientCertificate::Parts {
  EVP_PKEY* key = nullptr;
  X509* certificate = nullptr;
  STACK_OF(X509)* chain = nullptr;
  ~Parts() {
    EVP_PKEY_free(key);
    X509_free(certificate);
    sk_X509_pop_free(chain, X509_free);
  }
};

namespace {

// Clears OpenSSL's error queue when an operation ends, however it ends.
struct ErrorQueueGuard {
  ErrorQueueGuard() { ERR_clear_error(); }
  ~ErrorQueueGuard() { ERR_clear_error(); }
};

[[noreturn]] void RaiseCertificate() {
  throw TlsError(TlsError::Kind::Certificate, "the client certificate cannot be read");
}

bool ParsePkcs12(std::span<const std::uint8_t> bytes, const std::string& password, ClientCertificate::Parts& parts) {
  BIO* memory = BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size()));
  if (!memory) return false;
  PKCS12* bundle = d2i_PKCS12_bio(memory, nullptr);
  BIO_free(memory);
  if (!bundle) return false;
  const bool parsed = PKCS12_parse(bundle, password.c_str(), &parts.key, &parts.certificate, &parts.chain) == 1;
  PKCS12_free(bundle);
  return parsed && parts.key && parts.certificate;
}

}  // namespace

std::shared_ptr<ClientCertificate> ClientCertificate::FromPkcs12(std::span<const std::uint8_t> bytes,
                                                                const std::string& password) {
  ErrorQueueGuard errors;
  if (bytes.empty() || bytes.size() > 1u << 24) RaiseCertificate();
  auto parts = std::make_unique<Parts>();
  if (!ParsePkcs12(bytes, password, *parts)) {
    // Bundles exported by older systems use ciphers of the legacy provider;
    // try once more with it loaded (once, next to the default one, until exit).
    static OSSL_PROVIDER* legacy = [] {
      OSSL_PROVIDER* loaded = OSSL_PROVIDER_try_load(nullptr, "legacy", 1);
      if (loaded) std::atexit([] { OSSL_PROVIDER_unload(legacy); });
      return loaded;
    }();
    parts = std::make_unique<Parts>();
    if (!ParsePkcs12(bytes, password, *parts)) RaiseCertificate();
  }
  return std::shared_ptr<ClientCertificate>(new ClientCertificate(std::move(parts)));
}

ClientCertificate::ClientCertificate(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
ClientCertificate::~ClientCertificate() = default;

namespace {

/// Follows the TLS record framing of the bytes read, so that a closed
/// connection can be told apart: between records, or inside one.
class RecordTracker {
 public:
  void Feed(const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
      if (bodyLeft_ > 0) {
        const std::size_t take = std::min(size, bodyLeft_);
        bodyLeft_ -= take;
        data += take;
        size -= take;
        continue;
      }
      header_[headerGot_++] = *data++;
      --size;
      if (headerGot_ == sizeof header_) {
        bodyLeft_ = static_cast<std::size_t>(header_[3]) << 8 | header_[4];
        headerGot_ = 0;
      }
    }
  }
  bool AtBoundary() const { return headerGot_ == 0 && bodyLeft_ == 0; }

 private:
  std::uint8_t header_[5] = {};
  std::size_t headerGot_ = 0;
  std::size_t bodyLeft_ = 0;
};

using Clock = std::chrono::steady_clock;

}  // namespace

struct ClientStream::State {
  int socket = -1;
  SSL_CTX* context = nullptr;
  SSL* ssl = nullptr;
  RecordTracker records;
  bool peerClosed = false;  // a read found the end of the connection
  int socketErrno = 0;      // the last failed socket call's errno
  std::uint64_t socketReads = 0;

  ~State() {
    SSL_free(ssl);  // frees the BIO too
    SSL_CTX_free(context);
    if (socket >= 0) ::close(socket);
  }
};

namespace {

using State = ClientStream::State;

// The socket BIO of our own: sends never raise SIGPIPE, reads feed the record
// tracker and are counted.
int BioWrite(BIO* bio, const char* data, size_t size, size_t* written) {
  auto* state = static_cast<State*>(BIO_get_data(bio));
  BIO_clear_retry_flags(bio);
  const long n = winsock::SendNoSignal(state->socket, data, size);
  if (n >= 0) {
    *written = static_cast<size_t>(n);
    return 1;
  }
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) BIO_set_retry_write(bio);
  else state->socketErrno = errno;
  return 0;
}

int BioRead(BIO* bio, char* data, size_t size, size_t* got) {
  auto* state = static_cast<State*>(BIO_get_data(bio));
  BIO_clear_retry_flags(bio);
  ++state->socketReads;
  const ssize_t n = ::recv(state->socket, data, size, MSG_DONTWAIT);
  if (n > 0) {
    state->records.Feed(reinterpret_cast<const std::uint8_t*>(data), static_cast<std::size_t>(n));
    *got = static_cast<size_t>(n);
    return 1;
  }
  if (n == 0) state->peerClosed = true;
  else if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) BIO_set_retry_read(bio);
  else state->socketErrno = errno;
  return 0;
}

long BioControl(BIO*, int command, long, void*) { return command == BIO_CTRL_FLUSH ? 1 : 0; }

int BioCreate(BIO* bio) {
  BIO_set_init(bio, 1);
  return 1;
}

BIO_METHOD* SocketMethod() {
  static BIO_METHOD* const method = [] {
    BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "korvane socket");
    BIO_meth_set_write_ex(m, BioWrite);
    BIO_meth_set_read_ex(m, BioRead);
    BIO_meth_set_ctrl(m, BioControl);
    BIO_meth_set_create(m, BioCreate);
    return m;
  }();
  return method;
}

[[noreturn]] void RaiseTimedOut() {
  throw TlsError(TlsError::Kind::Socket, "the peer did not answer in time", 0, kTimedOut);
}

[[noreturn]] void RaiseSocket(int error) {
  const int code = winsock::ErrorFromErrno(error);
  throw TlsError(TlsError::Kind::Socket, "socket error " + std::to_string(code), 0, code);
}

[[noreturn]] void RaiseDisconnected() {
  throw TlsError(TlsError::Kind::Disconnected, "Server disconnected unexpectedly");
}

/// Waits for the socket as OpenSSL asked; throws on a time-out.
void AwaitSocket(const State& state, int sslError, Clock::time_point deadline) {
  pollfd item{state.socket, static_cast<short>(sslError == SSL_ERROR_WANT_WRITE ? POLLOUT : POLLIN), 0};
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) RaiseTimedOut();
    const int ready = ::poll(&item, 1, static_cast<int>(std::min<long long>(left, 1 << 30)));
    if (ready > 0) return;
    if (ready < 0 && errno != EINTR) RaiseSocket(errno);
  }
}

Clock::time_point DeadlineAfter(std::uint32_t timeoutMs) { return Clock::now() + std::chrono::milliseconds(timeoutMs); }

/// The stable status of a refused handshake.
std::uint32_t HandshakeStatus(long verifyResult) {
  switch (verifyResult) {
    case X509_V_OK:
      return kStatusProtocolFailure;
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH:
      return kStatusWrongHostName;
    case X509_V_ERR_CERT_HAS_EXPIRED:
    case X509_V_ERR_CERT_NOT_YET_VALID:
      return kStatusCertificateExpired;
    default:
      return kStatusUntrustedChain;
  }
}

void Configure(State& state, const ClientOptions& options) {
  state.context = SSL_CTX_new(TLS_client_method());
  if (!state.context) throw TlsError(TlsError::Kind::Handshake, "no TLS context", kStatusProtocolFailure);
  SSL_CTX_set_min_proto_version(state.context, TLS1_2_VERSION);
  SSL_CTX_set_verify(state.context, SSL_VERIFY_PEER, nullptr);
  const bool roots = options.caFile.empty() ? SSL_CTX_set_default_verify_paths(state.context) == 1
                                            : SSL_CTX_load_verify_locations(state.context, options.caFile.c_str(),
                                                                            nullptr) == 1;
  if (!roots)
    throw TlsError(TlsError::Kind::Handshake, "the trusted roots cannot be loaded", kStatusUntrustedChain);
  if (const auto& certificate = options.certificate) {
    const auto& parts = certificate->Get();
    if (SSL_CTX_use_certificate(state.context, parts.certificate) != 1 ||
        SSL_CTX_use_PrivateKey(state.context, parts.key) != 1)
      RaiseCertificate();
    for (int i = 0; parts.chain && i < sk_X509_num(parts.chain); ++i)
      SSL_CTX_add1_chain_cert(state.context, sk_X509_value(parts.chain, i));
  }
  state.ssl = SSL_new(state.context);
  BIO* bio = state.ssl ? BIO_new(SocketMethod()) : nullptr;
  if (!bio) throw TlsError(TlsError::Kind::Handshake, "no TLS session", kStatusProtocolFailure);
  BIO_set_data(bio, &state);
  SSL_set_bio(state.ssl, bio, bio);
  // The peer must carry the name we asked for: a host name (also sent as SNI)
  // or an address literal.
  in6_addr literal{};
  const bool isAddress = inet_pton(AF_INET, options.hostName.c_str(), &literal) == 1 ||
                         inet_pton(AF_INET6, options.hostName.c_str(), &literal) == 1;
  X509_VERIFY_PARAM* check = SSL_get0_param(state.ssl);
  const bool named = isAddress ? X509_VERIFY_PARAM_set1_ip_asc(check, options.hostName.c_str()) == 1
                               : !options.hostName.empty() &&
                                     SSL_set_tlsext_host_name(state.ssl, options.hostName.c_str()) == 1 &&
                                     SSL_set1_host(state.ssl, options.hostName.c_str()) == 1;
  if (!named) throw TlsError(TlsError::Kind::Handshake, "no host name to verify", kStatusWrongHostName);
}

}  // namespace

ClientStream::ClientStream(std::unique_ptr<State> state) : state_(std::move(state)) {}
ClientStream::~ClientStream() = default;

std::unique_ptr<ClientStream> ClientStream::Open(int socket, const ClientOptions& options) {
  ErrorQueueGuard errors;
  auto state = std::make_unique<State>();
  state->socket = socket;
  if (!winsock::SetNonBlocking(socket)) RaiseSocket(errno);
  Configure(*state, options);
  const auto deadline = DeadlineAfter(options.handshakeTimeoutMs);
  for (;;) {
    const int result = SSL_connect(state->ssl);
    if (result == 1) break;
    const int error = SSL_get_error(state->ssl, result);
    if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
      AwaitSocket(*state, error, deadline);
      continue;
    }
    const long verified = SSL_get_verify_result(state->ssl);
    if (verified != X509_V_OK)
      throw TlsError(TlsError::Kind::Handshake, X509_verify_cert_error_string(verified), HandshakeStatus(verified));
    if (state->socketErrno != 0) RaiseSocket(state->socketErrno);
    if (state->peerClosed) RaiseDisconnected();
    throw TlsError(TlsError::Kind::Handshake, "the TLS handshake failed", kStatusProtocolFailure);
  }
  return std::unique_ptr<ClientStream>(new ClientStream(std::move(state)));
}

std::size_t ClientStream::Read(void* buffer, std::size_t size, std::uint32_t timeoutMs) {
  if (size == 0) return 0;
  if (!state_->ssl) return 0;
  ErrorQueueGuard errors;
  const auto deadline = DeadlineAfter(timeoutMs);
  for (;;) {
    std::size_t got = 0;
    const int result = SSL_read_ex(state_->ssl, buffer, size, &got);
    if (result == 1) return got;
    const int error = SSL_get_error(state_->ssl, result);
    if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
      AwaitSocket(*state_, error, deadline);
      continue;
    }
    if (error == SSL_ERROR_ZERO_RETURN) return 0;  // the peer's closing alert
    if (state_->socketErrno != 0) RaiseSocket(state_->socketErrno);
    if (state_->peerClosed) {
      if (state_->records.AtBoundary()) return 0;
      RaiseDisconnected();
    }
    throw TlsError(TlsError::Kind::Record, "a TLS record could not be read", kStatusProtocolFailure);
  }
}

void ClientStream::Write(const void* data, std::size_t size, std::uint32_t timeoutMs) {
  if (size == 0) return;
  if (!state_->ssl) RaiseSocket(ENOTCONN);
  ErrorQueueGuard errors;
  const auto deadline = DeadlineAfter(timeoutMs);
  for (;;) {
    std::size_t written = 0;
    const int result = SSL_write_ex(state_->ssl, data, size, &written);
    if (result == 1) return;
    const int error = SSL_get_error(state_->ssl, result);
    if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
      AwaitSocket(*state_, error, deadline);
      continue;
    }
    if (state_->socketErrno != 0) RaiseSocket(state_->socketErrno);
    if (state_->peerClosed) RaiseDisconnected();
    throw TlsError(TlsError::Kind::Record, "a TLS record could not be written", kStatusProtocolFailure);
  }
}

void ClientStream::Close() {
  if (state_->ssl) {
    ErrorQueueGuard errors;
    SSL_shutdown(state_->ssl);  // queues our closing alert; the peer's is not awaited
    SSL_free(state_->ssl);
    state_->ssl = nullptr;
  }
  if (state_->socket >= 0) {
    ::close(state_->socket);
    state_->socket = -1;
  }
}

std::uint64_t ClientStream::SocketReads() const { return state_->socketReads; }

}  // namespace korvane::tls
