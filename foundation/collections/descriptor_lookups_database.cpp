#include "foundation/collections/descriptor_lookups_database.h"

#include "foundation/tables/database_interface.h"

namespace korvane {

using namespace tables;

std::int32_t MSeriesThresholdFromText(std::string_view deviceText) {
  const auto* row =
      TQelMSERIESVerifyThresholdDefRec.FindText(deviceText, &TQelMSERIESVerifyThresholdDefRecRow::deviceText);
  return row ? row->value : 0;
}

}  // namespace korvane
