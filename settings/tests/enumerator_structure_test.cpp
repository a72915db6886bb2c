#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/core/trace.h"
#include "settings/data_enumerator.h"
#include "settings/multi_values.h"
#include "settings/registry_errors.h"
#include "settings/registry_structure.h"

namespace korvane {
namespace {

TEST(DataRegistryError, CarriesItsCodeBehindAFixedMessage) {
  const EDataRegistry error(16);
  EXPECT_EQ(error.Message(), "EDataRegistry");
  EXPECT_EQ(error.Code(), 16u);

  struct Case {
    const char* name;
    std::function<void()> raise;
    std::uint32_t code;
  };
  const std::vector<Case> cases = {
      {"own code", [] { throw EDataRegistry(HDERR_DATA_INCONSISTENT); }, HDERR_DATA_INCONSISTENT},
      {"out of memory", [] { throw std::bad_alloc(); }, HDERR_OUT_OF_MEMORY},
      {"anything else", [] { throw std::runtime_error("x"); }, HDERR_UNEXPECTED},
      {"not an exception", [] { throw 3; }, HDERR_UNEXPECTED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.raise();
    } catch (...) {
      EXPECT_EQ(CurrentExceptionCode(), c.code);
    }
  }

  TraceCapture trace;
  try {
    throw EDataRegistry(5);
  } catch (...) {
    TraceCurrentException("ReadValue");
  }
  ASSERT_EQ(trace.Messages().size(), 1u);
  EXPECT_EQ(trace.Messages()[0], "ReadValue: EDataRegistry");
}

TEST(DataEnumerator, WalksAFrozenCopyOfTheNames) {
  auto bag = CMultiValues::Create();
  ASSERT_TRUE(bag->WriteByte("beta", 1));
  ASSERT_TRUE(bag->WriteByte("Alpha", 1));
  std::shared_ptr<IDataRegistryEnumerator> names;
  ASSERT_TRUE(bag->EnumValues(names));
  ASSERT_TRUE(bag->DeleteValue("beta"));  // the enumerator keeps its copies

  EXPECT_EQ(names->GetCount(), 2u);
  EXPECT_EQ(names->GetMaxNameLength(), 5u);
  char buffer[6];
  EXPECT_FALSE(names->GetName(1, buffer, 4));  // "beta" needs 5 with its NUL
  EXPECT_EQ(names->GetLastError(), HDERR_BUFFER_TOO_SMALL);
  EXPECT_FALSE(names->GetName(0, nullptr, 6));
  EXPECT_EQ(names->GetLastError(), HDERR_BUFFER_TOO_SMALL);
  ASSERT_TRUE(names->GetName(1, buffer, 5));
  EXPECT_STREQ(buffer, "beta");
  EXPECT_FALSE(names->GetName(2, buffer, sizeof buffer));
  EXPECT_EQ(names->GetLastError(), HDERR_INDEX_OUT_OF_RANGE);
  auto second = std::dynamic_pointer_cast<IDataRegistryEnumerator2>(names);
  ASSERT_NE(second, nullptr);
  EXPECT_STREQ(second->GetNamePtr(0), "Alpha");
  EXPECT_EQ(second->GetNamePtr(2), nullptr);
  EXPECT_EQ(second->GetLastError(), HDERR_INDEX_OUT_OF_RANGE);

  // The enumerator holds its bag.
  std::weak_ptr<CMultiValues> watch = bag;
  bag.reset();
  EXPECT_FALSE(watch.expired());
  names.reset();
  second.reset();
  EXPECT_TRUE(watch.expired());
}

TEST(DataEnumerator, EmptyListHasNothingToEnumerate) {
  auto bag = CMultiValues::Create();
  std::shared_ptr<IDataRegistryEnumerator> names;
  ASSERT_TRUE(bag->EnumValues(names));
  EXPECT_EQ(names->GetCount(), 0u);
  EXPECT_EQ(names->GetMaxNameLength(), 0xFFFFFFFFu);
  EXPECT_EQ(names->GetLastError(), HDERR_NOTHING_TO_ENUMERATE);
  char buffer[4];
  EXPECT_FALSE(names->GetName(0, buffer, sizeof buffer));
  EXPECT_EQ(names->GetLastError(), HDERR_INDEX_OUT_OF_RANGE);
}

TEST(DataRegistryStructure, FieldSizesComeFromTheTypeWhenNotGiven) {
  struct Case {
    std::uint8_t type;
    std::uint32_t size;  // 0: refused
  };
  const std::vector<Case> cases = {
      {HD_BOOLEAN, 1}, {HD_BYTE, 1},   {HD_WORD, 2},     {HD_DWORD, 4},      {HD_DATE, 4},
      {HD_TIME, 4},    {HD_SINGLE, 4}, {HD_DATETIME, 8}, {HD_DOUBLE, 8},     {HD_CURRENCY, 8},
      {0, 0},          {HD_SZ, 0},     {HD_BINARY, 0},   {HD_MULTIVALUE, 0}, {200, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    CDataRegistryStructure structure;
    EXPECT_EQ(structure.AddField("f", c.type, 3, 0), c.size ? kRegTrue : kRegFalse);
    EXPECT_EQ(structure.GetLastError(), c.size ? HDERR_SUCCESS : HDERR_INVALID_ARGUMENT);
    if (c.size == 0) continue;
    const char* name = nullptr;
    std::uint8_t type = 0;
    std::uint32_t offset = 0, size = 0;
    ASSERT_TRUE(structure.GetField(0, &name, &type, &offset, &size));
    EXPECT_STREQ(name, "f");
    EXPECT_EQ(offset, 3u);
    EXPECT_EQ(size, c.size);
  }
  CDataRegistryStructure structure;
  EXPECT_TRUE(structure.AddField("text", HD_SZ, 0, 17));  // an explicit size takes any type
  EXPECT_FALSE(structure.AddField("", HD_DWORD, 0, 0));
  EXPECT_EQ(structure.GetLastError(), HDERR_INVALID_ARGUMENT);
}

TEST(DataRegistryStructure, DuplicatesAreKeptAndRemovedFirstFirst) {
  CDataRegistryStructure structure;
  ASSERT_TRUE(structure.AddField("Rate", HD_DWORD, 0, 0));
  ASSERT_TRUE(structure.AddField("rate", HD_WORD, 4, 0));
  EXPECT_EQ(structure.GetFieldCount(), 2u);
  ASSERT_TRUE(structure.RemoveField("RATE"));
  const char* name = nullptr;
  std::uint8_t type = 0;
  std::uint32_t offset = 0, size = 0;
  ASSERT_TRUE(structure.GetField(0, &name, &type, &offset, &size));
  EXPECT_STREQ(name, "rate");
  EXPECT_EQ(type, HD_WORD);

  EXPECT_FALSE(structure.RemoveField("none"));
  EXPECT_EQ(structure.GetLastError(), HDERR_VALUE_NOT_FOUND);
  EXPECT_FALSE(structure.RemoveField(""));
  EXPECT_EQ(structure.GetLastError(), HDERR_INVALID_ARGUMENT);
  for (std::int32_t index : {-1, 1}) {
    EXPECT_FALSE(structure.GetField(index, &name, &type, &offset, &size));
    EXPECT_EQ(structure.GetLastError(), HDERR_INDEX_OUT_OF_RANGE);
  }
  EXPECT_FALSE(structure.GetField(0, &name, nullptr, &offset, &size));
  EXPECT_EQ(structure.GetLastError(), HDERR_INVALID_ARGUMENT);
  ASSERT_TRUE(structure.Clear());
  EXPECT_EQ(structure.GetFieldCount(), 0u);
}

// A record as callers lay it out: fields at fixed offsets.
struct Record {
  std::uint32_t count;
  std::uint16_t flags;
  char code[6];
  std::uint8_t enabled;
  std::uint8_t spare[3];
};

std::shared_ptr<CDataRegistryStructure> RecordStructure() {
  auto s = std::make_shared<CDataRegistryStructure>();
  s->AddField("Count", HD_DWORD, offsetof(Record, count), 0);
  s->AddField("Flags", HD_WORD, offsetof(Record, flags), 0);
  s->AddField("Code", HD_SZ, offsetof(Record, code), sizeof(Record::code));
  s->AddField("Enabled", HD_BOOLEAN, offsetof(Record, enabled), 0);
  return s;
}

TEST(BagStructure, ReadStructureFillsFieldsAndKeepsDefaults) {
  auto bag = CMultiValues::Create();
  ASSERT_TRUE(bag->WriteDWORD("count", 42));
  ASSERT_TRUE(bag->WriteDWORD("Flags", 7));  // another type: the record keeps its default
  ASSERT_TRUE(bag->WriteString("Code", "ABCDEFGH"));  // cut, and ends in NUL
  Record record{};
  record.flags = 0x1111;
  record.enabled = 9;  // absent: kept
  ASSERT_TRUE(bag->ReadStructure(&record, sizeof record, RecordStructure()));
  EXPECT_EQ(bag->GetLastError(), HDERR_SUCCESS);
  EXPECT_EQ(record.count, 42u);
  EXPECT_EQ(record.flags, 0x1111);
  EXPECT_STREQ(record.code, "ABCDE");
  EXPECT_EQ(record.enabled, 9);

  EXPECT_TRUE(bag->ReadStructure(&record, sizeof record, std::make_shared<CDataRegistryStructure>()));
}

// A description whose fields cannot be read.
class BrokenStructure final : public IDataRegistryStructure {
 public:
  RegBool AddField(std::string_view, std::uint8_t, std::uint32_t, std::uint32_t) override { return kRegFalse; }
  RegBool RemoveField(std::string_view) override { return kRegFalse; }
  RegBool Clear() override { return kRegFalse; }
  RegBool GetField(std::int32_t, const char**, std::uint8_t*, std::uint32_t*, std::uint32_t*) override {
    return kRegFalse;
  }
  std::uint32_t GetFieldCount() override { return 1; }
  std::uint32_t GetLastError() override { return 0; }
  void SetLastError(std::uint32_t) override {}
};

TEST(BagStructure, ReadStructureChecksEveryFieldBeforeChangingTheRecord) {
  auto bag = CMultiValues::Create();
  ASSERT_TRUE(bag->WriteDWORD("Count", 42));
  auto overflowing = RecordStructure();
  overflowing->AddField("Far", HD_DWORD, sizeof(Record) - 2, 0);
  struct Case {
    const char* name;
    void* record;
    std::shared_ptr<IDataRegistryStructure> structure;
    std::uint32_t code;
  };
  Record record{};
  const std::vector<Case> cases = {
      {"field past the record", &record, overflowing, HDERR_BUFFER_TOO_SMALL},
      {"unreadable field", &record, std::make_shared<BrokenStructure>(), HDERR_FIELD_UNREADABLE},
      {"no record", nullptr, RecordStructure(), HDERR_INVALID_ARGUMENT},
      {"no structure", &record, nullptr, HDERR_INVALID_ARGUMENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(bag->ReadStructure(c.record, sizeof record, c.structure));
    EXPECT_EQ(bag->GetLastError(), c.code);
    EXPECT_EQ(record.count, 0u);
  }
}

}  // namespace
}  // namespace korvane
