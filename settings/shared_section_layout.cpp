#include "settings/shared_section_layout.h"

#include <algorithm>
#include <cstring>

#include "foundation/core/format.h"
#include "foundation/core/trace.h"
#include "settings/registry_errors.h"

namespace korvane::shared_sections {
namespace {

// Head fields.
constexpr std::size_t kSlotCountAt = 0;
constexpr std::size_t kSlotTableAt = 4;
constexpr std::size_t kHeapOffsetAt = 8;
constexpr std::size_t kHeapSizeAt = 12;
constexpr std::size_t kFreeBlockAt = 16;
constexpr std::size_t kPageCountAt = 20;
constexpr std::size_t kPageAreaAt = 24;
constexpr std::size_t kFreePageAt = 28;
// A free block's size follows its 4-byte link.
constexpr std::size_t kFreeBlockHeader = 6;

static_assert(kSlotSize == 9 * 4, "a slot is nine 32-bit fields");
static_assert(kPageSize == kPageData + 4, "a page is its link and its data");

// Memory another process wrote does not hold together.
[[noreturn]] void Corrupt(const std::string& what) {
  if (TraceEnabled()) DebugOut("Shared sections: " + what);
  throw EDataRegistry(HDERR_UNEXPECTED);
}

// Best fit: the smallest surplus wins, the first block in offset order on a
// tie; a surplus stays on the list as a block of its own.
template <typename Blocks>
std::optional<std::uint32_t> TakeBestFit(Blocks& blocks, std::uint64_t request) {
  const std::uint64_t need = HeapBlockSize(request);
  std::size_t best = blocks.size();
  for (std::size_t i = 0; i < blocks.size(); ++i)
    if (blocks[i].size >= need && (best == blocks.size() || blocks[i].size < blocks[best].size)) best = i;
  if (best == blocks.size()) return std::nullopt;
  const std::uint32_t offset = blocks[best].offset;
  const auto surplus = static_cast<std::uint32_t>(blocks[best].size - need);
  if (surplus > 0) {
    blocks[best].offset = static_cast<std::uint32_t>(offset + need);
    blocks[best].size = surplus;
  } else {
    blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(best));
  }
  return offset;
}

}  // namespace

DatabaseView::DatabaseView(ipc::SharedMemory memory) : memory_(std::move(memory)) {
  const std::size_t size = memory_.Size();
  if (size < kHeadSize) Corrupt(Format("database of %zu bytes has no head", size));
  slotCount_ = memory_.ReadU32(kSlotCountAt);
  heapSize_ = memory_.ReadU32(kHeapSizeAt);
  pageCount_ = memory_.ReadU32(kPageCountAt);
  const std::uint32_t slotTable = memory_.ReadU32(kSlotTableAt);
  const std::uint32_t heapOffset = memory_.ReadU32(kHeapOffsetAt);
  const std::uint32_t pageArea = memory_.ReadU32(kPageAreaAt);
  const std::uint64_t total = kHeadSize + std::uint64_t{kSlotSize} * slotCount_ + heapSize_ +
                              std::uint64_t{kPageSize} * pageCount_;
  if (total > size)
    Corrupt(Format("head of %u slots, %u heap bytes and %u pages needs %llu bytes, the memory has %zu", slotCount_,
                   heapSize_, pageCount_, static_cast<unsigned long long>(total), size));
  // Generation 0 is a bare head whose offsets are all 0.
  const bool bare = total == kHeadSize && slotTable == 0 && heapOffset == 0 && pageArea == 0;
  if (!bare && (slotTable != kHeadSize || heapOffset != HeapOffset() || pageArea != PageOffset()))
    Corrupt(Format("head offsets %u, %u, %u do not follow from %u slots and %u heap bytes", slotTable, heapOffset,
                   pageArea, slotCount_, heapSize_));
}

void DatabaseView::WriteEmptyHead(ipc::SharedMemory& memory) {
  auto head = memory.Bytes(0, kHeadSize);
  std::fill(head.begin(), head.end(), std::byte{0});
  memory.WriteU32(kFreeBlockAt, kNone);
  memory.WriteU32(kFreePageAt, kNone);
}

// ---- Slots ----

