#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/core/api.h"
#include "foundation/core/guid.h"
#include "foundation/core/hresult.h"
#include "foundation/core/interface.h"
#include "settings/registry_errors.h"
#include "settings/value_types.h"

namespace korvane {

class CMultiValues;
class IDataRegistryEnumerator;
class IDataRegistryStructure;
namespace ole {
class IStream;
}

/// A property bag: named, typed values in name order (names compare with only
/// a..z folded to upper case), saved as one flat byte stream. Every operation
/// answers kRegTrue or kRegFalse, sets the last error to 0 when it starts and
/// leaves the reason of a failure there (HDERR_...); nothing throws. Names are
/// byte strings of any bytes but NUL (a name holding a NUL is refused with 18);
/// the empty name is valid. Optional out-parameters may be null. Values are
/// stored little-endian. One thread at a time.
class KORVANE_API IDataRegistryMultiValue : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{0A6354AD-781C-41F6-956B-C10186A65905}");
  ~IDataRegistryMultiValue() override;

  /// Stores a copy of length bytes under name, replacing type and data of an
  /// entry of that name. A value or bag past kMaxMultiValueSize: 16, bag
  /// unchanged. Null data stores length zero bytes.
  virtual RegBool WriteValue(std::string_view name, std::uint8_t type, const void* data, std::uint32_t length) = 0;
  /// Copies min(bufferSize, length) bytes into buffer (when not null); a value
  /// larger than the buffer still succeeds, with code 1. size receives the full
  /// stored length, type the stored type byte. Absent: 13.
  virtual RegBool ReadValue(std::string_view name, void* buffer, std::uint32_t bufferSize, std::uint32_t* size,
                            std::uint8_t* type) = 0;
  /// Absent: 13.
  virtual RegBool DeleteValue(std::string_view name) = 0;
  /// Old absent: 13; new name already present (also Name to NAME or to
  /// itself): 14; past the size limit: 16.
  virtual RegBool RenameValue(std::string_view oldName, std::string_view newName) = 0;
  /// Type and data length; a stored 15 is reported as 13. Absent: 13.
  virtual RegBool QueryInfoValue(std::string_view name, std::uint8_t* type, std::uint32_t* size) = 0;
  /// Always succeeds; the last error says 0 (exists) or 13 (absent).
  virtual RegBool QueryExistsValue(std::string_view name) = 0;
  /// An enumerator over copies of the names in bag order, holding the bag.
  virtual RegBool EnumValues(std::shared_ptr<IDataRegistryEnumerator>& enumerator) = 0;
  virtual RegBool GetCount(std::uint32_t& count) = 0;
  /// Writes the smaller of compressed container and plain stream. size
  /// receives the bytes needed; a buffer smaller than that: 1. Size query:
  /// null buffer and size 0 (an empty bag answers failure with code 0 and size 0).
  virtual RegBool SaveCompressed(void* buffer, std::uint32_t bufferSize, std::uint32_t* size) = 0;
  /// Replaces the entries with those of a container or plain stream. Null
  /// buffer with size 0 empties the bag; exactly one of null buffer / size 0:
  /// 18. Corrupt input: 9 (plain stream), 5 (zlib data), 16 (too large), and
  /// the bag keeps its entries.
  virtual RegBool LoadFromBuffer(const void* buffer, std::uint32_t size) = 0;
  /// A new independent bag, loaded from buffer when buffer is not null and
  /// size > 0 (a load failure passes its code here).
  virtual RegBool CreateMultiValue(const void* buffer, std::uint32_t size,
                                   std::shared_ptr<IDataRegistryMultiValue>& bag) = 0;
  /// A copy of the nested bag stored under name; out is set only when a bag is
  /// made. Absent: 13; not a nested bag: 22.
  virtual RegBool ReadMultiValue(std::string_view name, std::shared_ptr<IDataRegistryMultiValue>& bag) = 0;
  /// Stores a snapshot of bag's plain stream (see WriteMultiValue2).
  virtual RegBool WriteMultiValue(std::string_view name, const std::shared_ptr<IDataRegistryMultiValue>& bag) = 0;
  /// Type 1, the text and a NUL; a text holding a NUL: 18.
  virtual RegBool WriteString(std::string_view name, std::string_view text) = 0;
  virtual RegBool WriteBinary(std::string_view name, const void* data, std::uint32_t length) = 0;
  virtual RegBool WriteDWORD(std::string_view name, std::uint32_t value) = 0;
  virtual RegBool WriteDate(std::string_view name, std::uint32_t value) = 0;
  virtual RegBool WriteTime(std::string_view name, std::uint32_t value) = 0;
  virtual RegBool WriteDateTime(std::string_view name, std::uint32_t firstHalf, std::uint32_t secondHalf) = 0;
  virtual RegBool WriteDouble(std::string_view name, double value) = 0;
  virtual RegBool WriteFloat(std::string_view name, float value) = 0;
  virtual RegBool WriteCurrency(std::string_view name, std::int64_t value) = 0;
  /// Stores the low byte of value (kRegTrue gives 0xFF, 1 gives 1).
  virtual RegBool WriteBoolean(std::string_view name, std::int32_t value) = 0;
  virtual RegBool WriteWord(std::string_view name, std::uint16_t value) = 0;
  virtual RegBool WriteByte(std::string_view name, std::uint8_t value) = 0;
  /// Not supported by a bag: always 8.
  virtual RegBool WriteStructure(const void* record, const std::shared_ptr<IDataRegistryStructure>& structure) = 0;
  /// A stored type-1 value that fits bufferSize (NUL included, one added when
  /// missing) goes into buffer; length receives its length with the NUL.
  /// Otherwise (absent 13, other type 0, too long 1) the default, cut to
  /// bufferSize - 1 bytes, is copied with a NUL, length receives its length
  /// without the NUL, and the call fails. Null buffer: 18.
  virtual RegBool ReadString(std::string_view name, std::string_view defaultText, char* buffer,
                             std::uint32_t bufferSize, std::uint32_t* length) = 0;
  /// ReadString into a std::string: bufferSize is the caller's limit in bytes,
  /// NUL included (nothing of that size is allocated); text is what a buffer
  /// of that size would hold, up to its first NUL. Same result and codes.
  virtual RegBool ReadString(std::string_view name, std::string_view defaultText, std::uint32_t bufferSize,
                             std::string& text) = 0;
  /// A stored type-2 value: as ReadValue (size = stored length). Otherwise
  /// min(defaultSize, bufferSize) bytes of the default, size = that count, failure.
  virtual RegBool ReadBinary(std::string_view name, const void* defaultData, std::uint32_t defaultSize, void* buffer,
                             std::uint32_t bufferSize, std::uint32_t* size) = 0;
  // Typed reads: succeed when the value exists with the operation's type (a
  // shorter stored value fills only its own low bytes of value; a longer one is
  // cut, code 1). Otherwise value = the default and the call fails with the
  // code the raw read left: 13 absent, 0 or 1 for another type.
  virtual RegBool ReadDWORD(std::string_view name, std::uint32_t defaultValue, std::uint32_t& value) = 0;
  virtual RegBool ReadDate(std::string_view name, std::uint32_t defaultValue, std::uint32_t& value) = 0;
  virtual RegBool ReadTime(std::string_view name, std::uint32_t defaultValue, std::uint32_t& value) = 0;
  virtual RegBool ReadDateTime(std::string_view name, std::uint32_t defaultFirst, std::uint32_t defaultSecond,
                               std::uint32_t& firstHalf, std::uint32_t& secondHalf) = 0;
  virtual RegBool ReadDouble(std::string_view name, double defaultValue, double& value) = 0;
  virtual RegBool ReadFloat(std::string_view name, float defaultValue, float& value) = 0;
  virtual RegBool ReadCurrency(std::string_view name, std::int64_t defaultValue, std::int64_t& value) = 0;
  virtual RegBool ReadBoolean(std::string_view name, std::uint8_t defaultValue, std::uint8_t& value) = 0;
  virtual RegBool ReadWord(std::string_view name, std::uint16_t defaultValue, std::uint16_t& value) = 0;
  virtual RegBool ReadByte(std::string_view name, std::uint8_t defaultValue, std::uint8_t& value) = 0;
  /// Fills a record field by field, each field from the value of its name;
  /// absent or differently typed values leave the record's bytes. Null record
  /// or structure: 18; a field that cannot be read: 19; a field past
  /// recordSize: 1 (checked before anything changes). A cut text field ends in NUL.
  virtual RegBool ReadStructure(void* record, std::uint32_t recordSize,
                                const std::shared_ptr<IDataRegistryStructure>& structure) = 0;
  virtual std::uint32_t GetLastError() = 0;
  virtual void SetLastError(std::uint32_t code) = 0;
  /// Stores bag (any interface of a bag of this implementation, else 18) as a
  /// nested bag: type 15 when an entry of that name already has type 15, else
  /// 13. Writing a bag into itself stores its content before the call.
  virtual RegBool WriteMultiValue2(std::string_view name, const std::shared_ptr<IInterface>& bag) = 0;

