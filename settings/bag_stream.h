#pragma once
#include <cstdint>
#include <vector>

namespace korvane {

class CMultiValuesCollection;

/// First four bytes of a compressed container, 0xDEADF00D little-endian.
inline constexpr std::uint32_t kContainerMagic = 0xDEADF00Du;
inline constexpr std::uint32_t kContainerHeaderSize = 8;

/// The plain stream of the entries, exactly TotalSize() bytes.
std::vector<std::uint8_t> EncodePlainStream(const CMultiValuesCollection& entries);

/// Adds the entries of a plain stream to `into`; an entry whose name is
/// already there is skipped (the first one wins). Throws EDataRegistry: 9 for
/// a truncated entry or a name without its NUL, 16 past the size limit. On a
/// throw `into` may hold part of the stream; callers parse into a copy.
void DecodePlainStream(const std::uint8_t* data, std::uint32_t size, CMultiValuesCollection& into);

/// True for a buffer of at least 8 bytes that starts with the magic; every
/// other buffer is a plain stream.
bool IsContainer(const std::uint8_t* data, std::uint32_t size);

/// The zlib stream (level 9, default window and memory) of the plain stream.
std::vector<std::uint8_t> DeflatePlainStream(const std::vector<std::uint8_t>& plain);

/// Magic, plain length and the deflated bytes.
std::vector<std::uint8_t> EncodeContainer(std::uint32_t plainLength, const std::vector<std::uint8_t>& deflated);

/// The plain stream inside a container (IsContainer true). Throws
/// EDataRegistry: 16 when the declared length passes the size limit, 5 for
/// corrupt zlib data or fewer bytes than declared. Bytes past the declared
/// length are ignored.
std::vector<std::uint8_t> DecodeContainer(const std::uint8_t* data, std::uint32_t size);

}  // namespace korvane
