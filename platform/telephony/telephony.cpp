#include "platform/telephony/telephony.h"

#include <mutex>

#include "platform/telephony/at_modem_provider.h"

namespace korvane::telephony {

namespace {
std::mutex factoryLock;
LineProviderFactory& Factory() {
  static LineProviderFactory factory;
  return factory;
}
}  // namespace

ILineProvider::~ILineProvider() = default;

std::shared_ptr<ILineProvider> MakeLineProvider() {
  LineProviderFactory factory;
  {
    std::lock_guard guard(factoryLock);
    factory = Factory();
  }
  return factory ? factory() : std::make_shared<AtModemProvider>();
}

LineProviderFactory SetLineProviderFactory(LineProviderFactory factory) {
  std::lock_guard guard(factoryLock);
  std::swap(Factory(), factory);
  return factory;
}

}  // namespace korvane::telephony
