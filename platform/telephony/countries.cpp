#include "platform/telephony/tables/countries.h"
#include "platform/telephony/telephony.h"

namespace korvane::telephony {

std::vector<CountryEntry> Countries(std::uint32_t countryId) {
  std::vector<CountryEntry> list;
  for (const auto& row : tables::CountryTable.Rows())
    if (countryId == 0 || static_cast<std::uint32_t>(row.id) == countryId)
      list.push_back({static_cast<std::uint32_t>(row.id), static_cast<std::uint32_t>(row.code), std::string(row.name)});
  return list;
}

}  // namespace korvane::telephony
