#include "platform/ado/command.h"

#include <utility>

#include "platform/ado/connection.h"
#include "platform/ado/engine.h"
#include "platform/ado/error.h"
#include "platform/ado/guard.h"
#include "platform/ado/parameter.h"
#include "platform/ado/recordset.h"
#include "platform/ado/result.h"

namespace korvane::ado {

struct Command::Impl {
  explicit Impl(Command* owner) : parameters(owner) {}
  std::shared_ptr<Connection> connection;
  std::string text;
  CommandTypeEnum type = adCmdUnknown;
  long timeout = 30;
  bool prepared = false;
  ado::Parameters parameters;
  // The batch compiled for the text on the connection; the connection drops it
  // when its schema changes.
  std::vector<Variant> values;  // reused from run to run
  std::weak_ptr<detail::CompiledBatch> compiled;
  std::string compiledText;
  const detail::Engine* compiledBy = nullptr;
};

Command::Command() : impl_(std::make_unique<Impl>(this)) {}
Command::~Command() = default;

const std::shared_ptr<Connection>& Command::ActiveConnection() const { return impl_->connection; }
void Command::SetActiveConnection(std::shared_ptr<Connection> connection) { impl_->connection = std::move(connection); }
const std::string& Command::CommandText() const { return impl_->text; }
void Command::SetCommandText(std::string text) { impl_->text = std::move(text); }
CommandTypeEnum Command::CommandType() const { return impl_->type; }
void Command::SetCommandType(CommandTypeEnum type) { impl_->type = type; }
long Command::CommandTimeout() const { return impl_->timeout; }
void Command::SetCommandTimeout(long seconds) { impl_->timeout = seconds; }
bool Command::Prepared() const { return impl_->prepared; }
void Command::SetPrepared(bool prepared) { impl_->prepared = prepared; }

std::shared_ptr<Parameter> Command::CreateParameter(std::string name, DataTypeEnum type,
                                                    ParameterDirectionEnum direction, long size, Variant value) {
  return std::make_shared<Parameter>(std::move(name), type, direction, size, std::move(value));
}

ado::Parameters& Command::Parameters() { return impl_->parameters; }

std::shared_ptr<Recordset> Command::Execute(long* recordsAffected, long options) {
  if (recordsAffected) *recordsAffected = -1;
  const auto& connection = impl_->connection;
  if (!connection || connection->State() != adStateOpen)
    throw EOleException(
        "The connection cannot be used to perform this operation. It is either closed or invalid in this context.",
        kErrInvalidConnection);
  auto& engine = connection->Engine();
  auto& parameters = impl_->parameters;
  auto results = detail::Guarded(&connection->Errors(), [&]() -> std::shared_ptr<detail::ResultList> {
    engine.Driver().SetBusyTimeout(impl_->timeout);
    const long type = options != adOptionUnspecified && (options & adCmdStoredProc) ? adCmdStoredProc : impl_->type;
    if (type == adCmdStoredProc) {
      // Values go by position; the return value is apart.
      std::vector<Variant> arguments;
      std::vector<long> argumentParameter;
      for (long i = 0; i < parameters.Count(); ++i) {
        const Parameter& p = parameters.Item(i);
        if (p.Direction() == adParamReturnValue) continue;
        arguments.push_back(p.Direction() == adParamOutput ? Variant::Null() : p.CoercedValue());
        argumentParameter.push_back(i);
      }
      auto call = engine.CallProcedure(impl_->text, std::move(arguments));
      for (long i = 0; i < parameters.Count(); ++i) {
        Parameter& p = parameters.Item(i);
        if (p.Direction() == adParamReturnValue) p.SetValue(Variant(call.ReturnValue));
      }
      for (size_t k = 0; k < argumentParameter.size() && k < call.Arguments.size(); ++k) {
        Parameter& p = parameters.Item(argumentParameter[k]);
        if (p.Direction() == adParamOutput || p.Direction() == adParamInputOutput) p.SetValue(call.Arguments[k]);
      }
      auto list = std::make_shared<detail::ResultList>();
      for (const auto& recordset : call.Results) {
        auto items = recordset->Results();
        if (items) list->Items.insert(list->Items.end(), items->Items.begin(), items->Items.end());
      }
      return list;
    }
    auto& values = impl_->values;
    values.clear();
    for (long i = 0; i < parameters.Count(); ++i) {
      const Parameter& p = parameters.Item(i);
      if (p.Direction() != adParamReturnValue) values.push_back(p.CoercedValue());
    }
    if (type == adCmdTable || type == adCmdTableDirect) return engine.Run(impl_->text, type, values, impl_->timeout);
    auto batch = impl_->compiled.lock();
    if (!batch || impl_->compiledBy != &engine || impl_->compiledText != impl_->text) {
      batch = engine.Compile(impl_->text);
      impl_->compiled = batch;
      impl_->compiledText = impl_->text;
      impl_->compiledBy = &engine;
    }
    return engine.ExecuteCompiled(batch, values);
  });
  if (recordsAffected && !results->Items.empty()) *recordsAffected = results->Items.front().RecordsAffected;
  if (options != adOptionUnspecified && (options & adExecuteNoRecords)) return nullptr;
  auto recordset = std::make_shared<Recordset>();
  recordset->SetCursorLocation(connection->CursorLocation());
  recordset->Attach(std::move(results), adOpenForwardOnly, adLockReadOnly);
  return recordset;
}

}  // namespace korvane::ado
