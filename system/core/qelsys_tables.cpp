// The system object's table accessors: each forwards to the comprehensive
// object's accessor of its table (bindings generated from table_accessors.tbl).
#include "database/tables/complete_intf.h"
#include "database/tables/workgroups_intf.h"
#include "foundation/core/exception.h"
#include "system/core/not_built.h"
#include "system/core/qelsys.h"

namespace korvane {

namespace {
constexpr std::int32_t kStoredLevelsDefault = 3;
constexpr std::int32_t kMostExtraLevels = 4;
}  // namespace

#define KORVANE_TABLE_PLAIN(Accessor, Interface, Getter, Table) \
  void TQelSys::Accessor(std::shared_ptr<Interface>& table) { table = Complete()->Getter(); }
#define KORVANE_TABLE_WG(Accessor, Interface, Getter, Table)   \
  void TQelSys::Accessor(std::shared_ptr<Interface>& table) { \
    auto complete = Complete();                               \
    table = complete->Getter(GetQelExtraWGLevels());          \
  }
#define KORVANE_TABLE_NOT_BUILT(Accessor, Interface, Table) \
  void TQelSys::Accessor(std::shared_ptr<Interface>&) { RaiseNotBuilt(#Accessor); }
#include "system/core/table_accessors_bindings.inc"
#undef KORVANE_TABLE_NOT_BUILT
#undef KORVANE_TABLE_WG
#undef KORVANE_TABLE_PLAIN

void TQelSys::GetQelWGTablesObj(std::shared_ptr<IInterface>&) { RaiseNotBuilt("GetQelWGTablesObj"); }

void TQelSys::GetQelClocksTableObj(std::shared_ptr<IInterface>&) {
  throw Exception("Do Not Call GetQelClocksTableObj");
}

void TQelSys::GetQelWGTableObj(std::int32_t level, std::shared_ptr<IQelWGTable>& table) {
  switch (level) {
    case 1: {
      std::shared_ptr<IQelWGTable> one;
      GetQelWG1TableObj(one);
      table = one;
      return;
    }
#define KORVANE_WG_LEVEL(n)                \
  case n: {                                \
    std::shared_ptr<IQelWG##n##Table> got; \
    GetQelWG##n##TableObj(got);            \
    table = got;                           \
    return;                                \
  }
      KORVANE_WG_LEVEL(2)
      KORVANE_WG_LEVEL(3)
      KORVANE_WG_LEVEL(4)
      KORVANE_WG_LEVEL(5)
      KORVANE_WG_LEVEL(6)
      KORVANE_WG_LEVEL(7)
#undef KORVANE_WG_LEVEL
    default:
      throw Exception("Invalid Request for WGTable");
  }
}

std::int32_t TQelSys::GetQelExtraWGLevels() {
  if (!extraWGLevels_) {
    Variant value;
    GetAppReg("Korvane\\System", 4, "WGLevels", Variant(kStoredLevelsDefault), value);
    std::int32_t extra = value.AsInteger() - kStoredLevelsDefault;
    if (extra < 0 || extra > kMostExtraLevels) extra = 0;  // a stored 8 counts as three levels
    extraWGLevels_ = extra;
  }
  return *extraWGLevels_;
}

void TQelSys::GetEmptyObj(std::shared_ptr<IInterface>& object) { object.reset(); }
void TQelSys::NoOperation() {}

bool TQelSys::GetWGExpiration() { return wgExpiration_; }
void TQelSys::SetWGExpiration(bool on) { wgExpiration_ = on; }
bool TQelSys::GetWGFactors() { return wgFactors_; }
void TQelSys::SetWGFactors(bool on) { wgFactors_ = on; }
std::int32_t TQelSys::GetWGExpirationDays2Live() { return wgDays2Live_; }
void TQelSys::SetWGExpirationDays2Live(std::int32_t days) { wgDays2Live_ = days; }

}  // namespace korvane
