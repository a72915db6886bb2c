#pragma once
// Who and where this process runs: the computer name and the effective user
// name that rows and locks record, and new GUID texts for rows that need an
// identifier of their own.
#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/core/api.h"

namespace korvane {

/// The longest computer name, in bytes, that stored rows and locks carry.
inline constexpr std::size_t kComputerNameMax = 15;

/// This machine's full host name as the system gives it; "" when it cannot
/// be read. Callers choose their own fallback.
KORVANE_API std::string HostName();
/// A host name cut to a computer name: up to its first dot, at most 15
/// bytes (cut at a UTF-8 boundary); never throws.
KORVANE_API std::string CutComputerName(std::string_view hostName);
/// This machine's computer name (CutComputerName of the host name);
/// "Unknown" only when the host name cannot be read or is empty.
KORVANE_API std::string ComputerName();
/// The name of the effective user of the process; "Unknown" when it cannot
/// be read.
KORVANE_API std::string EffectiveUserName();
/// A new random (version 4) GUID (Guid::New) as the 38-character text
/// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case.
KORVANE_API std::string NewGuidText();

}  // namespace korvane
