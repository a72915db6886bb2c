#include "platform/ado/engine.h"

#include <utility>

#include "foundation/core/format.h"
#include "foundation/text/text.h"
#include "platform/ado/connection.h"
#include "platform/ado/error.h"
#include "platform/ado/recordset.h"
#include "platform/ado/tsql.h"

namespace korvane::ado::detail {

namespace {

// Marks a compiled batch busy while it runs, so that a nested run of the same
// text compiles its own copy.
class InUse {
 public:
  explicit InUse(CompiledBatch& batch) : batch_(batch), was_(batch.InUse) { batch_.InUse = true; }
  ~InUse() { batch_.InUse = was_; }
  InUse(const InUse&) = delete;
  InUse& operator=(const InUse&) = delete;

 private:
  CompiledBatch& batch_;
  bool was_;
};

bool AllowedInBody(tsql::StatementKind kind) {
  using K = tsql::StatementKind;
  switch (kind) {
    case K::CreateProcedure:
    case K::AlterProcedure:
    case K::DropProcedure:
    case K::Grant:
      return false;
    default:
      return true;
  }
}

std::shared_ptr<Recordset> RecordsetOf(ResultItem item) {
  auto list = std::make_shared<ResultList>();
  list->Items.push_back(std::move(item));
  auto recordset = std::make_shared<Recordset>();
  recordset->SetCursorLocation(adUseClient);
  recordset->Attach(std::move(list), adOpenStatic, adLockReadOnly);
  return recordset;
}

}  // namespace

Engine::Engine(Connection& owner) : owner_(owner) {}

Engine::~Engine() { Close(); }

void Engine::Open(const ConnectionOptions& options) {
  Close();
  state_ = SessionState{};
  driver_ = options.Provider == ConnectionOptions::Backend::Postgres ? OpenPostgresSession(options, state_)
                                                                    : OpenSqliteSession(options, state_);
}

void Engine::Close() {
  levels_.clear();
  boundaries_.clear();
  bodies_.clear();
  driver_.reset();
  state_ = SessionState{};
}

void Engine::RequireOpen() const {
  if (!driver_)
    throw EOleException(
        "The connection cannot be used to perform this operation. It is either closed or invalid in this context.",
        kErrInvalidConnection);
}

IDriverSession& Engine::Driver() {
  RequireOpen();
  return *driver_;
}

std::shared_ptr<ResultList> Engine::Run(std::string_view source, long options, const std::vector<Variant>& params,
                                        long timeoutSeconds) {
  RequireOpen();
  driver_->SetBusyTimeout(timeoutSeconds);
  const long type = options == adOptionUnspecified ? adCmdUnspecified
                                                   : options & ~(adExecuteNoRecords | adAsyncExecute | adAsyncFetch);
  if (type == adCmdStoredProc) {
    auto result = CallProcedure(source, params);
    auto list = std::make_shared<ResultList>();
    for (const auto& recordset : result.Results) {
      auto items = recordset->Results();
      if (items) list->Items.insert(list->Items.end(), items->Items.begin(), items->Items.end());
    }
    return list;
  }
  if (type == adCmdTable || type == adCmdTableDirect) {
    std::string name = tsql::ObjectBaseName(source);
    std::string quoted = "[";
    for (char c : name) quoted += c == ']' ? "]]" : std::string(1, c);
    return ExecuteText("SELECT * FROM " + quoted + "]", {});
  }
  return ExecuteText(source, params);
}

std::shared_ptr<ResultList> Engine::ExecuteText(std::string_view sql, const std::vector<Variant>& params) {
  return ExecuteCompiled(Compile(sql), params);
}

std::shared_ptr<CompiledBatch> Engine::Compile(std::string_view sql) {
  RequireOpen();
  return driver_->Compile(sql, false);
}

std::shared_ptr<ResultList> Engine::ExecuteCompiled(const std::shared_ptr<CompiledBatch>& compiled,
                                                    const std::vector<Variant>& params) {
  RequireOpen();
  auto batch = compiled->InUse ? driver_->Compile(compiled->Source, false) : compiled;
  if (static_cast<int>(params.size()) < batch->ParamCount)
    throw EOleException("No value given for one or more required parameters.", static_cast<std::int32_t>(0x80040E10));
  auto out = std::make_shared<ResultList>();
  RunBatch(*batch, params, nullptr, *out, nullptr);
  return out;
}

void Engine::RunBatch(CompiledBatch& batch, const std::vector<Variant>& params, const NamedValues* named,
                      ResultList& out, Variant* returnValue) {
  InUse busy(batch);
  for (const Step& step : batch.Steps) {
    try {
      if (!step.Sql) {
        RunControl(step, params, named, out);
        continue;
      }
      StepOutcome outcome = driver_->Run(batch, step, params, named);
      if (outcome.IsReturn) {
        if (returnValue) *returnValue = outcome.ReturnValue;
        return;
      }
      if (outcome.Rows) {
        out.Items.push_back({std::move(outcome.Rows), -1});
      } else if (outcome.CountsRows) {
        out.LastRecordsAffected = outcome.RecordsAffected;
        if (!state_.NoCount) out.Items.push_back({nullptr, outcome.RecordsAffected});
      }
    } catch (const EOleException& e) {
      AfterFailure(e);
      throw;
    }
  }
}

void Engine::AfterFailure(const EOleException& error) {
  if (!driver_) return;
  const bool wholeTransaction =
      error.NativeError() == kNativeDeadlock || state_.XactAbort || driver_->TransactionDoomed();
  if (wholeTransaction && !levels_.empty()) {
    // A deadlock victim loses its whole transaction, as the server does it;
    // so does any failure under XACT_ABORT, and one that left the
    // transaction fit only for a rollback: the connection stays usable.
    try {
      driver_->Rollback();
    } catch (const EOleException&) {
    }
    levels_.clear();
    state_.TranCount = 0;
  }
  SyncWithDatabase();
}

void Engine::SyncWithDatabase() {
  if (!levels_.empty() && !driver_->InTransaction()) {
    levels_.clear();
    state_.TranCount = 0;
  }
}

void Engine::RunControl(const Step& step, const std::vector<Variant>& params, const NamedValues* named,
                        ResultList& out) {
  using K = tsql::StatementKind;
  const tsql::Statement& st = step.Parsed;
  const std::string name = st.Names.empty() ? std::string() : st.Names.front();
  switch (st.Kind) {
    case K::BeginTran:
      BeginTransaction(name);
      break;
    case K::CommitTran:
      CommitTransaction();
      break;
    case K::RollbackTran:
      RollbackTransaction(name);
      break;
    case K::SetNoCount:
      state_.NoCount = st.On;
      break;
    case K::SetXactAbort:
      state_.XactAbort = st.On;
      break;
    case K::SetIdentityInsert:
      if (!driver_->TableHasIdentity(name))
        RaiseServerError(8106, Format("Table '%s' does not have the identity property. Cannot perform SET operation.",
                                      name.c_str()));
      if (st.On) {
        if (!state_.IdentityInsertTable.empty() && !AsciiSameText(state_.IdentityInsertTable, name))
          RaiseServerError(8107,
                           Format("IDENTITY_INSERT is already ON for table '%s'. Cannot perform SET operation for "
                                  "table '%s'.",
                                  state_.IdentityInsertTable.c_str(), name.c_str()));
        state_.IdentityInsertTable = name;
      } else if (AsciiSameText(state_.IdentityInsertTable, name)) {
        state_.IdentityInsertTable.clear();
      }
      break;
    case K::Exec: {
      const auto parameters = DescribeProcedure(name);
      std::vector<Variant> arguments;
      size_t position = 0;
      for (const auto& arg : st.Arguments) {
        Variant value;
        switch (arg.ArgKind) {
          case tsql::ExecArgument::Kind::Value:
            value = arg.Value;
            break;
          case tsql::ExecArgument::Kind::Param:
            value = params.at(static_cast<size_t>(step.ParamOffset + arg.ParamOrdinal));
            break;
          case tsql::ExecArgument::Kind::Default:
            break;  // Empty takes the default
          case tsql::ExecArgument::Kind::Variable: {
            bool found = false;
            if (named)
              for (const auto& [key, v] : *named)
                if (AsciiSameText(key, arg.Variable)) {
                  value = v;
                  found = true;
                }
            if (!found) tsql::SyntaxError(Format("Must declare the scalar variable \"%s\".", arg.Variable.c_str()));
            break;
          }
        }
        size_t index = position;
        if (!arg.Name.empty()) {
          index = parameters.size();
          for (size_t i = 0; i < parameters.size(); ++i)
            if (AsciiSameText(parameters[i].Name, arg.Name)) index = i;
          if (index == parameters.size())
            RaiseServerError(8145, Format("%s is not a parameter for procedure %s.", arg.Name.c_str(), name.c_str()));
        } else {
          ++position;
        }
        if (arguments.size() <= index) arguments.resize(index + 1);
        arguments[index] = value;
      }
      auto result = CallProcedure(name, std::move(arguments));
      for (const auto& recordset : result.Results) {
        auto items = recordset->Results();
        if (items) out.Items.insert(out.Items.end(), items->Items.begin(), items->Items.end());
      }
      break;
    }
    case K::CreateProcedure:
      InstallProcedure(step, false);
      break;
    case K::AlterProcedure:
      InstallProcedure(step, true);
      break;
    case K::DropProcedure:
      for (const auto& procedure : st.Names) {
        if (!driver_->InstalledProcedure(procedure))
          RaiseServerError(3701, Format("Cannot drop the procedure '%s', because it does not exist or you do not have "
                                        "permission.",
                                        procedure.c_str()));
        driver_->RemoveProcedure(procedure);
        bodies_.clear();
      }
      break;
    case K::Grant:
      // The embedded database has no permissions to give; the object must exist.
      if (!driver_->ObjectExists(name))
        RaiseServerError(15151, Format("Cannot find the object '%s', because it does not exist or you do not have "
                                       "permission.",
                                       name.c_str()));
      break;
    default:
      tsql::NotSupported("statement");
  }
}

void Engine::InstallProcedure(const Step& step, bool replace) {
  const std::string& name = step.Parsed.Names.front();
  const bool installed = driver_->InstalledProcedure(name).has_value();
  if (!replace && (installed || driver_->ObjectExists(name)))
    RaiseServerError(2714, Format("There is already an object named '%s' in the database.", name.c_str()));
  if (replace && !installed) RaiseServerError(208, Format("Invalid object name '%s'.", name.c_str()));
  if (!FindRegisteredProcedure(name)) {
    // Without a routine the text itself is the procedure: its statements must
    // be ones this database runs.
    std::string body;
    ParseProcedureParameters(step.Parsed.Text, &body);
    const auto tokens = tsql::Tokenize(body);
    for (const auto& statement : tsql::ParseBatch(tokens))
      if (!AllowedInBody(statement.Kind)) tsql::NotSupported("this statement inside a procedure");
  }
  driver_->InstallProcedure(name, step.Parsed.Text);
  bodies_.clear();
}

std::shared_ptr<const ProcedureDefinition> Engine::ResolveProcedure(std::string_view name, std::string* bodyText) {
  const std::string base = tsql::ObjectBaseName(name);
  auto registered = FindRegisteredProcedure(base);
  if (registered && registered->System) return registered;
  const auto installed = driver_->InstalledProcedure(base);
  if (!installed) RaiseServerError(2812, Format("Could not find stored procedure '%s'.", base.c_str()));
  if (registered) return registered;
  auto definition = std::make_shared<ProcedureDefinition>();
  definition->Name = base;
  definition->Parameters = ParseProcedureParameters(*installed, bodyText);
  return definition;
}

std::vector<ProcedureParameter> Engine::DescribeProcedure(std::string_view name) {
  RequireOpen();
  std::string body;
  return ResolveProcedure(name, &body)->Parameters;
}

ProcedureResult Engine::CallProcedure(std::string_view name, std::vector<Variant> arguments) {
  RequireOpen();
  std::string body;
  const auto definition = ResolveProcedure(name, &body);
  const auto& parameters = definition->Parameters;
  if (arguments.size() > parameters.size())
    RaiseServerError(8144,
                     Format("Procedure or function %s has too many arguments specified.", definition->Name.c_str()));
  arguments.resize(parameters.size());
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (!arguments[i].IsEmpty()) continue;
    if (!parameters[i].HasDefault)
      RaiseServerError(201, Format("Procedure or function '%s' expects parameter '%s', which was not supplied.",
                                   definition->Name.c_str(), parameters[i].Name.c_str()));
    arguments[i] = parameters[i].Default;
  }

