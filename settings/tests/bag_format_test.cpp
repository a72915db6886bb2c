#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "bag_test_support.h"
#include "foundation/text/text.h"
#include "settings/data_enumerator.h"
#include "settings/multi_values.h"

namespace korvane {
namespace {

using testing::Concat;
using testing::Hex;
using testing::ToHex;

std::vector<std::uint8_t> Plain(CMultiValues& bag) { return testing::Saved(bag, false); }
std::vector<std::uint8_t> Container(CMultiValues& bag) { return testing::Saved(bag, true); }

std::vector<std::string> Names(CMultiValues& bag) {
  std::shared_ptr<IDataRegistryEnumerator> names;
  EXPECT_TRUE(bag.EnumValues(names));
  std::vector<std::string> out;
  for (std::uint32_t i = 0; i < names->GetCount(); ++i)
    out.emplace_back(std::dynamic_pointer_cast<IDataRegistryEnumerator2>(names)->GetNamePtr(i));
  return out;
}

TEST(BagFormat, CountStreamAndEmptyContainerAreByteExact) {
  auto bag = CMultiValues::Create();
  ASSERT_TRUE(bag->WriteDWORD("Count", 2));
  EXPECT_EQ(ToHex(Plain(*bag)), "43 6F 75 6E 74 00 04 04 00 00 00 02 00 00 00");

  auto empty = CMultiValues::Create();
  EXPECT_TRUE(Plain(*empty).empty());
  EXPECT_EQ(ToHex(Container(*empty)), "0D F0 AD DE 00 00 00 00 78 DA 03 00 00 00 00 01");
}

TEST(BagFormat, EveryTypedWriteStoresItsLittleEndianBytes) {
  auto bag = CMultiValues::Create();
  ASSERT_TRUE(bag->WriteString("s", "hi"));
  const std::uint8_t blob[] = {0xAB, 0x00, 0xCD};
  ASSERT_TRUE(bag->WriteBinary("bin", blob, 3));
  ASSERT_TRUE(bag->WriteBoolean("bo", kRegTrue));
  ASSERT_TRUE(bag->WriteDWORD("dw", 0x11223344));
  ASSERT_TRUE(bag->WriteDate("da", 0x01020304));
  ASSERT_TRUE(bag->WriteTime("ti", 0xA0B0C0D0));
  ASSERT_TRUE(bag->WriteDateTime("dt", 0x11111111, 0x22222222));
  ASSERT_TRUE(bag->WriteDouble("do", 1.0));
  ASSERT_TRUE(bag->WriteFloat("fl", 1.0f));
  ASSERT_TRUE(bag->WriteCurrency("cu", -2));
  ASSERT_TRUE(bag->WriteWord("wo", 0xBEEF));
  ASSERT_TRUE(bag->WriteByte("by", 0x7F));
  EXPECT_EQ(ToHex(Plain(*bag)),
            ToHex(Hex("62 69 6E 00 02 03000000 AB00CD"        // bin
                      "62 6F 00 03 01000000 FF"               // bo: low byte of kRegTrue
                      "62 79 00 0C 01000000 7F"               // by
                      "63 75 00 0A 08000000 FEFFFFFFFFFFFFFF" // cu
                      "64 61 00 05 04000000 04030201"         // da
                      "64 6F 00 08 08000000 000000000000F03F" // do
                      "64 74 00 07 08000000 1111111122222222" // dt
                      "64 77 00 04 04000000 44332211"         // dw
                      "66 6C 00 09 04000000 0000803F"         // fl
                      "73 00 01 03000000 686900"              // s
                      "74 69 00 06 04000000 D0C0B0A0"         // ti
                      "77 6F 00 0B 02000000 EFBE")));         // wo
  EXPECT_EQ(bag->TotalSize(), Plain(*bag).size());
}

TEST(BagFormat, EntriesSaveInFoldedNameOrder) {
  auto bag = CMultiValues::Create();
  for (const char* name : {"b", "A", "_x", "a1"}) ASSERT_TRUE(bag->WriteByte(name, 0));
  // 'a' folds to 0x41, before '_' (0x5F); "A" ends before "a1" goes on.
  EXPECT_EQ(Names(*bag), (std::vector<std::string>{"A", "a1", "b", "_x"}));
  // Bytes above 0x7F and lower-case letters beyond z are not folded.
  auto high = CMultiValues::Create();
  for (const char* name : {"\xC3\xA9", "{", "Z", "z1", ""}) ASSERT_TRUE(high->WriteByte(name, 0));
  EXPECT_EQ(Names(*high), (std::vector<std::string>{"", "Z", "z1", "{", "\xC3\xA9"}));
}

TEST(BagFormat, NestedBagIsStoredAsItsPlainStream) {
  auto inner = CMultiValues::Create();
  ASSERT_TRUE(inner->WriteDWORD("Count", 2));
  auto outer = CMultiValues::Create();
  ASSERT_TRUE(outer->WriteMultiValue("WGSet0", inner));
  EXPECT_EQ(ToHex(Plain(*outer)),
            ToHex(Concat(Hex("57 47 53 65 74 30 00 0D 0F000000"), Hex("43 6F 75 6E 74 00 04 04 00 00 00 02 00 00 00"))));
}

TEST(BagFormat, PersistedFormIsClassIdCountAndContainer) {
  auto bag = CMultiValues::Create();
  ole::TMemoryStream stream;
  ASSERT_EQ(RMVSaveToStream(bag, stream), S_OK);
  EXPECT_EQ(ToHex(stream.Bytes()), ToHex(Hex("233C8BBE 9981 5D4D A308BF32243070F8"
                                             "10000000"
                                             "0DF0ADDE 00000000 78DA030000000001")));
}

// Loading corrupt input answers the code and keeps what the bag held.
TEST(BagFormat, CorruptInputGivesItsCodeAndLeavesTheBagUnchanged) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::uint32_t code;
  };
  const std::vector<Case> cases = {
      {"name without NUL", Hex("41 42 43"), HDERR_DATA_INCONSISTENT},
      {"no type after the name", Hex("41 00"), HDERR_DATA_INCONSISTENT},
      {"length cut short", Hex("41 00 04 02 00 00"), HDERR_DATA_INCONSISTENT},
      {"length passes the end", Hex("41 00 04 05 00 00 00 01 02 03 04"), HDERR_DATA_INCONSISTENT},
      {"length far past the end", Hex("41 00 02 FF FF FF FF 00"), HDERR_DATA_INCONSISTENT},
      {"good entry, then truncated one", Hex("41 00 0C 01 00 00 00 07 42 00 0C 01 00"), HDERR_DATA_INCONSISTENT},
      {"one stray byte", Hex("00"), HDERR_DATA_INCONSISTENT},
      {"container, zlib garbage", Hex("0D F0 AD DE 0F 00 00 00 01 02 03 04 05 06"), HDERR_UNEXPECTED},
      {"container, no zlib data", Hex("0D F0 AD DE 0F 00 00 00"), HDERR_UNEXPECTED},
      {"container, zlib cut short", Hex("0D F0 AD DE 0F 00 00 00 78 DA 73 CE 2F"), HDERR_UNEXPECTED},
      {"container, declares more than it holds", Hex("0D F0 AD DE 01 00 00 00 78 DA 03 00 00 00 00 01"),
       HDERR_UNEXPECTED},
      {"container, lies huge but within the limit", Hex("0D F0 AD DE E4 FF FF 0F 78 DA 03 00 00 00 00 01"),
       HDERR_UNEXPECTED},
      {"container, declares past the size limit", Hex("0D F0 AD DE E5 FF FF 0F 78 DA 03 00 00 00 00 01"),
       HDERR_VALUE_TOO_LARGE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bag = CMultiValues::Create();
    ASSERT_TRUE(bag->WriteDWORD("Keep", 7));
    const auto before = Plain(*bag);
    EXPECT_FALSE(bag->LoadFromBuffer(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size())));
    EXPECT_EQ(bag->GetLastError(), c.code);
    EXPECT_EQ(Plain(*bag), before);

    std::shared_ptr<IDataRegistryMultiValue> made;
    EXPECT_EQ(GetRegistryMultiValue(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()), made), c.code);
    EXPECT_EQ(made, nullptr);
  }
}

