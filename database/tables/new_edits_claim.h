#pragma once
// How a taken NEWEDITS entry becomes a row: the claim procedure answers the
// entry's fields by position.
#include "foundation/core/api.h"

namespace korvane {

namespace ado {
class Recordset;
}  // namespace ado

class IQelNewSupEditEntry;

/// Copies the current record's fields into the row by position: 0 the
/// unique id, 1 to 31 the columns up to AUTHOR (WG1 to WG3 at 7 to 9, PREVWG1
/// to PREVWG3 at 10 to 12), then 32 to 39 WG4, PREVWG4 ... WG7, PREVWG7, each
/// only when the record holds a field at that position and it is not Null
/// (an older 32-field record, or levels a database does not use, leave
/// those levels as the row had them).
KORVANE_API void FillNewSupEditFromRecord(IQelNewSupEditEntry& entry, ado::Recordset& rows);

}  // namespace korvane
