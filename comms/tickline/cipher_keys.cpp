#include "comms/tickline/cipher_keys.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "comms/tickline/diamond.h"
#include "comms/tickline/stored_password.h"
#include "foundation/codecs/hex.h"
#include "platform/registry/registry_store.h"

namespace korvane::tickline {
KORVANE_DEFINE_EXCEPTION(EKeyFile);

namespace {

constexpr std::string_view kDialupName = "dialup_key";
constexpr std::string_view kBridgeName = "bridge_key";
constexpr std::string_view kAlphabetName = "alphabet";
constexpr std::size_t kLargestFile = 4096;

[[noreturn]] void Refuse(const std::string& path, std::string_view fault) {
  throw EKeyFile("Key file " + path + ": " + std::string(fault));
}

/// Fills the key from hexadecimal text of exactly its length.
void ReadHexKey(const std::string& path, std::string_view name, std::string_view text, std::span<std::uint8_t> key) {
  if (text.size() != key.size() * 2)
    Refuse(path, std::string(name) + " must be " + std::to_string(key.size()) + " bytes (" +
                     std::to_string(key.size() * 2) + " hexadecimal digits)");
  std::optional<std::vector<unsigned char>> bytes = HexBytes(text);
  if (!bytes) Refuse(path, std::string(name) + " is not hexadecimal");
  std::copy(bytes->begin(), bytes->end(), key.begin());
  OPENSSL_cleanse(bytes->data(), bytes->size());
}

std::string Hex(std::span<const std::uint8_t> bytes) { return LowerHex(bytes.data(), bytes.size()); }

std::string RandomAlphabet() {
  std::string pool;
  for (char c = 0x21; c <= 0x7E; ++c) pool += c;  // printable, no blank
  // Fisher-Yates with rejection sampling, so every order is equally likely.
  for (std::size_t i = pool.size() - 1; i > 0; --i) {
    const unsigned bound = static_cast<unsigned>(i + 1), limit = 256 - 256 % bound;
    unsigned char r = 0;
    do {
      if (RAND_bytes(&r, 1) != 1) throw EKeyFile("no random bytes for the key file");
    } while (r >= limit);
    std::swap(pool[i], pool[r % bound]);
  }
  return pool.substr(0, 64);
}

}  // namespace

CipherKeys::~CipherKeys() {
  OPENSSL_cleanse(dialupKey.data(), dialupKey.size());
  OPENSSL_cleanse(bridgeKey.data(), bridgeKey.size());
  WipeSecret(alphabet);
}

std::string CipherKeyFilePath() { return win::KorvaneHome() + "/cipher.keys"; }

CipherKeys LoadCipherKeys(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) Refuse(path, errno == ENOENT ? "missing" : std::string("cannot be opened: ") + std::strerror(errno));
  std::string text;
  struct stat info {};
  const bool statted = ::fstat(fd, &info) == 0;
  if (statted && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0 &&
      info.st_size <= static_cast<off_t>(kLargestFile)) {
    text.resize(kLargestFile);
    const ssize_t got = ::read(fd, text.data(), text.size());
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  }
  ::close(fd);
  if (!statted || !S_ISREG(info.st_mode)) Refuse(path, "is not a regular file");
  if (info.st_uid != ::geteuid()) Refuse(path, "belongs to another user");
  if ((info.st_mode & 077) != 0) Refuse(path, "may be read or written by others (mode must be 0600)");
  if (info.st_size > static_cast<off_t>(kLargestFile)) Refuse(path, "is too large");

  CipherKeys keys;
  bool haveDialup = false, haveBridge = false, haveAlphabet = false;
  try {
    std::string_view rest = text;
    while (!rest.empty()) {
      const std::size_t end = rest.find('\n');
      std::string_view line = rest.substr(0, end);
      rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line.empty() || line.front() == '#') continue;
      const std::size_t equals = line.find('=');
      if (equals == std::string_view::npos) Refuse(path, "holds a line that is not name=value");
      const std::string_view name = line.substr(0, equals), value = line.substr(equals + 1);
      if (name == kDialupName) {
        ReadHexKey(path, name, value, keys.dialupKey);
        haveDialup = true;
      } else if (name == kBridgeName) {
        ReadHexKey(path, name, value, keys.bridgeKey);
        haveBridge = true;
      } else if (name == kAlphabetName) {
        if (!SixBitAlphabet::IsValid(value))
          Refuse(path, "alphabet must be 64 distinct printable ASCII characters");
        keys.alphabet.assign(value);
        haveAlphabet = true;
      } else {
        Refuse(path, "holds an unknown name");
      }
    }
    if (!haveDialup) Refuse(path, "has no dialup_key");
    if (!haveBridge) Refuse(path, "has no bridge_key");
    if (!haveAlphabet) Refuse(path, "has no alphabet");
  } catch (...) {
    WipeSecret(text);
    throw;
  }
  WipeSecret(text);
  return keys;
}

void WriteFreshCipherKeys(const std::string& path) {
  CipherKeys keys;
  if (RAND_bytes(keys.dialupKey.data(), static_cast<int>(keys.dialupKey.size())) != 1 ||
      RAND_bytes(keys.bridgeKey.data(), static_cast<int>(keys.bridgeKey.size())) != 1)
    Refuse(path, "no random bytes for the keys");
  keys.alphabet = RandomAlphabet();
  std::string text = "# Keys of the stored-password cipher: keep this file private (mode 0600).\n";
  text += std::string(kDialupName) + "=" + Hex(keys.dialupKey) + "\n";
  text += std::string(kBridgeName) + "=" + Hex(keys.bridgeKey) + "\n";
  text += std::string(kAlphabetName) + "=" + keys.alphabet + "\n";

  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    WipeSecret(text);
    Refuse(path, errno == EEXIST ? "already exists and is never overwritten"
                                 : std::string("cannot be created: ") + std::strerror(errno));
  }
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  const bool complete = done == text.size() && ::fsync(fd) == 0;
  ::close(fd);
  WipeSecret(text);
  if (!complete) {
    ::unlink(path.c_str());
    Refuse(path, "could not be written completely");
  }
}

}  // namespace korvane::tickline
