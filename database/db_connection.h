#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "database/db_connection_intf.h"
#include "database/sql_dialect.h"
#include "foundation/core/api.h"
#include "foundation/sql/sql_literals.h"

namespace korvane {

/// "X<computer>_TD<depth>_<thread>": the name of a nested transaction, with
/// every "-", " " and "." of the computer name as "_" and the thread id
/// without its sign.
KORVANE_API std::string BuildTransactionName(std::string_view computerName, std::int32_t depth, long threadId);

/// The connection over the ADO layer. It keeps no ADO connection of its own:
/// every operation asks the thread connection it holds, so that the objects of
/// one thread can share one ADO connection. Every statement it runs is traced;
/// connection strings are traced with their passwords left out.
class KORVANE_API TQelDBConnection : public IQelDBConnection, public std::enable_shared_from_this<TQelDBConnection> {
 public:
  /// Raises Exception for a null holder.
  explicit TQelDBConnection(std::shared_ptr<IThreadConnection> threadConnection);
  ~TQelDBConnection() override;
  TQelDBConnection(const TQelDBConnection&) = delete;
  TQelDBConnection& operator=(const TQelDBConnection&) = delete;

  bool Connect(std::string_view connectionString) override;
  bool Disconnect() override;
  bool IsConnected() override;
  bool SetConnected(bool connected) override;
  std::int32_t GetProviderType() override;
  std::string GetProviderName() override;
  std::string GetADOVersion() override;
  bool IsAvailable() override;
  std::string GetConnectionString() override;

  std::string GetFieldTypeSQL(IQelDBFieldProperties& properties, bool withConstraints) override;
  std::string FormatSQLValue(const Variant& value, std::int32_t fieldType) override;
  std::string GetLiteralPrefix(std::int32_t fieldType) override;
  std::string GetLiteralSuffix(std::int32_t fieldType) override;
  std::string GetADOLiteralPrefix(std::int32_t adoType) override;
  std::string GetADOLiteralSuffix(std::int32_t adoType) override;
  bool DropTable(std::string_view name) override;
  bool CreateTable(std::string_view name, std::string_view definition, std::string_view location) override;
  bool UpdateRecordFromResultSet(std::string_view table, IQelDBResultSet& resultSet, IQelDBRecord& record) override;
  bool UpdateRecords(std::string_view table, std::string_view setClause, std::string_view condition) override;
  bool DeleteRecords(std::string_view table, std::string_view condition) override;
  bool UpdateRecordFromProperties(std::string_view table, IQelDBFieldPropertiesList& columns,
                                  IQelDBRecord& record) override;
  bool InsertRecordClassic(std::string_view table, std::string_view columns, std::string_view values) override;

