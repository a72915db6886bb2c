// VERSIONCONTROL: what goes beyond its columns.
#include "database/tables/processes_events_versions.h"

#include "database/tables/typed_ops.h"

namespace korvane {

std::int32_t TQelVersionTable::GetHighestVersion() {
  std::int32_t version = -1;
  try {
    if (!TableExists()) return version;
    version = 0;
    Variant highest;
    if (typed::SelectValue(*this, "MAX(" + FieldName(Col::DBVERSION) + ")", "", highest) && !highest.IsEmptyOrNull())
      version = highest.AsInteger();
  } catch (...) {
    // Never raises: a version that cannot be read is the answer reached so far.
  }
  return version;
}

}  // namespace korvane
