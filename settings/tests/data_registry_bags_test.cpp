#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "settings/cdata_registry.h"
#include "settings/data_enumerator.h"
#include "settings/multi_values.h"
#include "settings/registry_structure.h"
#include "settings/tests/settings_db_support.h"

namespace korvane {
namespace {

using testing::Rows;
using Strings = std::vector<std::string>;

// A bag as text: entries in bag order, "name=type:hex", nested bags in braces.
std::string Dump(IDataRegistryMultiValue2& bag) {
  std::shared_ptr<IDataRegistryEnumerator> names;
  if (!bag.EnumValues(names)) return "?";
  auto list = Supports<IDataRegistryEnumerator2>(names);
  std::string out;
  for (std::uint32_t i = 0; i < list->GetCount(); ++i) {
    const std::string name = list->GetNamePtr(i);
    std::uint8_t type = 0;
    std::uint32_t size = 0;
    bag.QueryInfoValueRaw(name, &type, &size);
    out += (i ? " " : "") + name + "=" + std::to_string(type) + ":";
    if (type == HD_MULTIVALUE || type == HD_MULTIVALUE_KEY) {
      std::shared_ptr<IDataRegistryMultiValue2> nested;
      bag.ReadMultiValueTyped(name, nullptr, nested);
      out += "{" + (nested ? Dump(*nested) : std::string("?")) + "}";
      continue;
    }
    std::vector<std::uint8_t> bytes(size);
    bag.ReadValue(name, bytes.data(), size, nullptr, nullptr);
    out += testing::CellText(Variant::FromBytes(bytes)).substr(2);
  }
  return out;
}

class RegistryBags : public ::testing::Test {
 protected:
  testing::SettingsDatabase database_;
  std::shared_ptr<ado::Connection> connection_ = database_.Connect();
  std::shared_ptr<CDataRegistry> registry_ = CDataRegistry::Create("", connection_);
  CDataRegistry& r = *registry_;
};

// The record the structure tests move: 4 + 10 + 6 + 4 + 2 bytes.
std::shared_ptr<IDataRegistryStructure> RecordFields(CDataRegistry& registry) {
  std::shared_ptr<IDataRegistryStructure> fields;
  EXPECT_TRUE(registry.GetStructureInterface(fields));
  fields->AddField("Number", HD_DWORD, 0, 4);
  fields->AddField("Text", HD_SZ, 4, 10);
  fields->AddField("Counted", 200, 14, 6);
  fields->AddField("Chars", 201, 20, 4);
  fields->AddField("Word", HD_WORD, 24, 2);
  return fields;
}

TEST_F(RegistryBags, RecordsAreWrittenWholeOrNotAtAll) {
  const HDKEY key = r.CreateKey(HDKEY_ROOT, "Record");
  const auto fields = RecordFields(r);
  std::array<std::uint8_t, 26> record{};
  record[0] = 0x2A;
  std::memcpy(&record[4], "name", 5);
  record[14] = 3;
  std::memcpy(&record[15], "abcXY", 5);
  std::memcpy(&record[20], "WXYZ", 4);
  record[24] = 0x34;
  record[25] = 0x12;
  ASSERT_TRUE(r.WriteRecord(key, record.data(), fields));
  auto observer = database_.Connect();
  EXPECT_EQ(Rows(*observer,
                 "SELECT v.Name, v.DataType, d.Data FROM hd_values v JOIN hd_data d ON d.ValueID = v.ID "
                 "ORDER BY v.ID"),
            (Strings{"Number|4|0x2A000000", "Text|1|0x6E616D6500", "Counted|1|0x616263", "Chars|1|0x5758595A",
                     "Word|11|0x3412"}));
  // A counted text comes back terminated.
  char text[8];
  std::uint32_t length = 0;
  EXPECT_TRUE(r.ReadString(key, "Counted", "", text, sizeof text, &length));
  EXPECT_STREQ(text, "abc");
  EXPECT_EQ(length, 4u);

  struct Case {
    const char* name;
    std::size_t at;
    std::vector<std::uint8_t> bytes;
  };
  const Case bad[] = {
      {"text without its NUL", 4, std::vector<std::uint8_t>(10, 'x')},
      {"count past the field", 14, {6}},
  };
  const HDKEY other = r.CreateKey(HDKEY_ROOT, "Other");
  for (const auto& c : bad) {
    SCOPED_TRACE(c.name);
    auto broken = record;
    std::memcpy(&broken[c.at], c.bytes.data(), c.bytes.size());
    EXPECT_FALSE(r.WriteRecord(other, broken.data(), fields));
    EXPECT_EQ(r.GetLastError(), HDERR_FIELD_UNREADABLE);
    EXPECT_EQ(Rows(*observer, "SELECT count(*) FROM hd_values WHERE KeyID = " + std::to_string(other)), Strings{"0"});
  }
  EXPECT_FALSE(r.WriteRecord(key, nullptr, fields));
  EXPECT_EQ(r.GetLastError(), HDERR_INVALID_ARGUMENT);
  std::shared_ptr<IDataRegistryStructure> empty;
  r.GetStructureInterface(empty);
  EXPECT_TRUE(r.WriteRecord(key, record.data(), empty));
}

TEST_F(RegistryBags, ReadStructureFillsOnlyWhatIsStoredWithItsType) {
  const HDKEY key = r.CreateKey(HDKEY_ROOT, "Read");
  const auto fields = RecordFields(r);
  ASSERT_TRUE(r.WriteDWORD(key, "Number", 7));
  ASSERT_TRUE(r.WriteString(key, "Text", "a longer text"));  // cut to the field
  ASSERT_TRUE(r.WriteDWORD(key, "Word", 5));                 // another type: kept
  ASSERT_TRUE(r.WriteString(key, "Chars", "abcd"));          // never matches type 201
  std::array<std::uint8_t, 26> record;
  record.fill(0xEE);
  ASSERT_TRUE(r.ReadStructure(key, record.data(), 26, fields));
  EXPECT_EQ(r.GetLastError(), HDERR_SUCCESS);
  EXPECT_EQ(record[0], 7);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&record[4])), "a longer ");
  EXPECT_EQ(record[14], 0xEE);  // "Counted" is absent
  EXPECT_EQ(record[20], 0xEE);
  EXPECT_EQ(record[24], 0xEE);

  // A field ending past the record: nothing is read.
  record.fill(0xEE);
  EXPECT_FALSE(r.ReadStructure(key, record.data(), 25, fields));
  EXPECT_EQ(r.GetLastError(), HDERR_BUFFER_TOO_SMALL);
  EXPECT_EQ(record[0], 0xEE);
  EXPECT_FALSE(r.ReadStructure(key, record.data(), 26, nullptr));
  EXPECT_EQ(r.GetLastError(), HDERR_INVALID_ARGUMENT);
  std::shared_ptr<IInterface> other;
  EXPECT_FALSE(r.DuplicateKeyEx(key, other, 0));
  EXPECT_EQ(r.GetLastError(), HDERR_NOT_SUPPORTED);
  EXPECT_FALSE(r.WriteKey(key, nullptr, nullptr));
  EXPECT_EQ(r.GetLastError(), HDERR_NOT_SUPPORTED);
}

