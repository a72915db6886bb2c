#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bag_test_support.h"
#include "settings/data_enumerator.h"
#include "settings/multi_values.h"
#include "settings/registry_structure.h"

namespace korvane {
namespace {

using testing::Hex;
using testing::ToHex;

std::vector<std::uint8_t> PlainBytes(CMultiValues& bag) { return testing::Saved(bag, false); }

TEST(BagValues, WriteReplacesTypeAndDataAndReadCutsToTheBuffer) {
  auto bag = CMultiValues::Create();
  ASSERT_TRUE(bag->WriteDWORD("Name", 5));
  ASSERT_TRUE(bag->WriteString("NAME", "longer"));  // same entry: names fold
  std::uint8_t type = 0;
  std::uint32_t size = 0;
  ASSERT_TRUE(bag->QueryInfoValue("name", &type, &size));
  EXPECT_EQ(type, HD_SZ);
  EXPECT_EQ(size, 7u);

  char buffer[4] = {};
  EXPECT_TRUE(bag->ReadValue("Name", buffer, sizeof buffer, &size, &type));
  EXPECT_EQ(bag->GetLastError(), HDERR_BUFFER_TOO_SMALL);
  EXPECT_EQ(std::string(buffer, 4), "long");
  EXPECT_EQ(size, 7u);

  // Size query: no buffer, size 0.
  size = 0;
  EXPECT_TRUE(bag->ReadValue("Name", nullptr, 0, &size, nullptr));
  EXPECT_EQ(size, 7u);
  EXPECT_EQ(bag->GetLastError(), HDERR_BUFFER_TOO_SMALL);

  EXPECT_FALSE(bag->ReadValue("Other", buffer, sizeof buffer, &size, &type));
  EXPECT_EQ(bag->GetLastError(), HDERR_VALUE_NOT_FOUND);
  EXPECT_FALSE(bag->WriteDWORD(std::string_view("a\0b", 3), 1));
  EXPECT_EQ(bag->GetLastError(), HDERR_INVALID_ARGUMENT);
  EXPECT_FALSE(bag->WriteString("s", std::string_view("a\0b", 3)));
  EXPECT_EQ(bag->GetLastError(), HDERR_INVALID_ARGUMENT);

  // The empty name is a name like any other.
  ASSERT_TRUE(bag->WriteByte("", 3));
  EXPECT_EQ(ToHex(PlainBytes(*bag)), "00 0C 01 00 00 00 03 4E 61 6D 65 00 01 07 00 00 00 6C 6F 6E 67 65 72 00");
}

TEST(BagValues, RenameDeleteAndExistence) {
  struct Case {
    const char* name;
    std::string from, to;
    bool ok;
    std::uint32_t code;
  };
  const std::vector<Case> cases = {
      {"to a new name re-sorts", "b", "_z", true, 0},
      {"old name absent", "q", "r", false, HDERR_VALUE_NOT_FOUND},
      {"only letter case changes", "b", "B", false, HDERR_NAME_EXISTS},
      {"to itself", "a", "a", false, HDERR_NAME_EXISTS},
      {"onto another entry", "a", "C", false, HDERR_NAME_EXISTS},
      {"new name holds a NUL", "a", std::string("x\0y", 3), false, HDERR_INVALID_ARGUMENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bag = CMultiValues::Create();
    for (const char* n : {"a", "b", "c"}) ASSERT_TRUE(bag->WriteByte(n, static_cast<std::uint8_t>(n[0])));
    const auto before = PlainBytes(*bag);
    EXPECT_EQ(bag->RenameValue(c.from, c.to), c.ok ? kRegTrue : kRegFalse);
    EXPECT_EQ(bag->GetLastError(), c.code);
    if (!c.ok) {
      EXPECT_EQ(PlainBytes(*bag), before);
    }
  }
  auto bag = CMultiValues::Create();
  for (const char* n : {"a", "b", "c"}) ASSERT_TRUE(bag->WriteByte(n, static_cast<std::uint8_t>(n[0])));
  ASSERT_TRUE(bag->RenameValue("b", "_z"));
  EXPECT_EQ(ToHex(PlainBytes(*bag)), "61 00 0C 01 00 00 00 61 63 00 0C 01 00 00 00 63 5F 7A 00 0C 01 00 00 00 62");
  EXPECT_EQ(bag->TotalSize(), 25u);

  EXPECT_FALSE(bag->DeleteValue("b"));
  EXPECT_EQ(bag->GetLastError(), HDERR_VALUE_NOT_FOUND);
  ASSERT_TRUE(bag->DeleteValue("A"));
  std::uint32_t count = 0;
  ASSERT_TRUE(bag->GetCount(count));
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(bag->TotalSize(), 17u);

  EXPECT_TRUE(bag->QueryExistsValue("a"));
  EXPECT_EQ(bag->GetLastError(), HDERR_VALUE_NOT_FOUND);
  EXPECT_TRUE(bag->QueryExistsValue("C"));
  EXPECT_EQ(bag->GetLastError(), HDERR_SUCCESS);
}

TEST(BagValues, TotalSizeLimitRefusesAndKeepsTheBag) {
  auto bag = CMultiValues::Create();
  EXPECT_FALSE(bag->WriteValue("x", HD_BINARY, nullptr, kMaxMultiValueSize + 1));
  EXPECT_EQ(bag->GetLastError(), HDERR_VALUE_TOO_LARGE);
  EXPECT_FALSE(bag->WriteValue("x", HD_BINARY, nullptr, kMaxMultiValueSize));  // the name part counts too
  EXPECT_EQ(bag->GetLastError(), HDERR_VALUE_TOO_LARGE);
  EXPECT_FALSE(bag->WriteValue("x", HD_BINARY, nullptr, kMaxMultiValueSize - 6));
  EXPECT_EQ(bag->GetLastError(), HDERR_VALUE_TOO_LARGE);
  std::uint32_t count = 1;
  ASSERT_TRUE(bag->GetCount(count));
  EXPECT_EQ(count, 0u);

  ASSERT_TRUE(bag->WriteValue("x", HD_BINARY, nullptr, kMaxMultiValueSize - 7));
  EXPECT_EQ(bag->TotalSize(), kMaxMultiValueSize);
  struct Case {
    const char* name;
    std::function<RegBool()> op;
  };
  const std::vector<Case> cases = {
      {"new entry", [&] { return bag->WriteByte("y", 1); }},
      {"new empty entry", [&] { return bag->WriteValue("", HD_BINARY, nullptr, 0); }},
      {"longer name", [&] { return bag->RenameValue("x", "xy"); }},
      {"longer value", [&] { return bag->WriteValue("X", HD_BINARY, nullptr, kMaxMultiValueSize - 6); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.op());
    EXPECT_EQ(bag->GetLastError(), HDERR_VALUE_TOO_LARGE);
    EXPECT_EQ(bag->TotalSize(), kMaxMultiValueSize);
    std::uint8_t type = 0;
    ASSERT_TRUE(bag->QueryInfoValue("x", &type, nullptr));
    EXPECT_EQ(type, HD_BINARY);
  }
  ASSERT_TRUE(bag->WriteValue("x", HD_BYTE, nullptr, 1));  // shrinking frees room
  EXPECT_TRUE(bag->WriteByte("y", 1));
  EXPECT_EQ(bag->TotalSize(), 16u);
}

TEST(BagValues, TypedReadsGiveTheValueOrTheDefault) {
  auto bag = CMultiValues::Create();
  ASSERT_TRUE(bag->WriteDWORD("dw", 0x01020304));
  ASSERT_TRUE(bag->WriteWord("wo", 0x0506));
  ASSERT_TRUE(bag->WriteDouble("do", 2.5));
  ASSERT_TRUE(bag->WriteCurrency("cu", 1234567));
  ASSERT_TRUE(bag->WriteBoolean("bo", 1));
  ASSERT_TRUE(bag->WriteDateTime("dt", 7, 8));
  ASSERT_TRUE(bag->WriteValue("long", HD_DWORD, Hex("01 02 03 04 05").data(), 5));
  ASSERT_TRUE(bag->WriteValue("short", HD_DWORD, Hex("12 34").data(), 2));

  struct Case {
    const char* name;
    std::function<RegBool()> read;
    bool ok;
    std::uint32_t code;
  };
  std::uint32_t dw = 0;
  std::uint16_t wo = 0;
  double d = 0;
  std::int64_t cu = 0;
  std::uint8_t bo = 0;
  float fl = 0;
  const std::vector<Case> cases = {
      {"DWORD", [&] { return bag->ReadDWORD("DW", 9, dw); }, true, 0},
      {"DWORD of a WORD", [&] { return bag->ReadDWORD("wo", 9, dw); }, false, 0},
      {"DWORD of a DOUBLE", [&] { return bag->ReadDWORD("do", 9, dw); }, false, HDERR_BUFFER_TOO_SMALL},
      {"DWORD absent", [&] { return bag->ReadDWORD("none", 9, dw); }, false, HDERR_VALUE_NOT_FOUND},
      {"DWORD stored longer", [&] { return bag->ReadDWORD("long", 9, dw); }, true, HDERR_BUFFER_TOO_SMALL},
      {"WORD", [&] { return bag->ReadWord("wo", 9, wo); }, true, 0},
      {"DOUBLE", [&] { return bag->ReadDouble("do", 9, d); }, true, 0},
      {"CURRENCY", [&] { return bag->ReadCurrency("cu", 9, cu); }, true, 0},
      {"BOOLEAN", [&] { return bag->ReadBoolean("bo", 9, bo); }, true, 0},
      {"FLOAT absent", [&] { return bag->ReadFloat("fl", 0.5f, fl); }, false, HDERR_VALUE_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.read(), c.ok ? kRegTrue : kRegFalse);
    EXPECT_EQ(bag->GetLastError(), c.code);
  }
  EXPECT_EQ(dw, 0x04030201u);  // the last DWORD read: the first four of five bytes
  EXPECT_EQ(wo, 0x0506);
  EXPECT_EQ(d, 2.5);
  EXPECT_EQ(cu, 1234567);
  EXPECT_EQ(bo, 1);
  EXPECT_EQ(fl, 0.5f);

  std::uint32_t first = 0, second = 0;
  EXPECT_TRUE(bag->ReadDateTime("dt", 1, 2, first, second));
  EXPECT_EQ(first, 7u);
  EXPECT_EQ(second, 8u);
  EXPECT_FALSE(bag->ReadDateTime("dw", 1, 2, first, second));
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(second, 2u);

  dw = 0xAAAAAAAA;
  EXPECT_TRUE(bag->ReadDWORD("short", 9, dw));
  EXPECT_EQ(dw, 0xAAAA3412u);  // a short value fills only its own low bytes
  dw = 0;
  EXPECT_FALSE(bag->ReadDWORD("wo", 9, dw));
  EXPECT_EQ(dw, 9u);
}

TEST(BagValues, ReadStringFitsTheBufferOrGivesTheDefault) {
  struct Case {
    const char* name;
    std::uint8_t type;
    std::vector<std::uint8_t> stored;
    std::uint32_t bufferSize;
    bool ok;
    std::string text;
    std::uint32_t length;
    std::uint32_t code;
  };
  const std::vector<Case> cases = {
      {"with its NUL", HD_SZ, Hex("61 62 63 00"), 10, true, "abc", 4, 0},
      {"exactly fills the buffer", HD_SZ, Hex("61 62 63 00"), 4, true, "abc", 4, 0},
      {"without NUL, room for one", HD_SZ, Hex("61 62 63"), 4, true, "abc", 4, 0},
      {"without NUL, no room", HD_SZ, Hex("61 62 63"), 3, false, "de", 2, 0},
      {"longer than the buffer", HD_SZ, Hex("61 62 63 00"), 3, false, "de", 2, HDERR_BUFFER_TOO_SMALL},
      {"stored length 0", HD_SZ, {}, 5, true, "", 1, 0},
      {"another type", HD_BINARY, Hex("61 00"), 10, false, "def", 3, 0},
      {"default cut to the buffer", HD_DWORD, Hex("01 00 00 00"), 2, false, "d", 1, HDERR_BUFFER_TOO_SMALL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bag = CMultiValues::Create();
    ASSERT_TRUE(bag->WriteValue("s", c.type, c.stored.data(), static_cast<std::uint32_t>(c.stored.size())));
    std::vector<char> buffer(c.bufferSize, 'X');
    std::uint32_t length = 99;
    EXPECT_EQ(bag->ReadString("s", "def", buffer.data(), c.bufferSize, &length), c.ok ? kRegTrue : kRegFalse);
    EXPECT_EQ(std::string(buffer.data()), c.text);
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(bag->GetLastError(), c.code);

    std::string text;
    EXPECT_EQ(bag->ReadString("s", "def", c.bufferSize, text), c.ok ? kRegTrue : kRegFalse);
    EXPECT_EQ(text, c.text);
  }
  auto bag = CMultiValues::Create();
  char buffer[8];
  std::uint32_t length = 0;
  EXPECT_FALSE(bag->ReadString("absent", "default", buffer, sizeof buffer, &length));
  EXPECT_EQ(bag->GetLastError(), HDERR_VALUE_NOT_FOUND);
  EXPECT_STREQ(buffer, "default");
  EXPECT_EQ(length, 7u);
  // The string form never allocates the caller's limit.
  ASSERT_TRUE(bag->WriteString("s", "abc"));
  std::string text;
  EXPECT_TRUE(bag->ReadString("s", "", 0xFFFFFFFFu, text));
  EXPECT_EQ(text, "abc");
}

TEST(BagValues, ReadBinaryGivesTheStoredBytesOrTheDefault) {
  auto bag = CMultiValues::Create();
  ASSERT_TRUE(bag->WriteBinary("b", Hex("01 02 03 04").data(), 4));
  ASSERT_TRUE(bag->WriteDWORD("d", 1));
  const auto fallback = Hex("AA BB CC");
  std::vector<std::uint8_t> buffer(2);
  std::uint32_t size = 0;
  EXPECT_TRUE(bag->ReadBinary("b", fallback.data(), 3, buffer.data(), 2, &size));
  EXPECT_EQ(bag->GetLastError(), HDERR_BUFFER_TOO_SMALL);
  EXPECT_EQ(ToHex(buffer), "01 02");
  EXPECT_EQ(size, 4u);
  EXPECT_FALSE(bag->ReadBinary("d", fallback.data(), 3, buffer.data(), 2, &size));
  EXPECT_EQ(ToHex(buffer), "AA BB");
  EXPECT_EQ(size, 2u);
  EXPECT_FALSE(bag->ReadBinary("none", fallback.data(), 1, buffer.data(), 2, &size));
  EXPECT_EQ(bag->GetLastError(), HDERR_VALUE_NOT_FOUND);
  EXPECT_EQ(size, 1u);
}

TEST(BagNested, NestedBagsAreIndependentCopies) {
  auto outer = CMultiValues::Create();
  auto inner = CMultiValues::Create();
  ASSERT_TRUE(inner->WriteDWORD("Count", 1));
  ASSERT_TRUE(outer->WriteMultiValue("ToDoItem0", inner));
  ASSERT_TRUE(inner->WriteDWORD("Count", 2));  // not seen by outer

  std::shared_ptr<IDataRegistryMultiValue> read;
  ASSERT_TRUE(outer->ReadMultiValue("todoitem0", read));
  std::uint32_t count = 0;
  ASSERT_TRUE(read->ReadDWORD("Count", 0, count));
  EXPECT_EQ(count, 1u);
  ASSERT_TRUE(read->WriteDWORD("Count", 3));  // not seen by outer either
  std::shared_ptr<IDataRegistryMultiValue> again;
  ASSERT_TRUE(outer->ReadMultiValue("ToDoItem0", again));
  ASSERT_TRUE(again->ReadDWORD("Count", 0, count));
  EXPECT_EQ(count, 1u);

  // Writing a bag into itself stores what it held before the call.
  ASSERT_TRUE(outer->WriteMultiValue("Self", outer));
  ASSERT_TRUE(outer->ReadMultiValue("Self", read));
  std::uint32_t entries = 0;
  ASSERT_TRUE(read->GetCount(entries));
  EXPECT_EQ(entries, 1u);

  // A nested value may itself be held as a container.
  std::vector<std::uint8_t> container;
  ASSERT_TRUE(inner->SaveToBuffer(true, container));
  ASSERT_TRUE(outer->WriteValue("Packed", HD_MULTIVALUE, container.data(), static_cast<std::uint32_t>(container.size())));
  ASSERT_TRUE(outer->ReadMultiValue("Packed", read));
  ASSERT_TRUE(read->ReadDWORD("Count", 0, count));
  EXPECT_EQ(count, 2u);
}

TEST(BagNested, SubkeyTypeIsKeptAndReportedAsNestedBag) {
  auto bag = CMultiValues::Create();
  auto child = CMultiValues::Create();
  ASSERT_TRUE(child->WriteByte("v", 1));
  ASSERT_TRUE(bag->WriteMultiValueTyped("Key", HD_MULTIVALUE_KEY, child));
  std::uint8_t type = 0;
  ASSERT_TRUE(bag->QueryInfoValue("Key", &type, nullptr));
  EXPECT_EQ(type, HD_MULTIVALUE);
  ASSERT_TRUE(bag->QueryInfoValueRaw("Key", &type, nullptr));
  EXPECT_EQ(type, HD_MULTIVALUE_KEY);

  ASSERT_TRUE(bag->WriteMultiValue("Key", child));
  ASSERT_TRUE(bag->QueryInfoValueRaw("Key", &type, nullptr));
  EXPECT_EQ(type, HD_MULTIVALUE_KEY);

  std::shared_ptr<IDataRegistryMultiValue2> read;
  type = 0;
  ASSERT_TRUE(bag->ReadMultiValueTyped("Key", &type, read));
  EXPECT_EQ(type, HD_MULTIVALUE_KEY);
  ASSERT_NE(read, nullptr);

  // Any other type is replaced by 13.
  ASSERT_TRUE(bag->WriteDWORD("Other", 1));
  ASSERT_TRUE(bag->WriteMultiValue("Other", child));
  ASSERT_TRUE(bag->QueryInfoValueRaw("Other", &type, nullptr));
  EXPECT_EQ(type, HD_MULTIVALUE);
}

TEST(BagNested, FailuresOfNestedOperations) {
  auto bag = CMultiValues::Create();
  ASSERT_TRUE(bag->WriteDWORD("dw", 1));
  const auto corrupt = Hex("41 42");
  ASSERT_TRUE(bag->WriteValue("bad", HD_MULTIVALUE, corrupt.data(), 2));
  auto child = CMultiValues::Create();
  ASSERT_TRUE(bag->WriteMultiValue("ok", child));

  std::shared_ptr<IDataRegistryMultiValue> out;
  std::shared_ptr<IDataRegistryEnumerator> wrong;
  const std::shared_ptr<IInterface> notABag = std::make_shared<CDataRegistryStructure>();
  struct Case {
    const char* name;
    std::function<RegBool()> op;
    std::uint32_t code;
  };
  const std::vector<Case> cases = {
      {"read absent", [&] { return bag->ReadMultiValue("none", out); }, HDERR_VALUE_NOT_FOUND},
      {"read a DWORD", [&] { return bag->ReadMultiValue("dw", out); }, HDERR_NOT_MULTIVALUE},
      {"read corrupt bytes", [&] { return bag->ReadMultiValue("bad", out); }, HDERR_DATA_INCONSISTENT},
      {"read as an interface a bag lacks", [&] { return bag->ReadMultiValue2("ok", wrong); },
       HDERR_INTERFACE_NOT_SUPPORTED},
      {"create from corrupt bytes", [&] { return bag->CreateMultiValue(corrupt.data(), 2, out); },
       HDERR_DATA_INCONSISTENT},
      {"create as an interface a bag lacks", [&] { return bag->CreateMultiValue2(nullptr, 0, wrong); },
       HDERR_INTERFACE_NOT_SUPPORTED},
      {"write no bag", [&] { return bag->WriteMultiValue("x", nullptr); }, HDERR_INVALID_ARGUMENT},
      {"write something not a bag", [&] { return bag->WriteMultiValue2("x", notABag); }, HDERR_INVALID_ARGUMENT},
      {"write a structure", [&] { return bag->WriteStructure(&out, nullptr); }, HDERR_NOT_SUPPORTED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    out.reset();
    EXPECT_FALSE(c.op());
    EXPECT_EQ(bag->GetLastError(), c.code);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(wrong, nullptr);
  }
  std::shared_ptr<IInterface> reserved = bag;
  EXPECT_FALSE(bag->Reserved(1, reserved));
  EXPECT_EQ(reserved, nullptr);
}

TEST(BagNested, InterfacesOfTheBag) {
  std::shared_ptr<IDataRegistryMultiValue2> second;
  EXPECT_EQ(GetRegistryMultiValue2(nullptr, 0, second), HDERR_SUCCESS);
  ASSERT_NE(second, nullptr);
  std::shared_ptr<IDataRegistryMultiValuePersist> persist;
  EXPECT_EQ(GetRegistryMultiValue2(nullptr, 0, persist), HDERR_SUCCESS);
  ASSERT_NE(persist, nullptr);
  EXPECT_EQ(persist->IsDirty(), S_FALSE);
  EXPECT_EQ(persist->Unused1(0), E_NOTIMPL);
  EXPECT_EQ(persist->Unused2(0, 0), E_NOTIMPL);
  Guid classId;
  EXPECT_EQ(persist->GetClassID(classId), S_OK);
  EXPECT_EQ(classId.ToString(), "{BE8B3C23-8199-4D5D-A308-BF32243070F8}");

  std::shared_ptr<IDataRegistryStructure> wrong = std::make_shared<CDataRegistryStructure>();
  EXPECT_EQ(GetRegistryMultiValue2(nullptr, 0, wrong), HDERR_INTERFACE_NOT_SUPPORTED);
  EXPECT_EQ(wrong, nullptr);
}

TEST(BagSave, SaveCompressedChoosesTheSmallerFormWithASizeQuery) {
  struct Case {
    const char* name;
    std::function<void(CMultiValues&)> fill;
    bool container;
  };
  const std::vector<Case> cases = {
      {"small bag stays plain", [](CMultiValues& b) { b.WriteDWORD("Count", 2); }, false},
      {"repetitive bag compresses",
       [](CMultiValues& b) {
         for (int i = 0; i < 50; ++i) b.WriteDWORD("ToDoItem" + std::to_string(i), 0);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bag = CMultiValues::Create();
    c.fill(*bag);
    std::uint32_t size = 0;
    EXPECT_FALSE(bag->SaveCompressed(nullptr, 0, &size));
    EXPECT_EQ(bag->GetLastError(), HDERR_BUFFER_TOO_SMALL);
    ASSERT_GT(size, 0u);
    std::vector<std::uint8_t> buffer(size);
    EXPECT_FALSE(bag->SaveCompressed(buffer.data(), size - 1, nullptr));
    EXPECT_EQ(bag->GetLastError(), HDERR_BUFFER_TOO_SMALL);
    ASSERT_TRUE(bag->SaveCompressed(buffer.data(), size, &size));
    EXPECT_EQ(buffer.size() < bag->TotalSize(), c.container);
    EXPECT_EQ(buffer.size() >= 4 && buffer[0] == 0x0D && buffer[3] == 0xDE, c.container);
    auto copy = CMultiValues::Create();
    ASSERT_TRUE(copy->LoadFromBuffer(buffer.data(), size));
    EXPECT_EQ(PlainBytes(*copy), PlainBytes(*bag));
  }
  // An empty bag: the plain form of 0 bytes, failure with code 0.
  auto empty = CMultiValues::Create();
  std::uint32_t size = 99;
  EXPECT_FALSE(empty->SaveCompressed(nullptr, 0, &size));
  EXPECT_EQ(empty->GetLastError(), HDERR_SUCCESS);
  EXPECT_EQ(size, 0u);
}

}  // namespace
}  // namespace korvane
