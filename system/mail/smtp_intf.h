#pragma once
// The mail model and the SMTP client's interfaces. Both clients (SMTP and
// SMTPSSL) speak through these; the SMTPSSL server interface is its own.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/guid.h"
#include "foundation/core/interface.h"

namespace korvane::SMTP {

class KORVANE_API ISmtpAddress : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{40DBAE9B-2D69-4358-AC01-09DBDE9604BA}");
  virtual std::string GetName() const = 0;
  virtual std::string GetAddress() const = 0;
  /// "\"name\" <address>", also with an empty name.
  virtual std::string GetFormatted() const = 0;
  virtual void SetName(const std::string& name) = 0;
  virtual void SetAddress(const std::string& address) = 0;
};

/// One MIME part over a readable, seekable stream that the part owns.
class KORVANE_API ISmtpAttachment : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{C1BEFCD7-77F0-49A8-906B-732BDED2D799}");
  virtual std::string GetFileName() const = 0;
  virtual std::string GetCharset() const = 0;
  virtual std::string GetContentType() const = 0;
  /// Keeps the name in lower case; an unset content type is taken from the
  /// system's media types by extension, else application/octet-stream.
  virtual void SetFileName(const std::string& name) = 0;
  virtual void SetCharset(const std::string& charset) = 0;
  virtual void SetContentType(const std::string& contentType) = 0;
  /// Appends name="value" when both are non-blank.
  virtual void AddParameter(const std::string& name, const std::string& value) = 0;
  /// "; " before each parameter, all joined; empty when there is none.
  virtual std::string GetParameters() const = 0;
  /// The stream, positioned at its start position; the part keeps owning it.
  virtual std::istream& GetStream() = 0;
};

using TADDRESSARRAY = std::vector<std::shared_ptr<ISmtpAddress>>;
using TATTACHMENTARRAY = std::vector<std::shared_ptr<ISmtpAttachment>>;

/// Address kinds of AddAddress.
enum : std::uint8_t { akFrom = 0, akTo = 1, akCc = 2, akBcc = 3, akReplyTo = 4, akSender = 5 };

/// Called once per line of a written message; lines come without their CR LF
/// (a line may begin with CR LF, or hold one where a header is folded).
using SmtpLineWriter = std::function<void(const std::string& line)>;

class KORVANE_API ISmtpMessage : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{BF9006DE-EFA4-4B27-9425-56DB50F0EB48}");
  virtual std::string GetSubject() const = 0;
  virtual std::shared_ptr<ISmtpAddress> GetFrom() const = 0;
  /// None when the index is outside the list.
  virtual std::shared_ptr<ISmtpAddress> GetTo(int index) const = 0;
  virtual std::shared_ptr<ISmtpAddress> GetCc(int index) const = 0;
  virtual std::shared_ptr<ISmtpAddress> GetBcc(int index) const = 0;
  virtual std::shared_ptr<ISmtpAddress> GetReplyTo() const = 0;
  virtual std::shared_ptr<ISmtpAddress> GetSender() const = 0;
  virtual std::shared_ptr<ISmtpAttachment> GetBody(int index) const = 0;
  virtual std::shared_ptr<ISmtpAttachment> GetAttachment(int index) const = 0;
  virtual void SetSubject(const std::string& subject) = 0;
  /// Keeps a copy; raises ESmtpInvalidAddress "Invalid address" for none, an
  /// empty address or one holding CR or LF.
  virtual void AddAddress(const std::shared_ptr<ISmtpAddress>& address, std::uint8_t kind) = 0;
  virtual void AddBody(const std::shared_ptr<ISmtpAttachment>& part) = 0;
  virtual void AddAttachment(const std::shared_ptr<ISmtpAttachment>& part) = 0;
  /// Appends "name: value" when the name is non-blank.
  virtual void AddHeader(const std::string& name, const std::string& value) = 0;
  /// Writes the whole message; raises ESmtpInvalidMessage without From or
  /// without any recipient, before any line.
  virtual void WriteTo(const SmtpLineWriter& writer) = 0;
};

class KORVANE_API ISmtpCredentials : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{4FD0CEBA-67EE-4714-9DDF-5977C67F30A1}");
  /// With a forced mechanism: 0 for it, -1 for any other; else the default.
  virtual int GetPriority(const std::string& mechanism, int defaultPriority) const = 0;
  virtual std::string GetUserName() const = 0;
  virtual std::string GetDomain() const = 0;
  virtual std::string GetPassword() const = 0;
};

/// Credentials of a named user (the same operations).
class KORVANE_API ISmtpUserCredentials : public virtual ISmtpCredentials {
 public:
  static constexpr Guid IID = Guid::Parse("{9496113C-1437-4C35-883A-14343A2034CD}");
};

/// Credentials standing for the logon of the running process; the
/// security-package mechanisms accept them. No object of the system offers it.
class KORVANE_API ISmtpLogonCredentials : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{6AD5309E-E92B-4FCB-B023-50AD6167F57B}");
};

class KORVANE_API ISmtpServer : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{221BF291-546E-4E61-8436-A6D510572077}");
  /// server: a host name or dotted IPv4 address, optionally ":port".
  virtual void Connect(const std::string& server, bool implicitTls) = 0;
  virtual void ConnectWithPassword(const std::string& server, const std::string& userName,
                                   const std::string& password, bool implicitTls) = 0;
  virtual void ConnectWithCredentials(const std::string& server, const std::shared_ptr<ISmtpCredentials>& credentials,
                                      bool implicitTls) = 0;
  virtual void SendMessage(const std::shared_ptr<ISmtpMessage>& message) = 0;
  virtual void Disconnect() = 0;
};

}  // namespace korvane::SMTP

namespace korvane::SMTPSSL {

using SMTP::akBcc;
using SMTP::akCc;
using SMTP::akFrom;
using SMTP::akReplyTo;
using SMTP::akSender;
using SMTP::akTo;
using SMTP::ISmtpAddress;
using SMTP::ISmtpAttachment;
using SMTP::ISmtpMessage;
using SMTP::SmtpLineWriter;
using SMTP::TADDRESSARRAY;
using SMTP::TATTACHMENTARRAY;

/// The basic-authentication client: PLAIN or LOGIN from a name and password.
class KORVANE_API ISmtpServer : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{221BF291-546E-4E61-8436-A6D510572077}");
  virtual void Connect(const std::string& server, bool implicitTls) = 0;
  virtual void ConnectWithPassword(const std::string& server, const std::string& userName,
                                   const std::string& password, bool implicitTls) = 0;
  virtual void SendMessage(const std::shared_ptr<ISmtpMessage>& message) = 0;
  virtual void Disconnect() = 0;
};

}  // namespace korvane::SMTPSSL
