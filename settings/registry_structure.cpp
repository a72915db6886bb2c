#include "settings/registry_structure.h"

#include <algorithm>

#include "settings/multi_values_collection.h"
#include "settings/registry_errors.h"

namespace korvane {

IDataRegistryStructure::~IDataRegistryStructure() = default;

std::uint32_t FixedValueSize(std::uint8_t type) {
  switch (type) {
    case HD_BOOLEAN:
    case HD_BYTE: return 1;
    case HD_WORD: return 2;
    case HD_DWORD:
    case HD_DATE:
    case HD_TIME:
    case HD_SINGLE: return 4;
    case HD_DATETIME:
    case HD_DOUBLE:
    case HD_CURRENCY: return 8;
    default: return 0;
  }
}

CDataRegistryStructure::CDataRegistryStructure() { fields_.reserve(5); }
CDataRegistryStructure::~CDataRegistryStructure() = default;

RegBool CDataRegistryStructure::Fail(std::uint32_t code) {
  lastError_ = code;
  return kRegFalse;
}

RegBool CDataRegistryStructure::AddField(std::string_view name, std::uint8_t type, std::uint32_t offset,
                                         std::uint32_t size) {
  lastError_ = HDERR_SUCCESS;
  if (name.empty() || name.find('\0') != std::string_view::npos) return Fail(HDERR_INVALID_ARGUMENT);
  if (size == 0) size = FixedValueSize(type);
  if (size == 0) return Fail(HDERR_INVALID_ARGUMENT);
  try {
    fields_.push_back({std::string(name), type, offset, size});
  } catch (...) {
    return Fail(CurrentExceptionCode());
  }
  return kRegTrue;
}

RegBool CDataRegistryStructure::RemoveField(std::string_view name) {
  lastError_ = HDERR_SUCCESS;
  if (name.empty()) return Fail(HDERR_INVALID_ARGUMENT);
  const auto it = std::find_if(fields_.begin(), fields_.end(), [&](const CDataRegistryStructureField& f) {
    return CompareValueNames(f.name, name) == 0;
  });
  if (it == fields_.end()) return Fail(HDERR_VALUE_NOT_FOUND);
  fields_.erase(it);
  return kRegTrue;
}

RegBool CDataRegistryStructure::Clear() {
  lastError_ = HDERR_SUCCESS;
  fields_.clear();
  return kRegTrue;
}

RegBool CDataRegistryStructure::GetField(std::int32_t index, const char** name, std::uint8_t* type,
                                         std::uint32_t* offset, std::uint32_t* size) {
  lastError_ = HDERR_SUCCESS;
  if (index < 0 || static_cast<std::size_t>(index) >= fields_.size()) return Fail(HDERR_INDEX_OUT_OF_RANGE);
  if (!name || !type || !offset || !size) return Fail(HDERR_INVALID_ARGUMENT);
  const CDataRegistryStructureField& field = fields_[static_cast<std::size_t>(index)];
  *name = field.name.c_str();
  *type = field.type;
  *offset = field.offset;
  *size = field.size;
  return kRegTrue;
}

std::uint32_t CDataRegistryStructure::GetFieldCount() {
  lastError_ = HDERR_SUCCESS;
  return static_cast<std::uint32_t>(fields_.size());
}

std::uint32_t CDataRegistryStructure::GetLastError() { return lastError_; }
void CDataRegistryStructure::SetLastError(std::uint32_t code) { lastError_ = code; }

}  // namespace korvane
