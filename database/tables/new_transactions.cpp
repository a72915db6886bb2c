// NEWTRANSACTIONS, UNMATCHEDTRANS and RAWTRANSACTIONS: what goes beyond their
// columns.
#include "database/tables/new_transactions.h"

#include <memory>
#include <string>

#include "database/base_list.h"
#include "database/tables/typed_ops.h"
#include "foundation/core/format.h"
#include "foundation/time/datetime.h"
#include "platform/ado/recordset.h"

namespace korvane {

namespace {

using Col = TQelNewTransTable::Col;

// Fills a new queue row from the claimed record, field by field in the
// order of the schema row.
void FillFromClaim(IQelNewTransEntry& entry, ado::Recordset& rows) {
  entry.SetUniqueID(typed::FieldValueAt(rows, Col::UNIQUEID).AsInteger());
  entry.SetIdentifier(VarToStr(typed::FieldValueAt(rows, Col::IDENTIFIER)));
  entry.SetIdentifierType(typed::FieldValueAt(rows, Col::IDENTIFIERTYPE).AsInteger());
  entry.SetDtTmStamp(typed::FieldValueAt(rows, Col::DTTMSTAMP).AsDate());
  entry.SetTransType(typed::FieldValueAt(rows, Col::TRANSTYPE).AsInteger());
  entry.SetStation(typed::FieldValueAt(rows, Col::STATION).AsInteger());
  entry.SetAction(typed::FieldValueAt(rows, Col::ACTION).AsInteger());
  entry.SetDtTmStampAdd(typed::FieldValueAt(rows, Col::DTTMSTAMPADD).AsDate());
  entry.SetAuthor(VarToStr(typed::FieldValueAt(rows, Col::AUTHOR)));
}

// Claims the next entry of a queue through its procedure; the row is made by
// the queue's table, so it is bound to the table the procedure read.
bool TakeNext(IQelDBTable& caller, TQelNewTransTable& queue, const char* procedure,
              std::shared_ptr<IQelNewTransEntry>& entry) {
  auto rows = typed::RunClaimProcedure(caller, procedure, "@WorkstationID", Variant(2), 2500);
  if (!typed::HoldsRow(rows)) return false;
  auto row = queue.NewEntry();
  FillFromClaim(*row, *rows);
  entry = std::move(row);
  return true;
}

std::string IdentifierAndAction(IQelDBTable& table, std::string_view identifier, std::int32_t action) {
  return Format("((%s=%s) and (%s=%s))", table.FieldName(Col::IDENTIFIER).c_str(),
                table.DataItemForField(Col::IDENTIFIER, Variant(std::string(identifier)), true).c_str(),
                table.FieldName(Col::ACTION).c_str(),
                table.DataItemForField(Col::ACTION, Variant(action), true).c_str());
}

std::string IdentifierStationAndAction(IQelDBTable& table, std::string_view identifier, std::int32_t station,
                                       std::int32_t action) {
  return Format("((%s=%s) and (%s=%d) and (%s=%s))", table.FieldName(Col::IDENTIFIER).c_str(),
                table.DataItemForField(Col::IDENTIFIER, Variant(std::string(identifier)), true).c_str(),
                table.FieldName(Col::STATION).c_str(), station, table.FieldName(Col::ACTION).c_str(),
                table.DataItemForField(Col::ACTION, Variant(action), true).c_str());
}

}  // namespace

// ---- NEWTRANSACTIONS ----

std::shared_ptr<TQelNewTransTable> TQelNewTransTable::NewTransQueue() {
  return std::dynamic_pointer_cast<TQelNewTransTable>(shared_from_this());
}

bool TQelNewTransTable::AddNewTrans(std::string_view identifier, std::int32_t identifierType, TDateTime stamp,
                                    std::int32_t transType, std::int32_t station) {
  auto entry = NewEntry();
  entry->SetIdentifier(identifier);
  entry->SetIdentifierType(identifierType);
  entry->SetDtTmStamp(stamp);
  entry->SetTransType(transType);
  entry->SetStation(station);
  return entry->InsertFast();
}

bool TQelNewTransTable::GetNewTransList(std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, "", "", list);
}

bool TQelNewTransTable::CanLoadNextNewTrans() { return true; }

