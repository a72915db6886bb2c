#include "engine/definitions/day_records_classes.h"
#include "engine/definitions/operations.h"
#include "system/config/list_search.h"
#include "system/config/tagged_contents_intf.h"

namespace korvane {

namespace {
constexpr const char* kUserDataKey = "UserData";
}  // namespace

void TQelTimeCardBenefitAction::GetOperationsText(std::string& text) {
  text = definitions::OperationsText(definitions::RequireLog(GetOperations(), "GetOperationsText"));
}

// Cancelled absences count as well.
bool TQelTimeCardAbsences::HasAbsenceInDopRange(std::int32_t firstDop, std::int32_t lastDop) {
  return config::IndexWhere<IQelTimeCardAbsence>(*this, [&](IQelTimeCardAbsence& absence) {
           return absence.GetDop() >= firstDop && absence.GetDop() <= lastDop;
         }) >= 0;
}

// The note is handed back without being added; the caller adds it when it wants it.
void TQelTimeCardNotes::CreateNote(std::string_view text, std::shared_ptr<IQelTimeCardNote>& note, double refDate) {
  GetQelTimeCardNoteObj(note, nullptr);
  note->SetRefDate(refDate);
  note->SetMemoText(text);
}

std::shared_ptr<IDataRegistryMultiValue> TQelTimeCardDailyTrigger::GetUserData() { return userData_; }

void TQelTimeCardDailyTrigger::SetUserData(const std::shared_ptr<IDataRegistryMultiValue>& userData) {
  userData_ = userData;
}

void TQelTimeCardDailyTrigger::AfterLoad(const std::shared_ptr<IDataRegistryMultiValue>& bag) {
  userData_.reset();
  if (bag) bag->ReadMultiValue(kUserDataKey, userData_);
}

void TQelTimeCardDailyTrigger::AfterStore(IDataRegistryMultiValue& bag) const {
  if (userData_) config::CheckWrite(bag, bag.WriteMultiValue(kUserDataKey, userData_), kUserDataKey);
}

}  // namespace korvane
