#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <thread>
#include <utility>

#include "foundation/sql/canonical_date.h"
#include "foundation/core/format.h"
#include "foundation/text/text.h"
#include "foundation/core/trace.h"
#include "platform/ado/error.h"
#include "platform/ado/sqlite_catalog.h"
#include "platform/ado/sqlite_session.h"

namespace korvane::ado::detail {

namespace {

constexpr const char* kSource = "Korvane SQLite";
constexpr int kFirstSessionId = 51;  // below are the server's own, as numbered there
constexpr int kLastSessionId = 32767;

Variant TextVariant(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return Variant(std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, column))));
}

Variant BlobVariant(sqlite3_stmt* stmt, int column) {
  const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt, column));
  const int size = sqlite3_column_bytes(stmt, column);
  return Variant::FromBytes(std::vector<std::uint8_t>(data, data + size));
}

Variant StoredVariant(sqlite3_stmt* stmt, int column) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
      return IntegerVariant(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
      return Variant(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT:
      return TextVariant(stmt, column);
    case SQLITE_BLOB:
      return BlobVariant(stmt, column);
    default:
      return Variant::Null();
  }
}

Variant DateVariant(sqlite3_stmt* stmt, int column, int storage) {
  if (storage == SQLITE_TEXT) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    std::int64_t ms = 0;
    if (text && ParseCanonicalDate(text, ms)) return Variant::FromDate(FromLinearMSecs(ms));
    return TextVariant(stmt, column);
  }
  if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
    return Variant::FromDate(sqlite3_column_double(stmt, column));
  return StoredVariant(stmt, column);
}

Variant ReadCell(sqlite3_stmt* stmt, int column, const DeclaredType& declared) {
  const int storage = sqlite3_column_type(stmt, column);
  if (storage == SQLITE_NULL) return Variant::Null();
  const bool numeric = storage == SQLITE_INTEGER || storage == SQLITE_FLOAT;
  switch (declared.Convert) {
    case Conversion::AsStored:
      return StoredVariant(stmt, column);
    case Conversion::Boolean:
      if (numeric) return Variant(sqlite3_column_double(stmt, column) != 0);
      try {
        return Variant(TextVariant(stmt, column).AsBoolean());
      } catch (const EConvertError&) {
        return TextVariant(stmt, column);
      }
    case Conversion::SmallInt:
      if (storage == SQLITE_INTEGER) {
        const auto v = sqlite3_column_int64(stmt, column);
        if (v >= INT16_MIN && v <= INT16_MAX) return Variant(static_cast<std::int16_t>(v));
      }
      return StoredVariant(stmt, column);
    case Conversion::Integer:
      return StoredVariant(stmt, column);
    case Conversion::Byte:
      if (storage == SQLITE_INTEGER) {
        const auto v = sqlite3_column_int64(stmt, column);
        if (v >= 0 && v <= 255) return Variant(static_cast<std::uint8_t>(v));
      }
      return StoredVariant(stmt, column);
    case Conversion::BigInt:
      if (storage == SQLITE_INTEGER) return Variant(static_cast<std::int64_t>(sqlite3_column_int64(stmt, column)));
      return StoredVariant(stmt, column);
    case Conversion::Single:
      if (numeric) return Variant(static_cast<float>(sqlite3_column_double(stmt, column)));
      return StoredVariant(stmt, column);
    case Conversion::Double:
      if (numeric) return Variant(sqlite3_column_double(stmt, column));
      return StoredVariant(stmt, column);
    case Conversion::Currency:
      if (storage == SQLITE_INTEGER) return Variant(Currency{sqlite3_column_int64(stmt, column) * Currency::Scale});
      if (numeric) return Variant(Variant(sqlite3_column_double(stmt, column)).AsCurrency());
      return StoredVariant(stmt, column);
    case Conversion::Date:
      return DateVariant(stmt, column, storage);
    case Conversion::Text: {
      if (storage == SQLITE_BLOB) return TextVariant(stmt, column);
      Variant text = TextVariant(stmt, column);
      if (declared.PadToSize) {
        std::string value = text.AsString();
        if (value.size() < static_cast<size_t>(declared.Size))
          value.append(static_cast<size_t>(declared.Size) - value.size(), ' ');
        return Variant(std::move(value));
      }
      return text;
    }
    case Conversion::Binary:
      return BlobVariant(stmt, column);
  }
  return StoredVariant(stmt, column);
}

