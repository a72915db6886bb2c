#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/core/api.h"
#include "foundation/core/guid.h"
#include "foundation/core/interface.h"

namespace korvane {

class TCollection;

/// A list of interface references. The list holds one reference per entry and
/// drops it when the entry is deleted, when the list is cleared and when the
/// list is destroyed. No operation raises for a bad index.
class KORVANE_API IQelSimpleList : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{40CB1484-2D9E-432E-8BFE-DCF42F0D4F2A}");
  ~IQelSimpleList() override;

  /// Insert at Count; the sorted list overrides it with a sorted insert.
  virtual void Add(std::shared_ptr<IInterface> entry) = 0;
  /// Inserts at index, clamped to 0..Count; a null entry is stored as null.
  virtual void Insert(std::int32_t index, std::shared_ptr<IInterface> entry) = 0;
  /// The entry at index; null for an index outside 0..Count-1.
  virtual std::shared_ptr<IInterface> GetItem(std::int32_t index) = 0;
  /// Removes and releases the entry at index; false, with nothing changed,
  /// for an index outside 0..Count-1.
  virtual bool Delete(std::int32_t index) = 0;
  /// Clear that never raises: false when releasing an entry raised, in which
  /// case the list keeps only the entries not yet released.
  virtual bool TryClear() = 0;
  virtual std::int32_t Count() = 0;
  /// Releases every entry from index 0 upward and empties the list.
  virtual void Clear() = 0;
};

/// Comparers of the sorted list: negative when entry1 sorts before entry2, 0
/// when equal, positive after; sortKey is the list's current sort key.
using TQelCompareFunction = std::int32_t (*)(const std::shared_ptr<IInterface>& entry1,
                                             const std::shared_ptr<IInterface>& entry2, std::int32_t sortKey);
using TQelCompareMethod = std::function<std::int32_t(const std::shared_ptr<IInterface>& entry1,
                                                     const std::shared_ptr<IInterface>& entry2, std::int32_t sortKey)>;

/// A list kept in the order of a caller-supplied comparer: the function when
/// one is set, else the method. Without a comparer it keeps insertion order.
class KORVANE_API IQelSortedList : public virtual IQelSimpleList {
 public:
  static constexpr Guid IID = Guid::Parse("{FDFAE2B3-A9DD-11D4-863C-00A0C9D59184}");
  ~IQelSortedList() override;

  /// Re-sorts (not stable) when a comparer is set and there are 2 or more entries.
  virtual void Sort() = 0;
  /// Changing a comparer does not re-sort.
  virtual void SetCompareFunction(TQelCompareFunction function) = 0;
  virtual TQelCompareFunction GetCompareFunction() = 0;
  virtual void SetCompareMethod(TQelCompareMethod method) = 0;
  virtual TQelCompareMethod GetCompareMethod() = 0;
  /// Binary search: whether an equal entry is present, and index of it (with
  /// duplicates the first of the equal run) or of the place that keeps the
  /// order. Without a comparer: false, index Count.
  virtual bool Search(const std::shared_ptr<IInterface>& entry, std::int32_t& index) = 0;
  /// Stores a different key and re-sorts; answers the key held before.
  virtual std::int32_t SetSortKey(std::int32_t key) = 0;
  /// Equal entries may coexist; existing entries are not re-checked.
  virtual void SetDuplicates(bool duplicates) = 0;
  virtual bool GetDuplicates() = 0;
};

/// An id and a block of bytes the item owns.
class KORVANE_API IQelItemDataItem : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{5C233CE6-C06C-478E-B1C5-5066E4095E23}");
  ~IQelItemDataItem() override;

  /// Replaces the block with a copy of size bytes from source. False, with the
  /// block unchanged, for a negative size or a null source with size above 0.
  virtual bool SetData(const void* source, std::int32_t size) = 0;
  /// Copies count bytes of the block to destination. False, copying nothing,
  /// when no block was ever set, when count is negative or exceeds the size of
  /// the block, or for a null destination with count above 0.
  virtual bool GetData(void* destination, std::int32_t count) = 0;
  virtual std::int32_t GetId() = 0;
  virtual void SetId(std::int32_t id) = 0;
};

