// PARAMETERS, CLASSPARAMS and STATICDATA: records found by type, number,
// user, path and category; the default parameter classes; the pay-period
// classes read from their records.
#include "database/tables/parameters.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "database/base_list.h"
#include "database/exports.h"
#include "database/pay_period_info.h"
#include "database/tables/typed_ops.h"
#include "foundation/collections/qel_lists.h"
#include "foundation/core/format.h"
#include "foundation/sql/canonical_date.h"
#include "foundation/time/date_helpers.h"

namespace korvane {

namespace {

constexpr std::int32_t kPayPeriodClassType = 6;
constexpr std::size_t kPayPeriodRecordSize = 1036;
constexpr std::int32_t kRecordSize = 4096;

// The little-endian 32-bit number at the offset of the record.
std::int32_t NumberAt(const std::array<std::uint8_t, kPayPeriodRecordSize>& record, std::size_t offset) {
  static_assert(kPayPeriodRecordSize >= 36);
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(record.at(offset + i)) << (8 * i);
  return static_cast<std::int32_t>(value);
}

// The pay-period object of a pay-period class's record.
std::shared_ptr<IQelPayPeriodInfo> PayPeriodOf(IQelParameterEntry& row) {
  // A record shorter than its layout reads as zeros past its end; one
  // without data as a record without dates.
  std::array<std::uint8_t, kPayPeriodRecordSize> record{};
  if (row.GetRECDATASize() > 0) row.ReadRECDATA(record);
  std::shared_ptr<IQelPayPeriodInfo> info;
  GetQelPayPeriodInfoObj(info);
  auto day = [&](std::size_t offset) { return DayNumberToDate(NumberAt(record, offset)); };
  info->SetNextPost(day(8));
  info->SetPrevStart(day(12));
  info->SetPrevEnd(day(16));
  info->SetCurrStart(day(20));
  info->SetCurrEnd(day(24));
  info->SetNextStart(day(28));
  info->SetNextEnd(day(32));
  info->SetPosted(std::trunc(info->GetNextPost()) > std::trunc(info->GetCurrEnd()));
  const auto low = [&](std::size_t offset) { return static_cast<std::int16_t>(NumberAt(record, offset) & 0xFFFF); };
  info->SetLC_PayPeriodLength(static_cast<std::int16_t>(low(24) - low(20) + 1));
  info->SetPayClassNum(static_cast<std::int16_t>(row.GetCLASSNUM()));
  info->SetPayClassName(row.GetCLASSNAME());
  info->SetLC_TimeCardSecure(false);
  info->SetPayClassOption(0);
  return info;
}

template <class Table>
std::string TypeAndNumber(Table& table, std::int32_t classType, std::int32_t classNum) {
  using Col = typename Table::Col;
  return typed::Equals(table, Col::CLASSTYPE, Variant(classType)) + " AND " +
         typed::Equals(table, Col::CLASSNUM, Variant(classNum));
}

template <class Table>
bool ClassesOfType(Table& table, std::int32_t classType, std::shared_ptr<IQelBaseList>& list) {
  using Col = typename Table::Col;
  return typed::ListWhenSelected<TQelBaseList>(table, typed::Equals(table, Col::CLASSTYPE, Variant(classType)),
                                               table.FieldName(Col::CLASSNUM), list);
}

template <class Table>
bool AllClasses(Table& table, std::shared_ptr<IQelBaseList>& list) {
  using Col = typename Table::Col;
  return typed::ListWhenSelected<TQelBaseList>(
      table, "", table.FieldName(Col::CLASSTYPE) + "," + table.FieldName(Col::CLASSNUM), list);
}

// "(USERNAME=u) AND (STATICPATH=p) ..." over the columns given.
std::string StaticWhere(TQelStaticTable& table,
                        std::initializer_list<std::pair<std::int32_t, std::string_view>> terms) {
  std::string where;
  for (const auto& [column, value] : terms) {
    if (!where.empty()) where += " AND ";
    where += typed::Equals(table, column, Variant(std::string(value)));
  }
  return where;
}

}  // namespace

// ---- PARAMETERS ----

bool TQelParameterTable::FindByTypeAndNumber(std::int32_t classType, std::int32_t classNum,
                                             std::shared_ptr<IQelParameterEntry>& entry) {
  return typed::FindFirst(*this, TypeAndNumber(*this, classType, classNum), entry);
}

bool TQelParameterTable::CreateDefaults() {
  if (!EmptyTable()) return false;
  bool stored = true;
  for (std::int32_t classType = 1; classType <= 15 && stored; ++classType) {
    auto row = NewEntry();
    row->SetCLASSTYPE(classType);
    row->SetCLASSNUM(classType >= 3 ? 1 : 0);
    row->SetCLASSNAME("A New Class");
    row->SetRECVER(0);
    row->SetRECLEN(kRecordSize);
    row->WriteRECDATA(std::array<std::uint8_t, kRecordSize>{});
    stored = row->Insert();
  }
  return stored;
}

bool TQelParameterTable::DeleteByTypeAndNumber(std::int32_t classType, std::int32_t classNum) {
  return DeleteWhere(TypeAndNumber(*this, classType, classNum));
}

bool TQelParameterTable::ClassExists(std::int32_t classType, std::int32_t classNum) {
  std::int32_t count = 0;
  return typed::CountWhere(*this, TypeAndNumber(*this, classType, classNum), count) && count > 0;
}

bool TQelParameterTable::LoadAll(std::shared_ptr<IQelBaseList>& list) { return AllClasses(*this, list); }

bool TQelParameterTable::LoadClassNameList(std::int32_t classType, IQelNameNumberList* names) {
  return LoadNameList(FieldName(Col::CLASSNAME), FieldName(Col::CLASSNUM), names,
                      typed::Equals(*this, Col::CLASSTYPE, Variant(classType)), FieldName(Col::CLASSNUM));
}

bool TQelParameterTable::LoadPayPeriodClasses(std::shared_ptr<IQelSimpleList>& list) {
  auto made = std::make_shared<TQelSimpleList>();
  list = made;
  std::shared_ptr<IQelDBResultSet> rows;
  if (!Select("", typed::Equals(*this, Col::CLASSTYPE, Variant(kPayPeriodClassType)), rows, FieldName(Col::CLASSNUM)) ||
      !rows || rows->RecordCount() < 1)
    return false;
  for (std::int32_t i = 0; i < rows->RecordCount(); ++i) {
    std::shared_ptr<IQelParameterEntry> row;
    if (EntryFromResultSet(i, rows, row)) made->Add(PayPeriodOf(*row));
  }
  return true;
}

bool TQelParameterTable::LoadClassesOfType(std::int32_t classType, std::shared_ptr<IQelBaseList>& list) {
  return ClassesOfType(*this, classType, list);
}

std::int32_t TQelParameterTable::NextClassNumForClassType(std::int32_t classType) {
  const std::string column = FieldName(Col::CLASSNUM);
  for (std::int32_t number = 1;; ++number) {
    const std::string where =
        Format("(%s=%d) and (%s=%d)", column.c_str(), number, FieldName(Col::CLASSTYPE).c_str(), classType);
    std::shared_ptr<IQelDBResultSet> rows;
    if (!Select(column, where, rows) || !rows) throw Exception(ChainMessage("NextClassNumForClassType", where));
    if (rows->RecordCount() < 1) return number;
  }
}

bool TQelParameterTable::FindByUniqueID(std::int32_t uniqueId, std::shared_ptr<IQelParameterEntry>& entry) {
  return typed::FindFirst(*this, typed::EqualsNumber(*this, Col::UNIQUEID, uniqueId), entry);
}

// ---- CLASSPARAMS ----

bool TQelClassParamTable::FindByTypeAndNumber(std::int32_t classType, std::int32_t classNum,
                                              std::shared_ptr<IQelClassParamEntry>& entry) {
  return typed::FindFirst(*this, TypeAndNumber(*this, classType, classNum), entry);
}

bool TQelClassParamTable::LoadAll(std::shared_ptr<IQelBaseList>& list) { return AllClasses(*this, list); }

bool TQelClassParamTable::LoadClassesOfType(std::int32_t classType, std::shared_ptr<IQelBaseList>& list) {
  return ClassesOfType(*this, classType, list);
}

std::int32_t TQelClassParamTable::NextClassNum(std::int32_t classType) {
  // A highest number that cannot be read is an error: 1 would be a number in use.
  std::int32_t highest = 0;
  const std::string where = typed::EqualsNumber(*this, Col::CLASSTYPE, classType);
  if (!typed::HighestNumber(*this, Col::CLASSNUM, highest, where)) throw Exception(ChainMessage("NextClassNum", where));
  return highest + 1;
}

bool TQelClassParamTable::FindByUniqueID(std::int32_t uniqueId, std::shared_ptr<IQelClassParamEntry>& entry) {
  return typed::FindFirst(*this, typed::EqualsNumber(*this, Col::UNIQUEID, uniqueId), entry);
}

// ---- STATICDATA ----

bool TQelStaticTable::FindByUserAndPath(std::string_view userName, std::string_view path,
                                        std::shared_ptr<IQelStaticEntry>& entry) {
  return typed::FindFirst(*this, StaticWhere(*this, {{Col::USERNAME, userName}, {Col::STATICPATH, path}}), entry);
}

bool TQelStaticTable::FindByUserPathAndCategory(std::string_view userName, std::string_view path,
                                                std::string_view category, std::shared_ptr<IQelStaticEntry>& entry) {
  return typed::FindFirst(
      *this, StaticWhere(*this, {{Col::USERNAME, userName}, {Col::STATICPATH, path}, {Col::CATEGORY, category}}),
      entry);
}

bool TQelStaticTable::LoadForUserAndCategory(std::string_view userName, std::string_view category,
                                             std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(
      *this, StaticWhere(*this, {{Col::USERNAME, userName}, {Col::CATEGORY, category}}), "", list);
}

bool TQelStaticTable::DeleteByUserPathAndCategory(std::string_view userName, std::string_view path,
                                                  std::string_view category) {
  return DeleteWhere(
      StaticWhere(*this, {{Col::USERNAME, userName}, {Col::STATICPATH, path}, {Col::CATEGORY, category}}));
}

bool TQelStaticTable::FindByUniqueID(std::int32_t uniqueId, std::shared_ptr<IQelStaticEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::UNIQUEID, Variant(uniqueId)), entry);
}

