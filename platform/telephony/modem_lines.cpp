#include "platform/telephony/modem_lines.h"

#include <algorithm>

#include "platform/telephony/telephony.h"

namespace korvane::telephony {

std::vector<std::string> ModemLineReader::Feed(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == '\r' || c == '\n') {
      if (!overlong_ && !partial_.empty()) lines.push_back(partial_);
      partial_.clear();
      overlong_ = false;
      continue;
    }
    if (overlong_) continue;
    if (partial_.size() >= kLongestLine) {
      partial_.clear();
      overlong_ = true;
      continue;
    }
    partial_ += c;
  }
  return lines;
}

ModemResult ClassifyModemLine(std::string_view line) {
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  const auto is = [&](std::string_view word) { return line == word; };
  if (is("OK")) return ModemResult::Ok;
  if (is("CONNECT") || line.starts_with("CONNECT ")) return ModemResult::Connect;
  if (is("BUSY")) return ModemResult::Busy;
  if (is("NO CARRIER")) return ModemResult::NoCarrier;
  if (is("NO ANSWER")) return ModemResult::NoAnswer;
  if (is("NO DIALTONE") || is("NO DIAL TONE")) return ModemResult::NoDialTone;
  if (is("ERROR")) return ModemResult::Error;
  return ModemResult::Unknown;
}

bool CountsAsResult(ModemResult result, bool dialSent) {
  return dialSent ? result != ModemResult::Unknown && result != ModemResult::Ok
                  : result == ModemResult::Ok || result == ModemResult::Error;
}

bool IsDialString(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || std::string_view("+*#,WPT -()").find(c) != std::string_view::npos;
  });
}

bool IsInitString(std::string_view text) {
  return text.size() <= 64 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

std::optional<std::string> TranslateAddress(const std::string& address, const DialingLocation& location,
                                            bool cancelCallWaiting, std::uint32_t* destCountry) {
  const auto here = Countries(location.countryId);
  if (here.size() != 1) return std::nullopt;
  const std::uint32_t homeCode = here[0].countryCode;
  std::string body;
  std::uint32_t country = homeCode;
  if (!address.empty() && address[0] == '+') {
    std::size_t at = 1;
    while (at < address.size() && address[at] >= '0' && address[at] <= '9') ++at;
    if (at == 1 || at - 1 > 4) return std::nullopt;
    country = static_cast<std::uint32_t>(std::stoul(address.substr(1, at - 1)));
    const auto known = Countries(0);
    if (std::none_of(known.begin(), known.end(), [&](const CountryEntry& e) { return e.countryCode == country; }))
      return std::nullopt;
    while (at < address.size() && address[at] == ' ') ++at;
    std::string area;
    if (at < address.size() && address[at] == '(') {
      const std::size_t close = address.find(')', at);
      if (close == std::string::npos) return std::nullopt;
      area = address.substr(at + 1, close - at - 1);
      at = close + 1;
      while (at < address.size() && address[at] == ' ') ++at;
    }
    const std::string number = address.substr(at);
    if (country != homeCode) body = location.internationalPrefix + std::to_string(country) + area + number;
    else if (!area.empty() && area != location.areaCode) body = location.nationalPrefix + area + number;
    else body = number;
  } else {
    body = address;
  }
  std::string dialable = location.outsideLine;
  if (cancelCallWaiting) dialable += location.cancelCallWaiting;
  dialable += body;
  if (body.empty() || !IsDialString(dialable)) return std::nullopt;
  if (destCountry) *destCountry = country;
  return dialable;
}

}  // namespace korvane::telephony
