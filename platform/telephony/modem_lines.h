#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/api.h"

namespace korvane::telephony {

/// Splits modem output into lines at CR or LF. A line is kept to 256 bytes:
/// a longer one is dropped whole, however long it runs before its end.
class KORVANE_API ModemLineReader {
 public:
  static constexpr std::size_t kLongestLine = 256;
  /// The complete, non-empty lines the bytes finish.
  std::vector<std::string> Feed(const std::uint8_t* data, std::size_t size);

 private:
  std::string partial_;
  bool overlong_ = false;
};

/// What a modem result line means to a dial.
enum class ModemResult { Unknown, Ok, Connect, Busy, NoCarrier, NoAnswer, NoDialTone, Error };
/// "CONNECT 9600" is Connect; echoes and "RING" are Unknown.
KORVANE_API ModemResult ClassifyModemLine(std::string_view line);

/// Whether a result line ends the wait: before the dial command only the
/// init string's "OK" or "ERROR", after it every known result but "OK". So a
/// chatty line cannot fake "CONNECT" before the dial.
KORVANE_API bool CountsAsResult(ModemResult result, bool dialSent);

/// Digits, "+", "*", "#", ",", "W", "P", "T", blanks, "-", "(" and ")": all
/// that a dial string may hold, so that nothing becomes a further command.
KORVANE_API bool IsDialString(std::string_view text);
/// An init string: printable, no CR or LF, at most 64 characters.
KORVANE_API bool IsInitString(std::string_view text);

/// The dialing location of the AT-modem provider.
struct DialingLocation {
  std::uint32_t countryId = 1;
  std::string areaCode;
  std::string outsideLine;     // prefix to reach an outside line
  std::string nationalPrefix;  // before an area code of the same country
  std::string internationalPrefix;
  std::string cancelCallWaiting;
};

/// The dialable string of an address: "+c (area) number" by the location's
/// rules (same area: the number; same country: national prefix, area and
/// number; else international prefix, country code, area and number), behind
/// the outside-line prefix and, with cancelCallWaiting, the cancel string. A
/// non-canonical address is dialled as it stands behind the same prefixes.
/// None for an address that is no dial string or names a country code no
/// table has.
KORVANE_API std::optional<std::string> TranslateAddress(const std::string& address, const DialingLocation& location,
                                                        bool cancelCallWaiting, std::uint32_t* destCountry = nullptr);

}  // namespace korvane::telephony
