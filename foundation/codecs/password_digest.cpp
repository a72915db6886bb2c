#include "foundation/codecs/password_digest.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/codecs/hex.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"

namespace korvane {

namespace {

constexpr std::string_view kScheme = "$pbkdf2-sha256$";
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
// A stored salt shorter than this or longer than that is not one of ours.
constexpr std::size_t kMinSaltBytes = 8;
constexpr std::size_t kMaxSaltBytes = 64;

using Hash = std::array<unsigned char, kHashBytes>;

bool Derive(std::string_view password, const std::vector<unsigned char>& salt, int iterations, Hash& out) {
  return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                           static_cast<int>(salt.size()), iterations, EVP_sha256(), static_cast<int>(out.size()),
                           out.data()) == 1;
}

struct ParsedDigest {
  int Iterations = 0;
  std::vector<unsigned char> Salt;
  std::vector<unsigned char> Hash;
};

// "$pbkdf2-sha256$<iterations>$<salt>$<hash>" with every field checked before use.
std::optional<ParsedDigest> Parse(std::string_view digest) {
  if (!digest.starts_with(kScheme)) return std::nullopt;
  digest.remove_prefix(kScheme.size());
  const auto firstDollar = digest.find('$');
  if (firstDollar == std::string_view::npos) return std::nullopt;
  const std::string_view rounds = digest.substr(0, firstDollar);
  digest.remove_prefix(firstDollar + 1);
  const auto secondDollar = digest.find('$');
  if (secondDollar == std::string_view::npos) return std::nullopt;
  const std::string_view salt = digest.substr(0, secondDollar);
  const std::string_view hash = digest.substr(secondDollar + 1);

  ParsedDigest parsed;
  if (rounds.empty() || rounds.size() > 8 || rounds.front() == '0') return std::nullopt;
  const auto [end, error] = std::from_chars(rounds.data(), rounds.data() + rounds.size(), parsed.Iterations);
  if (error != std::errc() || end != rounds.data() + rounds.size()) return std::nullopt;
  if (parsed.Iterations < 1 || parsed.Iterations > kPasswordDigestMaxIterations) return std::nullopt;
  if (salt.size() < 2 * kMinSaltBytes || salt.size() > 2 * kMaxSaltBytes || hash.size() != 2 * kHashBytes)
    return std::nullopt;
  auto saltBytes = HexBytes(salt);
  auto hashBytes = HexBytes(hash);
  if (!saltBytes || !hashBytes) return std::nullopt;
  parsed.Salt = std::move(*saltBytes);
  parsed.Hash = std::move(*hashBytes);
  return parsed;
}

}  // namespace

std::string MakePasswordDigest(std::string_view password, int iterations) {
  if (iterations < 1 || iterations > kPasswordDigestMaxIterations)
    throw Exception(
        Format("MakePasswordDigest [%d rounds is outside 1..%d]", iterations, kPasswordDigestMaxIterations));
  std::vector<unsigned char> salt(kSaltBytes);
  if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
    throw Exception("MakePasswordDigest [no random salt]");
  Hash hash{};
  if (!Derive(password, salt, iterations, hash)) throw Exception("MakePasswordDigest [the digest failed]");
  return Format("%.*s%d$", static_cast<int>(kScheme.size()), kScheme.data(), iterations) +
         LowerHex(salt.data(), salt.size()) + "$" + LowerHex(hash.data(), hash.size());
}

bool VerifyPasswordDigest(std::string_view password, std::string_view digest) noexcept {
  try {
    const auto parsed = Parse(digest);
    if (!parsed) return false;
    Hash hash{};
    if (!Derive(password, parsed->Salt, parsed->Iterations, hash)) return false;
    // Constant time, so that the time taken tells nothing about the stored hash.
    return CRYPTO_memcmp(hash.data(), parsed->Hash.data(), hash.size()) == 0;
  } catch (...) {
    return false;
  }
}

}  // namespace korvane
