#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/api.h"
#include "foundation/core/exception.h"

// Byte arrays in variants, hexadecimal text and whole files: the forms in
// which saved property bags and other binary values travel. A byte array is a
// Variant of kind ByteArray; an empty byte sequence is Null, never an empty
// array. Hex text is "0x" and two upper-case hex digits per byte.
//
// Files are created (or truncated) when written and read whole; at most
// MaxHelperFileBytes are read. The file routines raise Exception whose text
// names the routine and the file with the cause in brackets, as
// "WriteStringToFile <file> [<cause>]".

namespace korvane {

class Variant;

inline constexpr std::uint64_t MaxHelperFileBytes = 256u * 1024 * 1024;

/// "0x", then every byte of a byte array (or, for an array, of its elements
/// taken as bytes) as two upper-case hex digits; "0x" for Null, Empty or an
/// empty array. Other kinds raise EConvertError.
KORVANE_API std::string VariantToHexText(const Variant& value);

/// The byte array of hex text ("0x" in either case and at least one more
/// character); Null for any other text or no whole pair. A last odd digit is
/// ignored. At the first pair that is not hex the reading stops with a trace
/// "StringToVariantArray Error <2|3> During Conversion of <text without 0x>";
/// the array keeps the full length, the bytes from that pair on being 0.
KORVANE_API Variant StringToVariantArray(std::string_view text);

/// A byte array copy of length bytes; Null for a length of 0 or less.
KORVANE_API Variant BufferToVariantArray(const void* buffer, std::int64_t length);

/// The bytes of a byte array (elements taken as bytes for an array); none for
/// Null and Empty. Other kinds raise EConvertError.
KORVANE_API std::vector<std::uint8_t> VariantToBytes(const Variant& value);

/// Every byte of a file. Raises EInOutError when it cannot be opened or read
/// or is larger than MaxHelperFileBytes.
KORVANE_API std::vector<std::uint8_t> ReadFileBytes(std::string_view fileName);
/// Creates or truncates the file and writes the bytes. Raises EInOutError.
KORVANE_API void WriteFileBytes(std::string_view fileName, std::span<const std::uint8_t> bytes);

/// Runs a file routine's body; an Exception it raises comes out as
/// Exception "<routine> <file> [<message>]".
template <typename Body>
auto ChainFileErrors(std::string_view routine, std::string_view fileName, Body body) {
  try {
    return body();
  } catch (const Exception& e) {
    throw Exception(ChainMessage(std::string(routine) + " " + std::string(fileName), e.Message()));
  }
}

/// A whole file as text, up to its first NUL byte. With deleteAfter the file is
/// deleted once it was read. Failure: "Error Reading From <file> [<cause>]".
KORVANE_API std::string ReadFileToString(std::string_view fileName, bool deleteAfter);
/// Failure: "WriteStringToFile <file> [<cause>]".
KORVANE_API void WriteStringToFile(std::string_view fileName, std::string_view text);
/// The bytes of a byte array written to a new file; Null or Empty gives an
/// empty file. Failure: "WriteVariantBinaryArrayToFile <file> [<cause>]".
KORVANE_API void WriteVariantBinaryArrayToFile(std::string_view fileName, const Variant& value);

}  // namespace korvane
