#include "platform/ado/error.h"

#include <utility>

#include "foundation/core/format.h"

namespace korvane::ado {

namespace {
constexpr const char* kAdoSource = "ADODB";
constexpr const char* kServerSource = "Korvane SQL";
}  // namespace

Errors::Errors() = default;
Errors::~Errors() = default;

const Error& Errors::Item(long index) const {
  if (index < 0 || index >= Count())
    throw EOleException("Item cannot be found in the collection corresponding to the requested name or ordinal.",
                        kErrItemNotFound);
  return entries_[static_cast<size_t>(index)];
}

EOleException::EOleException(Error error) : Exception(error.Description), error_(std::move(error)) {}

EOleException::EOleException(std::string message, std::int32_t errorCode) : Exception(message) {
  error_.Number = errorCode;
  error_.Description = std::move(message);
  error_.Source = kAdoSource;
}

EOleException::~EOleException() = default;

bool IsDeadlock(const Error& error) {
  return error.NativeError == kNativeDeadlock || error.Description.find("deadlock") != std::string::npos;
}

bool IsDeadlock(const EOleException& error) { return IsDeadlock(error.Details()); }

bool IsDeadlock(const Errors& errors) {
  for (long i = 0; i < errors.Count(); ++i)
    if (IsDeadlock(errors.Item(i))) return true;
  return false;
}

bool CurrentExceptionIsDeadlock() {
  try {
    throw;
  } catch (const EOleException& error) {
    return IsDeadlock(error);
  } catch (const std::exception& error) {
    return std::string_view(error.what()).find("deadlock") != std::string_view::npos;
  } catch (...) {
    return false;
  }
}

void RaiseServerError(std::int32_t native, const std::string& message, std::int32_t number, const char* sqlState) {
  Error error;
  error.Number = number;
  error.Source = kServerSource;
  error.SQLState = sqlState;
  error.NativeError = native;
  error.Description = message;
  throw EOleException(std::move(error));
}

}  // namespace korvane::ado
