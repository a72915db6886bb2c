#include "platform/ipc/shared_memory.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/core/format.h"
#include "platform/ipc/ipc_internal.h"
#include "platform/ipc/ipc_names.h"

namespace korvane::ipc {

using detail::ThrowError;
using detail::UniqueFd;

namespace {

std::size_t SizeOf(int fd, const std::string& posixName) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) ThrowError("Cannot inspect " + posixName, errno);
  return static_cast<std::size_t>(info.st_size);
}

// Creates the object exclusively; -1 with errno EEXIST when the name is taken.
int CreateExclusive(const std::string& posixName, std::size_t size) {
  if (size == 0) throw EIpcError("Shared memory " + posixName + " needs a size", EINVAL);
  UniqueFd fd(detail::OpenPrivateObject(posixName, O_RDWR | O_CREAT | O_EXCL));
  if (fd.Get() < 0) {
    if (errno == EEXIST) return -1;
    ThrowError("Cannot create shared memory " + posixName, errno);
  }
  if (::ftruncate(fd.Get(), static_cast<off_t>(size)) != 0) {
    const int error = errno;
    ::shm_unlink(posixName.c_str());
    ThrowError("Cannot size shared memory " + posixName, error);
  }
  // Reserve the pages now: a full file system then fails here (ENOSPC) rather
  // than killing with SIGBUS whichever process first touches the memory.
  if (const int error = ::posix_fallocate(fd.Get(), 0, static_cast<off_t>(size)); error != 0) {
    ::shm_unlink(posixName.c_str());
    ThrowError("Cannot reserve shared memory " + posixName, error);
  }
  return fd.Release();
}

}  // namespace

SharedMemory::SharedMemory(std::string name, void* data, std::size_t size)
    : name_(std::move(name)), data_(data), size_(size) {}

SharedMemory SharedMemory::Map(std::string_view name, int fd, std::size_t size) {
  void* data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (data == MAP_FAILED) ThrowError("Cannot map shared memory " + std::string(name), errno);
  return SharedMemory(std::string(name), data, size);
}

SharedMemory SharedMemory::CreateNew(std::string_view name, std::size_t size) {
  const std::string posixName = PosixObjectName(name);
  UniqueFd fd(CreateExclusive(posixName, size));
  if (fd.Get() < 0) throw EIpcError("Shared memory " + std::string(name) + " already exists", EEXIST);
  return Map(name, fd.Get(), size);
}

SharedMemory SharedMemory::OpenOrCreate(std::string_view name, std::size_t size, bool& created) {
  const std::string posixName = PosixObjectName(name);
  UniqueFd fd(CreateExclusive(posixName, size));
  created = fd.Get() >= 0;
  if (created) return Map(name, fd.Get(), size);
  return Open(name, size, SIZE_MAX);
}

SharedMemory SharedMemory::Open(std::string_view name, std::size_t minSize, std::size_t maxSize) {
  const std::string posixName = PosixObjectName(name);
  UniqueFd fd(detail::OpenPrivateObject(posixName, O_RDWR));
  if (fd.Get() < 0) ThrowError("Cannot open shared memory " + std::string(name), errno);
  const std::size_t size = SizeOf(fd.Get(), posixName);
  if (size == 0 || size < minSize || size > maxSize)
    throw EIpcError(Format("Shared memory %s holds %zu bytes, expected %zu to %zu", std::string(name).c_str(), size,
                           minSize, maxSize),
                    EINVAL);
  return Map(name, fd.Get(), size);
}

bool SharedMemory::Unlink(std::string_view name) {
  const std::string posixName = PosixObjectName(name);
  if (::shm_unlink(posixName.c_str()) == 0) return true;
  if (errno == ENOENT) return false;
  ThrowError("Cannot remove shared memory " + std::string(name), errno);
}

SharedMemory::~SharedMemory() {
  if (data_) ::munmap(data_, size_);
}

SharedMemory::SharedMemory(SharedMemory&& other) noexcept
    : name_(std::move(other.name_)), data_(other.data_), size_(other.size_) {
  other.data_ = nullptr;
  other.size_ = 0;
}

SharedMemory& SharedMemory::operator=(SharedMemory&& other) noexcept {
  if (this != &other) {
    if (data_) ::munmap(data_, size_);
    name_ = std::move(other.name_);
    data_ = other.data_;
    size_ = other.size_;
    other.data_ = nullptr;
    other.size_ = 0;
  }
  return *this;
}

std::span<const std::byte> SharedMemory::Bytes(std::size_t offset, std::size_t count) const {
  if (offset > size_ || count > size_ - offset)
    throw EIpcError(Format("Offset %zu and count %zu leave the %zu bytes of %s", offset, count, size_, name_.c_str()),
                    ERANGE);
  return {static_cast<const std::byte*>(data_) + offset, count};
}

std::span<std::byte> SharedMemory::Bytes(std::size_t offset, std::size_t count) {
  const auto bytes = static_cast<const SharedMemory&>(*this).Bytes(offset, count);
  return {const_cast<std::byte*>(bytes.data()), bytes.size()};
}

std::uint32_t SharedMemory::ReadU32(std::size_t offset) const {
  const auto b = Bytes(offset, 4);
  return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
         static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

void SharedMemory::WriteU32(std::size_t offset, std::uint32_t value) {
  const auto b = Bytes(offset, 4);
  for (int i = 0; i < 4; ++i) b[static_cast<size_t>(i)] = static_cast<std::byte>(value >> (8 * i));
}

}  // namespace korvane::ipc
