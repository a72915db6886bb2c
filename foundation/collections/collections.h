#pragma once
#include <span>
#include <cstdint>
#include <mutex>

#include "foundation/core/api.h"
#include "foundation/core/exception.h"

namespace korvane {

/// Root of the system's own object classes: a virtual destructor, so a
/// collection can dispose of any item "as an object", and the run-time class
/// name that error messages show. Every class overrides ClassName.
class KORVANE_API TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = default;
  TObject& operator=(const TObject&) = default;
  virtual ~TObject();
  virtual const char* ClassName() const;
};

KORVANE_DECLARE_EXCEPTION(ECollectionError, Exception);
KORVANE_DECLARE_EXCEPTION(ECollectionIndexError, ECollectionError);
KORVANE_DECLARE_EXCEPTION(ECollectionOverflowError, ECollectionError);

/// A growable array of untyped item pointers with its own re-entrant lock.
///
/// Ownership: the collection owns its items. FreeItem, AtFree, FreeAll and the
/// destructor dispose of items; AtDelete, DeleteAll and AtPut only drop or
/// overwrite the pointer and leave the item to the caller. The base FreeItem
/// deletes the item as a TObject, so items of a plain collection must be
/// TObject descendants allocated with new.
///
/// Locking: every operation holds the collection's lock unless NoLock is set;
/// Lock/Unlock (or CollectionLock) make several operations one atomic step.
/// Callbacks of FirstThat, LastThat and ForEach run under the lock and must
/// not insert or remove items of the same collection.
///
/// Errors: a bad index raises ECollectionIndexError, a full collection
/// ECollectionOverflowError; an operation that raises leaves the collection
/// unchanged and releases the lock.
///
/// A subclass that overrides FreeItem calls FreeAll in its own destructor: by
/// the time the base destructor runs, only the base FreeItem is reachable.
class KORVANE_API TCollection : public TObject {
 public:
  using TestCallback = bool (*)(void* item, void* context);
  using ActionCallback = void (*)(void* item, void* context);

  /// The largest number of slots a collection can hold.
  static constexpr std::int32_t MaxCollectionSize = 0x1FFFFFFF;

  TCollection(std::int32_t aLimit, std::int32_t aDelta);
  TCollection(const TCollection&) = delete;
  TCollection& operator=(const TCollection&) = delete;
  ~TCollection() override;
  const char* ClassName() const override;

  /// Error codes passed to Error.
  static constexpr std::int32_t coIndexError = -1;
  static constexpr std::int32_t coOverflow = -2;

  /// Raises the exception for code: -1 index error, -2 overflow, anything
  /// else the unknown-error form. An override that returns does not let the
  /// failed operation go on: the base exception is raised after it.
  virtual void Error(std::int32_t code, std::int32_t info);
  /// Resizes the slot array to aLimit slots, never below Count nor above
  /// MaxCollectionSize; 0 on an empty collection releases the array. When the
  /// heap cannot supply the array, it and Limit stay as they were (an insert
  /// into a full collection then raises the overflow error).
  virtual void SetLimit(std::int32_t aLimit);
  /// Disposes of one item; null is ignored.
  virtual void FreeItem(void* item);
  /// Appends (AtInsert at Count).
  virtual void Insert(void* item);
  /// Index of the identical pointer, -1 when absent.
  virtual std::int32_t IndexOf(void* item);

  void* At(std::int32_t index);
  void AtDelete(std::int32_t index);
  void AtFree(std::int32_t index);
  /// Inserts at index 0..Count (Count appends); grows by Delta when full.
  void AtInsert(std::int32_t index, void* item);
  void AtPut(std::int32_t index, void* item);
  void* FirstThat(TestCallback test, void* context);
  void* LastThat(TestCallback test, void* context);
  void ForEach(ActionCallback action, void* context);
  /// Empties the collection without disposing of the items; the array keeps its size.
  void DeleteAll();
  /// Disposes of every item from index 0 upward and empties the collection.
  /// When a disposal raises, the items already disposed of (and the failing
  /// one) are removed before the exception leaves, so none is freed twice.
  void FreeAll();

  void Lock();
  void Unlock();

  std::int32_t Count() const;
  std::int32_t Limit() const;
  std::int32_t Delta() const;

 protected:
  /// Set by a subclass in its constructor (before any use) for a collection
  /// that only one thread ever touches.
  bool NoLock = false;

  /// Raises through the virtual Error and never returns.
  [[noreturn]] void Fail(std::int32_t code, std::int32_t info);

  class Guard;

