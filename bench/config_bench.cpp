// Loading and storing 10,000 workgroup assignments (each with one workgroup
// set) through the configuration engine, and the same entries through direct
// bag calls into plain structs: the engine's cost over the bag's own.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "settings/multi_value.h"
#include "system/config/config_engine.h"
#include "system/config/workgroup_sets_intf.h"

namespace {

using korvane::config::BagPtr;
using korvane::config::NewBag;

constexpr int kAssignments = 10000;

BagPtr Sample() {
  std::shared_ptr<korvane::IQelWorkgroupAssignments> list;
  korvane::GetQelWorkgroupAssignmentsObj(list, nullptr);
  for (int i = 0; i < kAssignments; ++i) {
    std::shared_ptr<korvane::IQelWorkgroupAssignment> item, added;
    list->CreateItem(nullptr, item);
    item->SetItemData(i);
    item->SetDescr("assignment " + std::to_string(i));
    std::shared_ptr<korvane::IQelWorkgroupSet> set;
    item->GetQelWorkgroupSets()->CreateItem(nullptr, set);
    set->SetWorkgroup({static_cast<std::int16_t>(i % 100), 2, 3});
    item->GetQelWorkgroupSets()->Add(set);
    list->Add(item, added);
  }
  BagPtr bag;
  list->AsMultiValue(bag);
  return bag;
}

const BagPtr& Shared() {
  static const BagPtr bag = Sample();
  return bag;
}

void EngineLoadStore(benchmark::State& state) {
  for (auto _ : state) {
    std::shared_ptr<korvane::IQelWorkgroupAssignments> list;
    korvane::GetQelWorkgroupAssignmentsObj(list, Shared());
    BagPtr out;
    list->AsMultiValue(out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(EngineLoadStore)->Unit(benchmark::kMillisecond);

struct Assignment {
  std::int32_t itemData = 0;
  std::string descr;
  std::vector<std::array<std::uint16_t, 7>> sets;
};

void DirectLoadStore(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<Assignment> items;
    std::uint32_t count = 0;
    Shared()->ReadDWORD("Count", 0, count);
    for (std::uint32_t i = 0; i < count; ++i) {
      BagPtr item;
      if (!Shared()->ReadMultiValue("WorkgroupAssignment" + std::to_string(i), item)) continue;
      Assignment a;
      std::uint32_t data = 0;
      item->ReadDWORD("ItemData", 0, data);
      a.itemData = static_cast<std::int32_t>(data);
      item->ReadString("Descr", "", 261, a.descr);
      BagPtr sets;
      if (item->ReadMultiValue("QelWorkgroupSets", sets)) {
        std::uint32_t setCount = 0;
        sets->ReadDWORD("Count", 0, setCount);
        for (std::uint32_t s = 0; s < setCount; ++s) {
          BagPtr set;
          if (!sets->ReadMultiValue("WGSet" + std::to_string(s), set)) continue;
          std::array<std::uint16_t, 7> levels{};
          for (int l = 0; l < 7; ++l) set->ReadWord("WG" + std::to_string(l + 1), 0, levels[static_cast<size_t>(l)]);
          a.sets.push_back(levels);
        }
      }
      items.push_back(std::move(a));
    }
    BagPtr out = NewBag();
    out->WriteDWORD("Count", static_cast<std::uint32_t>(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i) {
      BagPtr item = NewBag();
      item->WriteDWORD("ItemData", static_cast<std::uint32_t>(items[i].itemData));
      item->WriteString("Descr", items[i].descr);
      BagPtr sets = NewBag();
      sets->WriteDWORD("Count", static_cast<std::uint32_t>(items[i].sets.size()));
      for (std::size_t s = 0; s < items[i].sets.size(); ++s) {
        BagPtr set = NewBag();
        for (int l = 0; l < 7; ++l) set->WriteWord("WG" + std::to_string(l + 1), items[i].sets[s][static_cast<size_t>(l)]);
        sets->WriteMultiValue("WGSet" + std::to_string(s), set);
      }
      item->WriteMultiValue("QelWorkgroupSets", sets);
      out->WriteMultiValue("WorkgroupAssignment" + std::to_string(i), item);
    }
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(DirectLoadStore)->Unit(benchmark::kMillisecond);

}  // namespace
