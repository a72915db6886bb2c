// Employee operations' properties beyond plain entries: the workgroup
// look-ups of the add-employee properties and the default monitors and
// personnel data items a bag without them gives.
#include "system/config/employee_properties_classes.h"

#include <array>

#include "system/config/list_search.h"

namespace korvane {

namespace {

/// The item data of the first assignment matching the workgroup, else the
/// selected number.
std::int32_t AssignedFor(const std::shared_ptr<IQelWorkgroupAssignments>& assignments,
                         const TWorkgroupLevels& workgroup, std::int32_t selected) {
  if (!assignments) return selected;
  const auto match = config::FirstWhere<IQelWorkgroupAssignment>(
      *assignments, [&](IQelWorkgroupAssignment& a) { return a.MatchesWorkgroup(workgroup); });
  return match ? match->GetItemData() : selected;
}

/// The personal-information fields of a new sheet: identifier and group.
struct PISField {
  std::int32_t identifier;
  std::int32_t group;
};

constexpr std::array<PISField, 51> kStandardPISFields = {{
    {0, 0},   {1, 1},   {2, 1},   {3, 1},   {4, 1},   {5, 1},   {6, 1},   {7, 1},   {43, 0},  {44, 0},  {8, 1},
    {9, 1},   {10, 1},  {36, 1},  {37, 0},  {38, 0},  {39, 0},  {40, 0},  {41, 0},  {42, 0},  {11, 2},  {12, 2},
    {13, 2},  {14, 2},  {15, 2},  {16, 2},  {17, 2},  {18, 2},  {19, 3},  {20, 3},  {27, 3},  {28, 3},  {29, 3},
    {21, 4},  {22, 4},  {23, 4},  {24, 4},  {25, 4},  {26, 4},  {30, 10}, {31, 10}, {32, 10}, {33, 10}, {34, 10},
    {35, 10}, {45, 0},  {46, 0},  {47, 0},  {48, 0},  {49, 0},  {50, 0},
}};

}  // namespace

// Seven monitors, levels 1 to 7 at positions 0 to 6, each of workgroup 1.
std::shared_ptr<IInterface> SevenLevelMonitors() {
  auto monitors = config::CreateAs<IQelWorkgroupMonitors>("WorkgroupMonitors", nullptr);
  for (std::int32_t level = 1; level <= 7; ++level) {
    auto monitor = config::CreateAs<IQelWorkgroupMonitor>("WorkgroupMonitor", nullptr);
    monitor->SetWGLevel(level);
    monitor->SetWGNum(1);
    monitor->SetPosIndex(level - 1);
    monitor->SetPresentation(1);
    std::shared_ptr<IQelWorkgroupMonitor> added;
    monitors->Add(monitor, added);
  }
  return monitors;
}

// The 51 standard fields, in the list's stored form: the count under
// "EmpPISDataItems" and items "EmpPISDataItem<n>" from 0, each holding its
// field identifier and group; every other value of an item is its default.
std::shared_ptr<IInterface> StandardPISDataItems() {
  const config::BagPtr bag = config::NewBag();
  config::CheckWrite(*bag, bag->WriteDWORD("EmpPISDataItems", kStandardPISFields.size()), "EmpPISDataItems");
  for (std::size_t n = 0; n < kStandardPISFields.size(); ++n) {
    const config::BagPtr item = config::NewBag();
    config::CheckWrite(*item, item->WriteDWORD("ItemIdentifier", static_cast<std::uint32_t>(kStandardPISFields[n].identifier)),
                       "ItemIdentifier");
    config::CheckWrite(*item, item->WriteDWORD("Group", static_cast<std::uint32_t>(kStandardPISFields[n].group)), "Group");
    const std::string name = config::ItemName("EmpPISDataItem", static_cast<std::int64_t>(n), "");
    config::CheckWrite(*bag, bag->WriteMultiValue(name, item), name.c_str());
  }
  return config::CreateObject("EmpPISDataItems", bag);
}

std::int32_t TQelAddEmployeeProperties::PayClassForWorkgroup(TWorkgroupLevels workgroup) {
  return AssignedFor(GetPayClassWorkgroupAssignments(), workgroup, GetPayClassNumber());
}

std::int32_t TQelAddEmployeeProperties::ClkGroupForWorkgroup(TWorkgroupLevels workgroup) {
  return AssignedFor(GetClkGroupWorkgroupAssignments(), workgroup, GetClkGroupNumber());
}

std::int32_t TQelAddEmployeeProperties::SchPattForWorkgroup(TWorkgroupLevels workgroup) {
  return AssignedFor(GetSchPattWorkgroupAssignments(), workgroup, GetSchPattNumber());
}

}  // namespace korvane