 private:
  void RemoveSlots(std::int32_t first, std::int32_t count);

  void** items_ = nullptr;
  std::int32_t count_ = 0;
  std::int32_t limit_ = 0;
  std::int32_t delta_ = 0;
  mutable std::recursive_mutex lock_;
};

/// Holds a collection's lock for one scope.
class CollectionLock {
 public:
  explicit CollectionLock(TCollection& collection) : collection_(collection) { collection_.Lock(); }
  ~CollectionLock() { collection_.Unlock(); }
  CollectionLock(const CollectionLock&) = delete;
  CollectionLock& operator=(const CollectionLock&) = delete;

 private:
  TCollection& collection_;
};

/// A collection kept in key order by binary search. Subclasses supply Compare
/// (and KeyOf when the key is not the item pointer itself).
class KORVANE_API TSortedCollection : public TCollection {
 public:
  TSortedCollection(std::int32_t aLimit, std::int32_t aDelta);
  ~TSortedCollection() override;
  const char* ClassName() const override;

  /// Negative when key1 sorts before key2, 0 when equal, positive after.
  virtual int Compare(void* key1, void* key2) = 0;
  /// The item's sort key; the base answers the item pointer.
  virtual void* KeyOf(void* item);
  /// Binary search. Answers whether the key is present; index is the equal
  /// item (with Duplicates the first of the run of equal keys) or, when not
  /// found, the position that keeps the order.
  virtual bool Search(void* key, std::int32_t& index);

  /// Sorted insert. With Duplicates false an item whose key is present is not
  /// inserted, nothing is reported, and the item stays with the caller.
  void Insert(void* item) override;
  /// Without Duplicates, the index of the item holding an equal key (not
  /// necessarily the same pointer); with Duplicates, the identical pointer
  /// within or after the run of equal keys; -1 when absent.
  std::int32_t IndexOf(void* item) override;

  /// Equal keys may coexist; affects only later inserts and searches.
  bool Duplicates = false;
};

/// A sorted collection whose order can be switched at run time: Compare reads
/// SortKey to choose the order.
class KORVANE_API CSortCollection : public TSortedCollection {
 public:
  CSortCollection(std::int32_t aLimit, std::int32_t aDelta);
  ~CSortCollection() override;
  const char* ClassName() const override;

  /// Whether the collection can sort by key; the base accepts only 0.
  virtual bool AcceptsSortKey(std::int32_t key);

  /// Switches to key and re-sorts, when key is new and accepted; otherwise nothing.
  void SetSortKey(std::int32_t key);
  /// Re-sorts all items with the current Compare (quicksort, not stable).
  void Sort();
  std::int32_t SortKey() const;

 private:
  std::int32_t sortKey_ = 0;
};

/// Sorted collection of std::string items, each allocated with new; compared
/// ordinally by byte value, a prefix sorting first. A null item reads as "".
class KORVANE_API TStringCollection : public TSortedCollection {
 public:
  TStringCollection(std::int32_t aLimit, std::int32_t aDelta);
  ~TStringCollection() override;
  const char* ClassName() const override;
  int Compare(void* key1, void* key2) override;
  /// Deletes the std::string.
  void FreeItem(void* item) override;
};

/// Sorted collection of zero-terminated char arrays, each allocated with
/// new char[]; compared ordinally byte by byte. A null item reads as "".
class KORVANE_API TStrCollection : public TSortedCollection {
 public:
  TStrCollection(std::int32_t aLimit, std::int32_t aDelta);
  ~TStrCollection() override;
  const char* ClassName() const override;
  int Compare(void* key1, void* key2) override;
  /// Deletes the array with delete[].
  void FreeItem(void* item) override;
};

namespace detail {
/// Quicksort shared by the foundation's sorted kinds: middle item as pivot,
/// not stable. compare(item1, item2, context) answers negative, 0 or positive.
/// A comparer that is not a consistent order leaves the items in some order
/// but never reaches outside the collection or fails to finish.
using ItemCompare = int (*)(void* item1, void* item2, void* context);
void QuickSortItems(TCollection& collection, ItemCompare compare, void* context);
}  // namespace detail

/// The same quicksort over 32-bit values in place: compare(a, b, context)
/// answers negative when a sorts before b. Whatever the comparer answers, it
/// stays inside the span and finishes.
using ValueCompare = int (*)(std::uint32_t a, std::uint32_t b, void* context);
KORVANE_API void QuickSortValues(std::span<std::uint32_t> values, ValueCompare compare, void* context);

}  // namespace korvane
