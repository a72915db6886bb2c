#pragma once
// A bag that refuses everything and is no bag object, so writing it into a
// real bag fails: it puts a failed write inside a store where a test wants it.
// A test may derive from it to make one operation misbehave otherwise.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "settings/multi_value.h"

namespace korvane::testing {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
class RefusingBag : public IDataRegistryMultiValue {
 public:
  RegBool WriteValue(std::string_view name, std::uint8_t type, const void* data, std::uint32_t length) override { return kRegFalse; }
  RegBool ReadValue(std::string_view name, void* buffer, std::uint32_t bufferSize, std::uint32_t* size, std::uint8_t* type) override { return kRegFalse; }
  RegBool DeleteValue(std::string_view name) override { return kRegFalse; }
  RegBool RenameValue(std::string_view oldName, std::string_view newName) override { return kRegFalse; }
  RegBool QueryInfoValue(std::string_view name, std::uint8_t* type, std::uint32_t* size) override { return kRegFalse; }
  RegBool QueryExistsValue(std::string_view name) override { return kRegFalse; }
  RegBool EnumValues(std::shared_ptr<IDataRegistryEnumerator>& enumerator) override { return kRegFalse; }
  RegBool GetCount(std::uint32_t& count) override { return kRegFalse; }
  RegBool SaveCompressed(void* buffer, std::uint32_t bufferSize, std::uint32_t* size) override { return kRegFalse; }
  RegBool LoadFromBuffer(const void* buffer, std::uint32_t size) override { return kRegFalse; }
  RegBool CreateMultiValue(const void* buffer, std::uint32_t size, std::shared_ptr<IDataRegistryMultiValue>& bag) override { return kRegFalse; }
  RegBool ReadMultiValue(std::string_view name, std::shared_ptr<IDataRegistryMultiValue>& bag) override { return kRegFalse; }
  RegBool WriteMultiValue(std::string_view name, const std::shared_ptr<IDataRegistryMultiValue>& bag) override { return kRegFalse; }
  RegBool WriteString(std::string_view name, std::string_view text) override { return kRegFalse; }
  RegBool WriteBinary(std::string_view name, const void* data, std::uint32_t length) override { return kRegFalse; }
  RegBool WriteDWORD(std::string_view name, std::uint32_t value) override { return kRegFalse; }
  RegBool WriteDate(std::string_view name, std::uint32_t value) override { return kRegFalse; }
  RegBool WriteTime(std::string_view name, std::uint32_t value) override { return kRegFalse; }
  RegBool WriteDateTime(std::string_view name, std::uint32_t firstHalf, std::uint32_t secondHalf) override { return kRegFalse; }
  RegBool WriteDouble(std::string_view name, double value) override { return kRegFalse; }
  RegBool WriteFloat(std::string_view name, float value) override { return kRegFalse; }
  RegBool WriteCurrency(std::string_view name, std::int64_t value) override { return kRegFalse; }
  RegBool WriteBoolean(std::string_view name, std::int32_t value) override { return kRegFalse; }
  RegBool WriteWord(std::string_view name, std::uint16_t value) override { return kRegFalse; }
  RegBool WriteByte(std::string_view name, std::uint8_t value) override { return kRegFalse; }
  RegBool WriteStructure(const void* record, const std::shared_ptr<IDataRegistryStructure>& structure) override { return kRegFalse; }
  RegBool ReadString(std::string_view name, std::string_view defaultText, char* buffer, std::uint32_t bufferSize, std::uint32_t* length) override { return kRegFalse; }
  RegBool ReadString(std::string_view name, std::string_view defaultText, std::uint32_t bufferSize, std::string& text) override { return kRegFalse; }
  RegBool ReadBinary(std::string_view name, const void* defaultData, std::uint32_t defaultSize, void* buffer, std::uint32_t bufferSize, std::uint32_t* size) override { return kRegFalse; }
  RegBool ReadDWORD(std::string_view name, std::uint32_t defaultValue, std::uint32_t& value) override { return kRegFalse; }
  RegBool ReadDate(std::string_view name, std::uint32_t defaultValue, std::uint32_t& value) override { return kRegFalse; }
  RegBool ReadTime(std::string_view name, std::uint32_t defaultValue, std::uint32_t& value) override { return kRegFalse; }
  RegBool ReadDateTime(std::string_view name, std::uint32_t defaultFirst, std::uint32_t defaultSecond, std::uint32_t& firstHalf, std::uint32_t& secondHalf) override { return kRegFalse; }
  RegBool ReadDouble(std::string_view name, double defaultValue, double& value) override { return kRegFalse; }
  RegBool ReadFloat(std::string_view name, float defaultValue, float& value) override { return kRegFalse; }
  RegBool ReadCurrency(std::string_view name, std::int64_t defaultValue, std::int64_t& value) override { return kRegFalse; }
  RegBool ReadBoolean(std::string_view name, std::uint8_t defaultValue, std::uint8_t& value) override { return kRegFalse; }
  RegBool ReadWord(std::string_view name, std::uint16_t defaultValue, std::uint16_t& value) override { return kRegFalse; }
  RegBool ReadByte(std::string_view name, std::uint8_t defaultValue, std::uint8_t& value) override { return kRegFalse; }
  RegBool ReadStructure(void* record, std::uint32_t recordSize, const std::shared_ptr<IDataRegistryStructure>& structure) override { return kRegFalse; }
  RegBool WriteMultiValue2(std::string_view name, const std::shared_ptr<IInterface>& bag) override { return kRegFalse; }
  std::uint32_t GetLastError() override { return 0; }
  void SetLastError(std::uint32_t code) override {}
};
#pragma GCC diagnostic pop

}  // namespace korvane::testing
