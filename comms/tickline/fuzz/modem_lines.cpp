// The modem's result lines: any output, split anywhere, read before and after
// the dial command. Lines stay bounded, splitting never changes them, and
// before the dial nothing but the init's answer ends the wait.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/telephony/modem_lines.h"

using namespace korvane::telephony;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t dialAt = data[0] % (size + 1);
  ModemLineReader whole, split;
  std::vector<std::string> all = whole.Feed(data, size);
  std::vector<std::string> pieces;
  for (std::size_t at = 0; at < size;) {
    const std::size_t n = 1 + data[at] % 13;
    const std::size_t take = n < size - at ? n : size - at;
    for (auto& line : split.Feed(data + at, take)) pieces.push_back(std::move(line));
    at += take;
  }
  if (all != pieces) std::abort();
  std::size_t consumed = 0;
  for (const std::string& line : all) {
    if (line.empty() || line.size() > ModemLineReader::kLongestLine) std::abort();
    consumed += line.size();
    const ModemResult result = ClassifyModemLine(line);
    const bool dialSent = consumed > dialAt;
    if (!dialSent && CountsAsResult(result, false) && result != ModemResult::Ok && result != ModemResult::Error)
      std::abort();
    if (CountsAsResult(result, true) && (result == ModemResult::Ok || result == ModemResult::Unknown)) std::abort();
  }
  (void)IsDialString(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
