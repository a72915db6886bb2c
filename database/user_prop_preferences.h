#pragma once
// The preferences of an operator account, kept as a property bag in the
// account's USERPROP row. The object stores what its caller gives and
// interprets nothing. The password is a secret: sealed in the bag
// (database/credential_cipher.h), never traced nor put into a message.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/core/api.h"
#include "foundation/core/guid.h"
#include "foundation/core/interface.h"

namespace korvane {

class IDataRegistryMultiValue;

class KORVANE_API IQelUserPropPreferences : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{3B4BBF5C-2BD7-40F2-B15D-4DBB9883C245}");
  ~IQelUserPropPreferences() override;

  /// Reads "Password" (sealed, or in clear as older bags hold it; text of at
  /// most 260 bytes: a longer, differently typed or unopenable value reads as
  /// empty), "PrefModeType" and "PrefModeTypeEx" (32-bit values, 0 when
  /// absent). A null bag gives every default.
  virtual void PopulateFromMultiValue(const std::shared_ptr<IDataRegistryMultiValue>& bag) = 0;
  /// A new bag holding "Password" (sealed; raises as SealCredential when a
  /// password is set and no key is), "PrefModeType" and "PrefModeTypeEx".
  virtual void AsMultiValue(std::shared_ptr<IDataRegistryMultiValue>& bag) = 0;
  virtual std::int32_t GetPrefModeType() = 0;
  virtual void SetPrefModeType(std::int32_t value) = 0;
  virtual std::int32_t GetPrefModeTypeEx() = 0;
  virtual void SetPrefModeTypeEx(std::int32_t value) = 0;
  virtual std::string GetPassword() = 0;
  virtual void SetPassword(std::string_view value) = 0;
};

class KORVANE_API TQelUserPropPreferences : public IQelUserPropPreferences {
 public:
  /// Populated from the bag (null: the defaults).
  explicit TQelUserPropPreferences(const std::shared_ptr<IDataRegistryMultiValue>& bag);
  ~TQelUserPropPreferences() override;

  void PopulateFromMultiValue(const std::shared_ptr<IDataRegistryMultiValue>& bag) override;
  void AsMultiValue(std::shared_ptr<IDataRegistryMultiValue>& bag) override;
  std::int32_t GetPrefModeType() override;
  void SetPrefModeType(std::int32_t value) override;
  std::int32_t GetPrefModeTypeEx() override;
  void SetPrefModeTypeEx(std::int32_t value) override;
  std::string GetPassword() override;
  void SetPassword(std::string_view value) override;

 private:
  std::int32_t prefModeType_ = 0;
  std::int32_t prefModeTypeEx_ = 0;
  std::string password_;
};

}  // namespace korvane
