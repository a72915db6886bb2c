#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/core/guid.h"
#include "platform/security/win_error.h"

namespace korvane::win {

/// The local security policy of this computer: a workgroup member whose own
/// accounts form the account domain. Another computer raises 50.
struct PolicyDomain {
  std::string name;
  std::optional<Bytes> sid;  // none for a workgroup
  std::string dnsDomainName;
  std::string dnsForestName;
  Guid domainGuid;
};

/// The workgroup the computer belongs to: "WORKGROUP", no SID.
KORVANE_API PolicyDomain QueryPrimaryDomain(std::string_view systemName);
/// The host name and the account domain SID.
KORVANE_API PolicyDomain QueryAccountDomain(std::string_view systemName);
/// The server role of a computer outside a domain: 3.
KORVANE_API std::uint32_t QueryServerRole(std::string_view systemName);

/// The account domain SID S-1-5-21-a-b-c, made from random numbers once and
/// kept in the machine scope of the registry, so that every process sharing
/// KORVANE_HOME has the same.
KORVANE_API Bytes AccountDomainSid();

}  // namespace korvane::win
