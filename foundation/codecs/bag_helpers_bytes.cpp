#include "foundation/codecs/bag_helpers_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "foundation/codecs/hex.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/core/trace.h"
#include "foundation/core/variant.h"

namespace korvane {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "<what> "<file>". <system message>" with the error number of the failed call.
[[noreturn]] void ThrowFileError(const char* what, const std::string& name) {
  const int error = errno;
  throw EInOutError(Format("%s \"%s\". %s", what, name.c_str(), std::strerror(error)), error);
}

// Closes its descriptor on every path.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }
  // Closes now so that a failing close is reported.
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

}  // namespace

std::vector<std::uint8_t> VariantToBytes(const Variant& value) {
  if (value.IsEmptyOrNull()) return {};
  if (value.Type() == VarType::ByteArray) return value.AsBytes();
  if (value.Type() == VarType::Array) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(value.Elements().size());
    for (const Variant& element : value.Elements()) bytes.push_back(element.AsByte());
    return bytes;
  }
  throw EConvertError(Format("Could not convert variant of type (%s) into type (%s)", VarTypeName(value.Type()),
                             VarTypeName(VarType::ByteArray)));
}

std::string VariantToHexText(const Variant& value) {
  const std::vector<std::uint8_t> bytes = VariantToBytes(value);
  return "0x" + UpperHex(bytes.data(), bytes.size());
}

Variant StringToVariantArray(std::string_view text) {
  if (text.size() <= 2 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return Variant::Null();
  const std::string_view digits = text.substr(2);
  std::vector<std::uint8_t> bytes(digits.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const int high = HexValue(digits[2 * i]);
    const int low = HexValue(digits[2 * i + 1]);
    if (high < 0 || low < 0) {
      // The position of the bad character in "$" + pair, as the trace has always shown it.
      DebugOut(Format("StringToVariantArray Error %d During Conversion of %s", high < 0 ? 2 : 3,
                      std::string(digits).c_str()));
      break;
    }
    bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return bytes.empty() ? Variant::Null() : Variant::FromBytes(std::move(bytes));
}

Variant BufferToVariantArray(const void* buffer, std::int64_t length) {
  if (length <= 0 || buffer == nullptr) return Variant::Null();
  const auto* begin = static_cast<const std::uint8_t*>(buffer);
  return Variant::FromBytes(std::vector<std::uint8_t>(begin, begin + length));
}

std::vector<std::uint8_t> ReadFileBytes(std::string_view fileName) {
  const std::string name(fileName);
  FileDescriptor file(::open(name.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) ThrowFileError("Cannot open file", name);
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) ThrowFileError("Cannot read file", name);
  if (static_cast<std::uint64_t>(info.st_size) > MaxHelperFileBytes)
    throw EInOutError(Format("File \"%s\" holds %lld bytes, more than %llu", name.c_str(),
                             static_cast<long long>(info.st_size), static_cast<unsigned long long>(MaxHelperFileBytes)),
                      EFBIG);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  std::uint8_t chunk[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(file.Get(), chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      ThrowFileError("Cannot read file", name);
    }
    if (got == 0) break;
    if (bytes.size() + static_cast<std::size_t>(got) > MaxHelperFileBytes)
      throw EInOutError(
          Format("File \"%s\" grew past %llu bytes", name.c_str(), static_cast<unsigned long long>(MaxHelperFileBytes)),
          EFBIG);
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  return bytes;
}

void WriteFileBytes(std::string_view fileName, std::span<const std::uint8_t> bytes) {
  const std::string name(fileName);
  FileDescriptor file(::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (file.Get() < 0) ThrowFileError("Cannot create file", name);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(file.Get(), bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      ThrowFileError("Cannot write file", name);
    }
    done += static_cast<std::size_t>(put);
  }
  if (file.Close() != 0) ThrowFileError("Cannot write file", name);
}

std::string ReadFileToString(std::string_view fileName, bool deleteAfter) {
  return ChainFileErrors("Error Reading From", fileName, [&] {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(fileName);
    std::string text(bytes.begin(), bytes.end());
    text.resize(std::strlen(text.c_str()));
    if (deleteAfter) {
      std::error_code ignored;  // the text was read; a file left behind loses nothing
      std::filesystem::remove(std::filesystem::path(std::string(fileName)), ignored);
    }
    return text;
  });
}

void WriteStringToFile(std::string_view fileName, std::string_view text) {
  ChainFileErrors("WriteStringToFile", fileName, [&] {
    WriteFileBytes(fileName, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  });
}

void WriteVariantBinaryArrayToFile(std::string_view fileName, const Variant& value) {
  ChainFileErrors("WriteVariantBinaryArrayToFile", fileName, [&] { WriteFileBytes(fileName, VariantToBytes(value)); });
}

}  // namespace korvane
