#include "foundation/collections/collections.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "foundation/core/format.h"
#include "foundation/collections/sorted_search.h"

namespace korvane {

TObject::~TObject() = default;
const char* TObject::ClassName() const { return "TObject"; }

KORVANE_DEFINE_EXCEPTION(ECollectionError);
KORVANE_DEFINE_EXCEPTION(ECollectionIndexError);
KORVANE_DEFINE_EXCEPTION(ECollectionOverflowError);

// Enters the lock unless NoLock is set, and remembers whether it did, so the
// lock is left exactly as often as it was entered.
class TCollection::Guard {
 public:
  explicit Guard(const TCollection& collection) : lock_(collection.NoLock ? nullptr : &collection.lock_) {
    if (lock_) lock_->lock();
  }
  ~Guard() {
    if (lock_) lock_->unlock();
  }
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;

 private:
  std::recursive_mutex* lock_;
};

// ---- TCollection ----

TCollection::TCollection(std::int32_t aLimit, std::int32_t aDelta) : delta_(aDelta) { SetLimit(aLimit); }

TCollection::~TCollection() {
  FreeAll();
  SetLimit(0);
}

const char* TCollection::ClassName() const { return "TCollection"; }

void TCollection::Error(std::int32_t code, std::int32_t info) {
  switch (code) {
    case coIndexError:
      throw ECollectionIndexError(Format("Index %d is out of range for %s type", info, ClassName()));
    case coOverflow:
      throw ECollectionOverflowError(Format("%s cannot contain more than %d items", ClassName(), info));
    default:
      throw ECollectionError(Format("Unknown collection error %d with information of %d", code, info));
  }
}

void TCollection::Fail(std::int32_t code, std::int32_t info) {
  Error(code, info);
  TCollection::Error(code, info);
  std::abort();  // unreachable: the base Error always raises
}

void TCollection::SetLimit(std::int32_t aLimit) {
  Guard guard(*this);
  std::int32_t newLimit = aLimit < count_ ? count_ : aLimit;
  if (newLimit > MaxCollectionSize) newLimit = MaxCollectionSize;
  if (newLimit == limit_) return;
  if (newLimit <= 0) {
    std::free(items_);
    items_ = nullptr;
    limit_ = 0;
    return;
  }
  const std::size_t bytes = static_cast<std::size_t>(newLimit) * sizeof(void*);
  void* grown = items_ ? std::realloc(items_, bytes) : std::malloc(bytes);
  if (!grown) return;  // keep the old array: nothing held is lost
  items_ = static_cast<void**>(grown);
  limit_ = newLimit;
}

void TCollection::FreeItem(void* item) { delete static_cast<TObject*>(item); }

void TCollection::Insert(void* item) {
  Guard guard(*this);
  AtInsert(count_, item);
}

std::int32_t TCollection::IndexOf(void* item) {
  Guard guard(*this);
  for (std::int32_t i = 0; i < count_; ++i)
    if (items_[i] == item) return i;
  return -1;
}

void* TCollection::At(std::int32_t index) {
  Guard guard(*this);
  if (index < 0 || index >= count_) Fail(coIndexError, index);
  return items_[index];
}

void TCollection::AtDelete(std::int32_t index) {
  Guard guard(*this);
  if (index < 0 || index >= count_) Fail(coIndexError, index);
  RemoveSlots(index, 1);
}

void TCollection::AtFree(std::int32_t index) {
  Guard guard(*this);
  void* item = At(index);
  AtDelete(index);
  FreeItem(item);
}

void TCollection::AtInsert(std::int32_t index, void* item) {
  Guard guard(*this);
  if (index < 0 || index > count_) Fail(coIndexError, index);
  if (count_ == limit_) {
    // 64-bit sum: a large Delta must not wrap to a small or negative limit.
    const std::int64_t wanted = static_cast<std::int64_t>(limit_) + delta_;
    SetLimit(wanted > MaxCollectionSize ? MaxCollectionSize : static_cast<std::int32_t>(wanted));
    if (count_ == limit_) Fail(coOverflow, count_);
  }
  std::memmove(items_ + index + 1, items_ + index, static_cast<std::size_t>(count_ - index) * sizeof(void*));
  items_[index] = item;
  ++count_;
}

void TCollection::AtPut(std::int32_t index, void* item) {
  Guard guard(*this);
  if (index < 0 || index >= count_) Fail(coIndexError, index);
  items_[index] = item;
}

// The loops re-read count_ so that a callback breaking the rule and removing
// items cannot send them past the end.
void* TCollection::FirstThat(TestCallback test, void* context) {
  Guard guard(*this);
  for (std::int32_t i = 0; i < count_; ++i)
    if (test(items_[i], context)) return items_[i];
  return nullptr;
}

void* TCollection::LastThat(TestCallback test, void* context) {
  Guard guard(*this);
  for (std::int32_t i = count_ - 1; i >= 0; --i)
    if (i < count_ && test(items_[i], context)) return items_[i];
  return nullptr;
}

void TCollection::ForEach(ActionCallback action, void* context) {
  Guard guard(*this);
  for (std::int32_t i = 0; i < count_; ++i) action(items_[i], context);
}

void TCollection::DeleteAll() {
  Guard guard(*this);
  count_ = 0;
}

void TCollection::FreeAll() {
  Guard guard(*this);
  std::int32_t i = 0;
  try {
    for (; i < count_; ++i) FreeItem(items_[i]);
  } catch (...) {
    RemoveSlots(0, i + 1);
    throw;
  }
  count_ = 0;
}

void TCollection::RemoveSlots(std::int32_t first, std::int32_t count) {
  std::memmove(items_ + first, items_ + first + count,
               static_cast<std::size_t>(count_ - first - count) * sizeof(void*));
  count_ -= count;
}

void TCollection::Lock() {
  if (!NoLock) lock_.lock();
}

void TCollection::Unlock() {
  if (!NoLock) lock_.unlock();
}

std::int32_t TCollection::Count() const {
  Guard guard(*this);
  return count_;
}

std::int32_t TCollection::Limit() const {
  Guard guard(*this);
  return limit_;
}

std::int32_t TCollection::Delta() const {
  Guard guard(*this);
  return delta_;
}

// ---- TSortedCollection ----

TSortedCollection::TSortedCollection(std::int32_t aLimit, std::int32_t aDelta) : TCollection(aLimit, aDelta) {}
TSortedCollection::~TSortedCollection() = default;
const char* TSortedCollection::ClassName() const { return "TSortedCollection"; }

void* TSortedCollection::KeyOf(void* item) { return item; }

bool TSortedCollection::Search(void* key, std::int32_t& index) {
  Guard guard(*this);
  return SortedSearch(Count(), Duplicates, [&](std::int32_t i) { return Compare(KeyOf(At(i)), key); }, index);
}

void TSortedCollection::Insert(void* item) {
  Guard guard(*this);
  std::int32_t index = 0;
  if (!Search(KeyOf(item), index) || Duplicates) AtInsert(index, item);
}

std::int32_t TSortedCollection::IndexOf(void* item) {
  Guard guard(*this);
  std::int32_t index = 0;
  if (!Search(KeyOf(item), index)) return -1;
  if (!Duplicates) return index;
  for (const std::int32_t count = Count(); index < count; ++index)
    if (At(index) == item) return index;
  return -1;
}

// ---- CSortCollection ----

CSortCollection::CSortCollection(std::int32_t aLimit, std::int32_t aDelta) : TSortedCollection(aLimit, aDelta) {}
CSortCollection::~CSortCollection() = default;
const char* CSortCollection::ClassName() const { return "CSortCollection"; }

bool CSortCollection::AcceptsSortKey(std::int32_t key) { return key == 0; }

void CSortCollection::SetSortKey(std::int32_t key) {
  Guard guard(*this);
  if (key == sortKey_ || !AcceptsSortKey(key)) return;
  sortKey_ = key;
  Sort();
}

void CSortCollection::Sort() {
  Guard guard(*this);
  if (Count() < 2) return;
  detail::QuickSortItems(
      *this,
      [](void* item1, void* item2, void* context) {
        auto* self = static_cast<CSortCollection*>(context);
        return self->Compare(self->KeyOf(item1), self->KeyOf(item2));
      },
      this);
}

std::int32_t CSortCollection::SortKey() const {
  Guard guard(*this);
  return sortKey_;
}

// ---- String collections ----

namespace {

int CompareBytes(const char* a, std::size_t lengthA, const char* b, std::size_t lengthB) {
  const std::size_t common = lengthA < lengthB ? lengthA : lengthB;
  if (common > 0) {
    const int c = std::memcmp(a, b, common);  // memcmp orders by unsigned byte value
    if (c != 0) return c < 0 ? -1 : 1;
  }
  if (lengthA == lengthB) return 0;
  return lengthA < lengthB ? -1 : 1;
}

}  // namespace

TStringCollection::TStringCollection(std::int32_t aLimit, std::int32_t aDelta) : TSortedCollection(aLimit, aDelta) {}
TStringCollection::~TStringCollection() { FreeAll(); }
const char* TStringCollection::ClassName() const { return "TStringCollection"; }

int TStringCollection::Compare(void* key1, void* key2) {
  Guard guard(*this);
  static const std::string empty;
  const std::string& a = key1 ? *static_cast<const std::string*>(key1) : empty;
  const std::string& b = key2 ? *static_cast<const std::string*>(key2) : empty;
  return CompareBytes(a.data(), a.size(), b.data(), b.size());
}

void TStringCollection::FreeItem(void* item) {
  Guard guard(*this);
  delete static_cast<std::string*>(item);
}

TStrCollection::TStrCollection(std::int32_t aLimit, std::int32_t aDelta) : TSortedCollection(aLimit, aDelta) {}
TStrCollection::~TStrCollection() { FreeAll(); }
const char* TStrCollection::ClassName() const { return "TStrCollection"; }

int TStrCollection::Compare(void* key1, void* key2) {
  Guard guard(*this);
  const char* a = key1 ? static_cast<const char*>(key1) : "";
  const char* b = key2 ? static_cast<const char*>(key2) : "";
  return CompareBytes(a, std::strlen(a), b, std::strlen(b));
}

void TStrCollection::FreeItem(void* item) {
  Guard guard(*this);
  delete[] static_cast<char*>(item);
}

// ---- Shared quicksort ----

namespace detail {
namespace {

// Hoare partitioning around the middle item. The scans are bounded by the
// range: with a consistent comparer the bounds never bind, with an
// inconsistent one they keep the scans inside the range. Every pass shrinks
// both sub-ranges, so the sort always finishes; the smaller side is sorted by
// recursion and the larger by looping, which bounds the depth. Items are read
// through at(i), exchanged through swap(i, j) and compared by value.
template <typename At, typename Swap, typename Compare>
void SortRange(std::int32_t left, std::int32_t right, const At& at, const Swap& swap, const Compare& compare) {
  while (left < right) {
    std::int32_t i = left;
    std::int32_t j = right;
    const auto pivot = at(left + (right - left) / 2);
    do {
      while (i < right && compare(at(i), pivot) < 0) ++i;
      while (j > left && compare(pivot, at(j)) < 0) --j;
      if (i <= j) {
        swap(i, j);
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - left < right - i) {
      if (left < j) SortRange(left, j, at, swap, compare);
      left = i;
    } else {
      if (i < right) SortRange(i, right, at, swap, compare);
      right = j;
    }
  }
}

}  // namespace

void QuickSortItems(TCollection& collection, ItemCompare compare, void* context) {
  CollectionLock lock(collection);
  SortRange(
      0, collection.Count() - 1, [&](std::int32_t i) { return collection.At(i); },
      [&](std::int32_t i, std::int32_t j) {
        void* item = collection.At(i);
        collection.AtPut(i, collection.At(j));
        collection.AtPut(j, item);
      },
      [&](void* a, void* b) { return compare(a, b, context); });
}

}  // namespace detail

void QuickSortValues(std::span<std::uint32_t> values, ValueCompare compare, void* context) {
  if (values.size() < 2) return;
  detail::SortRange(
      0, static_cast<std::int32_t>(values.size()) - 1, [&](std::int32_t i) { return values[i]; },
      [&](std::int32_t i, std::int32_t j) { std::swap(values[i], values[j]); },
      [&](std::uint32_t a, std::uint32_t b) { return compare(a, b, context); });
}

}  // namespace korvane