// The type of an expression column from the values it holds.
DeclaredType InferType(const ResultTable& table, long column, bool dateHint) {
  DeclaredType d;
  if (dateHint) {
    d.Type = adDBTimeStamp;
    d.Size = 16;
    d.Fixed = true;
    d.Convert = Conversion::Date;
    return d;
  }
  bool wide = false;
  VarType kind = VarType::Null;
  for (long row = 0; row < table.RowCount(); ++row) {
    const Variant& cell = table.Cell(row, column);
    if (cell.IsNull()) continue;
    if (kind == VarType::Null) kind = cell.Type();
    if (cell.Type() == VarType::Int64) wide = true;
  }
  switch (kind) {
    case VarType::Integer:
    case VarType::Int64:
    case VarType::Null:
      d.Type = wide ? adBigInt : adInteger;
      d.Size = wide ? 8 : 4;
      d.Fixed = true;
      break;
    case VarType::Double:
      d.Type = adDouble;
      d.Size = 8;
      d.Fixed = true;
      break;
    case VarType::ByteArray:
      d.Type = adVarBinary;
      d.Size = 8000;
      break;
    default:
      d.Type = adVarChar;
      d.Size = 8000;
      break;
  }
  return d;
}

bool SameName(const std::string& a, const char* b) { return AsciiSameText(a, b ? b : ""); }

// The name of the process's effective user, without any domain part; the
// user's number when the system has no name for it.
std::string ProcessUserName() {
  const uid_t uid = geteuid();
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  if (size <= 0 || size > 1 << 20) size = 16384;
  std::vector<char> buffer(static_cast<size_t>(size));
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
    return found->pw_name;
  return std::to_string(uid);
}

}  // namespace

void RaiseSqliteError(sqlite3* db, int rc) {
  Error error;
  error.Source = kSource;
  const int primary = rc & 0xFF;
  const std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
    error.Number = kErrProviderFailure;
    error.NativeError = kNativeDeadlock;
    error.SQLState = "40001";
    error.Description = Format(
        "Transaction was deadlocked on lock resources with another process and has been chosen as the deadlock "
        "victim. Rerun the transaction. (%s)",
        text.c_str());
  } else if (primary == SQLITE_CONSTRAINT) {
    error.Number = kErrIntegrityViolation;
    error.SQLState = "23000";
    switch (rc) {
      case SQLITE_CONSTRAINT_UNIQUE:
      case SQLITE_CONSTRAINT_PRIMARYKEY:
      case SQLITE_CONSTRAINT_ROWID:
        error.NativeError = 2627;
        error.Description = "Violation of UNIQUE KEY constraint: " + text;
        break;
      case SQLITE_CONSTRAINT_NOTNULL:
        error.NativeError = 515;
        error.Description = "Cannot insert the value NULL: " + text;
        break;
      case SQLITE_CONSTRAINT_FOREIGNKEY:
        error.NativeError = 547;
        error.Description = "The statement conflicted with the FOREIGN KEY constraint: " + text;
        break;
      default:
        error.NativeError = 547;
        error.Description = "The statement conflicted with a constraint: " + text;
        break;
    }
  } else {
    error.Number = primary == SQLITE_ERROR ? kErrInCommand : kErrProviderFailure;
    error.SQLState = primary == SQLITE_ERROR ? "42000" : "HY000";
    error.NativeError = rc;
    error.Description = text;
  }
  throw EOleException(std::move(error));
}

class SqliteSession::Prepared final : public IDriverStatement {
 public:
  ~Prepared() override {
    for (auto* stmt : Stmts) sqlite3_finalize(stmt);
  }