Slot DatabaseView::ReadSlot(std::uint32_t index) const {
  if (index >= slotCount_) throw EDataRegistry(HDERR_INDEX_OUT_OF_RANGE);
  const std::size_t at = kHeadSize + kSlotSize * index;
  Slot slot;
  slot.useCount = memory_.ReadU32(at);
  slot.kind = memory_.ReadU32(at + 4);
  slot.nameOffset = memory_.ReadU32(at + 8);
  slot.nameSize = memory_.ReadU32(at + 12);
  slot.first = memory_.ReadU32(at + 16);
  slot.size = memory_.ReadU32(at + 20);
  slot.mask = memory_.ReadU32(at + 24);
  slot.eventNameOffset = memory_.ReadU32(at + 28);
  slot.eventNameSize = memory_.ReadU32(at + 32);
  return slot;
}

void DatabaseView::WriteSlot(std::uint32_t index, const Slot& slot) {
  if (index >= slotCount_) throw EDataRegistry(HDERR_INDEX_OUT_OF_RANGE);
  const std::size_t at = kHeadSize + kSlotSize * index;
  memory_.WriteU32(at, slot.useCount);
  memory_.WriteU32(at + 4, slot.kind);
  memory_.WriteU32(at + 8, slot.nameOffset);
  memory_.WriteU32(at + 12, slot.nameSize);
  memory_.WriteU32(at + 16, slot.first);
  memory_.WriteU32(at + 20, slot.size);
  memory_.WriteU32(at + 24, slot.mask);
  memory_.WriteU32(at + 28, slot.eventNameOffset);
  memory_.WriteU32(at + 32, slot.eventNameSize);
}

std::optional<std::uint32_t> DatabaseView::FreeSlot() const {
  for (std::uint32_t i = 0; i < slotCount_; ++i)
    if (memory_.ReadU32(kHeadSize + kSlotSize * i) == 0) return i;
  return std::nullopt;
}

// ---- Name heap ----

std::string DatabaseView::HeapString(std::uint32_t offset, std::uint32_t size) const {
  if (size == 0 || std::uint64_t{offset} + size > heapSize_)
    Corrupt(Format("string of %u bytes at heap offset %u leaves the %u-byte heap", size, offset, heapSize_));
  const auto bytes = memory_.Bytes(HeapOffset() + offset, size);
  if (bytes[size - 1] != std::byte{0}) Corrupt(Format("string at heap offset %u lacks its NUL", offset));
  return std::string(reinterpret_cast<const char*>(bytes.data()), size - 1);
}

std::uint32_t DatabaseView::FirstFreeBlock() const { return memory_.ReadU32(kFreeBlockAt); }
void DatabaseView::SetFirstFreeBlock(std::uint32_t offset) { memory_.WriteU32(kFreeBlockAt, offset); }

std::vector<DatabaseView::FreeBlockInfo> DatabaseView::FreeBlocks() const {
  std::vector<FreeBlockInfo> blocks;
  std::uint64_t previousEnd = 0;
  // Ascending, non-overlapping blocks of at least 8 bytes: the walk ends.
  for (std::uint32_t offset = FirstFreeBlock(); offset != kNone;) {
    if (offset < previousEnd || std::uint64_t{offset} + kFreeBlockHeader > heapSize_)
      Corrupt(Format("free heap block at %u out of order or outside the %u-byte heap", offset, heapSize_));
    const std::size_t at = HeapOffset() + offset;
    const std::uint32_t next = memory_.ReadU32(at);
    const auto sizeBytes = memory_.Bytes(at + 4, 2);
    const auto size = static_cast<std::uint32_t>(std::to_integer<std::uint32_t>(sizeBytes[0]) |
                                                 std::to_integer<std::uint32_t>(sizeBytes[1]) << 8);
    if (size < 8 || size % 8 != 0 || std::uint64_t{offset} + size > heapSize_)
      Corrupt(Format("free heap block at %u claims %u bytes", offset, size));
    blocks.push_back({offset, size});
    previousEnd = std::uint64_t{offset} + size;
    offset = next;
  }
  return blocks;
}

void DatabaseView::WriteFreeBlock(std::uint32_t offset, std::uint32_t next, std::uint32_t size) {
  const std::size_t at = HeapOffset() + offset;
  memory_.WriteU32(at, next);
  const auto sizeBytes = memory_.Bytes(at + 4, 2);
  sizeBytes[0] = static_cast<std::byte>(size & 0xFF);
  sizeBytes[1] = static_cast<std::byte>((size >> 8) & 0xFF);
}

void DatabaseView::WriteFreeList(const std::vector<FreeBlockInfo>& blocks) {
  for (std::size_t i = 0; i < blocks.size(); ++i)
    WriteFreeBlock(blocks[i].offset, i + 1 < blocks.size() ? blocks[i + 1].offset : kNone, blocks[i].size);
  SetFirstFreeBlock(blocks.empty() ? kNone : blocks.front().offset);
}

