#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "foundation/core/api.h"
#include "foundation/core/exception.h"
#include "foundation/core/guid.h"
#include "foundation/core/interface.h"

namespace korvane::tls {
class ClientCertificate;
class ClientStream;
}  // namespace korvane::tls

namespace korvane::executor {

/// A blocking TLS connection to one host and port, optionally with a client
/// certificate. The identifier is shared with the mail server object: a
/// checked cast goes by C++ type.
class KORVANE_API ISslServer : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{221BF291-546E-4E61-8436-A6D510572077}");
  /// "host:port"; the same as ConnectWithCertificate without a certificate.
  virtual void Connect(const std::string& address) = 0;
  /// Connects and completes the handshake, presenting the PKCS#12 file's
  /// certificate when a file is named. Every failure raises.
  virtual void ConnectWithCertificate(const std::string& address, const std::string& certificateFile,
                                      const std::string& password) = 0;
  virtual int Send(const void* buffer, int length) = 0;
  /// Sends the stream from its position in pieces of 4096 bytes; the total.
  virtual int SendStream(std::istream& stream) = 0;
  /// Up to count bytes; 0 when the peer ended the session.
  virtual int Receive(void* buffer, int count) = 0;
  /// Up to count bytes, asked for in pieces of at most 4096, into the stream.
  virtual int ReceiveStream(std::ostream& stream, int count) = 0;
  virtual void Disconnect() = 0;
};

KORVANE_DECLARE_EXCEPTION(ETCPSSLException, Exception);
KORVANE_DECLARE_EXCEPTION(ETCPSSLProtocol, ETCPSSLException);
KORVANE_DECLARE_EXCEPTION(ETCPSSLInvalidAddress, ETCPSSLException);
KORVANE_DECLARE_EXCEPTION(ETCPSSLCertification, ETCPSSLException);

/// "A socket error %d occurred."; Code() is the WinSock number.
class KORVANE_API ETCPSSLWinsockets : public ETCPSSLException {
 public:
  explicit ETCPSSLWinsockets(int code);
  ~ETCPSSLWinsockets() override;
  int Code() const { return code_; }

 private:
  int code_;
};

/// "SSPI: %s failed with error 0x%.8x"; Status() is the status.
class KORVANE_API ETCPSSLSecureChannel : public ETCPSSLException {
 public:
  ETCPSSLSecureChannel(const std::string& call, std::uint32_t status);
  ~ETCPSSLSecureChannel() override;
  std::uint32_t Status() const { return status_; }

 private:
  std::uint32_t status_;
};

/// The TLS client of the push sender. Peers are always verified, against the
/// system's roots or the CA file, and against the host name of the address.
class KORVANE_API CTCPSSLServer : public ISslServer {
 public:
  static constexpr std::uint32_t kDefaultConnectTimeoutMs = 30000;
  static constexpr std::uint32_t kDefaultReadTimeoutMs = 60000;
  static constexpr int kPiece = 4096;

  CTCPSSLServer();
  ~CTCPSSLServer() override;

  void Connect(const std::string& address) override;
  void ConnectWithCertificate(const std::string& address, const std::string& certificateFile,
                              const std::string& password) override;
  int Send(const void* buffer, int length) override;
  int SendStream(std::istream& stream) override;
  int Receive(void* buffer, int count) override;
  int ReceiveStream(std::ostream& stream, int count) override;
  void Disconnect() override;

  /// PEM file of the roots to trust in place of the system's (empty: system).
  void SetCAFile(const std::string& path) { caFile_ = path; }
  /// Milliseconds for the connect with its handshake, and for each read or
  /// write; a silent peer ends in ETCPSSLWinsockets 10060.
  void SetTimeouts(std::uint32_t connectMs, std::uint32_t readMs);

 private:
  std::string caFile_;
  std::uint32_t connectTimeoutMs_ = kDefaultConnectTimeoutMs;
  std::uint32_t readTimeoutMs_ = kDefaultReadTimeoutMs;
  std::shared_ptr<tls::ClientCertificate> certificate_;
  std::unique_ptr<tls::ClientStream> stream_;
};

/// A new client, handed out as its interface.
KORVANE_API std::shared_ptr<ISslServer> CreateTCPSSLServer();

}  // namespace korvane::executor
