// TRANSACTIONS, its typed list and the punch manager.
#include "database/tables/emp_transactions.h"

#include <memory>
#include <string>
#include <utility>

#include "database/tables/emp_trans_manager.h"
#include "database/tables/row_changes.h"
#include "database/tables/typed_ops.h"
#include "foundation/core/format.h"
#include "foundation/time/datetime.h"

namespace korvane {

// ---- the table ----

void TQelEmpTransTable::NewEmpTransactions(std::shared_ptr<IQelEmpTransactions>& list) {
  list = std::make_shared<TQelEmpTransactions>();
}

void TQelEmpTransTable::NewEmpTransMgr(std::shared_ptr<IQelEmpTransMgr>& manager) {
  manager = std::make_shared<TQelEmpTransMgr>();
}

bool TQelEmpTransTable::GetTransResultSet(std::int32_t fileKey, std::shared_ptr<IQelDBResultSet>& resultSet) {
  return Select("", typed::Equals(*this, Col::FILEKEY, Variant(fileKey)), resultSet, FieldName(Col::DTTMSTAMP));
}

bool TQelEmpTransTable::GetTransForFileKey(std::int32_t fileKey, std::shared_ptr<IQelEmpTransactions>& list) {
  return typed::ListWhenSelected<TQelEmpTransactions>(*this, typed::Equals(*this, Col::FILEKEY, Variant(fileKey)),
                                                      FieldName(Col::DTTMSTAMP), list);
}

bool TQelEmpTransTable::ReplaceEmpTransactions(std::int32_t fileKey, IQelEmpTransactions& list) {
  return typed::ReplaceInTransaction(*this, typed::Equals(*this, Col::FILEKEY, Variant(fileKey)), [&] {
    for (std::int32_t i = 0; i < list.Count(); ++i)
      if (!list.GetItem(i)->Insert()) return false;
    return true;
  });
}

bool TQelEmpTransTable::GetTransAtMinute(std::int32_t fileKey, std::shared_ptr<IQelEmpTransEntry>& entry,
                                         TDateTime time) {
  constexpr std::int64_t kMSecsPerMinute = 60'000;
  const std::int64_t minute = DateTimeToMSecs(time) / kMSecsPerMinute * kMSecsPerMinute;
  const TDateTime start = MSecsToDateTime(minute);
  const TDateTime end = MSecsToDateTime(minute + kMSecsPerMinute);
  const std::string stamp = FieldName(Col::DTTMSTAMP);
  const std::string where = "(" + FieldName(Col::FILEKEY) + "=" +
                            DataItemForField(Col::FILEKEY, Variant(fileKey), true) + ") AND (" + stamp +
                            ">=" + DataItemForField(Col::DTTMSTAMP, Variant::FromDate(start), true) + ") AND (" +
                            stamp + "<" + DataItemForField(Col::DTTMSTAMP, Variant::FromDate(end), true) + ")";
  return typed::FindFirst(*this, where, entry);
}

bool TQelEmpTransTable::PurgeTransBefore(std::int32_t fileKey, TDateTime time) {
  const std::string where = typed::Equals(*this, Col::FILEKEY, Variant(fileKey)) + " and " + "(" +
                            FieldName(Col::DTTMSTAMP) + "<" +
                            DataItemForField(Col::DTTMSTAMP, Variant::FromDate(time), true) + ")";
  return typed::InTransaction(*this, [&] { return DeleteWhere(where); });
}

bool TQelEmpTransTable::GetLastTransTime(std::int32_t fileKey, std::shared_ptr<IQelEmpTransEntry>& entry) {
  entry.reset();
  const std::string stamp = FieldName(Col::DTTMSTAMP);
  std::shared_ptr<IQelDBResultSet> rows;
  Variant latest;
  if (!Select(Format("MAX(%s) as %s", stamp.c_str(), stamp.c_str()),
              typed::Equals(*this, Col::FILEKEY, Variant(fileKey)), rows) ||
      !typed::FirstValue(rows, latest) || latest.IsEmptyOrNull())
    return false;
  return EntryFromResultSet(0, rows, entry);
}

bool TQelEmpTransTable::GetTransBefore(std::int32_t fileKey, std::shared_ptr<IQelEmpTransactions>& list,
                                       TDateTime time) {
  const std::string where = typed::Equals(*this, Col::FILEKEY, Variant(fileKey)) + " and (" +
                            FieldName(Col::DTTMSTAMP) + "<" +
                            DataItemForField(Col::DTTMSTAMP, Variant::FromDate(time), true) + ")";
  return typed::ListWhenSelected<TQelEmpTransactions>(*this, where, FieldName(Col::DTTMSTAMP), list);
}

bool TQelEmpTransTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelEmpTransEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::UNIQUEID, Variant(uniqueId)), entry);
}

bool TQelEmpTransTable::GetTransInRange(std::int32_t fileKey, std::shared_ptr<IQelBaseList>& list, TDateTime from,
                                        TDateTime to) {
  const std::string stamp = FieldName(Col::DTTMSTAMP);
  const std::string where = Format("(%s=%d) and (%s>=%s) and (%s<=%s)", FieldName(Col::FILEKEY).c_str(), fileKey,
                                   stamp.c_str(), typed::QuotedDateTime(*this, Col::DTTMSTAMP, from).c_str(),
                                   stamp.c_str(), typed::QuotedDateTime(*this, Col::DTTMSTAMP, to).c_str());
  return typed::ListAlways<TQelEmpTransactions>(*this, where, stamp, list);
}

