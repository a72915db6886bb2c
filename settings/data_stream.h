#pragma once
#include <cstdint>

#include "foundation/core/api.h"

namespace korvane {

/// A read-only stream over a caller's memory block, which must outlive it.
/// Positions outside the block read nothing; writes are ignored.
class KORVANE_API TDataStream {
 public:
  enum Origin : std::uint16_t { FromBeginning = 0, FromCurrent = 1, FromEnd = 2 };

  TDataStream(const void* start, std::uint32_t size);

  /// Copies min(count, bytes left) bytes and advances; a negative count or a
  /// position outside the block reads 0 bytes. Answers the bytes read.
  std::int64_t Read(void* buffer, std::int64_t count);
  /// Writes nothing; answers 0.
  std::int64_t Write(const void* buffer, std::int64_t count);
  /// Moves the position relative to the origin and answers it; an unknown
  /// origin leaves the position as it was.
  std::int64_t Seek(std::int64_t offset, std::uint16_t origin);

  std::int64_t Position() const { return position_; }
  std::uint32_t Size() const { return size_; }

 private:
  const std::uint8_t* start_;
  std::uint32_t size_;
  std::int64_t position_ = 0;
};

}  // namespace korvane
