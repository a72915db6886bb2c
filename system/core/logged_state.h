#pragma once
// The record a user's log-on count is kept in (STATICDATA, category
// "LOGGEDSTATE"): 76 bytes, little-endian, independent of the host's layout.
#include <array>
#include <cstdint>
#include <string>

#include "foundation/core/api.h"
#include "foundation/time/datetime.h"

namespace korvane {

struct TLoggedState {
  std::int32_t Count = 0;
  TDateTime LastLogOn = 0;
  std::string ComputerName;  // at most 31 characters are kept
  std::string AccountName;   // at most 31 characters are kept
};

inline constexpr std::size_t kLoggedStateSize = 76;
using TLoggedStateBytes = std::array<std::uint8_t, kLoggedStateSize>;

KORVANE_API TLoggedStateBytes EncodeLoggedState(const TLoggedState& state);
/// A record of another size reads as a zero record: a count is never made up
/// from bytes that are not there.
KORVANE_API TLoggedState DecodeLoggedState(const std::uint8_t* bytes, std::size_t size);

}  // namespace korvane
