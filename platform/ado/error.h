#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/core/api.h"
#include "foundation/core/exception.h"

namespace korvane::ado {

/// One entry of a connection's Errors collection, as a provider reports it.
struct KORVANE_API Error {
  std::int32_t Number = 0;  ///< HRESULT, e.g. 0x80040E14 for an error in a command
  std::string Description;
  std::string Source;
  std::string SQLState;
  std::int32_t NativeError = 0;  ///< the database's own error number (1205: deadlock)
  std::string HelpFile;
  std::int32_t HelpContext = 0;
};

/// The errors of the last failed operation on a connection. A new failure
/// replaces the entries; Clear empties them.
class KORVANE_API Errors {
 public:
  Errors();
  ~Errors();
  long Count() const { return static_cast<long>(entries_.size()); }
  /// Raises EOleException (item not found) for an index outside 0..Count-1.
  const Error& Item(long index) const;
  void Clear() { entries_.clear(); }
  /// Replaces the entries (the layer's own use).
  void Assign(std::vector<Error> entries) { entries_ = std::move(entries); }

 private:
  std::vector<Error> entries_;
};

/// A failed ADO or provider call: the error's description as message, its
/// HRESULT and the provider's native error number. Never carries a password.
class KORVANE_API EOleException : public Exception {
 public:
  explicit EOleException(Error error);
  EOleException(std::string message, std::int32_t errorCode);
  ~EOleException() override;
  std::int32_t ErrorCode() const noexcept { return error_.Number; }
  std::int32_t NativeError() const noexcept { return error_.NativeError; }
  const std::string& Source() const noexcept { return error_.Source; }
  const Error& Details() const noexcept { return error_; }

 private:
  Error error_;
};

// HRESULTs of the errors the layer raises itself.
inline constexpr std::int32_t kErrItemNotFound = static_cast<std::int32_t>(0x800A0CC1);
inline constexpr std::int32_t kErrNoCurrentRecord = static_cast<std::int32_t>(0x800A0BCD);
inline constexpr std::int32_t kErrObjectClosed = static_cast<std::int32_t>(0x800A0E78);
inline constexpr std::int32_t kErrObjectOpen = static_cast<std::int32_t>(0x800A0E79);
inline constexpr std::int32_t kErrProviderNotFound = static_cast<std::int32_t>(0x800A0E7A);
inline constexpr std::int32_t kErrInvalidConnection = static_cast<std::int32_t>(0x800A0E7D);
inline constexpr std::int32_t kErrInvalidArgument = static_cast<std::int32_t>(0x800A0BB9);
inline constexpr std::int32_t kErrFeatureNotAvailable = static_cast<std::int32_t>(0x800A0CB3);
inline constexpr std::int32_t kErrParameterMissing = static_cast<std::int32_t>(0x800A0E7C);
// Provider errors: an error in a command, a constraint broken, anything else.
inline constexpr std::int32_t kErrInCommand = static_cast<std::int32_t>(0x80040E14);
inline constexpr std::int32_t kErrIntegrityViolation = static_cast<std::int32_t>(0x80040E2F);
inline constexpr std::int32_t kErrProviderFailure = static_cast<std::int32_t>(0x80004005);

/// Native error number of a deadlock or a busy database; its text says "deadlock".
inline constexpr std::int32_t kNativeDeadlock = 1205;

/// The one test of a deadlock (or a busy database): the native error 1205,
/// or a server's text that reports one in SQL Server's words ("deadlock",
/// lower case, as a procedure may raise it). The transaction it hit is gone.
KORVANE_API bool IsDeadlock(const Error& error);
KORVANE_API bool IsDeadlock(const EOleException& error);
/// True when an entry of a connection's errors collection is a deadlock.
KORVANE_API bool IsDeadlock(const Errors& errors);
/// True when the exception being handled is a deadlock: an EOleException as
/// above, or an error whose message carries the server's text. Call only
/// inside a catch block.
KORVANE_API bool CurrentExceptionIsDeadlock();

/// Raises what the server raises for a statement it refuses: EOleException
/// with the layer as source, the native error number and its message.
[[noreturn]] KORVANE_API void RaiseServerError(std::int32_t native, const std::string& message,
                                               std::int32_t number = kErrInCommand, const char* sqlState = "42000");

}  // namespace korvane::ado
