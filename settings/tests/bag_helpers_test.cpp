#include "settings/bag_helpers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/codecs/bag_helpers_bytes.h"
#include "foundation/core/trace.h"
#include "foundation/core/variant.h"
#include "settings/lunch_categories.h"
#include "settings/multi_value.h"
#include "settings/workgroup_bags.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using Bag = std::shared_ptr<IDataRegistryMultiValue>;
using Bytes = std::vector<std::uint8_t>;

Bag NewBag() {
  Bag bag;
  EXPECT_EQ(GetRegistryMultiValue(nullptr, 0, bag), 0u);
  return bag;
}

std::uint32_t Count(const Bag& bag) {
  std::uint32_t count = 0;
  EXPECT_TRUE(bag->GetCount(count));
  return count;
}

std::string Text(const Bag& bag, std::string_view name) {
  std::string text;
  EXPECT_TRUE(ReadMultiValueString(bag, name, "?", text)) << name;
  return text;
}

// A bag that compresses well, so that its image is the compressed container.
Bag SampleBag() {
  Bag bag = NewBag();
  bag->WriteString("Name", std::string(400, 'n'));
  bag->WriteDWORD("Count", 42);
  bag->WriteBinary("Key", "\x00\x01\x02", 3);
  return bag;
}

void ExpectSample(const Bag& bag) {
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(Count(bag), 3u);
  EXPECT_EQ(Text(bag, "Name"), std::string(400, 'n'));
  std::uint32_t count = 0;
  EXPECT_TRUE(bag->ReadDWORD("Count", 0, count));
  EXPECT_EQ(count, 42u);
}

std::string MessageOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "no error";
}

TEST(BagVariants, RoundTripThroughTheCompressedImage) {
  const Variant image = ConfstoreToVariant(SampleBag());
  ASSERT_EQ(image.Type(), VarType::ByteArray);
  const Bytes bytes = image.AsBytes();
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0x0D, 0xF0, 0xAD, 0xDE}));
  ExpectSample(VariantToConfstore(image));
  EXPECT_EQ(VariantToHexText(image).substr(0, 10), "0x0DF0ADDE");
  ExpectSample(VariantToConfstore(StringToVariantArray(VariantToHexText(image))));

  EXPECT_EQ(ConfstoreToVariant(nullptr), Variant::Null());
  EXPECT_EQ(ConfstoreToVariant(NewBag()), Variant::Null());  // an empty bag has an empty image
}

TEST(BagVariants, NoStoredBagGivesAnEmptyBagAndAnUnreadableOneAnError) {
  for (const Variant& nothing : {Variant::Null(), Variant(), Variant::FromBytes({})}) {
    const Bag bag = VariantToConfstore(nothing);
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(Count(bag), 0u);
    EXPECT_TRUE(bag->WriteDWORD("Usable", 1));
  }

  TraceCapture trace;
  EXPECT_EQ(MessageOf([] {
              VariantToConfstore(Variant::FromBytes({0x01, 0x02, 0x03}));
            }),
            "VariantToConfstore [GetRegistryMultiValue Error (00000009).]");
  EXPECT_TRUE(trace.Contains("GetRegistryMultiValue Error (00000009)."));
  EXPECT_EQ(MessageOf([] { VariantToConfstore(Variant(std::int32_t{7})); }),
            "VariantToConfstore [Could not convert variant of type (Integer) into type (Array Byte)]");
  EXPECT_TRUE(trace.Contains("VariantToConfstore [Could not convert"));
}

class BagFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "korvane-bags-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(BagFiles, BagsGoToFilesAndBack) {
  const std::string path = PathOf("rules.bag");
  SaveConfstoreToFile(SampleBag(), path);
  EXPECT_EQ(ReadFileBytes(path), ConfstoreToVariant(SampleBag()).AsBytes());
  ExpectSample(ReadConfstoreFromFile(path));

  SaveConfstoreToFile(NewBag(), path);
  EXPECT_EQ(fs::file_size(path), 0u);
  EXPECT_EQ(Count(ReadConfstoreFromFile(path)), 0u);

  WriteFileBytes(path, Bytes{0xFF, 0xFF, 0xFF});
  EXPECT_EQ(MessageOf([&] { ReadConfstoreFromFile(path); }),
            "ReadConfstoreFromFile " + path + " [GetRegistryMultiValue Error (00000009).]");
  EXPECT_EQ(MessageOf([&] {
              ReadConfstoreFromFile(PathOf("none.bag"));
            }).rfind("ReadConfstoreFromFile " + PathOf("none.bag") + " [Cannot open file", 0),
            0u);
  EXPECT_EQ(MessageOf([&] { SaveConfstoreToFile(nullptr, path); }),
            "SaveConfstoreToFile " + path + " [No property bag]");
}

