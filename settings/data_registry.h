#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "foundation/core/api.h"
#include "foundation/core/guid.h"
#include "foundation/core/interface.h"
#include "settings/registry_errors.h"
#include "settings/value_types.h"

namespace korvane {

class IDataRegistryEnumerator;
class IDataRegistryMultiValue;
class IDataRegistryStructure;

/// A key of the settings tree: the key's identifier in hd_keys. Keys need no
/// opening; any identifier may be used at any time.
using HDKEY = std::int32_t;
inline constexpr HDKEY HDKEY_ROOT = 0;
/// Returned by CreateKey and OpenKey on failure. Every operation given it fails
/// at once, without a database call and with the last error left at 0.
inline constexpr HDKEY HDKEY_INVALID = -1;

/// The settings tree kept in the database tables hd_keys, hd_values and
/// hd_data: keys below HDKEY_ROOT, each with named, typed values. Nothing is
/// cached; every call is a round trip through the hd_ procedures, so processes
/// sharing the database share one tree.
///
/// Every operation clears the last error, never throws, and answers kRegTrue or
/// kRegFalse (CreateKey and OpenKey a key or HDKEY_INVALID) leaving the reason
/// of a failure in GetLastError (HDERR_...; HDERR_DATABASE when the database
/// gave no answer). Paths are up to 2048 bytes, components separated by one
/// backslash and resolved from the given key; names are up to 128 bytes; a
/// path or name holding a NUL is refused with 18. Optional out-parameters may
/// be null. One object serves one thread at a time.
///
/// Handle 0 also answers ReadValue, QueryInfoValue and EnumValues from the
/// object's usage statistics (29 rows, each 4 bytes) instead of the database.
class KORVANE_API IDataRegistry : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{80BB2EE4-3D76-11D3-A280-00A0C985962D}");
  ~IDataRegistry() override;

  /// The key at path below parent, made with every missing key on the way;
  /// an existing key is answered unchanged.
  virtual HDKEY CreateKey(HDKEY parent, std::string_view path) = 0;
  /// The existing key at path below parent; missing: 2.
  virtual HDKEY OpenKey(HDKEY parent, std::string_view path) = 0;
  /// Does no database work; always succeeds.
  virtual RegBool CloseKey(HDKEY key) = 0;
  /// Deletes the key at path with its whole subtree, values included. A path
  /// that does not exist succeeds; one that resolves to the root: 6.
  virtual RegBool DeleteKey(HDKEY parent, std::string_view path) = 0;
  /// Copies the values and sub-keys of source, recursively, into destination:
  /// values of the same name are replaced, sub-keys of the same name merged.
  /// Equal keys succeed without database work; a missing key: 12; a
  /// destination inside the source's subtree: 6.
  virtual RegBool DuplicateKey(HDKEY source, HDKEY destination) = 0;
  /// Renames the child oldName of parent to newName; neither may hold a
  /// backslash-separated path to another key (7). Missing: 2; newName taken
  /// (also by the key itself): 10.
  virtual RegBool RenameKey(HDKEY parent, std::string_view oldName, std::string_view newName) = 0;
  /// Creates or replaces the value. Above kMaxMultiValueSize bytes: 16 before
  /// any database work. Null data stores size as the length with no bytes
  /// (reads give zeros).
  virtual RegBool WriteValue(HDKEY key, std::string_view name, std::uint8_t type, const void* data,
                             std::uint32_t size) = 0;
  /// Copies min(bufferSize, stored size) bytes; a larger value still succeeds
  /// with code 1. size receives the stored size, type the stored type. Absent: 13.
  virtual RegBool ReadValue(HDKEY key, std::string_view name, void* buffer, std::uint32_t bufferSize,
                            std::uint32_t* size, std::uint8_t* type) = 0;
  /// Absent: 13; a value without exactly one data row: 9.
  virtual RegBool DeleteValue(HDKEY key, std::string_view name) = 0;
  /// Absent: 13; newName taken (also by the value itself): 14.
  virtual RegBool RenameValue(HDKEY key, std::string_view oldName, std::string_view newName) = 0;
  /// Sub-key and value counts, the longest value name, the largest value. No key: 12.
  virtual RegBool QueryInfoKey(HDKEY key, std::uint32_t* subKeys, std::uint32_t* values,
                               std::uint32_t* maxValueNameLength, std::uint32_t* maxValueSize) = 0;
  /// Absent: 13.
  virtual RegBool QueryInfoValue(HDKEY key, std::string_view name, std::uint8_t* type, std::uint32_t* size) = 0;
  /// True when the key exists; otherwise the path's status (2, 4 or 15).
  virtual RegBool QueryExistsKey(HDKEY parent, std::string_view path) = 0;
  /// True when the value exists; otherwise 13.
  virtual RegBool QueryExistsValue(HDKEY key, std::string_view name) = 0;
  /// Names of the sub-keys, in the database's order; the enumerator holds this
  /// object. On failure enumerator is left empty.
  virtual RegBool EnumKeys(HDKEY key, std::shared_ptr<IDataRegistryEnumerator>& enumerator) = 0;
  /// Names of the values (of the statistics for handle 0).
  virtual RegBool EnumValues(HDKEY key, std::shared_ptr<IDataRegistryEnumerator>& enumerator) = 0;
  virtual std::uint32_t GetLastError() = 0;
  virtual void SetLastError(std::uint32_t code) = 0;