  ProcedureCall call(owner_, *definition, std::move(arguments));
  // The call runs in a savepoint of its own; outside a transaction it begins one.
  const size_t first = levels_.size();
  try {
    if (levels_.empty()) PushLevel("", false, definition->Access != ProcedureAccess::ReadOnly);
    PushLevel("", false, true);
    if (definition->Access == ProcedureAccess::ReadWrite) driver_->SerializeWriters();
  } catch (const EOleException& e) {
    if (levels_.size() > first) RollbackToLevel(first);
    AfterFailure(e);
    throw;
  }
  const size_t work = levels_.size() - 1;
  boundaries_.push_back(work);
  const bool noCount = state_.NoCount;
  int returnValue = 0;
  try {
    returnValue = definition->Routine ? definition->Routine(call) : CallBody(*definition, body, call);
  } catch (...) {
    boundaries_.pop_back();
    state_.NoCount = noCount;
    if (levels_.size() > first) RollbackToLevel(first);
    throw;
  }
  boundaries_.pop_back();
  state_.NoCount = noCount;
  if (levels_.size() > work + 1) {
    const long opened = static_cast<long>(levels_.size() - work - 1);
    RollbackToLevel(first);
    RaiseServerError(266, Format("Transaction count after EXECUTE indicates a mismatching number of BEGIN and COMMIT "
                                 "statements. Previous count = %ld, current count = %ld.",
                                 state_.TranCount, state_.TranCount + opened));
  }
  while (levels_.size() > first) PopLevelCommit();

