#pragma once
// Certificates made at test time through OpenSSL, and a TLS server on
// 127.0.0.1 that runs one scripted connection on a thread.
#include <arpa/inet.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace korvane::tls::testing {

/// A key and the certificate issued for it.
struct Identity {
  std::shared_ptr<EVP_PKEY> key;
  std::shared_ptr<X509> certificate;
};

inline void AddExtension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  X509_add_ext(certificate, extension, -1);
  X509_EXTENSION_free(extension);
}

/// A certificate for the name (a CA when issuer is null, else signed by it),
/// valid from fromDays to toDays around now.
inline Identity Issue(const std::string& name, const Identity* issuer, long fromDays = -1, long toDays = 30) {
  Identity made;
  made.key.reset(EVP_EC_gen("P-256"), EVP_PKEY_free);
  made.certificate.reset(X509_new(), X509_free);
  X509* c = made.certificate.get();
  X509_set_version(c, 2);
  static std::atomic<long> serial{1};
  ASN1_INTEGER_set(X509_get_serialNumber(c), serial++);
  X509_gmtime_adj(X509_getm_notBefore(c), fromDays * 86400);
  X509_gmtime_adj(X509_getm_notAfter(c), toDays * 86400);
  X509_set_pubkey(c, made.key.get());
  X509_NAME_add_entry_by_txt(X509_get_subject_name(c), "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(name.c_str()), -1, -1, 0);
  X509* signer = issuer ? issuer->certificate.get() : c;
  X509_set_issuer_name(c, X509_get_subject_name(signer));
  if (!issuer) {
    AddExtension(c, signer, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(c, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    AddExtension(c, signer, NID_subject_alt_name, ("DNS:" + name).c_str());
  }
  X509_sign(c, issuer ? issuer->key.get() : made.key.get(), EVP_sha256());
  return made;
}

inline void WritePem(const Identity& identity, const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "w");
  PEM_write_X509(file, identity.certificate.get());
  std::fclose(file);
}

inline std::vector<std::uint8_t> Pkcs12Bytes(const Identity& identity, const std::string& password) {
  PKCS12* bundle = PKCS12_create(password.c_str(), "client", identity.key.get(), identity.certificate.get(),
                                 nullptr, 0, 0, 0, 0, 0);
  unsigned char* der = nullptr;
  const int length = i2d_PKCS12(bundle, &der);
  std::vector<std::uint8_t> bytes(der, der + length);
  OPENSSL_free(der);
  PKCS12_free(bundle);
  return bytes;
}

/// A TCP socket listening on 127.0.0.1, on a free port that it answers.
inline int ListenOnLoopback(std::uint16_t& port) {
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(listener, reinterpret_cast<sockaddr*>(&where), sizeof where);
  socklen_t length = sizeof where;
  getsockname(listener, reinterpret_cast<sockaddr*>(&where), &length);
  port = ntohs(where.sin_port);
  listen(listener, 4);
  return listener;
}

/// Accepts one connection on 127.0.0.1 and runs the script on it after the
/// handshake (tls) or on the raw socket (silent servers).
class TestServer {
 public:
  using Script = std::function<void(SSL* ssl, int fd)>;

  TestServer(const Identity* identity, const Identity* clientCa, Script script) {
    listener_ = ListenOnLoopback(port);
    if (!identity) return;  // accepts in the kernel's backlog only, and stays silent
    context_ = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(context_, identity->certificate.get());
    SSL_CTX_use_PrivateKey(context_, identity->key.get());
    SSL_CTX_set_num_tickets(context_, 0);
    if (clientCa) {
      SSL_CTX_set_verify(context_, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
      X509_STORE_add_cert(SSL_CTX_get_cert_store(context_), clientCa->certificate.get());
    }
    thread_ = std::thread([this, script = std::move(script)] {
      const int fd = accept(listener_, nullptr, nullptr);
      if (fd < 0) return;
      SSL* ssl = SSL_new(context_);
      SSL_set_fd(ssl, fd);
      handshakeOk = SSL_accept(ssl) == 1;
      if (handshakeOk && script) script(ssl, fd);
      SSL_free(ssl);
      close(fd);
    });
  }
  ~TestServer() {
    if (thread_.joinable()) {
      shutdown(listener_, SHUT_RDWR);
      thread_.join();
    }
    close(listener_);
    SSL_CTX_free(context_);
  }
  void Join() { thread_.join(); }

  /// Writes one record but sends only its first half, then closes.
  static void SendHalfRecord(SSL* ssl, int fd, const std::string& data) {
    BIO* memory = BIO_new(BIO_s_mem());
    SSL_set0_wbio(ssl, memory);
    SSL_write(ssl, data.data(), static_cast<int>(data.size()));
    char* bytes = nullptr;
    const long length = BIO_get_mem_data(memory, &bytes);
    send(fd, bytes, static_cast<std::size_t>(length / 2), MSG_NOSIGNAL);
  }

  std::uint16_t port = 0;
  std::atomic<bool> handshakeOk{false};

 private:
  int listener_ = -1;
  SSL_CTX* context_ = nullptr;
  std::thread thread_;
};

}  // namespace korvane::tls::testing
