#pragma once
// An SMTP server on 127.0.0.1 for the client tests: answers from rules, can
// speak TLS from the start or after STARTTLS, and records what it receives.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/tls/tests/test_pki.h"

namespace korvane::mail::testing {

class SmtpTestServer {
 public:
  class Connection {
   public:
    void Send(const std::string& text) { Write(text + "\r\n"); }
    void Write(const std::string& bytes) {
      if (ssl) SSL_write(ssl, bytes.data(), static_cast<int>(bytes.size()));
      else if (::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) < 0) return;
    }
    /// The next line without its CR LF; false when the client closed.
    bool ReadLine(std::string& line) {
      for (;;) {
        if (const auto end = pending.find("\r\n"); end != std::string::npos) {
          line = pending.substr(0, end);
          pending.erase(0, end + 2);
          return true;
        }
        char chunk[4096];
        const int got = ssl ? SSL_read(ssl, chunk, sizeof chunk) : static_cast<int>(::recv(fd, chunk, sizeof chunk, 0));
        if (got <= 0) return false;
        pending.append(chunk, static_cast<std::size_t>(got));
      }
    }
    bool StartTls(SSL_CTX* context) {
      ssl = SSL_new(context);
      SSL_set_fd(ssl, fd);
      return SSL_accept(ssl) == 1;
    }

    int fd = -1;
    SSL* ssl = nullptr;
    std::string pending;
    bool secure() const { return ssl != nullptr; }
  };

  struct Rules {
    bool implicitTls = false;
    std::string greeting = "220 mail.test ready";
    std::string ehlo = "250-mail.test\r\n250 8BITMIME";
    std::string ehloAfterTls = "250-mail.test\r\n250 AUTH PLAIN LOGIN";
    std::deque<std::string> authReplies;  // to AUTH and each answer of the client, in order
    std::deque<std::string> rcptReplies;  // to each RCPT; "250 ok" when none is left
    /// Sees each command line first; true when it answered it itself.
    std::function<bool(Connection&, const std::string&)> hook;
  };

  SmtpTestServer(Rules rules, const tls::testing::Identity* identity) : rules_(std::move(rules)) {
    listener_ = tls::testing::ListenOnLoopback(port);
    if (identity) {
      context_ = SSL_CTX_new(TLS_server_method());
      SSL_CTX_use_certificate(context_, identity->certificate.get());
      SSL_CTX_use_PrivateKey(context_, identity->key.get());
      SSL_CTX_set_num_tickets(context_, 0);
    }
    thread_ = std::thread([this] { Serve(); });
  }
  ~SmtpTestServer() {
    shutdown(listener_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    close(listener_);
    if (context_) SSL_CTX_free(context_);
  }

  std::string Address() const { return "localhost:" + std::to_string(port); }
  /// Waits for the session to end; then the records below are complete.
  void Join() {
    if (thread_.joinable()) thread_.join();
  }

  std::uint16_t port = 0;
  std::vector<std::string> commands;  // every line outside DATA, in order
  std::string data;                   // the DATA lines, each with its CR LF, without the final "."
  bool tlsUsed = false;

 private:
  void Serve() {
    // OpenSSL writes to a peer that may have gone: the signal that would
    // raise stays blocked (and pending) on this thread alone.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    Connection c;
    c.fd = accept(listener_, nullptr, nullptr);
    if (c.fd < 0) return;
    if (rules_.implicitTls && !c.StartTls(context_)) return Close(c);
    if (!rules_.greeting.empty()) c.Send(rules_.greeting);
    bool inAuth = false;
    std::string line;
    while (c.ReadLine(line)) {
      commands.push_back(line);
      if (rules_.hook && rules_.hook(c, line)) continue;
      const std::string verb = line.substr(0, line.find(' '));
      if (inAuth || verb == "AUTH") {
        const std::string reply = Next(rules_.authReplies, "235 ok");
        inAuth = reply.rfind("334", 0) == 0;
        c.Send(reply);
      } else if (verb == "EHLO") {
        c.Send(c.secure() ? rules_.ehloAfterTls : rules_.ehlo);
      } else if (verb == "HELO") {
        c.Send("250 mail.test");
      } else if (verb == "STARTTLS") {
        c.Send("220 go ahead");
        if (!c.StartTls(context_)) return Close(c);
      } else if (verb == "MAIL") {
        c.Send("250 ok");
      } else if (verb == "RCPT") {
        c.Send(Next(rules_.rcptReplies, "250 ok"));
      } else if (verb == "DATA") {
        c.Send("354 go ahead");
        while (c.ReadLine(line) && line != ".") data += line + "\r\n";
        c.Send("250 queued");
      } else if (verb == "QUIT") {
        c.Send("221 bye");
        break;
      } else {
        c.Send("500 unknown");
      }
    }
    Close(c);
  }
  void Close(Connection& c) {
    tlsUsed = c.secure();
    if (c.ssl) {
      SSL_shutdown(c.ssl);
      SSL_free(c.ssl);
    }
    close(c.fd);
  }
  static std::string Next(std::deque<std::string>& replies, const char* otherwise) {
    if (replies.empty()) return otherwise;
    std::string reply = replies.front();
    replies.pop_front();
    return reply;
  }

  Rules rules_;
  int listener_ = -1;
  SSL_CTX* context_ = nullptr;
  std::thread thread_;
};

}  // namespace korvane::mail::testing