bool TQelStaticTable::DeleteByUniqueID(std::int32_t uniqueId) {
  return DeleteWhere(typed::Equals(*this, Col::UNIQUEID, Variant(uniqueId)));
}

bool TQelStaticTable::DeleteForUser(std::string_view userName) {
  return DeleteWhere(StaticWhere(*this, {{Col::USERNAME, userName}}));
}

bool TQelStaticTable::DeleteForUserAndCategoryFrom(std::string_view userName, std::string_view category,
                                                   TDateTime date) {
  // The path holds a day as text: compared as text with the day's fixed form.
  // The text is in brackets: the layer refuses a bare compared literal that
  // looks like a date in a shape other than its own, which this text is not.
  return DeleteWhere(Format("(%s=%s) and (%s=%s) and (%s>=(%s))", FieldName(Col::USERNAME).c_str(),
                            DataItemForField(Col::USERNAME, Variant(std::string(userName)), true).c_str(),
                            FieldName(Col::CATEGORY).c_str(),
                            DataItemForField(Col::CATEGORY, Variant(std::string(category)), true).c_str(),
                            FieldName(Col::STATICPATH).c_str(), typed::QuotedText(FormatCanonicalDay(date)).c_str()));
}

bool TQelStaticTable::FindByPath(std::string_view path, std::shared_ptr<IQelStaticEntry>& entry) {
  return typed::FindFirst(*this, StaticWhere(*this, {{Col::STATICPATH, path}}), entry);
}

bool TQelStaticTable::FindByPathAndCategory(std::string_view path, std::string_view category,
                                            std::shared_ptr<IQelStaticEntry>& entry) {
  return typed::FindFirst(*this, StaticWhere(*this, {{Col::STATICPATH, path}, {Col::CATEGORY, category}}), entry);
}

bool TQelStaticTable::FindByUserAndCategory(std::string_view userName, std::string_view category,
                                            std::shared_ptr<IQelStaticEntry>& entry) {
  return typed::FindFirst(*this, StaticWhere(*this, {{Col::USERNAME, userName}, {Col::CATEGORY, category}}), entry);
}

}  // namespace korvane
