#include "comms/tickline/stored_password.h"

#include <openssl/crypto.h>

#include <array>

#include "comms/tickline/cipher_keys.h"
#include "comms/tickline/diamond.h"

namespace korvane::tickline {

namespace {
// The sizes the stored form was written with.
constexpr std::uint32_t kSealedCapacity = 289;
constexpr std::uint32_t kTextCapacity = 677;
constexpr std::uint32_t kPlainCapacity = 256;

void KeyCipher(CDiamond& diamond, const CipherKeys& keys) {
  diamond.SetKey(keys.dialupKey.data(), static_cast<std::uint32_t>(keys.dialupKey.size()));
}
}  // namespace

void WipeSecret(std::string& secret) {
  OPENSSL_cleanse(secret.data(), secret.size());
  secret.clear();
}

bool EncipherStoredPassword(const CipherKeys& keys, std::string_view password, std::string& text) {
  text.clear();
  if (password.size() > kPlainCapacity) return false;
  if (password.empty()) return true;
  const SixBitAlphabet alphabet(keys.alphabet);
  CDiamond diamond;
  KeyCipher(diamond, keys);
  std::array<std::uint8_t, kSealedCapacity> sealed{};
  const std::uint32_t length =
      diamond.EncryptBuffer(password.data(), static_cast<std::uint32_t>(password.size()), kSealedCapacity, sealed.data());
  if (length == 0 || length > kSealedCapacity) return false;
  std::array<char, kTextCapacity> written{};
  const std::uint32_t count = EncodeSixBitText(alphabet, sealed.data(), length, written.data(), kTextCapacity);
  if (count == kSixBitFailed) return false;
  text.assign(written.data(), count);
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return true;
}

bool DecipherStoredPassword(const CipherKeys& keys, std::string_view text, std::string& password) {
  WipeSecret(password);
  if (text.empty()) return true;
  if (text.size() >= kTextCapacity) return false;
  const SixBitAlphabet alphabet(keys.alphabet);
  std::array<std::uint8_t, kSealedCapacity> sealed{};
  const std::uint32_t length =
      DecodeSixBitText(alphabet, text.data(), static_cast<std::uint32_t>(text.size()), sealed.data(), kSealedCapacity);
  if (length == kSixBitFailed) return false;
  CDiamond diamond;
  KeyCipher(diamond, keys);
  std::array<char, kPlainCapacity> plain{};
  const std::uint32_t got = diamond.DecryptBuffer(sealed.data(), length, kPlainCapacity, plain.data());
  const bool ok = got > 0 && got <= kPlainCapacity;
  if (ok) password.assign(plain.data(), got);
  OPENSSL_cleanse(plain.data(), plain.size());
  return ok;
}

}  // namespace korvane::tickline
