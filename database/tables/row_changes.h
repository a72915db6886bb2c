#pragma once
// What the edit managers share: writing the rows added and removed since the
// last save in one transaction, so that a failed save changes nothing.
#include <functional>
#include <string>
#include <string_view>

#include "foundation/core/api.h"
#include "foundation/time/datetime.h"

namespace korvane {

class IQelBaseEntry;
class IQelBaseList;
class IQelDBConnection;

/// Inserts every added row (Insert, which gives it its key) and then deletes
/// every removed row, inside one transaction of the connection; accept runs
/// once the commit has succeeded. A row removed without ever being stored is
/// traced first as "Attempt to remove <kind> <describe(row)> With UniqueID 0",
/// a delete that fails as the same line with " Failed." added (when
/// traceFailedDelete). False, and nothing accepted, when the transaction
/// cannot begin, a step fails or the commit fails; the rows then carry the
/// keys and states they had before, so a retry works. An error rolls back,
/// restores the rows and goes on to the caller. Raises at once, writing
/// nothing, when a row's table works on another connection than the one
/// given (its writes would not belong to the transaction).
KORVANE_API bool SaveRowChanges(IQelDBConnection& connection, IQelBaseList& added, IQelBaseList& removed,
                                std::string_view kind, const std::function<std::string(IQelBaseEntry&)>& describe,
                                bool traceFailedDelete, const std::function<void()>& accept);

/// A date and time in the one fixed form of traces and texts,
/// "yyyy-mm-dd hh:nn:ss.zzz", whatever the regional settings.
KORVANE_API std::string FixedDateTimeText(TDateTime value);

}  // namespace korvane
