#include "engine/definitions/items_classes.h"

#include "foundation/core/format.h"
#include "system/config/list_search.h"

namespace korvane {

// ---- pay designation properties ----

std::int32_t TQelPayDesignationProps::IndexOfPayDes(std::int32_t payDes) {
  return config::IndexWhere<IQelPayDesignationProp>(
      *this, [&](IQelPayDesignationProp& item) { return item.GetPayDesID() == payDes; });
}

namespace {

// "?<number>" unless an item of that designation gives the text.
template <typename Pick>
std::string DesignationText(TQelPayDesignationProps& list, std::int32_t payDes, Pick&& pick) {
  const auto item = config::FirstWhere<IQelPayDesignationProp>(
      list, [&](IQelPayDesignationProp& prop) { return prop.GetPayDesID() == payDes; });
  return item ? pick(*item) : "?" + std::to_string(payDes);
}

}  // namespace

void TQelPayDesignationProps::GetCaptionOf(std::int32_t payDes, std::string& caption) {
  caption = DesignationText(*this, payDes, [](IQelPayDesignationProp& p) { return p.GetCaption(); });
}

void TQelPayDesignationProps::GetAbbOf(std::int32_t payDes, std::string& abb) {
  abb = DesignationText(*this, payDes, [](IQelPayDesignationProp& p) { return p.GetAbb(); });
}

// ---- premium category zones ----

std::int32_t TQelPrmCatZones::IndexOfDow(std::int32_t dow) {
  return config::IndexWhere<IQelPrmCatZone>(*this, [&](IQelPrmCatZone& zone) { return zone.GetDow() == dow; });
}

void TQelPrmCatZones::FindByDow(std::int32_t dow, std::shared_ptr<IQelPrmCatZone>& zone) {
  zone = config::FirstWhere<IQelPrmCatZone>(*this, [&](IQelPrmCatZone& z) { return z.GetDow() == dow; });
}

void TQelPrmCatZones::GetZonesOfDow(std::int32_t dow, std::shared_ptr<IQelPrmCatZones>& zones) {
  zones = config::CreateAs<IQelPrmCatZones>("PrmCatZones", nullptr);
  std::shared_ptr<IQelPrmCatZone> item, added;
  for (std::int32_t i = 0; i < GetCount(); ++i) {
    GetItem(i, item);
    if (item && item->GetDow() == dow) zones->Add(item, added);  // shared, not copied
  }
}

// ---- cross references and ranges ----

std::int32_t TQelGenCRefs::LookupCRef(std::int32_t value, std::int32_t fallback) {
  const auto item = config::FirstWhere<IQelGenCRef>(
      *this, [&](IQelGenCRef& ref) { return ref.GetCRef1A() <= value && value <= ref.GetCRef1B(); });
  return item ? item->GetCRef2A() : fallback;
}

double TQelGenRange::ApplyMultiplier(double value) { return value * GetMultiplier(); }

}  // namespace korvane