  ProcedureResult result;
  result.ReturnValue = returnValue;
  result.Arguments = std::move(call.Arguments());
  result.Results = std::move(call.Results());
  return result;
}

int Engine::CallBody(const ProcedureDefinition& definition, const std::string& body, ProcedureCall& call) {
  auto& compiled = bodies_[body];
  if (!compiled || compiled->InUse) compiled = driver_->Compile(body, true);
  auto batch = compiled;
  NamedValues named;
  for (size_t i = 0; i < definition.Parameters.size(); ++i)
    named.emplace_back(definition.Parameters[i].Name, call.Arguments()[i]);
  ResultList out;
  Variant returnValue;
  RunBatch(*batch, {}, &named, out, &returnValue);
  for (auto& item : out.Items) call.Results().push_back(RecordsetOf(std::move(item)));
  return returnValue.IsEmptyOrNull() ? 0 : returnValue.AsInteger();
}

void Engine::PushLevel(std::string name, bool counted, bool writeLock) {
  if (levels_.empty()) {
    driver_->Begin(writeLock);
    levels_.push_back({std::move(name), std::string(), counted});
  } else {
    std::string savepoint = Format("korvane_sp%u", ++savepointCounter_);
    driver_->Savepoint(savepoint);
    levels_.push_back({std::move(name), std::move(savepoint), counted});
  }
  if (counted) ++state_.TranCount;
}

