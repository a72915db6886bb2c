#include "comms/tickline/diamond.h"

#include <chrono>
#include <cstring>
#include <stdexcept>

#include "platform/sync/sync.h"

namespace korvane::tickline {
namespace {

constexpr std::uint32_t kBufferOverflow = 111;

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr auto kCrcTable = MakeCrcTable();

constexpr std::uint32_t CrcStep(std::uint32_t crc, std::uint8_t byte) {
  return (crc >> 8) ^ kCrcTable[(crc ^ byte) & 0xFF];
}

void PutLittleEndian(std::uint8_t* to, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) to[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t SteadyTicks() {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::uint32_t Fail(std::uint32_t error, std::uint32_t result) {
  win::SetLastError(error);
  return result;
}

}  // namespace

struct CDiamond::Tables {
  std::uint8_t boxes[kRounds][kBlockSize][256];
  std::uint8_t inverse[kRounds][kBlockSize][256];
};

CDiamond::CDiamond() : tables_(std::make_unique<Tables>()), tickClock_(SteadyTicks) {
  std::memset(tables_.get(), 0, sizeof(Tables));
}

CDiamond::~CDiamond() {
  // The boxes are derived from the key: clear them before the memory goes back.
  volatile std::uint8_t* bytes = reinterpret_cast<std::uint8_t*>(tables_.get());
  for (std::size_t i = 0; i < sizeof(Tables); ++i) bytes[i] = 0;
}

const std::uint8_t* CDiamond::Box(int round, int position) const { return tables_->boxes[round][position]; }
const std::uint8_t* CDiamond::InverseBox(int round, int position) const {
  return tables_->inverse[round][position];
}

void CDiamond::SetKey(const std::uint8_t* key, std::uint32_t length) {
  std::memset(tables_.get(), 0, sizeof(Tables));
  if (key == nullptr || length == 0) return;
  key_ = key;
  keyLength_ = length;
  keyIndex_ = 0;
  accumulator_ = 0xFFFFFFFF;
  previousRound_ = -1;
  previousPosition_ = 0;
  for (int r = 0; r < kRounds; ++r)
    for (int p = 0; p < static_cast<int>(kBlockSize); ++p) {
      MakeOneBox(r, p);
      previousRound_ = r;
      previousPosition_ = p;
    }
  for (int r = 0; r < kRounds; ++r)
    for (std::uint32_t p = 0; p < kBlockSize; ++p)
      for (int v = 0; v < 256; ++v) tables_->inverse[r][p][tables_->boxes[r][p][v]] = static_cast<std::uint8_t>(v);
  key_ = nullptr;  // the caller keeps (and wipes) the key
  accumulator_ = 0;
}

std::uint32_t CDiamond::KeyRand(std::uint32_t max) {
  if (max == 0) return 0;
  std::uint32_t mask = 0;
  while (mask < max) mask = (mask << 1) | 1;
  std::uint32_t value = 0;
  int tries = 0;
  do {
    std::uint8_t byte = key_[keyIndex_];
    if (previousRound_ >= 0) byte = tables_->boxes[previousRound_][previousPosition_][byte];
    accumulator_ = CrcStep(accumulator_, byte);
    if (++keyIndex_ >= keyLength_) {
      keyIndex_ = 0;
      accumulator_ = CrcStep(accumulator_, static_cast<std::uint8_t>((keyLength_ - 1) & 255));
      accumulator_ = CrcStep(accumulator_, static_cast<std::uint8_t>(((keyLength_ - 1) >> 8) & 255));
    }
    value = accumulator_ & 0xFF & mask;
    if (++tries > 97 && value > max) value -= max;
  } while (value > max);
  return value;
}

void CDiamond::MakeOneBox(int round, int position) {
  bool filled[256] = {};
  std::uint8_t* box = tables_->boxes[round][position];
  for (int n = 255; n >= 0; --n) {
    const std::uint32_t steps = KeyRand(static_cast<std::uint32_t>(n));
    int index = 0;
    while (filled[index]) ++index;
    for (std::uint32_t k = 0; k < steps; ++k) {
      ++index;
      while (filled[index]) ++index;
    }
    box[index] = static_cast<std::uint8_t>(n);
    filled[index] = true;
  }
}

CDiamond::Block CDiamond::Permute(const Block& x) {
  Block y{};
  for (std::uint32_t i = 0; i < kBlockSize; ++i)
    for (std::uint32_t k = 0; k < 8; ++k) y[i] |= x[(i + k) % kBlockSize] & (1u << k);
  return y;
}

CDiamond::Block CDiamond::InversePermute(const Block& x) {
  Block y{};
  for (std::uint32_t i = 0; i < kBlockSize; ++i)
    for (std::uint32_t k = 0; k < 8; ++k) y[i] |= x[(i + kBlockSize - k) % kBlockSize] & (1u << k);
  return y;
}

void CDiamond::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
  Block y;
  for (std::uint32_t p = 0; p < kBlockSize; ++p) y[p] = tables_->boxes[0][p][in[p]];
  for (int r = 1; r < kRounds; ++r) {
    y = Permute(y);
    for (std::uint32_t p = 0; p < kBlockSize; ++p) y[p] = tables_->boxes[r][p][y[p]];
  }
  std::memcpy(out, y.data(), kBlockSize);
}

void CDiamond::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
  Block y;
  for (std::uint32_t p = 0; p < kBlockSize; ++p) y[p] = tables_->inverse[kRounds - 1][p][in[p]];
  for (int r = kRounds - 2; r >= 0; --r) {
    y = InversePermute(y);
    for (std::uint32_t p = 0; p < kBlockSize; ++p) y[p] = tables_->inverse[r][p][y[p]];
  }
  std::memcpy(out, y.data(), kBlockSize);
}

std::uint32_t CDiamond::EncryptBuffer(const void* source, std::uint32_t length, std::uint32_t capacity,
                                      void* destination) {
  if (length == 0) return Fail(0, 0);
  if (source == nullptr || length > 0xFFFFFFFFu - 2 * kBlockSize) return Fail(win::ERROR_INVALID_PARAMETER, 0);
  const std::uint32_t pad = kBlockSize - length % kBlockSize;
  const std::uint32_t total = length + pad + kBlockSize;
  if (total > capacity || destination == nullptr) return Fail(kBufferOverflow, total);
  auto* out = static_cast<std::uint8_t*>(destination);
  const auto* plain = static_cast<const std::uint8_t*>(source);
  std::memmove(out + kBlockSize, plain, length);
  std::memset(out + kBlockSize + length, static_cast<int>(pad), pad);

  std::uint32_t crc = 0xFFFFFFFF, sum = 0;
  for (std::uint32_t i = 0; i < length; ++i) {
    crc = CrcStep(crc, out[kBlockSize + i]);
    sum += out[kBlockSize + i];
  }
  std::uint8_t header[kBlockSize] = {};
  PutLittleEndian(header, crc);
  PutLittleEndian(header + 4, sum);
  PutLittleEndian(header + 8, tickClock_ ? tickClock_() : 0);
  EncryptBlock(header, out);

  std::uint8_t chain[kBlockSize];
  EncryptBlock(out, chain);
  for (std::uint32_t at = kBlockSize; at < total; at += kBlockSize) {
    std::uint8_t mixed[kBlockSize];
    for (std::uint32_t i = 0; i < kBlockSize; ++i) mixed[i] = out[at + i] ^ chain[i];
    EncryptBlock(mixed, out + at);
    std::memcpy(chain, out + at, kBlockSize);
  }
  return Fail(0, total);
}

std::uint32_t CDiamond::DecryptBuffer(const void* source, std::uint32_t length, std::uint32_t capacity,
                                      void* destination) {
  if (source == nullptr || length < 2 * kBlockSize || length % kBlockSize != 0)
    return Fail(win::ERROR_INVALID_PARAMETER, 0);
  const std::uint32_t body = length - kBlockSize;
  if (body > capacity || destination == nullptr) return Fail(kBufferOverflow, body);
  const auto* in = static_cast<const std::uint8_t*>(source);
  auto* out = static_cast<std::uint8_t*>(destination);
  std::uint8_t chain[kBlockSize];
  EncryptBlock(in, chain);
  for (std::uint32_t at = 0; at < body; at += kBlockSize) {
    std::uint8_t block[kBlockSize];
    DecryptBlock(in + kBlockSize + at, block);
    // The source may be the destination: take the chain before writing.
    std::uint8_t next[kBlockSize];
    std::memcpy(next, in + kBlockSize + at, kBlockSize);
    for (std::uint32_t i = 0; i < kBlockSize; ++i) out[at + i] = block[i] ^ chain[i];
    std::memcpy(chain, next, kBlockSize);
  }
  const std::uint32_t pad = out[body - 1];
  if (pad == 0 || pad > kBlockSize || pad > body) {
    std::memset(out, 0, body);  // a wrong key or a damaged text: hand out nothing
    return Fail(win::ERROR_INVALID_PARAMETER, 0);
  }
  return Fail(0, body - pad);
}

bool SixBitAlphabet::IsValid(std::string_view characters) {
  if (characters.size() != 64) return false;
  bool seen[128] = {};
  for (const char c : characters) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u > 0x7E || seen[u]) return false;
    seen[u] = true;
  }
  return true;
}

