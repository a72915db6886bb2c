#include "platform/ipc/ipc_names.h"

#include <errno.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "foundation/core/format.h"
#include "platform/ipc/ipc_internal.h"

namespace korvane::ipc {
namespace {

// Room below NAME_MAX (255) for the object file name.
constexpr size_t MaxPosixName = 250;
constexpr size_t KeptPrefixBytes = 180;

bool IsSafe(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.';
}

std::string DigestHex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1)
    throw EIpcError("Cannot digest an object name", EINVAL);
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < 16 && i < length; ++i) {
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 0x0F];
  }
  return out;
}

}  // namespace

EIpcError::EIpcError(std::string message, int errorCode) : Exception(std::move(message)), errorCode_(errorCode) {}
EIpcError::~EIpcError() = default;

std::string PosixObjectName(std::string_view kernelName) {
  if (kernelName.empty()) throw EIpcError("Empty object name", EINVAL);
  std::string name = Format("/korvane-%u-", static_cast<unsigned>(::geteuid()));
  const size_t prefix = name.size();
  static constexpr char hex[] = "0123456789ABCDEF";
  for (char c : kernelName) {
    if (IsSafe(c)) {
      name += c;
    } else {
      const auto byte = static_cast<unsigned char>(c);
      name += '%';
      name += hex[byte >> 4];
      name += hex[byte & 0x0F];
    }
  }
  if (name.size() <= MaxPosixName) return name;
  // Cut where no %XX escape is split, then let the digest tell long names apart.
  size_t cut = prefix + KeptPrefixBytes;
  if (name[cut - 1] == '%')
    cut -= 1;
  else if (name[cut - 2] == '%')
    cut -= 2;
  name.resize(cut);
  return name + "~" + DigestHex(kernelName);
}

std::string ObjectDirectory() { return "/dev/shm"; }

namespace detail {

void ThrowError(const std::string& what, int error) {
  throw EIpcError(Format("%s: %s", what.c_str(), std::strerror(error)), error);
}

void CheckPrivate(int fd, mode_t kind, const std::string& posixName) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) ThrowError("Cannot inspect " + posixName, errno);
  if ((info.st_mode & S_IFMT) != kind) throw EIpcError(posixName + " is not an object of the expected kind", EINVAL);
  if (info.st_uid != ::geteuid()) throw EIpcError(posixName + " belongs to another user", EACCES);
  if ((info.st_mode & 077) != 0) throw EIpcError(posixName + " is open to other users", EACCES);
}

int OpenPrivateObject(const std::string& posixName, int flags) {
  const int fd = ::shm_open(posixName.c_str(), flags | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  UniqueFd guard(fd);
  CheckPrivate(fd, S_IFREG, posixName);
  // A strict umask may have left the owner without write access.
  struct stat info {};
  if (::fstat(fd, &info) == 0 && (info.st_mode & 0600) != 0600 && ::fchmod(fd, 0600) != 0)
    ThrowError("Cannot protect " + posixName, errno);
  return guard.Release();
}

UniqueFd::~UniqueFd() { Reset(); }

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) Reset(other.Release());
  return *this;
}

void UniqueFd::Reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

}  // namespace detail
}  // namespace korvane::ipc
