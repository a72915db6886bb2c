// The PostgreSQL backend: T-SQL rewritten for PostgreSQL, run over libpq with
// server-side prepared statements. Values travel as text; the server infers
// each parameter's type from where it stands.
#include <libpq-fe.h>

#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "foundation/codecs/hex.h"
#include "foundation/sql/canonical_date.h"
#include "foundation/time/datetime.h"
#include "foundation/core/format.h"
#include "foundation/text/text.h"
#include "platform/ado/error.h"
#include "platform/ado/driver.h"
#include "platform/ado/postgresql_catalog.h"
#include "platform/ado/rewriter.h"

namespace korvane::ado::detail {

namespace {

constexpr const char* kSource = "Korvane PostgreSQL";
// Session numbers are held as advisory locks of this class, so a number comes
// free exactly when the session holding it ends, however it ends.
constexpr int kSessionLockClass = 0x4B525653;
constexpr int kCatalogueLockClass = 0x4B525643;
// The catalogue's last function; its number grows with each change.
constexpr const char* kCatalogueMarker = "korv_catalogue_2";
constexpr int kWriterLockClass = 0x4B525657;
constexpr int kFirstSessionId = 51;
constexpr int kLastSessionId = 32767;

// Type numbers of PostgreSQL's built-in types.
enum : Oid {
  kBool = 16,
  kBytea = 17,
  kInt8 = 20,
  kInt2 = 21,
  kInt4 = 23,
  kFloat4 = 700,
  kFloat8 = 701,
  kBpchar = 1042,
  kVarchar = 1043,
  kDate = 1082,
  kTimestamp = 1114,
  kTimestampTz = 1184,
  kNumeric = 1700,
};

using ResultPtr = std::unique_ptr<PGresult, decltype(&PQclear)>;

ResultPtr Wrap(PGresult* result) { return ResultPtr(result, &PQclear); }

// A libpq connection parameter in single quotes, so that no value can end
// itself early and set another keyword.
std::string ConninfoValue(const std::string& value) {
  std::string quoted = "'";
  for (char c : value) {
    if (c == '\'' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "'";
}

// "host", "host:port", "/socket/dir:port", "[::1]:port".
void SplitDataSource(const std::string& source, std::string& host, std::string& port) {
  host = source;
  port.clear();
  const auto colon = source.rfind(':');
  if (colon == std::string::npos || colon + 1 == source.size()) return;
  const std::string tail = source.substr(colon + 1);
  if (tail.find_first_not_of("0123456789") != std::string::npos) return;
  std::string head = source.substr(0, colon);
  if (head.size() >= 2 && head.front() == '[' && head.back() == ']') {
    head = head.substr(1, head.size() - 2);
  } else if (head.find(':') != std::string::npos) {
    return;  // a bare IPv6 address
  }
  host = head;
  port = tail;
}

[[noreturn]] void RaiseConnectError(const std::string& message) {
  Error error;
  error.Number = kErrProviderFailure;
  error.Source = kSource;
  error.SQLState = "08001";
  error.Description = message;
  throw EOleException(std::move(error));
}

// The server's message as T-SQL's callers read it: SQLSTATE classes become the
// native errors the system tests for.
[[noreturn]] void RaiseResultError(const PGresult* result, PGconn* conn) {
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  std::string text = primary ? primary : PQerrorMessage(conn);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  const std::string sqlState = state ? state : "08006";
  Error error;
  error.Source = kSource;
  error.SQLState = sqlState;
  error.Number = kErrInCommand;
  if (sqlState == "40P01" || sqlState == "40001" || sqlState == "55P03") {
    error.Number = kErrProviderFailure;
    error.NativeError = kNativeDeadlock;
    error.SQLState = "40001";
    error.Description = Format(
        "Transaction was deadlocked on lock resources with another process and has been chosen as the deadlock "
        "victim. Rerun the transaction. (%s)",
        text.c_str());
  } else if (sqlState == "23505") {
    error.Number = kErrIntegrityViolation;
    error.SQLState = "23000";
    error.NativeError = 2627;
    error.Description = "Violation of UNIQUE KEY constraint: " + text;
  } else if (sqlState == "23502") {
    error.Number = kErrIntegrityViolation;
    error.SQLState = "23000";
    error.NativeError = 515;
    error.Description = "Cannot insert the value NULL: " + text;
  } else if (sqlState.compare(0, 2, "23") == 0) {
    error.Number = kErrIntegrityViolation;
    error.SQLState = "23000";
    error.NativeError = 547;
    error.Description = (sqlState == "23503" ? "The statement conflicted with the FOREIGN KEY constraint: "
                                             : "The statement conflicted with a constraint: ") +
                        text;
  } else if (sqlState == "42P01") {
    error.NativeError = 208;
    error.SQLState = "42S02";
    // 'relation "name" does not exist'
    const auto open = text.find('"');
    const auto close = open == std::string::npos ? open : text.find('"', open + 1);
    error.Description = close == std::string::npos ? "Invalid object name: " + text
                                                   : "Invalid object name '" + text.substr(open + 1, close - open - 1) + "'.";
  } else if (sqlState == "42703") {
    error.NativeError = 207;
    error.SQLState = "42S22";
    error.Description = "Invalid column name: " + text;
  } else if (sqlState == "42P07") {
    error.NativeError = 2714;
    error.Description = "There is already an object named so in the database: " + text;
  } else if (sqlState.compare(0, 2, "08") == 0 || sqlState.compare(0, 2, "57") == 0) {
    error.Number = kErrProviderFailure;
    error.Description = text;
  } else {
    error.NativeError = sqlState.compare(0, 2, "42") == 0 ? 102 : 50000;
    error.Description = text;
  }
  throw EOleException(std::move(error));
}

bool Succeeded(const PGresult* result) {
  const auto status = PQresultStatus(result);
  return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// How a column's texts become values.
enum class Reading { Text, Truth, BitNumber, SmallInt, Integer, Byte, BigInt, Single, Double, Currency, Date, Binary };

struct ColumnReading {
  Reading Read = Reading::Text;
  bool Inferred = false;  // an expression's 64-bit number: an Integer while every value fits
  bool Untyped = false;   // an expression PostgreSQL types as text: an Integer when every value is null
  long PadToSize = 0;     // CHAR(n): values blank-padded to n
};

// How a table column declared with a T-SQL type reads.
Reading ReadingFor(Conversion conversion) {
  switch (conversion) {
    case Conversion::Boolean:
      return Reading::BitNumber;
    case Conversion::SmallInt:
      return Reading::SmallInt;
    case Conversion::Integer:
      return Reading::Integer;
    case Conversion::Byte:
      return Reading::Byte;
    case Conversion::BigInt:
      return Reading::BigInt;
    case Conversion::Single:
      return Reading::Single;
    case Conversion::Double:
      return Reading::Double;
    case Conversion::Currency:
      return Reading::Currency;
    case Conversion::Date:
      return Reading::Date;
    case Conversion::Binary:
      return Reading::Binary;
    case Conversion::AsStored:
    case Conversion::Text:
      break;
  }
  return Reading::Text;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

Variant ReadValue(const char* text, int length, Reading read) {
  switch (read) {
    case Reading::Truth:
      // A comparison in a select list reads as a number, as on the embedded backend.
      return Variant(static_cast<std::int32_t>(text[0] == 't' ? 1 : 0));
    case Reading::Byte:
      return Variant(static_cast<std::uint8_t>(std::atoi(text)));
    case Reading::BitNumber:
      return Variant(text[0] != '0');
    case Reading::SmallInt:
      return Variant(static_cast<std::int16_t>(std::atoi(text)));
    case Reading::Integer:
      return Variant(static_cast<std::int32_t>(std::atol(text)));
    case Reading::BigInt:
      return Variant(static_cast<std::int64_t>(std::strtoll(text, nullptr, 10)));
    case Reading::Single:
      return Variant(std::strtof(text, nullptr));
    case Reading::Double:
      return Variant(std::strtod(text, nullptr));
    case Reading::Currency:
      return Variant(Variant(std::string(text, static_cast<size_t>(length))).AsCurrency());
    case Reading::Date: {
      std::int64_t ms = 0;
      if (ParseCanonicalDate(std::string_view(text, static_cast<size_t>(length)), ms))
        return Variant::FromDate(FromLinearMSecs(ms));
      break;
    }
    case Reading::Binary: {
      std::vector<std::uint8_t> bytes;
      if (length >= 2 && text[0] == '\\' && text[1] == 'x') {
        bytes.reserve(static_cast<size_t>(length - 2) / 2);
        for (int i = 2; i + 1 < length; i += 2)
          bytes.push_back(static_cast<std::uint8_t>(HexDigit(text[i]) * 16 + HexDigit(text[i + 1])));
      }
      return Variant::FromBytes(std::move(bytes));
    }
    case Reading::Text:
      break;
  }
  return Variant(std::string(text, static_cast<size_t>(length)));
}

// A value as the text PostgreSQL reads for it; false for NULL.
bool ValueText(const Variant& value, std::string& text) {
  switch (value.Type()) {
    case VarType::Empty:
    case VarType::Null:
      return false;
    case VarType::Boolean:
      text = value.AsBoolean() ? "1" : "0";
      return true;
    case VarType::Date:
      text = FormatCanonicalDate(value.AsDate());
      return true;
    case VarType::Single:
    case VarType::Double:
      text = Format("%.17g", value.AsDouble());
      return true;
    case VarType::ByteArray: {
      const auto bytes = value.AsBytes();
      text = "\\x" + LowerHex(bytes.data(), bytes.size());
      return true;
    }
    case VarType::Array:
      throw EOleException("Application uses a value of the wrong type for the current operation.",
                          static_cast<std::int32_t>(0x800A0D5D));
    default:
      text = value.AsString();
      return true;
  }
}

class PgSession final : public IDriverSession, private ISchema {
 public:
  PgSession(const ConnectionOptions& options, SessionState& state);
  ~PgSession() override;

  std::string DbmsName() const override { return "PostgreSQL"; }
  std::string DbmsVersion() const override { return std::to_string(PQserverVersion(conn_)); }
  void SetBusyTimeout(long seconds) override;

  std::shared_ptr<CompiledBatch> Compile(std::string_view tsql, bool procedureBody) override {
    return batches_.Compile(tsql, procedureBody, [] { return std::make_unique<Prepared>(); });
  }
  StepOutcome Run(const CompiledBatch& batch, const Step& step, const std::vector<Variant>& positional,
                  const NamedValues* named) override;

  void Begin(bool) override { Exec("BEGIN"); }
  void Commit() override { Exec("COMMIT"); }
  void Rollback() override {
    if (InTransaction()) Exec("ROLLBACK");
  }
  void Savepoint(const std::string& name) override { Exec("SAVEPOINT " + name); }
  void Release(const std::string& name) override { Exec("RELEASE SAVEPOINT " + name); }
  void RollbackTo(const std::string& name) override { Exec("ROLLBACK TO SAVEPOINT " + name); }
  void SerializeWriters() override {
    Query("SELECT pg_advisory_xact_lock($1::integer, 0)", {std::to_string(kWriterLockClass)});
  }
  void LockTable(const std::string& table) override {
    Exec("LOCK TABLE " + QuotePostgresName(table) + " IN EXCLUSIVE MODE");
  }
  bool InTransaction() const override {
    const auto status = PQtransactionStatus(conn_);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
  }
  bool TransactionDoomed() const override { return PQtransactionStatus(conn_) == PQTRANS_INERROR; }

  std::optional<std::string> InstalledProcedure(const std::string& name) override {
    return TextFor("SELECT definition FROM korvane_procedures WHERE name = $1", {name});
  }
  void InstallProcedure(const std::string& name, const std::string& definition) override {
    Query(
        "INSERT INTO korvane_procedures (name, definition) VALUES ($1, $2) "
        "ON CONFLICT (name) DO UPDATE SET definition = excluded.definition",
        {name, definition});
  }
  void RemoveProcedure(const std::string& name) override {
    Query("DELETE FROM korvane_procedures WHERE name = $1", {name});
  }
  bool ObjectExists(const std::string& name) override {
    return TextFor("SELECT 'x' FROM sysobjects WHERE name = korv_objname($1)", {name}).has_value();
  }
  bool TableHasIdentity(const std::string& table) override { return Identity(table).has_value(); }
  std::optional<std::string> ApplicationRoleDigest(const std::string& name) override {
    return TextFor("SELECT digest FROM korvane_roles WHERE name = $1", {name});
  }
  void DefineApplicationRole(const std::string& name, const std::string& digest) override {
    Query(
        "INSERT INTO korvane_roles (name, digest) VALUES ($1, $2) "
        "ON CONFLICT (name) DO UPDATE SET digest = excluded.digest",
        {name, digest});
  }
  void AddRoleMember(const std::string& role, const std::string& member) override {
    Query("INSERT INTO korvane_role_members (role, member) VALUES ($1, $2) ON CONFLICT DO NOTHING", {role, member});
  }

 private:
  class Prepared final : public IDriverStatement {
   public:
    bool Rewritten = false;
    RewrittenStatement Info;
    std::vector<std::string> Names;  // server-side statements per text; empty: not prepared yet
    unsigned Generation = 0;
    std::shared_ptr<const ColumnSet> Columns;
    std::vector<ColumnReading> Readings;
  };

  // ISchema
  std::optional<IdentityInfo> Identity(const std::string& table) override;
  std::vector<std::string> Columns(const std::string& table) override;

  void Exec(const std::string& sql);
  ResultPtr Query(const char* sql, const std::vector<std::string>& values);
  std::optional<std::string> TextFor(const char* sql, const std::vector<std::string>& values);
  void InstallCatalogue();
  void ClaimSessionNumber();
  void ForgetSchema();
  Variant SessionValue(const std::string& name) const;
  ResultPtr Execute(Prepared& prepared, size_t text, const std::vector<const char*>& values, bool guarded);
  ResultPtr ExecuteInSavepoint(const std::string& name, const std::string* text, int count, const char* const* params,
                               bool& madeStatement);
  std::shared_ptr<const ResultTable> ReadRows(Prepared& prepared, const PGresult* result);
  void Describe(Prepared& prepared, const PGresult* result);
  StepOutcome RunTexts(Prepared& prepared, const std::vector<const char*>& values, bool guarded);

  struct TableColumn {
    bool NotNull = false;
    std::string Name;      // as written in the table's definition
    DeclaredType Declared;  // from its T-SQL type
  };
  TableColumn DescribeTableColumn(Oid table, int column);

  PGconn* conn_ = nullptr;
  SessionState& state_;
  long busyTimeoutSeconds_ = -1;
  unsigned generation_ = 1;  // bumped by schema changes: prepared statements are made afresh
  unsigned statementCounter_ = 0;
  BatchCache batches_;
  std::unordered_map<std::string, std::optional<IdentityInfo>> identities_;
  std::unordered_map<std::uint64_t, TableColumn> tableColumns_;
};

PgSession::PgSession(const ConnectionOptions& options, SessionState& state) : state_(state) {
  if (options.DataSource.empty()) RaiseConnectError("The connection string names no Data Source.");
  std::string host, port;
  SplitDataSource(options.DataSource, host, port);
  std::string conninfo = "host=" + ConninfoValue(host);
  if (!port.empty()) conninfo += " port=" + ConninfoValue(port);
  if (!options.Catalog.empty()) conninfo += " dbname=" + ConninfoValue(options.Catalog);
  if (!options.User.empty()) conninfo += " user=" + ConninfoValue(options.User);
  if (!options.Password.empty()) conninfo += " password=" + ConninfoValue(options.Password);
  conninfo += " client_encoding='UTF8' application_name='Korvane' connect_timeout='30'";
  conninfo += " options='-c DateStyle=ISO,YMD -c standard_conforming_strings=on'";
  // The conninfo holds the password: it goes to libpq only, never to a trace
  // or a message.
  conn_ = PQconnectdb(conninfo.c_str());
  if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
    std::string message = conn_ ? PQerrorMessage(conn_) : "out of memory";
    while (!message.empty() && message.back() == '\n') message.pop_back();
    if (conn_) PQfinish(conn_);
    conn_ = nullptr;
    RaiseConnectError(Format("Cannot connect to the PostgreSQL server \"%s\": %s", options.DataSource.c_str(),
                             message.c_str()));
  }
  // The server's notices ("... already exists, skipping") are not errors.
  PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
  try {
    // A session the server let in without a password (its own socket's peer
    // check, a certificate) was vouched for outside the connection string.
    state_.LoginName = PQuser(conn_);
    state_.OsAuthenticated = !PQconnectionUsedPassword(conn_);
    InstallCatalogue();
    ClaimSessionNumber();
    SetBusyTimeout(options.BusyTimeoutSeconds);
  } catch (...) {
    PQfinish(conn_);
    conn_ = nullptr;
    throw;
  }
}

PgSession::~PgSession() {
  batches_.Clear();
  // Closing the connection ends the session: its transaction rolls back and
  // its session number comes free with its advisory lock.
  if (conn_) PQfinish(conn_);
}

void PgSession::Exec(const std::string& sql) {
  auto result = Wrap(PQexec(conn_, sql.c_str()));
  if (!Succeeded(result.get())) RaiseResultError(result.get(), conn_);
}

ResultPtr PgSession::Query(const char* sql, const std::vector<std::string>& values) {
  std::vector<const char*> pointers;
  for (const auto& value : values) pointers.push_back(value.c_str());
  auto result = Wrap(PQexecParams(conn_, sql, static_cast<int>(pointers.size()), nullptr, pointers.data(), nullptr,
                                  nullptr, 0));
  if (!Succeeded(result.get())) RaiseResultError(result.get(), conn_);
  return result;
}

std::optional<std::string> PgSession::TextFor(const char* sql, const std::vector<std::string>& values) {
  auto result = Query(sql, values);
  if (PQntuples(result.get()) == 0 || PQgetisnull(result.get(), 0, 0)) return std::nullopt;
  return std::string(PQgetvalue(result.get(), 0, 0));
}

// The layer's tables, views and functions, made once per database.
void PgSession::InstallCatalogue() {
  if (TextFor("SELECT 'x' FROM pg_proc WHERE proname = $1", {kCatalogueMarker})) return;
  Exec("BEGIN");
  try {
    Query("SELECT pg_advisory_xact_lock($1::integer, 0)", {std::to_string(kCatalogueLockClass)});
    if (!TextFor("SELECT 'x' FROM pg_proc WHERE proname = $1", {kCatalogueMarker})) {
      Exec(kPostgresCatalogue);
      for (const auto& [property, types] : ObjectProperties())
        Query("INSERT INTO korvane_object_properties VALUES ($1, $2) ON CONFLICT DO NOTHING", {property, types});
    }
    Exec("COMMIT");
  } catch (const EOleException& e) {
    PQclear(PQexec(conn_, "ROLLBACK"));
    RaiseConnectError(Format("The database lacks this program's catalogue or holds an older one; a login that may "
                             "create objects in it must connect once first: %s",
                             e.what()));
  }
}

// The first free session number; its advisory lock holds it for the session.
void PgSession::ClaimSessionNumber() {
  const auto number =
      TextFor("SELECT n FROM generate_series($2::integer, $3::integer) n WHERE pg_try_advisory_lock($1::integer, n) "
              "LIMIT 1",
              {std::to_string(kSessionLockClass), std::to_string(kFirstSessionId), std::to_string(kLastSessionId)});
  if (!number) {
    Error error;
    error.Number = kErrProviderFailure;
    error.Source = kSource;
    error.Description = "Every session number of the database is in use.";
    throw EOleException(std::move(error));
  }
  state_.SessionId = std::atoi(number->c_str());
}

void PgSession::SetBusyTimeout(long seconds) {
  if (seconds == busyTimeoutSeconds_) return;
  Exec(Format("SET lock_timeout = %ld", seconds <= 0 ? 0L : seconds * 1000));
  busyTimeoutSeconds_ = seconds;
}

void PgSession::ForgetSchema() {
  batches_.Clear();
  identities_.clear();
  tableColumns_.clear();
  ++generation_;
}

Variant PgSession::SessionValue(const std::string& name) const {
  if (name == "@@IDENTITY" || name == "SCOPE_IDENTITY") return state_.LastIdentity;
  if (name == "@@TRANCOUNT") return Variant(static_cast<std::int32_t>(state_.TranCount));
  if (name == "@@SPID") return Variant(static_cast<std::int32_t>(state_.SessionId));
  if (name == "GETDATE") return Variant::FromDate(Now());
  if (name == "GETUTCDATE") return Variant::FromDate(FromLinearMSecs(UtcNowMSecs()));
  tsql::NotSupported(name);
}

StepOutcome PgSession::Run(const CompiledBatch& batch, const Step& step, const std::vector<Variant>& positional,
                           const NamedValues* named) {
  auto& prepared = static_cast<Prepared&>(*step.Sql);
  if (!prepared.Rewritten || prepared.Generation != generation_) {
    prepared = Prepared{};
    prepared.Info = RewriteStatement(Dialect::Postgres, batch.Tokens, step.Parsed, *this, batch.ProcedureBody);
    prepared.Names.assign(prepared.Info.Texts.size(), std::string());
    prepared.Generation = generation_;
    prepared.Rewritten = true;
  }
  const RewrittenStatement& info = prepared.Info;
  CheckExplicitIdentity(info.ExplicitIdentity, info.InsertTable, state_, kSource);

  std::vector<std::string> texts(info.Bindings.size());
  std::vector<const char*> values(info.Bindings.size(), nullptr);
  for (size_t k = 0; k < info.Bindings.size(); ++k) {
    const Binding& binding = info.Bindings[k];
    const Variant* value = nullptr;
    Variant session;
    if (binding.Ordinal >= 0) {
      const size_t index = static_cast<size_t>(step.ParamOffset + binding.Ordinal);
      if (index >= positional.size())
        throw EOleException("No value given for one or more required parameters.",
                            static_cast<std::int32_t>(0x80040E10));
      value = &positional[index];
    } else if (binding.Name.compare(0, 2, "@@") != 0 && binding.Name.front() == '@') {
      if (named)
        for (const auto& [key, v] : *named)
          if (AsciiSameText(key, binding.Name)) value = &v;
      if (!value) tsql::SyntaxError(Format("Must declare the scalar variable \"%s\".", binding.Name.c_str()));
    } else {
      session = SessionValue(binding.Name);
      value = &session;
    }
    if (ValueText(*value, texts[k])) values[k] = texts[k].c_str();
  }

  // A failed statement inside a transaction would abort all of it here; its
  // own savepoint lets it fail alone, as on the other backends. Under
  // XACT_ABORT a failure rolls back the whole transaction anyway, and the
  // statement runs bare. One statement sends its savepoint with it, in one
  // round trip; a statement of several texts outside a transaction runs in
  // one of its own.
  const bool inTransaction = InTransaction();
  const bool several = info.Texts.size() > 1;
  const bool began = !inTransaction && several;
  const bool guarded = inTransaction && !state_.XactAbort;
  const bool together = guarded && !several && !info.SchemaChange;
  if (began) Exec("BEGIN");
  if (guarded && !together) Exec("SAVEPOINT korvane_statement");
  StepOutcome outcome;
  try {
    outcome = RunTexts(prepared, values, together);
    if (guarded && !together) Exec("RELEASE SAVEPOINT korvane_statement");
    if (began) Exec("COMMIT");
  } catch (const EOleException& e) {
    if (PQtransactionStatus(conn_) != PQTRANS_IDLE) {
      if (began || e.NativeError() == kNativeDeadlock) {
        PQclear(PQexec(conn_, "ROLLBACK"));
      } else if (guarded) {
        PQclear(PQexec(conn_, "ROLLBACK TO SAVEPOINT korvane_statement; RELEASE SAVEPOINT korvane_statement"));
      }
    }
    // The schema may change before the next try: rewrite afresh then.
    prepared.Rewritten = false;
    if (info.SchemaChange) ForgetSchema();
    throw;
  }
  if (info.SchemaChange) ForgetSchema();
  return outcome;
}

ResultPtr PgSession::Execute(Prepared& prepared, size_t text, const std::vector<const char*>& values,
                             bool guarded) {
  const int count = text == 0 ? static_cast<int>(values.size()) : 0;
  const char* const* params = count ? values.data() : nullptr;
  if (prepared.Info.SchemaChange)
    return Wrap(PQexecParams(conn_, prepared.Info.Texts[text].c_str(), count, nullptr, params, nullptr, nullptr, 0));
  // A statement is prepared on its first run, inside the savepoint that
  // guards the run: a text the server refuses fails alone as well.
  std::string& name = prepared.Names[text];
  const bool fresh = name.empty();
  const std::string statement = fresh ? Format("korvane_%u", ++statementCounter_) : name;
  const std::string* sql = fresh ? &prepared.Info.Texts[text] : nullptr;
  if (guarded) {
    bool made = false;
    auto result = ExecuteInSavepoint(statement, sql, count, params, made);
    if (made) name = statement;
    return result;
  }
  if (fresh) {
    auto made = Wrap(PQprepare(conn_, statement.c_str(), sql->c_str(), count, nullptr));
    if (!Succeeded(made.get())) RaiseResultError(made.get(), conn_);
    name = statement;
  }
  return Wrap(PQexecPrepared(conn_, name.c_str(), count, params, nullptr, nullptr, 0));
}

// SAVEPOINT, the statement (prepared first when text is given) and RELEASE
// sent as one pipeline: the statement's result, or the first failure.
ResultPtr PgSession::ExecuteInSavepoint(const std::string& name, const std::string* text, int count,
                                        const char* const* params, bool& madeStatement) {
  if (PQenterPipelineMode(conn_) != 1) RaiseResultError(nullptr, conn_);
  const bool sent =
      PQsendQueryParams(conn_, "SAVEPOINT korvane_statement", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1 &&
      (!text || PQsendPrepare(conn_, name.c_str(), text->c_str(), count, nullptr) == 1) &&
      PQsendQueryPrepared(conn_, name.c_str(), count, params, nullptr, nullptr, 0) == 1 &&
      PQsendQueryParams(conn_, "RELEASE SAVEPOINT korvane_statement", 0, nullptr, nullptr, nullptr, nullptr, 0) ==
          1 &&
      PQpipelineSync(conn_) == 1;
  // savepoint, [prepare,] statement, release: each one's first result.
  const size_t steps = text ? 4 : 3;
  ResultPtr results[4] = {Wrap(nullptr), Wrap(nullptr), Wrap(nullptr), Wrap(nullptr)};
  if (sent) {
    for (size_t k = 0; k < steps; ++k)
      while (PGresult* next = PQgetResult(conn_)) {
        if (!results[k])
          results[k] = Wrap(next);
        else
          PQclear(next);
      }
    while (PGresult* next = PQgetResult(conn_)) {
      const bool synced = PQresultStatus(next) == PGRES_PIPELINE_SYNC;
      PQclear(next);
      if (synced) break;
    }
  }
  PQexitPipelineMode(conn_);
  if (!sent) RaiseResultError(nullptr, conn_);
  for (size_t k = 0; k + 2 < steps; ++k) {
    if (!Succeeded(results[k].get())) RaiseResultError(results[k].get(), conn_);
    if (k == 1) madeStatement = true;
  }
  ResultPtr& result = results[steps - 2];
  if (Succeeded(result.get()) && !Succeeded(results[steps - 1].get()))
    RaiseResultError(results[steps - 1].get(), conn_);
  return std::move(result);
}

StepOutcome PgSession::RunTexts(Prepared& prepared, const std::vector<const char*>& values, bool guarded) {
  const RewrittenStatement& info = prepared.Info;
  StepOutcome outcome;
  outcome.CountsRows = info.CountsRows;
  outcome.IsReturn = info.IsReturn;
  for (size_t k = 0; k < info.Texts.size(); ++k) {
    auto result = Execute(prepared, k, values, guarded);
    if (!Succeeded(result.get())) RaiseResultError(result.get(), conn_);
    if (k != 0) continue;
    if (info.IsReturn) {
      outcome.ReturnValue = PQntuples(result.get()) > 0 && !PQgetisnull(result.get(), 0, 0)
                                ? IntegerVariant(std::strtoll(PQgetvalue(result.get(), 0, 0), nullptr, 10))
                                : Variant(0);
    } else if (info.ReturnsRows) {
      outcome.Rows = ReadRows(prepared, result.get());
    } else if (info.CountsRows) {
      outcome.RecordsAffected = std::atol(PQcmdTuples(result.get()));
    }
    if (!info.InsertTable.empty()) {
      const int rows = info.IdentityColumn.empty() ? 0 : PQntuples(result.get());
      state_.LastIdentity = rows > 0 && !PQgetisnull(result.get(), rows - 1, 0)
                                ? IntegerVariant(std::strtoll(PQgetvalue(result.get(), rows - 1, 0), nullptr, 10))
                                : Variant::Null();
      if (info.ExplicitIdentity && rows > 0)
        Query("SELECT korv_sync_identity($1, $2)",
              {AsciiLowerCase(info.InsertTable), AsciiLowerCase(info.IdentityColumn)});
    }
  }
  return outcome;
}

PgSession::TableColumn PgSession::DescribeTableColumn(Oid table, int column) {
  const std::uint64_t key = (static_cast<std::uint64_t>(table) << 16) | static_cast<std::uint16_t>(column);
  auto it = tableColumns_.find(key);
  if (it != tableColumns_.end()) return it->second;
  auto result = Query(
      "SELECT attnotnull, col_description(attrelid, attnum) FROM pg_attribute "
      "WHERE attrelid = $1::oid AND attnum = $2",
      {std::to_string(table), std::to_string(column)});
  TableColumn found;
  if (PQntuples(result.get()) > 0) {
    found.NotNull = PQgetvalue(result.get(), 0, 0)[0] == 't';
    const std::string comment = PQgetvalue(result.get(), 0, 1);
    const auto newline = comment.find('\n');
    if (newline != std::string::npos) {
      found.Name = comment.substr(0, newline);
      found.Declared = FromDeclaration(comment.c_str() + newline + 1);
    }
  }
  tableColumns_.emplace(key, found);
  return found;
}

void PgSession::Describe(Prepared& prepared, const PGresult* result) {
  const int columns = PQnfields(result);
  auto set = std::make_shared<ColumnSet>();
  prepared.Readings.assign(static_cast<size_t>(columns), {});
  const auto& hints = prepared.Info.Hints;
  const bool hinted = static_cast<int>(hints.size()) == columns;
  for (int i = 0; i < columns; ++i) {
    ColumnInfo column;
    ColumnReading& reading = prepared.Readings[static_cast<size_t>(i)];
    const bool unnamed = hinted && hints[static_cast<size_t>(i)].Unnamed;
    const Oid table = PQftable(result, i);
    const TableColumn origin = table != InvalidOid ? DescribeTableColumn(table, PQftablecol(result, i)) : TableColumn{};
    // An alias as written, else a table column's name as defined.
    column.Name = PQfname(result, i);
    if (hinted && !hints[static_cast<size_t>(i)].Name.empty())
      column.Name = hints[static_cast<size_t>(i)].Name;
    else if (!origin.Name.empty() && AsciiSameText(origin.Name, column.Name))
      column.Name = origin.Name;
    if (unnamed) column.Name.clear();
    const Oid type = PQftype(result, i);
    const int modifier = PQfmod(result, i);
    auto set_type = [&](DataTypeEnum ado, long size, Reading read, bool fixed) {
      column.Type = ado;
      column.DefinedSize = size;
      reading.Read = read;
      if (fixed) column.Attributes |= adFldFixed;
    };
    if (origin.Declared.Type != adEmpty) {
      // A table column reads as its T-SQL type declares it.
      const DeclaredType& declared = origin.Declared;
      set_type(declared.Type, declared.Size, ReadingFor(declared.Convert), declared.Fixed);
      if (declared.Long) column.Attributes |= adFldLong;
      if (declared.PadToSize) reading.PadToSize = declared.Size;
      if (!origin.NotNull) column.Attributes |= adFldIsNullable | adFldMayBeNull;
      set->push_back(std::move(column));
      continue;
    }
    switch (type) {
      case kBool:
        set_type(adInteger, 4, Reading::Truth, true);
        break;
      case kInt2:
        set_type(adSmallInt, 2, Reading::SmallInt, true);
        break;
      case kInt4:
        set_type(adInteger, 4, Reading::Integer, true);
        break;
      case kInt8:
        set_type(adBigInt, 8, Reading::BigInt, true);
        reading.Inferred = table == InvalidOid;
        break;
      case kFloat4:
        set_type(adSingle, 4, Reading::Single, true);
        break;
      case kFloat8:
        set_type(adDouble, 8, Reading::Double, true);
        break;
      case kNumeric:
        // NUMERIC(19,4) holds MONEY; a literal such as 1.5 is a double, as on the embedded backend.
        if (modifier >= 4 && ((modifier - 4) & 0xFFFF) == 4)
          set_type(adCurrency, 8, Reading::Currency, true);
        else if (table == InvalidOid)
          set_type(adDouble, 8, Reading::Double, true);
        else
          set_type(adNumeric, 19, Reading::Double, true);
        break;
      case kDate:
      case kTimestamp:
      case kTimestampTz:
        set_type(adDBTimeStamp, 16, Reading::Date, true);
        break;
      case kBytea:
        set_type(adLongVarBinary, 2147483647, Reading::Binary, false);
        column.Attributes |= adFldLong;
        break;
      case kVarchar:
      case kBpchar:
        set_type(adVarChar, modifier > 4 ? modifier - 4 : 8000, Reading::Text, false);
        break;
      default:
        set_type(adVarChar, 8000, Reading::Text, false);
        reading.Untyped = table == InvalidOid;
        break;
    }
    if (!origin.NotNull) column.Attributes |= adFldIsNullable | adFldMayBeNull;
    set->push_back(std::move(column));
  }
  prepared.Columns = std::move(set);
}

std::shared_ptr<const ResultTable> PgSession::ReadRows(Prepared& prepared, const PGresult* result) {
  const int columns = PQnfields(result);
  if (!prepared.Columns || static_cast<int>(prepared.Columns->size()) != columns) Describe(prepared, result);
  auto table = std::make_shared<ResultTable>();
  table->Columns = prepared.Columns;
  const int rows = PQntuples(result);
  table->Cells.reserve(static_cast<size_t>(rows) * static_cast<size_t>(columns));
  std::vector<bool> wide(static_cast<size_t>(columns), false);
  for (int row = 0; row < rows; ++row) {
    for (int i = 0; i < columns; ++i) {
      if (PQgetisnull(result, row, i)) {
        table->Cells.push_back(Variant::Null());
        continue;
      }
      const ColumnReading& reading = prepared.Readings[static_cast<size_t>(i)];
      Variant value = ReadValue(PQgetvalue(result, row, i), PQgetlength(result, row, i), reading.Read);
      if (reading.PadToSize > 0) {
        std::string text = value.AsString();
        if (text.size() < static_cast<size_t>(reading.PadToSize))
          value = Variant(text.append(static_cast<size_t>(reading.PadToSize) - text.size(), ' '));
      }
      if (reading.Inferred) {
        value = IntegerVariant(value.AsInt64());
        if (value.Type() == VarType::Int64) wide[static_cast<size_t>(i)] = true;
      }
      table->Cells.push_back(std::move(value));
    }
  }
  // An expression's 64-bit count reads as an Integer unless a value needs more.
  std::vector<bool> valued(static_cast<size_t>(columns), false);
  for (size_t cell = 0; cell < table->Cells.size(); ++cell)
    if (!table->Cells[cell].IsNull()) valued[cell % static_cast<size_t>(columns)] = true;
  bool narrowed = false;
  for (int i = 0; i < columns; ++i) {
    const auto& reading = prepared.Readings[static_cast<size_t>(i)];
    narrowed = narrowed || reading.Inferred || (reading.Untyped && !valued[static_cast<size_t>(i)]);
  }
  if (narrowed) {
    auto set = std::make_shared<ColumnSet>(*prepared.Columns);
    for (int i = 0; i < columns; ++i) {
      auto& column = (*set)[static_cast<size_t>(i)];
      if (prepared.Readings[static_cast<size_t>(i)].Untyped && !valued[static_cast<size_t>(i)]) {
        column.Type = adInteger;
        column.DefinedSize = 4;
        column.Attributes = adFldFixed | adFldIsNullable | adFldMayBeNull;
        continue;
      }
      if (!prepared.Readings[static_cast<size_t>(i)].Inferred) continue;
      if (wide[static_cast<size_t>(i)]) {
        for (int row = 0; row < rows; ++row) {
          Variant& cell = table->Cells[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(i)];
          if (!cell.IsNull()) cell = Variant(cell.AsInt64());
        }
      } else {
        column.Type = adInteger;
        column.DefinedSize = 4;
      }
    }
    table->Columns = std::move(set);
  }
  return table;
}

std::optional<IdentityInfo> PgSession::Identity(const std::string& table) {
  const std::string key = AsciiLowerCase(table);
  auto it = identities_.find(key);
  if (it != identities_.end()) return it->second;
  auto result = Query(
      "SELECT a.attname, s.seqstart, s.seqincrement, c.oid FROM pg_class c "
      "LEFT JOIN pg_attribute a ON a.attrelid = c.oid AND a.attidentity <> '' AND a.attnum > 0 "
      "LEFT JOIN pg_sequence s ON s.seqrelid = pg_get_serial_sequence(quote_ident(c.relname), a.attname)::regclass "
      "WHERE c.relname = $1 AND c.relkind IN ('r', 'p') AND pg_table_is_visible(c.oid)",
      {key});
  std::optional<IdentityInfo> identity;
  if (PQntuples(result.get()) == 0) return identity;  // made later, perhaps by another connection
  if (!PQgetisnull(result.get(), 0, 0)) {
    IdentityInfo info;
    info.Column = PQgetvalue(result.get(), 0, 0);
    info.Seed = std::strtoll(PQgetvalue(result.get(), 0, 1), nullptr, 10);
    info.Increment = std::strtoll(PQgetvalue(result.get(), 0, 2), nullptr, 10);
    identity = info;
  }
  identities_[key] = identity;
  return identity;
}

std::vector<std::string> PgSession::Columns(const std::string& table) {
  auto result = Query(
      "SELECT a.attname FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
      "WHERE c.relname = $1 AND pg_table_is_visible(c.oid) AND a.attnum > 0 AND NOT a.attisdropped "
      "ORDER BY a.attnum",
      {AsciiLowerCase(table)});
  std::vector<std::string> names;
  for (int row = 0; row < PQntuples(result.get()); ++row) names.emplace_back(PQgetvalue(result.get(), row, 0));
  if (names.empty()) RaiseInvalidObject(table, kSource);
  return names;
}

}  // namespace

std::unique_ptr<IDriverSession> OpenPostgresSession(const ConnectionOptions& options, SessionState& state) {
  return std::make_unique<PgSession>(options, state);
}

}  // namespace korvane::ado::detail
