#include "system/core/connection_password.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/codecs/hex.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "platform/registry/registry_store.h"

namespace korvane {
namespace {

constexpr std::string_view kMark = "KVPW1:";
constexpr std::size_t kKeySize = 32, kNonceSize = 12, kTagSize = 16;
using Key = std::array<unsigned char, kKeySize>;

std::optional<Key> ReadKey(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  Key key{};
  const ssize_t n = ::read(fd, key.data(), key.size());
  ::close(fd);
  if (n != static_cast<ssize_t>(key.size())) return std::nullopt;
  return key;
}

// The scope's key; with make, made when there is none. Two processes that
// race to make it both end with the one linked into place first.
std::optional<Key> ScopeKey(win::RegistryScope scope, bool make) {
  const std::string path = PasswordKeyPath(scope);
  if (auto key = ReadKey(path)) return key;
  if (!make) return std::nullopt;
  std::filesystem::create_directories(win::KorvaneHome());
  Key key{};
  if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) throw Exception("ProtectPassword [no random key]");
  const std::string temporary = Format("%s.%d.new", path.c_str(), static_cast<int>(::getpid()));
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw Exception(Format("ProtectPassword [cannot write %s]", path.c_str()));
  const bool written = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
  ::close(fd);
  const bool linked = written && ::link(temporary.c_str(), path.c_str()) == 0;
  ::unlink(temporary.c_str());
  if (!linked && errno != EEXIST) throw Exception(Format("ProtectPassword [cannot write %s]", path.c_str()));
  if (auto kept = ReadKey(path)) return kept;
  throw Exception(Format("ProtectPassword [cannot read %s]", path.c_str()));
}

struct CipherFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherFree>;

}  // namespace

std::string PasswordKeyPath(win::RegistryScope scope) {
  std::string path = win::RegistryFilePath(scope);
  if (path.size() > 4 && path.compare(path.size() - 4, 4, ".reg") == 0) path.resize(path.size() - 4);
  return path + ".key";
}

std::string ProtectPassword(win::RegistryScope scope, std::string_view clear) {
  if (clear.empty()) return {};
  const Key key = *ScopeKey(scope, true);
  std::string sealed(kNonceSize + clear.size() + kTagSize, '\0');
  auto* out = reinterpret_cast<unsigned char*>(sealed.data());
  if (RAND_bytes(out, static_cast<int>(kNonceSize)) != 1) throw Exception("ProtectPassword [no random nonce]");
  Cipher context(EVP_CIPHER_CTX_new());
  int length = 0, final = 0;
  if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), out) != 1 ||
      EVP_EncryptUpdate(context.get(), out + kNonceSize, &length, reinterpret_cast<const unsigned char*>(clear.data()),
                        static_cast<int>(clear.size())) != 1 ||
      EVP_EncryptFinal_ex(context.get(), out + kNonceSize + length, &final) != 1 ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize),
                          out + kNonceSize + clear.size()) != 1)
    throw Exception("ProtectPassword [the cipher failed]");
  return std::string(kMark) + LowerHex(out, sealed.size());
}

std::string UnprotectPassword(win::RegistryScope scope, std::string_view stored) noexcept {
  try {
    if (stored.substr(0, kMark.size()) != kMark) return std::string(stored);
    auto bytes = HexBytes(stored.substr(kMark.size()));
    if (!bytes || bytes->size() < kNonceSize + kTagSize) return std::string(stored);
    std::vector<unsigned char>& sealed = *bytes;
    const auto key = ScopeKey(scope, false);
    if (!key) return std::string(stored);
    unsigned char* in = sealed.data();
    const std::size_t textSize = sealed.size() - kNonceSize - kTagSize;
    std::string clear(textSize, '\0');
    Cipher context(EVP_CIPHER_CTX_new());
    int length = 0, final = 0;
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key->data(), in) != 1 ||
        EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char*>(clear.data()), &length, in + kNonceSize,
                          static_cast<int>(textSize)) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize),
                            in + kNonceSize + textSize) != 1 ||
        EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(clear.data()) + length, &final) != 1)
      return std::string(stored);
    return clear;
  } catch (...) {
    return std::string(stored);
  }
}

}  // namespace korvane
