#pragma once
// A connection definition as callers exchange it whole: the fixed 1936-byte
// record, its little-endian codec, and the connection strings built from it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/core/api.h"

namespace korvane {

inline constexpr std::size_t kConnectionRecordSize = 1936;
/// The longest text of a field, in bytes (the field holds one byte more for its NUL).
inline constexpr std::size_t kConnectionTextMax = 128;
inline constexpr std::size_t kConnectionStringMax = 1024;

struct TQelConnectionRecord {
  std::string Provider;
  std::string NetworkLibrary;
  std::string Login;
  std::string Password;
  std::string Server;
  std::string Database;
  std::string DSN;
  bool TrustedConnection = false;
  bool UseODBCDSN = false;
  std::string ConnectionString;
  bool AppRole = false;
  std::int32_t Timeout = 0;
  bool KeepPooling = false;
};

using TQelConnectionRecordBytes = std::array<std::uint8_t, kConnectionRecordSize>;

/// The record's bytes: texts as UTF-8 cut at a character boundary to their
/// field and ended by NUL, switches as 0 or 1, the time-out little-endian.
KORVANE_API TQelConnectionRecordBytes EncodeConnectionRecord(const TQelConnectionRecord& record);
/// The record of its bytes; a text runs to its first NUL or to the field's end
/// (cut to the field's longest text); a switch is set when its byte is not 0.
KORVANE_API TQelConnectionRecord DecodeConnectionRecord(std::span<const std::uint8_t, kConnectionRecordSize> bytes);

/// A text cut at a UTF-8 boundary to a field's longest text.
KORVANE_API std::string CutConnectionText(std::string_view text, std::size_t maxBytes = kConnectionTextMax);

/// The forms of connection string a definition builds.
enum class TConnectionStringForm { Full, ServerOnly, NoNetworkLibrary };

/// Builds the connection string of a form from the record and stores it in
/// the record's connection-string field (cut to the field); answers the whole
/// string. A value holding ";", a quote, or blanks at either end is written in
/// double quotes (inner double quotes doubled), so no value can add an element.
KORVANE_API std::string BuildConnectionString(TQelConnectionRecord& record, TConnectionStringForm form);

/// A value as a connection string carries it (see BuildConnectionString).
KORVANE_API std::string ConnectionStringValue(std::string_view value);

}  // namespace korvane
