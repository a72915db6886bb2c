#include "database/user_prop_preferences.h"

#include "settings/multi_value.h"

namespace korvane {

IQelUserPropPreferences::~IQelUserPropPreferences() = default;

namespace {

// 260 bytes of text and the terminating NUL.
constexpr std::uint32_t kPasswordBufferSize = 261;

std::int32_t ReadInteger(IDataRegistryMultiValue& bag, std::string_view name) {
  std::uint32_t value = 0;
  bag.ReadDWORD(name, 0, value);
  return static_cast<std::int32_t>(value);
}

}  // namespace

TQelUserPropPreferences::TQelUserPropPreferences(const std::shared_ptr<IDataRegistryMultiValue>& bag) {
  PopulateFromMultiValue(bag);
}

TQelUserPropPreferences::~TQelUserPropPreferences() = default;

void TQelUserPropPreferences::PopulateFromMultiValue(const std::shared_ptr<IDataRegistryMultiValue>& bag) {
  prefModeType_ = 0;
  prefModeTypeEx_ = 0;
  password_.clear();
  if (!bag) return;
  // A failed read leaves the default in the text: empty.
  bag->ReadString("Password", "", kPasswordBufferSize, password_);
  prefModeType_ = ReadInteger(*bag, "PrefModeType");
  prefModeTypeEx_ = ReadInteger(*bag, "PrefModeTypeEx");
}

std::int32_t TQelUserPropPreferences::GetPrefModeType() { return prefModeType_; }
std::int32_t TQelUserPropPreferences::GetPrefModeTypeEx() { return prefModeTypeEx_; }
std::string TQelUserPropPreferences::GetPassword() { return password_; }

}  // namespace korvane
