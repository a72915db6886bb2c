#include "components/core/grid/sparse_storage.h"

#include <algorithm>

#include "components/core/grid/grid_types.h"
#include "components/core/popup_geometry.h"
#include "foundation/core/format.h"

namespace korvane::components {

// ---- TSparsePointerArray ----

TSparsePointerArray::TSparsePointerArray(SparseQuantum quantum)
    : sectionSize_(quantum == SparseQuantum::Small ? 16 : 256),
      mask_(sectionSize_ - 1),
      shift_(quantum == SparseQuantum::Small ? 4 : 8) {}

TSparsePointerArray::~TSparsePointerArray() = default;

void* TSparsePointerArray::Get(int i) const {
  if (i == cacheIndex_) return cacheValue_;
  void* found = nullptr;
  const std::size_t section = static_cast<std::size_t>(i) >> shift_;
  if (i >= 0 && section < directory_.size() && directory_[section]) found = directory_[section][i & mask_];
  cacheIndex_ = i;
  cacheValue_ = found;
  return found;
}

void*& TSparsePointerArray::Slot(int i) {
  // Past 65,535 sections the directory's count would wrap: refuse instead.
  if (i < 0 || i >= Capacity())
    throw EInvalidGridOperation(Format("%s (cell index %d, at most %d)", grid_messages::SGridTooLarge, i,
                                       Capacity() - 1));
  const std::size_t section = static_cast<std::size_t>(i) >> shift_;
  if (section >= directory_.size()) directory_.resize(section + 1);
  if (!directory_[section]) directory_[section].reset(new void*[static_cast<std::size_t>(sectionSize_)]());
  if (i > highBound_) highBound_ = i;
  cacheIndex_ = -1;
  return directory_[section][i & mask_];
}

void TSparsePointerArray::Put(int i, void* p) {
  if (!p && !Get(i)) return;
  Slot(i) = p;
  if (p) return;
  int high = highBound_;
  while (high >= 0 && !Get(high)) --high;
  highBound_ = high;
  cacheIndex_ = -1;
}

int TSparsePointerArray::ForAll(const std::function<int(int, void*)>& visit) const {
  for (std::size_t s = 0; s < directory_.size(); ++s) {
    if (!directory_[s]) continue;
    for (int k = 0; k < sectionSize_; ++k) {
      void* p = directory_[s][k];
      if (!p) continue;
      if (const int answer = visit(static_cast<int>(s << shift_) + k, p)) return answer;
    }
  }
  return 0;
}

// ---- TSparseList ----

TSparseList::TSparseList(SparseQuantum quantum)
    : quantum_(quantum), array_(std::make_unique<TSparsePointerArray>(quantum)) {}

void TSparseList::Check(int i) const {
  if (i < 0) throw EListIndexError(Format("List index out of bounds (%d)", i));
}

void* TSparseList::Get(int i) const {
  Check(i);
  return array_->Get(i);
}

void TSparseList::Put(int i, void* p) {
  Check(i);
  array_->Put(i, p);
  count_ = array_->HighBound() + 1;
}

void TSparseList::Insert(int i, void* p) {
  Check(i);
  for (int k = count_; k > i; --k) array_->Put(k, array_->Get(k - 1));
  array_->Put(i, p);
  count_ = std::max(count_, i) + 1;
}

void TSparseList::Delete(int i) {
  if (i < 0 || i >= count_) return;
  for (int k = i; k < count_; ++k) array_->Put(k, array_->Get(k + 1));
  array_->Put(count_, nullptr);
  --count_;
}

void TSparseList::Exchange(int a, int b) {
  void* first = Get(a);
  void* second = Get(b);
  Put(a, second);
  Put(b, first);
}

void TSparseList::Move(int from, int to) {
  void* item = Get(from);
  Delete(from);
  Insert(to, item);
}

void TSparseList::Clear() {
  array_ = std::make_unique<TSparsePointerArray>(quantum_);
  count_ = 0;
}

// ---- TStringSparseList ----

TStringSparseList::TStringSparseList(SparseQuantum quantum) : list_(quantum) {}

TStringSparseList::~TStringSparseList() {
  list_.ForAll([](int, void* p) {
    delete static_cast<TStrItem*>(p);
    return 0;
  });
}

std::string TStringSparseList::Get(int i) const {
  const auto* item = static_cast<const TStrItem*>(list_.Get(i));
  return item ? item->FString : std::string();
}

GridObject TStringSparseList::GetObject(int i) const {
  const auto* item = static_cast<const TStrItem*>(list_.Get(i));
  return item ? item->FObject : nullptr;
}

void TStringSparseList::Put(int i, const std::string& s) {
  auto* old = static_cast<TStrItem*>(list_.Get(i));
  GridObject object = old ? old->FObject : nullptr;
  if (s.empty() && !object) {
    list_.Put(i, nullptr);
  } else {
    auto fresh = std::make_unique<TStrItem>(TStrItem{object, s});
    list_.Put(i, fresh.get());
    fresh.release();
  }
  delete old;
  Changed();
}

void TStringSparseList::PutObject(int i, GridObject object) {
  if (auto* item = static_cast<TStrItem*>(list_.Get(i))) {
    item->FObject = object;
  } else if (object) {
    auto fresh = std::make_unique<TStrItem>(TStrItem{object, {}});
    list_.Put(i, fresh.get());
    fresh.release();
  }
  Changed();
}

void TStringSparseList::Insert(int i, const std::string& s) {
  auto fresh = std::make_unique<TStrItem>(TStrItem{nullptr, s});
  list_.Insert(i, fresh.get());
  fresh.release();
  Changed();
}

void TStringSparseList::Delete(int i) {
  delete static_cast<TStrItem*>(list_.Get(i));
  list_.Delete(i);
  Changed();
}

void TStringSparseList::Clear() {
  list_.ForAll([](int, void* p) {
    delete static_cast<TStrItem*>(p);
    return 0;
  });
  list_.Clear();
  Changed();
}

// ---- TWBStringGridStrings ----

int TWBStringGridStrings::Count() const {
  if (index_ > 0) return grid_.StoreColCount();
  if (index_ < 0) return grid_.StoreRowCount();
  return 0;
}

std::string TWBStringGridStrings::Get(int i) const {
  if (index_ > 0) return grid_.Cell(i, index_ - 1);
  if (index_ < 0) return grid_.Cell(-index_ - 1, i);
  return {};
}

GridObject TWBStringGridStrings::GetObject(int i) const {
  if (index_ > 0) return grid_.CellObject(i, index_ - 1);
  if (index_ < 0) return grid_.CellObject(-index_ - 1, i);
  return nullptr;
}

void TWBStringGridStrings::Put(int i, const std::string& s) {
  if (index_ > 0) grid_.SetCell(i, index_ - 1, s);
  if (index_ < 0) grid_.SetCell(-index_ - 1, i, s);
}

void TWBStringGridStrings::PutObject(int i, GridObject object) {
  if (index_ > 0) grid_.SetCellObject(i, index_ - 1, object);
  if (index_ < 0) grid_.SetCellObject(-index_ - 1, i, object);
}

int TWBStringGridStrings::Add(const std::string& s) {
  for (int i = 0, n = Count(); i < n; ++i) {
    if (!Get(i).empty()) continue;
    Put(i, s.empty() ? std::string(" ") : s);
    return i;
  }
  return -1;
}

void TWBStringGridStrings::Insert(int, const std::string&) {
  throw EInvalidGridOperation(grid_messages::SInvalidStringGridOp);
}
void TWBStringGridStrings::Delete(int) { throw EInvalidGridOperation(grid_messages::SInvalidStringGridOp); }

void TWBStringGridStrings::Clear() {
  if (index_ > 0) {
    const TStringSparseList* row = grid_.DataRow(index_ - 1);
    if (!row) return;
    for (int c = row->Count() - 1; c >= 0; --c) {
      if (!row->HasItem(c)) continue;
      grid_.SetCellObject(c, index_ - 1, nullptr);
      grid_.SetCell(c, index_ - 1, {});
    }
  } else if (index_ < 0) {
    const int col = -index_ - 1;
    const TSparseList* data = grid_.DataList();
    if (!data) return;
    for (int r = data->Count() - 1; r >= 0; --r) {
      const TStringSparseList* row = grid_.DataRow(r);
      if (!row || !row->HasItem(col)) continue;
      grid_.SetCellObject(col, r, nullptr);
      grid_.SetCell(col, r, {});
    }
  }
}

void TWBStringGridStrings::Assign(const std::vector<std::pair<std::string, GridObject>>& source) {
  BeginUpdate();
  try {
    const int n = std::min(static_cast<int>(source.size()), Count());
    for (int i = 0; i < n; ++i) {
      Put(i, source[static_cast<std::size_t>(i)].first);
      PutObject(i, source[static_cast<std::size_t>(i)].second);
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TWBStringGridStrings::BeginUpdate() {
  if (updateCount_++ == 0) grid_.StoreUpdateState(true);
}
void TWBStringGridStrings::EndUpdate() {
  if (updateCount_ > 0 && --updateCount_ == 0) grid_.StoreUpdateState(false);
}

// ---- StringCellStore ----

StringCellStore::StringCellStore() = default;

StringCellStore::~StringCellStore() {
  auto freeList = [](std::unique_ptr<TSparseList>& list) {
    if (!list) return;
    list->ForAll([](int, void* p) {
      delete static_cast<TWBStringGridStrings*>(p);
      return 0;
    });
  };
  freeList(rows_);
  freeList(cols_);
  if (data_) {
    data_->ForAll([](int, void* p) {
      delete static_cast<TStringSparseList*>(p);
      return 0;
    });
  }
}

void StringCellStore::InitializeStore() {
  const SparseQuantum rows = StoreRowCount() > 256 ? SparseQuantum::Large : SparseQuantum::Small;
  if (!cols_) cols_ = std::make_unique<TSparseList>(StoreColCount() > 512 ? SparseQuantum::Large : SparseQuantum::Small);
  if (!rows_) rows_ = std::make_unique<TSparseList>(rows);
  if (!data_) data_ = std::make_unique<TSparseList>(rows);
}

const TStringSparseList* StringCellStore::DataRow(int row) const {
  return data_ ? static_cast<const TStringSparseList*>(data_->Get(row)) : nullptr;
}

std::string StringCellStore::Cell(int col, int row) const {
  const TStringSparseList* list = DataRow(row);
  return list ? list->Get(col) : std::string();
}

GridObject StringCellStore::CellObject(int col, int row) const {
  const TStringSparseList* list = DataRow(row);
  return list ? list->GetObject(col) : nullptr;
}

bool StringCellStore::CellStored(int col, int row) const {
  const TStringSparseList* list = DataRow(row);
  return list && list->HasItem(col);
}

TStringSparseList& StringCellStore::EnsureRow(int row) {
  InitializeStore();
  if (auto* list = static_cast<TStringSparseList*>(data_->Get(row))) return *list;
  auto list = std::make_unique<TStringSparseList>(StoreColCount() > 512 ? SparseQuantum::Large : SparseQuantum::Small);
  data_->Put(row, list.get());
  return *list.release();
}

TWBStringGridStrings& StringCellStore::EnsureList(std::unique_ptr<TSparseList>& list, int index, int key) {
  InitializeStore();
  if (auto* strings = static_cast<TWBStringGridStrings*>(list->Get(index))) return *strings;
  auto strings = std::make_unique<TWBStringGridStrings>(*this, key);
  list->Put(index, strings.get());
  return *strings.release();
}

TWBStringGridStrings& StringCellStore::Rows(int row) {
  InitializeStore();
  return EnsureList(rows_, row, row + 1);
}
TWBStringGridStrings& StringCellStore::Cols(int col) {
  InitializeStore();
  return EnsureList(cols_, col, -(col + 1));
}

void StringCellStore::SetCell(int col, int row, const std::string& s) {
  EnsureRow(row).Put(col, s);
  Cols(col);
  Rows(row);
  CellUpdated(col, row);
}

void StringCellStore::SetCellObject(int col, int row, GridObject object) {
  EnsureRow(row).PutObject(col, object);
  Cols(col);
  Rows(row);
  CellUpdated(col, row);
}

void StringCellStore::MoveStoredColumn(int from, int to) {
  if (!data_) return;
  data_->ForAll([&](int, void* p) {
    static_cast<TStringSparseList*>(p)->Move(from, to);
    return 0;
  });
}

void StringCellStore::MoveStoredRow(int from, int to) {
  if (data_) data_->Move(from, to);
}

}  // namespace korvane::components
