// PAYDESIGNATIONS and BADGES: designations by number, the default set, the
// packed record of a designation, and the badge numbers to propose.
#include "database/tables/pay_des_badges.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "database/base_list.h"
#include "database/btrieve_pack.h"
#include "database/db_connection_intf.h"
#include "database/result_set_intf.h"
#include "database/schema_data.h"
#include "database/schema_defs.h"
#include "database/tables/typed_ops.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"

namespace korvane {

namespace {

constexpr std::int32_t kDefaultPayDesignations = 99;
constexpr std::int32_t kPackedPayDesFields = 9;

// The status bits of a badge list and the status each selects, in order.
constexpr std::array<std::int32_t, 4> kBadgeStatusOfBit{0, 1, 2, 3};

// The single value of a statement; false when it fails or gives no value.
bool StatementValue(IQelDBTable& table, const std::string& sql, Variant& value) {
  std::shared_ptr<IQelDBResultSet> rows;
  return table.ExecuteAndGetResultSet(sql, rows) && typed::FirstValue(rows, value) && !value.IsNull();
}

}  // namespace

// ---- PAYDESIGNATIONS ----

// The values are taken by column name: a row made here carries no UNIQUEID
// field in its record, and its other fields need not stand in schema order.
bool TQelPayDesEntry::CopyToBuffer(std::span<std::uint8_t> buffer) {
  if (buffer.data() == nullptr) return false;
  const std::span<const TQelDBFieldDefRec> definitions(schema::PAYDESIGNATIONS().FieldDefs.data(), kPackedPayDesFields);
  auto record = GetRecord();
  std::vector<Variant> values;
  for (const TQelDBFieldDefRec& definition : definitions) {
    std::shared_ptr<IQelDBField> field;
    if (record) record->FindFieldQuiet(definition.Name, field);
    if (field)
      values.push_back(field->GetValue());
    else if (&definition == &definitions.front())
      values.push_back(Variant(GetUniqueID()));
    else
      values.emplace_back();
  }
  PackBtrieveRecord(buffer, definitions, values);
  return true;
}

void TQelPayDesTable::SelectByPayDesNumSQL(std::int16_t number, std::string& sql) {
  sql = "SELECT * FROM " + GetTableName() + " WHERE PAYDESNUM=" + std::to_string(number);
}

bool TQelPayDesTable::FindByPayDesNum(std::int16_t number, std::shared_ptr<IQelPayDesEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::PAYDESNUM, Variant(number)), entry,
                          FieldName(Col::PAYDESNUM));
}

// The 99 defaults replace the table in one transaction: all of them or, when
// any step fails, the rows as they were.
bool TQelPayDesTable::CreateDefaultPayDesignations() {
  return typed::InTransaction(*this, [&] {
    if (!EmptyTable()) return false;
    auto connection = GetConnection();
    const std::string fields = "PAYDESNUM,NAME,ABB,RATE,ISHOURS,MEMBRREG,MEMBROVT,MEMBRSPL";
    for (std::int32_t n = 1; n <= kDefaultPayDesignations; ++n) {
      const std::string values = DataItemForField(Col::PAYDESNUM, Variant(n), true) + "," +
                                 DataItemForField(Col::NAME, Variant("PayDes" + std::to_string(n)), true) + "," +
                                 DataItemForField(Col::ABB, Variant("P" + std::to_string(n)), true) + "," +
                                 DataItemForField(Col::RATE, Variant(1.0), true) + "," +
                                 DataItemForField(Col::ISHOURS, Variant(true), true) + "," +
                                 DataItemForField(Col::MEMBRREG, Variant(true), true) + "," +
                                 DataItemForField(Col::MEMBROVT, Variant(false), true) + "," +
                                 DataItemForField(Col::MEMBRSPL, Variant(false), true);
      if (!connection->InsertRecordClassic(GetTableName(), fields, values)) return false;
    }
    return true;
  });
}

bool TQelPayDesTable::GetPayDesNames(std::shared_ptr<IQelPayDesNames>& list) {
  return typed::ListWhenSelected<TQelPayDesNames>(*this, "", FieldName(Col::PAYDESNUM), list);
}

bool TQelPayDesTable::LoadPayDesNameList(bool abbreviations, IQelNameNumberList* names) {
  if (names == nullptr) return false;
  names->Clear();
  const std::string fields = FieldName(abbreviations ? Col::ABB : Col::NAME) + "," + FieldName(Col::PAYDESNUM);
  std::shared_ptr<IQelDBResultSet> rows;
  if (!Select(fields, "", rows, FieldName(Col::PAYDESNUM)) || !rows || rows->RecordCount() < 1) return false;
  for (std::int32_t i = 0; i < rows->RecordCount(); ++i) {
    auto record = rows->GetRecord(i);
    names->Add(VarToStr(record->GetField(0)->GetValue()), record->GetField(1)->GetValue().AsInteger());
  }
  return true;
}

