#pragma once
// The mail model: addresses, MIME parts and the message that writes itself
// line by line, with fixed boundaries and base64 parts.
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "system/mail/smtp_errors.h"
#include "system/mail/smtp_intf.h"

namespace korvane::mail {

/// The clock that the "Date:" header reads (UTC seconds); tests set their own.
/// An empty function restores the system clock.
KORVANE_API void SetSmtpClock(std::function<std::time_t()> clock);

/// The content type registered for a file extension (".pdf") in the system's
/// media types, or application/octet-stream.
KORVANE_API std::string ContentTypeForExtension(const std::string& extension);

}  // namespace korvane::mail

namespace korvane::SMTP {

class KORVANE_API CSmtpAddress : public ISmtpAddress {
 public:
  CSmtpAddress(std::string name, std::string address);
  ~CSmtpAddress() override;
  std::string GetName() const override { return name_; }
  std::string GetAddress() const override { return address_; }
  std::string GetFormatted() const override;
  void SetName(const std::string& name) override { name_ = name; }
  void SetAddress(const std::string& address) override { address_ = address; }

 private:
  std::string name_;
  std::string address_;
};

class KORVANE_API CSmtpAttachment : public ISmtpAttachment {
 public:
  explicit CSmtpAttachment(std::unique_ptr<std::istream> stream);
  ~CSmtpAttachment() override;
  std::string GetFileName() const override { return fileName_; }
  std::string GetCharset() const override { return charset_; }
  std::string GetContentType() const override { return contentType_; }
  void SetFileName(const std::string& name) override;
  void SetCharset(const std::string& charset) override { charset_ = charset; }
  void SetContentType(const std::string& contentType) override { contentType_ = contentType; }
  void AddParameter(const std::string& name, const std::string& value) override;
  std::string GetParameters() const override;
  std::istream& GetStream() override;

 private:
  std::unique_ptr<std::istream> stream_;
  std::streampos start_;
  std::string fileName_;
  std::string charset_ = "UTF-8";
  std::string contentType_;
  std::vector<std::string> parameters_;
};

class KORVANE_API CSmtpMessage : public ISmtpMessage {
 public:
  explicit CSmtpMessage(mail::Raiser raise = RaiseSmtp);
  ~CSmtpMessage() override;
  std::string GetSubject() const override { return subject_; }
  std::shared_ptr<ISmtpAddress> GetFrom() const override { return from_; }
  std::shared_ptr<ISmtpAddress> GetTo(int index) const override;
  std::shared_ptr<ISmtpAddress> GetCc(int index) const override;
  std::shared_ptr<ISmtpAddress> GetBcc(int index) const override;
  std::shared_ptr<ISmtpAddress> GetReplyTo() const override { return replyTo_; }
  std::shared_ptr<ISmtpAddress> GetSender() const override { return sender_; }
  std::shared_ptr<ISmtpAttachment> GetBody(int index) const override;
  std::shared_ptr<ISmtpAttachment> GetAttachment(int index) const override;
  void SetSubject(const std::string& subject) override { subject_ = subject; }
  void AddAddress(const std::shared_ptr<ISmtpAddress>& address, std::uint8_t kind) override;
  void AddBody(const std::shared_ptr<ISmtpAttachment>& part) override { bodies_.push_back(part); }
  void AddAttachment(const std::shared_ptr<ISmtpAttachment>& part) override { attachments_.push_back(part); }
  void AddHeader(const std::string& name, const std::string& value) override;
  void WriteTo(const SmtpLineWriter& writer) override;

 private:
  void WriteParts(const SmtpLineWriter& writer, const TATTACHMENTARRAY& parts, bool bodies);
  void WriteBase64Lines(const SmtpLineWriter& writer, ISmtpAttachment& part);

  mail::Raiser raise_;
  std::string subject_;
  std::shared_ptr<ISmtpAddress> from_, replyTo_, sender_;
  TADDRESSARRAY to_, cc_, bcc_;
  TATTACHMENTARRAY bodies_, attachments_;
  std::vector<std::string> headers_;
};

KORVANE_API std::shared_ptr<ISmtpAddress> CreateSmtpAddress(const std::string& name, const std::string& address);
KORVANE_API std::shared_ptr<ISmtpAddress> CopySmtpAddress(const std::shared_ptr<ISmtpAddress>& address);
KORVANE_API std::shared_ptr<ISmtpMessage> CreateSmtpMessage();
/// Raises EInOutError when the file cannot be opened.
KORVANE_API std::shared_ptr<ISmtpAttachment> CreateFileAttachment(const std::string& path);
KORVANE_API std::shared_ptr<ISmtpAttachment> CreateTextAttachment(const std::string& text,
                                                                  const std::string& contentType,
                                                                  const std::string& charset);

}  // namespace korvane::SMTP

namespace korvane::SMTPSSL {

using SMTP::CopySmtpAddress;
using SMTP::CreateFileAttachment;
using SMTP::CreateSmtpAddress;
using SMTP::CreateTextAttachment;
using SMTP::CSmtpAddress;
using SMTP::CSmtpAttachment;

/// The message of this client: its address and message errors are this
/// namespace's.
class KORVANE_API CSmtpMessage : public SMTP::CSmtpMessage {
 public:
  CSmtpMessage();
  ~CSmtpMessage() override;
};

KORVANE_API std::shared_ptr<ISmtpMessage> CreateSmtpMessage();

}  // namespace korvane::SMTPSSL