bool TQelEmpTransTable::GetTransAfterUniqueID(std::int32_t uniqueId, std::shared_ptr<IQelBaseList>& list) {
  auto made = std::make_shared<TQelEmpTransactions>();
  list = made;
  std::shared_ptr<IQelDBResultSet> rows;
  if (!Select(Format(" top %d * ", 5000), Format("(%s>%d)", FieldName(Col::UNIQUEID).c_str(), uniqueId), rows,
              FieldName(Col::UNIQUEID)) ||
      !rows)
    return false;
  typed::AppendRows(*this, rows, *made);
  return true;
}

// ---- the typed list ----

IQelEmpTransactions::~IQelEmpTransactions() = default;
TQelEmpTransactions::TQelEmpTransactions() = default;
TQelEmpTransactions::~TQelEmpTransactions() = default;

std::int32_t TQelEmpTransactions::IndexOfDtTmStamp(TDateTime time) {
  return typed::IndexOfKey<IQelEmpTransEntry, TDateTime>(*this, &IQelEmpTransEntry::GetDtTmStamp, time);
}

void TQelEmpTransactions::FindByDtTmStamp(std::shared_ptr<IQelEmpTransEntry>& entry, TDateTime time) {
  typed::ItemAt(*this, IndexOfDtTmStamp(time), entry);
}

void TQelEmpTransactions::GetTrans(std::int32_t index, std::shared_ptr<IQelEmpTransEntry>& entry) {
  typed::ItemAt(*this, index, entry);
}

bool TQelEmpTransactions::SortByDtTmStamp() {
  // Exchanging neighbours only keeps rows of equal times in their order.
  const std::int32_t count = Count();
  for (std::int32_t pass = 0; pass + 1 < count; ++pass) {
    bool exchanged = false;
    for (std::int32_t i = 0; i + 1 < count; ++i) {
      auto first = IntfCast<IQelEmpTransEntry>(GetItem(i));
      auto second = IntfCast<IQelEmpTransEntry>(GetItem(i + 1));
      if (second->GetDtTmStamp() < first->GetDtTmStamp()) {
        Delete(i + 1);
        Insert(i, second);
        exchanged = true;
      }
    }
    if (!exchanged) break;
  }
  return true;
}

// ---- the manager ----

namespace {

// Adds every row of one list to another, in order.
void AppendAll(IQelBaseList& from, IQelBaseList& to) {
  for (std::int32_t i = 0; i < from.Count(); ++i) to.Add(from.GetItem(i));
}

}  // namespace

IQelEmpTransMgr::~IQelEmpTransMgr() = default;

TQelEmpTransMgr::TQelEmpTransMgr()
    : stored_(std::make_shared<TQelEmpTransactions>()),
      added_(std::make_shared<TQelEmpTransactions>()),
      removed_(std::make_shared<TQelEmpTransactions>()),
      current_(std::make_shared<TQelEmpTransactions>()) {}

TQelEmpTransMgr::~TQelEmpTransMgr() = default;

void TQelEmpTransMgr::Revert() {
  current_->Clear();
  added_->Clear();
  removed_->Clear();
  AppendAll(*stored_, *current_);
}

void TQelEmpTransMgr::AcceptChanges() {
  removed_->Clear();
  stored_->Clear();
  added_->Clear();
  AppendAll(*current_, *stored_);
}

bool TQelEmpTransMgr::AddTrans(const std::shared_ptr<IQelEmpTransEntry>& entry) {
  if (current_->IndexOfDtTmStamp(entry->GetDtTmStamp()) >= 0) return false;
  added_->Add(entry);
  current_->Add(entry);
  current_->SortByDtTmStamp();
  return true;
}

bool TQelEmpTransMgr::UndoAddTrans() {
  if (added_->Count() == 0) return false;
  std::shared_ptr<IQelEmpTransEntry> last;
  added_->GetTrans(added_->Count() - 1, last);
  const std::int32_t position = current_->IndexOfDtTmStamp(last->GetDtTmStamp());
  if (position < 0) return false;
  current_->Delete(position);
  added_->Delete(added_->Count() - 1);
  return true;
}

bool TQelEmpTransMgr::RemoveTrans(TDateTime time) {
  const std::int32_t position = current_->IndexOfDtTmStamp(time);
  if (position >= 0) {
    removed_->Add(current_->GetItem(position));
    current_->Delete(position);
  }
  const std::int32_t added = added_->IndexOfDtTmStamp(time);
  if (added >= 0) added_->Delete(added);
  return position >= 0;
}

bool TQelEmpTransMgr::UndoRemoveTrans() {
  if (removed_->Count() == 0) return false;
  auto last = removed_->GetItem(removed_->Count() - 1);
  current_->Add(last);
  current_->SortByDtTmStamp();
  removed_->Delete(removed_->Count() - 1);
  if (last->GetState() == entry_state::New || last->GetState() == entry_state::NewWithValues) added_->Add(last);
  return true;
}

bool TQelEmpTransMgr::Save(IQelDBConnection& connection) {
  return SaveRowChanges(
      connection, *added_, *removed_, "Trans",
      [](IQelBaseEntry& row) {
        auto* trans = dynamic_cast<IQelEmpTransEntry*>(&row);
        return trans ? FixedDateTimeText(trans->GetDtTmStamp()) : std::string();
      },
      false, [this] { AcceptChanges(); });
}

}  // namespace korvane
