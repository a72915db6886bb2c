#include "settings/bag_stream.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "foundation/core/format.h"
#include "foundation/core/trace.h"
#include "settings/data_stream.h"
#include "settings/little_endian.h"
#include "settings/multi_values_collection.h"
#include "settings/registry_errors.h"
#include "settings/value_types.h"

namespace korvane {
namespace {

// Plain stream: the entries in bag order, nothing before, between or after.
// One entry:
//   OFFSET      SIZE  CONTENT
//   0           n+1   name bytes (n of them, none NUL), then NUL
//   n+1         1     type code
//   n+2         4     data length L, little-endian
//   n+6         L     data
constexpr std::uint32_t kEntryFixedSize = 6;

// Compressed container:
//   OFFSET  SIZE  CONTENT
//   0       4     magic 0xDEADF00D, little-endian (0D F0 AD DE)
//   4       4     length of the plain stream, little-endian
//   8       rest  zlib stream (header, deflate data, Adler-32) of the plain stream
constexpr std::uint32_t kMagicOffset = 0;
constexpr std::uint32_t kLengthOffset = 4;
constexpr std::uint32_t kZlibOffset = 8;
static_assert(kZlibOffset == kContainerHeaderSize);

[[noreturn]] void Corrupt(std::uint32_t code, const std::string& detail) {
  if (TraceEnabled()) DebugOut(detail);
  throw EDataRegistry(code);
}

}  // namespace

std::vector<std::uint8_t> EncodePlainStream(const CMultiValuesCollection& entries) {
  std::vector<std::uint8_t> out(entries.TotalSize());
  std::uint8_t* p = out.data();
  for (const CMultiValue& e : entries.Items()) {
    std::memcpy(p, e.name.data(), e.name.size());
    p += e.name.size();
    *p++ = 0;
    *p++ = e.type;
    le::Put32(p, static_cast<std::uint32_t>(e.data.size()));
    p += 4;
    if (!e.data.empty()) std::memcpy(p, e.data.data(), e.data.size());
    p += e.data.size();
  }
  return out;
}

void DecodePlainStream(const std::uint8_t* data, std::uint32_t size, CMultiValuesCollection& into) {
  if (!data && size > 0) throw EDataRegistry(HDERR_INVALID_ARGUMENT);
  std::uint32_t p = 0;
  while (p < size) {
    const auto* nul = static_cast<const std::uint8_t*>(std::memchr(data + p, 0, size - p));
    if (!nul)
      Corrupt(HDERR_DATA_INCONSISTENT, Format("Plain stream: entry at offset %u: expected a NUL-terminated name, found %u bytes without NUL", p, size - p));
    const auto nameLength = static_cast<std::uint32_t>(nul - (data + p));
    const std::uint32_t typeAt = p + nameLength + 1;
    const std::uint32_t left = size - typeAt;
    if (left < 1 + 4)
      Corrupt(HDERR_DATA_INCONSISTENT, Format("Plain stream: entry at offset %u: expected a type and a 4-byte length, found %u bytes", p, left));
    const std::uint32_t length = le::Get32(data + typeAt + 1);
    const std::uint32_t dataAt = typeAt + kEntryFixedSize - 1;
    if (length > size - dataAt)
      Corrupt(HDERR_DATA_INCONSISTENT, Format("Plain stream: entry at offset %u: length %u passes the end, %u bytes left", p, length, size - dataAt));
    CMultiValue entry;
    entry.name.assign(reinterpret_cast<const char*>(data + p), nameLength);
    entry.type = data[typeAt];
    entry.data.assign(data + dataAt, data + dataAt + length);
    into.Insert(std::move(entry));
    p = dataAt + length;
  }
}

bool IsContainer(const std::uint8_t* data, std::uint32_t size) {
  return data && size >= kContainerHeaderSize && le::Get32(data + kMagicOffset) == kContainerMagic;
}

std::vector<std::uint8_t> DeflatePlainStream(const std::vector<std::uint8_t>& plain) {
  uLongf length = compressBound(static_cast<uLong>(plain.size()));
  std::vector<std::uint8_t> out(length);
  const int rc = compress2(out.data(), &length, plain.data(), static_cast<uLong>(plain.size()), Z_BEST_COMPRESSION);
  if (rc == Z_MEM_ERROR) throw std::bad_alloc();
  if (rc != Z_OK) throw EDataRegistry(HDERR_UNEXPECTED);
  out.resize(length);
  return out;
}

std::vector<std::uint8_t> EncodeContainer(std::uint32_t plainLength, const std::vector<std::uint8_t>& deflated) {
  std::vector<std::uint8_t> out(kContainerHeaderSize + deflated.size());
  le::Put32(out.data() + kMagicOffset, kContainerMagic);
  le::Put32(out.data() + kLengthOffset, plainLength);
  if (!deflated.empty()) std::memcpy(out.data() + kZlibOffset, deflated.data(), deflated.size());
  return out;
}

namespace {

class Inflater {
 public:
  Inflater() {
    const int rc = inflateInit(&stream_);
    if (rc == Z_MEM_ERROR) throw std::bad_alloc();
    if (rc != Z_OK) throw EDataRegistry(HDERR_UNEXPECTED);
  }
  ~Inflater() { inflateEnd(&stream_); }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  z_stream* operator->() { return &stream_; }
  z_stream* get() { return &stream_; }

