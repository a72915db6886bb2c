#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/core/api.h"

// The calculation's operation log kept by level lines and several time-card
// records: a tagged-content list whose tag is an operation code and whose
// content is a detail text.

namespace korvane {

class IQelTaggedContents;

namespace definitions {

/// The display text of an operation code; "?<code>" for a code outside the table.
KORVANE_API std::string OperationCodeText(std::int32_t code);
/// The log as one line: each entry's text, then " (<detail>)" when it has
/// one, joined with ", "; "" for an empty log. Empty slots are passed over.
KORVANE_API std::string OperationsText(IQelTaggedContents& operations);
/// Appends one entry: the code as tag, the detail as content.
KORVANE_API void LogOperation(IQelTaggedContents& operations, std::int32_t code, std::string_view detail);
/// Appends each rule's text to the disabled rules with tag 0.
KORVANE_API void AppendDisabledRules(IQelTaggedContents& disabled, IQelTaggedContents& rules);
/// The list of a record's operation log; raises when the record's log was set to nil.
KORVANE_API IQelTaggedContents& RequireLog(const std::shared_ptr<IQelTaggedContents>& log, const char* owner);

}  // namespace definitions
}  // namespace korvane

namespace korvane::definitions {

/// The object an operation requires; a nil one raises, naming the operation.
KORVANE_API [[noreturn]] void NoObjectGiven(const char* what);
template <typename T>
T& Required(const std::shared_ptr<T>& object, const char* what) {
  if (!object) NoObjectGiven(what);
  return *object;
}

/// GetOperationsText of any record with an operation log.
template <typename Record>
void OperationsTextOf(Record& record, std::string& text) {
  text = OperationsText(RequireLog(record.GetOperations(), "GetOperationsText"));
}

/// Records one operation in the log of any record that has one.
template <typename Record>
void LogOn(Record& record, std::int32_t code, std::string_view detail) {
  LogOperation(RequireLog(record.GetOperations(), "operation log"), code, detail);
}

}  // namespace korvane::definitions
