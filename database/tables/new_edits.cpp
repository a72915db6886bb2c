// NEWEDITS and UNMATCHEDEDITS: what goes beyond their columns.
#include "database/tables/new_edits.h"

#include <memory>
#include <string>

#include "database/base_list.h"
#include "database/tables/new_edits_claim.h"
#include "database/tables/typed_ops.h"
#include "foundation/time/datetime.h"
#include "foundation/workgroups/workgroup.h"
#include "platform/ado/recordset.h"

namespace korvane {

namespace {

using Col = TQelNewEditsTable::Col;

// The columns above the third level in table order: WG4, PREVWG4, WG5,
// PREVWG5 ... PREVWG7 (a switch, not a table of member pointers, which
// the sanitizer build's flow analysis cannot follow).
void SetExtraLevel(IQelBasePrevWGEntry& row, std::int32_t index, std::int32_t value) {
  switch (index) {
    case 0: row.SetWG4(value); break;
    case 1: row.SetPrevWG4(value); break;
    case 2: row.SetWG5(value); break;
    case 3: row.SetPrevWG5(value); break;
    case 4: row.SetWG6(value); break;
    case 5: row.SetPrevWG6(value); break;
    case 6: row.SetWG7(value); break;
    case 7: row.SetPrevWG7(value); break;
    default: break;
  }
}

// Sets the current and then the previous column of each level above the
// third that the table carries to 0, level by level.
void ZeroExtraLevels(IQelNewSupEditEntry& entry, std::int32_t extraLevels) {
  for (std::int32_t level = 0; level < extraLevels && level < 4; ++level) {
    SetExtraLevel(entry, 2 * level, 0);
    SetExtraLevel(entry, 2 * level + 1, 0);
  }
}

Variant At(ado::Recordset& rows, std::int32_t position) { return typed::FieldValueAt(rows, position); }

std::int32_t IntAt(ado::Recordset& rows, std::int32_t position) { return At(rows, position).AsInteger(); }

// Claims the next NEWEDITS entry; the row is made by the queue's table.
bool TakeNextEdit(IQelDBTable& caller, TQelNewEditsTable& queue, const char* procedure,
                  std::shared_ptr<IQelNewSupEditEntry>& entry) {
  auto rows = typed::RunClaimProcedure(caller, procedure, "@WorkstationID", Variant(2), 2500);
  if (!typed::HoldsRow(rows)) return false;
  auto row = queue.NewEntry();
  FillNewSupEditFromRecord(*row, *rows);
  entry = std::move(row);
  return true;
}

}  // namespace

void FillNewSupEditFromRecord(IQelNewSupEditEntry& entry, ado::Recordset& rows) {
  entry.SetUniqueID(IntAt(rows, Col::UNIQUEID));
  entry.SetIdentifier(VarToStr(At(rows, Col::IDENTIFIER)));
  entry.SetIdentifierType(IntAt(rows, Col::IDENTIFIERTYPE));
  entry.SetEditType(IntAt(rows, Col::EDITTYPE));
  entry.SetEffDateTime(At(rows, Col::EFFDATETIME).AsDate());
  entry.SetUserName(VarToStr(At(rows, Col::USERNAME)));
  entry.SetClkSup(IntAt(rows, Col::CLKSUP));
  entry.SetWG1(IntAt(rows, Col::WG1));
  entry.SetWG2(IntAt(rows, Col::WG2));
  entry.SetWG3(IntAt(rows, Col::WG3));
  entry.SetPrevWG1(IntAt(rows, Col::PREVWG1));
  entry.SetPrevWG2(IntAt(rows, Col::PREVWG2));
  entry.SetPrevWG3(IntAt(rows, Col::PREVWG3));
  entry.SetPayDesNum(IntAt(rows, Col::PAYDESNUM));
  entry.SetPrevPayDes(IntAt(rows, Col::PREVPAYDES));
  entry.SetHours(IntAt(rows, Col::HOURS));
  entry.SetRate(At(rows, Col::RATE).AsSingle());
  entry.SetDollars(At(rows, Col::DOLLARS).AsSingle());
  entry.SetTSDateTime(At(rows, Col::TSDATETIME).AsDate());
  entry.SetReason(IntAt(rows, Col::REASON));
  entry.SetSite(IntAt(rows, Col::SITE));
  entry.SetCustomOld(VarToStr(At(rows, Col::CUSTOMOLD)));
  entry.SetCustomNew(VarToStr(At(rows, Col::CUSTOMNEW)));
  entry.SetSchType(IntAt(rows, Col::SCHTYPE));
  entry.SetSchDate(At(rows, Col::SCHDATE).AsDate());
  entry.SetStartTime(At(rows, Col::STARTTIME).AsDate());
  entry.SetEndTime(At(rows, Col::ENDTIME).AsDate());
  entry.SetBenefit(IntAt(rows, Col::BENEFIT));
  entry.SetSchStyle(IntAt(rows, Col::SCHSTYLE));
  entry.SetDtTmStampAdd(At(rows, Col::DTTMSTAMPADD).AsDate());
  entry.SetAction(IntAt(rows, Col::ACTION));
  entry.SetAuthor(VarToStr(At(rows, Col::AUTHOR)));
  // Records written before the levels above the third existed end here; a
  // level the writer left out (Null) keeps the row's default too, or a
  // database using fewer levels could never hand out an edit.
  for (std::int32_t k = 0; k < 8; ++k) {
    const std::int32_t position = Col::WG4 + k;
    if (typed::FieldCountOf(rows) <= position) continue;
    const Variant level = At(rows, position);
    if (!level.IsEmptyOrNull()) SetExtraLevel(entry, k, level.AsInteger());
  }
}

// ---- NEWEDITS ----

void TQelNewEditsTable::WorkgroupDefaults(IQelNewSupEditEntry& entry) {
  entry.SetWorkgroup(TWorkgroupLevels{});
  entry.SetPrevWorkgroup(TWorkgroupLevels{});
  ZeroExtraLevels(entry, ExtraWGLevels());
}

std::shared_ptr<TQelNewEditsTable> TQelNewEditsTable::NewEditsQueue() {
  return std::dynamic_pointer_cast<TQelNewEditsTable>(shared_from_this());
}

bool TQelNewEditsTable::GetNewEditsList(std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, "", "", list);
}

