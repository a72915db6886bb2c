// BENEFITPAYDES, CLASSBENEFITS, PAYCLASSES and PAYDESSUMMS: their queries,
// the default pay class and the numbering of new pay classes.
#include "database/tables/pay_classes.h"

#include <memory>
#include <string>

#include "database/base_list.h"
#include "database/tables/typed_ops.h"
#include "foundation/core/format.h"

namespace korvane {

namespace {

constexpr const char* kNewPayClass = "New Pay Class";

// Every rule-set number of the row set to 1; the last three kinds only when
// asked.
void RuleSetsToOne(IQelPayClassEntry& row, bool withFurtherKinds) {
  for (auto setter :
       {&IQelPayClassEntry::SetLUNCLASS, &IQelPayClassEntry::SetRNDCLASS, &IQelPayClassEntry::SetOVTCLASS,
        &IQelPayClassEntry::SetWHOLCLASS, &IQelPayClassEntry::SetHOLCLASS, &IQelPayClassEntry::SetSCHCLASS,
        &IQelPayClassEntry::SetEXCLASS, &IQelPayClassEntry::SetPAYPERCLASS, &IQelPayClassEntry::SetPAYDESCLASS,
        &IQelPayClassEntry::SetTRANCLASS, &IQelPayClassEntry::SetPRMCLASS, &IQelPayClassEntry::SetRESTCLASS,
        &IQelPayClassEntry::SetSHIFTCLASS, &IQelPayClassEntry::SetONCALLCLASS, &IQelPayClassEntry::SetAUTOPAYCLASS,
        &IQelPayClassEntry::SetACCRUALCLASS, &IQelPayClassEntry::SetJOBCLASS})
    (row.*setter)(1);
  if (!withFurtherKinds) return;
  row.SetCL3CLASS(1);
  row.SetCL4CLASS(1);
  row.SetCL5CLASS(1);
}

}  // namespace

// ---- BENEFITPAYDES ----

bool TQelBenefitPayDesTable::ListForBenefit(std::int32_t benefit, std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, typed::Equals(*this, Col::BENEFIT, Variant(benefit)),
                                               FieldName(Col::PAYDESNUM), list);
}

bool TQelBenefitPayDesTable::ListAll(std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, "", FieldName(Col::BENEFIT) + "," + FieldName(Col::PAYDESNUM),
                                               list);
}

bool TQelBenefitPayDesTable::ListForClassAndBenefit(std::int32_t payClass, std::int32_t benefit,
                                                    std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this,
                                               typed::Equals(*this, Col::BENEFIT, Variant(benefit)) + " and " +
                                                   typed::Equals(*this, Col::CLASS, Variant(payClass)),
                                               FieldName(Col::PAYDESNUM), list);
}

bool TQelBenefitPayDesTable::DeleteForClass(std::int32_t payClass) {
  return DeleteWhere(typed::Equals(*this, Col::CLASS, Variant(payClass)));
}

bool TQelBenefitPayDesTable::ListForClass(std::int32_t payClass, std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, typed::Equals(*this, Col::CLASS, Variant(payClass)),
                                               FieldName(Col::BENEFIT) + "," + FieldName(Col::PAYDESNUM), list);
}

bool TQelBenefitPayDesTable::FindByUniqueID(std::int32_t uniqueId, std::shared_ptr<IQelBenefitPayDesEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::UNIQUEID, Variant(uniqueId)), entry);
}

// ---- CLASSBENEFITS ----

bool TQelClassBenefitsTable::ListForClass(std::int32_t payClass, std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, typed::Equals(*this, Col::CLASS, Variant(payClass)),
                                               FieldName(Col::BENEFIT), list);
}

bool TQelClassBenefitsTable::ReplaceForClass(std::int32_t payClass, IQelBaseList& rows) {
  // The rows go in as they are; a commit that fails answers false.
  return typed::ReplaceRowsInTransaction(*this, typed::Equals(*this, Col::CLASS, Variant(payClass)), rows);
}

bool TQelClassBenefitsTable::ListAll(std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, "", FieldName(Col::CLASS) + "," + FieldName(Col::BENEFIT), list);
}

// ---- PAYCLASSES ----

bool TQelPayClassTable::CreateDefaults() {
  if (!EmptyTable()) return false;
  auto row = NewEntry();
  row->SetPAYCLASSNUM(1);
  row->SetNAME(kNewPayClass);
  RuleSetsToOne(*row, false);
  return row->InsertFast();
}

bool TQelPayClassTable::LoadNames(IQelNameNumberList* names) {
  return LoadNameList(FieldName(Col::NAME), FieldName(Col::PAYCLASSNUM), names, "", FieldName(Col::PAYCLASSNUM));
}

bool TQelPayClassTable::FindByNum(std::int32_t number, std::shared_ptr<IQelPayClassEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::PAYCLASSNUM, Variant(number)), entry);
}

bool TQelPayClassTable::LoadAllByNumber(std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, "", FieldName(Col::PAYCLASSNUM), list);
}

bool TQelPayClassTable::GetMaxNum(std::int32_t& number) {
  return typed::HighestNumber(*this, Col::PAYCLASSNUM, number);
}

std::shared_ptr<IQelPayClassEntry> TQelPayClassTable::NewNamedEntry() {
  auto row = NewEntry();
  row->SetNAME(kNewPayClass);
  row->SetPAYCLASSNUM(1);
  RuleSetsToOne(*row, true);
  std::int32_t highest = 0;
  if (GetMaxNum(highest)) row->SetPAYCLASSNUM(highest + 1);
  return row;
}

std::int32_t TQelPayClassTable::NextPayClassNum() {
  const std::string column = FieldName(Col::PAYCLASSNUM);
  for (std::int32_t number = 1;; ++number) {
    const std::string where = Format("(%s=%d)", column.c_str(), number);
    std::shared_ptr<IQelDBResultSet> rows;
    if (!Select(column, where, rows) || !rows) throw Exception(ChainMessage("NextPayClassNum", where));
    if (rows->RecordCount() < 1) return number;
  }
}

bool TQelPayClassTable::LoadAllByName(std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, "", FieldName(Col::NAME), list);
}

// ---- PAYDESSUMMS ----

bool TQelPayDesSummsTable::LoadAll(std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, "", FieldName(Col::CLASS) + "," + FieldName(Col::DESTPAYDES),
                                               list);
}

bool TQelPayDesSummsTable::FindByUniqueID(std::int32_t uniqueId, std::shared_ptr<IQelPayDesSummsEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::UNIQUEID, Variant(uniqueId)), entry);
}

}  // namespace korvane
