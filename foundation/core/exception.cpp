#include "foundation/core/exception.h"

#include "foundation/core/format.h"

#include <cstdarg>
#include <new>
#include <utility>

namespace korvane {

Exception::Exception(std::string message) : message_(std::move(message)) {}
Exception::~Exception() = default;
const char* Exception::what() const noexcept { return message_.c_str(); }

KORVANE_DEFINE_EXCEPTION(EConvertError);
KORVANE_DEFINE_EXCEPTION(EIntfCastError);
KORVANE_DEFINE_EXCEPTION(ERangeError);

EInOutError::EInOutError(std::string message, int errorCode) : Exception(std::move(message)), errorCode_(errorCode) {}
EInOutError::~EInOutError() = default;

std::string ChainMessage(std::string_view operation, std::string_view inner) {
  std::string result;
  result.reserve(operation.size() + inner.size() + 3);
  result.append(operation).append(" [").append(inner).append("]");
  return result;
}

void RaiseChained(std::string_view operation, std::string_view inner) {
  throw Exception(ChainMessage(operation, inner));
}

void RaiseChained(std::string_view operation) { RaiseChained(operation, CurrentExceptionMessage()); }

void RaiseFormat(const char* pattern, ...) {
  va_list args;
  va_start(args, pattern);
  std::string message = FormatV(pattern, args);
  va_end(args);
  throw Exception(std::move(message));
}

std::string CurrentExceptionMessage() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown exception";
  }
}

HRESULT CurrentExceptionResult() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

}  // namespace korvane
