#pragma once
#include <memory>

#include "foundation/core/api.h"
#include "foundation/workgroups/workgroup.h"

// The seven-level workgroup value kept in a property bag: one 32-bit integer
// per level named "WG0" (level 1) to "WG6".

namespace korvane {

class IDataRegistryMultiValue;

/// A new bag holding the first n numbers (n taken within 0..7), each sign-
/// extended to 32 bits.
KORVANE_API std::shared_ptr<IDataRegistryMultiValue> WorkgroupToMultiValue(const TWorkgroupLevels& levels, int n);

/// The first n numbers (n taken within 0..7) read from the bag, 0 for an
/// absent or differently typed value; the other levels are 0, and so is every
/// level for no bag. Each number keeps the low 16 bits of its value.
KORVANE_API TWorkgroupLevels WorkgroupFromMultiValue(const std::shared_ptr<IDataRegistryMultiValue>& bag, int n);

}  // namespace korvane
