// The "add new" operations of the automatic schedule and regional rate lists:
// they append a blank item (every value zero, empty or false, no nested
// objects), not one with the defaults a load gives.
#include "system/config/schedules_rates_classes.h"

namespace korvane {

void TQelAutoSchedules::AddNewAutoSchedule(std::shared_ptr<IQelAutoSchedule>& item) {
  auto blank = std::make_shared<TQelAutoSchedule>();
  Add(blank, item);
}

void TQelRegionalRates::AddNewRegionalRate(std::shared_ptr<IQelRegionalRate>& item) {
  auto blank = std::make_shared<TQelRegionalRate>();
  Add(blank, item);
}

}  // namespace korvane