TEST_F(BagFiles, BinaryValuesGoToFilesAndBack) {
  const std::string in = PathOf("photo.jpg");
  WriteFileBytes(in, Bytes{0xFF, 0xD8, 0x00, 0x7F});
  Bag bag = NewBag();
  bag->WriteString("Photo", "old text");
  ReadFileIntoBinaryValue(bag, "Photo", in, true);
  EXPECT_FALSE(fs::exists(in));

  const std::string out = PathOf("copy.jpg");
  WriteBinaryMultiValueValueIntoFile(bag, "Photo", out);
  EXPECT_EQ(ReadFileBytes(out), (Bytes{0xFF, 0xD8, 0x00, 0x7F}));

  WriteBinaryMultiValueValueIntoFile(bag, "Missing", PathOf("missing.jpg"));
  EXPECT_FALSE(fs::exists(PathOf("missing.jpg")));
  bag->WriteBinary("Empty", nullptr, 0);
  WriteBinaryMultiValueValueIntoFile(bag, "Empty", PathOf("empty.bin"));
  EXPECT_EQ(fs::file_size(PathOf("empty.bin")), 0u);

  bag->WriteDWORD("Number", 3);
  EXPECT_EQ(MessageOf([&] { WriteBinaryMultiValueValueIntoFile(bag, "Number", PathOf("n.bin")); }),
            "WriteBinaryMultiValueValueIntoFile " + PathOf("n.bin") + " [Value Number is not binary (type 4)]");
  EXPECT_FALSE(fs::exists(PathOf("n.bin")));
  EXPECT_EQ(MessageOf([&] {
              ReadFileIntoBinaryValue(bag, "X", PathOf("gone.jpg"), true);
            }).rfind("Error Reading From " + PathOf("gone.jpg") + " [Cannot open file", 0),
            0u);
}

TEST(BagStrings, OnlyTextValuesReadAsText) {
  Bag bag = NewBag();
  bag->WriteString("Name", "Dock 3");
  bag->WriteString("Blank", "");
  bag->WriteDWORD("Number", 5);
  struct Case {
    const char* name;
    bool found;
    const char* text;
  };
  const Case cases[] = {
      {"name", true, "Dock 3"},
      {"Blank", true, ""},
      {"Number", false, "dflt"},
      {"Absent", false, "dflt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = "junk";
    EXPECT_EQ(ReadMultiValueString(bag, c.name, "dflt", text), c.found);
    EXPECT_EQ(text, c.text);
  }
  std::string text;
  EXPECT_FALSE(ReadMultiValueString(nullptr, "Name", "dflt", text));
  EXPECT_EQ(text, "dflt");
}

TEST(WorkgroupBags, LevelsAsWGValuesCountedFromZero) {
  const TWorkgroupLevels levels{3, -2, 7, 0, 0, 0, 9};
  const Bag bag = WorkgroupToMultiValue(levels, 3);
  EXPECT_EQ(Count(bag), 3u);
  std::uint32_t value = 0;
  EXPECT_TRUE(bag->ReadDWORD("WG1", 0, value));
  EXPECT_EQ(value, 0xFFFFFFFEu);

  EXPECT_EQ(WorkgroupFromMultiValue(bag, 7), (TWorkgroupLevels{3, -2, 7, 0, 0, 0, 0}));
  EXPECT_EQ(WorkgroupFromMultiValue(bag, 2), (TWorkgroupLevels{3, -2, 0, 0, 0, 0, 0}));
  EXPECT_EQ(WorkgroupFromMultiValue(WorkgroupToMultiValue(levels, 99), 99), levels);
  EXPECT_EQ(WorkgroupFromMultiValue(nullptr, 7), TWorkgroupLevels{});

  bag->WriteString("WG0", "12");  // another type reads as 0
  bag->WriteDWORD("WG2", 0x00012345);
  EXPECT_EQ(WorkgroupFromMultiValue(bag, 3), (TWorkgroupLevels{0, -2, 0x2345, 0, 0, 0, 0}));
}

TEST(LunchCategories, SavedAsNestedBagsAndLoadedWithDefaults) {
  TStyleLunCatRec record;
  record.StyleName = "Night";
  record.Categories[0] = {false, 1, 45, 360, 300, 2};
  record.Categories[2] = {true, 3, 20, 240, 180, 1};
  const Bag bag = SaveLunchCategories(record);
  EXPECT_EQ(Count(bag), 3u);
  Bag nested;
  ASSERT_TRUE(bag->ReadMultiValue("Lunch2", nested));
  EXPECT_EQ(Count(nested), 6u);
  std::uint32_t minHours = 0;
  EXPECT_TRUE(nested->ReadDWORD("MinHours", 0, minHours));
  EXPECT_EQ(minHours, 240u);

  TStyleLunCatRec loaded;
  loaded.StyleName = "kept?";
  LoadLunchCategories(bag, loaded);
  TStyleLunCatRec expected = record;
  expected.StyleName.clear();  // the name is not kept in the bag
  EXPECT_EQ(loaded, expected);

  LoadLunchCategories(NewBag(), loaded);
  for (const auto& category : loaded.Categories) EXPECT_EQ(category, DefaultLunchCategory);
  EXPECT_EQ(DefaultLunchCategory, (TLunchCategoryRec{true, 0, 30, 300, 240, 0}));

  // A category bag with some values: the rest read their defaults.
  Bag partial = NewBag();
  Bag lunch1 = NewBag();
  lunch1->WriteBoolean("DedLunWhenNoPun", 0);
  lunch1->WriteDWORD("Position", 120);
  partial->WriteMultiValue("Lunch1", lunch1);
  LoadLunchCategories(partial, loaded);
  EXPECT_EQ(loaded.Categories[1], (TLunchCategoryRec{false, 0, 30, 300, 120, 0}));
  EXPECT_EQ(loaded.Categories[0], DefaultLunchCategory);

  LoadLunchCategories(nullptr, loaded);
  EXPECT_EQ(loaded, TStyleLunCatRec{});
}

}  // namespace
}  // namespace korvane
