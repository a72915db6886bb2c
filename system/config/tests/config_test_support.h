#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/guid.h"
#include "settings/multi_value.h"
#include "settings/tests/bag_test_support.h"
#include "system/config/config_engine.h"

namespace korvane::testing {

using config::BagPtr;
using config::NewBag;

/// The bag's plain stream: equal streams are equal bags, byte for byte.
inline std::vector<std::uint8_t> Image(const BagPtr& bag) {
  return Saved(dynamic_cast<IDataRegistryMultiValueObject&>(*bag).MultiValuesObject(), false);
}

inline BagPtr Stored(IQelConfigObject& object) {
  BagPtr bag;
  object.AsMultiValue(bag);
  return bag;
}

inline std::uint8_t TypeOf(const BagPtr& bag, std::string_view name) {
  std::uint8_t type = 0;
  std::uint32_t size = 0;
  return bag->QueryInfoValue(name, &type, &size) ? type : 0;
}

inline std::uint32_t EntryCount(const BagPtr& bag) {
  std::uint32_t count = 0;
  bag->GetCount(count);
  return count;
}

inline std::int32_t Dword(const BagPtr& bag, std::string_view name) {
  std::uint32_t value = 0;
  bag->ReadDWORD(name, 0xDEADBEEF, value);
  return static_cast<std::int32_t>(value);
}

inline BagPtr Nested(const BagPtr& bag, std::string_view name) {
  BagPtr nested;
  bag->ReadMultiValue(name, nested);
  return nested;
}

/// An object made by an exported factory from the bag (null: defaults).
template <typename T, typename Factory>
std::shared_ptr<T> Make(Factory factory, const BagPtr& bag = nullptr) {
  std::shared_ptr<T> object;
  factory(object, bag);
  return object;
}

/// Identifiers from a counter while it lives, so stored images repeat.
class FixedGuids {
 public:
  FixedGuids() : previous_(Guid::SetRandomSource(&Next)) { counter() = 0; }
  ~FixedGuids() { Guid::SetRandomSource(previous_); }
  FixedGuids(const FixedGuids&) = delete;
  FixedGuids& operator=(const FixedGuids&) = delete;

 private:
  static std::uint8_t& counter() {
    static std::uint8_t value = 0;
    return value;
  }
  static void Next(std::array<std::uint8_t, 16>& bytes) { bytes.fill(++counter()); }
  Guid::RandomSource previous_;
};

/// Sets the credential key of sealed values while it lives and puts the
/// run's own back.
class ScopedCredentialKey {
 public:
  explicit ScopedCredentialKey(char digit = 'c') {
    if (const char* was = std::getenv("KORVANE_CREDENTIAL_KEY")) previous_ = was;
    ::setenv("KORVANE_CREDENTIAL_KEY", std::string(64, digit).c_str(), 1);
  }
  ~ScopedCredentialKey() {
    if (previous_) ::setenv("KORVANE_CREDENTIAL_KEY", previous_->c_str(), 1);
    else ::unsetenv("KORVANE_CREDENTIAL_KEY");
  }
  ScopedCredentialKey(const ScopedCredentialKey&) = delete;
  ScopedCredentialKey& operator=(const ScopedCredentialKey&) = delete;

 private:
  std::optional<std::string> previous_;
};

/// Whether the bag's stored bytes hold the text anywhere (nested bags included).
inline bool ImageHolds(const BagPtr& bag, std::string_view text) {
  const auto image = Image(bag);
  return std::search(image.begin(), image.end(), text.begin(), text.end()) != image.end();
}

}  // namespace korvane::testing