TEST_F(RegistryBags, BagsAreStoredAsOneValueAndReadBackEqual) {
  const HDKEY key = r.CreateKey(HDKEY_ROOT, "Bags");
  std::shared_ptr<IDataRegistryMultiValue2> bag;
  ASSERT_TRUE(r.CreateMultiValue2(nullptr, 0, bag));
  bag->WriteString("Name", std::string(3000, 'n'));  // large enough to compress
  bag->WriteDWORD("Count", 3);
  std::shared_ptr<IDataRegistryMultiValue2> inner;
  r.CreateMultiValue2(nullptr, 0, inner);
  inner->WriteByte("b", 1);
  bag->WriteMultiValue2("Inner", inner);
  ASSERT_TRUE(r.WriteMultiValue(key, "Config", bag));

  std::vector<std::uint8_t> container;
  ASSERT_TRUE(Supports<IDataRegistryMultiValueObject>(bag)->MultiValuesObject().SaveToBuffer(true, container));
  std::uint8_t type = 0;
  std::uint32_t size = 0;
  ASSERT_TRUE(r.QueryInfoValue(key, "Config", &type, &size));
  EXPECT_EQ(type, HD_MULTIVALUE);
  EXPECT_EQ(size, container.size());
  EXPECT_LT(size, 3000u);

  std::shared_ptr<IDataRegistryMultiValue2> back;
  ASSERT_TRUE(r.ReadMultiValue2(key, "Config", back));
  EXPECT_EQ(Dump(*back), Dump(*bag));

  // ReadMultiValue2 leaves its out-argument alone when it fails.
  ASSERT_TRUE(r.WriteString(key, "Plain", "x"));
  EXPECT_FALSE(r.ReadMultiValue2(key, "Plain", back));
  EXPECT_EQ(r.GetLastError(), HDERR_NOT_MULTIVALUE);
  EXPECT_NE(back, nullptr);
  std::shared_ptr<IDataRegistryMultiValue> plain;
  EXPECT_FALSE(r.ReadMultiValue(key, "Missing", plain));
  EXPECT_EQ(r.GetLastError(), HDERR_VALUE_NOT_FOUND);
  EXPECT_EQ(plain, nullptr);

  // Only bags of this library can be stored.
  EXPECT_FALSE(r.WriteMultiValue2(key, "Other", std::make_shared<CDataRegistryStructure>()));
  EXPECT_EQ(r.GetLastError(), HDERR_INVALID_ARGUMENT);
  std::shared_ptr<IDataRegistryMultiValue> loaded;
  const std::uint8_t corrupt[] = {0x0D, 0xF0, 0xAD, 0xDE, 0x10, 0, 0, 0, 1, 2, 3};
  EXPECT_FALSE(r.CreateMultiValue(corrupt, sizeof corrupt, loaded));
  EXPECT_NE(r.GetLastError(), HDERR_SUCCESS);
  EXPECT_EQ(loaded, nullptr);
}

