// Stored forms of the workgroup records.
//
// TWORKGROUP, 56 bytes:
//   OFFSET  SIZE  CONTENT
//   0       4     Count, signed 32-bit little-endian, 0..26
//   4       52    Codes, 26 unsigned 16-bit little-endian, level 1 first
//
// TWORKGROUPORDER, 108 bytes:
//   OFFSET  SIZE  CONTENT
//   0       4     Count, signed 32-bit little-endian, 0..26
//   4       104   Levels, 26 signed 32-bit little-endian in mask order: level
//                 index 0..25, plus 0x20 for a field in code form
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/workgroups/workgroup.h"
#include "foundation/workgroups/workgroup_mask.h"

namespace korvane {
namespace {

constexpr std::size_t CountSize = 4;
constexpr std::size_t CodeSize = 2;
constexpr std::size_t OrderEntrySize = 4;
static_assert(CountSize + MaxWorkgroupCodes * CodeSize == TWorkgroupRecordSize);
static_assert(CountSize + MaxWorkgroupCodes * OrderEntrySize == TWorkgroupOrderRecordSize);

void Put16(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint16_t Get16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }

std::int32_t Get32(const std::uint8_t* at) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(at[i]) << (8 * i);
  return static_cast<std::int32_t>(value);
}

void CheckSize(const char* record, std::span<const std::uint8_t> bytes, std::size_t expected) {
  if (bytes.size() != expected)
    throw EConvertError(Format("%s offset 0: %zu bytes expected, found %zu", record, expected, bytes.size()));
}

std::int32_t ReadCount(const char* record, std::span<const std::uint8_t> bytes) {
  const std::int32_t count = Get32(bytes.data());
  if (count < 0 || count > MaxWorkgroupCodes)
    throw EConvertError(Format("%s offset 0: count 0..%d expected, found %d", record, MaxWorkgroupCodes, count));
  return count;
}

}  // namespace

std::array<std::uint8_t, TWorkgroupRecordSize> EncodeTWorkgroupRecord(const TWORKGROUP& record) {
  std::array<std::uint8_t, TWorkgroupRecordSize> bytes{};
  Put32(bytes.data(), static_cast<std::uint32_t>(record.Count));
  for (std::size_t i = 0; i < record.Codes.size(); ++i) Put16(&bytes[CountSize + i * CodeSize], record.Codes[i]);
  return bytes;
}

TWORKGROUP DecodeTWorkgroupRecord(std::span<const std::uint8_t> bytes) {
  CheckSize("TWORKGROUP", bytes, TWorkgroupRecordSize);
  TWORKGROUP record;
  record.Count = ReadCount("TWORKGROUP", bytes);
  for (std::size_t i = 0; i < record.Codes.size(); ++i) record.Codes[i] = Get16(&bytes[CountSize + i * CodeSize]);
  return record;
}

std::array<std::uint8_t, TWorkgroupOrderRecordSize> EncodeTWorkgroupOrderRecord(const TWORKGROUPORDER& record) {
  std::array<std::uint8_t, TWorkgroupOrderRecordSize> bytes{};
  Put32(bytes.data(), static_cast<std::uint32_t>(record.Count));
  for (std::size_t i = 0; i < record.Levels.size(); ++i)
    Put32(&bytes[CountSize + i * OrderEntrySize], static_cast<std::uint32_t>(record.Levels[i]));
  return bytes;
}

TWORKGROUPORDER DecodeTWorkgroupOrderRecord(std::span<const std::uint8_t> bytes) {
  CheckSize("TWORKGROUPORDER", bytes, TWorkgroupOrderRecordSize);
  TWORKGROUPORDER record;
  record.Count = ReadCount("TWORKGROUPORDER", bytes);
  for (std::size_t i = 0; i < record.Levels.size(); ++i) {
    const std::size_t offset = CountSize + i * OrderEntrySize;
    const std::int32_t entry = Get32(&bytes[offset]);
    const bool valid = (entry & ~(woLevelMask | woCodeForm)) == 0 && (entry & woLevelMask) < MaxWorkgroupCodes;
    if (static_cast<std::int32_t>(i) < record.Count && !valid)
      throw EConvertError(Format("TWORKGROUPORDER offset %zu: level 0..25 with optional 0x20 expected, found 0x%x",
                                 offset, static_cast<unsigned>(entry)));
    record.Levels[i] = entry;
  }
  return record;
}

}  // namespace korvane
