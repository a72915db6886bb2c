// ARCHIVES and ARCTRANSACTIONS: an employee's archived shifts by day and pay
// period, their punches by owner, and the one bulk call that writes both.
#include "database/tables/archives.h"

#include <memory>
#include <string>

#include "database/base_list.h"
#include "database/bulk_insert.h"
#include "database/tables/typed_ops.h"
#include "database/tables/typed_values.h"
#include "foundation/core/format.h"

namespace korvane {

namespace {

using ArcCol = TQelArchiveTable::Col;
using TransCol = TQelArcTransTable::Col;

std::string ArchiveRange(TQelArchiveTable& table, std::int32_t dateColumn, std::int32_t fileKey, TDateTime from,
                         TDateTime to) {
  return typed::EmployeeRange(table, ArcCol::FILEKEY, dateColumn, fileKey, from, to);
}

std::string TransRange(TQelArcTransTable& table, std::int32_t fileKey, TDateTime from, TDateTime to) {
  return typed::EmployeeRange(table, TransCol::FILEKEY, TransCol::EFFDATE, fileKey, from, to);
}

// The first row of "TOP 1 *" in the order asked, when its first column holds
// a value.
bool FindFirstOf(TQelArchiveTable& table, std::int32_t fileKey, const std::string& orderBy,
                 std::shared_ptr<IQelArchiveEntry>& entry) {
  entry.reset();
  std::shared_ptr<IQelDBResultSet> rows;
  if (!table.Select("TOP 1 *", typed::EqualsNumber(table, ArcCol::FILEKEY, fileKey), rows, orderBy) || !rows ||
      rows->RecordCount() < 1)
    return false;
  Variant first;
  if (!typed::FirstValue(rows, first) || first.IsEmptyOrNull()) return false;
  return table.EntryFromResultSet(0, rows, entry);
}

bool ListPeriods(TQelArchiveTable& table, const std::string& where, const std::string& orderBy,
                 std::shared_ptr<IQelBaseList>& list) {
  const std::string keys = table.FieldName(ArcCol::PERIODBEGIN) + "," + table.FieldName(ArcCol::PERIODEND);
  return typed::GroupedListWhenSelected<TQelBaseList>(table, keys, where, keys, orderBy, list);
}

// "(FILEKEY=k) and (PERIODBEGIN=b) and (PERIODEND=e)", the days as literals.
std::string PayPeriod(TQelArchiveTable& table, std::int32_t fileKey, TDateTime begin, TDateTime end) {
  return Format("(FILEKEY=%d) and (PERIODBEGIN=%s) and (PERIODEND=%s)", fileKey,
                typed::QuotedDate(table, ArcCol::PERIODBEGIN, begin).c_str(),
                typed::QuotedDate(table, ArcCol::PERIODEND, end).c_str());
}

}  // namespace

// ---- the rows ----

void TQelArchiveEntry::GetSCHWG(TWorkgroupLevels& workgroup) {
  workgroup[0] = static_cast<std::int16_t>(GetSCHWG1());
  workgroup[1] = static_cast<std::int16_t>(GetSCHWG2());
  workgroup[2] = static_cast<std::int16_t>(GetSCHWG3());
}

void TQelArchiveEntry::SetSCHWG(const TWorkgroupLevels& workgroup) {
  SetSCHWG1(workgroup[0]);
  SetSCHWG2(workgroup[1]);
  SetSCHWG3(workgroup[2]);
}

bool TQelArchiveEntry::IsSameAs(IQelArchiveEntry& other) {
  using typed::IsSameDay;
  if (GetFILEKEY() != other.GetFILEKEY()) return false;
  if (!IsSameDay(GetEVENTDATE(), other.GetEVENTDATE()) || !IsSameDay(GetPERIODBEGIN(), other.GetPERIODBEGIN()) ||
      !IsSameDay(GetPERIODEND(), other.GetPERIODEND()))
    return false;
  if (GetGROSS() != other.GetGROSS() || GetHOURS() != other.GetHOURS() || GetDOP() != other.GetDOP() ||
      GetTRANSCOUNT() != other.GetTRANSCOUNT() || GetEXFLAGS() != other.GetEXFLAGS() ||
      GetINDIFF() != other.GetINDIFF() || GetOUTDIFF() != other.GetOUTDIFF() || GetLUN() != other.GetLUN() ||
      GetLLUN() != other.GetLLUN() || GetSLUN() != other.GetSLUN() || GetLBRK() != other.GetLBRK() ||
      GetSBRK() != other.GetSBRK())
    return false;
  if (!IsSameDay(GetSCHDATE(), other.GetSCHDATE()) || !typed::SameClockTime(GetSCHSTART(), other.GetSCHSTART()) ||
      !typed::SameClockTime(GetSCHEND(), other.GetSCHEND()))
    return false;
  if (GetSCHHOURS() != other.GetSCHHOURS() || GetSCHTYPE() != other.GetSCHTYPE() ||
      GetSCHINDEX() != other.GetSCHINDEX() || GetSCHBEN() != other.GetSCHBEN() ||
      GetSHIFTNUM() != other.GetSHIFTNUM() || GetSTYLE() != other.GetSTYLE() || GetSTYLE3() != other.GetSTYLE3())
    return false;
  TWorkgroupLevels mine{}, theirs{};
  GetSCHWG(mine);
  other.GetSCHWG(theirs);
  return mine[0] == theirs[0] && mine[1] == theirs[1] && mine[2] == theirs[2];
}

bool TQelArcTransEntry::IsSameAs(IQelArcTransEntry& other) {
  return GetFILEKEY() == other.GetFILEKEY() && typed::IsSameDay(GetEFFDATE(), other.GetEFFDATE()) &&
         typed::SameMoment(GetDTTMSTAMP(), other.GetDTTMSTAMP()) && GetTRANSTYPE() == other.GetTRANSTYPE() &&
         GetSTATION() == other.GetSTATION();
}

// ---- ARCHIVES ----

bool TQelArchiveTable::ListForEmployeeInRange(std::int32_t fileKey, TDateTime fromDate, TDateTime toDate,
                                              std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, ArchiveRange(*this, Col::EVENTDATE, fileKey, fromDate, toDate),
                                               FieldName(Col::EVENTDATE), list);
}

