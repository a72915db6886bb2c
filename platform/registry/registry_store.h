#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/core/api.h"

namespace korvane::win {

/// The directory that holds the registry files: KORVANE_HOME, else ~/.korvane.
KORVANE_API std::string KorvaneHome();

/// Text values of the machine scope of the registry stand-in (registry.h)
/// under key paths ("SOFTWARE\Korvane\Security"). Every process that shares
/// KorvaneHome() sees the same values.
class KORVANE_API MachineRegistry {
 public:
  /// The value, or none when the key or the value is missing.
  static std::optional<std::string> ReadString(std::string_view key, std::string_view name);

  /// The value when it exists; otherwise makes it with `make`, stores it and
  /// answers it. Two processes that race here both answer the value stored
  /// first. Key, name and value may not hold line breaks, the name no '='
  /// (std::invalid_argument); a file that cannot be written raises
  /// RegistryError.
  static std::string ReadOrCreateString(std::string_view key, std::string_view name,
                                        const std::function<std::string()>& make);
};

}  // namespace korvane::win
