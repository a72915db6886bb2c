#include "platform/telephony/telephony.h"

#include <mutex>

#include "platform/telephony/at_modem_provider.h"
#include "platform/telephony/tables/countries.h"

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

std::vector<CountryEntry> Countries(std::uint32_t countryId) {
  std::vector<CountryEntry> list;
  for (const auto& row : tables::CountryTable.Rows())
    if (countryId == 0 || static_cast<std::uint32_t>(row.id) == countryId)
      list.push_back({static_cast<std::uint32_t>(row.id), static_cast<std::uint32_t>(row.code), std::string(row.name)});
  return list;
}

}  // namespace korvane::telephony
