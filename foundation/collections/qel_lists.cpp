#include "foundation/collections/qel_lists.h"

#include <cstring>
#include <utility>

#include "foundation/collections/collections.h"
#include "foundation/collections/sorted_search.h"

namespace korvane {

IQelSimpleList::~IQelSimpleList() = default;
IQelSortedList::~IQelSortedList() = default;
IQelItemDataItem::~IQelItemDataItem() = default;
IQelItemDataList::~IQelItemDataList() = default;

namespace {

constexpr std::int32_t kInitialLimit = 20;
constexpr std::int32_t kDelta = 20;

// The item type of a list's inner collection: holds one reference to the
// entry, dropped when the collection disposes of the wrapper.
class CInterfaceWrapper final : public TObject {
 public:
  explicit CInterfaceWrapper(std::shared_ptr<IInterface> entry) : entry_(std::move(entry)) {}
  ~CInterfaceWrapper() override = default;
  const char* ClassName() const override { return "CInterfaceWrapper"; }
  const std::shared_ptr<IInterface>& Entry() const { return entry_; }

 private:
  std::shared_ptr<IInterface> entry_;
};

// The caller holds the collection's lock and has checked the index.
const std::shared_ptr<IInterface>& EntryAt(TCollection& items, std::int32_t index) {
  return static_cast<CInterfaceWrapper*>(items.At(index))->Entry();
}

}  // namespace

// ---- TQelSimpleList ----

TQelSimpleList::TQelSimpleList() : items_(std::make_unique<TCollection>(kInitialLimit, kDelta)) {}
TQelSimpleList::~TQelSimpleList() = default;

void TQelSimpleList::Add(std::shared_ptr<IInterface> entry) {
  CollectionLock lock(*items_);
  Insert(items_->Count(), std::move(entry));
}

void TQelSimpleList::Insert(std::int32_t index, std::shared_ptr<IInterface> entry) {
  CollectionLock lock(*items_);
  const std::int32_t count = items_->Count();
  if (index < 0) index = 0;
  if (index > count) index = count;
  auto wrapper = std::make_unique<CInterfaceWrapper>(std::move(entry));
  items_->AtInsert(index, wrapper.get());
  wrapper.release();  // the collection owns it now
}

std::shared_ptr<IInterface> TQelSimpleList::GetItem(std::int32_t index) {
  CollectionLock lock(*items_);
  if (index < 0 || index >= items_->Count()) return nullptr;
  return EntryAt(*items_, index);
}

bool TQelSimpleList::Delete(std::int32_t index) {
  CollectionLock lock(*items_);
  if (index < 0 || index >= items_->Count()) return false;
  items_->AtFree(index);
  return true;
}

bool TQelSimpleList::TryClear() {
  try {
    Clear();
    return true;
  } catch (...) {
    return false;
  }
}

std::int32_t TQelSimpleList::Count() { return items_->Count(); }

void TQelSimpleList::Clear() { items_->FreeAll(); }

// ---- TQelSortedList ----

TQelSortedList::TQelSortedList() = default;
TQelSortedList::~TQelSortedList() = default;

void TQelSortedList::Add(std::shared_ptr<IInterface> entry) {
  CollectionLock lock(ItemCollection());
  std::int32_t index = 0;
  if (Search(entry, index) && !duplicates_) return;
  Insert(index, std::move(entry));
}

bool TQelSortedList::HasComparer() const { return compareFunction_ != nullptr || static_cast<bool>(compareMethod_); }

// Picks the comparer at each call, function first, so a comparer changed
// from inside a comparison takes effect at once; with none left, all are equal.
std::int32_t TQelSortedList::CompareEntries(const std::shared_ptr<IInterface>& entry1,
                                            const std::shared_ptr<IInterface>& entry2) {
  if (compareFunction_) return compareFunction_(entry1, entry2, sortKey_);
  if (compareMethod_) return compareMethod_(entry1, entry2, sortKey_);
  return 0;
}

void TQelSortedList::Sort() {
  TCollection& items = ItemCollection();
  CollectionLock lock(items);
  if (!HasComparer() || items.Count() < 2) return;
  detail::QuickSortItems(
      items,
      [](void* item1, void* item2, void* context) -> int {
        auto* self = static_cast<TQelSortedList*>(context);
        return self->CompareEntries(static_cast<CInterfaceWrapper*>(item1)->Entry(),
                                    static_cast<CInterfaceWrapper*>(item2)->Entry());
      },
      this);
}

void TQelSortedList::SetCompareFunction(TQelCompareFunction function) {
  CollectionLock lock(ItemCollection());
  compareFunction_ = function;
}

TQelCompareFunction TQelSortedList::GetCompareFunction() {
  CollectionLock lock(ItemCollection());
  return compareFunction_;
}

void TQelSortedList::SetCompareMethod(TQelCompareMethod method) {
  CollectionLock lock(ItemCollection());
  compareMethod_ = std::move(method);
}

TQelCompareMethod TQelSortedList::GetCompareMethod() {
  CollectionLock lock(ItemCollection());
  return compareMethod_;
}

bool TQelSortedList::Search(const std::shared_ptr<IInterface>& entry, std::int32_t& index) {
  TCollection& items = ItemCollection();
  CollectionLock lock(items);
  if (!HasComparer()) {
    index = items.Count();
    return false;
  }
  // Each middle entry is copied: a comparer that edits the list must not free it mid-call.
  return SortedSearch(
      items.Count(), duplicates_,
      [&](std::int32_t i) {
        const std::shared_ptr<IInterface> current = EntryAt(items, i);
        return CompareEntries(current, entry);
      },
      index);
}

std::int32_t TQelSortedList::SetSortKey(std::int32_t key) {
  CollectionLock lock(ItemCollection());
  const std::int32_t previous = sortKey_;
  if (key != previous) {
    sortKey_ = key;
    Sort();
  }
  return previous;
}

void TQelSortedList::SetDuplicates(bool duplicates) {
  CollectionLock lock(ItemCollection());
  duplicates_ = duplicates;
}

bool TQelSortedList::GetDuplicates() {
  CollectionLock lock(ItemCollection());
  return duplicates_;
}

// ---- TQelItemDataItem ----

TQelItemDataItem::TQelItemDataItem() = default;
TQelItemDataItem::~TQelItemDataItem() = default;

bool TQelItemDataItem::SetData(const void* source, std::int32_t size) {
  if (size < 0 || (size > 0 && source == nullptr)) return false;
  const auto* bytes = static_cast<const unsigned char*>(source);
  data_.assign(bytes, bytes + size);
  hasData_ = true;
  return true;
}

bool TQelItemDataItem::GetData(void* destination, std::int32_t count) {
  if (!hasData_) return false;
  if (count < 0 || static_cast<std::size_t>(count) > data_.size()) return false;
  if (count == 0) return true;
  if (destination == nullptr) return false;
  std::memcpy(destination, data_.data(), static_cast<std::size_t>(count));
  return true;
}

std::int32_t TQelItemDataItem::GetId() { return id_; }
void TQelItemDataItem::SetId(std::int32_t id) { id_ = id; }

// ---- TQelItemDataList ----

TQelItemDataList::TQelItemDataList() = default;
TQelItemDataList::~TQelItemDataList() = default;

namespace {

// The entry at index as a data item; EIntfCastError for any other entry,
// null included.
std::shared_ptr<IQelItemDataItem> DataItemAt(TCollection& items, std::int32_t index) {
  auto item = IntfCast<IQelItemDataItem>(EntryAt(items, index));
  if (!item) throw EIntfCastError("Interface not supported");
  return item;
}

}  // namespace

std::int32_t TQelItemDataList::IndexOfId(std::int32_t id) {
  TCollection& items = ItemCollection();
  CollectionLock lock(items);
  for (std::int32_t i = 0, count = items.Count(); i < count; ++i)
    if (DataItemAt(items, i)->GetId() == id) return i;
  return -1;
}

bool TQelItemDataList::SetItemData(std::int32_t id, const void* source, std::int32_t size) {
  TCollection& items = ItemCollection();
  CollectionLock lock(items);
  const std::int32_t index = IndexOfId(id);
  if (index >= 0) return DataItemAt(items, index)->SetData(source, size);
  auto item = std::make_shared<TQelItemDataItem>();
  item->SetId(id);
  if (!item->SetData(source, size)) return false;
  Add(std::move(item));
  return true;
}

bool TQelItemDataList::GetItemData(std::int32_t id, void* destination, std::int32_t count) {
  TCollection& items = ItemCollection();
  CollectionLock lock(items);
  const std::int32_t index = IndexOfId(id);
  if (index < 0) return false;
  return DataItemAt(items, index)->GetData(destination, count);
}

}  // namespace korvane