TEST_F(RegistryBags, ReadKeyNestsEverySubkeyAsABag) {
  const HDKEY top = r.CreateKey(HDKEY_ROOT, "Top");
  r.WriteDWORD(top, "one", 1);
  r.WriteByte(top, "two", 2);
  const HDKEY sub = r.CreateKey(top, "Sub");
  r.WriteWord(sub, "inner", 3);
  std::shared_ptr<IDataRegistryMultiValue> read;
  ASSERT_TRUE(r.ReadKey(HDKEY_ROOT, "Top", read));
  auto bag = Supports<IDataRegistryMultiValue2>(read);
  EXPECT_EQ(Dump(*bag), "one=4:01000000 Sub=15:{inner=11:0300} two=12:02");

  // Deeper trees, more than nine siblings, and a sub-key that shares a value's name.
  for (int i = 0; i < 11; ++i)
    r.WriteByte(r.CreateKey(sub, "K" + std::to_string(i)), "v", static_cast<std::uint8_t>(i));
  r.WriteByte(r.CreateKey(sub, "K1\\Deep\\Deeper"), "d", 9);
  r.WriteByte(sub, "K2", 0xFF);
  ASSERT_TRUE(r.ReadKey(top, "Sub", read));
  EXPECT_EQ(Dump(*Supports<IDataRegistryMultiValue2>(read)),
            "inner=11:0300 K0=15:{v=12:00} K1=15:{Deep=15:{Deeper=15:{d=12:09}} v=12:01} K10=15:{v=12:0A} "
            "K2=15:{v=12:02} K3=15:{v=12:03} K4=15:{v=12:04} K5=15:{v=12:05} K6=15:{v=12:06} K7=15:{v=12:07} "
            "K8=15:{v=12:08} K9=15:{v=12:09}");

  struct Case {
    const char* name;
    HDKEY key;
    std::string path;
    bool ok;
    std::uint32_t code;
    std::string content;
  };
  const HDKEY empty = r.CreateKey(top, "Empty");
  const Case cases[] = {
      {"the key itself", sub, "K3", true, HDERR_SUCCESS, "v=12:03"},
      {"empty path", r.OpenKey(sub, "K1\\Deep"), "", true, HDERR_SUCCESS, "Deeper=15:{d=12:09}"},
      {"a key without values", empty, "", true, HDERR_SUCCESS, ""},
      {"missing", top, "Nothing", false, HDERR_PATH_NOT_FOUND, ""},
      {"bad path", top, "Sub\\", false, HDERR_INVALID_PATH, ""},
      {"no such key", 4040, "", false, HDERR_INVALID_KEY, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    read.reset();
    EXPECT_EQ(r.ReadKey(c.key, c.path, read) != 0, c.ok);
    EXPECT_EQ(r.GetLastError(), c.code);
    if (c.ok) {
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(Dump(*Supports<IDataRegistryMultiValue2>(read)), c.content);
    } else {
      EXPECT_EQ(read, nullptr);
    }
  }
}

}  // namespace
}  // namespace korvane
