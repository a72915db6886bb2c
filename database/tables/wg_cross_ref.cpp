// WGCROSSREF: what goes beyond its columns.
#include "database/tables/wg_cross_ref.h"

#include "database/tables/condition_terms.h"
#include "database/tables/log_support.h"

namespace korvane {

using typed::ListKind;

void TQelWGCrossRefTable::OpenLevels(IQelWGCrossRefEntry& entry) { entry.SetWorkgroup(TWorkgroupLevels{}); }

bool TQelWGCrossRefTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelWGCrossRefEntry>& entry) {
  return typed::FindFirstNotNull(*this, "", typed::EqualsNumber(*this, Col::UNIQUEID, uniqueId), entry);
}

bool TQelWGCrossRefTable::FindByWorkgroup(TWorkgroupLevels workgroup, std::shared_ptr<IQelWGCrossRefEntry>& entry) {
  return typed::FindFirstNotNull(*this, "", typed::WildcardWorkgroupTerms(workgroup, 3 + ExtraWGLevels(), " and "),
                                 entry);
}

void TQelWGCrossRefTable::GetCrossRefList(std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, "", "", "", list, ListKind::Always);
}

void TQelWGCrossRefTable::GetCrossRefListForWorkgroup(TWorkgroupLevels workgroup, std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, "", typed::WildcardWorkgroupTerms(workgroup, 3 + ExtraWGLevels(), " and "), "", list,
                      ListKind::Always);
}

}  // namespace korvane
