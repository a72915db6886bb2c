#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/api.h"
#include "foundation/core/variant.h"
#include "settings/data_registry.h"
#include "settings/data_registry_statistics.h"

namespace korvane {

namespace ado {
class Command;
class Connection;
class Recordset;
}  // namespace ado

/// The data registry over one ADO connection: every call goes to the hd_
/// procedures. The object keeps one prepared command per procedure, its
/// unit-of-work depth, the last error and its text, and the statistics.
///
/// Units of work nest inside the object: only the outermost begins a database
/// transaction (on a connection that has one already, a savepoint), and only
/// its end reaches the database. An inner roll-back marks the unit so that
/// the outermost end rolls back. A deadlock is retried (3 tries in all) only
/// when no transaction is open on the connection: inside one the database has
/// already undone the earlier work, so the unit is marked lost instead.
class KORVANE_API CDataRegistry final : public IDataRegistry5, public std::enable_shared_from_this<CDataRegistry> {
 public:
  /// Over connection when given (kept open, never closed by the object), else
  /// over a new connection opened with connectionString, which the object
  /// closes when it goes. Registers the hd_ routines with the database layer.
  /// A connection that cannot be opened raises EDataRegistry(HDERR_DATABASE).
  static std::shared_ptr<CDataRegistry> Create(std::string_view connectionString,
                                               std::shared_ptr<ado::Connection> connection);
  CDataRegistry(std::string_view connectionString, std::shared_ptr<ado::Connection> connection);
  ~CDataRegistry() override;
  CDataRegistry(const CDataRegistry&) = delete;
  CDataRegistry& operator=(const CDataRegistry&) = delete;

  // IDataRegistry
  HDKEY CreateKey(HDKEY parent, std::string_view path) override;
  HDKEY OpenKey(HDKEY parent, std::string_view path) override;
  RegBool CloseKey(HDKEY key) override;
  RegBool DeleteKey(HDKEY parent, std::string_view path) override;
  RegBool DuplicateKey(HDKEY source, HDKEY destination) override;
  RegBool RenameKey(HDKEY parent, std::string_view oldName, std::string_view newName) override;
  RegBool WriteValue(HDKEY key, std::string_view name, std::uint8_t type, const void* data,
                     std::uint32_t size) override;
  RegBool ReadValue(HDKEY key, std::string_view name, void* buffer, std::uint32_t bufferSize, std::uint32_t* size,
                    std::uint8_t* type) override;
  RegBool DeleteValue(HDKEY key, std::string_view name) override;
  RegBool RenameValue(HDKEY key, std::string_view oldName, std::string_view newName) override;
  RegBool QueryInfoKey(HDKEY key, std::uint32_t* subKeys, std::uint32_t* values, std::uint32_t* maxValueNameLength,
                       std::uint32_t* maxValueSize) override;
  RegBool QueryInfoValue(HDKEY key, std::string_view name, std::uint8_t* type, std::uint32_t* size) override;
  RegBool QueryExistsKey(HDKEY parent, std::string_view path) override;
  RegBool QueryExistsValue(HDKEY key, std::string_view name) override;
  RegBool EnumKeys(HDKEY key, std::shared_ptr<IDataRegistryEnumerator>& enumerator) override;
  RegBool EnumValues(HDKEY key, std::shared_ptr<IDataRegistryEnumerator>& enumerator) override;
  std::uint32_t GetLastError() override;
  void SetLastError(std::uint32_t code) override;
  RegBool WriteString(HDKEY key, std::string_view name, std::string_view text) override;
  RegBool WriteBinary(HDKEY key, std::string_view name, const void* data, std::uint32_t size) override;
  RegBool WriteDWORD(HDKEY key, std::string_view name, std::uint32_t value) override;
  RegBool WriteDate(HDKEY key, std::string_view name, std::uint32_t value) override;
  RegBool WriteTime(HDKEY key, std::string_view name, std::uint32_t value) override;
  RegBool WriteDateTime(HDKEY key, std::string_view name, std::uint32_t date, std::uint32_t time) override;
  RegBool WriteDouble(HDKEY key, std::string_view name, double value) override;
  RegBool WriteFloat(HDKEY key, std::string_view name, float value) override;
  RegBool WriteCurrency(HDKEY key, std::string_view name, std::int64_t value) override;
  RegBool WriteBoolean(HDKEY key, std::string_view name, std::int32_t value) override;
  RegBool ReadString(HDKEY key, std::string_view name, std::string_view defaultText, char* buffer,
                     std::uint32_t bufferSize, std::uint32_t* length) override;
  RegBool ReadBinary(HDKEY key, std::string_view name, const void* defaultData, std::uint32_t defaultSize, void* buffer,
                     std::uint32_t bufferSize, std::uint32_t* size) override;
  RegBool ReadDWORD(HDKEY key, std::string_view name, std::uint32_t defaultValue, std::uint32_t& value) override;
  RegBool ReadDate(HDKEY key, std::string_view name, std::uint32_t defaultValue, std::uint32_t& value) override;
  RegBool ReadTime(HDKEY key, std::string_view name, std::uint32_t defaultValue, std::uint32_t& value) override;
  RegBool ReadDateTime(HDKEY key, std::string_view name, std::uint32_t defaultDate, std::uint32_t defaultTime,
                       std::uint32_t& date, std::uint32_t& time) override;
  RegBool ReadDouble(HDKEY key, std::string_view name, double defaultValue, double& value) override;
  RegBool ReadFloat(HDKEY key, std::string_view name, float defaultValue, float& value) override;
  RegBool ReadCurrency(HDKEY key, std::string_view name, std::int64_t defaultValue, std::int64_t& value) override;
  RegBool ReadBoolean(HDKEY key, std::string_view name, std::uint8_t defaultValue, std::uint8_t& value) override;
  RegBool LockDatabase() override;
  RegBool UnlockDatabase(std::int32_t commit) override;

