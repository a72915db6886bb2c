#pragma once
#include <memory>

#include "foundation/core/api.h"

// Copies of time-card records: each copy is a new object from the record's
// factory with every property set from the source through the interfaces,
// so it equals the source and shares no nested object with it.

namespace korvane {

class IQelTimeCardNote;
class IQelTimeCardDailyTrigger;
class IQelTimeCardNotifCond;
class IQelTimeCardSupEdit;
class IQelTimeCardSchedule;

namespace definitions {

KORVANE_API std::shared_ptr<IQelTimeCardNote> CloneTimeCardNote(IQelTimeCardNote& source);
/// The trigger's user data is copied through its saved image; an image that
/// does not load as a bag gives the copy an empty bag and the trace line
/// "GetRegistryMultiValue Error (<code as 8 hex digits>)."
KORVANE_API std::shared_ptr<IQelTimeCardDailyTrigger> CloneTimeCardDailyTrigger(IQelTimeCardDailyTrigger& source);
KORVANE_API std::shared_ptr<IQelTimeCardNotifCond> CloneTimeCardNotifCond(IQelTimeCardNotifCond& source);
/// The two workgroups go into the copy's own workgroup-set objects.
KORVANE_API std::shared_ptr<IQelTimeCardSupEdit> CloneTimeCardSupEdit(IQelTimeCardSupEdit& source);
/// The workgroup goes into the copy's own workgroup-set object.
KORVANE_API std::shared_ptr<IQelTimeCardSchedule> CloneTimeCardSchedule(IQelTimeCardSchedule& source);

}  // namespace definitions
}  // namespace korvane