  bool Rewritten = false;
  RewrittenStatement Info;
  std::vector<sqlite3_stmt*> Stmts;
  // Result columns as declared, kept while the statement is not re-prepared.
  std::shared_ptr<const ColumnSet> Columns;
  std::vector<DeclaredType> Declared;
  std::vector<bool> Undeclared;
  int PreparedGeneration = -1;
  std::vector<int> Markers;       // per parameter marker: the "?" it stands for, or -1 for a name
  std::vector<std::string> Keep;  // texts bound to the running statement
};

SqliteSession::SqliteSession(const ConnectionOptions& options, SessionState& state) : state_(state) {
  if (options.DataSource.empty()) {
    Error error;
    error.Number = kErrProviderFailure;
    error.Source = kSource;
    error.SQLState = "08001";
    error.Description = "The connection string names no Data Source.";
    throw EOleException(std::move(error));
  }
  const int rc = sqlite3_open_v2(options.DataSource.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | (options.MustExist ? 0 : SQLITE_OPEN_CREATE) |
                                     SQLITE_OPEN_NOMUTEX,
                                 nullptr);
  try {
    if (rc != SQLITE_OK) {
      Error error;
      error.Number = kErrProviderFailure;
      error.Source = kSource;
      error.SQLState = "08001";
      error.NativeError = rc;
      error.Description = Format("Cannot open database \"%s\": %s", options.DataSource.c_str(),
                                 db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
      throw EOleException(std::move(error));
    }
    sqlite3_extended_result_codes(db_, 1);
    SetBusyTimeout(options.BusyTimeoutSeconds);
    EnableWal(options.BusyTimeoutSeconds);
    Exec("PRAGMA synchronous=FULL");
    Exec("PRAGMA foreign_keys=ON");
    RegisterSqliteFunctions(db_, this);
    // The file is opened with the rights of the process's user, who is the
    // session's login, vouched for by the operating system.
    state_.LoginName = ProcessUserName();
    state_.OsAuthenticated = true;
    OpenCatalogue();
    AllocateSession(options.DataSource);
    Exec(kSqliteCatalogViews);
  } catch (...) {
    ReleaseSession();
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    statements_.clear();
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw;
  }
}

SqliteSession::~SqliteSession() {
  batches_.Clear();
  if (InTransaction()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  ReleaseSession();
  for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
  sqlite3_close_v2(db_);
}

// Switching a new file to WAL needs the file to itself, and SQLite answers a
// second connection that opens the same new file at that moment busy without
// waiting; it is asked again until the busy time-out has passed.
void SqliteSession::EnableWal(long busyTimeoutSeconds) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::seconds(busyTimeoutSeconds);
  for (;;) {
    const int rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return;
    if ((rc & 0xFF) != SQLITE_BUSY || (busyTimeoutSeconds > 0 && Clock::now() >= deadline)) RaiseSqliteError(db_, rc);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void SqliteSession::Exec(const char* sql) {
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) RaiseSqliteError(db_, rc);
}

sqlite3_stmt* SqliteSession::Cached(const std::string& sql) {
  auto it = statements_.find(sql);
  if (it != statements_.end()) return it->second;
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  if (rc != SQLITE_OK) RaiseSqliteError(db_, rc);
  statements_.emplace(sql, stmt);
  return stmt;
}

namespace {

// Resets a statement on every way out of a scope.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~StatementUse() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* stmt_;
};

void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
  sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Binds a value; texts it converts are kept in keep until the statement has
// run, so SQLite need not copy them again.
void BindValue(sqlite3* db, sqlite3_stmt* stmt, int index, const Variant& value, std::vector<std::string>& keep) {
  int rc = SQLITE_OK;
  switch (value.Type()) {
    case VarType::Empty:
    case VarType::Null:
      rc = sqlite3_bind_null(stmt, index);
      break;
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Int64:
    case VarType::Byte:
      rc = sqlite3_bind_int64(stmt, index, value.AsInt64());
      break;
    case VarType::Boolean:
      rc = sqlite3_bind_int(stmt, index, value.AsBoolean() ? 1 : 0);
      break;
    case VarType::Single:
    case VarType::Double:
      rc = sqlite3_bind_double(stmt, index, value.AsDouble());
      break;
    case VarType::Currency: {
      const Currency money = value.AsCurrency();
      rc = money.Scaled % Currency::Scale == 0 ? sqlite3_bind_int64(stmt, index, money.Scaled / Currency::Scale)
                                               : sqlite3_bind_double(stmt, index, value.AsDouble());
      break;
    }
    case VarType::Date:
    case VarType::String: {
      const std::string& text =
          keep.emplace_back(value.Type() == VarType::Date ? FormatCanonicalDate(value.AsDate()) : value.AsString());
      rc = sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
      break;
    }
    case VarType::ByteArray: {
      const auto bytes = value.AsBytes();
      rc = sqlite3_bind_blob(stmt, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
      break;
    }
    case VarType::Array:
    default:  // a typed array is no parameter value either
      throw EOleException("Application uses a value of the wrong type for the current operation.",
                          static_cast<std::int32_t>(0x800A0D5D));
  }
  if (rc != SQLITE_OK) RaiseSqliteError(db, rc);
}

}  // namespace

// The layer's tables are made once per file. Opening a file that has them
// needs no write, so an open never queues behind another process's writer.
void SqliteSession::OpenCatalogue() {
  {
    sqlite3_stmt* present = Cached(
        "SELECT count(*) FROM main.sqlite_master WHERE type = 'table' "
        "AND name IN ('korvane_procedures', 'korvane_roles', 'korvane_role_members')");
    StatementUse use(present);
    const int rc = sqlite3_step(present);
    if (rc != SQLITE_ROW) RaiseSqliteError(db_, rc);
    if (sqlite3_column_int(present, 0) == 3) return;
  }
  Exec("BEGIN IMMEDIATE");
  try {
    Exec(
        "CREATE TABLE IF NOT EXISTS main.korvane_procedures ("
        "id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL UNIQUE COLLATE NOCASE, "
        "definition TEXT NOT NULL, created TEXT NOT NULL)");
    Exec(
        "CREATE TABLE IF NOT EXISTS main.korvane_roles ("
        "id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL UNIQUE COLLATE NOCASE, digest TEXT NOT NULL)");
    Exec(
        "CREATE TABLE IF NOT EXISTS main.korvane_role_members ("
        "role TEXT NOT NULL COLLATE NOCASE, member TEXT NOT NULL COLLATE NOCASE, PRIMARY KEY (role, member))");
    Exec("COMMIT");
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

// A session number unique among the open connections to this file, held as a
// lock on its byte of a small side file ("<file>-sessions"): readers and
// writers of the database never wait for it, and the number comes free when
// the connection closes or its process ends, however it ends.
void SqliteSession::AllocateSession(const std::string& file) {
  const std::string side = file + "-sessions";
  sessionFile_ = ::open(side.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (sessionFile_ < 0) {
    Error error;
    error.Number = kErrProviderFailure;
    error.Source = kSource;
    error.SQLState = "08001";
    error.Description = Format("Cannot open \"%s\": %s", side.c_str(), std::strerror(errno));
    throw EOleException(std::move(error));
  }
  for (int number = kFirstSessionId; number <= kLastSessionId; ++number) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = number;
    lock.l_len = 1;
    if (fcntl(sessionFile_, F_OFD_SETLK, &lock) == 0) {
      state_.SessionId = number;
      return;
    }
  }
  Error error;
  error.Number = kErrProviderFailure;
  error.Source = kSource;
  error.Description = "Every session number of the database is in use.";
  throw EOleException(std::move(error));
}

void SqliteSession::ReleaseSession() {
  if (sessionFile_ >= 0) ::close(sessionFile_);
  sessionFile_ = -1;
  state_.SessionId = 0;
}

void SqliteSession::SetBusyTimeout(long seconds) {
  if (seconds == busyTimeoutSeconds_) return;
  const long long ms = seconds <= 0 ? INT_MAX : std::min<long long>(static_cast<long long>(seconds) * 1000, INT_MAX);
  sqlite3_busy_timeout(db_, static_cast<int>(ms));
  busyTimeoutSeconds_ = seconds;
}

void SqliteSession::ForgetSchema() {
  batches_.Clear();
  identities_.clear();
}

std::shared_ptr<CompiledBatch> SqliteSession::Compile(std::string_view tsql, bool procedureBody) {
  return batches_.Compile(tsql, procedureBody, [] { return std::make_unique<Prepared>(); });
}

StepOutcome SqliteSession::Run(const CompiledBatch& batch, const Step& step, const std::vector<Variant>& positional,
                               const NamedValues* named) {
  auto& prepared = static_cast<Prepared&>(*step.Sql);
  if (!prepared.Rewritten) {
    prepared.Info = RewriteStatement(Dialect::Sqlite, batch.Tokens, step.Parsed, *this, batch.ProcedureBody);
    prepared.Stmts.assign(prepared.Info.Texts.size(), nullptr);
    prepared.Rewritten = true;
  }
  const RewrittenStatement& info = prepared.Info;
  CheckExplicitIdentity(info.ExplicitIdentity, info.InsertTable, state_, kSource);

  StepOutcome outcome;
  std::vector<std::string>& keep = prepared.Keep;
  keep.clear();
  outcome.CountsRows = info.CountsRows;
  outcome.IsReturn = info.IsReturn;
  const bool several = prepared.Stmts.size() > 1;
  if (several) Exec("SAVEPOINT korvane_step");
  try {
    for (size_t k = 0; k < prepared.Stmts.size(); ++k) {
      if (!prepared.Stmts[k]) {
        const unsigned flags = info.SchemaChange ? 0 : SQLITE_PREPARE_PERSISTENT;
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v3(db_, info.Texts[k].c_str(), -1, flags, &prepared.Stmts[k], &tail);
        if (rc != SQLITE_OK) {
          // The schema may change before the next try: rewrite afresh then.
          prepared.Rewritten = false;
          RaiseSqliteError(db_, rc);
        }
        if (!prepared.Stmts[k]) continue;  // nothing but comments
      }
      sqlite3_stmt* stmt = prepared.Stmts[k];
      {
        StatementUse use(stmt);
        if (k == 0) {
          const int count = sqlite3_bind_parameter_count(stmt);
          if (static_cast<int>(prepared.Markers.size()) != count) {
            // Which value each marker takes: "?n" the n-th of the statement, "@x" by name.
            prepared.Markers.assign(static_cast<size_t>(count), -1);
            for (int i = 1; i <= count; ++i) {
              const char* name = sqlite3_bind_parameter_name(stmt, i);
              if (name && name[0] == '?') prepared.Markers[static_cast<size_t>(i - 1)] = std::atoi(name + 1) - 1;
            }
          }
          keep.reserve(static_cast<size_t>(count));
          for (int i = 1; i <= count; ++i) {
            const int marker = prepared.Markers[static_cast<size_t>(i - 1)];
            if (marker >= 0) {
              const size_t index = static_cast<size_t>(step.ParamOffset + marker);
              if (index >= positional.size())
                throw EOleException("No value given for one or more required parameters.",
                                    static_cast<std::int32_t>(0x80040E10));
              BindValue(db_, stmt, i, positional[index], keep);
            } else {
              const char* name = sqlite3_bind_parameter_name(stmt, i);
              const Variant* value = nullptr;
              if (named && name)
                for (const auto& [key, v] : *named)
                  if (SameName(key, name)) value = &v;
              if (!value) tsql::SyntaxError(Format("Must declare the scalar variable \"%s\".", name ? name : "?"));
              BindValue(db_, stmt, i, *value, keep);
            }
          }
        }
        if (info.ReturnsRows && k == 0) {
          outcome.Rows = ReadRows(prepared, stmt);
        } else if (info.IsReturn) {
          const int rc = sqlite3_step(stmt);
          if (rc != SQLITE_ROW && rc != SQLITE_DONE) RaiseSqliteError(db_, rc);
          outcome.ReturnValue = rc == SQLITE_ROW ? StoredVariant(stmt, 0) : Variant(0);
        } else {
          int rc;
          while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
          }
          if (rc != SQLITE_DONE) RaiseSqliteError(db_, rc);
          if (k == 0 && info.CountsRows) outcome.RecordsAffected = static_cast<long>(sqlite3_changes64(db_));
        }
      }
      if (info.SchemaChange) {
        // A schema statement runs once; it is not kept prepared.
        sqlite3_finalize(stmt);
        prepared.Stmts[k] = nullptr;
      }
    }
    if (several) Exec("RELEASE korvane_step");
  } catch (...) {
    if (several && InTransaction()) {
      sqlite3_exec(db_, "ROLLBACK TO korvane_step", nullptr, nullptr, nullptr);
      sqlite3_exec(db_, "RELEASE korvane_step", nullptr, nullptr, nullptr);
    }
    if (info.SchemaChange) ForgetSchema();
    throw;
  }
  if (!info.InsertTable.empty()) {
    state_.LastIdentity = info.InsertHasIdentity && outcome.RecordsAffected > 0
                              ? IntegerVariant(sqlite3_last_insert_rowid(db_))
                              : Variant::Null();
  }
  if (info.SchemaChange) ForgetSchema();
  return outcome;
}

std::shared_ptr<const ResultTable> SqliteSession::ReadRows(Prepared& prepared, sqlite3_stmt* stmt) {
  const int columns = sqlite3_column_count(stmt);
  const int generation = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
  if (!prepared.Columns || prepared.PreparedGeneration != generation ||
      static_cast<int>(prepared.Declared.size()) != columns) {
    auto set = std::make_shared<ColumnSet>();
    prepared.Declared.assign(static_cast<size_t>(columns), {});
    prepared.Undeclared.assign(static_cast<size_t>(columns), false);
    const auto& hints = prepared.Info.Hints;
    const bool hinted = static_cast<int>(hints.size()) == columns;
    for (int i = 0; i < columns; ++i) {
      ColumnInfo column;
      const bool unnamed = hinted && hints[static_cast<size_t>(i)].Unnamed;
      column.Name = unnamed ? "" : sqlite3_column_name(stmt, i);
      DeclaredType declared = FromDeclaration(sqlite3_column_decltype(stmt, i));
      if (declared.Type == adEmpty && !(hinted && hints[static_cast<size_t>(i)].Date))
        prepared.Undeclared[static_cast<size_t>(i)] = true;
      if (hinted && hints[static_cast<size_t>(i)].Date && declared.Type == adEmpty) {
        declared.Type = adDBTimeStamp;
        declared.Size = 16;
        declared.Fixed = true;
        declared.Convert = Conversion::Date;
      }
      column.Type = declared.Type;
      column.DefinedSize = declared.Size;
      column.Attributes = (declared.Fixed ? long{adFldFixed} : 0L) | (declared.Long ? long{adFldLong} : 0L);
      // Nullability of a table column; expressions may always be null.
      const char* table = sqlite3_column_table_name(stmt, i);
      const char* origin = sqlite3_column_origin_name(stmt, i);
      int notNull = 0;
      if (table && origin)
        sqlite3_table_column_metadata(db_, sqlite3_column_database_name(stmt, i), table, origin, nullptr, nullptr,
                                      &notNull, nullptr, nullptr);
      if (!notNull) column.Attributes |= adFldIsNullable | adFldMayBeNull;
      prepared.Declared[static_cast<size_t>(i)] = declared;
      set->push_back(std::move(column));
    }
    prepared.Columns = std::move(set);
    prepared.PreparedGeneration = generation;
  }

  auto table = std::make_shared<ResultTable>();
  table->Columns = prepared.Columns;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    for (int i = 0; i < columns; ++i)
      table->Cells.push_back(ReadCell(stmt, i, prepared.Declared[static_cast<size_t>(i)]));
  }
  if (rc != SQLITE_DONE) RaiseSqliteError(db_, rc);

  // Columns without a declared type take the type of their values.
  bool inferred = false;
  for (int i = 0; i < columns; ++i) inferred = inferred || prepared.Undeclared[static_cast<size_t>(i)];
  if (inferred) {
    auto set = std::make_shared<ColumnSet>(*prepared.Columns);
    for (int i = 0; i < columns; ++i) {
      if (!prepared.Undeclared[static_cast<size_t>(i)]) continue;
      const DeclaredType type = InferType(*table, i, false);
      auto& column = (*set)[static_cast<size_t>(i)];
      column.Type = type.Type;
      column.DefinedSize = type.Size;
      column.Attributes = (type.Fixed ? long{adFldFixed} : 0L) | adFldIsNullable | adFldMayBeNull;
      if (type.Type == adBigInt) {
        for (long row = 0; row < table->RowCount(); ++row) {
          Variant& cell =
              table->Cells[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(i)];
          if (!cell.IsNull()) cell = Variant(cell.AsInt64());
        }
      }
    }
    table->Columns = std::move(set);
  }
  return table;
}

void SqliteSession::Begin(bool writeLock) { Exec(writeLock ? "BEGIN IMMEDIATE" : "BEGIN"); }
void SqliteSession::Commit() { Exec("COMMIT"); }
void SqliteSession::Rollback() {
  if (InTransaction()) Exec("ROLLBACK");
}
void SqliteSession::Savepoint(const std::string& name) { Exec(("SAVEPOINT " + name).c_str()); }
void SqliteSession::Release(const std::string& name) { Exec(("RELEASE " + name).c_str()); }
void SqliteSession::RollbackTo(const std::string& name) { Exec(("ROLLBACK TO " + name).c_str()); }

std::optional<std::string> SqliteSession::TextForName(const std::string& sql, const std::string& name) {
  sqlite3_stmt* stmt = Cached(sql);
  StatementUse use(stmt);
  BindText(stmt, 1, name);
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) return TextVariant(stmt, 0).AsString();
  if (rc != SQLITE_DONE) RaiseSqliteError(db_, rc);
  return std::nullopt;
}

std::optional<std::string> SqliteSession::InstalledProcedure(const std::string& name) {
  return TextForName("SELECT definition FROM main.korvane_procedures WHERE name = ?1", name);
}

void SqliteSession::InstallProcedure(const std::string& name, const std::string& definition) {
  sqlite3_stmt* stmt = Cached(
      "INSERT INTO main.korvane_procedures (name, definition, created) VALUES (?1, ?2, ?3) "
      "ON CONFLICT(name) DO UPDATE SET definition = excluded.definition");
  StatementUse use(stmt);
  BindText(stmt, 1, name);
  BindText(stmt, 2, definition);
  BindText(stmt, 3, FormatCanonicalDate(Now()));
  const int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE) RaiseSqliteError(db_, rc);
}

