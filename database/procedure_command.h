#pragma once
// Building stored-procedure calls on an ADO connection: the command, its
// return value and its text inputs, as the library's own calls make them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/core/variant.h"
#include "platform/ado/command.h"
#include "platform/ado/parameter.h"

namespace korvane::procedure_command {

/// What a return value reads before the procedure has set it.
inline constexpr std::int32_t kNoValue = -1;

/// A stored-procedure command of that name on the connection.
inline std::shared_ptr<ado::Command> New(const std::shared_ptr<ado::Connection>& connection, std::string_view name) {
  auto command = std::make_shared<ado::Command>();
  command->SetActiveConnection(connection);
  command->SetCommandText(std::string(name));
  command->SetCommandType(ado::adCmdStoredProc);
  return command;
}

/// The integer return value, first of the parameters.
inline void AddReturnValue(ado::Command& command, std::string_view name) {
  command.Parameters().Append(
      command.CreateParameter(std::string(name), ado::adInteger, ado::adParamReturnValue, 4, Variant(kNoValue)));
}

/// A varchar input of the text's length + 1.
inline void AddText(ado::Command& command, const char* name, std::string_view text) {
  command.Parameters().Append(command.CreateParameter(name, ado::adVarChar, ado::adParamInput,
                                                      static_cast<long>(text.size()) + 1, Variant(std::string(text))));
}

/// The return value, kNoValue when the procedure set none.
inline std::int32_t ReturnValueOf(ado::Command& command) {
  const Variant& value = command.Parameters().Item(0L).Value();
  return value.IsEmptyOrNull() ? kNoValue : value.AsInteger();
}

}  // namespace korvane::procedure_command