  /// CreateMultiValue, asking the new bag for interface T (not answered: 21).
  template <typename T>
  RegBool CreateMultiValue2(const void* buffer, std::uint32_t size, std::shared_ptr<T>& out);
  /// ReadMultiValue, asking the new bag for interface T (not answered: 21).
  template <typename T>
  RegBool ReadMultiValue2(std::string_view name, std::shared_ptr<T>& out);


 protected:
  /// Narrows a new bag to T, or sets 21.
  template <typename T>
  RegBool Narrow(RegBool made, const std::shared_ptr<IDataRegistryMultiValue>& bag, std::shared_ptr<T>& out);
};

class KORVANE_API IDataRegistryMultiValue2 : public IDataRegistryMultiValue {
 public:
  static constexpr Guid IID = Guid::Parse("{1DA2B3F9-FD23-4C12-B6AA-31B243C971B0}");
  ~IDataRegistryMultiValue2() override;

  /// WriteMultiValue2, then the entry's type byte becomes type.
  virtual RegBool WriteMultiValueTyped(std::string_view name, std::uint8_t type,
                                       const std::shared_ptr<IInterface>& bag) = 0;
  /// ReadMultiValue; on success type receives the stored type byte (13 or 15).
  virtual RegBool ReadMultiValueTyped(std::string_view name, std::uint8_t* type,
                                      std::shared_ptr<IDataRegistryMultiValue>& bag) = 0;
  /// Clears out and fails.
  virtual RegBool Reserved(std::uintptr_t argument, std::shared_ptr<IInterface>& out) = 0;
  /// As QueryInfoValue, with the stored type byte unmapped (15 stays 15).
  virtual RegBool QueryInfoValueRaw(std::string_view name, std::uint8_t* type, std::uint32_t* size) = 0;