  // Typed writes: WriteValue with the type's code and byte count.
  /// HD_SZ: the text and its NUL; a text holding a NUL: 18.
  virtual RegBool WriteString(HDKEY key, std::string_view name, std::string_view text) = 0;
  virtual RegBool WriteBinary(HDKEY key, std::string_view name, const void* data, std::uint32_t size) = 0;
  virtual RegBool WriteDWORD(HDKEY key, std::string_view name, std::uint32_t value) = 0;
  virtual RegBool WriteDate(HDKEY key, std::string_view name, std::uint32_t value) = 0;
  virtual RegBool WriteTime(HDKEY key, std::string_view name, std::uint32_t value) = 0;
  /// 8 bytes: the date part, then the time part.
  virtual RegBool WriteDateTime(HDKEY key, std::string_view name, std::uint32_t date, std::uint32_t time) = 0;
  virtual RegBool WriteDouble(HDKEY key, std::string_view name, double value) = 0;
  virtual RegBool WriteFloat(HDKEY key, std::string_view name, float value) = 0;
  /// Currency scaled by 10,000.
  virtual RegBool WriteCurrency(HDKEY key, std::string_view name, std::int64_t value) = 0;
  /// Stores the low byte of value.
  virtual RegBool WriteBoolean(HDKEY key, std::string_view name, std::int32_t value) = 0;

  // Typed reads: succeed when the value exists with the operation's type.
  // Otherwise value receives the default and the call fails with the code the
  // raw read left: 13 absent; 0, or 1 for a longer value, for another type.
  /// A stored HD_SZ that fits bufferSize with its NUL (one is added when it
  /// lacks one) goes into buffer and length receives its size with the NUL.
  /// Otherwise the default, cut to bufferSize - 1 bytes, is copied with a NUL,
  /// length receives the copied length, and the call fails. Null buffer or
  /// size 0: 18.
  virtual RegBool ReadString(HDKEY key, std::string_view name, std::string_view defaultText, char* buffer,
                             std::uint32_t bufferSize, std::uint32_t* length) = 0;
  /// A stored HD_BINARY: as ReadValue (size = stored size). Otherwise
  /// min(defaultSize, bufferSize) bytes of the default, size = that count, failure.
  virtual RegBool ReadBinary(HDKEY key, std::string_view name, const void* defaultData, std::uint32_t defaultSize,
                             void* buffer, std::uint32_t bufferSize, std::uint32_t* size) = 0;
  virtual RegBool ReadDWORD(HDKEY key, std::string_view name, std::uint32_t defaultValue, std::uint32_t& value) = 0;
  virtual RegBool ReadDate(HDKEY key, std::string_view name, std::uint32_t defaultValue, std::uint32_t& value) = 0;
  virtual RegBool ReadTime(HDKEY key, std::string_view name, std::uint32_t defaultValue, std::uint32_t& value) = 0;
  virtual RegBool ReadDateTime(HDKEY key, std::string_view name, std::uint32_t defaultDate, std::uint32_t defaultTime,
                               std::uint32_t& date, std::uint32_t& time) = 0;
  virtual RegBool ReadDouble(HDKEY key, std::string_view name, double defaultValue, double& value) = 0;
  virtual RegBool ReadFloat(HDKEY key, std::string_view name, float defaultValue, float& value) = 0;
  virtual RegBool ReadCurrency(HDKEY key, std::string_view name, std::int64_t defaultValue, std::int64_t& value) = 0;
  virtual RegBool ReadBoolean(HDKEY key, std::string_view name, std::uint8_t defaultValue, std::uint8_t& value) = 0;

  /// Begins a unit of work on the object's connection. Units nest: only the
  /// outermost begins a database transaction.
  virtual RegBool LockDatabase() = 0;
  /// Ends the innermost unit: commit when commit is non-zero. Only the
  /// outermost end reaches the database; an inner roll-back makes it roll back,
  /// and a commit asked for then fails with 5.
  virtual RegBool UnlockDatabase(std::int32_t commit) = 0;
};

class KORVANE_API IDataRegistry2 : public virtual IDataRegistry {
 public:
  static constexpr Guid IID = Guid::Parse("{060ECB26-DFEB-4579-9E0B-1E6FCE7D38CD}");
  ~IDataRegistry2() override;

