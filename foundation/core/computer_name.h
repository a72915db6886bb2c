#pragma once
#include <string>
#include <string_view>

#include "foundation/core/api.h"

namespace korvane {

/// The longest computer name the system writes into a workstation column.
inline constexpr std::size_t kComputerNameMaxBytes = 15;

/// A host name in the form the system records workstations by: the part
/// before the first dot, at most kComputerNameMaxBytes bytes. A name given in
/// full and the name this computer records for itself compare equal after it.
KORVANE_API std::string CutComputerName(std::string_view hostName);

/// This computer's name, cut as above; "Unknown" when the host name cannot be
/// read or is empty.
KORVANE_API std::string ComputerName();

}  // namespace korvane
