#pragma once
#include <span>

#include "foundation/core/api.h"

namespace korvane {

/// The names of the configuration classes' exported factories, sorted; the
/// system object checks that each one is exported.
KORVANE_API std::span<const char* const> ConfigExportNames();

}  // namespace korvane
