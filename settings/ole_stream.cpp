#include "settings/ole_stream.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "foundation/core/exception.h"
#include "foundation/core/format.h"

namespace korvane::ole {

IStream::~IStream() = default;
IPersistStream::~IPersistStream() = default;

TMemoryStream::TMemoryStream() = default;
TMemoryStream::TMemoryStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
TMemoryStream::~TMemoryStream() = default;

HRESULT TMemoryStream::Read(void* buffer, std::uint32_t count, std::uint32_t* bytesRead) {
  const std::size_t available = bytes_.size() - std::min(position_, bytes_.size());
  const std::size_t n = std::min<std::size_t>(count, available);
  if (n > 0) {
    if (!buffer) return E_POINTER;
    std::memcpy(buffer, bytes_.data() + position_, n);
  }
  position_ += n;
  if (bytesRead) *bytesRead = static_cast<std::uint32_t>(n);
  return S_OK;
}

HRESULT TMemoryStream::Write(const void* buffer, std::uint32_t count, std::uint32_t* bytesWritten) {
  if (count > 0 && !buffer) return E_POINTER;
  if (position_ + count > bytes_.size()) bytes_.resize(position_ + count);
  if (count > 0) std::memcpy(bytes_.data() + position_, buffer, count);
  position_ += count;
  if (bytesWritten) *bytesWritten = count;
  return S_OK;
}

TFileStream::TFileStream(const std::string& path, Mode mode)
    : file_(std::fopen(path.c_str(), mode == Mode::Read ? "rb" : "wb")) {
  if (!file_) {
    const int error = errno;
    throw EInOutError(Format("Cannot open file \"%s\". %s", path.c_str(), std::strerror(error)), error);
  }
}

TFileStream::~TFileStream() { std::fclose(file_); }

HRESULT TFileStream::Read(void* buffer, std::uint32_t count, std::uint32_t* bytesRead) {
  const std::size_t n = count > 0 ? std::fread(buffer, 1, count, file_) : 0;
  if (bytesRead) *bytesRead = static_cast<std::uint32_t>(n);
  return std::ferror(file_) ? STG_E_READFAULT : S_OK;
}

HRESULT TFileStream::Write(const void* buffer, std::uint32_t count, std::uint32_t* bytesWritten) {
  const std::size_t n = count > 0 ? std::fwrite(buffer, 1, count, file_) : 0;
  if (bytesWritten) *bytesWritten = static_cast<std::uint32_t>(n);
  if (n < count) return STG_E_MEDIUMFULL;
  return std::fflush(file_) == 0 ? S_OK : STG_E_WRITEFAULT;
}

HRESULT WriteClassStm(IStream& stream, const Guid& classId) {
  const auto bytes = classId.ToBytes();
  return stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), nullptr);
}

HRESULT ReadClassStm(IStream& stream, Guid& classId) {
  std::array<std::uint8_t, 16> bytes{};
  std::uint32_t read = 0;
  const HRESULT hr = stream.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &read);
  if (Failed(hr)) return hr;
  if (read != bytes.size()) return STG_E_READFAULT;
  classId = Guid::FromBytes(bytes);
  return S_OK;
}

}  // namespace korvane::ole
