// FILEKEYS, BENEFITS, CALLBACKS and SCHEDULESTYLES: what goes beyond their
// columns.
#include "database/tables/file_keys_benefits.h"

#include "database/base_list.h"
#include "database/tables/typed_ops.h"
#include "foundation/time/datetime.h"

namespace korvane {

// ---- FILEKEYS ----

// The database numbers the new key, so workstations issuing keys at once
// never collide.
bool TQelFileKeyTable::IssueFileKey(std::shared_ptr<IQelFileKeyEntry>& entry) {
  entry = NewEntry();
  const TDateTime now = Now();
  entry->SetIssued(now);
  entry->SetPurged(now);
  return entry->Insert();
}

bool TQelFileKeyTable::FindFileKey(std::int32_t fileKey, std::shared_ptr<IQelFileKeyEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::UNIQUEID, Variant(fileKey)), entry);
}

// Does not look whether the key is taken.
bool TQelFileKeyTable::AddFileKey(std::int32_t fileKey, std::shared_ptr<IQelFileKeyEntry>& entry) {
  entry.reset();
  return typed::InsertWithIdentity(*this, [&] {
    entry = NewEntry();
    entry->SetUniqueID(fileKey);
    const TDateTime now = Now();
    entry->SetIssued(now);
    entry->SetPurged(now);
    return entry;
  });
}

// ---- BENEFITS ----

bool TQelBenefitsTable::LoadBenefits(IQelBaseList& list) {
  return typed::AppendSelected(*this, "", FieldName(Col::NUM), list);
}

bool TQelBenefitsTable::FindByNum(std::int32_t num, std::shared_ptr<IQelBenefitEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::NUM, Variant(num)), entry);
}

// ---- CALLBACKS ----

bool TQelCallBacksTable::GetCallbackNames(std::int32_t classNum, std::shared_ptr<IQelCallbackNames>& list) {
  return typed::ListWhenSelected<TQelCallbackNames>(*this, typed::Equals(*this, Col::CLASSNUM, Variant(classNum)),
                                                    FieldName(Col::NUM), list);
}

bool TQelCallBacksTable::GetCallBackList(std::shared_ptr<IQelBaseList>& list) {
  return typed::ListAlways<TQelBaseList>(*this, "", FieldName(Col::NUM), list);
}

bool TQelCallBacksTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelCallBackEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::UNIQUEID, Variant(uniqueId)), entry);
}

// ---- SCHEDULESTYLES ----

bool TQelScheduleStylesTable::GetScheduleStyleList(std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, "", FieldName(Col::NUM), list);
}

}  // namespace korvane
