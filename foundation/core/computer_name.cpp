#include "foundation/core/computer_name.h"

#include <unistd.h>

#include <array>

namespace korvane {

std::string CutComputerName(std::string_view hostName) {
  const std::string_view host = hostName.substr(0, hostName.find('.'));
  return std::string(host.substr(0, kComputerNameMaxBytes));
}

std::string ComputerName() {
  // Host names are at most 255 bytes; the last byte stays a terminator
  // whatever gethostname does with a name that does not fit.
  std::array<char, 256> name{};
  if (::gethostname(name.data(), name.size() - 1) != 0) return "Unknown";
  const std::string cut = CutComputerName(name.data());
  return cut.empty() ? "Unknown" : cut;
}

}  // namespace korvane
