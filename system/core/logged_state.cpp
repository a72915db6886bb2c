#include "system/core/logged_state.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace korvane {

namespace {

constexpr std::size_t kCountAt = 0;
constexpr std::size_t kTimeAt = 4;
constexpr std::size_t kComputerAt = 12;
constexpr std::size_t kAccountAt = 44;
constexpr std::size_t kNameField = 32;

void PutLittle(std::uint8_t* at, std::uint64_t value, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint64_t GetLittle(const std::uint8_t* at, std::size_t size) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < size; ++i) value |= std::uint64_t{at[i]} << (8 * i);
  return value;
}

// At most 31 characters and a NUL; the rest of the field stays zero.
void PutName(std::uint8_t* at, const std::string& name) {
  std::memcpy(at, name.data(), std::min(name.size(), kNameField - 1));
}

std::string GetName(const std::uint8_t* at) {
  const auto* text = reinterpret_cast<const char*>(at);
  return std::string(text, strnlen(text, kNameField - 1));
}

}  // namespace

TLoggedStateBytes EncodeLoggedState(const TLoggedState& state) {
  TLoggedStateBytes bytes{};
  PutLittle(&bytes[kCountAt], static_cast<std::uint32_t>(state.Count), 4);
  PutLittle(&bytes[kTimeAt], std::bit_cast<std::uint64_t>(state.LastLogOn), 8);
  PutName(&bytes[kComputerAt], state.ComputerName);
  PutName(&bytes[kAccountAt], state.AccountName);
  return bytes;
}

TLoggedState DecodeLoggedState(const std::uint8_t* bytes, std::size_t size) {
  TLoggedState state;
  if (!bytes || size != kLoggedStateSize) return state;
  state.Count = static_cast<std::int32_t>(static_cast<std::uint32_t>(GetLittle(bytes + kCountAt, 4)));
  state.LastLogOn = std::bit_cast<double>(GetLittle(bytes + kTimeAt, 8));
  state.ComputerName = GetName(bytes + kComputerAt);
  state.AccountName = GetName(bytes + kAccountAt);
  return state;
}

}  // namespace korvane
