#include "platform/registry/registry_store.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/registry/registry.h"

namespace korvane::win {
namespace {

void CheckText(std::string_view text, bool isName) {
  if (text.find_first_of("\r\n") != std::string_view::npos || (isName && text.find('=') != std::string_view::npos))
    throw std::invalid_argument("registry key, name or value holds a character it cannot keep");
}

}  // namespace

std::string KorvaneHome() {
  if (const char* home = std::getenv("KORVANE_HOME"); home && *home) return home;
  if (const char* user = std::getenv("HOME"); user && *user) return std::string(user) + "/.korvane";
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return std::string(entry->pw_dir) + "/.korvane";
  return ".korvane";
}

std::optional<std::string> MachineRegistry::ReadString(std::string_view key, std::string_view name) {
  const auto opened = RegistryKey::Open(RegistryScope::LocalMachine, key, RegistryAccess::Read);
  if (!opened) return std::nullopt;
  return opened->ReadString(name);
}

std::string MachineRegistry::ReadOrCreateString(std::string_view key, std::string_view name,
                                                const std::function<std::string()>& make) {
  CheckText(key, false);
  CheckText(name, true);
  return CreateStringOnce(RegistryScope::LocalMachine, key, name, [&] {
    std::string value = make();
    CheckText(value, false);
    return value;
  });
}

}  // namespace korvane::win
