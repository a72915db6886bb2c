#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/core/api.h"

namespace korvane::win {

/// Undoes the marks of the input stream: a doubled 0xFF is one data byte, an
/// 0xFF 0x00 pair marks the byte after it as received in error (a break when
/// that byte is 0 and breaks were counted). An escape split across two reads
/// is kept for the next one.
class KORVANE_API MarkedInputDecoder {
 public:
  /// Appends the data of the chunk to out; answers the number of bytes that
  /// were marked in error.
  std::size_t Decode(const std::uint8_t* data, std::size_t size, bool breaksCounted, std::vector<std::uint8_t>& out);

 private:
  int state_ = 0;  // 0 plain, 1 after 0xFF, 2 after 0xFF 0x00
};

}  // namespace korvane::win
