// Typed reads and writes of the bag and record reads by structure description.
#include "settings/multi_values.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "settings/little_endian.h"
#include "settings/multi_values_internal.h"
#include "settings/registry_structure.h"

namespace korvane {

RegBool CMultiValues::WriteString(std::string_view name, std::string_view text) {
  return Run([&] {
    if (text.find('\0') != std::string_view::npos) return Fail(HDERR_INVALID_ARGUMENT);
    if (text.size() >= kMaxMultiValueSize) return Fail(HDERR_VALUE_TOO_LARGE);
    const std::string stored(text);  // c_str() supplies the NUL the stored length counts
    if (!WriteValue(name, HD_SZ, stored.c_str(), static_cast<std::uint32_t>(stored.size() + 1))) return false;
    return true;
  });
}

RegBool CMultiValues::WriteBinary(std::string_view name, const void* data, std::uint32_t length) {
  return WriteValue(name, HD_BINARY, data, length);
}

namespace {

std::array<std::uint8_t, 4> Bytes32(std::uint32_t value) {
  std::array<std::uint8_t, 4> bytes;
  le::Put32(bytes.data(), value);
  return bytes;
}

std::array<std::uint8_t, 8> Bytes64(std::uint64_t value) {
  std::array<std::uint8_t, 8> bytes;
  le::Put64(bytes.data(), value);
  return bytes;
}

}  // namespace

RegBool CMultiValues::WriteDWORD(std::string_view name, std::uint32_t value) {
  return WriteValue(name, HD_DWORD, Bytes32(value).data(), 4);
}

RegBool CMultiValues::WriteDate(std::string_view name, std::uint32_t value) {
  return WriteValue(name, HD_DATE, Bytes32(value).data(), 4);
}

RegBool CMultiValues::WriteTime(std::string_view name, std::uint32_t value) {
  return WriteValue(name, HD_TIME, Bytes32(value).data(), 4);
}

RegBool CMultiValues::WriteDateTime(std::string_view name, std::uint32_t firstHalf, std::uint32_t secondHalf) {
  std::array<std::uint8_t, 8> bytes;
  le::Put32(bytes.data(), firstHalf);
  le::Put32(bytes.data() + 4, secondHalf);
  return WriteValue(name, HD_DATETIME, bytes.data(), 8);
}

RegBool CMultiValues::WriteDouble(std::string_view name, double value) {
  return WriteValue(name, HD_DOUBLE, Bytes64(std::bit_cast<std::uint64_t>(value)).data(), 8);
}

RegBool CMultiValues::WriteFloat(std::string_view name, float value) {
  return WriteValue(name, HD_SINGLE, Bytes32(std::bit_cast<std::uint32_t>(value)).data(), 4);
}

RegBool CMultiValues::WriteCurrency(std::string_view name, std::int64_t value) {
  return WriteValue(name, HD_CURRENCY, Bytes64(static_cast<std::uint64_t>(value)).data(), 8);
}

RegBool CMultiValues::WriteBoolean(std::string_view name, std::int32_t value) {
  const auto low = static_cast<std::uint8_t>(value & 0xFF);
  return WriteValue(name, HD_BOOLEAN, &low, 1);
}

RegBool CMultiValues::WriteWord(std::string_view name, std::uint16_t value) {
  std::array<std::uint8_t, 2> bytes;
  le::Put16(bytes.data(), value);
  return WriteValue(name, HD_WORD, bytes.data(), 2);
}

RegBool CMultiValues::WriteByte(std::string_view name, std::uint8_t value) {
  return WriteValue(name, HD_BYTE, &value, 1);
}

RegBool CMultiValues::WriteStructure(const void*, const std::shared_ptr<IDataRegistryStructure>&) {
  lastError_ = HDERR_NOT_SUPPORTED;
  return kRegFalse;
}

bool CMultiValues::ResolveString(std::string_view name, std::string_view defaultText, std::uint32_t bufferSize,
                                 std::string_view& bytes) {
  const std::size_t index = Locate(name);
  if (index != CMultiValuesCollection::npos) {
    const CMultiValue& entry = entries_[index];
    const std::uint64_t stored = entry.data.size();
    if (stored > bufferSize) lastError_ = HDERR_BUFFER_TOO_SMALL;
    const bool endsInNul = stored > 0 && entry.data.back() == 0;
    if (entry.type == HD_SZ && stored + (endsInNul ? 0 : 1) <= bufferSize) {
      bytes = std::string_view(reinterpret_cast<const char*>(entry.data.data()), entry.data.size());
      return true;
    }
  }
  bytes = defaultText.substr(0, bufferSize > 0 ? bufferSize - 1 : 0);
  return false;
}

RegBool CMultiValues::ReadString(std::string_view name, std::string_view defaultText, char* buffer,
                                 std::uint32_t bufferSize, std::uint32_t* length) {
  return Run([&] {
    if (!buffer) return Fail(HDERR_INVALID_ARGUMENT);
    std::string_view bytes;
    const bool stored = ResolveString(name, defaultText, bufferSize, bytes);
    if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
    const bool addsNul = stored ? (bytes.empty() || bytes.back() != '\0') : bufferSize > 0;
    if (addsNul) buffer[bytes.size()] = '\0';
    // With the NUL when the stored text was read, without it for the default.
    if (length) *length = static_cast<std::uint32_t>(bytes.size() + (stored && addsNul ? 1 : 0));
    return stored;
  });
}

RegBool CMultiValues::ReadString(std::string_view name, std::string_view defaultText, std::uint32_t bufferSize,
                                 std::string& text) {
  return Run([&] {
    std::string_view bytes;
    const bool stored = ResolveString(name, defaultText, bufferSize, bytes);
    text.assign(bytes.substr(0, bytes.find('\0')));
    return stored;
  });
}

RegBool CMultiValues::ReadBinary(std::string_view name, const void* defaultData, std::uint32_t defaultSize,
                                 void* buffer, std::uint32_t bufferSize, std::uint32_t* size) {
  return Run([&] {
    const std::size_t index = Locate(name);
    if (index != CMultiValuesCollection::npos) {
      const CMultiValue& entry = entries_[index];
      const auto stored = static_cast<std::uint32_t>(entry.data.size());
      if (stored > bufferSize) lastError_ = HDERR_BUFFER_TOO_SMALL;
      if (entry.type == HD_BINARY) {
        const std::uint32_t copied = std::min(stored, bufferSize);
        if (buffer && copied > 0) std::memcpy(buffer, entry.data.data(), copied);
        if (size) *size = stored;
        return true;
      }
    }
    const std::uint32_t copied = defaultData ? std::min(defaultSize, bufferSize) : 0;
    if (buffer && copied > 0) std::memcpy(buffer, defaultData, copied);
    if (size) *size = copied;
    return false;
  });
}

bool CMultiValues::ReadFixed(std::string_view name, std::uint8_t type, std::uint8_t* bytes, std::uint32_t size) {
  const std::size_t index = Locate(name);
  if (index == CMultiValuesCollection::npos) return false;
  const CMultiValue& entry = entries_[index];
  if (entry.data.size() > size) lastError_ = HDERR_BUFFER_TOO_SMALL;
  if (entry.type != type) return false;
  const std::size_t copied = std::min<std::size_t>(entry.data.size(), size);
  if (copied > 0) std::memcpy(bytes, entry.data.data(), copied);
  return true;
}

template <typename T>
RegBool CMultiValues::ReadScalar(std::string_view name, std::uint8_t type, T defaultValue, T& value) {
  return Run([&] {
    // A stored value shorter than T overwrites only the low bytes of value.
    std::array<std::uint8_t, sizeof(T)> bytes;
    le::Scalar<T>::Put(bytes.data(), value);
    if (!ReadFixed(name, type, bytes.data(), sizeof(T))) {
      value = defaultValue;
      return false;
    }
    value = le::Scalar<T>::Get(bytes.data());
    return true;
  });
}

RegBool CMultiValues::ReadDWORD(std::string_view name, std::uint32_t defaultValue, std::uint32_t& value) {
  return ReadScalar(name, HD_DWORD, defaultValue, value);
}

RegBool CMultiValues::ReadDate(std::string_view name, std::uint32_t defaultValue, std::uint32_t& value) {
  return ReadScalar(name, HD_DATE, defaultValue, value);
}

RegBool CMultiValues::ReadTime(std::string_view name, std::uint32_t defaultValue, std::uint32_t& value) {
  return ReadScalar(name, HD_TIME, defaultValue, value);
}

RegBool CMultiValues::ReadDateTime(std::string_view name, std::uint32_t defaultFirst, std::uint32_t defaultSecond,
                                   std::uint32_t& firstHalf, std::uint32_t& secondHalf) {
  return Run([&] {
    std::array<std::uint8_t, 8> bytes;
    le::Put32(bytes.data(), firstHalf);
    le::Put32(bytes.data() + 4, secondHalf);
    if (!ReadFixed(name, HD_DATETIME, bytes.data(), 8)) {
      firstHalf = defaultFirst;
      secondHalf = defaultSecond;
      return false;
    }
    firstHalf = le::Get32(bytes.data());
    secondHalf = le::Get32(bytes.data() + 4);
    return true;
  });
}

RegBool CMultiValues::ReadDouble(std::string_view name, double defaultValue, double& value) {
  return ReadScalar(name, HD_DOUBLE, defaultValue, value);
}

RegBool CMultiValues::ReadFloat(std::string_view name, float defaultValue, float& value) {
  return ReadScalar(name, HD_SINGLE, defaultValue, value);
}

RegBool CMultiValues::ReadCurrency(std::string_view name, std::int64_t defaultValue, std::int64_t& value) {
  return ReadScalar(name, HD_CURRENCY, defaultValue, value);
}

RegBool CMultiValues::ReadBoolean(std::string_view name, std::uint8_t defaultValue, std::uint8_t& value) {
  return ReadScalar(name, HD_BOOLEAN, defaultValue, value);
}

RegBool CMultiValues::ReadWord(std::string_view name, std::uint16_t defaultValue, std::uint16_t& value) {
  return ReadScalar(name, HD_WORD, defaultValue, value);
}

RegBool CMultiValues::ReadByte(std::string_view name, std::uint8_t defaultValue, std::uint8_t& value) {
  return ReadScalar(name, HD_BYTE, defaultValue, value);
}

RegBool CMultiValues::ReadStructure(void* record, std::uint32_t recordSize,
                                    const std::shared_ptr<IDataRegistryStructure>& structure) {
  return Run([&] {
    if (!record || !structure) return Fail(HDERR_INVALID_ARGUMENT);
    const std::uint32_t count = structure->GetFieldCount();
    // Every field is checked before the record changes.
    std::vector<CDataRegistryStructureField> fields;
    fields.reserve(std::min<std::uint32_t>(count, 4096));
    for (std::uint32_t i = 0; i < count; ++i) {
      const char* fieldName = nullptr;
      CDataRegistryStructureField field;
      if (i > 0x7FFFFFFFu ||
          !structure->GetField(static_cast<std::int32_t>(i), &fieldName, &field.type, &field.offset, &field.size) ||
          !fieldName)
        return Fail(HDERR_FIELD_UNREADABLE);
      if (std::uint64_t{field.offset} + field.size > recordSize) return Fail(HDERR_BUFFER_TOO_SMALL);
      field.name = fieldName;
      fields.push_back(std::move(field));
    }
    auto* bytes = static_cast<std::uint8_t*>(record);
    std::vector<std::uint8_t> scratch(bytes, bytes + recordSize);
    for (const CDataRegistryStructureField& field : fields) {
      const std::size_t index = entries_.IndexOf(field.name);
      if (index == CMultiValuesCollection::npos || entries_[index].type != field.type) continue;
      const std::vector<std::uint8_t>& data = entries_[index].data;
      const std::size_t copied = std::min<std::size_t>(data.size(), field.size);
      if (copied > 0) std::memcpy(scratch.data() + field.offset, data.data(), copied);
      if (field.type == HD_SZ && data.size() > field.size && field.size > 0)
        scratch[field.offset + field.size - 1] = 0;
    }
    if (recordSize > 0) std::memcpy(record, scratch.data(), recordSize);
    return true;
  });
}

}  // namespace korvane
