#include "engine/definitions/params_premium_classes.h"

#include "engine/definitions/items_intf.h"
#include "engine/definitions/guid_lookup.h"
#include "system/config/list_search.h"

namespace korvane {

namespace {

// The first substitution whose "CRef1A" is the designation, or nil.
std::shared_ptr<IQelGenCRef> FirstSubstitution(IQelPremiumClassCat& category, std::int32_t payDes) {
  const auto list = category.GetPayDesSubstList();
  if (!list) return nullptr;
  return config::FirstWhere<IQelGenCRef>(*list, [&](IQelGenCRef& ref) { return ref.GetCRef1A() == payDes; });
}

}  // namespace

std::int32_t TQelPremiumClassCat::SubstitutePayDes(std::int32_t payDes) {
  const auto ref = FirstSubstitution(*this, payDes);
  return ref ? ref->GetCRef1B() : payDes;
}

bool TQelPremiumClassCat::TrySubstitutePayDes(std::int32_t payDes, std::int32_t& substitute) {
  const auto ref = FirstSubstitution(*this, payDes);
  substitute = ref ? ref->GetCRef1B() : -1;
  return ref != nullptr;
}

std::int32_t TQelPremiumClassCats::IndexOfGUID(std::string_view guid) {
  return definitions::IndexOfGuid<IQelPremiumClassCat>(*this, guid);
}

void TQelPremiumClassCats::FindByGUID(std::string_view guid, std::shared_ptr<IQelPremiumClassCat>& category) {
  category = definitions::FindByGuid<IQelPremiumClassCat>(*this, guid);
}

}  // namespace korvane