std::optional<std::uint32_t> DatabaseView::StoreString(std::string_view text) {
  const std::uint64_t request = std::uint64_t{text.size()} + 1;
  if (HeapBlockSize(request) > kMaxFreeBlock) return std::nullopt;
  auto blocks = FreeBlocks();
  const auto offset = TakeBestFit(blocks, request);
  if (!offset) return std::nullopt;
  WriteFreeList(blocks);
  const auto bytes = memory_.Bytes(HeapOffset() + *offset, static_cast<std::size_t>(request));
  if (!text.empty()) std::memcpy(bytes.data(), text.data(), text.size());
  bytes[text.size()] = std::byte{0};
  return offset;
}

bool DatabaseView::CanStore(std::span<const std::uint32_t> requests) const {
  auto blocks = FreeBlocks();
  for (std::uint32_t request : requests)
    if (HeapBlockSize(request) > kMaxFreeBlock || !TakeBestFit(blocks, request)) return false;
  return true;
}

void DatabaseView::FreeBlock(std::uint32_t offset, std::uint32_t size) {
  const std::uint64_t blockSize = HeapBlockSize(size);
  if (blockSize == 0 || blockSize > kMaxFreeBlock || offset + blockSize > heapSize_)
    Corrupt(Format("heap block of %u bytes at %u cannot be freed", size, offset));
  auto blocks = FreeBlocks();
  const auto at = std::find_if(blocks.begin(), blocks.end(), [&](const FreeBlockInfo& b) { return b.offset >= offset; });
  const bool overlapsNext = at != blocks.end() && offset + blockSize > at->offset;
  const bool overlapsPrevious = at != blocks.begin() && std::prev(at)->offset + std::prev(at)->size > offset;
  if (overlapsNext || overlapsPrevious) Corrupt(Format("heap block at %u is already free", offset));
  blocks.insert(at, {offset, static_cast<std::uint32_t>(blockSize)});
  // Neighbours that touch become one block, as long as its size fits 16 bits.
  std::vector<FreeBlockInfo> merged;
  for (const FreeBlockInfo& block : blocks) {
    if (!merged.empty() && merged.back().offset + merged.back().size == block.offset &&
        merged.back().size + block.size <= kMaxFreeBlock)
      merged.back().size += block.size;
    else
      merged.push_back(block);
  }
  WriteFreeList(merged);
}

// ---- Pages ----

std::uint32_t DatabaseView::FirstFreePage() const { return memory_.ReadU32(kFreePageAt); }
void DatabaseView::SetFirstFreePage(std::uint32_t page) { memory_.WriteU32(kFreePageAt, page); }

std::uint32_t DatabaseView::NextPage(std::uint32_t page) const {
  if (page >= pageCount_) Corrupt(Format("page %u of %u pages", page, pageCount_));
  return memory_.ReadU32(PageOffset() + kPageSize * page);
}

void DatabaseView::SetNextPage(std::uint32_t page, std::uint32_t next) {
  if (page >= pageCount_) Corrupt(Format("page %u of %u pages", page, pageCount_));
  memory_.WriteU32(PageOffset() + kPageSize * page, next);
}

std::size_t DatabaseView::PageData(std::uint32_t page) const {
  if (page >= pageCount_) Corrupt(Format("page %u of %u pages", page, pageCount_));
  return PageOffset() + kPageSize * page + (kPageSize - kPageData);
}

std::uint32_t DatabaseView::ChainLength(std::uint32_t first) const {
  std::uint32_t length = 0;
  for (std::uint32_t page = first; page != kNone; page = NextPage(page))
    if (++length > pageCount_) Corrupt(Format("page chain from %u runs in a circle", first));
  return length;
}

std::uint32_t DatabaseView::FreePageCount() const { return ChainLength(FirstFreePage()); }

std::uint32_t DatabaseView::TakeFreePage() {
  const std::uint32_t page = FirstFreePage();
  if (page == kNone) return kNone;
  SetFirstFreePage(NextPage(page));
  SetNextPage(page, kNone);
  return page;
}

void DatabaseView::FreeChain(std::uint32_t first) {
  if (first == kNone) return;
  std::uint32_t tail = first;
  for (std::uint32_t steps = 1, next = NextPage(tail); next != kNone; next = NextPage(tail)) {
    if (++steps > pageCount_) Corrupt(Format("page chain from %u runs in a circle", first));
    tail = next;
  }
  SetNextPage(tail, FirstFreePage());
  SetFirstFreePage(first);
}