  // IDataRegistry2
  RegBool WriteWord(HDKEY key, std::string_view name, std::uint16_t value) override;
  RegBool WriteByte(HDKEY key, std::string_view name, std::uint8_t value) override;
  RegBool WriteRecord(HDKEY key, const void* record, const std::shared_ptr<IDataRegistryStructure>& structure) override;
  RegBool ReadWord(HDKEY key, std::string_view name, std::uint16_t defaultValue, std::uint16_t& value) override;
  RegBool ReadByte(HDKEY key, std::string_view name, std::uint8_t defaultValue, std::uint8_t& value) override;
  RegBool ReadStructure(HDKEY key, void* record, std::uint32_t recordSize,
                        const std::shared_ptr<IDataRegistryStructure>& structure) override;
  RegBool GetStructureInterface(std::shared_ptr<IDataRegistryStructure>& structure) override;
  RegBool DuplicateKeyEx(HDKEY key, const std::shared_ptr<IInterface>& other, std::int32_t flags) override;

  // IDataRegistry3
  RegBool CreateMultiValue(const void* buffer, std::uint32_t size,
                           std::shared_ptr<IDataRegistryMultiValue>& bag) override;
  RegBool ReadMultiValue(HDKEY key, std::string_view name, std::shared_ptr<IDataRegistryMultiValue>& bag) override;
  RegBool WriteMultiValue(HDKEY key, std::string_view name,
                          const std::shared_ptr<IDataRegistryMultiValue>& bag) override;

  // IDataRegistry4
  RegBool WriteMultiValue2(HDKEY key, std::string_view name, const std::shared_ptr<IInterface>& bag) override;
  RegBool ReadKey(HDKEY key, std::string_view path, std::shared_ptr<IDataRegistryMultiValue>& bag) override;
  RegBool WriteKey(HDKEY key, const void* first, const void* second) override;

  // IDataRegistry5
  RegBool GetLastErrorText(char* buffer, std::uint32_t bufferSize, std::uint32_t* needed) override;

  /// The statistics behind handle 0 (for tests and diagnostics).
  const CRegistryStatistics& Statistics() const { return stats_; }

 private:
  enum class Proc : int;
  static constexpr int kProcCount = 18;
  class Unit;
  struct KeyRow;
  struct ValueRow;

  // Calling procedures.
  std::shared_ptr<ado::Recordset> Run(Proc proc, std::vector<Variant> values, long cacheSize = 1);
  ado::Command& CommandFor(Proc proc);
  /// Runs a status procedure: true for status 0; otherwise false with the
  /// status, or noRowCode when no row came back, as last error.
  bool RunStatus(Proc proc, std::vector<Variant> values, std::uint32_t noRowCode);
  bool ConnectionDeadlocked();
  /// Creates or opens the key at path below parent (proc decides which) and
  /// answers its handle, or HDKEY_INVALID with the last error set.
  HDKEY KeyFromProc(Proc proc, HDKEY parent, std::string_view path);

  // Units of work.
  bool Begin();
  bool End(bool commit);

  // Failures.
  /// Sets the last error and answers false.
  bool Fail(std::uint32_t code);
  /// Records the exception being handled: 4 for memory, else 5 with its text.
  void RecordUnexpected();
  void SetUnexpected(std::string text);
  template <typename Body>
  RegBool Guard(Body&& body);

  // Name lookups of the rename operations.
  bool FindKeyRow(HDKEY owner, std::string_view name, KeyRow& row);
  bool FindValueRow(HDKEY key, std::string_view name, ValueRow& row);
  bool ResolveName(HDKEY key, std::string_view name, HDKEY& owner, std::string& last);
  bool UpdateRow(Proc proc, std::vector<Variant> values);

  // Typed reads.
  template <typename T>
  RegBool ReadScalar(HDKEY key, std::string_view name, std::uint8_t type, T defaultValue, T& value);
  template <typename T>
  RegBool WriteScalar(HDKEY key, std::string_view name, std::uint8_t type, T value);
  RegBool ReadStatistic(std::string_view name, void* buffer, std::uint32_t bufferSize, std::uint32_t* size,
                        std::uint8_t* type);
  RegBool ReadFromDatabase(HDKEY key, std::string_view name, void* buffer, std::uint32_t bufferSize,
                           std::uint32_t* size, std::uint8_t* type);

  std::int32_t depth_ = 0;
  bool rollbackOnly_ = false;
  long connectionLevel_ = 0;  // the connection's transaction count the outermost unit began
  std::shared_ptr<ado::Connection> connection_;
  bool ownsConnection_ = false;
  std::vector<std::shared_ptr<ado::Command>> commands_;
  std::uint32_t lastError_ = 0;
  std::string lastErrorText_;
  CRegistryStatistics stats_;
};

}  // namespace korvane
