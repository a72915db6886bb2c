// EXCEPTIONHIST, SHIFTEXCEPTIONS and EXCEPTIONS: what goes beyond their
// columns, and the exception list.
#include "database/tables/exception_tables.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "database/base_list.h"
#include "database/tables/exception_list.h"
#include "database/tables/typed_ops.h"
#include "foundation/core/format.h"
#include "foundation/workgroups/workgroup.h"

namespace korvane {

namespace {

// One row per exception and day with the summed amount.
template <class Table>
bool ExceptionDailyTotals(Table& table, std::int32_t fileKey, TDateTime from, TDateTime to,
                          std::shared_ptr<IQelBaseList>& list) {
  using Col = typename Table::Col;
  const std::string exception = table.FieldName(Col::EXCEPTION);
  const std::string amount = table.FieldName(Col::AMOUNT);
  const std::string keys = exception + "," + table.FieldName(Col::EVENTDATE);
  return typed::GroupedListWhenSelected<TQelBaseList>(table, keys + ",SUM(" + amount + ") AS " + amount,
                                                      typed::EventDateRange(table, fileKey, from, to), keys, "", list);
}

// One row per exception number: the number of rows in FILEKEY, the summed
// amount in AMOUNT.
template <class Table>
bool ExceptionTotals(Table& table, std::int32_t fileKey, TDateTime from, TDateTime to,
                     std::shared_ptr<IQelBaseList>& list) {
  using Col = typename Table::Col;
  const std::string exception = table.FieldName(Col::EXCEPTION);
  const std::string amount = table.FieldName(Col::AMOUNT);
  const std::string fields =
      exception + ",COUNT(" + exception + ") AS " + table.FieldName(Col::FILEKEY) + ",SUM(" + amount + ") AS " + amount;
  return typed::GroupedListWhenSelected<TQelBaseList>(table, fields, typed::EventDateRange(table, fileKey, from, to),
                                                      exception, "", list);
}

bool SameWorkgroup(IQelBaseWGEntry& a, IQelBaseWGEntry& b) {
  TWorkgroupLevels mine{}, theirs{};
  a.GetWorkgroup(mine);
  b.GetWorkgroup(theirs);
  return mine == theirs;  // all seven levels
}

bool SameExHist(IQelExHistEntry& a, IQelExHistEntry& b) {
  return a.GetFILEKEY() == b.GetFILEKEY() && std::floor(a.GetEVENTDATE()) == std::floor(b.GetEVENTDATE()) &&
         a.GetEXCEPTION() == b.GetEXCEPTION() && a.GetAMOUNT() == b.GetAMOUNT() && SameWorkgroup(a, b);
}

bool SameShfEx(IQelShfExEntry& a, IQelShfExEntry& b) {
  return a.GetFILEKEY() == b.GetFILEKEY() && std::floor(a.GetEVENTDATE()) == std::floor(b.GetEVENTDATE()) &&
         a.GetEXCEPTION() == b.GetEXCEPTION() && a.GetPAYPER() == b.GetPAYPER() && a.GetSHIFTNUM() == b.GetSHIFTNUM() &&
         a.GetSUPCODE() == b.GetSUPCODE() && a.GetAMOUNT() == b.GetAMOUNT() && SameWorkgroup(a, b);
}

template <class Entry, class Same>
void SynchronizeExceptions(IQelDBTable& table, IQelBaseList& desired, IQelBaseList& stored, Same same) {
  typed::SynchronizeRows(
      table, desired, stored, [](IQelBaseEntry& row) { return dynamic_cast<Entry&>(row).GetFILEKEY(); },
      [&](IQelBaseEntry& have, IQelBaseEntry& wanted) {
        return same(dynamic_cast<Entry&>(have), dynamic_cast<Entry&>(wanted));
      });
}

struct StandardException {
  std::int16_t Number;
  const char* Name;
  const char* Abbreviation;
};

// In the order they are inserted: 29 comes before 25.
constexpr std::array<StandardException, 29> kStandardExceptions{{
    {1, "Arrived Early", "ELY"},
    {2, "Tardy", "TDY"},
    {3, "Left Early", "LFE"},
    {4, "Left Late", "LTE"},
    {5, "Long Break", "LBK"},
    {6, "Short Break", "SBK"},
    {7, "Long Lunch", "LLN"},
    {8, "Short Lunch", "SLN"},
    {9, "Unscheduled", "UNS"},
    {10, "Absent", "ABS"},
    {11, "Under Sch.", "USH"},
    {12, "Over Sch.", "OSH"},
    {13, "Under Minimum", "MIN"},
    {14, "Over Maximum", "MAX"},
    {15, "Gross Hours", "HRS"},
    {16, "Scheduled Hours", "SCH"},
    {17, "Flex Schedule", "FLX"},
    {18, "Missing Punch", "MP "},
    {19, "Insufficient Benefits", "BEN"},
    {20, "Insufficient Tips", "TIP"},
    {21, "Shift", "SHF"},
    {22, "Unauthorized Time Card", "ATH"},
    {23, "Contains Supvsr. Adj.", "ADJ"},
    {24, "Unauthorized Transfer", "UWG"},
    {29, "Unauth Daily Transfer", "XWG"},
    {25, "Pending Time Off Requests", "REQ"},
    {26, "Continuous Time Worked", "CTW"},
    {27, "Currently Working", "WRK"},
    {28, "Unauthorized By Employee", "EAH"},
}};

}  // namespace

// ---- EXCEPTIONHIST ----

bool TQelExHistEntry::IsSameAs(IQelExHistEntry& other) { return SameExHist(*this, other); }

bool TQelExHistTable::ListForEmployeeInRange(std::int32_t fileKey, TDateTime fromDate, TDateTime toDate,
                                             std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, typed::EventDateRange(*this, fileKey, fromDate, toDate),
                                               FieldName(Col::EVENTDATE), list);
}

