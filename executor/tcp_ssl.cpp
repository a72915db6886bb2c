#include "executor/tcp_ssl.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <istream>
#include <iterator>
#include <ostream>
#include <vector>

#include "foundation/core/format.h"
#include "platform/net/net.h"
#include "platform/tls/tls_client.h"

namespace korvane::executor {

KORVANE_DEFINE_EXCEPTION(ETCPSSLException);
KORVANE_DEFINE_EXCEPTION(ETCPSSLProtocol);
KORVANE_DEFINE_EXCEPTION(ETCPSSLInvalidAddress);
KORVANE_DEFINE_EXCEPTION(ETCPSSLCertification);

ETCPSSLWinsockets::ETCPSSLWinsockets(int code)
    : ETCPSSLException(Format("A socket error %d occurred.", code)), code_(code) {}
ETCPSSLWinsockets::~ETCPSSLWinsockets() = default;

ETCPSSLSecureChannel::ETCPSSLSecureChannel(const std::string& call, std::uint32_t status)
    : ETCPSSLException(Format("SSPI: %s failed with error 0x%.8x", call.c_str(), status)), status_(status) {}
ETCPSSLSecureChannel::~ETCPSSLSecureChannel() = default;

namespace {

constexpr std::streamsize kLargestCertificateFile = 1 << 20;

[[noreturn]] void RaiseCertification(const std::string& file) {
  throw ETCPSSLCertification(Format("The certification is invalid (%s)", file.c_str()));
}

[[noreturn]] void RaiseDisconnected() { throw ETCPSSLProtocol("SMTP: Server disconnected unexpectedly"); }

/// The layer's failure as this class's exception; call is the SSPI step a
/// record failure stands for.
[[noreturn]] void RaiseMapped(const tls::TlsError& e, const char* call, const std::string& certificateFile) {
  switch (e.GetKind()) {
    case tls::TlsError::Kind::Socket:
      throw ETCPSSLWinsockets(e.SocketError());
    case tls::TlsError::Kind::Handshake:
      throw ETCPSSLSecureChannel("InitializeSecurityContext", e.Status());
    case tls::TlsError::Kind::Disconnected:
      RaiseDisconnected();
    case tls::TlsError::Kind::Certificate:
      RaiseCertification(certificateFile);
    case tls::TlsError::Kind::Record:
      break;
  }
  throw ETCPSSLSecureChannel(call, e.Status());
}

std::shared_ptr<tls::ClientCertificate> LoadCertificate(const std::string& file, const std::string& password) {
  std::ifstream in(file, std::ios::binary);
  if (!in) RaiseCertification(file);
  std::vector<std::uint8_t> bytes;
  bytes.resize(static_cast<std::size_t>(kLargestCertificateFile) + 1);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  const auto got = in.gcount();
  if (got <= 0 || got > kLargestCertificateFile || in.bad()) RaiseCertification(file);
  bytes.resize(static_cast<std::size_t>(got));
  try {
    return tls::ClientCertificate::FromPkcs12(bytes, password);
  } catch (const tls::TlsError&) {
    RaiseCertification(file);
  }
}

/// A decimal port in 1..65535, or 0.
std::uint16_t ParsePort(const std::string& text) {
  if (text.empty() || text.size() > 5 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  const int port = std::stoi(text);
  return port >= 1 && port <= 65535 ? static_cast<std::uint16_t>(port) : 0;
}

}  // namespace

CTCPSSLServer::CTCPSSLServer() = default;
CTCPSSLServer::~CTCPSSLServer() { Disconnect(); }

void CTCPSSLServer::SetTimeouts(std::uint32_t connectMs, std::uint32_t readMs) {
  connectTimeoutMs_ = connectMs;
  readTimeoutMs_ = readMs;
}

void CTCPSSLServer::Connect(const std::string& address) { ConnectWithCertificate(address, "", ""); }

void CTCPSSLServer::ConnectWithCertificate(const std::string& address, const std::string& certificateFile,
                                           const std::string& password) {
  Disconnect();
  if (!certificateFile.empty()) certificate_ = LoadCertificate(certificateFile, password);

  // The host is resolved before the port is looked at.
  if (address.empty()) throw ETCPSSLWinsockets(winsock::WSAHOST_NOT_FOUND);
  const std::size_t colon = address.find(':');
  const std::string host = address.substr(0, colon);
  std::uint32_t ip = 0;
  if (const int error = winsock::ResolveIPv4(host, ip)) throw ETCPSSLWinsockets(error);
  const std::uint16_t port = colon == std::string::npos ? 0 : ParsePort(address.substr(colon + 1));
  if (port == 0) throw ETCPSSLInvalidAddress("Invalid address");

  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_TCP);
  if (fd < 0) throw ETCPSSLWinsockets(winsock::ErrorFromErrno(errno));
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = ip;
  int error = 0;
  if (winsock::ConnectCancellable(fd, to, nullptr, connectTimeoutMs_, error) != winsock::ConnectResult::Connected) {
    ::close(fd);
    throw ETCPSSLWinsockets(error);
  }
  tls::ClientOptions options;
  options.hostName = host;
  options.caFile = caFile_;
  options.certificate = certificate_;
  options.handshakeTimeoutMs = connectTimeoutMs_;
  try {
    stream_ = tls::ClientStream::Open(fd, options);
  } catch (const tls::TlsError& e) {
    RaiseMapped(e, "InitializeSecurityContext", certificateFile);
  }
}

int CTCPSSLServer::Send(const void* buffer, int length) {
  if (!stream_) throw ETCPSSLWinsockets(winsock::WSAENOTCONN);
  if (length <= 0) return 0;
  try {
    stream_->Write(buffer, static_cast<std::size_t>(length), readTimeoutMs_);
  } catch (const tls::TlsError& e) {
    RaiseMapped(e, "EncryptMessage", "");
  }
  return length;
}

int CTCPSSLServer::SendStream(std::istream& stream) {
  char piece[kPiece];
  int total = 0;
  for (;;) {
    stream.read(piece, kPiece);
    const auto got = static_cast<int>(stream.gcount());
    if (got <= 0) break;
    total += Send(piece, got);
  }
  return total;
}

int CTCPSSLServer::Receive(void* buffer, int count) {
  if (!stream_) return -1;  // as a read on no socket
  if (count <= 0) return 0;
  try {
    return static_cast<int>(stream_->Read(buffer, static_cast<std::size_t>(count), readTimeoutMs_));
  } catch (const tls::TlsError& e) {
    RaiseMapped(e, "DecryptMessage", "");
  }
}

int CTCPSSLServer::ReceiveStream(std::ostream& stream, int count) {
  char piece[kPiece];
  int total = 0;
  while (total < count) {
    const int got = Receive(piece, std::min(kPiece, count - total));
    if (got <= 0) break;
    stream.write(piece, got);
    total += got;
  }
  return total;
}

void CTCPSSLServer::Disconnect() {
  if (stream_) stream_->Close();
  stream_.reset();
  certificate_.reset();  // the key lives no longer than the connection
}

std::shared_ptr<ISslServer> CreateTCPSSLServer() { return std::make_shared<CTCPSSLServer>(); }

}  // namespace korvane::executor
