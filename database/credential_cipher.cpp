#include "database/credential_cipher.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/core/exception.h"

namespace korvane {

namespace {

constexpr std::string_view kSealMarker = "{AES256GCM}";
constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kNonceBytes = 12;
constexpr std::size_t kTagBytes = 16;

using Key = std::array<unsigned char, kKeyBytes>;
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::vector<unsigned char>> FromHex(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::vector<unsigned char> bytes;
  bytes.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<unsigned char>(high * 16 + low));
  }
  return bytes;
}

std::string ToHex(const std::vector<unsigned char>& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const unsigned char b : bytes) {
    text += kDigits[b >> 4];
    text += kDigits[b & 15];
  }
  return text;
}

std::optional<Key> KeyOfSetting() {
  const char* setting = std::getenv(kCredentialKeySetting);
  if (!setting) return std::nullopt;
  const auto bytes = FromHex(setting);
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
  return std::string(kSealMarker) + ToHex(out);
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
    const auto bytes = FromHex(stored.substr(kSealMarker.size()));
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
