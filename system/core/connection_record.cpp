#include "system/core/connection_record.h"

#include <cstring>

#include "foundation/text/text.h"

namespace korvane {
namespace {

// Field offsets and sizes of the record.
struct TextField {
  std::size_t Offset;
  std::size_t Size;
  std::string TQelConnectionRecord::*Member;
};
constexpr TextField kTextFields[] = {
    {0, 129, &TQelConnectionRecord::Provider},   {129, 129, &TQelConnectionRecord::NetworkLibrary},
    {258, 129, &TQelConnectionRecord::Login},    {387, 129, &TQelConnectionRecord::Password},
    {516, 129, &TQelConnectionRecord::Server},   {645, 129, &TQelConnectionRecord::Database},
    {774, 129, &TQelConnectionRecord::DSN},      {905, 1025, &TQelConnectionRecord::ConnectionString},
};
struct FlagField {
  std::size_t Offset;
  bool TQelConnectionRecord::*Member;
};
constexpr FlagField kFlagFields[] = {{903, &TQelConnectionRecord::TrustedConnection},
                                     {904, &TQelConnectionRecord::UseODBCDSN},
                                     {1930, &TQelConnectionRecord::AppRole},
                                     {1935, &TQelConnectionRecord::KeepPooling}};
constexpr std::size_t kTimeoutOffset = 1931;
static_assert(kTimeoutOffset + 4 + 1 == kConnectionRecordSize);
static_assert(905 + 1025 == 1930);

std::string Element(std::string_view key, std::string_view value) {
  return std::string(key) + "=" + ConnectionStringValue(value);
}

}  // namespace

std::string CutConnectionText(std::string_view text, std::size_t maxBytes) { return std::string(Utf8Cut(text, maxBytes)); }

TQelConnectionRecordBytes EncodeConnectionRecord(const TQelConnectionRecord& record) {
  TQelConnectionRecordBytes bytes{};
  for (const TextField& field : kTextFields) {
    const std::string_view text = Utf8Cut(record.*field.Member, field.Size - 1);
    std::memcpy(bytes.data() + field.Offset, text.data(), text.size());
  }
  for (const FlagField& field : kFlagFields) bytes[field.Offset] = record.*field.Member ? 1 : 0;
  const auto timeout = static_cast<std::uint32_t>(record.Timeout);
  for (int i = 0; i < 4; ++i) bytes[kTimeoutOffset + i] = static_cast<std::uint8_t>(timeout >> (8 * i));
  return bytes;
}

TQelConnectionRecord DecodeConnectionRecord(std::span<const std::uint8_t, kConnectionRecordSize> bytes) {
  TQelConnectionRecord record;
  for (const TextField& field : kTextFields) {
    const char* begin = reinterpret_cast<const char*>(bytes.data() + field.Offset);
    const std::size_t length = strnlen(begin, field.Size);
    record.*field.Member = CutConnectionText(std::string_view(begin, length), field.Size - 1);
  }
  for (const FlagField& field : kFlagFields) record.*field.Member = bytes[field.Offset] != 0;
  std::uint32_t timeout = 0;
  for (int i = 0; i < 4; ++i) timeout |= static_cast<std::uint32_t>(bytes[kTimeoutOffset + i]) << (8 * i);
  record.Timeout = static_cast<std::int32_t>(timeout);
  return record;
}

std::string ConnectionStringValue(std::string_view value) {
  const bool quote = value.find_first_of(";\"'") != std::string_view::npos ||
                     (!value.empty() && (value.front() == ' ' || value.front() == '\t' || value.back() == ' ' ||
                                         value.back() == '\t'));
  if (!quote) return std::string(value);
  std::string out = "\"";
  for (const char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string BuildConnectionString(TQelConnectionRecord& record, TConnectionStringForm form) {
  std::string text;
  if (record.UseODBCDSN) {
    text = Element("DSN", record.DSN) + ";" + Element("USR", record.Login) + ";" + Element("PWD", record.Password);
  } else {
    text = Element("Provider", record.Provider) + ";Persist Security Info=False;" + Element("Data Source", record.Server);
    if (form != TConnectionStringForm::ServerOnly) text += ";" + Element("Initial Catalog", record.Database);
    text += record.TrustedConnection ? ";Trusted_Connection=Yes" : ";Trusted_Connection=No";
    if (form != TConnectionStringForm::NoNetworkLibrary && !record.NetworkLibrary.empty())
      text += ";" + Element("Network Library", record.NetworkLibrary);
    if (!record.TrustedConnection)
      text += ";" + Element("User ID", record.Login) + ";" + Element("Password", record.Password);
    if (!record.KeepPooling) text += ";OLE DB Services=-2";
  }
  text += ";";
  record.ConnectionString = CutConnectionText(text, kConnectionStringMax);
  return text;
}

}  // namespace korvane