  template <typename T>
  RegBool ReadMultiValueTyped(std::string_view name, std::uint8_t* type, std::shared_ptr<T>& out);
};

/// Reaches the bag object behind any of its interfaces; only bags of this
/// implementation can be nested.
class KORVANE_API IDataRegistryMultiValueObject : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{17E0A324-B67D-426A-B881-B0D60B5931D6}");
  ~IDataRegistryMultiValueObject() override;
  virtual CMultiValues& MultiValuesObject() = 0;
};

class KORVANE_API IDataRegistryMultiValuePersist : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{936A40A4-6491-42C1-8952-1C6F4EB7C175}");
  ~IDataRegistryMultiValuePersist() override;
  virtual HRESULT GetClassID(Guid& classId) = 0;
  /// Always S_FALSE.
  virtual HRESULT IsDirty() = 0;
  /// Both answer E_NOTIMPL.
  virtual HRESULT Unused1(std::uintptr_t argument) = 0;
  virtual HRESULT Unused2(std::uintptr_t first, std::uintptr_t second) = 0;
};

/// Hands a bag just made (made true) out as interface T; when the bag does not
/// support T, answers false with "interface not supported" as the owner's last error.
template <typename T, typename Owner>
RegBool NarrowMultiValue(Owner& owner, RegBool made, const std::shared_ptr<IDataRegistryMultiValue>& bag,
                         std::shared_ptr<T>& out) {
  if (!made) return kRegFalse;
  auto cast = Supports<T>(bag);
  if (!cast) {
    owner.SetLastError(HDERR_INTERFACE_NOT_SUPPORTED);
    return kRegFalse;
  }
  out = std::move(cast);
  return kRegTrue;
}