TEST(BagFormat, LoadReadsContainersAndPlainStreamsByTheirMagic) {
  const auto count = Hex("43 6F 75 6E 74 00 04 04 00 00 00 02 00 00 00");
  auto source = CMultiValues::Create();
  ASSERT_TRUE(source->LoadFromBuffer(count.data(), static_cast<std::uint32_t>(count.size())));
  auto container = Container(*source);
  container.insert(container.end(), {0xEE, 0xEE});  // ignored: past what the length needs

  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {"plain stream", count, {"Count"}},
      {"container with trailing bytes", container, {"Count"}},
      {"container declaring length 0", Hex("0D F0 AD DE 00 00 00 00 FF FF"), {}},
      {"same name twice: the first wins", Hex("61 00 0C 01000000 01 41 00 0C 01000000 02"), {"a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bag = CMultiValues::Create();
    ASSERT_TRUE(bag->WriteDWORD("Old", 1));
    ASSERT_TRUE(bag->LoadFromBuffer(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size())));
    EXPECT_EQ(Names(*bag), c.names);
  }
  auto dup = CMultiValues::Create();
  const auto& twice = cases[3].bytes;
  ASSERT_TRUE(dup->LoadFromBuffer(twice.data(), static_cast<std::uint32_t>(twice.size())));
  std::uint8_t value = 0;
  EXPECT_TRUE(dup->ReadByte("A", 0, value));
  EXPECT_EQ(value, 1);
  EXPECT_EQ(ToHex(Plain(*dup)), "61 00 0C 01 00 00 00 01");
}

