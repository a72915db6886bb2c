#include "comms/tickline/texts.h"

#include <cstring>

#include "comms/tickline/result_codes.h"
#include "comms/tickline/tables/call_state_texts.h"
#include "comms/tickline/tables/tapi_messages.h"
#include "comms/tickline/tables/tickline_strings.h"
#include "comms/tickline/tables/win32_texts.h"
#include "comms/tickline/tables/winsock_texts.h"
#include "foundation/core/format.h"

namespace korvane::tickline {

namespace {
constexpr std::size_t kMaxLoadedText = 4095;

std::string Unescaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  if (out.size() > kMaxLoadedText) out.resize(kMaxLoadedText);
  return out;
}
}  // namespace

std::optional<std::string> LoadTicklineString(std::uint32_t id) {
  const auto* row = tables::TicklineStringTable.Find(static_cast<std::int32_t>(id));
  if (!row) return std::nullopt;
  return Unescaped(row->text);
}

std::string TicklineString(std::uint32_t id) { return LoadTicklineString(id).value_or(std::string()); }

std::optional<std::string> WinSockText(std::uint32_t code) {
  const auto* row = tables::WinSockTextTable.Find(static_cast<std::int32_t>(code));
  if (!row) return std::nullopt;
  return Format("%.*s (%u) \n%.*s \n%.*s", static_cast<int>(row->name.size()), row->name.data(), code,
                static_cast<int>(row->title.size()), row->title.data(), static_cast<int>(row->explanation.size()),
                row->explanation.data());
}

std::optional<std::string> TapiMessage(std::uint32_t id) {
  const auto* row = tables::TapiMessageTable.Find(static_cast<std::int32_t>(id));
  if (!row) return std::nullopt;
  return std::string(row->text) + "\n";
}

std::optional<std::string> CallStateText(std::uint32_t id) {
  const auto* row = tables::CallStateTextTable.Find(static_cast<std::int32_t>(id));
  if (!row) return std::nullopt;
  return std::string(row->name) + "\n" + std::string(row->explanation);
}

std::optional<std::string> Win32Text(std::uint32_t code) {
  const auto* row = tables::Win32TextTable.Find(static_cast<std::int32_t>(code));
  if (!row) return std::nullopt;
  return std::string(row->text);
}

namespace {

// The call-state heading, the state's text and the text of its mode.
std::string CallStateMessage(std::uint32_t code) {
  std::string text = TicklineString(20000);
  const std::uint32_t stateIndex = code >> 8;
  const std::uint32_t modeIndex = code & 0xFF;
  if (auto state = CallStateText(20000 + stateIndex)) text += "\n" + *state;
  // Only the 32 bits of a call state have an index; a code from elsewhere
  // may carry any high byte.
  if (stateIndex == 0 || stateIndex > 32) return text;
  std::uint32_t modeBase = 0;
  switch (1u << (stateIndex - 1)) {
    case 0x4000: modeBase = 20100; break;  // disconnected
    case 0x40: modeBase = 20200; break;    // busy
    case 0x02: modeBase = 20500; break;    // offering
    case 0x08: modeBase = 20300; break;    // dial tone
    case 0x80: modeBase = 20600; break;    // special information
    case 0x100: modeBase = 20400; break;   // connected
    default: return text;
  }
  if (auto mode = CallStateText(modeBase + modeIndex)) text += "\n" + *mode;
  return text;
}

std::optional<std::string> FindText(std::int32_t result) {
  const std::uint32_t code = Code(result);
  switch (Facility(result)) {
    case kFacilityWin32: return Win32Text(code);
    case kFacilityTickline: return LoadTicklineString(6000 + code);
    case kFacilityWinSock: return WinSockText(code);
    // The system's telephony message library never exists here: the library's
    // own table always serves.
    case kFacilityTapiRequest:
    case kFacilityTapiLine:
    case kFacilityTapiPhone: return TapiMessage(code);
    case kFacilityCallState: return CallStateMessage(code);
    // The dial-up provider is not part of this library: no text until it is.
    default: return std::nullopt;
  }
}

}  // namespace

bool ResultText(std::int32_t result, std::string& text) {
  if (auto found = FindText(result)) {
    text = std::move(*found);
    return true;
  }
  const char* severity = result < 0 ? "SEVERITY_ERROR" : "SEVERITY_SUCCESS";
  const std::string pattern = TicklineString(5000);
  // The pattern is the table's own: %s, then two %d.
  text = Format(pattern.c_str(), severity, static_cast<int>(Facility(result)), static_cast<int>(Code(result)));
  return false;
}

std::int32_t CopyResultText(std::int32_t result, char* buffer, std::uint32_t* size) {
  if (!size) return E_POINTER;
  std::string text;
  const bool found = ResultText(result, text);
  const auto needed = static_cast<std::uint32_t>(text.size() + 1);
  if (!buffer || *size < needed) {
    if (buffer && *size > 0) {
      std::memcpy(buffer, text.data(), *size - 1);
      buffer[*size - 1] = '\0';
    }
    *size = needed;
    return TL_S_TRUNCATED;
  }
  *size = needed;
  std::memcpy(buffer, text.c_str(), needed);
  return found ? S_OK : S_FALSE;
}

}  // namespace korvane::tickline
