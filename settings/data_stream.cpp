#include "settings/data_stream.h"

#include <algorithm>
#include <cstring>

namespace korvane {

TDataStream::TDataStream(const void* start, std::uint32_t size)
    : start_(static_cast<const std::uint8_t*>(start)), size_(start ? size : 0) {}

std::int64_t TDataStream::Read(void* buffer, std::int64_t count) {
  if (count <= 0 || position_ < 0 || position_ >= size_ || !buffer) return 0;
  const std::int64_t n = std::min<std::int64_t>(count, size_ - position_);
  std::memcpy(buffer, start_ + position_, static_cast<std::size_t>(n));
  position_ += n;
  return n;
}

std::int64_t TDataStream::Write(const void*, std::int64_t) { return 0; }

std::int64_t TDataStream::Seek(std::int64_t offset, std::uint16_t origin) {
  std::int64_t base;
  switch (origin) {
    case FromBeginning: base = 0; break;
    case FromCurrent: base = position_; break;
    case FromEnd: base = size_; break;
    default: return position_;
  }
  std::int64_t moved;
  if (!__builtin_add_overflow(base, offset, &moved)) position_ = moved;
  return position_;
}

}  // namespace korvane