SixBitAlphabet::SixBitAlphabet(std::string_view characters) {
  if (!IsValid(characters))
    throw std::invalid_argument("the six-bit alphabet must be 64 distinct printable ASCII characters");
  inverse_.fill(-1);
  for (int i = 0; i < 64; ++i) {
    characters_[static_cast<std::size_t>(i)] = characters[static_cast<std::size_t>(i)];
    inverse_[static_cast<std::uint8_t>(characters[static_cast<std::size_t>(i)])] = static_cast<std::int8_t>(i);
  }
}

std::uint32_t EncodeSixBitText(const SixBitAlphabet& alphabet, const void* source, std::uint32_t length,
                               char* destination, std::uint32_t capacity) {
  if (source == nullptr || destination == nullptr) return Fail(win::ERROR_INVALID_PARAMETER, kSixBitFailed);
  if (length == 0) return Fail(0, 0);
  const std::uint64_t rest = length % 3;
  const std::uint64_t needed = std::uint64_t{length} / 3 * 4 + (rest ? rest + 1 : 1);
  if (needed > capacity) return Fail(kBufferOverflow, kSixBitFailed);
  const auto* bytes = static_cast<const std::uint8_t*>(source);
  std::uint32_t written = 0;
  for (std::uint32_t at = 0; at < length; at += 3) {
    const std::uint32_t group = std::min<std::uint32_t>(3, length - at);
    unsigned header = 0;
    for (std::uint32_t i = 0; i < group; ++i) header |= static_cast<unsigned>(bytes[at + i] >> 6) << (4 - 2 * i);
    destination[written++] = alphabet.Character(header);
    for (std::uint32_t i = 0; i < group; ++i) destination[written++] = alphabet.Character(bytes[at + i]);
  }
  if (rest == 0) destination[written++] = '\0';
  return Fail(0, written);
}

std::uint32_t DecodeSixBitText(const SixBitAlphabet& alphabet, const char* source, std::uint32_t length,
                               void* destination, std::uint32_t capacity) {
  if (source == nullptr || destination == nullptr) return Fail(win::ERROR_INVALID_PARAMETER, kSixBitFailed);
  auto* out = static_cast<std::uint8_t*>(destination);
  std::uint32_t written = 0;
  std::uint32_t at = 0;
  if (length < 2) return Fail(0, 0);
  while (at < length && source[at] != '\0') {
    const int header = alphabet.Value(source[at++]);
    if (header < 0) return Fail(win::ERROR_INVALID_PARAMETER, kSixBitFailed);
    for (int i = 0; i < 3 && at < length && source[at] != '\0'; ++i) {
      const int low = alphabet.Value(source[at++]);
      if (low < 0) return Fail(win::ERROR_INVALID_PARAMETER, kSixBitFailed);
      if (written >= capacity) return Fail(kBufferOverflow, kSixBitFailed);
      out[written++] = static_cast<std::uint8_t>((((header >> (4 - 2 * i)) & 3) << 6) | low);
    }
  }
  return Fail(0, written);
}

}  // namespace korvane::tickline
