#include "platform/dialup/dialup.h"

#include <mutex>

namespace korvane::dialup {

namespace {
std::mutex providerLock;
std::shared_ptr<IDialUpProvider>& Installed() {
  static std::shared_ptr<IDialUpProvider> provider;
  return provider;
}
}  // namespace

IDialUpProvider::~IDialUpProvider() = default;

std::uint32_t LoadDialUpProvider(std::shared_ptr<IDialUpProvider>& provider) {
  std::lock_guard lock(providerLock);
  provider = Installed();
  return provider ? 0 : kErrorNoProvider;
}

std::shared_ptr<IDialUpProvider> SetDialUpProvider(std::shared_ptr<IDialUpProvider> provider) {
  std::lock_guard lock(providerLock);
  std::swap(Installed(), provider);
  return provider;
}

}  // namespace korvane::dialup