void Engine::PopLevelCommit() {
  const Level& top = levels_.back();
  if (top.Savepoint.empty()) {
    driver_->Commit();
  } else {
    driver_->Release(top.Savepoint);
  }
  if (top.Counted) --state_.TranCount;
  levels_.pop_back();
}

void Engine::RollbackToLevel(size_t index) {
  if (index >= levels_.size()) return;
  if (levels_[index].Savepoint.empty()) {
    driver_->Rollback();
    levels_.clear();
  } else {
    driver_->RollbackTo(levels_[index].Savepoint);
    driver_->Release(levels_[index].Savepoint);
    levels_.resize(index);
  }
  state_.TranCount = 0;
  for (const auto& level : levels_)
    if (level.Counted) ++state_.TranCount;
}

size_t Engine::InnermostBoundary() const { return boundaries_.empty() ? 0 : boundaries_.back() + 1; }

long Engine::BeginTransaction(const std::string& name) {
  RequireOpen();
  SyncWithDatabase();
  try {
    PushLevel(name, true, true);
  } catch (const EOleException& e) {
    AfterFailure(e);
    throw;
  }
  return state_.TranCount;
}

void Engine::CommitTransaction() {
  RequireOpen();
  SyncWithDatabase();
  if (levels_.size() <= InnermostBoundary() || !levels_.back().Counted)
    RaiseServerError(3902, "The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.");
  try {
    PopLevelCommit();
  } catch (const EOleException& e) {
    AfterFailure(e);
    throw;
  }
}

