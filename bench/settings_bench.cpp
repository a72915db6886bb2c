// Save and load of a configuration-sized bag: 1,000 entries, some of them
// nested bags with bags inside, in the plain stream and in the container.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "settings/multi_values.h"

namespace korvane {
namespace {

std::shared_ptr<CMultiValues> MakeItem(int index, int depth) {
  auto item = CMultiValues::Create();
  item->WriteString("Description", "Weekly overtime after 40 hours, item " + std::to_string(index));
  item->WriteDWORD("Count", 3);
  item->WriteDouble("Rate", 1.5 * index);
  if (depth > 0) {
    for (int i = 0; i < 3; ++i) item->WriteMultiValue("Item" + std::to_string(i), MakeItem(i, depth - 1));
  }
  return item;
}

std::shared_ptr<CMultiValues> MakeBag() {
  auto bag = CMultiValues::Create();
  bag->WriteDWORD("Count", 950);
  for (int i = 0; i < 950; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 4) {
      case 0: bag->WriteString("Name" + n, "Station " + n + " at the north entrance"); break;
      case 1: bag->WriteDWORD("Flags" + n, static_cast<std::uint32_t>(i * 2654435761u)); break;
      case 2: bag->WriteDouble("Hours" + n, i / 7.0); break;
      default: bag->WriteBoolean("Enabled" + n, i & 1); break;
    }
  }
  for (int i = 0; i < 49; ++i) bag->WriteMultiValue("ToDoItem" + std::to_string(i), MakeItem(i, 2));
  return bag;
}

void Save(benchmark::State& state) {
  const bool compress = state.range(0) != 0;
  auto bag = MakeBag();
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    bag->SaveToBuffer(compress, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bag->TotalSize());
}
BENCHMARK(Save)->Arg(0)->Arg(1)->ArgName("compressed");

void Load(benchmark::State& state) {
  const bool compress = state.range(0) != 0;
  auto source = MakeBag();
  std::vector<std::uint8_t> bytes;
  source->SaveToBuffer(compress, bytes);
  auto bag = CMultiValues::Create();
  for (auto _ : state) {
    if (!bag->LoadFromBuffer(bytes.data(), static_cast<std::uint32_t>(bytes.size()))) state.SkipWithError("load failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * source->TotalSize());
}
BENCHMARK(Load)->Arg(0)->Arg(1)->ArgName("compressed");

// Walking every nested bag down to the leaves, as a configuration load does.
void ReadNested(benchmark::State& state) {
  auto bag = MakeBag();
  for (auto _ : state) {
    for (int i = 0; i < 49; ++i) {
      std::shared_ptr<IDataRegistryMultiValue> item;
      bag->ReadMultiValue("ToDoItem" + std::to_string(i), item);
      for (int j = 0; j < 3; ++j) {
        std::shared_ptr<IDataRegistryMultiValue> child;
        item->ReadMultiValue("Item" + std::to_string(j), child);
        benchmark::DoNotOptimize(child.get());
      }
    }
  }
}
BENCHMARK(ReadNested);

}  // namespace
}  // namespace korvane