  virtual RegBool WriteWord(HDKEY key, std::string_view name, std::uint16_t value) = 0;
  virtual RegBool WriteByte(HDKEY key, std::string_view name, std::uint8_t value) = 0;
  /// Writes every field the description lists as a value of key, all or none.
  /// Null record or description: 18; a field that cannot be fetched, a text
  /// (type 1) without its NUL inside the field, or a counted text (type 200)
  /// whose length passes the field: 19.
  virtual RegBool WriteRecord(HDKEY key, const void* record,
                              const std::shared_ptr<IDataRegistryStructure>& structure) = 0;
  virtual RegBool ReadWord(HDKEY key, std::string_view name, std::uint16_t defaultValue, std::uint16_t& value) = 0;
  virtual RegBool ReadByte(HDKEY key, std::string_view name, std::uint8_t defaultValue, std::uint8_t& value) = 0;
  /// Fills the described fields from the key's values; a missing or
  /// differently typed value leaves its field. A field past recordSize: 1 and
  /// nothing is read; null record or description: 18; a field that cannot be
  /// fetched: 19. A cut text field ends in NUL.
  virtual RegBool ReadStructure(HDKEY key, void* record, std::uint32_t recordSize,
                                const std::shared_ptr<IDataRegistryStructure>& structure) = 0;
  /// A new, empty structure description.
  virtual RegBool GetStructureInterface(std::shared_ptr<IDataRegistryStructure>& structure) = 0;
  /// Not supported: 8.
  virtual RegBool DuplicateKeyEx(HDKEY key, const std::shared_ptr<IInterface>& other, std::int32_t flags) = 0;
};

class KORVANE_API IDataRegistry3 : public virtual IDataRegistry2 {
 public:
  static constexpr Guid IID = Guid::Parse("{50235E06-6E75-49FC-989A-C2E9E06C2283}");
  ~IDataRegistry3() override;

  /// A bag loaded from buffer (an empty one for a null buffer or size 0); the
  /// load's code otherwise.
  virtual RegBool CreateMultiValue(const void* buffer, std::uint32_t size,
                                   std::shared_ptr<IDataRegistryMultiValue>& bag) = 0;
  /// The bag stored in a type-13 value; another type: 22.
  virtual RegBool ReadMultiValue(HDKEY key, std::string_view name, std::shared_ptr<IDataRegistryMultiValue>& bag) = 0;
  /// Stores bag as a type-13 value in the compressed container form.
  virtual RegBool WriteMultiValue(HDKEY key, std::string_view name,
                                  const std::shared_ptr<IDataRegistryMultiValue>& bag) = 0;
};

class KORVANE_API IDataRegistry4 : public virtual IDataRegistry3 {
 public:
  static constexpr Guid IID = Guid::Parse("{43267997-6BAA-45F5-9DE6-F1970D6A816A}");
  ~IDataRegistry4() override;

  /// CreateMultiValue answered as interface T: 21 when the bag lacks it.
  template <typename T>
  RegBool CreateMultiValue2(const void* buffer, std::uint32_t size, std::shared_ptr<T>& out);
  /// ReadMultiValue answered as interface T; out is set only when a bag is made.
  template <typename T>
  RegBool ReadMultiValue2(HDKEY key, std::string_view name, std::shared_ptr<T>& out);
  /// Stores any interface of a bag of this library (another object: 18).
  virtual RegBool WriteMultiValue2(HDKEY key, std::string_view name, const std::shared_ptr<IInterface>& bag) = 0;
  /// The key at path below key (key itself for an empty path) with all its
  /// values and, as nested bags of type HD_MULTIVALUE_KEY named after them, all
  /// its sub-keys to any depth, in one database call. A missing path: 2.
  virtual RegBool ReadKey(HDKEY key, std::string_view path, std::shared_ptr<IDataRegistryMultiValue>& bag) = 0;
  /// Not supported: 8.
  virtual RegBool WriteKey(HDKEY key, const void* first, const void* second) = 0;

 protected:
  /// Narrows a bag to T, or sets 21.
  template <typename T>
  RegBool NarrowBag(RegBool made, const std::shared_ptr<IDataRegistryMultiValue>& bag, std::shared_ptr<T>& out);
};

class KORVANE_API IDataRegistry5 : public virtual IDataRegistry4 {
 public:
  static constexpr Guid IID = Guid::Parse("{295FB6FE-120C-4088-9B94-422483DCE5E8}");
  ~IDataRegistry5() override;

  /// The text of the last unexpected error: needed receives its length plus
  /// one; a null or short buffer: 1 and failure.
  virtual RegBool GetLastErrorText(char* buffer, std::uint32_t bufferSize, std::uint32_t* needed) = 0;
};

template <typename T>
RegBool IDataRegistry4::NarrowBag(RegBool made, const std::shared_ptr<IDataRegistryMultiValue>& bag,
                                  std::shared_ptr<T>& out) {
  return NarrowMultiValue(*this, made, bag, out);
}

template <typename T>
RegBool IDataRegistry4::CreateMultiValue2(const void* buffer, std::uint32_t size, std::shared_ptr<T>& out) {
  out.reset();
  std::shared_ptr<IDataRegistryMultiValue> bag;
  return NarrowBag(CreateMultiValue(buffer, size, bag), bag, out);
}

template <typename T>
RegBool IDataRegistry4::ReadMultiValue2(HDKEY key, std::string_view name, std::shared_ptr<T>& out) {
  std::shared_ptr<IDataRegistryMultiValue> bag;
  return NarrowBag(ReadMultiValue(key, name, bag), bag, out);
}

}  // namespace korvane