bool TQelArchiveTable::ReplaceForEmployeeInRange(std::int32_t fileKey, IQelBaseList& rows, TDateTime fromDate,
                                                 TDateTime toDate) {
  return typed::ReplaceRowsInTransaction(*this, ArchiveRange(*this, Col::EVENTDATE, fileKey, fromDate, toDate), rows);
}

bool TQelArchiveTable::ListPayPeriods(std::int32_t fileKey, std::shared_ptr<IQelBaseList>& list) {
  return ListPeriods(*this, typed::EqualsNumber(*this, Col::FILEKEY, fileKey), FieldName(Col::PERIODBEGIN) + " DESC",
                     list);
}

bool TQelArchiveTable::ListForEmployeeInRangeEx(std::int32_t fileKey, TDateTime fromDate, TDateTime toDate,
                                                std::shared_ptr<IQelBaseList>& list) {
  return ListForEmployeeInRange(fileKey, fromDate, toDate, list);
}

bool TQelArchiveTable::DeleteForEmployeeInRange(std::int32_t fileKey, TDateTime fromDate, TDateTime toDate) {
  return DeleteWhere(ArchiveRange(*this, Col::EVENTDATE, fileKey, fromDate, toDate));
}

bool TQelArchiveTable::FindLatest(std::int32_t fileKey, std::shared_ptr<IQelArchiveEntry>& entry) {
  return FindFirstOf(*this, fileKey, FieldName(Col::EVENTDATE) + " DESC", entry);
}

bool TQelArchiveTable::BulkInsertWithTransactions(std::int32_t fileKey, IQelBaseList& archives, TDateTime fromDate,
                                                  TDateTime toDate, IQelBaseList& transactions) {
  // Each archive is followed by the transactions whose OWNERID is its
  // position in the list, as many as its TRANSCOUNT says; the procedure
  // stores them with the new archive's key in OWNERID. The archive's own
  // columns (SCHWG1 included) are stored as they are.
  TBulkInsertText text;
  for (std::int32_t position = 0; position < archives.Count(); ++position) {
    auto archive = IntfCast<IQelArchiveEntry>(archives.GetItem(position));
    auto owner = archive->GetTable();
    auto record = archive->GetRecord();
    if (!owner || !record) throw Exception("BulkInsertWithTransactions [an archive row has no table or record]");
    text.Append(*owner, *record);
    std::int32_t sent = 0;
    for (std::int32_t i = 0; i < transactions.Count(); ++i) {
      auto transaction = IntfCast<IQelArcTransEntry>(transactions.GetItem(i));
      if (transaction->GetOWNERID() != position) continue;
      auto transactionTable = transaction->GetTable();
      auto transactionRecord = transaction->GetRecord();
      if (!transactionTable || !transactionRecord)
        throw Exception("BulkInsertWithTransactions [a transaction row has no table or record]");
      text.Append(*transactionTable, *transactionRecord);
      ++sent;
    }
    // A count that differs would shift every later row: nothing is sent.
    if (sent != archive->GetTRANSCOUNT()) {
      typed::TraceLine(Format("BulkInsertWithTransactions [archive %d has TRANSCOUNT %d and %d transactions]", position,
                              archive->GetTRANSCOUNT(), sent));
      return false;
    }
  }
  return ExecuteBulkInsertProcEx(fileKey, 28, 4, fromDate, toDate, text.Text());
}

