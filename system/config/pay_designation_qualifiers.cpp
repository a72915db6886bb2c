// Look-ups and adders of pay-designation qualifiers and mappings and of
// benefit qualifiers. Adders append without looking for the code first.
#include "system/config/pay_designation_qualifiers_classes.h"

#include "system/config/list_search.h"

namespace korvane {

using config::AppendNew;
using config::IndexWhere;

std::int32_t TQelPayDesQualifiers::IndexOfPayDes(std::int32_t payDes) {
  return IndexWhere<IQelPayDesQualifier>(*this, [&](IQelPayDesQualifier& q) { return q.GetPayDes() == payDes; });
}

bool TQelPayDesQualifiers::ContainsPayDes(std::int32_t payDes) { return IndexOfPayDes(payDes) >= 0; }

void TQelPayDesQualifiers::AddPayDes(std::int32_t payDes) {
  AppendNew<IQelPayDesQualifier>(*this, "PayDesQualifier", [&](IQelPayDesQualifier& q) { q.SetPayDes(payDes); });
}

std::int32_t TQelPayDesMappings::IndexOfPayDes(std::int32_t payDes) {
  return IndexWhere<IQelPayDesMapping>(*this, [&](IQelPayDesMapping& m) { return m.GetPayDes() == payDes; });
}

bool TQelPayDesMappings::ContainsPayDes(std::int32_t payDes) { return IndexOfPayDes(payDes) >= 0; }

void TQelPayDesMappings::AddPayDes(std::int32_t payDes) {
  AppendNew<IQelPayDesMapping>(*this, "PayDesMapping", [&](IQelPayDesMapping& m) { m.SetPayDes(payDes); });
}

bool TQelBenefitQualifiers::ContainsBenefit(std::int32_t benefit) {
  return IndexWhere<IQelBenefitQualifier>(*this, [&](IQelBenefitQualifier& q) { return q.GetBenefit() == benefit; }) >=
         0;
}

void TQelBenefitQualifiers::AddBenefit(std::int32_t benefit) {
  AppendNew<IQelBenefitQualifier>(*this, "BenefitQualifier", [&](IQelBenefitQualifier& q) { q.SetBenefit(benefit); });
}

}  // namespace korvane
