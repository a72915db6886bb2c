#include "comms/tickline/diamond.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "comms/tickline/cipher_keys.h"
#include "platform/sync/sync.h"

namespace korvane::tickline {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr char kTestAlphabet[] = "QWERTYUIOPASDFGHJKLZXCVBNMqwertyuiopasdfghjklzxcvbnm0123456789._";

std::string Hex(const std::uint8_t* data, std::size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (std::size_t i = 0; i < n; ++i) {
    s += digits[data[i] >> 4];
    s += digits[data[i] & 15];
  }
  return s;
}

struct Cipher {
  CDiamond diamond;
  explicit Cipher(std::string_view key = "0123456789abcdef", std::uint32_t tick = 0x12345678) {
    diamond.SetKey(reinterpret_cast<const std::uint8_t*>(key.data()), static_cast<std::uint32_t>(key.size()));
    diamond.SetTickClock([tick] { return tick; });
  }
  Bytes Encrypt(std::string_view text) {
    Bytes out(text.size() + 48);
    const auto n = diamond.EncryptBuffer(text.data(), static_cast<std::uint32_t>(text.size()),
                                         static_cast<std::uint32_t>(out.size()), out.data());
    EXPECT_EQ(win::GetLastError(), 0u);
    out.resize(n);
    return out;
  }
  std::string Decrypt(const Bytes& data) {
    std::string out(data.size(), '\0');
    const auto n = diamond.DecryptBuffer(data.data(), static_cast<std::uint32_t>(data.size()),
                                         static_cast<std::uint32_t>(out.size()), out.data());
    out.resize(n);
    return out;
  }
};

TEST(Diamond, BoxesArePermutationsAndPermuteInverts) {
  for (const std::string_view key : {std::string_view("k"), std::string_view("0123456789abcdef")}) {
    Cipher c(key);
    for (int r = 0; r < CDiamond::kRounds; ++r)
      for (int p = 0; p < 16; ++p) {
        bool seen[256] = {};
        for (int v = 0; v < 256; ++v) seen[c.diamond.Box(r, p)[v]] = true;
        for (int v = 0; v < 256; ++v) {
          ASSERT_TRUE(seen[v]) << "round " << r << " position " << p;
          ASSERT_EQ(c.diamond.InverseBox(r, p)[c.diamond.Box(r, p)[v]], v);
        }
      }
  }
  CDiamond::Block x;
  for (int i = 0; i < 16; ++i) x[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 37 + 11);
  EXPECT_EQ(CDiamond::InversePermute(CDiamond::Permute(x)), x);
  EXPECT_NE(CDiamond::Permute(x), x);
  CDiamond cleared;
  cleared.SetKey(nullptr, 0);
  EXPECT_EQ(cleared.Box(3, 3)[200], 0);
}

// Fixed once from this implementation: stored texts must stay readable.
TEST(Diamond, GoldenVectors) {
  Cipher c;
  std::uint8_t block[16], out[16];
  for (int i = 0; i < 16; ++i) block[i] = static_cast<std::uint8_t>(i);
  c.diamond.EncryptBlock(block, out);
  EXPECT_EQ(Hex(out, 16), "d70ccc7816cb21640ae7bd8a97a2340e");
  const Bytes buffer = c.Encrypt("secret");
  EXPECT_EQ(Hex(buffer.data(), buffer.size()), "eb32ee4936f8efeaafd6f62bc00a16754f6ee71a0bf0799bca305f71979a7898");
  Cipher one("k");
  one.diamond.EncryptBlock(block, out);
  EXPECT_EQ(Hex(out, 16), "6a316fd8e9e273529d42196f7380d5a2");
}

TEST(Diamond, BufferRoundTripsAndPads) {
  Cipher c;
  for (const std::string& text : {std::string(1, 'x'), std::string("0123456789ABCDEF"), std::string(31, 'z')}) {
    const Bytes sealed = c.Encrypt(text);
    EXPECT_EQ(sealed.size(), 16 + text.size() + (16 - text.size() % 16)) << text.size();
    EXPECT_EQ(c.Decrypt(sealed), text);
  }
  // The 16-byte text ends in a full block of sixteen pad bytes of 16.
  Bytes sealed = c.Encrypt("0123456789ABCDEF");
  ASSERT_EQ(sealed.size(), 48u);
  std::uint8_t plain[32];
  ASSERT_EQ(c.diamond.DecryptBuffer(sealed.data(), 48, 32, plain), 16u);
  for (int i = 16; i < 32; ++i) EXPECT_EQ(plain[i], 16);
  // A one-byte key recycles its byte and still round-trips.
  Cipher one("k");
  EXPECT_EQ(one.Decrypt(one.Encrypt("pa55word")), "pa55word");
}

TEST(Diamond, TickCountChangesEveryBlock) {
  Cipher early("0123456789abcdef", 1000), late("0123456789abcdef", 2000);
  const std::string text(40, 'a');
  const Bytes a = early.Encrypt(text), b = late.Encrypt(text);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t at = 0; at < a.size(); at += 16)
    EXPECT_FALSE(std::equal(a.begin() + static_cast<long>(at), a.begin() + static_cast<long>(at) + 16,
                            b.begin() + static_cast<long>(at)))
        << "block at " << at;
  EXPECT_EQ(early.Decrypt(b), text);
  EXPECT_EQ(late.Decrypt(a), text);
}

