// PAYDESHIST, SCHDESHIST and their twins: what goes beyond their columns.
#include "database/tables/designation_histories.h"

#include <cmath>
#include <memory>
#include <string>

#include "database/base_list.h"
#include "database/tables/typed_ops.h"
#include "foundation/core/format.h"
#include "foundation/sql/sql_clauses.h"
#include "foundation/workgroups/workgroup.h"

namespace korvane {

namespace {

using Col = TQelPDHistTable::Col;

// The grouped totals: keys, then the two sums.
bool Totals(IQelDBTable& table, const std::string& keys, const std::string& where, std::shared_ptr<IQelBaseList>& list,
            TQelPDHistTable* pd, TQelSchDesHistTable* sd) {
  const std::string hours = table.FieldName(Col::HOURS);
  const std::string dollars = table.FieldName(Col::DOLLARS);
  const std::string fields = keys + ",SUM(" + hours + ") AS " + hours + ", SUM(" + dollars + ") AS " + dollars;
  if (pd) return typed::GroupedListWhenSelected<TQelBaseList>(*pd, fields, where, keys, "", list);
  return typed::GroupedListWhenSelected<TQelBaseList>(*sd, fields, where, keys, "", list);
}

std::string Keys(IQelDBTable& table, std::string keys, bool withLevels, const std::string& levels, bool byDate) {
  if (withLevels) keys += "," + levels;
  if (byDate) keys += "," + table.FieldName(Col::EVENTDATE);
  return keys;
}

bool SameHistory(IQelPDHistEntry& a, IQelPDHistEntry& b) {
  if (a.GetFILEKEY() != b.GetFILEKEY()) return false;
  if (std::floor(a.GetEVENTDATE()) != std::floor(b.GetEVENTDATE())) return false;
  if (a.GetPAYDESNUM() != b.GetPAYDESNUM()) return false;
  if (a.GetHOURS() != b.GetHOURS() || a.GetRATE() != b.GetRATE() || a.GetDOLLARS() != b.GetDOLLARS()) return false;
  TWorkgroupLevels mine{}, theirs{};
  a.GetWorkgroup(mine);
  b.GetWorkgroup(theirs);
  return mine == theirs;  // all seven levels
}

}  // namespace

// ---- the row ----

bool TQelPDHistEntry::IsSameAs(IQelPDHistEntry& other) { return SameHistory(*this, other); }

// ---- PAYDESHIST ----

bool TQelPDHistTable::ListForEmployeeInRange(std::int32_t fileKey, TDateTime fromDate, TDateTime toDate,
                                             std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, typed::EventDateRange(*this, fileKey, fromDate, toDate),
                                               FieldName(Col::EVENTDATE) + "," + FieldName(Col::PAYDESNUM), list);
}

bool TQelPDHistTable::TotalsByPayDes(std::int32_t fileKey, bool byWorkgroup, bool byDate, TDateTime fromDate,
                                     TDateTime toDate, std::shared_ptr<IQelBaseList>& list) {
  const std::string keys =
      Keys(*this, FieldName(Col::PAYDESNUM), byWorkgroup, WorkgroupFieldList(3 + ExtraWGLevels()), byDate);
  return Totals(*this, keys, typed::EventDateRange(*this, fileKey, fromDate, toDate), list, this, nullptr);
}

bool TQelPDHistTable::ReplaceForEmployeeInRange(std::int32_t fileKey, IQelBaseList& rows, TDateTime fromDate,
                                                TDateTime toDate) {
  return typed::ReplaceRowsInTransaction(*this, typed::EventDateRange(*this, fileKey, fromDate, toDate), rows);
}

bool TQelPDHistTable::GetDateRangeForWorkgroup(const TWorkgroupLevels& workgroup, TDateTime& firstDate,
                                               TDateTime& lastDate) {
  return typed::DateRangeForWorkgroup(*this, Col::EVENTDATE, workgroup.data(), 3 + ExtraWGLevels(), firstDate,
                                      lastDate);
}

bool TQelPDHistTable::TotalsByPayDesAndRate(std::int32_t fileKey, bool byWorkgroup, bool byDate, TDateTime fromDate,
                                            TDateTime toDate, std::shared_ptr<IQelBaseList>& list) {
  const std::string keys =
      Keys(*this, FieldName(Col::PAYDESNUM), byWorkgroup, WorkgroupFieldList(3 + ExtraWGLevels()), byDate) + "," +
      FieldName(Col::RATE);
  return Totals(*this, keys, typed::EventDateRange(*this, fileKey, fromDate, toDate), list, this, nullptr);
}

