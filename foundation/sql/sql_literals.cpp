#include "foundation/sql/sql_literals.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <mutex>

#include "foundation/codecs/bag_helpers_bytes.h"
#include "foundation/core/variant.h"
#include "foundation/sql/canonical_date.h"
#include "foundation/text/locale_settings.h"

namespace korvane {

namespace {

struct Registry {
  std::mutex lock;
  std::map<std::string, std::shared_ptr<const TSQLLiteralWriter>, std::less<>> byBackend{
      {"SQLite", std::make_shared<TStoredFormSQLLiterals>()},
      {"MSSQL", std::make_shared<TSqlServerSQLLiterals>()},
      {"Microsoft SQL Server", std::make_shared<TSqlServerSQLLiterals>()},
  };
  std::shared_ptr<const TSQLLiteralWriter> storedForm = std::make_shared<TStoredFormSQLLiterals>();
  std::shared_ptr<const TSQLLiteralWriter> connected = storedForm;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

TSQLLiteralWriter::~TSQLLiteralWriter() = default;

std::string TSQLLiteralWriter::Text(std::string_view text) const {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out;
}

namespace {

// A binary floating value at the given significant digits: "." as the point
// and an upper-case exponent ("1E+20") whatever the regional settings say.
std::string FloatText(double value, int precision) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
  std::string text(buffer, result.ptr);
  std::replace(text.begin(), text.end(), 'e', 'E');
  return text;
}

// The shortest text that reads back as the same single: 0.1f is "0.1".
std::string SingleText(float value) {
  for (int precision = 1; precision < 15; ++precision) {
    std::string text = FloatText(value, precision);
    float back = 0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), back);
    if (read.ec == std::errc() && back == value) return text;
  }
  return FloatText(value, 15);
}

}  // namespace

std::string TSQLLiteralWriter::Number(const Variant& value) const {
  switch (value.Type()) {
    case VarType::Double:
      return FloatText(value.AsDouble(), 15);
    case VarType::Single:
      return SingleText(static_cast<float>(value.AsDouble()));
    case VarType::Currency: {
      // The currency's own text; a "," from the regional settings would split the literal.
      std::string text = value.AsString();
      std::replace(text.begin(), text.end(), CurrentLocale()->DecimalSeparator, '.');
      return text;
    }
    default:
      return value.AsString();
  }
}

std::string TSQLLiteralWriter::Boolean(bool value) const { return value ? "1" : "0"; }

std::string TSQLLiteralWriter::Bytes(const Variant& value) const { return VariantToHexText(value); }

std::string TSQLLiteralWriter::Value(const Variant& value) const {
  switch (value.Type()) {
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Int64:
    case VarType::Byte:
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
      return Number(value);
    case VarType::Date:
      return Date(value.AsDate());
    case VarType::String:
      return Text(value.AsString());
    case VarType::Boolean:
      return Boolean(value.AsBoolean());
    case VarType::ByteArray:
    case VarType::Array:
      return Bytes(value);
    default:
      return VarToStr(value);
  }
}

std::string TStoredFormSQLLiterals::Date(double value) const { return FormatCanonicalDate(value); }

std::string TSqlServerSQLLiterals::Date(double value) const {
  std::string text = FormatCanonicalDate(value);
  text[10] = 'T';
  return text;
}

std::shared_ptr<const TSQLLiteralWriter> SQLLiteralsFor(std::string_view dbmsName) {
  Registry& registry = TheRegistry();
  std::lock_guard guard(registry.lock);
  const auto found = registry.byBackend.find(dbmsName);
  return found == registry.byBackend.end() ? registry.storedForm : found->second;
}

void RegisterSQLLiterals(std::string_view dbmsName, std::shared_ptr<const TSQLLiteralWriter> writer) {
  if (!writer) return;
  Registry& registry = TheRegistry();
  std::lock_guard guard(registry.lock);
  registry.byBackend.insert_or_assign(std::string(dbmsName), std::move(writer));
}

std::shared_ptr<const TSQLLiteralWriter> ConnectedSQLLiterals() {
  Registry& registry = TheRegistry();
  std::lock_guard guard(registry.lock);
  return registry.connected;
}

void SetConnectedSQLLiterals(std::shared_ptr<const TSQLLiteralWriter> writer) {
  if (!writer) return;
  Registry& registry = TheRegistry();
  std::lock_guard guard(registry.lock);
  registry.connected = std::move(writer);
}

}  // namespace korvane
