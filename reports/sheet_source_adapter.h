#pragma once
// The report's reading view of a persistent spreadsheet of the configuration
// classes.
#include <memory>

#include "foundation/core/api.h"

namespace korvane {

class ISheetSource;
class IQelPersistentSpreadSheet;

/// A view that reads the sheet as it is at each call; null gives null.
KORVANE_API std::shared_ptr<ISheetSource> SheetSourceOf(const std::shared_ptr<IQelPersistentSpreadSheet>& sheet);

}  // namespace korvane
