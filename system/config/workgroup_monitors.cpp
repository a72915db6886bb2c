// Finders of workgroup monitors, workgroup items, assemble-workgroup rules and
// performance monitors, and the default grouping of a performance monitor.
#include "system/config/workgroup_monitors_classes.h"

#include "foundation/core/exception.h"
#include "system/config/list_search.h"

namespace korvane {

using config::AppendNew;
using config::CountWhere;
using config::FirstWhere;
using config::ForEach;
using config::IndexWhere;

std::shared_ptr<IInterface> WorkgroupMonitorsOfLevel2() {
  auto monitors = config::CreateAs<IQelWorkgroupMonitors>("WorkgroupMonitors", nullptr);
  std::shared_ptr<IQelWorkgroupMonitor> monitor;
  monitors->CreateItem(nullptr, monitor);
  monitor->SetWGLevel(2);
  monitor->SetName("Level 2");
  std::shared_ptr<IQelWorkgroupMonitor> added;
  monitors->Add(monitor, added);
  return monitors;
}

// ---- workgroup monitors ----

void TQelWorkgroupMonitors::FindByWGLevel(std::int32_t level, std::shared_ptr<IQelWorkgroupMonitor>& monitor) {
  monitor = FirstWhere<IQelWorkgroupMonitor>(*this, [&](IQelWorkgroupMonitor& m) { return m.GetWGLevel() == level; });
}

void TQelWorkgroupMonitors::AddWGLevel(std::int32_t level, std::shared_ptr<IQelWorkgroupMonitor>& monitor) {
  monitor = AppendNew<IQelWorkgroupMonitor>(*this, "WorkgroupMonitor",
                                            [&](IQelWorkgroupMonitor& m) { m.SetWGLevel(level); });
}

std::int32_t TQelWorkgroupMonitors::IndexOfWGLevel(std::int32_t level) {
  return IndexWhere<IQelWorkgroupMonitor>(*this, [&](IQelWorkgroupMonitor& m) { return m.GetWGLevel() == level; });
}

void TQelWorkgroupMonitors::GetByWGLevel(std::int32_t level, std::shared_ptr<IQelWorkgroupMonitor>& monitor) {
  FindByWGLevel(level, monitor);
}

std::int32_t TQelWorkgroupMonitors::GetWGLevelPresentation(std::int32_t level) {
  std::shared_ptr<IQelWorkgroupMonitor> monitor;
  FindByWGLevel(level, monitor);
  return monitor ? monitor->GetPresentation() : 0;
}

TWorkgroupLevels TQelWorkgroupMonitors::GetLevelPresentations() {
  TWorkgroupLevels presentations{};
  ForEach<IQelWorkgroupMonitor>(*this, [&](IQelWorkgroupMonitor& m) {
    const std::int32_t level = m.GetWGLevel();
    // A level outside 1 to 7 has no place in the value.
    if (level >= 1 && level <= WorkgroupLevelCount)
      presentations[static_cast<std::size_t>(level - 1)] = static_cast<std::int16_t>(m.GetPresentation());
  });
  return presentations;
}

// ---- workgroup items ----

namespace {

auto LevelAndNumber(std::int32_t level, std::int32_t wgNum) {
  return [=](IQelWorkgroupItem& item) { return item.GetWGLevel() == level && item.GetWGNum() == wgNum; };
}

}  // namespace

void TQelWorkgroupItems::AddUnique(const std::shared_ptr<IQelWorkgroupItem>& item,
                                   std::shared_ptr<IQelWorkgroupItem>& added) {
  if (!item) throw Exception("AddUnique: no workgroup item given");
  if (ContainsWorkgroup(item->GetWGLevel(), item->GetWGNum())) return;
  Add(item, added);
}

void TQelWorkgroupItems::FindByWGLevel(std::int32_t level, std::shared_ptr<IQelWorkgroupItem>& item) {
  item = FirstWhere<IQelWorkgroupItem>(*this, [&](IQelWorkgroupItem& i) { return i.GetWGLevel() == level; });
}

void TQelWorkgroupItems::AddWGLevel(std::int32_t level, std::shared_ptr<IQelWorkgroupItem>& item) {
  item = AppendNew<IQelWorkgroupItem>(*this, "WorkgroupItem", [&](IQelWorkgroupItem& i) { i.SetWGLevel(level); });
}

std::int32_t TQelWorkgroupItems::IndexOfWorkgroup(std::int32_t level, std::int32_t wgNum) {
  return IndexWhere<IQelWorkgroupItem>(*this, LevelAndNumber(level, wgNum));
}

void TQelWorkgroupItems::FindWorkgroup(std::int32_t level, std::int32_t wgNum,
                                       std::shared_ptr<IQelWorkgroupItem>& item) {
  item = FirstWhere<IQelWorkgroupItem>(*this, LevelAndNumber(level, wgNum));
}

bool TQelWorkgroupItems::ContainsWorkgroup(std::int32_t level, std::int32_t wgNum) {
  return IndexOfWorkgroup(level, wgNum) >= 0;
}

void TQelWorkgroupItems::EnsureWorkgroup(std::int32_t level, std::int32_t wgNum) {
  if (ContainsWorkgroup(level, wgNum)) return;
  AppendNew<IQelWorkgroupItem>(*this, "WorkgroupItem", [&](IQelWorkgroupItem& i) {
    i.SetWGLevel(level);
    i.SetWGNum(wgNum);
  });
}

void TQelWorkgroupItems::EnsureNamedWorkgroup(std::int32_t level, std::int32_t wgNum, std::string_view name,
                                              std::string_view code) {
  if (ContainsWorkgroup(level, wgNum)) return;
  AppendNew<IQelWorkgroupItem>(*this, "WorkgroupItem", [&](IQelWorkgroupItem& i) {
    i.SetWGLevel(level);
    i.SetWGNum(wgNum);
    i.SetName(name);
    i.SetCode(code);
  });
}

std::int32_t TQelWorkgroupItems::CountWGLevel(std::int32_t level) {
  return CountWhere<IQelWorkgroupItem>(*this, [&](IQelWorkgroupItem& i) { return i.GetWGLevel() == level; });
}

bool TQelWorkgroupItems::HasOneUnnumbered(std::int32_t level) {
  return CountWhere<IQelWorkgroupItem>(*this, LevelAndNumber(level, 0)) == 1;
}

void TQelWorkgroupItems::DeleteWGLevel(std::int32_t level) {
  std::shared_ptr<IQelWorkgroupItem> item;
  for (std::int32_t i = GetCount() - 1; i >= 0; --i) {
    GetItem(i, item);
    if (item && item->GetWGLevel() == level) Delete(i);
  }
}

// ---- assemble-workgroup rules and performance monitors ----

void TQelAssembleWorkgroups::FindByWGLevel(std::int32_t level, std::shared_ptr<IQelAssembleWorkgroup>& item) {
  item = FirstWhere<IQelAssembleWorkgroup>(*this, [&](IQelAssembleWorkgroup& a) { return a.GetWGLevel() == level; });
}

void TQelAssembleWorkgroups::AddWGLevel(std::int32_t level, std::shared_ptr<IQelAssembleWorkgroup>& item) {
  item = AppendNew<IQelAssembleWorkgroup>(*this, "AssembleWorkgroup",
                                          [&](IQelAssembleWorkgroup& a) { a.SetWGLevel(level); });
}

std::int32_t TQelEmpPerfMonitors::IndexOfCommand(std::int32_t command) {
  return IndexWhere<IQelEmpPerfMonitor>(*this, [&](IQelEmpPerfMonitor& m) { return m.GetCommand() == command; });
}

}  // namespace korvane
