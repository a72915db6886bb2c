#include "foundation/codecs/bag_helpers_bytes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "foundation/core/trace.h"
#include "foundation/core/variant.h"
#include "foundation/tests/temp_directory.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

TEST(BagBytes, HexTextOfByteArrays) {
  EXPECT_EQ(VariantToHexText(Variant::FromBytes({10, 255, 0})), "0x0AFF00");
  EXPECT_EQ(VariantToHexText(Variant::Null()), "0x");
  EXPECT_EQ(VariantToHexText(Variant::FromBytes({})), "0x");
  EXPECT_THROW(VariantToHexText(Variant(std::int32_t{5})), EConvertError);
  EXPECT_EQ(BufferToVariantArray("ab", 0), Variant::Null());
  EXPECT_EQ(BufferToVariantArray("ab", -1), Variant::Null());
  EXPECT_EQ(BufferToVariantArray("ab", 2), Variant::FromBytes({'a', 'b'}));
}

TEST(BagBytes, HexTextToByteArrays) {
  struct Case {
    const char* text;
    Variant expected;
    const char* trace;
  };
  const Case cases[] = {
      {"0X0aff00", Variant::FromBytes({10, 255, 0}), nullptr},
      {"0x0a1", Variant::FromBytes({10}), nullptr},  // the odd digit is ignored
      {"0x", Variant::Null(), nullptr},
      {"0x1", Variant::Null(), nullptr},
      {"abcdef", Variant::Null(), nullptr},
      {"1x0a", Variant::Null(), nullptr},
      // Reading stops at a bad pair; the bytes from there on are 0, never left over.
      {"0x0AzZ0b", Variant::FromBytes({10, 0, 0}), "StringToVariantArray Error 2 During Conversion of 0AzZ0b"},
      {"0x0AFg0b", Variant::FromBytes({10, 0, 0}), "StringToVariantArray Error 3 During Conversion of 0AFg0b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TraceCapture trace;
    EXPECT_EQ(StringToVariantArray(c.text), c.expected);
    if (c.trace) {
      EXPECT_EQ(trace.Messages(), std::vector<std::string>{c.trace});
    } else {
      EXPECT_TRUE(trace.Messages().empty());
    }
  }
}

class BagFiles : public ::testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return dir_.PathOf(name); }
  static std::string Read(const std::string& path) { return testing::TempDirectory::Read(path); }

  testing::TempDirectory dir_{"korvane-bagbytes"};
};

TEST_F(BagFiles, TextAndByteArraysGoToFilesAndBack) {
  const std::string text = PathOf("text.txt");
  WriteStringToFile(text, std::string("first\0second", 12));
  EXPECT_EQ(Read(text), std::string("first\0second", 12));
  EXPECT_EQ(ReadFileToString(text, false), "first");  // up to the first NUL
  WriteStringToFile(text, "short");                   // truncates
  EXPECT_EQ(ReadFileToString(text, true), "short");
  EXPECT_FALSE(fs::exists(text));

  const std::string binary = PathOf("bytes.bin");
  WriteVariantBinaryArrayToFile(binary, Variant::FromBytes({0, 1, 0xFE}));
  EXPECT_EQ(ReadFileBytes(binary), (Bytes{0, 1, 0xFE}));
  WriteVariantBinaryArrayToFile(binary, Variant::Null());
  EXPECT_TRUE(ReadFileBytes(binary).empty());
}

TEST_F(BagFiles, FailuresNameTheRoutineAndTheFile) {
  const std::string missing = PathOf("missing.txt");
  const std::string noDir = PathOf("no/such/dir.txt");
  struct Case {
    const char* prefix;
    std::function<void()> call;
  };
  const Case cases[] = {
      {"Error Reading From ", [&] { ReadFileToString(missing, true); }},
      {"WriteStringToFile ", [&] { WriteStringToFile(noDir, "x"); }},
      {"WriteVariantBinaryArrayToFile ", [&] { WriteVariantBinaryArrayToFile(noDir, Variant::FromBytes({1})); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prefix);
    try {
      c.call();
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      const std::string& message = e.Message();
      EXPECT_EQ(message.rfind(c.prefix, 0), 0u) << message;
      EXPECT_NE(message.find(" ["), std::string::npos) << message;
      EXPECT_NE(message.find("No such file or directory]"), std::string::npos) << message;
    }
  }
  try {
    WriteVariantBinaryArrayToFile(PathOf("x.bin"), Variant("text"));
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message().rfind("WriteVariantBinaryArrayToFile " + PathOf("x.bin") + " [Could not convert", 0), 0u)
        << e.Message();
  }
  EXPECT_FALSE(fs::exists(PathOf("x.bin")));
}

}  // namespace
}  // namespace korvane
