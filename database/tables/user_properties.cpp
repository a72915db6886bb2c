// USERPROP: what goes beyond its columns, the account's preferences above all.
#include "database/tables/user_properties.h"

#include <array>
#include <vector>

#include "database/base_list.h"
#include "database/exports.h"
#include "database/tables/typed_ops.h"
#include "database/tables/typed_values.h"
#include "database/user_prop_preferences.h"
#include "foundation/core/exception.h"
#include "settings/multi_value.h"

namespace korvane {

namespace {

// PREFDATA of a row that holds no preferences.
constexpr std::array<std::uint8_t, 4> kNoPreferences{};

}  // namespace

void TQelUserPropTable::NoPreferences(IQelUserPropEntry& entry) { entry.WritePrefData(kNoPreferences); }

// A new PREFDATA is another account's state: the preferences read from the
// old one are dropped, so that the next GetPreferences reads the new bytes.
void TQelUserPropEntry::SetPrefData(const Variant& value) {
  preferences_.reset();
  typed::SetBinary(*this, "PREFDATA", value);
}

void TQelUserPropEntry::WritePrefData(std::span<const std::uint8_t> bytes) {
  preferences_.reset();
  typed::SetBytes(*this, "PREFDATA", bytes);
}

void TQelUserPropEntry::GetPreferences(std::shared_ptr<IQelUserPropPreferences>& preferences) {
  if (!preferences_) {
    const std::int32_t size = GetPrefDataSize();
    typed::Wrapped("GetQelUserPropPreferences " + std::to_string(size), [&] {
      std::shared_ptr<IDataRegistryMultiValue> bag;
      if (size != static_cast<std::int32_t>(kNoPreferences.size())) {
        std::vector<std::uint8_t> buffer(static_cast<std::size_t>(size));
        if (!ReadPrefData(buffer)) throw Exception("PREFDATA cannot be read");
        // The loader keeps to the store's size limit; bytes it rejects give
        // no bag, and so the defaults.
        if (buffer.empty()) throw Exception("PREFDATA holds nothing");
        GetRegistryMultiValue(buffer.data(), static_cast<std::uint32_t>(buffer.size()), bag);
      }
      GetQelUserPropPreferencesObj(bag, preferences_);
    });
  }
  preferences = preferences_;
}

void TQelUserPropEntry::StorePreferences() {
  if (!preferences_) return;
  std::shared_ptr<IDataRegistryMultiValue> bag;
  preferences_->AsMultiValue(bag);
  std::uint32_t size = 0;
  bag->SaveCompressed(nullptr, 0, &size);
  std::vector<std::uint8_t> buffer(size);
  if (size == 0 || bag->SaveCompressed(buffer.data(), size, &size) == 0)
    throw Exception("StorePreferences: the preferences could not be written");
  buffer.resize(size);
  typed::SetBytes(*this, "PREFDATA", buffer);
}

bool TQelUserPropTable::FindByUserID(std::int32_t userId, std::shared_ptr<IQelUserPropEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::USERID, Variant(userId)), entry);
}

bool TQelUserPropTable::FindByUniqueID(std::int32_t uniqueId, std::shared_ptr<IQelUserPropEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::UNIQUEID, Variant(uniqueId)), entry);
}

bool TQelUserPropTable::FindBySID(std::string_view sid, std::shared_ptr<IQelUserPropEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::SID, Variant(std::string(sid))), entry);
}

bool TQelUserPropTable::FindByAccount(std::string_view account, std::shared_ptr<IQelUserPropEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::ACCOUNT, Variant(std::string(account))), entry);
}

bool TQelUserPropTable::DeleteSIDRows() { return DeleteWhere("(len(" + FieldName(Col::SID) + ")>0)"); }

void TQelUserPropTable::LoadAll(std::shared_ptr<IQelBaseList>& list) {
  typed::ListAlways<TQelBaseList>(*this, "", "", list);
}

}  // namespace korvane
