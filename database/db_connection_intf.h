#pragma once
// The connection every table object talks to its database through, and the
// per-thread holder of its ADO connection.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "database/qeldb_fwd.h"
#include "foundation/core/api.h"
#include "foundation/time/datetime.h"
#include "foundation/core/guid.h"
#include "foundation/core/interface.h"
#include "foundation/core/variant.h"

namespace korvane {

namespace ado {
class Command;
class Connection;
class Recordset;
}  // namespace ado

/// One thread's ADO connection, the settings store opened over it and its
/// cache of prepared commands. Belongs to the thread that made it.
class KORVANE_API IThreadConnection : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{F9026F4B-4EE1-463D-9B61-129C28820603}");
  ~IThreadConnection() override;

  /// The ADO connection; a new, unopened one is made and kept when there is none.
  virtual std::shared_ptr<ado::Connection> GetADOConnection() = 0;
  /// Replaces the ADO connection, drops the settings store and every cached command.
  virtual void SetADOConnection(std::shared_ptr<ado::Connection> connection) = 0;
  /// The settings store over this connection, opened on first demand.
  virtual std::shared_ptr<IDataRegistry> GetDataRegistry() = 0;
  /// The cached command of a key (a new one for key 0, not cached), bound to
  /// the ADO connection.
  virtual std::shared_ptr<ado::Command> GetCommand(std::intptr_t key) = 0;
  virtual long GetThreadId() = 0;
  /// Drops the ADO connection without closing it; true.
  virtual bool ClearADOConnection() = 0;
  virtual void SetDataRegistry(std::shared_ptr<IDataRegistry> registry) = 0;
};

/// Called while a long read fills a record set: the connection, 0, the
/// percent done, 0, and a flag the callee sets to stop the read.
using TQelDBProgressCallback =
    std::function<void(IQelDBConnection& sender, std::int32_t, std::int32_t percent, std::int32_t, bool& cancel)>;

