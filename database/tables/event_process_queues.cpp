// EVENTQUE and PROCESSQUE: taking rows through the claim procedures.
#include "database/tables/event_process_queues.h"

#include <memory>
#include <string>

#include "database/base_list.h"
#include "database/tables/typed_ops.h"
#include "foundation/core/format.h"
#include "platform/ado/recordset.h"

namespace korvane {

bool TQelEventQueTable::LoadNextEventQueEx(std::shared_ptr<IQelEventQueEntry>& entry) {
  entry.reset();
  return typed::TracedWrapped("LoadNextEventQueEx", [&] {
    std::int32_t answer = 0;
    auto rows = typed::RunClaimProcedure(*this, "NEXTEVENTQUE", "@WorkstationID", Variant(2), 0, &answer);
    // An empty queue answers no result set: the command hands back a closed one.
    if (!rows) throw Exception("LoadNextEventQueEx Returns True with no RecordSet");
    if (rows->State() == ado::adStateClosed) throw Exception("LoadNextEventQueEx Returns True but adStateClosed");
    if (rows->Eof()) throw Exception("LoadNextEventQueEx Returns True but EOF");
    auto row = NewEntry();
    row->SetUniqueID(typed::FieldValueAt(*rows, Col::UNIQUEID).AsInteger());
    row->SetTIMESTAMP(typed::FieldValueAt(*rows, Col::TIMESTAMP).AsDate());
    row->SetEVENTTYPE(typed::FieldValueAt(*rows, Col::EVENTTYPE).AsInteger());
    row->SetDESCR(VarToStr(typed::FieldValueAt(*rows, Col::DESCR)));
    row->SetACTION(typed::FieldValueAt(*rows, Col::ACTION).AsInteger());
    row->SetDTTMSTAMPADD(typed::FieldValueAt(*rows, Col::DTTMSTAMPADD).AsDate());
    row->SetUSERDATA(typed::FieldValueAt(*rows, Col::USERDATA));
    rows->Close();
    entry = std::move(row);
    return true;
  });
}

bool TQelProcessQueTable::LoadNextProcessQueEx(std::string_view containerGuid,
                                               std::shared_ptr<IQelProcessQueEntry>& entry) {
  entry.reset();
  typed::TraceLine(
      Format("LoadNextProcessQueEx for %.*s", static_cast<int>(containerGuid.size()), containerGuid.data()));
  return typed::TracedWrapped("LoadNextProcessQueEx", [&] {
    std::int32_t answer = 0;
    auto rows =
        typed::RunClaimProcedure(*this, "NEXTPROCESSQUE", "@GUID", Variant(std::string(containerGuid)), 0, &answer);
    if (!rows) throw Exception("LoadNextProcessQueEx Returns True with no RecordSet");
    if (!typed::HoldsRow(rows)) return false;
    auto row = NewEntry();
    row->SetUniqueID(typed::FieldValueAt(*rows, Col::UNIQUEID).AsInteger());
    row->SetDTTMSTAMPADD(typed::FieldValueAt(*rows, Col::DTTMSTAMPADD).AsDate());
    row->SetGUID(VarToStr(typed::FieldValueAt(*rows, Col::GUID)));
    row->SetEVENTTYPE(typed::FieldValueAt(*rows, Col::EVENTTYPE).AsInteger());
    row->SetDESCR(VarToStr(typed::FieldValueAt(*rows, Col::DESCR)));
    row->SetACTION(typed::FieldValueAt(*rows, Col::ACTION).AsInteger());
    row->SetREFUNIQUEID(typed::FieldValueAt(*rows, Col::REFUNIQUEID).AsInteger());
    row->SetREFTYPE(typed::FieldValueAt(*rows, Col::REFTYPE).AsInteger());
    row->SetUSERDATA(typed::FieldValueAt(*rows, Col::USERDATA));
    rows->Close();
    entry = std::move(row);
    return true;
  });
}

void TQelProcessQueTable::ListForContainer(std::string_view containerGuid, std::int32_t count,
                                           std::shared_ptr<IQelBaseList>& list) {
  list.reset();
  const std::string fields = count > 0 ? Format(" top %d * ", count) : "";
  std::shared_ptr<IQelDBResultSet> rows;
  if (!Select(fields, typed::Equals(*this, Col::GUID, Variant(std::string(containerGuid))), rows,
              FieldName(Col::DTTMSTAMPADD)) ||
      !rows)
    return;
  auto made = std::make_shared<TQelBaseList>();
  typed::AppendRows(*this, rows, *made);
  list = std::move(made);
}

}  // namespace korvane