bool TQelExHistTable::DailyTotals(std::int32_t fileKey, TDateTime fromDate, TDateTime toDate,
                                  std::shared_ptr<IQelBaseList>& list) {
  return ExceptionDailyTotals(*this, fileKey, fromDate, toDate, list);
}

bool TQelExHistTable::TotalsByException(std::int32_t fileKey, TDateTime fromDate, TDateTime toDate,
                                        std::shared_ptr<IQelBaseList>& list) {
  return ExceptionTotals(*this, fileKey, fromDate, toDate, list);
}

bool TQelExHistTable::ReplaceForEmployeeInRange(std::int32_t fileKey, IQelBaseList& rows, TDateTime fromDate,
                                                TDateTime toDate) {
  return typed::ReplaceRowsInTransaction(*this, typed::EventDateRange(*this, fileKey, fromDate, toDate), rows);
}

bool TQelExHistTable::GetDateRangeForWorkgroup(const TWorkgroupLevels& workgroup, TDateTime& firstDate,
                                               TDateTime& lastDate) {
  // The first three levels only, whatever the levels in use.
  return typed::DateRangeForWorkgroup(*this, Col::EVENTDATE, workgroup.data(), 3, firstDate, lastDate);
}

bool TQelExHistTable::BulkInsert(std::int32_t fileKey, IQelBaseList& rows, TDateTime fromDate, TDateTime toDate) {
  return typed::BulkInsertRows(*this, fileKey, rows, 6 + ExtraWGLevels(), fromDate, toDate);
}

void TQelExHistTable::Synchronize(IQelBaseList& newRows, IQelBaseList& storedRows) {
  SynchronizeExceptions<IQelExHistEntry>(*this, newRows, storedRows, SameExHist);
}

// ---- SHIFTEXCEPTIONS ----

bool TQelShfExEntry::IsSameAs(IQelShfExEntry& other) { return SameShfEx(*this, other); }

bool TQelShfExTable::ListForEmployeeInRange(std::int32_t fileKey, std::shared_ptr<IQelBaseList>& list,
                                            TDateTime fromDate, TDateTime toDate) {
  return typed::ListWhenSelected<TQelBaseList>(*this, typed::EventDateRange(*this, fileKey, fromDate, toDate),
                                               FieldName(Col::EVENTDATE), list);
}