// The first gap in the numbering from 1 up, one select per number tried.
std::int32_t TQelPayDesTable::NextPayDesNum() {
  for (std::int32_t n = 1;; ++n) {
    const std::string where = typed::EqualsNumber(*this, Col::PAYDESNUM, n);
    std::shared_ptr<IQelDBResultSet> rows;
    if (!Select(FieldName(Col::PAYDESNUM), where, rows, "") || !rows)
      throw Exception(Format("NextPayDesNum [%s]", where.c_str()));
    if (rows->RecordCount() < 1) return n;
  }
}

std::int32_t TQelPayDesTable::MaxPayDesNumPlusOne() { return typed::NextNumber(*this, Col::PAYDESNUM); }

// ---- The designations in memory ----

namespace {

// The first row whose number, as 16 bits, is the number asked for.
std::shared_ptr<IQelPayDesEntry> PayDesOfNumber(IQelBaseList& list, std::int32_t number) {
  const auto wanted = static_cast<std::int16_t>(number);
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    auto entry = Supports<IQelPayDesEntry>(list.GetItem(i));
    if (entry && static_cast<std::int16_t>(entry->GetPayDesNum()) == wanted) return entry;
  }
  return nullptr;
}

}  // namespace

void TQelPayDesNames::GetPayDesName(std::int32_t number, std::string& name) {
  auto entry = PayDesOfNumber(*this, number);
  name = entry ? entry->GetName() : "PayDes " + std::to_string(number);
}

void TQelPayDesNames::GetPayDesAbb(std::int32_t number, std::string& abb) {
  auto entry = PayDesOfNumber(*this, number);
  abb = entry ? entry->GetAbb() : "PD" + std::to_string(number);
}

bool TQelPayDesNames::IsHoursPayDes(std::int32_t number) {
  auto entry = PayDesOfNumber(*this, number);
  return entry && entry->GetIsHours();
}

// Groups are single bits: 1 Regular, 2 Overtime, 4 Special; any other value,
// a combination included, is a member of nothing.
bool TQelPayDesNames::IsPayDesMember(std::int32_t number, std::int32_t group) {
  auto entry = PayDesOfNumber(*this, number);
  if (!entry) return false;
  switch (group) {
    case 1:
      return entry->GetMembrReg();
    case 2:
      return entry->GetMembrOvt();
    case 4:
      return entry->GetMembrSpl();
    default:
      return false;
  }
}

// ---- BADGES ----

bool TQelBadgeTable::GetBadgeList(std::int32_t order, std::uint8_t statusFlags, std::shared_ptr<IQelBaseList>& list) {
  std::string where;
  for (std::size_t bit = 0; bit < kBadgeStatusOfBit.size(); ++bit) {
    if ((statusFlags & (1u << bit)) == 0) continue;
    if (!where.empty()) where += " OR ";
    where += typed::Equals(*this, Col::BADGESTATUS, Variant(kBadgeStatusOfBit[bit]));
  }
  return typed::ListWhenSelected<TQelBaseList>(*this, where, FieldName(order == 1 ? Col::ISSUED : Col::BADGENUM), list);
}

bool TQelBadgeTable::FindByBadgeNum(std::int32_t badgeNum, std::shared_ptr<IQelBadgeEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::BADGENUM, Variant(badgeNum)), entry);
}

// One more than the highest badge; false when the highest cannot be read as
// a number, which would hand out a badge already in use.
bool TQelBadgeTable::NextBadgeNum(std::int32_t& number) {
  number = 1;
  std::int32_t highest = 0;
  if (!typed::HighestNumber(*this, Col::BADGENUM, highest)) return false;
  number = highest + 1;
  return true;
}

bool TQelBadgeTable::FirstAvailableBadgeNum(std::int32_t& number) {
  number = 0;
  Variant lowest;
  if (StatementValue(*this,
                     Format("select IsNull(min(BADGENUM),0) from %s where (BADGESTATUS=1)", GetTableName().c_str()),
                     lowest))
    number = lowest.AsInteger();
  if (number == 0) return NextBadgeNum(number);
  return true;
}

bool TQelBadgeTable::FirstAvailableBadgeNumFrom(std::int32_t start, std::int32_t& number) {
  number = 0;
  Variant lowest;
  if (StatementValue(*this,
                     Format("select IsNull(min(BADGENUM),0) from %s where (BADGESTATUS=1) and (BADGENUM>=%d)",
                            GetTableName().c_str(), start),
                     lowest))
    number = lowest.AsInteger();
  if (number == 0) number = start;
  return true;
}

}  // namespace korvane
