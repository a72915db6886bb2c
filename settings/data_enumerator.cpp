#include "settings/data_enumerator.h"

#include <algorithm>
#include <cstring>

#include "settings/registry_errors.h"

namespace korvane {

IDataRegistryEnumerator::~IDataRegistryEnumerator() = default;
IDataRegistryEnumerator2::~IDataRegistryEnumerator2() = default;

CDataEnumerator::CDataEnumerator(std::shared_ptr<IInterface> owner) : owner_(std::move(owner)) { names_.reserve(10); }
CDataEnumerator::~CDataEnumerator() = default;

void CDataEnumerator::Add(std::string_view name) { names_.emplace_back(name); }

std::uint32_t CDataEnumerator::GetCount() {
  lastError_ = HDERR_SUCCESS;
  return static_cast<std::uint32_t>(names_.size());
}

RegBool CDataEnumerator::GetName(std::uint32_t index, char* buffer, std::uint32_t bufferSize) {
  lastError_ = HDERR_SUCCESS;
  if (index >= names_.size()) {
    lastError_ = HDERR_INDEX_OUT_OF_RANGE;
    return kRegFalse;
  }
  const std::string& name = names_[index];
  if (!buffer || name.size() >= bufferSize) {
    lastError_ = HDERR_BUFFER_TOO_SMALL;
    return kRegFalse;
  }
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  return kRegTrue;
}

std::uint32_t CDataEnumerator::GetLastError() { return lastError_; }
void CDataEnumerator::SetLastError(std::uint32_t code) { lastError_ = code; }

std::uint32_t CDataEnumerator::GetMaxNameLength() {
  if (names_.empty()) {
    lastError_ = HDERR_NOTHING_TO_ENUMERATE;
    return 0xFFFFFFFFu;
  }
  std::size_t longest = 0;
  for (const std::string& name : names_) longest = std::max(longest, name.size());
  return static_cast<std::uint32_t>(longest);
}

const char* CDataEnumerator::GetNamePtr(std::uint32_t index) {
  if (index >= names_.size()) {
    lastError_ = HDERR_INDEX_OUT_OF_RANGE;
    return nullptr;
  }
  lastError_ = HDERR_SUCCESS;
  return names_[index].c_str();
}

}  // namespace korvane
