#include "system/security/security_domains.h"

#include <mutex>

#include "platform/security/policy.h"
#include "platform/security/sid.h"
#include "system/security/security_sid.h"

namespace korvane {
namespace {

struct DomainCache {
  std::mutex mutex;
  int users = 0;
  SidPtr sids[3];
};

DomainCache& Cache() {
  static DomainCache* cache = new DomainCache;  // used by factories ending at exit
  return *cache;
}

// Fills the cache from the local policy; a step that fails leaves its entry
// empty and raises nothing.
void Fill(DomainCache& cache) {
  for (auto& sid : cache.sids) sid.reset();
  try {
    const auto primary = win::QueryPrimaryDomain({});
    if (primary.sid) cache.sids[static_cast<int>(DomainSelector::Primary)] = CSecuritySid::FromRawSidReadOnly(*primary.sid);
  } catch (const std::exception&) {
  }
  try {
    const auto account = win::QueryAccountDomain({});
    if (account.sid) cache.sids[static_cast<int>(DomainSelector::Account)] = CSecuritySid::FromRawSidReadOnly(*account.sid);
  } catch (const std::exception&) {
  }
  constexpr std::uint32_t builtin[] = {32};
  cache.sids[static_cast<int>(DomainSelector::Builtin)] = CSecuritySid::FromAuthorityReadOnly(win::kNtAuthority, builtin);
}

}  // namespace

SidPtr CachedDomainSid(DomainSelector selector) {
  auto& cache = Cache();
  std::lock_guard lock(cache.mutex);
  const int index = static_cast<int>(selector);
  return index >= 0 && index < 3 ? cache.sids[index] : nullptr;
}

void AcquireDomainCache() {
  auto& cache = Cache();
  std::lock_guard lock(cache.mutex);
  if (cache.users++ == 0) Fill(cache);
}

void ReleaseDomainCache() {
  auto& cache = Cache();
  std::lock_guard lock(cache.mutex);
  if (cache.users > 0 && --cache.users == 0)
    for (auto& sid : cache.sids) sid.reset();
}

}  // namespace korvane