void TQelNewEditsTable::DefaultNewSupEditEntry(std::shared_ptr<IQelNewSupEditEntry>& entry) {
  typed::Wrapped("Table [" + GetTableName() + "] DefaultNewSupEditEntry", [&] {
    entry = NewEntry();
    IQelNewSupEditEntry& row = *entry;
    row.SetIdentifier("");
    row.SetIdentifierType(0);
    row.SetEditType(0);
    row.SetEffDateTime(Now());
    row.SetUserName("");
    row.SetClkSup(0);
    row.SetWorkgroup(TWorkgroupLevels{});
    row.SetPrevWorkgroup(TWorkgroupLevels{});
    row.SetPayDesNum(0);
    row.SetPrevPayDes(0);
    row.SetHours(0);
    row.SetRate(0);
    row.SetDollars(0);
    row.SetTSDateTime(Now());
    row.SetReason(0);
    row.SetSite(0);
    row.SetCustomOld("");
    row.SetCustomNew("");
    row.SetSchType(0);
    row.SetSchDate(Now());
    row.SetStartTime(Now());
    row.SetEndTime(Now());
    row.SetBenefit(0);
    row.SetSchStyle(0);
    row.SetDtTmStampAdd(Now());
    row.SetAction(0);
    row.SetAuthor("");
  });
}

bool TQelNewEditsTable::CanLoadNextNewEdit() { return true; }

bool TQelNewEditsTable::LoadNextNewEdit(std::shared_ptr<IQelNewSupEditEntry>& entry) {
  entry.reset();
  if (!CanLoadNextNewEdit()) return false;
  return typed::Wrapped("LoadNextNewEdit", [&] { return TakeNextEdit(*this, *NewEditsQueue(), "NEXTNEWEDIT", entry); });
}

// ---- UNMATCHEDEDITS ----

std::shared_ptr<TQelNewEditsTable> TQelUnmatchedEditsTable::NewEditsQueue() {
  if (!newEdits_) newEdits_ = std::make_shared<TQelNewEditsTable>(ExtraWGLevels());
  newEdits_->SetConnection(GetConnection());
  return newEdits_;
}

bool TQelUnmatchedEditsTable::CanLoadNextUnmatchedEdit() { return true; }

bool TQelUnmatchedEditsTable::LoadNextUNMATCHEDEDIT(std::shared_ptr<IQelNewSupEditEntry>& entry) {
  entry.reset();
  if (!CanLoadNextUnmatchedEdit()) return false;
  return typed::Wrapped("LoadNextUNMATCHEDEDIT",
                        [&] { return TakeNextEdit(*this, *this, "NEXTUNMATCHEDEDIT", entry); });
}

}  // namespace korvane