void SqliteSession::RemoveProcedure(const std::string& name) {
  sqlite3_stmt* stmt = Cached("DELETE FROM main.korvane_procedures WHERE name = ?1");
  StatementUse use(stmt);
  BindText(stmt, 1, name);
  const int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE) RaiseSqliteError(db_, rc);
}

bool SqliteSession::ObjectExists(const std::string& name) {
  sqlite3_stmt* stmt = Cached("SELECT 1 FROM sysobjects WHERE name = ?1 COLLATE NOCASE");
  StatementUse use(stmt);
  BindText(stmt, 1, name);
  const int rc = sqlite3_step(stmt);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) RaiseSqliteError(db_, rc);
  return rc == SQLITE_ROW;
}

bool SqliteSession::TableHasIdentity(const std::string& table) { return Identity(table).has_value(); }

std::optional<std::string> SqliteSession::ApplicationRoleDigest(const std::string& name) {
  return TextForName("SELECT digest FROM main.korvane_roles WHERE name = ?1", name);
}

void SqliteSession::DefineApplicationRole(const std::string& name, const std::string& digest) {
  sqlite3_stmt* stmt = Cached(
      "INSERT INTO main.korvane_roles (name, digest) VALUES (?1, ?2) "
      "ON CONFLICT(name) DO UPDATE SET digest = excluded.digest");
  StatementUse use(stmt);
  BindText(stmt, 1, name);
  BindText(stmt, 2, digest);
  const int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE) RaiseSqliteError(db_, rc);
}

