#include <gtest/gtest.h>

#include <string>

#include "platform/sync/sync.h"
#include "system/mail/base64.h"

namespace korvane {
namespace {

std::string Encode(const std::string& bytes, std::uint32_t flags) {
  std::string out(Base64EncodedLength(static_cast<std::uint32_t>(bytes.size()), flags), '\0');
  auto length = static_cast<std::uint32_t>(out.size());
  EXPECT_TRUE(Base64Encode(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()),
                           out.data(), flags, length));
  EXPECT_LE(length, out.size()) << "the length bound is an upper bound";
  out.resize(length);
  return out;
}

TEST(Base64, EncodesTheRfcVectorsAndTheLineLayout) {
  const std::string line76(76, 'A');
  struct Case {
    std::string bytes;
    std::uint32_t flags;
    std::string text;
  } cases[] = {
      {"", Base64NoLineBreaks, ""},
      {"f", Base64NoLineBreaks, "Zg=="},
      {"fo", Base64NoLineBreaks, "Zm8="},
      {"foo", Base64NoLineBreaks, "Zm9v"},
      {"foob", Base64NoLineBreaks, "Zm9vYg=="},
      {"fooba", Base64NoLineBreaks, "Zm9vYmE="},
      {"foobar", Base64NoLineBreaks, "Zm9vYmFy"},
      {"f", Base64NoLineBreaks | Base64NoPadding, "Zg"},
      {"fo", Base64NoPadding, "Zm8"},
      {std::string("\xff\xfe\x00", 3), Base64NoLineBreaks, "//4A"},
      // 57 bytes make one whole line: it keeps its CR LF.
      {std::string(57, '\0'), 0, line76 + "\r\n"},
      {std::string(58, '\0'), 0, line76 + "\r\nAA=="},
      {std::string(114, '\0'), 0, line76 + "\r\n" + line76 + "\r\n"},
      {std::string(57, '\0'), Base64NoLineBreaks, line76},
  };
  for (const Case& c : cases) EXPECT_EQ(Encode(c.bytes, c.flags), c.text) << c.bytes.size() << " bytes";
}

TEST(Base64, DecodingSkipsWhatIsNotInTheAlphabet) {
  struct Case {
    std::string text;
    std::string bytes;
  } cases[] = {
      {"Zm9vYmFy", "foobar"},
      {"Zm9v\r\nYm Fy", "foobar"},
      {"Zg==", "f"},
      {"Z=g", "f"},
      {"Zm9vY", "foo"},  // a lone last sextet gives no byte
      {"", ""},
  };
  for (const Case& c : cases) {
    std::uint8_t out[16] = {};
    std::uint32_t length = sizeof out;
    ASSERT_TRUE(Base64Decode(c.text.data(), static_cast<std::uint32_t>(c.text.size()), out, 0, length)) << c.text;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), length), c.bytes) << c.text;
  }
}

TEST(Base64, ShortBuffersAndMissingSourcesReportTheirErrors) {
  std::uint8_t out[5];
  std::uint32_t length = 5;  // one byte short of "foobar"
  win::SetLastError(0);
  EXPECT_FALSE(Base64Decode("Zm9vYmFy", 8, out, 0, length));
  EXPECT_EQ(win::GetLastError(), 122u);
  EXPECT_EQ(length, 6u) << "the full count comes back";

  char text[4];
  length = 4;
  EXPECT_FALSE(Base64Encode(reinterpret_cast<const std::uint8_t*>("f"), 1, text, 0, length));
  EXPECT_EQ(win::GetLastError(), 122u);
  EXPECT_EQ(length, 6u);

  length = 7;
  EXPECT_FALSE(Base64Encode(nullptr, 1, text, 0, length));
  EXPECT_EQ(win::GetLastError(), 87u);
  EXPECT_EQ(length, 7u) << "no source leaves the length alone";
  EXPECT_FALSE(Base64Decode(nullptr, 1, out, 0, length));
  EXPECT_EQ(win::GetLastError(), 87u);
}

}  // namespace
}  // namespace korvane
