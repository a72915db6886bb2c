#include "system/security/security_mapping.h"

#include <iterator>


namespace korvane {
namespace {

// Read, write, execute and all masks of the object kinds, by kind.
constexpr win::GenericMapping kObjectKinds[] = {
    {0x120089, 0x120116, 0x1200A0, 0x1F01FF},  // 0 file
    {0x2008D, 0x20002, 0x20170, 0xF01FF},      // 1 service
    {0x20014, 0x20022, 0x20009, 0xF003F},      // 2 service control manager
    {0x20008, 0x20008, 0x20008, 0xF000C},      // 3 printer
    {0x20020, 0x20010, 0x20010, 0xF0030},      // 4 print job
    {0x20002, 0x20003, 0x20002, 0xF0003},      // 5 print server
    {0xF0019, 0x20006, 0xF0019, 0xF003F},      // 6 registry key
    {0x120000, 0x20002, 0x120002, 0x1F0003},   // 7 event
    {0x120000, 0x20002, 0x120002, 0x1F0003},   // 8 semaphore
    {0x120000, 0x20001, 0x120001, 0x1F0001},   // 9 mutex
    {0x120001, 0x20002, 0x120002, 0x1F0003},   // 10 waitable timer
    {0x20006, 0x207F8, 0x20801, 0xF0FFF},      // 11
    {0x20103, 0x2000C, 0x20060, 0xF016F},      // 12
    {0x20303, 0x2001C, 0x20060, 0xF037F},      // 13 window station
    {0x20041, 0x200BE, 0x20100, 0xF01FF},      // 14 desktop
    {0x20008, 0x200E0, 0x20000, 0xF00FF},      // 15 token
};

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

CSecurityCredentialUi::~CSecurityCredentialUi() = default;

void CSecurityCredentialUi::ParseUserName(const std::string& userName, std::string& user, std::string& domain) {
  user.clear();
  domain.clear();
  const auto slash = userName.find('\\');
  if (slash == std::string::npos) {
    user = userName;
    return;
  }
  domain = Trimmed(userName.substr(0, slash));
  user = Trimmed(userName.substr(slash + 1));
}

CSecurityGenericMapping::~CSecurityGenericMapping() = default;

void CSecurityGenericMapping::Assign(const MappingPtr& mapping) {
  auto other = GetInstance<CSecurityGenericMapping>(mapping);
  if (other.get() != this) mapping_ = other->mapping_;
}

std::shared_ptr<CSecurityGenericMapping> CSecurityGenericMapping::NewMapping() {
  return std::make_shared<CSecurityGenericMapping>();
}

std::shared_ptr<CSecurityGenericMapping> CSecurityGenericMapping::MappingForObjectKind(int kind) {
  if (kind < 0 || kind >= static_cast<int>(std::size(kObjectKinds))) RaiseSecurityError(win::kErrorInvalidParameter);
  return MappingFromRaw(kObjectKinds[kind]);
}

std::shared_ptr<CSecurityGenericMapping> CSecurityGenericMapping::MappingFromMasks(std::uint32_t read, std::uint32_t write,
                                                                                   std::uint32_t execute,
                                                                                   std::uint32_t all) {
  return MappingFromRaw({read, write, execute, all});
}

std::shared_ptr<CSecurityGenericMapping> CSecurityGenericMapping::MappingFromRaw(const win::GenericMapping& record) {
  auto mapping = NewMapping();
  mapping->mapping_ = record;
  return mapping;
}

std::shared_ptr<CSecurityGenericMapping> CSecurityGenericMapping::CopyMapping(const MappingPtr& mapping) {
  auto copy = NewMapping();
  copy->Assign(mapping);
  return copy;
}

}  // namespace korvane