/// A list of IQelItemDataItem entries, at most one per id when filled through
/// SetItemData. Its operations raise EIntfCastError for an entry (added
/// through plain Add or Insert) that is not an IQelItemDataItem.
class KORVANE_API IQelItemDataList : public virtual IQelSimpleList {
 public:
  static constexpr Guid IID = Guid::Parse("{9FE5F5BC-D85A-4469-AE69-7FD0106C3DC6}");
  ~IQelItemDataList() override;

  /// Index of the first entry with the id, -1 when none.
  virtual std::int32_t IndexOfId(std::int32_t id) = 0;
  /// Sets the data of the entry with the id, or appends a new entry; answers
  /// the item's SetData result (nothing is appended when it is false).
  virtual bool SetItemData(std::int32_t id, const void* source, std::int32_t size) = 0;
  /// False when no entry has the id; otherwise that entry's GetData.
  virtual bool GetItemData(std::int32_t id, void* destination, std::int32_t count) = 0;
};

/// The plain list: a TCollection (limit 20, delta 20) of wrappers each holding
/// one reference. Every operation holds the collection's lock throughout.
class KORVANE_API TQelSimpleList : public virtual IQelSimpleList {
 public:
  TQelSimpleList();
  TQelSimpleList(const TQelSimpleList&) = delete;
  TQelSimpleList& operator=(const TQelSimpleList&) = delete;
  ~TQelSimpleList() override;

  void Add(std::shared_ptr<IInterface> entry) override;
  void Insert(std::int32_t index, std::shared_ptr<IInterface> entry) override;
  std::shared_ptr<IInterface> GetItem(std::int32_t index) override;
  bool Delete(std::int32_t index) override;
  bool TryClear() override;
  std::int32_t Count() override;
  void Clear() override;

 protected:
  /// The inner collection, for derived lists that need its lock or slots.
  TCollection& ItemCollection() const { return *items_; }

 private:
  std::unique_ptr<TCollection> items_;
};

class KORVANE_API TQelSortedList : public TQelSimpleList, public virtual IQelSortedList {
 public:
  TQelSortedList();
  ~TQelSortedList() override;

  /// Sorted insert at the place Search finds; an entry equal to a present one
  /// is dropped when Duplicates is false. Without a comparer it appends.
  void Add(std::shared_ptr<IInterface> entry) override;

  void Sort() override;
  void SetCompareFunction(TQelCompareFunction function) override;
  TQelCompareFunction GetCompareFunction() override;
  void SetCompareMethod(TQelCompareMethod method) override;
  TQelCompareMethod GetCompareMethod() override;
  bool Search(const std::shared_ptr<IInterface>& entry, std::int32_t& index) override;
  std::int32_t SetSortKey(std::int32_t key) override;
  void SetDuplicates(bool duplicates) override;
  bool GetDuplicates() override;

 private:
  bool HasComparer() const;
  std::int32_t CompareEntries(const std::shared_ptr<IInterface>& entry1, const std::shared_ptr<IInterface>& entry2);

  TQelCompareFunction compareFunction_ = nullptr;
  TQelCompareMethod compareMethod_;
  bool duplicates_ = false;
  std::int32_t sortKey_ = 0;
};

class KORVANE_API TQelItemDataItem : public virtual IQelItemDataItem {
 public:
  TQelItemDataItem();
  ~TQelItemDataItem() override;

  bool SetData(const void* source, std::int32_t size) override;
  bool GetData(void* destination, std::int32_t count) override;
  std::int32_t GetId() override;
  void SetId(std::int32_t id) override;

 private:
  std::vector<unsigned char> data_;
  bool hasData_ = false;
  std::int32_t id_ = 0;
};

class KORVANE_API TQelItemDataList : public TQelSimpleList, public virtual IQelItemDataList {
 public:
  TQelItemDataList();
  ~TQelItemDataList() override;

  std::int32_t IndexOfId(std::int32_t id) override;
  bool SetItemData(std::int32_t id, const void* source, std::int32_t size) override;
  bool GetItemData(std::int32_t id, void* destination, std::int32_t count) override;
};

}  // namespace korvane