bool TQelNewTransTable::LoadNextNewTrans(std::shared_ptr<IQelNewTransEntry>& entry) {
  entry.reset();
  if (!CanLoadNextNewTrans()) return false;
  return typed::Wrapped("LoadNextNewTrans",
                        [&] { return TakeNext(*this, *NewTransQueue(), "NEXTNEWTRANSACTION", entry); });
}

bool TQelNewTransTable::LoadNextNewTransEx(std::shared_ptr<IQelNewTransEntry>& entry) {
  entry.reset();
  return typed::Wrapped("LoadNextNewTransEx", [&] {
    std::int32_t answer = 0;
    auto rows = typed::RunClaimProcedure(*this, "NEXTNEWTRANSACTION", "@WorkstationID", Variant(2), 0, &answer);
    // The procedure answers 0 when no entry was waiting: nothing to take.
    if (answer != 1) return false;
    if (!rows) throw Exception("LoadNextNewTransEx Returns True with no RecordSet");
    if (rows->State() == ado::adStateClosed) throw Exception("LoadNextNewTransEx Returns True but adStateClosed");
    if (rows->Eof()) throw Exception("LoadNextNewTransEx Returns True but EOF");
    auto row = NewTransQueue()->NewEntry();
    FillFromClaim(*row, *rows);
    entry = std::move(row);
    return true;
  });
}

// ---- UNMATCHEDTRANS ----

std::shared_ptr<TQelNewTransTable> TQelUnmatchedTransTable::NewTransQueue() {
  if (!newTransactions_) newTransactions_ = std::make_shared<TQelNewTransTable>();
  newTransactions_->SetConnection(GetConnection());
  return newTransactions_;
}

bool TQelUnmatchedTransTable::CanLoadNextUnmatchedTrans() { return true; }

bool TQelUnmatchedTransTable::LoadNextUnmatchedTrans(std::shared_ptr<IQelNewTransEntry>& entry) {
  entry.reset();
  if (!CanLoadNextUnmatchedTrans()) return false;
  return typed::Wrapped("LoadNextUnmatchedTrans", [&] { return TakeNext(*this, *this, "NEXTUNMATCHEDTRANS", entry); });
}

bool TQelUnmatchedTransTable::GetUnmatchedIdentifiers(std::shared_ptr<IQelBaseList>& list, std::int32_t action) {
  const std::string identifier = FieldName(Col::IDENTIFIER);
  const std::string where = FieldName(Col::ACTION) + "=" + DataItemForField(Col::ACTION, Variant(action), true);
  return typed::GroupedListWhenSelected<TQelBaseList>(*this, "DISTINCT " + identifier, where, identifier, identifier,
                                                      list);
}

bool TQelUnmatchedTransTable::GetUnmatchedTransForIdentifier(std::string_view identifier,
                                                             std::shared_ptr<IQelBaseList>& list, std::int32_t action) {
  return typed::ListAlways<TQelBaseList>(*this, IdentifierAndAction(*this, identifier, action),
                                         FieldName(Col::DTTMSTAMP), list);
}

bool TQelUnmatchedTransTable::DeleteUnmatchedTransForIdentifier(std::string_view identifier, std::int32_t action) {
  return DeleteWhere(IdentifierAndAction(*this, identifier, action));
}

bool TQelUnmatchedTransTable::AddUnmatchedTrans(std::string_view identifier, std::int32_t identifierType,
                                                TDateTime stamp, std::int32_t transType, std::int32_t station,
                                                TDateTime added, std::string_view author) {
  auto entry = NewEntry();
  entry->SetIdentifier(identifier);
  entry->SetIdentifierType(identifierType);
  entry->SetDtTmStamp(stamp);
  entry->SetTransType(transType);
  entry->SetStation(station);
  entry->SetDtTmStampAdd(added);
  entry->SetAuthor(author);
  return entry->InsertFast();
}

bool TQelUnmatchedTransTable::GetUnmatchedIdentifiersForStation(std::shared_ptr<IQelBaseList>& list,
                                                                std::int32_t station, std::int32_t action) {
  const std::string identifier = FieldName(Col::IDENTIFIER);
  const std::string where = FieldName(Col::STATION) + "=" + DataItemForField(Col::STATION, Variant(station), true) +
                            " and " + FieldName(Col::ACTION) + "=" +
                            DataItemForField(Col::ACTION, Variant(action), true);
  return typed::GroupedListWhenSelected<TQelBaseList>(*this, "DISTINCT " + identifier, where, identifier, identifier,
                                                      list);
}

