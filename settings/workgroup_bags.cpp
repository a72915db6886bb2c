#include "settings/workgroup_bags.h"

#include <algorithm>

#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "settings/multi_value.h"

namespace korvane {

std::shared_ptr<IDataRegistryMultiValue> WorkgroupToMultiValue(const TWorkgroupLevels& levels, int n) {
  std::shared_ptr<IDataRegistryMultiValue> bag;
  if (const std::uint32_t code = GetRegistryMultiValue(nullptr, 0, bag); code != HDERR_SUCCESS || !bag)
    throw Exception(Format("GetRegistryMultiValue Error (%.8x).", code));
  const int count = std::clamp(n, 0, WorkgroupLevelCount);
  for (int i = 0; i < count; ++i) {
    const auto value = static_cast<std::int32_t>(levels[static_cast<std::size_t>(i)]);
    if (!bag->WriteDWORD(Format("WG%d", i), static_cast<std::uint32_t>(value)))
      throw Exception(Format("WorkgroupToMultiValue [WriteDWORD Error (%.8x).]", bag->GetLastError()));
  }
  return bag;
}

TWorkgroupLevels WorkgroupFromMultiValue(const std::shared_ptr<IDataRegistryMultiValue>& bag, int n) {
  TWorkgroupLevels levels{};
  if (!bag) return levels;
  const int count = std::clamp(n, 0, WorkgroupLevelCount);
  for (int i = 0; i < count; ++i) {
    std::uint32_t value = 0;
    bag->ReadDWORD(Format("WG%d", i), 0, value);
    levels[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(value);
  }
  return levels;
}

}  // namespace korvane
