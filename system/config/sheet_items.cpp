// Incident views' employment-history bag, held as given; exception
// operations: the look-up by exception kind and the six standard operations a
// new editing sheet starts with.
#include <array>
#include <cstdint>

#include "system/config/list_search.h"
#include "system/config/sheet_items_classes.h"

namespace korvane {

namespace {

struct StandardOperation {
  const char* name;
  const char* hint;
  std::int32_t exception;
  std::int32_t performanceMode;
  bool flagged;  // coloured and requiring addressing
};

constexpr std::array<StandardOperation, 6> kStandardOperations{{
    {"Tardy", "Tardy Exception", 2, 1, true},
    {"Left Early", "Left Early Exception", 3, 1, true},
    {"Unscheduled", "Unscheduled Exception", 9, 1, true},
    {"Absent", "Absent Exception", 10, 1, true},
    {"Arrived Early", "Arrived Early Exception", 1, 0, false},
    {"Left Late", "Left Late Exception", 4, 0, false},
}};

constexpr const char* kHistoryKey = "EmplHistProps";
constexpr std::uint32_t kHistorySlot = 3;

}  // namespace

// The bag itself is kept (none when missing) and handed out by the getter:
// callers share it, so a change through it shows in the next store.
void TQelIncidentView::AfterLoad(const std::shared_ptr<IDataRegistryMultiValue>& bag) {
  std::shared_ptr<IDataRegistryMultiValue> history;
  if (bag) bag->ReadMultiValue(kHistoryKey, history);
  SetEmplHistProps(history);
}

void TQelIncidentView::AfterStore(IDataRegistryMultiValue& bag) const {
  if (const auto history = state_.RefAs<IDataRegistryMultiValue>(kHistorySlot))
    config::CheckWrite(bag, bag.WriteMultiValue(kHistoryKey, history), kHistoryKey);
}

void TQelExceptionOperations::FindByException(std::int32_t exception,
                                              std::shared_ptr<IQelExceptionOperation>& item) {
  item = config::FirstWhere<IQelExceptionOperation>(
      *this, [=](IQelExceptionOperation& o) { return o.GetException() == exception; });
}

void TQelExceptionOperations::ResetToDefaults() {
  SetCount(0);
  for (const StandardOperation& standard : kStandardOperations) {
    std::shared_ptr<IQelExceptionOperation> operation;
    TQelExceptionOperation::CreateObj(nullptr, operation);
    operation->SetName(standard.name);
    operation->SetHint(standard.hint);
    operation->SetException(standard.exception);
    operation->SetPerformanceMode(standard.performanceMode);
    if (!standard.flagged) {
      operation->SetApplyBackgroundColor(false);
      operation->SetExceptionRequiresAddressing(false);
    }
    Add(operation, operation);
  }
}

}  // namespace korvane
