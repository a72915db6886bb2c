#include "settings/multi_values.h"

#include <cstring>
#include <utility>

#include "settings/bag_stream.h"
#include "settings/data_enumerator.h"
#include "settings/multi_values_internal.h"

namespace korvane {

IDataRegistryMultiValue::~IDataRegistryMultiValue() = default;
IDataRegistryMultiValue2::~IDataRegistryMultiValue2() = default;
IDataRegistryMultiValueObject::~IDataRegistryMultiValueObject() = default;
IDataRegistryMultiValuePersist::~IDataRegistryMultiValuePersist() = default;

std::shared_ptr<CMultiValues> CMultiValues::Create() { return std::make_shared<CMultiValues>(); }

CMultiValues::CMultiValues() = default;
CMultiValues::~CMultiValues() = default;

bool CMultiValues::Fail(std::uint32_t code) {
  lastError_ = code;
  return false;
}

std::size_t CMultiValues::Locate(std::string_view name) {
  if (!IsValidValueName(name)) {
    lastError_ = HDERR_INVALID_ARGUMENT;
    return CMultiValuesCollection::npos;
  }
  const std::size_t index = entries_.IndexOf(name);
  if (index == CMultiValuesCollection::npos) lastError_ = HDERR_VALUE_NOT_FOUND;
  return index;
}

void CMultiValues::Store(std::string_view name, std::uint8_t type, const void* data, std::uint32_t length) {
  const std::size_t index = entries_.IndexOf(name);
  if (index != CMultiValuesCollection::npos) {
    entries_.SetValue(index, type, data, length);
    return;
  }
  // Refuse before copying: the data may be large.
  entries_.CheckGrowth(0, name.size() + 6 + std::uint64_t{length});
  CMultiValue entry;
  entry.name.assign(name);
  entry.type = type;
  entry.data.resize(length);
  if (data && length > 0) std::memcpy(entry.data.data(), data, length);
  entries_.Insert(std::move(entry));
}

RegBool CMultiValues::WriteValue(std::string_view name, std::uint8_t type, const void* data, std::uint32_t length) {
  return Run([&] {
    if (!IsValidValueName(name)) return Fail(HDERR_INVALID_ARGUMENT);
    if (length > kMaxMultiValueSize) return Fail(HDERR_VALUE_TOO_LARGE);
    Store(name, type, data, length);
    return true;
  });
}

RegBool CMultiValues::ReadValue(std::string_view name, void* buffer, std::uint32_t bufferSize, std::uint32_t* size,
                                std::uint8_t* type) {
  return Run([&] {
    const std::size_t index = Locate(name);
    if (index == CMultiValuesCollection::npos) return false;
    const CMultiValue& entry = entries_[index];
    const auto length = static_cast<std::uint32_t>(entry.data.size());
    const std::uint32_t copied = length < bufferSize ? length : bufferSize;
    if (buffer && copied > 0) std::memcpy(buffer, entry.data.data(), copied);
    if (bufferSize < length) lastError_ = HDERR_BUFFER_TOO_SMALL;
    if (size) *size = length;
    if (type) *type = entry.type;
    return true;
  });
}

RegBool CMultiValues::DeleteValue(std::string_view name) {
  return Run([&] {
    const std::size_t index = Locate(name);
    if (index == CMultiValuesCollection::npos) return false;
    entries_.Erase(index);
    return true;
  });
}

RegBool CMultiValues::RenameValue(std::string_view oldName, std::string_view newName) {
  return Run([&] {
    if (!IsValidValueName(oldName) || !IsValidValueName(newName)) return Fail(HDERR_INVALID_ARGUMENT);
    const std::size_t index = Locate(oldName);
    if (index == CMultiValuesCollection::npos) return false;
    if (entries_.IndexOf(newName) != CMultiValuesCollection::npos) return Fail(HDERR_NAME_EXISTS);
    entries_.Rename(index, newName);
    return true;
  });
}

RegBool CMultiValues::QueryInfoValueRaw(std::string_view name, std::uint8_t* type, std::uint32_t* size) {
  return Run([&] {
    const std::size_t index = Locate(name);
    if (index == CMultiValuesCollection::npos) return false;
    if (type) *type = entries_[index].type;
    if (size) *size = static_cast<std::uint32_t>(entries_[index].data.size());
    return true;
  });
}

RegBool CMultiValues::QueryInfoValue(std::string_view name, std::uint8_t* type, std::uint32_t* size) {
  std::uint8_t stored = 0;
  const RegBool result = QueryInfoValueRaw(name, &stored, size);
  if (result && type) *type = stored == HD_MULTIVALUE_KEY ? HD_MULTIVALUE : stored;
  return result;
}

RegBool CMultiValues::QueryExistsValue(std::string_view name) {
  return Run([&] {
    if (!IsValidValueName(name)) return Fail(HDERR_INVALID_ARGUMENT);
    Locate(name);
    return true;
  });
}

RegBool CMultiValues::EnumValues(std::shared_ptr<IDataRegistryEnumerator>& enumerator) {
  return Run([&] {
    auto names = std::make_shared<CDataEnumerator>(weak_from_this().lock());
    for (const CMultiValue& entry : entries_.Items()) names->Add(entry.name);
    enumerator = std::move(names);
    return true;
  });
}

RegBool CMultiValues::GetCount(std::uint32_t& count) {
  return Run([&] {
    count = static_cast<std::uint32_t>(entries_.Count());
    return true;
  });
}

RegBool CMultiValues::SaveCompressed(void* buffer, std::uint32_t bufferSize, std::uint32_t* size) {
  return Run([&] {
    const std::vector<std::uint8_t> plain = EncodePlainStream(entries_);
    const std::vector<std::uint8_t> deflated = DeflatePlainStream(plain);
    if (kContainerHeaderSize + std::uint64_t{deflated.size()} <= plain.size()) {
      const std::vector<std::uint8_t> container = EncodeContainer(entries_.TotalSize(), deflated);
      const auto needed = static_cast<std::uint32_t>(container.size());
      if (size) *size = needed;
      if (bufferSize < needed) return Fail(HDERR_BUFFER_TOO_SMALL);
      if (buffer) std::memcpy(buffer, container.data(), needed);
      return true;
    }
    const auto needed = static_cast<std::uint32_t>(plain.size());
    if (size) *size = needed;
    if (bufferSize < needed) return Fail(HDERR_BUFFER_TOO_SMALL);
    if (!buffer) return false;  // plain form into no buffer: failure with code 0
    if (needed > 0) std::memcpy(buffer, plain.data(), needed);
    return true;
  });
}

RegBool CMultiValues::LoadFromBuffer(const void* buffer, std::uint32_t size) {
  return Run([&] {
    if ((buffer == nullptr) != (size == 0)) return Fail(HDERR_INVALID_ARGUMENT);
    CMultiValuesCollection loaded;
    if (buffer) {
      const auto* bytes = static_cast<const std::uint8_t*>(buffer);
      if (IsContainer(bytes, size)) {
        const std::vector<std::uint8_t> plain = DecodeContainer(bytes, size);
        DecodePlainStream(plain.data(), static_cast<std::uint32_t>(plain.size()), loaded);
      } else {
        DecodePlainStream(bytes, size, loaded);
      }
    }
    entries_.Swap(loaded);
    return true;
  });
}

RegBool CMultiValues::ParseStream(const void* buffer, std::uint32_t size) {
  return Run([&] {
    if (!buffer) return Fail(HDERR_INVALID_ARGUMENT);
    CMultiValuesCollection merged = entries_;
    DecodePlainStream(static_cast<const std::uint8_t*>(buffer), size, merged);
    entries_.Swap(merged);
    return true;
  });
}

RegBool CMultiValues::CreateMultiValue(const void* buffer, std::uint32_t size,
                                       std::shared_ptr<IDataRegistryMultiValue>& bag) {
  bag.reset();
  return Run([&] {
    auto made = Create();
    if (buffer && size > 0 && !made->LoadFromBuffer(buffer, size)) return Fail(made->GetLastError());
    bag = std::move(made);
    return true;
  });
}

RegBool CMultiValues::ReadMultiValueTyped(std::string_view name, std::uint8_t* type,
                                          std::shared_ptr<IDataRegistryMultiValue>& bag) {
  return Run([&] {
    const std::size_t index = Locate(name);
    if (index == CMultiValuesCollection::npos) return false;
    const CMultiValue& entry = entries_[index];
    if (entry.type != HD_MULTIVALUE && entry.type != HD_MULTIVALUE_KEY) return Fail(HDERR_NOT_MULTIVALUE);
    const std::uint8_t stored = entry.type;
    std::shared_ptr<IDataRegistryMultiValue> made;
    if (!CreateMultiValue(entry.data.data(), static_cast<std::uint32_t>(entry.data.size()), made)) return false;
    bag = std::move(made);
    if (type) *type = stored;
    return true;
  });
}

RegBool CMultiValues::ReadMultiValue(std::string_view name, std::shared_ptr<IDataRegistryMultiValue>& bag) {
  bag.reset();
  return ReadMultiValueTyped(name, nullptr, bag);
}

RegBool CMultiValues::WriteMultiValue2(std::string_view name, const std::shared_ptr<IInterface>& bag) {
  return Run([&] {
    const auto source = Supports<IDataRegistryMultiValueObject>(bag);
    if (!IsValidValueName(name) || !source) return Fail(HDERR_INVALID_ARGUMENT);
    // Taken before the store, so a bag written into itself keeps its old content.
    const std::vector<std::uint8_t> plain = EncodePlainStream(source->MultiValuesObject().entries_);
    const std::size_t index = entries_.IndexOf(name);
    const bool keepsKeyType = index != CMultiValuesCollection::npos && entries_[index].type == HD_MULTIVALUE_KEY;
    Store(name, keepsKeyType ? HD_MULTIVALUE_KEY : HD_MULTIVALUE, plain.data(), static_cast<std::uint32_t>(plain.size()));
    return true;
  });
}

RegBool CMultiValues::WriteMultiValue(std::string_view name, const std::shared_ptr<IDataRegistryMultiValue>& bag) {
  return WriteMultiValue2(name, bag);
}

RegBool CMultiValues::WriteMultiValueTyped(std::string_view name, std::uint8_t type,
                                           const std::shared_ptr<IInterface>& bag) {
  if (!WriteMultiValue2(name, bag)) return kRegFalse;
  entries_.SetType(entries_.IndexOf(name), type);
  return kRegTrue;
}

RegBool CMultiValues::Reserved(std::uintptr_t, std::shared_ptr<IInterface>& out) {
  lastError_ = HDERR_SUCCESS;
  out.reset();
  return kRegFalse;
}

std::uint32_t CMultiValues::GetLastError() { return lastError_; }
void CMultiValues::SetLastError(std::uint32_t code) { lastError_ = code; }

CMultiValues& CMultiValues::MultiValuesObject() { return *this; }

bool CMultiValues::SaveToBuffer(bool compress, std::vector<std::uint8_t>& out) {
  try {
    std::vector<std::uint8_t> plain = EncodePlainStream(entries_);
    out = compress ? EncodeContainer(entries_.TotalSize(), DeflatePlainStream(plain)) : std::move(plain);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace korvane
