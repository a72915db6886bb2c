#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/api.h"
#include "foundation/core/guid.h"
#include "foundation/core/interface.h"
#include "settings/value_types.h"

namespace korvane {

/// A frozen list of names walked by index: the value names of a bag, the
/// subkeys or values of a registry key, shared section names. Operations
/// report through GetLastError.
class KORVANE_API IDataRegistryEnumerator : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{FD836B5C-4B64-11D3-B220-00A0C985962D}");
  /// The same table is also answered under this identifier.
  static constexpr Guid IID_ALTERNATE = Guid::Parse("{9FAAD71C-1397-4F63-9373-A443A6198322}");
  ~IDataRegistryEnumerator() override;

  /// Number of names; code 0.
  virtual std::uint32_t GetCount() = 0;
  /// Copies name index and its NUL into buffer. Index not below the count: 3.
  /// Null buffer, or a name (without NUL) not shorter than bufferSize: 1 and
  /// nothing written (the size needed is not reported; see GetMaxNameLength).
  virtual RegBool GetName(std::uint32_t index, char* buffer, std::uint32_t bufferSize) = 0;
  virtual std::uint32_t GetLastError() = 0;
  virtual void SetLastError(std::uint32_t code) = 0;
  /// Length of the longest name without its NUL, code untouched; an empty
  /// list answers 0xFFFFFFFF with code 20.
  virtual std::uint32_t GetMaxNameLength() = 0;
};

class KORVANE_API IDataRegistryEnumerator2 : public IDataRegistryEnumerator {
 public:
  static constexpr Guid IID = Guid::Parse("{4B6D44B5-7220-4DBB-A085-51BF952C7EB8}");
  ~IDataRegistryEnumerator2() override;
  /// The enumerator's own NUL-terminated copy of name index, valid while the
  /// enumerator lives; code 0. Out of range: null and code 3.
  virtual const char* GetNamePtr(std::uint32_t index) = 0;
};

/// The enumerator handed out by bags, registry keys and shared databases. It
/// holds its maker (may be null) so that the maker outlives it.
class KORVANE_API CDataEnumerator final : public IDataRegistryEnumerator2 {
 public:
  explicit CDataEnumerator(std::shared_ptr<IInterface> owner);
  ~CDataEnumerator() override;

  /// Appends a copy of name; for the maker, before the enumerator is handed out.
  void Add(std::string_view name);

  std::uint32_t GetCount() override;
  RegBool GetName(std::uint32_t index, char* buffer, std::uint32_t bufferSize) override;
  std::uint32_t GetLastError() override;
  void SetLastError(std::uint32_t code) override;
  std::uint32_t GetMaxNameLength() override;
  const char* GetNamePtr(std::uint32_t index) override;

 private:
  std::shared_ptr<IInterface> owner_;
  std::vector<std::string> names_;
  std::uint32_t lastError_ = 0;
};

}  // namespace korvane
