#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/api.h"

// The string grid's cell storage: a two-level pointer array that grows with
// the cells written only, a list on top of it, and a string list of
// (string, object) items per grid row.

namespace korvane::components {

/// An object the application hangs on a cell; the grid never owns it.
using GridObject = void*;

enum class SparseQuantum { Small, Large };  ///< sections of 16 or 256 pointers

class KORVANE_API TSparsePointerArray {
 public:
  explicit TSparsePointerArray(SparseQuantum quantum);
  ~TSparsePointerArray();
  TSparsePointerArray(const TSparsePointerArray&) = delete;
  TSparsePointerArray& operator=(const TSparsePointerArray&) = delete;

  /// Indexes from 0 to Capacity() - 1 can be written: the directory counts its
  /// sections in 16 bits.
  int Capacity() const { return 65535 * sectionSize_; }
  int SectionSize() const { return sectionSize_; }
  /// The pointer at i, or nullptr; the last read is cached.
  void* Get(int i) const;
  /// Writing nullptr over nothing does nothing. An index at or beyond the
  /// capacity raises EInvalidGridOperation.
  void Put(int i, void* p);
  /// Largest index holding a pointer; -1 when empty.
  int HighBound() const { return highBound_; }
  /// Visits the non-empty slots in index order; stops at the first non-zero answer and returns it.
  int ForAll(const std::function<int(int index, void* p)>& visit) const;

 private:
  void*& Slot(int i);

  std::vector<std::unique_ptr<void*[]>> directory_;
  int sectionSize_;
  int mask_;
  int shift_;
  int highBound_ = -1;
  mutable int cacheIndex_ = -1;
  mutable void* cacheValue_ = nullptr;
};

class KORVANE_API TSparseList {
 public:
  explicit TSparseList(SparseQuantum quantum);
  SparseQuantum Quantum() const { return quantum_; }
  int Count() const { return count_; }
  /// A negative index raises EListIndexError ("List index out of bounds (%d)").
  void* Get(int i) const;
  void Put(int i, void* p);
  void Insert(int i, void* p);
  /// Indexes outside 0..count-1 are ignored.
  void Delete(int i);
  void Exchange(int a, int b);
  void Move(int from, int to);
  void Clear();
  int ForAll(const std::function<int(int index, void* p)>& visit) const { return array_->ForAll(visit); }
  int SectionSize() const { return array_->SectionSize(); }

 private:
  void Check(int i) const;

  SparseQuantum quantum_;
  std::unique_ptr<TSparsePointerArray> array_;
  int count_ = 0;
};

/// The record behind one cell.
struct TStrItem {
  GridObject FObject = nullptr;
  std::string FString;
};

/// One grid row: a string and an object per column, an item only where either is set.
class KORVANE_API TStringSparseList {
 public:
  explicit TStringSparseList(SparseQuantum quantum);
  ~TStringSparseList();
  TStringSparseList(const TStringSparseList&) = delete;
  TStringSparseList& operator=(const TStringSparseList&) = delete;

  std::string Get(int i) const;
  GridObject GetObject(int i) const;
  int Count() const { return list_.Count(); }
  bool HasItem(int i) const { return list_.Get(i) != nullptr; }
  void Put(int i, const std::string& s);
  void PutObject(int i, GridObject object);
  void Insert(int i, const std::string& s);
  void Delete(int i);
  void Exchange(int a, int b) { list_.Exchange(a, b); }
  void Move(int from, int to) { list_.Move(from, to); }
  void Clear();
  int SectionSize() const { return list_.SectionSize(); }

  std::function<void()> OnChange;

 private:
  void Changed() {
    if (OnChange) OnChange();
  }
  TSparseList list_;
};

class StringCellStore;

/// A row (index r + 1) or a column (index -(c + 1)) of a string grid as a
/// string list of fixed length.
class KORVANE_API TWBStringGridStrings {
 public:
  TWBStringGridStrings(StringCellStore& grid, int index) : grid_(grid), index_(index) {}

  int Count() const;
  std::string Get(int i) const;
  GridObject GetObject(int i) const;
  void Put(int i, const std::string& s);
  void PutObject(int i, GridObject object);
  /// The first item with an empty string takes s (" " for an empty s); -1 when none is empty.
  int Add(const std::string& s);
  /// Raise EInvalidGridOperation: a row or column keeps its length.
  void Insert(int i, const std::string& s);
  void Delete(int i);
  void Clear();
  /// Copies strings and objects of items 0 .. min(counts) - 1 in one update.
  void Assign(const std::vector<std::pair<std::string, GridObject>>& source);
  void BeginUpdate();
  void EndUpdate();

 private:
  StringCellStore& grid_;
  int index_;
  int updateCount_ = 0;
};

/// Cells of a string grid, sparse by row and column, with the row and column
/// lists. A grid derives from it and answers its counts and repaints.
class KORVANE_API StringCellStore {
 public:
  StringCellStore();
  virtual ~StringCellStore();
  StringCellStore(const StringCellStore&) = delete;
  StringCellStore& operator=(const StringCellStore&) = delete;

  /// Creates the lists when missing, with large sections for many rows or columns.
  void InitializeStore();
  std::string Cell(int col, int row) const;
  GridObject CellObject(int col, int row) const;
  void SetCell(int col, int row, const std::string& s);
  void SetCellObject(int col, int row, GridObject object);
  /// Lists created on first request and kept.
  TWBStringGridStrings& Rows(int row);
  TWBStringGridStrings& Cols(int col);
  /// Every data row's entry moves; entries between shift by one.
  void MoveStoredColumn(int from, int to);
  void MoveStoredRow(int from, int to);
  /// Whether a cell holds an item (for tests of freeing).
  bool CellStored(int col, int row) const;
  const TSparseList* DataList() const { return data_.get(); }
  const TStringSparseList* DataRow(int row) const;

  virtual int StoreColCount() const = 0;
  virtual int StoreRowCount() const = 0;
  /// A written cell (repaint, editor reload).
  virtual void CellUpdated(int col, int row) = 0;
  /// Entering or leaving a batch of writes.
  virtual void StoreUpdateState(bool updating) = 0;

 private:
  TStringSparseList& EnsureRow(int row);
  TWBStringGridStrings& EnsureList(std::unique_ptr<TSparseList>& list, int index, int key);

  std::unique_ptr<TSparseList> data_;
  std::unique_ptr<TSparseList> rows_;
  std::unique_ptr<TSparseList> cols_;
};

}  // namespace korvane::components
