#include "platform/security/policy.h"

#include <sys/random.h>

#include <system_error>
#include <vector>

#include "foundation/core/format.h"
#include "platform/registry/registry_store.h"
#include "platform/security/accounts.h"
#include "platform/security/sid.h"

namespace korvane::win {
namespace {

constexpr const char* kPolicyKey = "SECURITY\\Policy\\Accounts";
constexpr const char* kDomainSidValue = "DomainSid";

void RequireLocal(std::string_view systemName) {
  if (!IsLocalSystem(systemName)) ThrowWinError(kErrorNotSupported);
}

std::string NewDomainSidText() {
  std::uint32_t parts[3];
  if (::getrandom(parts, sizeof parts, 0) != static_cast<ssize_t>(sizeof parts))
    throw std::system_error(errno, std::generic_category(), "getrandom");
  return Format("S-1-5-21-%u-%u-%u", parts[0], parts[1], parts[2]);
}

}  // namespace

Bytes AccountDomainSid() {
  const std::string text = win::MachineRegistry::ReadOrCreateString(kPolicyKey, kDomainSidValue, NewDomainSidText);
  auto sid = SidFromText(text);
  if (!sid || SubAuthorityCount(*sid) != 4) ThrowWinError(kErrorInvalidSid);
  return *sid;
}

PolicyDomain QueryPrimaryDomain(std::string_view systemName) {
  RequireLocal(systemName);
  return PolicyDomain{"WORKGROUP", std::nullopt, {}, {}, Guid{}};
}

PolicyDomain QueryAccountDomain(std::string_view systemName) {
  RequireLocal(systemName);
  return PolicyDomain{LocalHostName(), AccountDomainSid(), {}, {}, Guid{}};
}

std::uint32_t QueryServerRole(std::string_view systemName) {
  RequireLocal(systemName);
  return 3;
}

}  // namespace korvane::win