bool TQelShfExTable::ReplaceForEmployeeInRange(std::int32_t fileKey, IQelBaseList& rows, TDateTime fromDate,
                                               TDateTime toDate) {
  // A commit that fails answers false, like every replace of the family.
  return typed::ReplaceRowsInTransaction(*this, typed::EventDateRange(*this, fileKey, fromDate, toDate), rows);
}

bool TQelShfExTable::DailyTotals(std::int32_t fileKey, std::shared_ptr<IQelBaseList>& list, TDateTime fromDate,
                                 TDateTime toDate) {
  return ExceptionDailyTotals(*this, fileKey, fromDate, toDate, list);
}

bool TQelShfExTable::TotalsByException(std::int32_t fileKey, std::shared_ptr<IQelBaseList>& list, TDateTime fromDate,
                                       TDateTime toDate) {
  return ExceptionTotals(*this, fileKey, fromDate, toDate, list);
}

bool TQelShfExTable::BulkInsert(std::int32_t fileKey, IQelBaseList& rows, TDateTime fromDate, TDateTime toDate) {
  return typed::BulkInsertRows(*this, fileKey, rows, 9 + ExtraWGLevels(), fromDate, toDate);
}

void TQelShfExTable::Synchronize(IQelBaseList& desiredRows, IQelBaseList& storedRows) {
  SynchronizeExceptions<IQelShfExEntry>(*this, desiredRows, storedRows, SameShfEx);
}

// ---- EXCEPTIONS ----

bool TQelExceptionsTable::CreateDefaults() {
  return typed::InTransaction(*this, [&] {
    if (!EmptyTable()) return false;
    for (const StandardException& standard : kStandardExceptions) {
      auto entry = NewEntry();
      entry->SetNUM(standard.Number);
      entry->SetNAME(standard.Name);
      entry->SetABB(standard.Abbreviation);
      if (!entry->InsertFast()) return false;
    }
    return true;
  });
}

bool TQelExceptionsTable::LoadNames(bool byAbbreviation, IQelNameNumberList* names) {
  return LoadNameList(FieldName(byAbbreviation ? Col::ABB : Col::NAME), FieldName(Col::NUM), names, "",
                      FieldName(Col::NUM));
}

bool TQelExceptionsTable::GetExceptionList(std::shared_ptr<IQelSimpleList>& list) {
  auto made = std::make_shared<TQelExceptionList>();
  list = made;
  std::shared_ptr<IQelDBResultSet> rows;
  if (!Select("", "", rows, FieldName(Col::NUM)) || !rows) return false;
  for (std::int32_t i = 0; i < rows->RecordCount(); ++i) {
    std::shared_ptr<IQelExceptionEntry> entry;
    if (EntryFromResultSet(i, rows, entry)) made->Add(entry);
  }
  return rows->RecordCount() > 0;
}

// ---- the exception list ----

TQelExceptionList::TQelExceptionList() = default;
TQelExceptionList::~TQelExceptionList() = default;

std::shared_ptr<IInterface> TQelExceptionList::GetItem(std::int32_t index) {
  if (index >= 0 && index < Count()) return TQelSimpleList::GetItem(index);
  return std::make_shared<TQelNonExistantExceptionEntry>(index + 1);
}

TQelNonExistantExceptionEntry::TQelNonExistantExceptionEntry(std::int32_t number) : number_(number) {}
TQelNonExistantExceptionEntry::~TQelNonExistantExceptionEntry() = default;

std::int32_t TQelNonExistantExceptionEntry::GetNUM() { return static_cast<std::int16_t>(number_); }
void TQelNonExistantExceptionEntry::SetNUM(std::int16_t) {}
std::string TQelNonExistantExceptionEntry::GetNAME() { return Format("Exception %d", number_); }
void TQelNonExistantExceptionEntry::SetNAME(std::string_view) {}
std::string TQelNonExistantExceptionEntry::GetABB() { return Format("E%.2d", number_); }
void TQelNonExistantExceptionEntry::SetABB(std::string_view) {}

}  // namespace korvane
