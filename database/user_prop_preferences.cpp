#include "database/user_prop_preferences.h"

#include "database/credential_cipher.h"
#include "foundation/core/exception.h"
#include "settings/multi_value.h"

namespace korvane {

IQelUserPropPreferences::~IQelUserPropPreferences() = default;

namespace {

// The longest password: 260 bytes of text (a 261-byte buffer with its NUL).
constexpr std::size_t kMaxPasswordBytes = 260;
// Room for a sealed password of that length.
constexpr std::uint32_t kStoredPasswordBufferSize = 1024;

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
  std::string stored;
  bag->ReadString("Password", "", kStoredPasswordBufferSize, stored);
  if (!OpenCredential(stored, password_) || password_.size() > kMaxPasswordBytes) password_.clear();
  prefModeType_ = ReadInteger(*bag, "PrefModeType");
  prefModeTypeEx_ = ReadInteger(*bag, "PrefModeTypeEx");
}

void TQelUserPropPreferences::AsMultiValue(std::shared_ptr<IDataRegistryMultiValue>& bag) {
  bag.reset();
  std::shared_ptr<IDataRegistryMultiValue> made;
  if (GetRegistryMultiValue(nullptr, 0, made) != 0 || !made) throw Exception("AsMultiValue: no bag");
  made->WriteString("Password", SealCredential(password_));
  made->WriteDWORD("PrefModeType", static_cast<std::uint32_t>(prefModeType_));
  made->WriteDWORD("PrefModeTypeEx", static_cast<std::uint32_t>(prefModeTypeEx_));
  bag = std::move(made);
}

std::int32_t TQelUserPropPreferences::GetPrefModeType() { return prefModeType_; }
void TQelUserPropPreferences::SetPrefModeType(std::int32_t value) { prefModeType_ = value; }
std::int32_t TQelUserPropPreferences::GetPrefModeTypeEx() { return prefModeTypeEx_; }
void TQelUserPropPreferences::SetPrefModeTypeEx(std::int32_t value) { prefModeTypeEx_ = value; }
std::string TQelUserPropPreferences::GetPassword() { return password_; }
void TQelUserPropPreferences::SetPassword(std::string_view value) { password_.assign(value); }

}  // namespace korvane