  bool Execute(std::string_view sql) override;
  bool ExecuteScriptFile(const std::string& fileName) override;
  bool ExecuteAndGetResultSet(std::string_view sql, std::int32_t kind,
                              std::shared_ptr<IQelDBResultSet>& resultSet) override;
  bool ReadOnlyResultSet(std::string_view sql, std::shared_ptr<IQelDBResultSet>& resultSet) override;
  bool UpdatableResultSet(std::string_view sql, std::shared_ptr<IQelDBResultSet>& resultSet) override;
  bool TableResultSet(std::string_view tableName, std::shared_ptr<IQelDBResultSet>& resultSet) override;
  bool BeginTransaction() override;
  bool EndTransaction() override;
  bool AbortTransaction() override;
  bool TryExecute(std::string_view sql) override;
  bool RebuildHDB() override;
  bool ExecuteStoredProc(std::string_view name, const Variant& values, const Variant& paramNames,
                         Variant& result) override;
  bool ExecuteStoredProcInsert(std::string_view name, const Variant& values, std::int32_t& autoId) override;
  bool ObjectExists(std::string_view name) override;
  bool StoredProcExists(std::string_view name) override;
  bool CreateDatabase(std::string_view name, std::string_view location) override;
  bool DropDatabase(std::string_view name, std::string_view location) override;
  bool RebuildHDBDictionary() override;
  bool DictionaryTableExists(std::string_view name) override;
  bool IsSQLProvider() override;
  std::shared_ptr<ado::Connection> GetADOConnection() override;
  void LogADOErrors() override;
  bool ReadOnlyResultSetProgressCallback(std::string_view sql, std::shared_ptr<IQelDBRecordSet>& recordSet,
                                         const TQelDBProgressCallback& callback) override;
  std::string GetProviderVersionName() override;
  bool IsSQLServer2000() override;
  std::string GetReturnValueName() override;
  bool BuildLogin() override;
  bool VQAppRoleValidation(std::string_view userName, std::string_view password) override;
  bool RoleExists(std::string_view roleName) override;
  bool AddRoleMember(std::string_view roleName, std::string_view memberName) override;
  std::string GetMD5Text(std::string_view text) override;
  std::int32_t GetTimeout() override;
  void SetTimeout(std::int32_t seconds) override;
  void SetADOConnection(std::shared_ptr<ado::Connection> connection) override;
  bool IsAppRoleActive() override;
  TDateTime GetSQLServerDateTime() override;
  bool ActOnAdoResultSet(ado::Recordset& recordset, std::shared_ptr<IQelDBResultSet>& resultSet) override;
  std::int32_t GetTransactionDepth() override;
  void SetTransactionDepth(std::int32_t depth) override;
  bool ExecuteQuiet(std::string_view sql) override;
  bool TableExists(std::string_view name) override;
  std::string GetTransactionName() override;
  void SetConnectionString(std::string_view connectionString) override;
  bool BuildAccrualProcs() override;
  bool BuildNextProcs() override;
  bool BuildProcFromResource(std::string_view resourceName, std::string_view procName) override;
  std::shared_ptr<IThreadConnection> GetThreadConnectionObj() override;
  void SetThreadConnectionObj(std::shared_ptr<IThreadConnection> threadConnection) override;
  TDateTime GetSQLServerUTCDateTime() override;
  std::string GetTraceTag() override;
  void SetTraceTag(std::string_view tag) override;
  bool ConnectRemote(std::string_view, std::string_view, std::string_view) override;
  bool IsRemote() override;
  void RemoteRequest(Variant& result, const Variant& value, std::string_view text) override;
  void RemoteSend(const Variant& value, std::string_view text) override;
  void RemoteCount(std::int32_t& count, std::string_view text) override;
  void RemoteNotify(const Variant& value, std::string_view text) override;
  bool GetReservedFlag() override;
  bool ExecuteAndGetResultSetPreamblePostamble(std::string_view preamble, std::string_view sql,
                                               std::shared_ptr<IQelDBResultSet>& resultSet, std::int32_t kind,
                                               std::string_view postamble) override;
  void ExtractClientRoleAndPassword(std::string_view uri, std::string& roleName, std::string& rolePassword) override;
  void SetAppRoleSQL2008(std::string_view roleName, std::string_view rolePassword) override;
  void UnsetAppRoleSQL2008() override;
  std::int32_t SelectIdentity() override;
  std::int32_t ExecuteCustomStProc(std::string_view name, std::span<const Variant> values) override;

 private:
  std::shared_ptr<ado::Connection> ADO();
  TSQLDialect Dialect() const;
  /// Learns the product from the open connection's "DBMS Name" and "DBMS Version".
  void Classify(ado::Connection& connection);
  void TraceStatement(std::string_view sql) const;
  /// A deadlock is tried again only when no transaction is open: the server
  /// has undone the whole transaction, and a retry would run the statement
  /// without the writes before it.
  bool MayRetryDeadlock();
  /// Runs a statement through `run`, trying a deadlock again (3 tries in all)
  /// only when MayRetryDeadlock; any other error, or the last try's, is raised
  /// as "operation [message on statement]". `traceErrors` traces each failure.
  bool RunRetryingDeadlocks(const std::string& text, const char* operation, const std::function<bool()>& run,
                            bool traceErrors);
  TDateTime ServerClock(const char* sql);
  bool RunTransactionStatement(const char* verb, std::string& statement);
  bool CopyRecordset(ado::Recordset& recordset, std::int32_t maxRows, std::shared_ptr<IQelDBResultSet>& resultSet);
  std::shared_ptr<ado::Command> StoredProcCommand(std::string_view name);
  /// Drop, create from text, grant to the application role; false when the
  /// create or the grant fails.
  bool InstallProcedure(std::string_view procName, std::string_view createText);

  std::int32_t providerType_ = kProviderSQLServer;
  std::int32_t sqlServer2000_ = 0;
  bool sqlProvider_ = false;
  std::string connectionString_;
  std::shared_ptr<IThreadConnection> threadConnection_;
  std::int32_t timeout_ = 60;
  bool appRoleActive_ = false;
  /// From SetAppRoleSQL2008: what UnsetAppRoleSQL2008 presents; Empty when none.
  Variant appRoleCookie_;
  std::int32_t transactionDepth_ = 0;
  std::string traceTag_;
  bool reservedFlag_ = false;
  std::shared_ptr<const TSQLLiteralWriter> literals_ = SQLLiteralsFor("SQLite");
};

}  // namespace korvane
