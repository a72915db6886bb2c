#include "database/credential_cipher.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/codecs/hex.h"
#include "foundation/core/exception.h"

namespace korvane {

namespace {

constexpr std::string_view kSealMarker = "{AES256GCM}";
constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kNonceBytes = 12;
constexpr std::size_t kTagBytes = 16;

using Key = std::array<unsigned char, kKeyBytes>;
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::optional<Key> KeyOfSetting() {
  const char* setting = std::getenv(kCredentialKeySetting);
  if (!setting) return std::nullopt;
  const auto bytes = HexBytes(setting);
  if (!bytes || bytes->size() != kKeyBytes) return std::nullopt;
  Key key{};
  std::copy(bytes->begin(), bytes->end(), key.begin());
  return key;
}

}  // namespace

std::string SealCredential(std::string_view clear) {
  if (clear.empty()) return {};
  const auto key = KeyOfSetting();
  if (!key) throw Exception(std::string("the setting ") + kCredentialKeySetting + " holds no 256-bit key");
  std::vector<unsigned char> out(kNonceBytes + clear.size() + kTagBytes);
  if (RAND_bytes(out.data(), static_cast<int>(kNonceBytes)) != 1) throw Exception("no random nonce for a credential");
  CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  int length = 0;
  const bool sealed =
      context && EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key->data(), out.data()) == 1 &&
      EVP_EncryptUpdate(context.get(), out.data() + kNonceBytes, &length,
                        reinterpret_cast<const unsigned char*>(clear.data()), static_cast<int>(clear.size())) == 1 &&
      EVP_EncryptFinal_ex(context.get(), out.data() + kNonceBytes + length, &length) == 1 &&
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes),
                          out.data() + kNonceBytes + clear.size()) == 1;
  if (!sealed) throw Exception("a credential could not be sealed");
  return std::string(kSealMarker) + LowerHex(out.data(), out.size());
}

bool IsSealedCredential(std::string_view stored) noexcept { return stored.starts_with(kSealMarker); }

bool OpenCredential(std::string_view stored, std::string& clear) noexcept {
  clear.clear();
  if (!IsSealedCredential(stored)) {
    clear.assign(stored);
    return true;
  }
  try {
    const auto key = KeyOfSetting();
    const auto bytes = HexBytes(stored.substr(kSealMarker.size()));
    if (!key || !bytes || bytes->size() < kNonceBytes + kTagBytes) return false;
    const std::size_t textBytes = bytes->size() - kNonceBytes - kTagBytes;
    std::vector<unsigned char> tag(bytes->end() - kTagBytes, bytes->end());
    std::string opened(textBytes, '\0');
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int length = 0;
    const bool ok =
        context && EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key->data(), bytes->data()) == 1 &&
        EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char*>(opened.data()), &length,
                          bytes->data() + kNonceBytes, static_cast<int>(textBytes)) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes), tag.data()) == 1 &&
        EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(opened.data()) + length, &length) == 1;
    if (!ok) return false;
    clear = std::move(opened);
    return true;
  } catch (...) {
    clear.clear();
    return false;
  }
}

}  // namespace korvane