struct BufferCase {
  const char* name;
  std::uint32_t length;
  std::uint32_t capacity;
  std::uint32_t result;
  std::uint32_t error;
};

TEST(Diamond, BufferFailures) {
  Cipher c;
  std::uint8_t in[64] = {}, out[64];
  win::SetLastError(0);
  EXPECT_EQ(c.diamond.EncryptBuffer(in, 5, 0, out), 32u);
  EXPECT_EQ(win::GetLastError(), 111u);
  const BufferCase cases[] = {
      {"too short", 31, 64, 0, 87},
      {"excess not a multiple of 16", 40, 64, 0, 87},
      {"short capacity", 48, 31, 32, 111},
  };
  for (const auto& k : cases) {
    win::SetLastError(0);
    EXPECT_EQ(c.diamond.DecryptBuffer(in, k.length, k.capacity, out), k.result) << k.name;
    EXPECT_EQ(win::GetLastError(), k.error) << k.name;
  }
}

TEST(Diamond, BadPadBytesAreRefused) {
  Cipher c;
  for (const int pad : {0, 17, 200}) {
    // Seal a full block whose last byte is the pad value, then drop the real
    // pad block: the decrypted text ends in that byte.
    std::string text(16, 'p');
    text[15] = static_cast<char>(pad);
    Bytes sealed = c.Encrypt(text);
    sealed.resize(32);
    std::uint8_t out[32];
    win::SetLastError(0);
    EXPECT_EQ(c.diamond.DecryptBuffer(sealed.data(), 32, 32, out), 0u) << pad;
    EXPECT_EQ(win::GetLastError(), 87u) << pad;
  }
  // A wrong key almost always leaves an impossible pad; it never crashes.
  Cipher other("fedcba9876543210");
  const Bytes sealed = c.Encrypt("secret");
  std::uint8_t out[32];
  const auto n = other.diamond.DecryptBuffer(sealed.data(), 32, 32, out);
  EXPECT_LE(n, 16u);
}

TEST(SixBitText, EncodesAndDecodes) {
  const SixBitAlphabet alphabet(kTestAlphabet);
  const std::uint8_t three[] = {0xFF, 0x00, 0x81};
  char text[16];
  win::SetLastError(5);
  EXPECT_EQ(EncodeSixBitText(alphabet, three, 3, text, 5), 5u);
  EXPECT_EQ(win::GetLastError(), 0u);
  EXPECT_EQ(text[4], '\0');
  // Header: 11 00 10 -> 0x32, then the low six bits of each byte.
  const std::string expected{kTestAlphabet[0x32], kTestAlphabet[0x3F], kTestAlphabet[0], kTestAlphabet[1]};
  EXPECT_EQ(std::string(text, 4), expected);
  std::uint8_t back[8] = {};
  EXPECT_EQ(DecodeSixBitText(alphabet, text, 4, back, 3), 3u);
  EXPECT_EQ(std::vector<std::uint8_t>(back, back + 3), std::vector<std::uint8_t>(three, three + 3));
  const std::uint8_t four[] = {1, 2, 3, 4};
  EXPECT_EQ(EncodeSixBitText(alphabet, four, 4, text, 16), 6u);
  EXPECT_EQ(DecodeSixBitText(alphabet, text, 6, back, 8), 4u);
  EXPECT_EQ(back[3], 4);
}

