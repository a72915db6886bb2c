// The finders of workgroup sets and assignments: every search walks from the
// first slot and takes the first set whose workgroup is compatible on all
// seven levels (0 on either side matches anything). Empty slots are passed over.
#include "system/config/workgroup_sets_classes.h"

#include "foundation/core/exception.h"

namespace korvane {

namespace {

std::shared_ptr<IQelWorkgroupSet> FirstCompatible(IQelWorkgroupSets& sets, const TWorkgroupLevels& workgroup,
                                                  std::int32_t& index) {
  std::shared_ptr<IQelWorkgroupSet> set;
  for (index = 0; index < sets.GetCount(); ++index) {
    sets.GetItem(index, set);
    if (set && WorkgroupsCompatible(set->GetWorkgroup(), workgroup, WorkgroupLevelCount)) return set;
  }
  index = -1;
  return nullptr;
}

}  // namespace

void TQelWorkgroupSets::FindSetForWorkgroup(const TWorkgroupLevels& workgroup,
                                            std::shared_ptr<IQelWorkgroupSet>& set) {
  std::int32_t index = 0;
  set = FirstCompatible(*this, workgroup, index);
}

std::int32_t TQelWorkgroupSets::IndexOfSet(const std::shared_ptr<IQelWorkgroupSet>& set) {
  if (!set) throw Exception("IndexOfSet: no workgroup set given");
  std::int32_t index = 0;
  FirstCompatible(*this, set->GetWorkgroup(), index);
  return index;
}

bool TQelWorkgroupSets::ContainsSet(const std::shared_ptr<IQelWorkgroupSet>& set) { return IndexOfSet(set) >= 0; }

bool TQelWorkgroupSets::ContainsSetOrEmpty(const std::shared_ptr<IQelWorkgroupSet>& set) {
  return GetCount() == 0 || IndexOfSet(set) >= 0;
}

bool TQelWorkgroupAssignment::MatchesWorkgroup(const TWorkgroupLevels& workgroup) {
  const auto sets = GetQelWorkgroupSets();
  if (!sets) return false;
  std::int32_t index = 0;
  return FirstCompatible(*sets, workgroup, index) != nullptr;
}

}  // namespace korvane
