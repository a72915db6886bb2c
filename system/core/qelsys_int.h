#pragma once
// Small routines the configuration objects and the system object share: the
// text of a security identifier in a caller's buffer, and the bytes of a
// byte array held in a variant.
#include <cstdint>
#include <span>

#include "foundation/core/api.h"

namespace korvane {

class Variant;

/// "S-1-<authority>-<sub>..." into buffer with its NUL; size is the buffer's
/// size and receives the text's length plus one. The authority is decimal, or
/// "0x" and six lower-case hexadecimal bytes when either of its first two
/// bytes is set. False for an invalid identifier; false with size set to the
/// size needed (sub-authorities x 12 + 28) and error set to the
/// insufficient-buffer code (122) when the buffer is smaller than that.
KORVANE_API bool SidToText(std::span<const std::uint8_t> sid, char* buffer, std::uint32_t& size,
                           std::uint32_t* error = nullptr);

/// The size of the byte array; when buffer is given, its first
/// min(size, length) bytes are copied there.
KORVANE_API std::int32_t VariantArrayToBuffer(const Variant& array, void* buffer, std::int32_t length);

}  // namespace korvane