TEST(BagFormat, PlainStreamThatStartsWithTheMagicIsTakenForAContainer) {
  // A name of bytes 0D F0 AD DE is a valid plain stream, but the magic wins.
  const auto bytes = Hex("0D F0 AD DE 00 0C 01 00 00 00 05");
  auto bag = CMultiValues::Create();
  EXPECT_FALSE(bag->LoadFromBuffer(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
  EXPECT_EQ(bag->GetLastError(), HDERR_UNEXPECTED);
}

TEST(BagFormat, BufferAndSizeMustAgree) {
  auto bag = CMultiValues::Create();
  ASSERT_TRUE(bag->WriteByte("x", 1));
  const std::uint8_t byte = 0;
  EXPECT_FALSE(bag->LoadFromBuffer(&byte, 0));
  EXPECT_EQ(bag->GetLastError(), HDERR_INVALID_ARGUMENT);
  EXPECT_FALSE(bag->LoadFromBuffer(nullptr, 5));
  EXPECT_EQ(bag->GetLastError(), HDERR_INVALID_ARGUMENT);
  EXPECT_EQ(Names(*bag), std::vector<std::string>{"x"});
  EXPECT_TRUE(bag->LoadFromBuffer(nullptr, 0));
  EXPECT_TRUE(Names(*bag).empty());

  // The export is lenient: both mismatches give an empty bag.
  std::shared_ptr<IDataRegistryMultiValue> made;
  EXPECT_EQ(GetRegistryMultiValue(nullptr, 5, made), HDERR_SUCCESS);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(GetRegistryMultiValue(&byte, 0, made), HDERR_SUCCESS);
  ASSERT_NE(made, nullptr);
  // 1 to 7 bytes are never a container.
  const auto short7 = Hex("0D F0 AD DE 00 00 00");
  EXPECT_EQ(GetRegistryMultiValue(short7.data(), 7, made), HDERR_DATA_INCONSISTENT);
}

TEST(BagFormat, ParseStreamAddsToTheBagOrNothingAtAll) {
  auto bag = CMultiValues::Create();
  ASSERT_TRUE(bag->WriteByte("b", 9));
  const auto more = Hex("61 00 0C 01000000 01 42 00 0C 01000000 02");
  ASSERT_TRUE(bag->ParseStream(more.data(), static_cast<std::uint32_t>(more.size())));
  EXPECT_EQ(ToHex(Plain(*bag)), "61 00 0C 01 00 00 00 01 62 00 0C 01 00 00 00 09");
  const auto bad = Hex("63 00 0C 01000000 01 64 00");
  EXPECT_FALSE(bag->ParseStream(bad.data(), static_cast<std::uint32_t>(bad.size())));
  EXPECT_EQ(bag->GetLastError(), HDERR_DATA_INCONSISTENT);
  EXPECT_EQ(Names(*bag), (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(bag->ParseStream(nullptr, 0));
  EXPECT_EQ(bag->GetLastError(), HDERR_INVALID_ARGUMENT);
}

// Random bags, written and deleted in any order, hold what a model keyed by
// the folded name says, and survive plain and compressed saves unchanged.
TEST(BagFormat, RandomBagsRoundTripThroughBothForms) {
  struct Value {
    std::string name;  // the spelling of the first write
    std::uint8_t type;
    std::vector<std::uint8_t> data;
  };
  std::mt19937 random(20240611);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const std::string alphabet = "aAbBzZ_09 \x7F\xC3\xA9{";
  for (int round = 0; round < 3000; ++round) {
    auto bag = CMultiValues::Create();
    std::map<std::string, Value> model;
    const int steps = pick(14);
    for (int step = 0; step < steps; ++step) {
      std::string name;
      for (int k = pick(5); k >= 0; --k) name += alphabet[static_cast<std::size_t>(pick(static_cast<int>(alphabet.size())))];
      const std::string key = AsciiUpperCase(name);
      if (pick(6) == 0) {
        EXPECT_EQ(bag->DeleteValue(name) != 0, model.erase(key) == 1);
        continue;
      }
      std::vector<std::uint8_t> data(static_cast<std::size_t>(pick(4) == 0 ? pick(600) : pick(9)));
      for (auto& b : data) b = static_cast<std::uint8_t>(pick(3) == 0 ? random() : 0);
      auto type = static_cast<std::uint8_t>(pick(16));
      if (pick(5) == 0) {
        auto child = CMultiValues::Create();
        ASSERT_TRUE(child->WriteValue(name, HD_BINARY, data.data(), static_cast<std::uint32_t>(data.size())));
        ASSERT_TRUE(bag->WriteMultiValue(name, child));
        data = Plain(*child);
        if (!model.count(key) || model[key].type != HD_MULTIVALUE_KEY) type = HD_MULTIVALUE;
        else type = HD_MULTIVALUE_KEY;
      } else {
        ASSERT_TRUE(bag->WriteValue(name, type, data.data(), static_cast<std::uint32_t>(data.size())));
      }
      auto [it, added] = model.try_emplace(key, Value{name, type, data});
      if (!added) {
        it->second.type = type;
        it->second.data = data;
      }
    }
    ASSERT_EQ(Names(*bag).size(), model.size()) << "round " << round;
    std::size_t expectedSize = 0;
    for (const auto& [key, value] : model) {
      expectedSize += value.name.size() + 6 + value.data.size();
      std::vector<std::uint8_t> read(value.data.size() + 1);
      std::uint32_t size = 0;
      std::uint8_t type = 0;
      ASSERT_TRUE(bag->ReadValue(value.name, read.data(), static_cast<std::uint32_t>(read.size()), &size, &type));
      read.resize(size);
      ASSERT_EQ(read, value.data) << "round " << round << " name " << value.name;
      ASSERT_EQ(type, value.type);
    }
    const auto plain = Plain(*bag);
    ASSERT_EQ(plain.size(), expectedSize);
    ASSERT_EQ(bag->TotalSize(), expectedSize);
    for (bool compressed : {false, true}) {
      const auto bytes = compressed ? Container(*bag) : plain;
      auto copy = CMultiValues::Create();
      ASSERT_TRUE(copy->LoadFromBuffer(bytes.empty() ? nullptr : bytes.data(), static_cast<std::uint32_t>(bytes.size())))
          << "round " << round << " code " << copy->GetLastError();
      ASSERT_EQ(Plain(*copy), plain) << "round " << round;
    }
    const auto names = Names(*bag);
    for (std::size_t i = 1; i < names.size(); ++i) ASSERT_LT(AsciiCompareNoCase(names[i - 1], names[i]), 0);
  }
}

}  // namespace
}  // namespace korvane
