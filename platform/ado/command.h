#pragma once
#include <memory>
#include <string>

#include "foundation/core/api.h"
#include "foundation/core/interface.h"
#include "foundation/core/variant.h"
#include "platform/ado/ado_types.h"

namespace korvane::ado {

class Connection;
class Parameter;
class Parameters;
class Recordset;

/// A statement or stored-procedure call with positional parameters. Text
/// commands mark parameters with "?"; a stored-procedure command names the
/// procedure and binds its parameters by position, the return value (any
/// parameter with adParamReturnValue, named "@RETURN_VALUE" or "RETURN_VALUE"
/// by convention) apart.
class KORVANE_API Command : public IInterface {
 public:
  Command();
  ~Command() override;
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

  const std::shared_ptr<Connection>& ActiveConnection() const;
  void SetActiveConnection(std::shared_ptr<Connection> connection);
  const std::string& CommandText() const;
  void SetCommandText(std::string text);
  CommandTypeEnum CommandType() const;
  void SetCommandType(CommandTypeEnum type);
  /// Seconds a statement may wait for a busy database; 0 waits without end.
  long CommandTimeout() const;
  void SetCommandTimeout(long seconds);
  bool Prepared() const;
  void SetPrepared(bool prepared);

  std::shared_ptr<Parameter> CreateParameter(std::string name = {}, DataTypeEnum type = adEmpty,
                                             ParameterDirectionEnum direction = adParamInput, long size = 0,
                                             Variant value = {});
  ado::Parameters& Parameters();

  /// Runs the command. Output and return-value parameters hold their values
  /// afterwards. With adExecuteNoRecords the result is null; otherwise it is
  /// the first result (a closed recordset when the command answered no rows).
  std::shared_ptr<Recordset> Execute(long* recordsAffected = nullptr, long options = adOptionUnspecified);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace korvane::ado