void SqliteSession::AddRoleMember(const std::string& role, const std::string& member) {
  sqlite3_stmt* stmt = Cached("INSERT OR IGNORE INTO main.korvane_role_members (role, member) VALUES (?1, ?2)");
  StatementUse use(stmt);
  BindText(stmt, 1, role);
  BindText(stmt, 2, member);
  const int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE) RaiseSqliteError(db_, rc);
}

std::optional<IdentityInfo> SqliteSession::Identity(const std::string& table) {
  const std::string key = AsciiLowerCase(table);
  auto it = identities_.find(key);
  if (it != identities_.end()) return it->second;
  std::optional<IdentityInfo> identity;
  std::string definition;
  {
    sqlite3_stmt* stmt = Cached(
        "SELECT sql FROM temp.sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE "
        "UNION ALL SELECT sql FROM main.sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
    StatementUse use(stmt);
    BindText(stmt, 1, table);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
      definition = TextVariant(stmt, 0).AsString();
    else if (rc != SQLITE_DONE)
      RaiseSqliteError(db_, rc);
  }
  const std::string upper = AsciiUpperCase(definition);
  if (upper.find("AUTOINCREMENT") != std::string::npos) {
    IdentityInfo info;
    // The identity is the integer primary key, the row's own number.
    sqlite3_stmt* stmt = Cached("SELECT name FROM pragma_table_info(?1) WHERE pk = 1");
    StatementUse use(stmt);
    BindText(stmt, 1, table);
    if (sqlite3_step(stmt) == SQLITE_ROW) {
      info.Column = TextVariant(stmt, 0).AsString();
      const auto marker = upper.find("/*IDENTITY(");
      if (marker != std::string::npos) {
        long long seed = 1, increment = 1;
        if (std::sscanf(upper.c_str() + marker, "/*IDENTITY(%lld,%lld)*/", &seed, &increment) == 2) {
          info.Seed = seed;
          info.Increment = increment;
        }
      }
      identity = info;
    }
  }
  // A table that does not exist yet may be created by another connection.
  if (!definition.empty()) identities_[key] = identity;
  return identity;
}

std::vector<std::string> SqliteSession::Columns(const std::string& table) {
  std::vector<std::string> names;
  sqlite3_stmt* stmt = Cached("SELECT name FROM pragma_table_info(?1) ORDER BY cid");
  StatementUse use(stmt);
  BindText(stmt, 1, table);
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) names.push_back(TextVariant(stmt, 0).AsString());
  if (rc != SQLITE_DONE) RaiseSqliteError(db_, rc);
  if (names.empty()) RaiseInvalidObject(table, kSource);
  return names;
}

std::int64_t SqliteSession::NextIdentity(const std::string& table, const std::string& column, std::int64_t seed,
                                         std::int64_t increment) {
  // The last number given (the sequence) or a larger one inserted explicitly.
  const std::string sql =
      "SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = ?1), ?2), "
      "coalesce((SELECT max(" +
      QuoteName(column) + ") FROM " + QuoteName(table) + "), ?2))";
  sqlite3_stmt* stmt = Cached(sql);
  StatementUse use(stmt);
  BindText(stmt, 1, table);
  sqlite3_bind_int64(stmt, 2, seed - increment);
  const int rc = sqlite3_step(stmt);
  if (rc != SQLITE_ROW) RaiseSqliteError(db_, rc);
  return sqlite3_column_int64(stmt, 0) + increment;
}

std::unique_ptr<IDriverSession> OpenSqliteSession(const ConnectionOptions& options, SessionState& state) {
  return std::make_unique<SqliteSession>(options, state);
}

}  // namespace korvane::ado::detail
