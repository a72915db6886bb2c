#include "foundation/loaders/ben_modification.h"

#include <utility>

namespace korvane {

IQelBenModificationEntry::~IQelBenModificationEntry() = default;
IQelBenModificationList::~IQelBenModificationList() = default;

TQelBenModificationEntry::TQelBenModificationEntry(std::int32_t benefitNumber, std::int32_t modificationCode,
                                                   float amount, TDateTime date)
    : benefitNumber_(benefitNumber), modificationCode_(modificationCode), amount_(amount), date_(date) {}
TQelBenModificationEntry::~TQelBenModificationEntry() = default;

std::shared_ptr<IQelBenModificationEntry> TQelBenModificationEntry::CreateObj(std::int32_t benefitNumber,
                                                                              std::int32_t modificationCode,
                                                                              float amount, TDateTime date) {
  return std::make_shared<TQelBenModificationEntry>(benefitNumber, modificationCode, amount, date);
}

std::int32_t TQelBenModificationEntry::GetBenefitNumber() { return benefitNumber_; }
void TQelBenModificationEntry::SetBenefitNumber(std::int32_t benefitNumber) { benefitNumber_ = benefitNumber; }
std::int32_t TQelBenModificationEntry::GetModificationCode() { return modificationCode_; }
void TQelBenModificationEntry::SetModificationCode(std::int32_t modificationCode) {
  modificationCode_ = modificationCode;
}
float TQelBenModificationEntry::GetAmount() { return amount_; }
void TQelBenModificationEntry::SetAmount(float amount) { amount_ = amount; }
TDateTime TQelBenModificationEntry::GetDate() { return date_; }
void TQelBenModificationEntry::SetDate(TDateTime date) { date_ = date; }
std::string TQelBenModificationEntry::GetText() { return text_; }
void TQelBenModificationEntry::SetText(std::string text) { text_ = std::move(text); }
bool TQelBenModificationEntry::GetFlag() { return flag_; }
void TQelBenModificationEntry::SetFlag(bool flag) { flag_ = flag; }

TQelBenModificationList::TQelBenModificationList() = default;
TQelBenModificationList::~TQelBenModificationList() = default;

std::shared_ptr<IQelBenModificationList> TQelBenModificationList::CreateObj() {
  return std::make_shared<TQelBenModificationList>();
}

}  // namespace korvane
