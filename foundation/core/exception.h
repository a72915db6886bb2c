#pragma once
#include <exception>
#include <string>
#include <string_view>

#include "foundation/core/api.h"
#include "foundation/core/hresult.h"

namespace korvane {

/// Root of every error the system raises. The message is the whole text a user
/// or a log sees; operations that catch and re-raise chain their own name in
/// front of it ("Operation [inner message]", see ChainMessage).
class KORVANE_API Exception : public std::exception {
 public:
  explicit Exception(std::string message);
  ~Exception() override;
  const char* what() const noexcept override;
  const std::string& Message() const noexcept { return message_; }

 private:
  std::string message_;
};

/// Declares an exception class deriving from Base with Base's constructors.
/// Pair it with KORVANE_DEFINE_EXCEPTION in one .cpp so its type information
/// lives in exactly one library.
#define KORVANE_DECLARE_EXCEPTION(Name, Base) \
  class KORVANE_API Name : public Base {      \
   public:                                    \
    using Base::Base;                         \
    ~Name() override;                         \
  }
#define KORVANE_DEFINE_EXCEPTION(Name) Name::~Name() = default

// Stand-ins for the platform's exception kinds that the system relies on.
KORVANE_DECLARE_EXCEPTION(EConvertError, Exception);
KORVANE_DECLARE_EXCEPTION(EIntfCastError, Exception);
/// An index or count outside what a container holds.
KORVANE_DECLARE_EXCEPTION(ERangeError, Exception);

/// A file or device error; carries the operating system's error number.
class KORVANE_API EInOutError : public Exception {
 public:
  EInOutError(std::string message, int errorCode);
  ~EInOutError() override;
  int ErrorCode() const noexcept { return errorCode_; }

 private:
  int errorCode_;
};

/// "Operation [inner]": the bracketed chain every re-raising operation writes.
KORVANE_API std::string ChainMessage(std::string_view operation, std::string_view inner);

/// Raises Exception("operation [inner]").
[[noreturn]] KORVANE_API void RaiseChained(std::string_view operation, std::string_view inner);
/// Raises Exception("operation [message of the exception being handled]");
/// call only inside a catch block.
[[noreturn]] KORVANE_API void RaiseChained(std::string_view operation);
/// Raises Exception with a printf-style message; the compiler checks the
/// pattern against the arguments.
[[noreturn]] KORVANE_API void RaiseFormat(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

/// The message of the exception being handled; call only inside a catch block.
/// Gives "Unknown exception" for a thrown value that is not a std::exception.
KORVANE_API std::string CurrentExceptionMessage();

/// The result code an entry point answers for the exception being handled:
/// E_OUTOFMEMORY when memory ran out, E_UNEXPECTED for anything else. Call
/// only inside a catch block.
KORVANE_API HRESULT CurrentExceptionResult();

}  // namespace korvane
