#pragma once
// The memory of one generation of a shared-sections database; internal to the
// library. Every access goes through the checked accessors of SharedMemory,
// and every count, offset and index read from the memory is checked before it
// drives a loop, a copy or an allocation: another process wrote it. A value
// that does not fit raises EDataRegistry(5).
//
// All numbers little-endian.
//
// Head (32 bytes):
//   OFFSET SIZE CONTENT
//   0      4    slot count S
//   4      4    slot table offset (32)
//   8      4    name heap offset (32 + 36 * S)
//   12     4    name heap size H
//   16     4    first free heap block (offset inside the heap), -1 for none
//   20     4    page count P
//   24     4    page area offset (name heap offset + H)
//   28     4    first free page index, -1 for none
// Generation 0 is the bare head with every field 0 but the two free heads.
//
// Slot (36 bytes, S of them at offset 32):
//   OFFSET SIZE section (kind 0)          registration (kind 1)
//   0      4    use count, 0 = free slot   use count (1)
//   4      4    kind 0                     kind 1
//   8      4    heap offset of the name    heap offset of the pattern
//   12     4    name length + 1            pattern length + 1
//   16     4    first page, -1 for none    process id
//   20     4    data size in bytes         event handle value
//   24     4    0                          event mask
//   28     4    0                          heap offset of the event name
//   32     4    0                          event name length + 1
//
// Name heap (H bytes): NUL-terminated strings in blocks of multiples of 8
// bytes. A free block starts with the offset of the next free block (4 bytes,
// -1 ends) and its own size (2 bytes); free blocks are listed by ascending
// offset.
//
// Page area: P pages of 4,096 bytes, each the index of the next page of its
// chain (4 bytes, -1 ends) and 4,092 data bytes. Free pages form one chain.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ipc/shared_memory.h"

namespace korvane::shared_sections {

inline constexpr std::uint32_t kNone = 0xFFFFFFFFu;
inline constexpr std::size_t kHeadSize = 32;
inline constexpr std::size_t kSlotSize = 36;
inline constexpr std::size_t kPageSize = 4096;
inline constexpr std::size_t kPageData = 4092;
inline constexpr std::uint32_t kKindSection = 0;
inline constexpr std::uint32_t kKindRegistration = 1;
/// A free heap block records its size in 16 bits.
inline constexpr std::uint32_t kMaxFreeBlock = 0xFFFF;
/// Largest database of one generation; a grow past it fails as out of memory.
inline constexpr std::uint64_t kMaxDatabaseBytes = std::uint64_t{1} << 30;

struct Slot {
  std::uint32_t useCount = 0;
  std::uint32_t kind = kKindSection;
  std::uint32_t nameOffset = 0;
  std::uint32_t nameSize = 0;    // length + 1
  std::uint32_t first = kNone;   // section: first page; registration: process id
  std::uint32_t size = 0;        // section: data bytes; registration: event handle value
  std::uint32_t mask = 0;
  std::uint32_t eventNameOffset = 0;
  std::uint32_t eventNameSize = 0;

  bool IsSection() const { return useCount != 0 && kind == kKindSection; }
  bool IsRegistration() const { return useCount != 0 && kind == kKindRegistration; }
};

/// What a grow adds.
struct GrowRequest {
  std::uint32_t slots = 0;
  std::uint32_t heapBytes = 0;
  std::uint32_t pages = 0;
  bool Empty() const { return slots == 0 && heapBytes == 0 && pages == 0; }
};

/// Pages needed for count data bytes.
constexpr std::uint32_t PagesFor(std::uint64_t count) {
  return static_cast<std::uint32_t>((count + kPageData - 1) / kPageData);
}

/// Heap block size of a request of n bytes.
constexpr std::uint64_t HeapBlockSize(std::uint64_t n) { return (n + 7) / 8 * 8; }

class DatabaseView {
 public:
  /// Takes the mapping and checks its head against its size.
  explicit DatabaseView(ipc::SharedMemory memory);
  /// Writes the head of generation 0 into fresh memory of kHeadSize bytes.
  static void WriteEmptyHead(ipc::SharedMemory& memory);

  std::uint32_t SlotCount() const { return slotCount_; }
  Slot ReadSlot(std::uint32_t index) const;
  void WriteSlot(std::uint32_t index, const Slot& slot);
  /// The first slot whose use count is 0.
  std::optional<std::uint32_t> FreeSlot() const;

  /// The string of a heap block (size counts the NUL).
  std::string HeapString(std::uint32_t offset, std::uint32_t size) const;
  /// Stores text and a NUL in a best-fit block; nullopt when no block fits.
  std::optional<std::uint32_t> StoreString(std::string_view text);
  /// Returns a block of size bytes (rounded up to 8) to the free list, merging
  /// neighbours while the merged block stays within kMaxFreeBlock.
  void FreeBlock(std::uint32_t offset, std::uint32_t size);
  /// Whether blocks for all the requests (bytes each) would be found in turn.
  bool CanStore(std::span<const std::uint32_t> requests) const;

  std::uint32_t FreePageCount() const;
  std::uint32_t ChainLength(std::uint32_t first) const;
  /// Writes data over the section's chain, taking free pages past its end and
  /// returning what is left over; sets the size. EDataRegistry(4) when the
  /// free pages run out (the chain is then rewritten as far as it got).
  void StoreData(Slot& section, std::span<const std::uint8_t> data);
  /// The section's data; EDataRegistry(5) when its chain ends early.
  std::vector<std::uint8_t> ReadData(const Slot& section) const;
  /// Puts a whole chain back on the free chain.
  void FreeChain(std::uint32_t first);

  /// Size of the next generation holding what the request adds; EDataRegistry(4)
  /// past kMaxDatabaseBytes.
  std::size_t GrownSize(const GrowRequest& request) const;
  /// Fills fresh zeroed memory of GrownSize bytes as the next generation: the
  /// slots, heap and pages copied at their indices, the added heap bytes one
  /// free block, the added pages on the free chain (highest first).
  DatabaseView Grown(ipc::SharedMemory next, const GrowRequest& request) const;

  const ipc::SharedMemory& Memory() const { return memory_; }

 private:
  std::uint32_t HeapOffset() const { return static_cast<std::uint32_t>(kHeadSize + kSlotSize * slotCount_); }
  std::uint32_t PageOffset() const { return HeapOffset() + heapSize_; }
  std::uint32_t FirstFreeBlock() const;
  void SetFirstFreeBlock(std::uint32_t offset);
  std::uint32_t FirstFreePage() const;
  void SetFirstFreePage(std::uint32_t page);
  struct FreeBlockInfo {
    std::uint32_t offset;
    std::uint32_t size;
  };
  /// The free list, checked: ascending, inside the heap, sizes of whole blocks.
  std::vector<FreeBlockInfo> FreeBlocks() const;
  void WriteFreeBlock(std::uint32_t offset, std::uint32_t next, std::uint32_t size);
  /// Relinks the free list to the given blocks (ascending).
  void WriteFreeList(const std::vector<FreeBlockInfo>& blocks);
  std::uint32_t NextPage(std::uint32_t page) const;
  void SetNextPage(std::uint32_t page, std::uint32_t next);
  std::size_t PageData(std::uint32_t page) const;
  /// Takes the first free page; kNone when there is none.
  std::uint32_t TakeFreePage();

  ipc::SharedMemory memory_;
  std::uint32_t slotCount_ = 0;
  std::uint32_t heapSize_ = 0;
  std::uint32_t pageCount_ = 0;
};

}  // namespace korvane::shared_sections
