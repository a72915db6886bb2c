// Stored-procedure calls with positional parameters, and identity values.
#include "database/procedure_command.h"
#include "database/db_connection.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/core/trace.h"
#include "platform/ado/command.h"
#include "platform/ado/connection.h"
#include "platform/ado/field.h"
#include "platform/ado/parameter.h"
#include "platform/ado/recordset.h"

namespace korvane {

namespace {

constexpr std::int32_t kNoValue = -1;

// An input parameter typed by the value it carries.
std::shared_ptr<ado::Parameter> InputParameter(ado::Command& command, const Variant& value) {
  ado::DataTypeEnum type = ado::adEmpty;
  long size = 0;
  switch (value.Type()) {
    case VarType::SmallInt:
      type = ado::adSmallInt;
      break;
    case VarType::Integer:
      type = ado::adInteger;
      break;
    case VarType::Single:
      type = ado::adSingle;
      break;
    case VarType::Double:
      type = ado::adDouble;
      break;
    case VarType::Currency:
      type = ado::adCurrency;
      break;
    case VarType::Date:
      type = ado::adDBTimeStamp;
      break;
    case VarType::String:
      type = ado::adVarChar;
      size = static_cast<long>(value.AsString().size()) + 1;
      break;
    case VarType::Boolean:
      type = ado::adBoolean;
      break;
    case VarType::Byte:
      type = ado::adUnsignedTinyInt;
      break;
    case VarType::ByteArray:
      type = ado::adVarBinary;
      size = static_cast<long>(value.AsBytes().size());
      break;
    default:
      break;
  }
  return command.CreateParameter("", type, ado::adParamInput, size, value);
}

std::int32_t ReturnValueOf(ado::Command& command) { return command.Parameters().Item(0L).Value().AsInteger(); }

}  // namespace

std::shared_ptr<ado::Command> TQelDBConnection::StoredProcCommand(std::string_view name) {
  return procedure_command::New(ADO(), name);
}

bool TQelDBConnection::ExecuteStoredProc(std::string_view name, const Variant& values, const Variant&,
                                         Variant& result) {
  result = Variant();
  if (values.Type() != VarType::Array) return false;
  const std::string procedure(name);
  std::shared_ptr<ado::Command> command;
  try {
    command = StoredProcCommand(procedure);
    command->Parameters().Append(
        command->CreateParameter(GetReturnValueName(), ado::adInteger, ado::adParamReturnValue, 4, Variant(kNoValue)));
    for (const Variant& value : values.Elements()) command->Parameters().Append(InputParameter(*command, value));
    command->Execute(nullptr, ado::adExecuteNoRecords);
  } catch (...) {
    RaiseChained("DEVONLY ExecuteStoredProc", CurrentExceptionMessage() + " on " + procedure);
  }
  try {
    return ReturnValueOf(*command) != kNoValue;
  } catch (...) {
    RaiseChained("DEVONLY ExecuteStoredProc [AutoID]", CurrentExceptionMessage() + " on " + procedure);
  }
}

bool TQelDBConnection::ExecuteStoredProcInsert(std::string_view name, const Variant& values, std::int32_t& autoId) {
  if (values.Type() != VarType::Array) return false;
  const std::string procedure(name);
  const std::int32_t initial = autoId;
  autoId = kNoValue;
  std::shared_ptr<ado::Command> command;
  try {
    command = StoredProcCommand(procedure);
    ado::Parameters& parameters = command->Parameters();
    const std::vector<Variant>& elements = values.Elements();
    if (providerType_ == kProviderPervasiveSQL) {
      // The procedure's own parameters, filled by position after its return value.
      parameters.Refresh();
      for (std::size_t i = 0; i < elements.size(); ++i) parameters.Item(static_cast<long>(i) + 1).SetValue(elements[i]);
    } else {
      parameters.Append(
          command->CreateParameter(GetReturnValueName(), ado::adInteger, ado::adParamReturnValue, 4, Variant(initial)));
      for (const Variant& value : elements) parameters.Append(InputParameter(*command, value));
    }
    command->Execute(nullptr, ado::adExecuteNoRecords);
  } catch (...) {
    RaiseChained("DEVONLY ExecuteStoredProcInsert", CurrentExceptionMessage() + " on " + procedure);
  }
  try {
    autoId = ReturnValueOf(*command);
  } catch (...) {
    RaiseChained("DEVONLY ExecuteStoredProcInsert [AutoID]", CurrentExceptionMessage() + " on " + procedure);
  }
  return autoId != kNoValue;
}

std::int32_t TQelDBConnection::ExecuteCustomStProc(std::string_view name, std::span<const Variant> values) {
  try {
    auto command = StoredProcCommand(name);
    ado::Parameters& parameters = command->Parameters();
    parameters.Refresh();
    DebugOut(Format("ExecuteCustomStProc %ld Params", parameters.Count()));
    for (std::size_t i = 0; i < values.size(); ++i) parameters.Item(static_cast<long>(i) + 1).SetValue(values[i]);
    command->Execute(nullptr, ado::adExecuteNoRecords);
    const std::int32_t result = ReturnValueOf(*command);
    DebugOut(Format("ExecuteCustomStProc Returns:%d ", result));
    return result;
  } catch (...) {
    RaiseChained("ExecuteCustomStProc");
  }
}

std::int32_t TQelDBConnection::SelectIdentity() {
  try {
    ado::Recordset rows;
    rows.Open("select @@IDENTITY", ADO(), ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdText);
    if (rows.State() != ado::adStateOpen || rows.Eof()) RaiseChained("Unable to return IDENTITY", "No Rows Returned");
    if (rows.Fields().Count() == 0) RaiseChained("Unable to return IDENTITY", "No Fields Returned");
    const Variant value = rows.Fields().Item(0L).Value();
    if (value.IsNull()) RaiseChained("Unable to return IDENTITY", "Nil Returned");
    return value.AsInteger();
  } catch (...) {
    RaiseChained("SelectIdentity");
  }
}

}  // namespace korvane
