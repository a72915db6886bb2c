#pragma once
#include <cstdint>
#include <string_view>

#include "foundation/core/api.h"
#include "foundation/core/exception.h"

namespace korvane {

// Result codes shared by every object of the settings store. Objects keep the
// code of their last operation (GetLastError); exports that create objects
// return it. Callers log these numbers, so they never change.
inline constexpr std::uint32_t HDERR_SUCCESS = 0;
inline constexpr std::uint32_t HDERR_BUFFER_TOO_SMALL = 1;  // size out-parameters give the size needed
inline constexpr std::uint32_t HDERR_PATH_NOT_FOUND = 2;
inline constexpr std::uint32_t HDERR_INDEX_OUT_OF_RANGE = 3;
inline constexpr std::uint32_t HDERR_INVALID_PATH = 4;   // name used by the settings procedures
inline constexpr std::uint32_t HDERR_OUT_OF_MEMORY = 4;  // the same code inside the library
inline constexpr std::uint32_t HDERR_UNEXPECTED = 5;
inline constexpr std::uint32_t HDERR_INVALID_KEY = 6;
inline constexpr std::uint32_t HDERR_INVALID_KEY_NAME = 7;
inline constexpr std::uint32_t HDERR_NOT_SUPPORTED = 8;
inline constexpr std::uint32_t HDERR_DATA_INCONSISTENT = 9;
inline constexpr std::uint32_t HDERR_KEY_EXISTS = 10;
inline constexpr std::uint32_t HDERR_UNKNOWN_ROW_KIND = 11;
inline constexpr std::uint32_t HDERR_KEY_NOT_FOUND = 12;
inline constexpr std::uint32_t HDERR_VALUE_NOT_FOUND = 13;
inline constexpr std::uint32_t HDERR_NAME_EXISTS = 14;
inline constexpr std::uint32_t HDERR_KEY_TOO_LONG = 15;
inline constexpr std::uint32_t HDERR_VALUE_TOO_LARGE = 16;
inline constexpr std::uint32_t HDERR_NO_FIELD_LIST = 17;
inline constexpr std::uint32_t HDERR_INVALID_ARGUMENT = 18;
inline constexpr std::uint32_t HDERR_FIELD_UNREADABLE = 19;
inline constexpr std::uint32_t HDERR_NOTHING_TO_ENUMERATE = 20;
inline constexpr std::uint32_t HDERR_INTERFACE_NOT_SUPPORTED = 21;
inline constexpr std::uint32_t HDERR_NOT_MULTIVALUE = 22;
inline constexpr std::uint32_t HDERR_KERNEL_OBJECT = 23;
inline constexpr std::uint32_t HDERR_ALREADY_EXISTS = 24;  // the call still succeeds
inline constexpr std::uint32_t HDERR_REGISTRY_CALL = 25;
inline constexpr std::uint32_t HDERR_DATABASE = 0x80000001u;

/// Carries a settings-store code from a deep routine to the operation or export
/// that turns it into a last error or a result. The message is always
/// "EDataRegistry"; the code is the detail.
class KORVANE_API EDataRegistry : public Exception {
 public:
  explicit EDataRegistry(std::uint32_t code);
  ~EDataRegistry() override;
  std::uint32_t Code() const noexcept { return code_; }

 private:
  std::uint32_t code_;
};

/// The code for the exception being handled; call only inside a catch block.
/// EDataRegistry gives its own code, out of memory 4, anything else 5.
KORVANE_API std::uint32_t CurrentExceptionCode() noexcept;

/// Traces "label: message of the exception being handled" (DebugOut adds the
/// thread id); call only inside a catch block. Never throws.
KORVANE_API void TraceCurrentException(std::string_view label) noexcept;

}  // namespace korvane
