#pragma once
#include "system/security/security_intf.h"

namespace korvane {

enum class DomainSelector { Account = 0, Primary = 1, Builtin = 2 };

/// The process-wide cache of the three domain SIDs behind the identifiers'
/// domain tests; each entry read-only, or none. The cache is filled when the
/// first factory is made and emptied when the last one ends, so it lives while
/// any factory uses it.
KORVANE_API SidPtr CachedDomainSid(DomainSelector selector);

/// Counts a factory in (the first fills the cache) and out (the last empties it).
KORVANE_API void AcquireDomainCache();
KORVANE_API void ReleaseDomainCache();

}  // namespace korvane