bool TQelPDHistTable::BulkInsert(std::int32_t fileKey, IQelBaseList& rows, TDateTime fromDate, TDateTime toDate) {
  try {
    return typed::BulkInsertRows(*this, fileKey, rows, 8 + ExtraWGLevels(), fromDate, toDate);
  } catch (...) {
    typed::TraceLine(ChainMessage("BulkInsert", CurrentExceptionMessage()));
    return false;
  }
}

void TQelPDHistTable::Synchronize(IQelBaseList& newRows, IQelBaseList& storedRows) {
  typed::SynchronizeRows(
      *this, newRows, storedRows, [](IQelBaseEntry& row) { return dynamic_cast<IQelPDHistEntry&>(row).GetFILEKEY(); },
      [](IQelBaseEntry& stored, IQelBaseEntry& wanted) {
        return SameHistory(dynamic_cast<IQelPDHistEntry&>(stored), dynamic_cast<IQelPDHistEntry&>(wanted));
      });
}

bool TQelPDHistTable::FindByUniqueID(std::int32_t uniqueId, std::shared_ptr<IQelPDHistEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::UNIQUEID, Variant(uniqueId)), entry);
}

bool TQelPDHistTable::TotalsByWorkgroup(std::int32_t fileKey, bool byPayDes, bool byDate, TDateTime fromDate,
                                        TDateTime toDate, std::shared_ptr<IQelBaseList>& list) {
  std::string keys = WorkgroupFieldList(3 + ExtraWGLevels());
  if (byPayDes) keys += "," + FieldName(Col::PAYDESNUM);
  if (byDate) keys += "," + FieldName(Col::EVENTDATE);
  return Totals(*this, keys, typed::EventDateRange(*this, fileKey, fromDate, toDate), list, this, nullptr);
}

bool TQelPDHistTable::ListForEmployeeAndPayDes(std::int32_t fileKey, TDateTime fromDate, TDateTime toDate,
                                               std::span<const std::int32_t> payDesignations,
                                               std::shared_ptr<IQelBaseList>& list) {
  std::string terms;
  for (std::int32_t payDes : payDesignations) {
    if (!terms.empty()) terms += " or ";
    terms += typed::EqualsNumber(*this, Col::PAYDESNUM, payDes);
  }
  std::string where = typed::EventDateRange(*this, fileKey, fromDate, toDate);
  if (!terms.empty()) where += " and (" + terms + ")";
  return typed::ListWhenSelected<TQelBaseList>(*this, where,
                                               FieldName(Col::EVENTDATE) + "," + FieldName(Col::PAYDESNUM), list);
}

// ---- SCHDESHIST ----

bool TQelSchDesHistTable::ListForEmployeeInRange(std::int32_t fileKey, TDateTime fromDate, TDateTime toDate,
                                                 std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, typed::EventDateRange(*this, fileKey, fromDate, toDate),
                                               FieldName(Col::EVENTDATE), list);
}

bool TQelSchDesHistTable::TotalsByPayDes(std::int32_t fileKey, bool byWorkgroup, bool byDate, TDateTime fromDate,
                                         TDateTime toDate, std::shared_ptr<IQelBaseList>& list) {
  // Always the first three levels, whatever the levels in use.
  const std::string keys = Keys(*this, FieldName(Col::PAYDESNUM), byWorkgroup, "WG1,WG2,WG3", byDate);
  return Totals(*this, keys, typed::EventDateRange(*this, fileKey, fromDate, toDate), list, nullptr, this);
}

bool TQelSchDesHistTable::ReplaceForEmployeeInRange(std::int32_t fileKey, IQelBaseList& rows, TDateTime fromDate,
                                                    TDateTime toDate) {
  return typed::ReplaceRowsInTransaction(*this, typed::EventDateRange(*this, fileKey, fromDate, toDate), rows);
}

bool TQelSchDesHistTable::BulkInsert(std::int32_t fileKey, IQelBaseList& rows, TDateTime fromDate, TDateTime toDate) {
  return typed::BulkInsertRows(*this, fileKey, rows, 8 + ExtraWGLevels(), fromDate, toDate);
}

}  // namespace korvane