void DatabaseView::StoreData(Slot& section, std::span<const std::uint8_t> data) {
  ChainLength(section.first);  // a chain that circles would eat the free chain below
  const std::uint32_t pieces = PagesFor(data.size());
  if (pieces == 0) {
    FreeChain(section.first);
    section.first = kNone;
    section.size = 0;
    return;
  }
  std::uint32_t previous = kNone;
  std::uint32_t page = section.first;
  for (std::uint32_t piece = 0; piece < pieces; ++piece) {
    if (page == kNone) {
      page = TakeFreePage();
      if (page == kNone) throw EDataRegistry(HDERR_OUT_OF_MEMORY);
      if (previous == kNone)
        section.first = page;
      else
        SetNextPage(previous, page);
    }
    const std::size_t offset = std::size_t{piece} * kPageData;
    const std::size_t count = std::min(kPageData, data.size() - offset);
    const auto target = memory_.Bytes(PageData(page), kPageData);
    std::memcpy(target.data(), data.data() + offset, count);
    std::fill(target.begin() + static_cast<std::ptrdiff_t>(count), target.end(), std::byte{0});
    previous = page;
    page = NextPage(page);
  }
  SetNextPage(previous, kNone);
  FreeChain(page);
  section.size = static_cast<std::uint32_t>(data.size());
}

std::vector<std::uint8_t> DatabaseView::ReadData(const Slot& section) const {
  const std::uint32_t pieces = PagesFor(section.size);
  if (pieces > pageCount_) Corrupt(Format("section of %u bytes in %u pages", section.size, pageCount_));
  std::vector<std::uint8_t> data(section.size);
  std::uint32_t page = section.first;
  for (std::uint32_t piece = 0; piece < pieces; ++piece) {
    if (page == kNone) Corrupt(Format("page chain of a %u-byte section ends after %u pages", section.size, piece));
    const std::size_t offset = std::size_t{piece} * kPageData;
    const std::size_t count = std::min(kPageData, data.size() - offset);
    const auto source = memory_.Bytes(PageData(page), count);
    std::memcpy(data.data() + offset, source.data(), count);
    page = NextPage(page);
  }
  return data;
}

// ---- Growing ----

std::size_t DatabaseView::GrownSize(const GrowRequest& request) const {
  const std::uint64_t size = kHeadSize + std::uint64_t{kSlotSize} * (std::uint64_t{slotCount_} + request.slots) +
                             std::uint64_t{heapSize_} + request.heapBytes +
                             std::uint64_t{kPageSize} * (std::uint64_t{pageCount_} + request.pages);
  if (size > kMaxDatabaseBytes) throw EDataRegistry(HDERR_OUT_OF_MEMORY);
  return static_cast<std::size_t>(size);
}

DatabaseView DatabaseView::Grown(ipc::SharedMemory next, const GrowRequest& request) const {
  const std::uint32_t slots = slotCount_ + request.slots;
  const std::uint32_t heap = heapSize_ + request.heapBytes;
  const std::uint32_t pages = pageCount_ + request.pages;
  const auto heapOffset = static_cast<std::uint32_t>(kHeadSize + kSlotSize * slots);
  const std::uint32_t pageArea = heapOffset + heap;
  next.WriteU32(kSlotCountAt, slots);
  next.WriteU32(kSlotTableAt, static_cast<std::uint32_t>(kHeadSize));
  next.WriteU32(kHeapOffsetAt, heapOffset);
  next.WriteU32(kHeapSizeAt, heap);
  next.WriteU32(kFreeBlockAt, FirstFreeBlock());
  next.WriteU32(kPageCountAt, pages);
  next.WriteU32(kPageAreaAt, pageArea);
  next.WriteU32(kFreePageAt, FirstFreePage());
  const auto copy = [&](std::size_t from, std::size_t to, std::size_t count) {
    if (count == 0) return;
    const auto source = memory_.Bytes(from, count);
    std::memcpy(next.Bytes(to, count).data(), source.data(), count);
  };
  copy(kHeadSize, kHeadSize, kSlotSize * slotCount_);
  copy(HeapOffset(), heapOffset, heapSize_);
  copy(PageOffset(), pageArea, kPageSize * pageCount_);

  DatabaseView grown(std::move(next));
  if (request.heapBytes > 0) grown.FreeBlock(heapSize_, request.heapBytes);
  // Pushed in ascending order, so the highest new page comes first.
  for (std::uint32_t page = pageCount_; page < pages; ++page) {
    grown.SetNextPage(page, grown.FirstFreePage());
    grown.SetFirstFreePage(page);
  }
  return grown;
}

}  // namespace korvane::shared_sections
