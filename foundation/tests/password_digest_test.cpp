#include "foundation/codecs/password_digest.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/core/exception.h"

namespace korvane {
namespace {

// Few rounds keep the tests quick; the rounds are part of the digest text.
constexpr int kRounds = 1000;

std::string HexOf(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (unsigned char c : bytes) {
    text += kDigits[c >> 4];
    text += kDigits[c & 0x0F];
  }
  return text;
}

TEST(PasswordDigest, IsSaltedAndVerifiesOnlyItsPassword) {
  const std::string first = MakePasswordDigest("Secret 1", kRounds);
  const std::string second = MakePasswordDigest("Secret 1", kRounds);
  EXPECT_NE(first, second);
  EXPECT_TRUE(first.starts_with("$pbkdf2-sha256$1000$"));
  EXPECT_EQ(first.size(), 15u + 4 + 1 + 32 + 1 + 64);
  EXPECT_TRUE(VerifyPasswordDigest("Secret 1", first));
  EXPECT_TRUE(VerifyPasswordDigest("Secret 1", second));
  EXPECT_FALSE(VerifyPasswordDigest("secret 1", first));
  EXPECT_FALSE(VerifyPasswordDigest("Secret 1 ", first));
  EXPECT_FALSE(VerifyPasswordDigest("", first));
}

TEST(PasswordDigest, DefaultRoundsFitTheDocumentedWidth) { EXPECT_EQ(MakePasswordDigest("x").size(), 119u); }

TEST(PasswordDigest, VerifiesThePublishedPbkdf2Sha256Vector) {
  // PBKDF2-HMAC-SHA256, 4096 rounds: the first 32 bytes of the published 40-byte key.
  const std::string digest = "$pbkdf2-sha256$4096$" + HexOf("saltSALTsaltSALTsaltSALTsaltSALTsalt") +
                             "$348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1";
  EXPECT_TRUE(VerifyPasswordDigest("passwordPASSWORDpassword", digest));
  EXPECT_FALSE(VerifyPasswordDigest("passwordPASSWORDpassworD", digest));
}

TEST(PasswordDigest, RejectsTextsThatAreNotItsDigests) {
  const std::string good = MakePasswordDigest("pw", kRounds);
  const std::string salt = good.substr(20, 32);
  const std::string hash = good.substr(53);
  ASSERT_TRUE(VerifyPasswordDigest("pw", "$pbkdf2-sha256$1000$" + salt + "$" + hash));
  const std::string cases[] = {
      "",
      "pw",
      "D41D8CD98F00B204E9800998ECF8427E",  // an unsalted MD5 digest
      "$pbkdf2-sha1$1000$" + salt + "$" + hash,
      "$pbkdf2-sha256$$" + salt + "$" + hash,
      "$pbkdf2-sha256$0$" + salt + "$" + hash,
      "$pbkdf2-sha256$01000$" + salt + "$" + hash,
      "$pbkdf2-sha256$-1000$" + salt + "$" + hash,
      "$pbkdf2-sha256$1000x$" + salt + "$" + hash,
      "$pbkdf2-sha256$99999999$" + salt + "$" + hash,  // beyond the bound on rounds
      "$pbkdf2-sha256$1000$" + salt.substr(0, 14) + "$" + hash,
      "$pbkdf2-sha256$1000$" + salt + "g$" + hash,
      "$pbkdf2-sha256$1000$" + salt + "$" + hash.substr(2),
      "$pbkdf2-sha256$1000$" + salt + "$" + hash + "00",
      "$pbkdf2-sha256$1000$" + salt + hash,
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(VerifyPasswordDigest("pw", text));
  }
}

TEST(PasswordDigest, RefusesRoundsOutsideItsBounds) {
  EXPECT_THROW(MakePasswordDigest("pw", 0), Exception);
  EXPECT_THROW(MakePasswordDigest("pw", kPasswordDigestMaxIterations + 1), Exception);
}

}  // namespace
}  // namespace korvane
