#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "foundation/core/api.h"
#include "foundation/core/exception.h"

namespace korvane::tls {

/// The status each handshake failure reports, one stable number per cause, so
/// that every TLS user (push sender, mail client) reports the same one.
inline constexpr std::uint32_t kStatusWrongHostName = 0x80090322;  // the certificate names another host
inline constexpr std::uint32_t kStatusUntrustedChain = 0x80090325;  // no trusted root, or a chain that fails
inline constexpr std::uint32_t kStatusProtocolFailure = 0x80090326;  // anything else in the handshake
inline constexpr std::uint32_t kStatusCertificateExpired = 0x80090328;  // outside its validity dates

/// The WinSock number of a time-out.
inline constexpr int kTimedOut = 10060;

/// A TLS failure. Kind says which step failed; Status() is the handshake
/// status above (handshake failures) and SocketError() the WinSock number
/// (socket failures, kTimedOut for a time-out).
class KORVANE_API TlsError : public Exception {
 public:
  enum class Kind {
    Socket,        // the socket failed or a time ran out
    Handshake,     // the peer or its certificate was refused
    Record,        // a record could not be read or written
    Disconnected,  // the peer closed inside a handshake or a record
    Certificate,   // the client certificate could not be loaded
  };
  TlsError(Kind kind, std::string message, std::uint32_t status = 0, int socketError = 0);
  ~TlsError() override;
  Kind GetKind() const { return kind_; }
  std::uint32_t Status() const { return status_; }
  int SocketError() const { return socketError_; }

 private:
  Kind kind_;
  std::uint32_t status_;
  int socketError_;
};

/// A client certificate with its key and chain, parsed from PKCS#12 bytes in
/// memory: nothing is written to disk and the key lives only in this object.
class KORVANE_API ClientCertificate {
 public:
  /// Throws TlsError(Certificate) for bytes that are no PKCS#12, a wrong
  /// password, or a file without a certificate and its key.
  static std::shared_ptr<ClientCertificate> FromPkcs12(std::span<const std::uint8_t> bytes,
                                                      const std::string& password);
  ~ClientCertificate();
  ClientCertificate(const ClientCertificate&) = delete;
  ClientCertificate& operator=(const ClientCertificate&) = delete;

  struct Parts;
  const Parts& Get() const { return *parts_; }

 private:
  explicit ClientCertificate(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts_;
};

struct ClientOptions {
  /// The name the server certificate must carry (DNS name or IP literal);
  /// also sent as SNI when it is a name.
  std::string hostName;
  /// PEM file of trusted roots; empty trusts the system's roots.
  std::string caFile;
  std::shared_ptr<ClientCertificate> certificate;
  /// Milliseconds the handshake may take.
  std::uint32_t handshakeTimeoutMs = 30000;
};

/// A TLS client stream over a connected TCP socket. The peer's certificate is
/// always verified, against the roots and the host name; there is no switch to
/// turn that off.
class KORVANE_API ClientStream {
 public:
  /// Takes the connected socket (closed with the stream, also on failure) and
  /// runs the handshake. Throws TlsError.
  static std::unique_ptr<ClientStream> Open(int socket, const ClientOptions& options);
  ~ClientStream();
  ClientStream(const ClientStream&) = delete;
  ClientStream& operator=(const ClientStream&) = delete;

  /// Up to size decrypted bytes; waits at most timeoutMs for the first.
  /// Answers 0 when the peer ended the session or closed the connection
  /// between records; a close inside a record throws Disconnected, a time-out
  /// Socket with kTimedOut.
  std::size_t Read(void* buffer, std::size_t size, std::uint32_t timeoutMs);
  /// Writes every byte or throws.
  void Write(const void* data, std::size_t size, std::uint32_t timeoutMs);
  /// Sends the closing alert (without waiting for the peer's) and closes.
  void Close();

  /// Reads made on the socket so far (tests: buffered bytes cost none).
  std::uint64_t SocketReads() const;

  struct State;

 private:
  explicit ClientStream(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace korvane::tls
