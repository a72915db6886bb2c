#pragma once
// The fixed-length Btrieve record layout of a row (the library's own use).
#include <cstdint>
#include <span>

#include "database/schema_records.h"

namespace korvane {

class Variant;

/// Writes values[i] in the place of definition i, each field taking exactly
/// its definition's Size bytes at the running offset from the buffer's start.
/// Stops with false before the first field that does not fit; fields written
/// so far stay. A value that is missing or cannot be converted leaves its
/// field zero. Never throws.
///
/// Layout by schema type: 0 and 50 blank-padded text; 1, 14, 15 integers and
/// 2 / 9 single / double, little-endian; 3 date as day, month, year (16-bit);
/// 4 time as hundredths (0), second, minute, hour; 99 and 100 date then time;
/// 7 one byte 1 / 0; 10 a length byte then blank-padded text; 11 zero-padded
/// text with room for its terminator; 12 and 13 are not written; any other
/// type is zero. A binary value never spills out of its field: what does not
/// fit is cut, what it does not fill is zero.
bool PackBtrieveRecord(std::span<std::uint8_t> buffer, std::span<const TQelDBFieldDefRec> fieldDefs,
                       std::span<const Variant> values);

}  // namespace korvane
