// REASONS: what goes beyond its columns.
#include "database/tables/reasons.h"

#include <array>
#include <string_view>

#include "database/tables/typed_ops.h"

namespace korvane {

namespace {

// NUM 0 to 9; the leading blank of the first sorts it first by description.
constexpr std::array<std::string_view, 10> kStandardReasons = {
    " [no reason given]",
    "Vehicle",
    "Health",
    "Family",
    "Traffic",
    "School",
    "Supervisor Permission",
    "Own Discresion",
    "Unexcused",
    "Disciplinary Action",
};

}  // namespace

std::int32_t TQelReasonsTable::DefaultNum() {
  std::int32_t max = 0;
  return GetMaxNum(max) ? max + 1 : 1;
}

bool TQelReasonsTable::GetReasonDescr(std::int32_t num, std::string& descr) {
  Variant value;
  if (!typed::SelectValue(*this, FieldName(Col::DESCR), typed::Equals(*this, Col::NUM, Variant(num)), value))
    return false;
  descr = VarToStr(value);
  return true;
}

bool TQelReasonsTable::AddReason(std::int32_t num, std::string_view descr, bool used) {
  std::string known;
  if (GetReasonDescr(num, known)) return false;
  auto entry = NewEntry();
  entry->SetNum(num);
  entry->SetDescr(descr);
  entry->SetUsed(used);
  return entry->InsertFast();
}

bool TQelReasonsTable::LoadReasonNames(IQelNameNumberList* names) {
  return LoadNameList(FieldName(Col::DESCR), FieldName(Col::NUM), names, "", FieldName(Col::DESCR));
}

bool TQelReasonsTable::AlwaysTrue() { return true; }

bool TQelReasonsTable::ResetReasons() {
  if (!EmptyTable()) return false;
  for (std::size_t num = 0; num < kStandardReasons.size(); ++num) {
    auto entry = NewEntry();
    entry->SetNum(static_cast<std::int32_t>(num));
    entry->SetDescr(kStandardReasons[num]);
    entry->SetUsed(false);
    if (!entry->InsertFast()) return false;
  }
  return true;
}

bool TQelReasonsTable::GetReasonList(std::shared_ptr<IQelReasons>& list) {
  return typed::ListWhenSelected<TQelReasons>(*this, "", FieldName(Col::NUM), list);
}

bool TQelReasonsTable::GetMaxNum(std::int32_t& max) {
  max = 0;
  Variant value;
  if (!typed::SelectValue(*this, "MAX(" + FieldName(Col::NUM) + ")", "", value)) return false;
  if (!value.IsEmptyOrNull()) max = value.AsInteger();
  return true;
}

bool TQelReasonsTable::AddNextReason(std::string_view descr, bool used, std::int32_t& num) {
  if (!GetMaxNum(num)) return false;
  ++num;
  auto entry = NewEntry();
  entry->SetNum(num);
  entry->SetDescr(descr);
  entry->SetUsed(used);
  return entry->InsertFast();
}

bool TQelReasonsTable::FindByNum(std::int32_t num, std::shared_ptr<IQelReasonEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::NUM, Variant(num)), entry);
}

bool TQelReasonsTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelReasonEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::UNIQUEID, Variant(uniqueId)), entry);
}

bool TQelReasonsTable::GetReasonListByDescr(std::shared_ptr<IQelReasons>& list) {
  return typed::ListWhenSelected<TQelReasons>(*this, "", FieldName(Col::DESCR), list);
}

}  // namespace korvane
