#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bag_test_support.h"
#include "settings/data_enumerator.h"
#include "settings/data_stream.h"
#include "settings/multi_values.h"
#include "settings/ole_stream.h"

namespace korvane {
namespace {

using testing::Concat;
using testing::Hex;
using testing::ToHex;

TEST(DataStream, ReadsWithinTheBlockOnly) {
  const auto block = Hex("01 02 03 04 05");
  TDataStream stream(block.data(), 5);
  std::uint8_t out[8] = {};
  EXPECT_EQ(stream.Read(out, 3), 3);
  EXPECT_EQ(stream.Read(out, 8), 2);
  EXPECT_EQ(out[1], 0x05);
  EXPECT_EQ(stream.Read(out, 1), 0);
  EXPECT_EQ(stream.Write(out, 1), 0);
  struct Case {
    std::int64_t offset;
    std::uint16_t origin;
    std::int64_t position;
    std::int64_t readable;
  };
  const std::vector<Case> cases = {
      {1, TDataStream::FromBeginning, 1, 4}, {-2, TDataStream::FromEnd, 3, 2},   {-1, TDataStream::FromCurrent, 2, 3},
      {-9, TDataStream::FromCurrent, -7, 0}, {4, TDataStream::FromEnd, 9, 0},    {0, 7, 9, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(stream.Seek(c.offset, c.origin), c.position);
    EXPECT_EQ(stream.Read(out, 8), c.readable);
    stream.Seek(c.position, TDataStream::FromBeginning);
  }
  EXPECT_EQ(stream.Read(out, -1), 0);
}

std::shared_ptr<IDataRegistryMultiValue> LargeBag() {
  std::shared_ptr<IDataRegistryMultiValue> bag;
  EXPECT_EQ(GetRegistryMultiValue(nullptr, 0, bag), HDERR_SUCCESS);
  for (int i = 0; i < 200; ++i) bag->WriteString("Station" + std::to_string(i), "Front door, north entrance");
  return bag;
}

std::vector<std::uint8_t> Plain(const std::shared_ptr<IDataRegistryMultiValue>& bag) {
  std::vector<std::uint8_t> out;
  EXPECT_TRUE(std::dynamic_pointer_cast<CMultiValues>(bag)->SaveToBuffer(false, out));
  return out;
}

TEST(PersistedBag, RoundTripsThroughMemoryAndFiles) {
  std::shared_ptr<IDataRegistryMultiValue> empty;
  ASSERT_EQ(GetRegistryMultiValue(nullptr, 0, empty), HDERR_SUCCESS);
  for (const auto& bag : {empty, LargeBag()}) {
    ole::TMemoryStream memory;
    ASSERT_EQ(RMVSaveToStream(bag, memory), S_OK);
    memory.Rewind();
    std::shared_ptr<IDataRegistryMultiValue> loaded;
    ASSERT_EQ(RMVLoadFromStream(memory, loaded), S_OK);
    EXPECT_EQ(Plain(loaded), Plain(bag));
    EXPECT_EQ(memory.Position(), memory.Bytes().size());

    const std::string path = "persisted_bag.bin";
    {
      ole::TFileStream file(path, ole::TFileStream::Mode::Create);
      ASSERT_EQ(RMVSaveToStream(bag, file), S_OK);
    }
    ole::TFileStream file(path, ole::TFileStream::Mode::Read);
    std::shared_ptr<IDataRegistryMultiValue2> second;
    ASSERT_EQ(RMVLoadFromStream(file, second), S_OK);
    EXPECT_EQ(Plain(second), Plain(bag));
    std::remove(path.c_str());
  }
  std::uint64_t sizeMax = 0;
  auto persist = std::dynamic_pointer_cast<ole::IPersistStream>(empty);
  ASSERT_EQ(persist->GetSizeMax(sizeMax), S_OK);
  EXPECT_EQ(sizeMax, 4u);
  EXPECT_THROW(ole::TFileStream("no/such/dir/file", ole::TFileStream::Mode::Read), EInOutError);
}

TEST(PersistedBag, DamagedStreamsAreRefused) {
  const auto classId = Hex("233C8BBE 9981 5D4D A308BF32243070F8");
  const auto count = Hex("43 6F 75 6E 74 00 04 04 00 00 00 02 00 00 00");
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    HRESULT result;
  };
  const std::vector<Case> cases = {
      {"class identifier cut short", Hex("233C8BBE"), ole::STG_E_READFAULT},
      {"another class", Hex("00000000 0000 0000 0000000000000000 00000000"), ole::CLASS_E_CLASSNOTAVAILABLE},
      {"count cut short", Concat(classId, Hex("0F 00")), E_FAIL},
      {"count passes the end", Concat(classId, Concat(Hex("10 00 00 00"), count)), E_FAIL},
      {"count beyond any bag", Concat(classId, Hex("FF FF FF FF 00")), E_FAIL},
      {"corrupt body", Concat(classId, Hex("03 00 00 00 41 42 43")), E_FAIL},
      {"plain body", Concat(classId, Concat(Hex("0F 00 00 00"), count)), S_OK},
      {"empty body", Concat(classId, Hex("00 00 00 00")), S_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ole::TMemoryStream stream(c.bytes);
    std::shared_ptr<IDataRegistryMultiValue> bag;
    EXPECT_EQ(RMVLoadFromStream(stream, bag), c.result);
    EXPECT_EQ(bag != nullptr, c.result == S_OK);
  }
  ole::TMemoryStream stream(Concat(classId, Hex("00 00 00 00")));
  std::shared_ptr<IDataRegistryEnumerator> wrong;
  EXPECT_EQ(RMVLoadFromStream(stream, wrong), E_NOINTERFACE);
  EXPECT_EQ(wrong, nullptr);
}

TEST(PersistedBag, SaveAnswersTheStreamsFailure) {
  class FullStream final : public ole::IStream {
   public:
    HRESULT Read(void*, std::uint32_t, std::uint32_t*) override { return E_FAIL; }
    HRESULT Write(const void*, std::uint32_t, std::uint32_t*) override { return ole::STG_E_MEDIUMFULL; }
  };
  FullStream full;
  EXPECT_EQ(RMVSaveToStream(LargeBag(), full), ole::STG_E_MEDIUMFULL);
  ole::TMemoryStream memory;
  EXPECT_EQ(RMVSaveToStream(std::make_shared<ole::TMemoryStream>(), memory), E_NOINTERFACE);
  EXPECT_EQ(RMVSaveToStream(nullptr, memory), E_POINTER);
  EXPECT_TRUE(memory.Bytes().empty());
}

}  // namespace
}  // namespace korvane
