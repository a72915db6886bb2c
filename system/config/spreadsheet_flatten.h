#pragma once
// Flattening of a sheet whose rows nest sub-sheets: one flat sheet whose
// columns are the sheet's followed by those of each nesting depth, and whose
// rows hold the sub-sheets' rows beside their top-level row.
#include <memory>

#include "foundation/core/api.h"

namespace korvane {

class IQelPersistentSpreadSheet;

extern "C" {
/// Result is a new sheet: a copy of source's settings, the header height and
/// column widths scaled by its "XMLSSShrinkRatio", hidden grouping columns and
/// group-total sub-sheets left out. Source gains empty sub-sheet lists only.
/// Failures raise chained as "ReOrg3DPersistentSpreadSheet [...]".
KORVANE_API void ReOrg3DPersistentSpreadSheet(std::shared_ptr<IQelPersistentSpreadSheet>& result,
                                              const std::shared_ptr<IQelPersistentSpreadSheet>& source);
}

}  // namespace korvane
