#pragma once
#include <cstdint>

#include "foundation/core/hresult.h"

namespace korvane::tickline {

// The library's own codes (facility 0x22).
inline constexpr HRESULT TL_E_TIMEOUT = static_cast<HRESULT>(0x80220001u);
inline constexpr HRESULT TL_E_UNKNOWNCONNECTOR = static_cast<HRESULT>(0x80220002u);
inline constexpr HRESULT TL_E_NOTCONFIGURED = static_cast<HRESULT>(0x80220003u);
inline constexpr HRESULT TL_E_INVALIDCONFIG = static_cast<HRESULT>(0x80220004u);
inline constexpr HRESULT TL_E_NOTCONNECTED = static_cast<HRESULT>(0x80220005u);
inline constexpr HRESULT TL_E_UNEXPECTED = static_cast<HRESULT>(0x80220006u);
inline constexpr HRESULT TL_E_BUFFERTOOSMALL = static_cast<HRESULT>(0x80220007u);
inline constexpr HRESULT TL_E_ADDRESSNOTAVAILABLE = static_cast<HRESULT>(0x80220008u);
inline constexpr HRESULT TL_E_ROUTINGNOTAVAILABLE = static_cast<HRESULT>(0x80220009u);
inline constexpr HRESULT TL_S_TRUNCATED = 0x00220005;  // something did not fit (queue full, text cut)
inline constexpr HRESULT TL_S_EMPTY = 0x00220006;      // the receive queue was empty
inline constexpr HRESULT TL_S_STATUS = 0x00220007;     // a read ended early on a status word
inline constexpr HRESULT TL_S_TIMEOUT = 0x00220008;    // a read or write ran out of time

inline constexpr std::uint32_t kFacilityWin32 = 7;
inline constexpr std::uint32_t kFacilityTickline = 0x22;
inline constexpr std::uint32_t kFacilityWinSock = 0x23;
inline constexpr std::uint32_t kFacilityTapiRequest = 0x24;
inline constexpr std::uint32_t kFacilityTapiLine = 0x25;
inline constexpr std::uint32_t kFacilityTapiPhone = 0x26;
inline constexpr std::uint32_t kFacilityCallState = 0x27;
inline constexpr std::uint32_t kFacilityDialUp = 0x28;

constexpr std::uint32_t Facility(HRESULT hr) { return (static_cast<std::uint32_t>(hr) >> 16) & 0x1FFF; }
constexpr std::uint32_t Code(HRESULT hr) { return static_cast<std::uint32_t>(hr) & 0xFFFF; }

/// A Win32 error as a result: 0 stays 0.
constexpr HRESULT HResultFromWin32(std::uint32_t error) {
  return error == 0 ? S_OK : static_cast<HRESULT>(0x80070000u | (error & 0xFFFF));
}
constexpr HRESULT HResultFromWinSock(int error) {
  return static_cast<HRESULT>(0x80230000u | (static_cast<std::uint32_t>(error) & 0xFFFF));
}
constexpr HRESULT HResultFromDialUp(std::uint32_t error) {
  return static_cast<HRESULT>(0x80280000u | (error & 0xFFFF));
}
/// A raw telephony result: request errors (above 0xFFFF0000), phone errors
/// (bit 28) or line errors.
constexpr HRESULT HResultFromTapi(std::uint32_t result) {
  if (result > 0xFFFF0000u) return static_cast<HRESULT>(0x80240000u | (result & 0xFFFF));
  if (result & 0x10000000u) return static_cast<HRESULT>(0x80260000u | ((0xF000 + (result & 0x0FFFFFFF)) & 0xFFFF));
  return static_cast<HRESULT>(0x80250000u | ((0xE000 + (result & 0x7FFFFFFF)) & 0xFFFF));
}
/// 1 for bit 0, 2 for bit 1 ..., 0 without a set bit (the lowest counts).
constexpr std::uint32_t BitIndex(std::uint32_t flags) {
  for (std::uint32_t i = 0; i < 32; ++i)
    if (flags & (1u << i)) return i + 1;
  return 0;
}
/// An unexpected call state with its mode.
constexpr HRESULT HResultFromCallState(std::uint32_t state, std::uint32_t mode) {
  return static_cast<HRESULT>(0x80270000u | (BitIndex(state) << 8) | BitIndex(mode));
}

}  // namespace korvane::tickline
