// TQelXMLWriter: writes an indented XML text file element by element.
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <limits>

#include "foundation/core/format.h"
#include "foundation/core/variant.h"
#include "foundation/codecs/xml_tree.h"

namespace korvane {
namespace {

constexpr std::string_view LineEnd = "\r\n";

void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '>': out += "&gt;"; break;
      case '<': out += "&lt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
}

void AppendAttribute(std::string& out, std::string_view name, std::string_view value) {
  out.append(" ").append(name).append("=\"");
  AppendEscaped(out, value);
  out += '"';
}

class TQelXMLWriter final : public IQelXMLWriter {
 public:
  TQelXMLWriter() = default;
  ~TQelXMLWriter() override;

  std::string BytesToHex(std::span<const std::uint8_t> bytes) const override;
  void WriteIndent() override;
  std::string VariantToHex(const Variant& value) const override;
  void OpenElement(std::string_view name) override;
  void OpenElementWithAttribute(std::string_view name, std::string_view attributeName,
                                std::string_view attributeValue) override;
  void OpenElementWithAttributes(std::string_view name, const TPropertyPairingsAry& pairings) override;
  void CloseElement(std::string_view name) override;
  void WriteElement(std::string_view name, std::string_view value) override;
  void WriteElementWithAttribute(std::string_view name, std::string_view value, std::string_view attributeName,
                                 std::string_view attributeValue) override;
  void StartDocument(std::string_view rootName) override;
  void EndDocument(std::string_view rootName) override;
  void WriteLine(std::string_view text) override;
  std::string GetFileName() const override;
  void SetFileName(std::string_view fileName) override;

 private:
  bool IsOpen() const { return fd_ >= 0; }
  void Close();
  std::string Indent() const { return std::string(depth_ > 0 ? static_cast<size_t>(depth_) : 0, ' '); }
  void Deeper() {
    if (depth_ < std::numeric_limits<std::int32_t>::max()) ++depth_;
  }
  void Shallower() {
    if (depth_ > std::numeric_limits<std::int32_t>::min()) --depth_;
  }
  // Writes the whole text now, so that a failure reaches the caller that caused it.
  void Emit(std::string_view text);
  void RequireOpen() const {
    if (!IsOpen()) throw EInOutError("File not open", 103);
  }

  int fd_ = -1;
  std::int32_t depth_ = 0;
  std::string fileName_;
};

TQelXMLWriter::~TQelXMLWriter() { Close(); }

void TQelXMLWriter::Close() {
  if (IsOpen()) ::close(fd_);
  fd_ = -1;
}

void TQelXMLWriter::Emit(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd_, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      throw EInOutError(Format("Cannot write %s: %s", fileName_.c_str(), std::strerror(error)), error);
    }
    text.remove_prefix(static_cast<size_t>(written));
  }
}

std::string TQelXMLWriter::BytesToHex(std::span<const std::uint8_t> bytes) const {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string text = "0x";
  text.reserve(2 + bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    text += digits[b >> 4];
    text += digits[b & 0x0F];
  }
  return text;
}

void TQelXMLWriter::WriteIndent() {
  RequireOpen();
  Emit(Indent());
}

std::string TQelXMLWriter::VariantToHex(const Variant& value) const {
  return value.Type() == VarType::ByteArray ? BytesToHex(value.AsBytes()) : std::string();
}

void TQelXMLWriter::OpenElement(std::string_view name) { OpenElementWithAttributes(name, {}); }

void TQelXMLWriter::OpenElementWithAttribute(std::string_view name, std::string_view attributeName,
                                             std::string_view attributeValue) {
  OpenElementWithAttributes(name, {{std::string(attributeName), std::string(attributeValue)}});
}

void TQelXMLWriter::OpenElementWithAttributes(std::string_view name, const TPropertyPairingsAry& pairings) {
  if (!IsOpen()) return;
  std::string line = Indent();
  line.append("<").append(name);
  for (const auto& pairing : pairings) AppendAttribute(line, pairing.Name, pairing.Value);
  line.append(">").append(LineEnd);
  Emit(line);
  Deeper();
}

void TQelXMLWriter::CloseElement(std::string_view name) {
  if (!IsOpen()) return;
  Shallower();
  std::string line = Indent();
  line.append("</").append(name).append(">").append(LineEnd);
  Emit(line);
}

void TQelXMLWriter::WriteElement(std::string_view name, std::string_view value) {
  if (!IsOpen()) return;
  std::string line = Indent();
  line.append("<").append(name).append(">");
  AppendEscaped(line, value);
  line.append("</").append(name).append(">").append(LineEnd);
  Emit(line);
}

void TQelXMLWriter::WriteElementWithAttribute(std::string_view name, std::string_view value,
                                              std::string_view attributeName, std::string_view attributeValue) {
  if (!IsOpen()) return;
  std::string line = Indent();
  line.append("<").append(name);
  AppendAttribute(line, attributeName, attributeValue);
  line.append(">");
  AppendEscaped(line, value);
  line.append("</").append(name).append(">").append(LineEnd);
  Emit(line);
}

void TQelXMLWriter::StartDocument(std::string_view rootName) {
  if (!IsOpen()) return;
  Emit("<?xml version=\"1.0\"?>\r\n");
  OpenElement(rootName);
}

void TQelXMLWriter::EndDocument(std::string_view rootName) { CloseElement(rootName); }

void TQelXMLWriter::WriteLine(std::string_view text) {
  RequireOpen();
  std::string line(text);
  line.append(LineEnd);
  Emit(line);
}

std::string TQelXMLWriter::GetFileName() const { return fileName_; }

void TQelXMLWriter::SetFileName(std::string_view fileName) {
  Close();
  fileName_ = std::string(fileName);
  fd_ = ::open(fileName_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) throw Exception(Format("Unable to Create %s", fileName_.c_str()));
}

}  // namespace

IQelXMLWriter::~IQelXMLWriter() = default;

std::shared_ptr<IQelXMLWriter> MakeQelXMLWriterObj() { return std::make_shared<TQelXMLWriter>(); }

}  // namespace korvane
