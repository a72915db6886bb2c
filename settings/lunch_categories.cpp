#include "settings/lunch_categories.h"

#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "settings/multi_value.h"

namespace korvane {
namespace {

void Check(RegBool written, IDataRegistryMultiValue& bag, const char* name) {
  if (!written) throw Exception(Format("SaveLunchCategories [%s (%.8x)]", name, bag.GetLastError()));
}

std::int32_t ReadInteger(IDataRegistryMultiValue* bag, const char* name, std::int32_t fallback) {
  if (!bag) return fallback;
  std::uint32_t value = 0;
  bag->ReadDWORD(name, static_cast<std::uint32_t>(fallback), value);
  return static_cast<std::int32_t>(value);
}

bool ReadFlag(IDataRegistryMultiValue* bag, const char* name, bool fallback) {
  if (!bag) return fallback;
  std::uint8_t value = 0;
  bag->ReadBoolean(name, fallback ? 1 : 0, value);
  return value != 0;
}

}  // namespace

std::shared_ptr<IDataRegistryMultiValue> SaveLunchCategories(const TStyleLunCatRec& record) {
  std::shared_ptr<IDataRegistryMultiValue> bag;
  if (const std::uint32_t code = GetRegistryMultiValue(nullptr, 0, bag); code != HDERR_SUCCESS || !bag)
    throw Exception(Format("SaveLunchCategories [GetRegistryMultiValue Error (%.8x).]", code));
  for (int i = 0; i < LunchCategoryCount; ++i) {
    const TLunchCategoryRec& category = record.Categories[static_cast<std::size_t>(i)];
    std::shared_ptr<IDataRegistryMultiValue> nested;
    Check(bag->CreateMultiValue(nullptr, 0, nested), *bag, "CreateMultiValue");
    Check(nested->WriteBoolean("DedLunWhenNoPun", category.DedLunWhenNoPun ? 1 : 0), *nested, "DedLunWhenNoPun");
    const std::pair<const char*, std::int32_t> numbers[] = {
        {"LunSizeBasedOn", category.LunSizeBasedOn},
        {"AutoLunchSize", category.AutoLunchSize},
        {"MinHours", category.MinHours},
        {"Position", category.Position},
        {"PositionFormula", category.PositionFormula},
    };
    for (const auto& [name, value] : numbers)
      Check(nested->WriteDWORD(name, static_cast<std::uint32_t>(value)), *nested, name);
    Check(bag->WriteMultiValue(Format("Lunch%d", i), nested), *bag, "WriteMultiValue");
  }
  return bag;
}

void LoadLunchCategories(const std::shared_ptr<IDataRegistryMultiValue>& bag, TStyleLunCatRec& record) {
  record = TStyleLunCatRec{};
  if (!bag) return;
  for (int i = 0; i < LunchCategoryCount; ++i) {
    std::shared_ptr<IDataRegistryMultiValue> nested;
    bag->ReadMultiValue(Format("Lunch%d", i), nested);
    TLunchCategoryRec& category = record.Categories[static_cast<std::size_t>(i)];
    const TLunchCategoryRec& d = DefaultLunchCategory;
    category.DedLunWhenNoPun = ReadFlag(nested.get(), "DedLunWhenNoPun", d.DedLunWhenNoPun);
    category.LunSizeBasedOn = ReadInteger(nested.get(), "LunSizeBasedOn", d.LunSizeBasedOn);
    category.AutoLunchSize = ReadInteger(nested.get(), "AutoLunchSize", d.AutoLunchSize);
    category.MinHours = ReadInteger(nested.get(), "MinHours", d.MinHours);
    category.Position = ReadInteger(nested.get(), "Position", d.Position);
    category.PositionFormula = ReadInteger(nested.get(), "PositionFormula", d.PositionFormula);
  }
}

}  // namespace korvane
