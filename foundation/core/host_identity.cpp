#include "foundation/core/host_identity.h"

#include <pwd.h>
#include <sys/random.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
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

std::string ComputerName() {
  std::array<char, 256> name{};
  if (::gethostname(name.data(), name.size() - 1) != 0 || name[0] == '\0') return "Unknown";
  std::string cut = CutComputerName(name.data());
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

std::string NewGuidText() {
  std::array<std::uint8_t, 16> bytes{};
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw EInOutError("The system's random source cannot be read", errno);
    }
    filled += static_cast<std::size_t>(got);
  }
  // Version 4, variant 10xx, in the platform's byte order of the three first fields.
  Guid guid = Guid::FromBytes(bytes);
  guid.Data3 = static_cast<std::uint16_t>((guid.Data3 & 0x0FFF) | 0x4000);
  guid.Data4[0] = static_cast<std::uint8_t>((guid.Data4[0] & 0x3F) | 0x80);
  return guid.ToString();
}

}  // namespace korvane