 private:
  z_stream stream_{};
};

}  // namespace

std::vector<std::uint8_t> DecodeContainer(const std::uint8_t* data, std::uint32_t size) {
  const std::uint32_t declared = le::Get32(data + kLengthOffset);
  if (declared > kMaxMultiValueSize)
    Corrupt(HDERR_VALUE_TOO_LARGE, Format("Container: offset 4: expected a plain length of at most %u, found %u", kMaxMultiValueSize, declared));
  std::vector<std::uint8_t> plain;
  if (declared == 0) return plain;

  // The declared length is not trusted with memory up front: the target grows
  // as inflation actually produces bytes, up to the declared length.
  const std::uint64_t firstGuess = std::max<std::uint64_t>(64 * 1024, std::uint64_t{size} * 8);
  plain.resize(static_cast<std::size_t>(std::min<std::uint64_t>(declared, firstGuess)));

  TDataStream source(data + kZlibOffset, size - kZlibOffset);
  std::array<std::uint8_t, 64 * 1024> chunk;
  Inflater z;
  std::size_t produced = 0;
  bool ended = false;
  while (produced < declared && !ended) {
    if (produced == plain.size())
      plain.resize(static_cast<std::size_t>(std::min<std::uint64_t>(declared, std::uint64_t{plain.size()} * 2)));
    if (z->avail_in == 0) {
      const auto n = source.Read(chunk.data(), static_cast<std::int64_t>(chunk.size()));
      if (n == 0) break;
      z->next_in = chunk.data();
      z->avail_in = static_cast<uInt>(n);
    }
    z->next_out = plain.data() + produced;
    z->avail_out = static_cast<uInt>(plain.size() - produced);
    const int rc = inflate(z.get(), Z_NO_FLUSH);
    produced = plain.size() - z->avail_out;
    if (rc == Z_STREAM_END) ended = true;
    else if (rc == Z_MEM_ERROR) throw std::bad_alloc();
    else if (rc != Z_OK && !(rc == Z_BUF_ERROR && z->avail_in == 0))
      Corrupt(HDERR_UNEXPECTED, Format("Container: zlib data at offset %u is corrupt (%s)", kZlibOffset,
                                       z->msg ? z->msg : "no detail"));
  }
  if (produced < declared)
    Corrupt(HDERR_UNEXPECTED, Format("Container: expected %u plain bytes, the zlib data gave %zu", declared, produced));
  return plain;
}

}  // namespace korvane
