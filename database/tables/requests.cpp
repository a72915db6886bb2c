// REQUESTS: what goes beyond its columns.
#include "database/tables/requests.h"

#include <memory>
#include <string>

#include "database/base_list.h"
#include "database/tables/typed_ops.h"
#include "foundation/time/datetime.h"
#include "platform/ado/recordset.h"

namespace korvane {

namespace {

// (IDENTIFIERTYPE=t) and (IDENTIFIER=i) and (REQUESTTYPE=r) and (UNIQUEID<>u)
std::string DuplicatesOf(TQelRequestTable& table, std::int32_t identifierType, std::string_view identifier,
                         std::int32_t requestType, std::int32_t exceptUniqueId) {
  using Col = TQelRequestTable::Col;
  return typed::Equals(table, Col::IDENTIFIERTYPE, Variant(identifierType)) + " and " +
         typed::Equals(table, Col::IDENTIFIER, Variant(std::string(identifier))) + " and " +
         typed::Equals(table, Col::REQUESTTYPE, Variant(requestType)) + " and (" + table.FieldName(Col::UNIQUEID) +
         "<>" + table.DataItemForField(Col::UNIQUEID, Variant(exceptUniqueId), true) + ")";
}

}  // namespace

bool TQelRequestTable::LoadNextRequest(std::shared_ptr<IQelRequestEntry>& entry) {
  entry.reset();
  return typed::TracedWrapped("LoadNextRequest", [&] {
    auto rows = typed::RunClaimProcedure(*this, "NEXTREQUEST", "@WorkstationID", Variant(2), 2500);
    if (!typed::HoldsRow(rows)) return false;
    auto row = NewEntry();
    row->SetUniqueID(typed::FieldValueAt(*rows, Col::UNIQUEID).AsInteger());
    row->SetIDENTIFIER(VarToStr(typed::FieldValueAt(*rows, Col::IDENTIFIER)));
    row->SetIDENTIFIERTYPE(typed::FieldValueAt(*rows, Col::IDENTIFIERTYPE).AsInteger());
    row->SetDTTMSTAMP(typed::FieldValueAt(*rows, Col::DTTMSTAMP).AsDate());
    row->SetREQUESTTYPE(typed::FieldValueAt(*rows, Col::REQUESTTYPE).AsInteger());
    row->SetWORKSTATION(typed::FieldValueAt(*rows, Col::WORKSTATION).AsInteger());
    entry = std::move(row);
    return true;
  });
}

bool TQelRequestTable::AddRequest(std::int32_t requestType, std::string_view identifier, std::int32_t identifierType) {
  auto entry = NewEntry();
  entry->SetIDENTIFIER(identifier);
  entry->SetIDENTIFIERTYPE(identifierType);
  entry->SetDTTMSTAMP(Now());
  entry->SetREQUESTTYPE(requestType);
  entry->SetWORKSTATION(0);
  return entry->InsertFast();
}

bool TQelRequestTable::GetFirstRequestID(std::int32_t& uniqueId) {
  Variant value;
  if (!typed::SelectValue(*this, "MIN(" + FieldName(Col::UNIQUEID) + ")", "", value) || value.IsEmptyOrNull())
    return false;
  uniqueId = value.AsInteger();
  return true;
}

bool TQelRequestTable::UsesNextRequestProcedure() { return true; }

bool TQelRequestTable::DeleteDuplicateRequests(std::int32_t identifierType, std::string_view identifier,
                                               std::int32_t requestType, std::int32_t exceptUniqueId) {
  return DeleteWhere(DuplicatesOf(*this, identifierType, identifier, requestType, exceptUniqueId));
}

std::int32_t TQelRequestTable::GetRequestCount() {
  std::int32_t count = 0;
  typed::CountWhere(*this, "", count);
  return count;
}

bool TQelRequestTable::LoadDuplicateRequests(std::int32_t identifierType, std::string_view identifier,
                                             std::int32_t requestType, std::int32_t exceptUniqueId,
                                             std::shared_ptr<IQelBaseList>& list) {
  return typed::ListAlways<TQelBaseList>(
      *this, DuplicatesOf(*this, identifierType, identifier, requestType, exceptUniqueId), "", list);
}

}  // namespace korvane
