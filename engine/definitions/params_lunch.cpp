#include "engine/definitions/params_lunch_classes.h"

#include "engine/definitions/guid_lookup.h"
#include "system/config/list_search.h"
#include "system/config/workgroup_sets_intf.h"

namespace korvane {

namespace {

// The first category whose selection value (picked by the member) equals the number.
std::int32_t IndexOfLunchQualifier(TQelLunchCatParams& list, std::int32_t (IQelLunchCatParam::*value)(),
                                   std::int32_t wanted) {
  return config::IndexWhere<IQelLunchCatParam>(list,
                                               [&](IQelLunchCatParam& category) { return (category.*value)() == wanted; });
}

}  // namespace

std::int32_t TQelLunchCatParams::IndexOfGUID(std::string_view guid) {
  return definitions::IndexOfGuid<IQelLunchCatParam>(*this, guid);
}

void TQelLunchCatParams::FindByGUID(std::string_view guid, std::shared_ptr<IQelLunchCatParam>& category) {
  category = definitions::FindByGuid<IQelLunchCatParam>(*this, guid);
}

std::int32_t TQelLunchCatParams::IndexOfDOW(std::int32_t dow) {
  return IndexOfLunchQualifier(*this, &IQelLunchCatParam::GetCatQualDOW, dow);
}

std::int32_t TQelLunchCatParams::IndexOfShiftNum(std::int32_t shiftNum) {
  return IndexOfLunchQualifier(*this, &IQelLunchCatParam::GetCatQualShiftNum, shiftNum);
}

std::int32_t TQelLunchCatParams::IndexOfShiftStyle(std::int32_t shiftStyle) {
  return IndexOfLunchQualifier(*this, &IQelLunchCatParam::GetCatQualShiftStyle, shiftStyle);
}

std::int32_t TQelLunchCatParams::IndexOfSchStyle(std::int32_t schStyle) {
  return IndexOfLunchQualifier(*this, &IQelLunchCatParam::GetCatQualSchStyle, schStyle);
}

// A category's workgroups hold the set when some set of them agrees on every
// level where both are set (0 on either side matches anything).
std::int32_t TQelLunchCatParams::IndexOfWorkgroup(const std::shared_ptr<IQelWorkgroupSet>& set) {
  return config::IndexWhere<IQelLunchCatParam>(*this, [&](IQelLunchCatParam& category) {
    const auto workgroups = category.GetCatQualWorkgroups();
    return workgroups && workgroups->ContainsSet(set);
  });
}

}  // namespace korvane