/// The system's connection to its database. Belongs to one thread at a time.
/// Operations that fail raise Exception with the operation's name in front
/// of the inner message ("TQelDBConnection.Execute [...]") unless they are
/// documented to answer false.
class KORVANE_API IQelDBConnection : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{11E60BB6-808C-4747-9BB2-DDAA2CC10A78}");
  ~IQelDBConnection() override;

  /// Opens the database the string names; false (errors traced) when it does not open.
  virtual bool Connect(std::string_view connectionString) = 0;
  virtual bool Disconnect() = 0;
  virtual bool IsConnected() = 0;
  /// true: Connect with the stored string; false: Disconnect.
  virtual bool SetConnected(bool connected) = 0;
  /// 0 SQL Server (and the layer's backends, which speak its dialect), 1 Btrieve, 2 Pervasive.SQL.
  virtual std::int32_t GetProviderType() = 0;
  /// The product that answered ("DBMS Name").
  virtual std::string GetProviderName() = 0;
  virtual std::string GetADOVersion() = 0;
  virtual bool IsAvailable() = 0;
  virtual std::string GetConnectionString() = 0;

  virtual std::string GetFieldTypeSQL(IQelDBFieldProperties& properties, bool withConstraints) = 0;
  virtual std::string FormatSQLValue(const Variant& value, std::int32_t fieldType) = 0;
  virtual std::string GetLiteralPrefix(std::int32_t fieldType) = 0;
  virtual std::string GetLiteralSuffix(std::int32_t fieldType) = 0;
  virtual std::string GetADOLiteralPrefix(std::int32_t adoType) = 0;
  virtual std::string GetADOLiteralSuffix(std::int32_t adoType) = 0;
  /// True when the table is gone (or was not there); false on an error.
  virtual bool DropTable(std::string_view name) = 0;
  /// False, running nothing, when the table exists.
  virtual bool CreateTable(std::string_view name, std::string_view definition, std::string_view location) = 0;
  virtual bool UpdateRecordFromResultSet(std::string_view table, IQelDBResultSet& resultSet, IQelDBRecord& record) = 0;
  virtual bool UpdateRecords(std::string_view table, std::string_view setClause, std::string_view condition) = 0;
  virtual bool DeleteRecords(std::string_view table, std::string_view condition) = 0;
  virtual bool UpdateRecordFromProperties(std::string_view table, IQelDBFieldPropertiesList& columns,
                                          IQelDBRecord& record) = 0;
  virtual bool InsertRecordClassic(std::string_view table, std::string_view columns, std::string_view values) = 0;

  /// Runs a statement that returns no rows; a deadlock outside a transaction
  /// is tried again, 3 tries in all.
  virtual bool Execute(std::string_view sql) = 0;
  /// Runs the whole text of a file, lines ended by CR LF; never raises.
  virtual bool ExecuteScriptFile(const std::string& fileName) = 0;
  /// Kind 1 an updatable result set, any other a read-only one. False, with
  /// resultSet null, when the connection is not open.
  virtual bool ExecuteAndGetResultSet(std::string_view sql, std::int32_t kind,
                                      std::shared_ptr<IQelDBResultSet>& resultSet) = 0;
  virtual bool ReadOnlyResultSet(std::string_view sql, std::shared_ptr<IQelDBResultSet>& resultSet) = 0;
  virtual bool UpdatableResultSet(std::string_view sql, std::shared_ptr<IQelDBResultSet>& resultSet) = 0;
  /// At most one row of the table: its column descriptions.
  virtual bool TableResultSet(std::string_view tableName, std::shared_ptr<IQelDBResultSet>& resultSet) = 0;
  /// Nested named transactions; End and Abort answer false when none is open here.
  virtual bool BeginTransaction() = 0;
  /// Also false when levels were counted here but the server holds none: it
  /// rolled them back (a deadlock victim's), so nothing was stored.
  virtual bool EndTransaction() = 0;
  virtual bool AbortTransaction() = 0;
  virtual bool TryExecute(std::string_view sql) = 0;
  /// Builds the settings store afresh (tables empty but for the root key, and
  /// its procedures), destroying every stored setting; true only when every
  /// step succeeded. Raises while the application role is active.
  virtual bool RebuildHDB() = 0;
  /// Calls a stored procedure with the elements of an array of values; true
  /// when its return value is not -1. False, running nothing, when values is
  /// not an array. paramNames is not used; result is cleared.
  virtual bool ExecuteStoredProc(std::string_view name, const Variant& values, const Variant& paramNames,
                                 Variant& result) = 0;
  /// As ExecuteStoredProc; autoId receives the return value (-1 before the call).
  virtual bool ExecuteStoredProcInsert(std::string_view name, const Variant& values, std::int32_t& autoId) = 0;
  virtual bool ObjectExists(std::string_view name) = 0;
  virtual bool StoredProcExists(std::string_view name) = 0;
  virtual bool CreateDatabase(std::string_view name, std::string_view location) = 0;
  virtual bool DropDatabase(std::string_view name, std::string_view location) = 0;
  virtual bool RebuildHDBDictionary() = 0;
  virtual bool DictionaryTableExists(std::string_view name) = 0;
  virtual bool IsSQLProvider() = 0;
  virtual std::shared_ptr<ado::Connection> GetADOConnection() = 0;
  /// Traces every entry of the ADO connection's error collection.
  virtual void LogADOErrors() = 0;
  /// Fills a record set of value rows, reporting progress; false when cancelled.
  virtual bool ReadOnlyResultSetProgressCallback(std::string_view sql, std::shared_ptr<IQelDBRecordSet>& recordSet,
                                                 const TQelDBProgressCallback& callback) = 0;
  virtual std::string GetProviderVersionName() = 0;
  virtual bool IsSQLServer2000() = 0;
  /// "@RETURN_VALUE" on SQL Server 2000 and later, else "RETURN_VALUE".
  virtual std::string GetReturnValueName() = 0;
  /// Installs the log-on procedure vq_login (dropping an older one); true
  /// when it was created.
  virtual bool BuildLogin() = 0;
  /// Verifies the user through vq_login and, when accepted, takes on the
  /// application role KorvaneRole with the role password the procedure hands
  /// out. True when the role is active; false when the procedure answers no
  /// password or the role is refused. A rejected log-on raises
  /// "VQAppRoleValidation [Err1 User:<name>]"; other failures raise
  /// "VQAppRoleValidation [...]". Neither password is traced nor put into an
  /// error text.
  virtual bool VQAppRoleValidation(std::string_view userName, std::string_view password) = 0;
  /// Whether the database has an application role of that name (without case).
  virtual bool RoleExists(std::string_view roleName) = 0;
  /// sp_addrolemember; true when it answers 0.
  virtual bool AddRoleMember(std::string_view roleName, std::string_view memberName) = 0;
  /// 32 upper-case hexadecimal digits.
  virtual std::string GetMD5Text(std::string_view text) = 0;
  virtual std::int32_t GetTimeout() = 0;
  virtual void SetTimeout(std::int32_t seconds) = 0;
  virtual void SetADOConnection(std::shared_ptr<ado::Connection> connection) = 0;
  virtual bool IsAppRoleActive() = 0;
  /// The server's clock; the local clock when the server answers no value.
  virtual TDateTime GetSQLServerDateTime() = 0;
  /// Copies an open recordset into a result set.
  virtual bool ActOnAdoResultSet(ado::Recordset& recordset, std::shared_ptr<IQelDBResultSet>& resultSet) = 0;
  virtual std::int32_t GetTransactionDepth() = 0;
  virtual void SetTransactionDepth(std::int32_t depth) = 0;
  /// Execute that never raises: false on an error.
  virtual bool ExecuteQuiet(std::string_view sql) = 0;
  virtual bool TableExists(std::string_view name) = 0;
  /// "X<computer>_TD<depth>_<thread>".
  virtual std::string GetTransactionName() = 0;
  virtual void SetConnectionString(std::string_view connectionString) = 0;
  /// Installs the accrual-history procedures and hd_readkey; true when all installed.
  virtual bool BuildAccrualProcs() = 0;
  /// Installs the queue-claim and the bulk-insert procedures; true when all installed.
  virtual bool BuildNextProcs() = 0;
  /// Drops the procedure, creates it from the library's MEMODATA resource and
  /// grants it to the application role; false on any failure, never raises.
  virtual bool BuildProcFromResource(std::string_view resourceName, std::string_view procName) = 0;
  virtual std::shared_ptr<IThreadConnection> GetThreadConnectionObj() = 0;
  /// Shares another holder's ADO connection; connects at once with the stored
  /// string when that connection is not open.
  virtual void SetThreadConnectionObj(std::shared_ptr<IThreadConnection> threadConnection) = 0;
  virtual TDateTime GetSQLServerUTCDateTime() = 0;
  virtual std::string GetTraceTag() = 0;
  virtual void SetTraceTag(std::string_view tag) = 0;
  virtual bool ConnectRemote(std::string_view, std::string_view, std::string_view) = 0;
  virtual bool IsRemote() = 0;
  virtual void RemoteRequest(Variant& result, const Variant& value, std::string_view text) = 0;
  virtual void RemoteSend(const Variant& value, std::string_view text) = 0;
  virtual void RemoteCount(std::int32_t& count, std::string_view text) = 0;
  virtual void RemoteNotify(const Variant& value, std::string_view text) = 0;
  virtual bool GetReservedFlag() = 0;
  /// Runs the preamble, the query and the postamble; answers the query's rows.
  virtual bool ExecuteAndGetResultSetPreamblePostamble(std::string_view preamble, std::string_view sql,
                                                       std::shared_ptr<IQelDBResultSet>& resultSet, std::int32_t kind,
                                                       std::string_view postamble) = 0;
  /// A hosted client's role "<schema>Role" and its password, from the
  /// procedure GetClientSchemaAndRolePassword for the URI. Raises
  /// "ExtractClientRoleAndPassword [...]" when it answers no row.
  virtual void ExtractClientRoleAndPassword(std::string_view uri, std::string& roleName, std::string& rolePassword) = 0;
  /// Takes on an application role with a cookie, kept so that the role can be
  /// left again. A role the server refuses raises "SetAppRoleSQL2008 [...]".
  virtual void SetAppRoleSQL2008(std::string_view roleName, std::string_view rolePassword) = 0;
  /// Leaves the role SetAppRoleSQL2008 took on; nothing without a kept cookie.
  virtual void UnsetAppRoleSQL2008() = 0;
  /// The last identity value the connection generated.
  virtual std::int32_t SelectIdentity() = 0;
  /// Calls a stored procedure with its parameters as the server describes
  /// them; answers its return value.
  virtual std::int32_t ExecuteCustomStProc(std::string_view name, std::span<const Variant> values) = 0;
};

}  // namespace korvane