TEST(SixBitText, Failures) {
  const SixBitAlphabet alphabet(kTestAlphabet);
  const std::uint8_t bytes[] = {1, 2, 3, 4};
  char text[16];
  std::uint8_t out[8];
  const auto run = [](const char* name, std::uint32_t got, std::uint32_t result, std::uint32_t error) {
    EXPECT_EQ(got, result) << name;
    EXPECT_EQ(win::GetLastError(), error) << name;
  };
  run("encode short capacity", EncodeSixBitText(alphabet, bytes, 3, text, 4), kSixBitFailed, 111);
  run("encode nil", EncodeSixBitText(alphabet, nullptr, 3, text, 16), kSixBitFailed, 87);
  ASSERT_EQ(EncodeSixBitText(alphabet, bytes, 4, text, 16), 6u);
  run("decode short capacity", DecodeSixBitText(alphabet, text, 6, out, 3), kSixBitFailed, 111);
  run("decode foreign character", DecodeSixBitText(alphabet, "QW!E", 4, out, 8), kSixBitFailed, 87);
  run("decode one character", DecodeSixBitText(alphabet, "Q", 1, out, 8), 0, 0);
  EXPECT_THROW(SixBitAlphabet("abc"), std::invalid_argument);
  std::string repeated = kTestAlphabet;
  repeated[1] = repeated[0];
  EXPECT_FALSE(SixBitAlphabet::IsValid(repeated));
}

// A private directory holding one key file per test.
class KeyFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/korvane_keys_XXXXXX";
    dir_ = mkdtemp(pattern);
    path_ = dir_ + "/cipher.keys";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void Write(const std::string& text, mode_t mode = 0600) {
    std::ofstream(path_) << text;
    chmod(path_.c_str(), mode);
  }
  std::string Refusal() {
    try {
      LoadCipherKeys(path_);
    } catch (const EKeyFile& e) {
      return e.Message();
    }
    return "accepted";
  }
  static std::string Good(std::string dialup = std::string(32, 'a'), std::string alphabet = kTestAlphabet) {
    return "dialup_key=" + dialup + "\nbridge_key=" + std::string(320, '7') + "\nalphabet=" + alphabet + "\n";
  }
  std::string dir_, path_;
};

TEST_F(KeyFileTest, FreshFileLoadsAndIsNeverOverwritten) {
  WriteFreshCipherKeys(path_);
  struct stat info {};
  ASSERT_EQ(stat(path_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  const CipherKeys keys = LoadCipherKeys(path_);
  EXPECT_TRUE(SixBitAlphabet::IsValid(keys.alphabet));
  EXPECT_NE(keys.dialupKey, decltype(keys.dialupKey){});
  std::ifstream before(path_);
  const std::string text((std::istreambuf_iterator<char>(before)), {});
  EXPECT_THROW(WriteFreshCipherKeys(path_), EKeyFile);
  std::ifstream after(path_);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), text);
}

TEST_F(KeyFileTest, RefusesUnsafeOrMalformedFiles) {
  const std::string dialup = std::string(30, 'a') + "c3";
  std::string repeated = kTestAlphabet;
  repeated[5] = repeated[4];
  struct Case {
    const char* name;
    std::string text;
    mode_t mode;
    const char* fault;
  };
  const Case cases[] = {
      {"mode 0644", Good(dialup), 0644, "mode must be 0600"},
      {"15-byte key", Good(std::string(30, 'a')), 0600, "dialup_key must be 16 bytes"},
      {"repeated alphabet", Good(dialup, repeated), 0600, "alphabet must be 64 distinct"},
  };
  for (const auto& k : cases) {
    Write(k.text, k.mode);
    const std::string message = Refusal();
    EXPECT_NE(message.find(path_), std::string::npos) << k.name << ": " << message;
    EXPECT_NE(message.find(k.fault), std::string::npos) << k.name << ": " << message;
    EXPECT_EQ(message.find("c3"), std::string::npos) << k.name;
    EXPECT_EQ(message.find("QWERTY"), std::string::npos) << k.name;
  }
  std::filesystem::remove(path_);
  EXPECT_NE(Refusal().find("missing"), std::string::npos);
  Write(Good(dialup));
  EXPECT_EQ(Refusal(), "accepted");
  if (geteuid() != 0) GTEST_SKIP() << "handing the file to another owner needs root";
  ASSERT_EQ(chown(path_.c_str(), 65534, 65534), 0);
  EXPECT_NE(Refusal().find("belongs to another user"), std::string::npos);
}

}  // namespace
}  // namespace korvane::tickline
