#include "database/base_list.h"

#include "database/base_entry_intf.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"

namespace korvane {

namespace {

[[noreturn]] void IndexError(std::int32_t index) {
  throw Exception(Format("List index out of bounds (%d)", index));
}

void CheckEntry(const std::shared_ptr<IQelBaseEntry>& entry) {
  if (!entry) throw Exception("A list of rows holds no null row");
}

}  // namespace

IQelBaseList::~IQelBaseList() = default;

TQelBaseList::TQelBaseList() = default;
TQelBaseList::~TQelBaseList() = default;

std::int32_t TQelBaseList::Count() { return static_cast<std::int32_t>(items_.size()); }
bool TQelBaseList::IsChanged() { return changed_; }
void TQelBaseList::SetChanged(bool changed) { changed_ = changed; }

void TQelBaseList::Add(const std::shared_ptr<IQelBaseEntry>& entry) {
  CheckEntry(entry);
  entry->SetListIndex(Count());
  items_.push_back(entry);
  changed_ = true;
}

void TQelBaseList::Insert(std::int32_t index, const std::shared_ptr<IQelBaseEntry>& entry) {
  if (index < 0 || index > Count()) IndexError(index);
  CheckEntry(entry);
  items_.insert(items_.begin() + index, entry);
  for (std::int32_t i = index; i < Count(); ++i) items_[static_cast<std::size_t>(i)]->SetListIndex(i);
  changed_ = true;
}

std::shared_ptr<IQelBaseEntry> TQelBaseList::GetItem(std::int32_t index) {
  if (index < 0 || index >= Count()) IndexError(index);
  return items_[static_cast<std::size_t>(index)];
}

bool TQelBaseList::Delete(std::int32_t index) {
  if (index < 0 || index >= Count()) return false;
  items_.erase(items_.begin() + index);
  for (std::int32_t i = index; i < Count(); ++i) items_[static_cast<std::size_t>(i)]->SetListIndex(i);
  changed_ = true;
  return true;
}

bool TQelBaseList::DeleteAll() {
  bool answer = true;
  while (!items_.empty() && answer) answer = Delete(Count() - 1);
  return answer;
}

bool TQelBaseList::SaveAll() {
  bool answer = true;
  for (std::size_t i = 0; i < items_.size() && answer; ++i) answer = items_[i]->Save();
  return answer;
}

bool TQelBaseList::InsertAllFast() {
  bool answer = true;
  for (std::size_t i = 0; i < items_.size() && answer; ++i) answer = items_[i]->InsertFast();
  return answer;
}

void TQelBaseList::Clear() {
  changed_ = !items_.empty();
  items_.clear();
}

bool TQelBaseList::DeleteAllFromDB() {
  bool answer = true;
  while (!items_.empty() && answer) {
    answer = items_.back()->DeleteFromDB();
    if (answer) Delete(Count() - 1);
  }
  return answer;
}

}  // namespace korvane
