#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/api.h"
#include "foundation/core/guid.h"
#include "foundation/core/interface.h"
#include "settings/value_types.h"

namespace korvane {

/// The fields of a caller's fixed-layout record (name, value type, byte
/// offset, byte size), so that a record is read or written value by value,
/// each field being the value of the same name. Operations report through
/// GetLastError.
class KORVANE_API IDataRegistryStructure : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{3E75A341-6027-4F2C-9C8B-083A2FBC5855}");
  ~IDataRegistryStructure() override;

  /// Appends a field. Empty name (or one holding a NUL): 18. Size 0 takes the
  /// size of a fixed-size type; text, binary, nested bags and type 0 need an
  /// explicit size (18). Duplicate names and overlaps are not checked.
  virtual RegBool AddField(std::string_view name, std::uint8_t type, std::uint32_t offset, std::uint32_t size) = 0;
  /// Removes the first field of that name (a..z folded). Empty: 18; none: 13.
  virtual RegBool RemoveField(std::string_view name) = 0;
  virtual RegBool Clear() = 0;
  /// Index outside the list: 3; a null out-parameter: 18. The name points to
  /// the field's own copy, valid while the field exists.
  virtual RegBool GetField(std::int32_t index, const char** name, std::uint8_t* type, std::uint32_t* offset,
                           std::uint32_t* size) = 0;
  virtual std::uint32_t GetFieldCount() = 0;
  virtual std::uint32_t GetLastError() = 0;
  virtual void SetLastError(std::uint32_t code) = 0;
};

struct CDataRegistryStructureField {
  std::string name;
  std::uint8_t type = 0;
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
};

/// The structure description made empty by its factories and filled by the caller.
class KORVANE_API CDataRegistryStructure final : public IDataRegistryStructure {
 public:
  CDataRegistryStructure();
  ~CDataRegistryStructure() override;

  RegBool AddField(std::string_view name, std::uint8_t type, std::uint32_t offset, std::uint32_t size) override;
  RegBool RemoveField(std::string_view name) override;
  RegBool Clear() override;
  RegBool GetField(std::int32_t index, const char** name, std::uint8_t* type, std::uint32_t* offset,
                   std::uint32_t* size) override;
  std::uint32_t GetFieldCount() override;
  std::uint32_t GetLastError() override;
  void SetLastError(std::uint32_t code) override;

 private:
  RegBool Fail(std::uint32_t code);

  std::vector<CDataRegistryStructureField> fields_;
  std::uint32_t lastError_ = 0;
};

/// Bytes a typed value of that type takes, or 0 for types without a fixed size.
KORVANE_API std::uint32_t FixedValueSize(std::uint8_t type);

}  // namespace korvane
