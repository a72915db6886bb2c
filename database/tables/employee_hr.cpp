// The HR, health-care and transfer-rate tables: what goes beyond their
// columns.
#include "database/tables/employee_hr.h"

#include <string>

#include "database/base_list.h"
#include "database/tables/typed_ops.h"
#include "database/tables/typed_values.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"

namespace korvane {

namespace {

constexpr std::int32_t kCustomCount = 6;

// The digits 0 to 9 of a stored phone number, in order.
std::string DigitsOf(std::string_view text) {
  std::string digits;
  for (const char c : text)
    if (c >= '0' && c <= '9') digits += c;
  return digits;
}

// CUSTOM1 to CUSTOM6; any other index raises rather than reach another column.
std::string CustomColumn(std::int32_t index) {
  if (index < 1 || index > kCustomCount)
    throw Exception(Format("TQelEmpHREntry.Custom [Index %d out of range 1..%d]", index, kCustomCount));
  return "CUSTOM" + std::to_string(index);
}

}  // namespace

// ---- HR ----

std::string TQelEmpHREntry::GetPhone1() { return DigitsOf(typed::GetText(*this, "PHONE1")); }
void TQelEmpHREntry::SetPhone1(std::string_view value) { typed::SetText(*this, "PHONE1", value); }
std::string TQelEmpHREntry::GetPhone2() { return DigitsOf(typed::GetText(*this, "PHONE2")); }
void TQelEmpHREntry::SetPhone2(std::string_view value) { typed::SetText(*this, "PHONE2", value); }
std::string TQelEmpHREntry::GetCustom(std::int32_t index) { return typed::GetText(*this, CustomColumn(index)); }
void TQelEmpHREntry::SetCustom(std::int32_t index, std::string_view value) {
  typed::SetText(*this, CustomColumn(index), value);
}

bool TQelEmpHRTable::FindByOwnerID(std::int32_t ownerId, std::shared_ptr<IQelEmpHREntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::OWNERID, Variant(ownerId)), entry);
}

// The stored text is compared as stored, separators included.
bool TQelEmpHRTable::FindByPhone1(std::string_view phone, std::shared_ptr<IQelEmpHREntry>& entry) {
  return typed::FindFirst(*this, "(" + FieldName(Col::PHONE1) + "=" + typed::QuotedText(phone) + ")", entry);
}

bool TQelEmpHRTable::FindByPhone2(std::string_view phone, std::shared_ptr<IQelEmpHREntry>& entry) {
  return typed::FindFirst(*this, "(" + FieldName(Col::PHONE2) + "=" + typed::QuotedText(phone) + ")", entry);
}

// ---- Health care ----

bool TQelEmpHCTable::FindByFileKey(std::int32_t fileKey, std::shared_ptr<IQelEmpHCEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::FILEKEY, Variant(fileKey)), entry);
}

std::int32_t TQelEmpHCTable::CountByControlGroup(std::int32_t controlGroup) {
  Variant value;
  if (!typed::SelectValue(*this, "IsNull(COUNT(*),0)", typed::EqualsNumber(*this, Col::CONTROLGROUP, controlGroup),
                          value) ||
      value.IsEmptyOrNull())
    return 0;
  return value.AsInteger();
}

// ---- Transfer rates ----

bool TQelEmpTranRatesTable::GetRatesForEmployee(std::int32_t fileKey, std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, typed::Equals(*this, Col::FILEKEY, Variant(fileKey)),
                                               FieldName(Col::DTTMSTAMP) + " DESC", list);
}

bool TQelEmpTranRatesTable::FindByUniqueID(std::int32_t uniqueId, std::shared_ptr<IQelEmpTranRateEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::UNIQUEID, Variant(uniqueId)), entry);
}

}  // namespace korvane
