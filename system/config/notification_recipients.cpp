// Whether a recipient receives an employee's events, and the list's own
// reordering operations (out-of-range indexes change nothing).
#include "system/config/notification_recipients_classes.h"

#include <algorithm>

#include "system/config/tagged_contents_intf.h"
#include "system/config/workgroup_sets_intf.h"

namespace korvane {

namespace {

bool AnySetCompatible(const std::shared_ptr<IQelWorkgroupSets>& sets, const TWorkgroupLevels& workgroup,
                      std::int32_t levels) {
  if (!sets) return false;
  std::shared_ptr<IQelWorkgroupSet> set;
  for (std::int32_t i = 0; i < sets->GetCount(); ++i) {
    sets->GetItem(i, set);
    if (set && WorkgroupsCompatible(set->GetWorkgroup(), workgroup, levels)) return true;
  }
  return false;
}

bool Tagged(const std::shared_ptr<IQelTaggedContents>& contents, std::int32_t tag) {
  return tag != 0 && contents && contents->HasTag(tag);
}

}  // namespace

bool TQelNotificationRecipient::IsRecipientFor(std::int32_t fileKey, const TWorkgroupLevels& workgroup,
                                               std::int32_t payClass, std::int32_t levels) {
  levels = std::clamp(levels, 0, static_cast<std::int32_t>(WorkgroupLevelCount));
  const bool included = AnySetCompatible(GetWorkgroupSets(), workgroup, levels) ||
                        Tagged(GetPayClasses(), payClass) || Tagged(GetEmployees(), fileKey);
  if (!included) return false;
  const bool excluded = AnySetCompatible(GetWorkgroupSetsEx(), workgroup, levels) ||
                        Tagged(GetPayClassesEx(), payClass) || Tagged(GetEmployeesEx(), fileKey);
  return !excluded;
}

void TQelNotificationRecipients::Insert(std::int32_t index, const std::shared_ptr<IQelNotificationRecipient>& item) {
  auto& items = state_.Items();
  if (index < 0 || index > static_cast<std::int32_t>(items.size())) return;
  items.insert(items.begin() + index, item);
}

void TQelNotificationRecipients::Exchange(std::int32_t a, std::int32_t b) {
  auto& items = state_.Items();
  const auto count = static_cast<std::int32_t>(items.size());
  if (a < 0 || b < 0 || a >= count || b >= count || a == b) return;
  std::swap(items[static_cast<std::size_t>(a)], items[static_cast<std::size_t>(b)]);
}

void TQelNotificationRecipients::Move(std::int32_t from, std::int32_t to) {
  auto& items = state_.Items();
  const auto count = static_cast<std::int32_t>(items.size());
  if (from < 0 || to < 0 || from >= count || to >= count || from == to) return;
  auto moved = items[static_cast<std::size_t>(from)];
  items.erase(items.begin() + from);
  items.insert(items.begin() + to, std::move(moved));
}

}  // namespace korvane