template <typename T>
RegBool IDataRegistryMultiValue::Narrow(RegBool made, const std::shared_ptr<IDataRegistryMultiValue>& bag,
                                        std::shared_ptr<T>& out) {
  return NarrowMultiValue(*this, made, bag, out);
}

template <typename T>
RegBool IDataRegistryMultiValue::CreateMultiValue2(const void* buffer, std::uint32_t size, std::shared_ptr<T>& out) {
  out.reset();
  std::shared_ptr<IDataRegistryMultiValue> bag;
  return Narrow(CreateMultiValue(buffer, size, bag), bag, out);
}

template <typename T>
RegBool IDataRegistryMultiValue::ReadMultiValue2(std::string_view name, std::shared_ptr<T>& out) {
  std::shared_ptr<IDataRegistryMultiValue> bag;
  return Narrow(ReadMultiValue(name, bag), bag, out);
}

template <typename T>
RegBool IDataRegistryMultiValue2::ReadMultiValueTyped(std::string_view name, std::uint8_t* type,
                                                      std::shared_ptr<T>& out) {
  std::shared_ptr<IDataRegistryMultiValue> bag;
  return Narrow(ReadMultiValueTyped(name, type, bag), bag, out);
}

// ---- Exports of the library for bags ----
// Those marked extern "C" are looked up by name; confstore_exports.h has the
// forms that answer an interface by identifier.

/// Makes a bag, loaded from buffer when buffer is not null and length > 0
/// (an empty bag otherwise). Answers 0, or the load's code with bag null.
extern "C" KORVANE_API std::uint32_t GetRegistryMultiValue(const void* buffer, std::uint32_t length,
                                                           std::shared_ptr<IDataRegistryMultiValue>& bag);

/// GetRegistryMultiValue asking for interface T: 21 and null when not answered.
template <typename T>
std::uint32_t GetRegistryMultiValue2(const void* buffer, std::uint32_t length, std::shared_ptr<T>& out) {
  out.reset();
  std::shared_ptr<IDataRegistryMultiValue> bag;
  if (const std::uint32_t code = GetRegistryMultiValue(buffer, length, bag)) return code;
  out = Supports<T>(bag);
  return out ? HDERR_SUCCESS : HDERR_INTERFACE_NOT_SUPPORTED;
}

/// Reads a persisted bag: its class identifier (another one answers
/// CLASS_E_CLASSNOTAVAILABLE), a 4-byte count and a container or plain
/// stream of that many bytes (short or corrupt: E_FAIL).
KORVANE_API HRESULT RMVLoadFromStream(ole::IStream& stream, std::shared_ptr<IDataRegistryMultiValue>& bag);

/// RMVLoadFromStream asking for interface T: E_NOINTERFACE when not answered.
template <typename T>
HRESULT RMVLoadFromStream(ole::IStream& stream, std::shared_ptr<T>& out) {
  out.reset();
  std::shared_ptr<IDataRegistryMultiValue> bag;
  const HRESULT hr = RMVLoadFromStream(stream, bag);
  if (Failed(hr)) return hr;
  out = Supports<T>(bag);
  return out ? S_OK : E_NOINTERFACE;
}

/// Writes object's class identifier, then saves it through its persistence
/// (E_NOINTERFACE when it has none); answers the stream's result.
extern "C" KORVANE_API HRESULT RMVSaveToStream(const std::shared_ptr<IInterface>& object, ole::IStream& stream);

}  // namespace korvane