void Engine::RollbackInnermost() {
  RequireOpen();
  SyncWithDatabase();
  if (levels_.size() <= InnermostBoundary() || !levels_.back().Counted)
    RaiseServerError(3903, "The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION.");
  RollbackToLevel(levels_.size() - 1);
}

void Engine::RollbackTransaction(const std::string& name) {
  RequireOpen();
  SyncWithDatabase();
  const size_t floor = InnermostBoundary();
  if (levels_.size() <= floor)
    RaiseServerError(3903, "The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION.");
  if (name.empty()) {
    RollbackToLevel(floor);
    return;
  }
  for (size_t i = levels_.size(); i-- > floor;) {
    if (levels_[i].Counted && AsciiSameText(levels_[i].Name, name)) {
      RollbackToLevel(i);
      return;
    }
  }
  RaiseServerError(6401,
                   Format("Cannot roll back %s. No transaction or savepoint of that name was found.", name.c_str()));
}

void Engine::RollbackProcedureWork() {
  RequireOpen();
  if (boundaries_.empty()) return;
  const size_t work = boundaries_.back();
  if (work >= levels_.size()) return;
  if (levels_.size() > work + 1) RollbackToLevel(work + 1);
  driver_->RollbackTo(levels_[work].Savepoint);
}

// CREATE|ALTER PROC[EDURE] name [;n] [(] @p type [(n)] [= default] [OUTPUT] , ... [)] [WITH ...] AS body
std::vector<ProcedureParameter> ParseProcedureParameters(std::string_view createText, std::string* body) {
  using tsql::IsPunct;
  using tsql::IsWord;
  using tsql::TokenKind;
  const auto tokens = tsql::Tokenize(createText);
  std::vector<size_t> sig;
  for (size_t i = 0; i < tokens.size(); ++i)
    if (tsql::IsSignificant(tokens[i])) sig.push_back(i);
  auto at = [&](size_t s) -> const tsql::Token& { return tokens[sig[s]]; };
  size_t s = 0;
  while (s < sig.size() && !IsWord(at(s), "PROC") && !IsWord(at(s), "PROCEDURE")) ++s;
  ++s;
  // The name, possibly qualified, and a procedure number.
  while (s < sig.size() && (at(s).Kind == TokenKind::Word || at(s).Kind == TokenKind::QuotedId || IsPunct(at(s), ".")))
    ++s;
  if (s < sig.size() && IsPunct(at(s), ";")) s += 2;
  if (s < sig.size() && IsPunct(at(s), "(")) ++s;

  std::vector<ProcedureParameter> parameters;
  while (s < sig.size() && at(s).Kind == TokenKind::Variable) {
    ProcedureParameter p;
    p.Name = std::string(at(s++).Text);
    if (s < sig.size() && IsWord(at(s), "AS")) ++s;
    if (s >= sig.size()) tsql::SyntaxError("Incorrect syntax in the parameter list.");
    const std::string type = AsciiUpperCase(tsql::IdentifierText(at(s++)));
    long size = 0;
    if (s < sig.size() && IsPunct(at(s), "(")) {
      ++s;
      if (s < sig.size()) size = IsWord(at(s), "MAX") ? 2147483647 : std::atol(std::string(at(s).Text).c_str());
      while (s < sig.size() && !IsPunct(at(s), ")")) ++s;
      ++s;
    }
    struct TypeRow {
      std::string_view Name;
      DataTypeEnum Type;
      long Size;
    };
    static constexpr TypeRow kTypes[] = {
        {"INT", adInteger, 4},
        {"INTEGER", adInteger, 4},
        {"SMALLINT", adSmallInt, 2},
        {"TINYINT", adUnsignedTinyInt, 1},
        {"BIGINT", adBigInt, 8},
        {"BIT", adBoolean, 2},
        {"FLOAT", adDouble, 8},
        {"REAL", adSingle, 4},
        {"MONEY", adCurrency, 8},
        {"DATETIME", adDBTimeStamp, 16},
        {"SMALLDATETIME", adDBTimeStamp, 16},
        {"CHAR", adChar, 1},
        {"VARCHAR", adVarChar, 1},
        {"NCHAR", adWChar, 1},
        {"NVARCHAR", adVarWChar, 1},
        {"TEXT", adLongVarChar, 2147483647},
        {"NTEXT", adLongVarWChar, 1073741823},
        {"IMAGE", adLongVarBinary, 2147483647},
        {"VARBINARY", adVarBinary, 1},
        {"BINARY", adBinary, 1},
        {"DECIMAL", adNumeric, 19},
        {"NUMERIC", adNumeric, 19},
        {"UNIQUEIDENTIFIER", adGUID, 16},
    };
    p.Type = adVariant;
    p.Size = size;
    for (const auto& row : kTypes)
      if (row.Name == type) {
        p.Type = row.Type;
        if (size == 0) p.Size = row.Size;
      }
    if (s < sig.size() && IsWord(at(s), "VARYING")) ++s;
    if (s < sig.size() && IsPunct(at(s), "=")) {
      ++s;
      bool negative = false;
      if (s < sig.size() && IsPunct(at(s), "-")) {
        negative = true;
        ++s;
      }
      if (s >= sig.size()) tsql::SyntaxError("Incorrect syntax in a parameter default.");
      const auto& value = at(s++);
      p.HasDefault = true;
      if (value.Kind == TokenKind::String || value.Kind == TokenKind::NString) {
        p.Default = Variant(tsql::StringValue(value));
      } else if (value.Kind == TokenKind::Number) {
        p.Default = Variant(std::string(negative ? "-" : "") + std::string(value.Text));
        p.Default = value.Text.find('.') == std::string_view::npos ? Variant(p.Default.AsInt64())
                                                                   : Variant(p.Default.AsDouble());
      } else {
        p.Default = Variant::Null();
      }
    }
    while (s < sig.size() && (IsWord(at(s), "OUTPUT") || IsWord(at(s), "OUT") || IsWord(at(s), "READONLY"))) {
      if (!IsWord(at(s), "READONLY")) p.Direction = adParamInputOutput;
      ++s;
    }
    parameters.push_back(std::move(p));
    if (s < sig.size() && IsPunct(at(s), ",")) ++s;
  }
  if (s < sig.size() && IsPunct(at(s), ")")) ++s;
  while (s < sig.size() && !IsWord(at(s), "AS")) ++s;
  if (s >= sig.size()) tsql::SyntaxError("Incorrect syntax: a procedure's text follows AS.");
  if (body) {
    const auto& as = at(s).Text;
    *body = std::string(as.data() + as.size(), createText.data() + createText.size() - (as.data() + as.size()));
  }
  return parameters;
}

}  // namespace korvane::ado::detail
