#include "foundation/codecs/md5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace korvane {
namespace {

struct DigestCase {
  std::string input;
  const char* hex;
};

TEST(MD5, MatchesThePublishedTestSuiteInUpperCase) {
  const DigestCase cases[] = {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"a", "0CC175B9C0F1B6A831C399E269772661"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
      {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57EDF4A22BE3C955AC49DA2E2107B67A"},
  };
  for (const DigestCase& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(MD5BufferHex(c.input), c.hex);
  }
}

// Lengths around the point where the bit length no longer fits the last block.
TEST(MD5, PadsCorrectlyAroundBlockBoundaries) {
  const DigestCase cases[] = {
      {std::string(55, 'a'), "EF1772B6DFF9A122358552954AD0DF65"},
      {std::string(56, 'a'), "3B0C8AC703F828B04C6C197006D17218"},
      {std::string(63, 'a'), "B06521F39153D618550606BE297466D5"},
      {std::string(64, 'a'), "014842D480B571495A4A0363793F7367"},
      {std::string(65, 'a'), "C743A45E0D2E6A95CB859ADAE0248435"},
      {std::string(119, 'a'), "8A7BD0732ED6A28CE75F6DABC90E1613"},
      {std::string(120, 'a'), "5F61C0CCAD4CAC44C75FF505E1F1E537"},
  };
  for (const DigestCase& c : cases) {
    SCOPED_TRACE(c.input.size());
    EXPECT_EQ(MD5BufferHex(c.input), c.hex);
  }
}

TEST(MD5, FeedingInPiecesGivesTheSameDigest) {
  std::string message;
  for (int i = 0; i < 1000; ++i) message.push_back(static_cast<char>(i * 7 + 3));
  const std::string whole = MD5BufferHex(message);

  for (size_t piece : {1u, 63u, 64u, 65u}) {
    SCOPED_TRACE(piece);
    MD5Context context;
    MD5Init(context);
    for (size_t at = 0; at < message.size(); at += piece)
      MD5Update(context, message.data() + at, std::min(piece, message.size() - at));
    MD5Digest digest;
    MD5Final(context, digest);
    EXPECT_EQ(MD5DigestToHex(digest), whole);
  }
}

TEST(MD5, ZeroCountIsTheEmptyMessageAndFinalWipesTheContext) {
  MD5Digest digest;
  MD5Buffer(nullptr, 0, digest);
  EXPECT_EQ(MD5DigestToHex(digest), "D41D8CD98F00B204E9800998ECF8427E");

  MD5Context context;
  MD5Init(context);
  MD5Update(context, "secret", 6);
  MD5Final(context, digest);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&context);
  for (size_t i = 0; i < sizeof context; ++i) ASSERT_EQ(bytes[i], 0) << "byte " << i;
}

}  // namespace
}  // namespace korvane
