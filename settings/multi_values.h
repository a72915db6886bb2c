#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/core/api.h"
#include "settings/multi_value.h"
#include "settings/multi_values_collection.h"
#include "settings/ole_stream.h"

namespace korvane {

/// The property bag. Byte formats (all numbers little-endian):
/// - plain stream: per entry in name order the name, a NUL, the type byte, a
///   4-byte data length and the data; nothing else (an empty bag is 0 bytes);
/// - compressed container: 0D F0 AD DE, the 4-byte plain length, then the zlib
///   stream (level 9) of the plain stream;
/// - persisted form: CLSID (16 bytes), a 4-byte count N, N bytes of container.
/// Loads take either of the first two, told apart by the magic. Nested bags are
/// stored as the bytes of their plain stream and parsed only when read.
class KORVANE_API CMultiValues final : public IDataRegistryMultiValue2,
                                       public IDataRegistryMultiValueObject,
                                       public IDataRegistryMultiValuePersist,
                                       public ole::IPersistStream,
                                       public std::enable_shared_from_this<CMultiValues> {
 public:
  static constexpr Guid CLSID = Guid::Parse("{BE8B3C23-8199-4D5D-A308-BF32243070F8}");

  /// Bags are held by std::shared_ptr (enumerators keep their bag alive).
  static std::shared_ptr<CMultiValues> Create();
  CMultiValues();
  ~CMultiValues() override;
  CMultiValues(const CMultiValues&) = delete;
  CMultiValues& operator=(const CMultiValues&) = delete;

  // IDataRegistryMultiValue
  RegBool WriteValue(std::string_view name, std::uint8_t type, const void* data, std::uint32_t length) override;
  RegBool ReadValue(std::string_view name, void* buffer, std::uint32_t bufferSize, std::uint32_t* size,
                    std::uint8_t* type) override;
  RegBool DeleteValue(std::string_view name) override;
  RegBool RenameValue(std::string_view oldName, std::string_view newName) override;
  RegBool QueryInfoValue(std::string_view name, std::uint8_t* type, std::uint32_t* size) override;
  RegBool QueryExistsValue(std::string_view name) override;
  RegBool EnumValues(std::shared_ptr<IDataRegistryEnumerator>& enumerator) override;
  RegBool GetCount(std::uint32_t& count) override;
  RegBool SaveCompressed(void* buffer, std::uint32_t bufferSize, std::uint32_t* size) override;
  RegBool LoadFromBuffer(const void* buffer, std::uint32_t size) override;
  RegBool CreateMultiValue(const void* buffer, std::uint32_t size,
                           std::shared_ptr<IDataRegistryMultiValue>& bag) override;
  RegBool ReadMultiValue(std::string_view name, std::shared_ptr<IDataRegistryMultiValue>& bag) override;
  RegBool WriteMultiValue(std::string_view name, const std::shared_ptr<IDataRegistryMultiValue>& bag) override;
  RegBool WriteString(std::string_view name, std::string_view text) override;
  RegBool WriteBinary(std::string_view name, const void* data, std::uint32_t length) override;
  RegBool WriteDWORD(std::string_view name, std::uint32_t value) override;
  RegBool WriteDate(std::string_view name, std::uint32_t value) override;
  RegBool WriteTime(std::string_view name, std::uint32_t value) override;
  RegBool WriteDateTime(std::string_view name, std::uint32_t firstHalf, std::uint32_t secondHalf) override;
  RegBool WriteDouble(std::string_view name, double value) override;
  RegBool WriteFloat(std::string_view name, float value) override;
  RegBool WriteCurrency(std::string_view name, std::int64_t value) override;
  RegBool WriteBoolean(std::string_view name, std::int32_t value) override;
  RegBool WriteWord(std::string_view name, std::uint16_t value) override;
  RegBool WriteByte(std::string_view name, std::uint8_t value) override;
  RegBool WriteStructure(const void* record, const std::shared_ptr<IDataRegistryStructure>& structure) override;
  RegBool ReadString(std::string_view name, std::string_view defaultText, char* buffer, std::uint32_t bufferSize,
                     std::uint32_t* length) override;
  RegBool ReadString(std::string_view name, std::string_view defaultText, std::uint32_t bufferSize,
                     std::string& text) override;
  RegBool ReadBinary(std::string_view name, const void* defaultData, std::uint32_t defaultSize, void* buffer,
                     std::uint32_t bufferSize, std::uint32_t* size) override;
  RegBool ReadDWORD(std::string_view name, std::uint32_t defaultValue, std::uint32_t& value) override;
  RegBool ReadDate(std::string_view name, std::uint32_t defaultValue, std::uint32_t& value) override;
  RegBool ReadTime(std::string_view name, std::uint32_t defaultValue, std::uint32_t& value) override;
  RegBool ReadDateTime(std::string_view name, std::uint32_t defaultFirst, std::uint32_t defaultSecond,
                       std::uint32_t& firstHalf, std::uint32_t& secondHalf) override;
  RegBool ReadDouble(std::string_view name, double defaultValue, double& value) override;
  RegBool ReadFloat(std::string_view name, float defaultValue, float& value) override;
  RegBool ReadCurrency(std::string_view name, std::int64_t defaultValue, std::int64_t& value) override;
  RegBool ReadBoolean(std::string_view name, std::uint8_t defaultValue, std::uint8_t& value) override;
  RegBool ReadWord(std::string_view name, std::uint16_t defaultValue, std::uint16_t& value) override;
  RegBool ReadByte(std::string_view name, std::uint8_t defaultValue, std::uint8_t& value) override;
  RegBool ReadStructure(void* record, std::uint32_t recordSize,
                        const std::shared_ptr<IDataRegistryStructure>& structure) override;
  std::uint32_t GetLastError() override;
  void SetLastError(std::uint32_t code) override;
  RegBool WriteMultiValue2(std::string_view name, const std::shared_ptr<IInterface>& bag) override;

  // IDataRegistryMultiValue2
  RegBool WriteMultiValueTyped(std::string_view name, std::uint8_t type,
                               const std::shared_ptr<IInterface>& bag) override;
  using IDataRegistryMultiValue2::ReadMultiValueTyped;
  RegBool ReadMultiValueTyped(std::string_view name, std::uint8_t* type,
                              std::shared_ptr<IDataRegistryMultiValue>& bag) override;
  RegBool Reserved(std::uintptr_t argument, std::shared_ptr<IInterface>& out) override;
  RegBool QueryInfoValueRaw(std::string_view name, std::uint8_t* type, std::uint32_t* size) override;

  // IDataRegistryMultiValueObject
  CMultiValues& MultiValuesObject() override;

  // IDataRegistryMultiValuePersist and ole::IPersistStream
  HRESULT GetClassID(Guid& classId) override;
  HRESULT IsDirty() override;
  HRESULT Unused1(std::uintptr_t argument) override;
  HRESULT Unused2(std::uintptr_t first, std::uintptr_t second) override;
  /// A 4-byte count N, then N bytes for LoadFromBuffer; short read or failed load: E_FAIL.
  HRESULT Load(ole::IStream& stream) override;
  /// The container's byte count (4 bytes), then the container.
  HRESULT Save(ole::IStream& stream, bool clearDirty) override;
  HRESULT GetSizeMax(std::uint64_t& size) override;

  // For the rest of the library.
  /// The plain stream (compress false; empty for an empty bag) or always the
  /// container (compress true). False only when memory runs out; the last
  /// error is left alone.
  bool SaveToBuffer(bool compress, std::vector<std::uint8_t>& out);
  /// Adds the entries of a plain stream (names already present keep their
  /// values). Null buffer: 18; corrupt: 9; too large: 16; on failure nothing is added.
  RegBool ParseStream(const void* buffer, std::uint32_t size);
  /// Length of the plain stream in bytes.
  std::uint32_t TotalSize() const { return entries_.TotalSize(); }

 private:
  template <typename Body>
  RegBool Run(Body&& body);
  bool Fail(std::uint32_t code);
  /// Index of the named entry; sets 18 for a name holding a NUL, 13 when absent.
  std::size_t Locate(std::string_view name);
  /// Stores type and data under name, inserting or replacing; throws 16.
  void Store(std::string_view name, std::uint8_t type, const void* data, std::uint32_t length);
  /// Raw read of a fixed-size typed value into bytes; false for absent or
  /// another type, with the code the raw read would leave.
  bool ReadFixed(std::string_view name, std::uint8_t type, std::uint8_t* bytes, std::uint32_t size);
  /// What ReadString yields for a buffer of bufferSize bytes: true with the
  /// stored bytes (a NUL is still to be added when they lack one), or false
  /// with the default cut to bufferSize - 1. Sets the code of the raw read.
  bool ResolveString(std::string_view name, std::string_view defaultText, std::uint32_t bufferSize,
                     std::string_view& bytes);
  template <typename T>
  RegBool ReadScalar(std::string_view name, std::uint8_t type, T defaultValue, T& value);

  CMultiValuesCollection entries_;
  std::uint32_t lastError_ = 0;
};

}  // namespace korvane