bool TQelArchiveTable::ListPayPeriodsInRange(std::int32_t fileKey, TDateTime fromDate, TDateTime toDate,
                                             std::shared_ptr<IQelBaseList>& list) {
  return ListPeriods(*this, ArchiveRange(*this, Col::PERIODBEGIN, fileKey, fromDate, toDate),
                     FieldName(Col::PERIODBEGIN), list);
}

bool TQelArchiveTable::ListForPayPeriod(std::int32_t fileKey, TDateTime periodBegin, TDateTime periodEnd,
                                        std::shared_ptr<IQelBaseList>& list) {
  const std::string where = typed::EqualsNumber(*this, Col::FILEKEY, fileKey) + " AND " +
                            typed::Equals(*this, Col::PERIODBEGIN, Variant::FromDate(periodBegin)) + " AND " +
                            typed::Equals(*this, Col::PERIODEND, Variant::FromDate(periodEnd));
  return typed::ListWhenSelected<TQelBaseList>(*this, where, FieldName(Col::EVENTDATE), list);
}

bool TQelArchiveTable::FindEarliest(std::int32_t fileKey, std::shared_ptr<IQelArchiveEntry>& entry) {
  return FindFirstOf(*this, fileKey, FieldName(Col::EVENTDATE), entry);
}

bool TQelArchiveTable::DeleteForPayPeriod(std::int32_t fileKey, TDateTime periodBegin, TDateTime periodEnd) {
  return DeleteWhere(PayPeriod(*this, fileKey, periodBegin, periodEnd));
}

// ---- ARCTRANSACTIONS ----

bool TQelArcTransTable::SelectForEmployee(std::int32_t fileKey, std::shared_ptr<IQelDBResultSet>& resultSet) {
  return Select("", typed::EqualsNumber(*this, Col::FILEKEY, fileKey), resultSet, FieldName(Col::DTTMSTAMP));
}

bool TQelArcTransTable::ListForEmployee(std::int32_t fileKey, std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, typed::EqualsNumber(*this, Col::FILEKEY, fileKey),
                                               FieldName(Col::DTTMSTAMP), list);
}

bool TQelArcTransTable::ReplaceForEmployeeInRange(std::int32_t fileKey, IQelBaseList& rows, TDateTime fromDate,
                                                  TDateTime toDate) {
  return typed::ReplaceRowsInTransaction(*this, TransRange(*this, fileKey, fromDate, toDate), rows);
}

bool TQelArcTransTable::ListForOwner(std::int32_t ownerId, std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, typed::EqualsNumber(*this, Col::OWNERID, ownerId),
                                               FieldName(Col::DTTMSTAMP), list);
}

bool TQelArcTransTable::DeleteForEmployeeInRange(std::int32_t fileKey, TDateTime fromDate, TDateTime toDate) {
  return DeleteWhere(TransRange(*this, fileKey, fromDate, toDate));
}

bool TQelArcTransTable::ListForEmployeeInRange(std::int32_t fileKey, TDateTime fromDate, TDateTime toDate,
                                               std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, TransRange(*this, fileKey, fromDate, toDate),
                                               FieldName(Col::DTTMSTAMP), list);
}

bool TQelArcTransTable::DeleteForOwner(std::int32_t fileKey, std::int32_t ownerId) {
  return DeleteWhere(typed::EqualsNumber(*this, Col::FILEKEY, fileKey) + " AND " +
                     typed::EqualsNumber(*this, Col::OWNERID, ownerId));
}

bool TQelArcTransTable::FindByUniqueID(std::int32_t uniqueId, std::shared_ptr<IQelArcTransEntry>& entry) {
  return typed::FindFirst(*this, typed::EqualsNumber(*this, Col::UNIQUEID, uniqueId), entry);
}

bool TQelArcTransTable::ListForEmployeeInRangeByEffDate(std::int32_t fileKey, TDateTime fromDate, TDateTime toDate,
                                                        std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, TransRange(*this, fileKey, fromDate, toDate),
                                               FieldName(Col::EFFDATE) + "," + FieldName(Col::DTTMSTAMP), list);
}

bool TQelArcTransTable::DeleteForArchivedRange(std::int32_t fileKey, TDateTime fromDate, TDateTime toDate) {
  return DeleteWhere(
      Format("(ownerid in (select uniqueid from archives a where (a.filekey=%d) and (a.eventdate>=%s) and "
             "(a.eventdate<=%s)))",
             fileKey, typed::QuotedDate(*this, Col::EFFDATE, fromDate).c_str(),
             typed::QuotedDate(*this, Col::EFFDATE, toDate).c_str()));
}

}  // namespace korvane
