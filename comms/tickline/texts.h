#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace korvane::tickline {

/// A string of the library's string table, or nothing; a written "\n" is a
/// line feed.
std::optional<std::string> LoadTicklineString(std::uint32_t id);
/// The string, or an empty text when the table has none.
std::string TicklineString(std::uint32_t id);
/// "<name> (<code>) \n<title> \n<explanation>" of a WinSock number.
std::optional<std::string> WinSockText(std::uint32_t code);
/// A telephony message with its line break.
std::optional<std::string> TapiMessage(std::uint32_t id);
/// "<name>\n<explanation>" of a call state, disconnect mode or busy mode.
std::optional<std::string> CallStateText(std::uint32_t id);
/// The text of a Win32 number this library produces.
std::optional<std::string> Win32Text(std::uint32_t code);

/// The text of a result, as GetConnectorMessage finds it; false when the
/// unknown-code text was used.
bool ResultText(std::int32_t result, std::string& text);

/// GetConnectorMessage's copy: the text into the buffer, or as much as fits
/// (size - 1 bytes and a NUL) with TL_S_TRUNCATED; size receives the size
/// needed. S_OK, or S_FALSE for the unknown-code text.
std::int32_t CopyResultText(std::int32_t result, char* buffer, std::uint32_t* size);

}  // namespace korvane::tickline