bool TQelUnmatchedTransTable::GetUnmatchedTransForIdentifierAndStation(std::string_view identifier,
                                                                       std::int32_t station,
                                                                       std::shared_ptr<IQelBaseList>& list,
                                                                       std::int32_t action) {
  return typed::ListWhenSelected<TQelBaseList>(*this, IdentifierStationAndAction(*this, identifier, station, action),
                                               FieldName(Col::DTTMSTAMP), list);
}

bool TQelUnmatchedTransTable::DeleteUnmatchedTransForIdentifierAndStation(std::string_view identifier,
                                                                          std::int32_t station, std::int32_t action) {
  return DeleteWhere(IdentifierStationAndAction(*this, identifier, station, action));
}

bool TQelUnmatchedTransTable::PurgeUnmatchedTrans(std::int32_t action, TDateTime from, TDateTime to) {
  const std::string stamp = FieldName(Col::DTTMSTAMP);
  return DeleteWhere(Format(
      "((%s >= %s) and (%s < %s) and (%s=%s))", stamp.c_str(), typed::QuotedDate(*this, Col::DTTMSTAMP, from).c_str(),
      stamp.c_str(), typed::QuotedDate(*this, Col::DTTMSTAMP, DateOf(to) + 1).c_str(), FieldName(Col::ACTION).c_str(),
      DataItemForField(Col::ACTION, Variant(action), true).c_str()));
}

bool TQelUnmatchedTransTable::GetUnmatchedTransForIdentifierInRange(std::string_view identifier,
                                                                    std::shared_ptr<IQelBaseList>& list,
                                                                    std::int32_t action, TDateTime from, TDateTime to) {
  const std::string stamp = FieldName(Col::DTTMSTAMP);
  const std::string where =
      Format("((%s=%s) and (%s=%s) and (%s>=%s) and (%s<=%s))", FieldName(Col::IDENTIFIER).c_str(),
             DataItemForField(Col::IDENTIFIER, Variant(std::string(identifier)), true).c_str(),
             FieldName(Col::ACTION).c_str(), DataItemForField(Col::ACTION, Variant(action), true).c_str(),
             stamp.c_str(), typed::QuotedDateTime(*this, Col::DTTMSTAMP, from).c_str(), stamp.c_str(),
             typed::QuotedDateTime(*this, Col::DTTMSTAMP, to).c_str());
  return typed::ListAlways<TQelBaseList>(*this, where, stamp, list);
}

bool TQelUnmatchedTransTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelNewTransEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::UNIQUEID, Variant(uniqueId)), entry);
}

bool TQelUnmatchedTransTable::GetUnmatchedTransInRange(std::int32_t action, std::shared_ptr<IQelBaseList>& list,
                                                       TDateTime from, TDateTime to) {
  const std::string stamp = FieldName(Col::DTTMSTAMP);
  const std::string where = Format("((%s=%s) and (%s>=%s) and (%s<=%s))", FieldName(Col::ACTION).c_str(),
                                   DataItemForField(Col::ACTION, Variant(action), true).c_str(), stamp.c_str(),
                                   typed::QuotedDateTime(*this, Col::DTTMSTAMP, from).c_str(), stamp.c_str(),
                                   typed::QuotedDateTime(*this, Col::DTTMSTAMP, to).c_str());
  return typed::ListAlways<TQelBaseList>(*this, where, FieldName(Col::STATION) + "," + stamp, list);
}

// ---- RAWTRANSACTIONS ----

bool TQelRawTransTable::GetRawTransInRange(std::shared_ptr<IQelBaseList>& list, TDateTime from, TDateTime to) {
  const std::string stamp = FieldName(Col::DTTMSTAMP);
  const std::string where =
      Format("(%s>=%s) and (%s<=%s)", stamp.c_str(), typed::QuotedDateTime(*this, Col::DTTMSTAMP, from).c_str(),
             stamp.c_str(), typed::QuotedDateTime(*this, Col::DTTMSTAMP, to).c_str());
  return typed::ListWhenSelected<TQelBaseList>(*this, where, "", list);
}

}  // namespace korvane
