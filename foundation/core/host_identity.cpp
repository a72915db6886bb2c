#include "foundation/core/host_identity.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <vector>

#include "foundation/core/exception.h"
#include "foundation/core/guid.h"
#include "foundation/text/text.h"

namespace korvane {

std::string CutComputerName(std::string_view hostName) {
  const auto dot = hostName.find('.');
  if (dot != std::string_view::npos) hostName = hostName.substr(0, dot);
  return std::string(Utf8Cut(hostName, kComputerNameMax));
}

std::string HostName() {
  std::array<char, 256> name{};
  if (::gethostname(name.data(), name.size() - 1) != 0) return "";
  return name.data();
}

std::string ComputerName() {
  std::string cut = CutComputerName(HostName());
  return cut.empty() ? "Unknown" : cut;
}

std::string EffectiveUserName() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_name == nullptr || found->pw_name[0] == '\0')
    return "Unknown";
  return found->pw_name;
}

std::string NewGuidText() { return Guid::New().ToString(); }

}  // namespace korvane
