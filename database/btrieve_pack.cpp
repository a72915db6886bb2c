#include "database/btrieve_pack.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>

#include "database/field_kinds.h"
#include "foundation/time/datetime.h"
#include "foundation/core/exception.h"
#include "foundation/text/text.h"
#include "foundation/core/variant.h"

namespace korvane {

namespace {

using Bytes = std::array<std::uint8_t, 8>;

Bytes LittleEndian(std::uint64_t value) {
  Bytes bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
  return bytes;
}

// Copies an encoding into its field: cut to the field, the rest zero.
void PutBinary(std::span<std::uint8_t> field, std::span<const std::uint8_t> encoded) {
  std::fill(field.begin(), field.end(), 0);
  std::copy_n(encoded.begin(), std::min(field.size(), encoded.size()), field.begin());
}

void PutText(std::span<std::uint8_t> field, std::string_view text) {
  std::copy(text.begin(), text.end(), field.begin());
}

// 4 bytes: day, month, year (16-bit).
std::array<std::uint8_t, 4> BtrieveDate(TDateTime value) {
  int year = 0, month = 0, day = 0;
  if (!DecodeDate(value, year, month, day)) throw EConvertError("not a valid date");
  return {static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(month), static_cast<std::uint8_t>(year & 0xFF),
          static_cast<std::uint8_t>(year >> 8)};
}

// 4 bytes: hundredths (always 0), second, minute, hour.
std::array<std::uint8_t, 4> BtrieveTime(TDateTime value) {
  int hour = 0, minute = 0, second = 0, msec = 0;
  DecodeTime(value, hour, minute, second, msec);
  return {0, static_cast<std::uint8_t>(second), static_cast<std::uint8_t>(minute), static_cast<std::uint8_t>(hour)};
}

void PackField(std::span<std::uint8_t> field, std::int16_t schemaType, const Variant& value) {
  switch (schemaType) {
    case schema_type::FixedString:
    case schema_type::VarString:
      std::fill(field.begin(), field.end(), ' ');
      PutText(field, Utf8Cut(value.AsString(), field.size()));
      break;
    case schema_type::Integer:
    case schema_type::Unsigned:
    case schema_type::AutoInc:
      PutBinary(field, LittleEndian(static_cast<std::uint64_t>(value.AsInt64())));
      break;
    case schema_type::Float: {
      const Bytes single = LittleEndian(std::bit_cast<std::uint32_t>(value.AsSingle()));
      PutBinary(field, std::span(single).first(4));
      break;
    }
    case schema_type::Double:
      PutBinary(field, LittleEndian(std::bit_cast<std::uint64_t>(value.AsDouble())));
      break;
    case schema_type::Date:
      PutBinary(field, BtrieveDate(value.AsDate()));
      break;
    case schema_type::Time:
      PutBinary(field, BtrieveTime(value.AsDate()));
      break;
    case schema_type::DateTime:
    case schema_type::Stamp: {
      const TDateTime date = value.AsDate();
      std::array<std::uint8_t, 8> both{};
      const auto day = BtrieveDate(date);
      const auto time = BtrieveTime(date);
      std::copy(day.begin(), day.end(), both.begin());
      std::copy(time.begin(), time.end(), both.begin() + 4);
      PutBinary(field, both);
      break;
    }
    case schema_type::Logical: {
      const std::uint8_t flag = value.AsBoolean() ? 1 : 0;
      PutBinary(field, std::span<const std::uint8_t>(&flag, 1));
      break;
    }
    case schema_type::LString: {
      const std::string text = value.AsString();
      std::fill(field.begin(), field.end(), ' ');
      if (field.empty()) break;
      field[0] = static_cast<std::uint8_t>(text.size() & 0xFF);
      PutText(field.subspan(1), Utf8Cut(text, field.size() - 1));
      break;
    }
    case schema_type::ZString: {
      const std::string text = value.AsString();
      std::fill(field.begin(), field.end(), 0);
      if (field.empty()) break;
      PutText(field, Utf8Cut(text, field.size() - 1));
      break;
    }
    case schema_type::Note:
    case schema_type::LVar:
      break;  // long values live outside the fixed record
    default:
      std::fill(field.begin(), field.end(), 0);
      break;
  }
}

}  // namespace

bool PackBtrieveRecord(std::span<std::uint8_t> buffer, std::span<const TQelDBFieldDefRec> fieldDefs,
                       std::span<const Variant> values) {
  std::size_t offset = 0;
  for (std::size_t i = 0; i < fieldDefs.size(); ++i) {
    const TQelDBFieldDefRec& definition = fieldDefs[i];
    const std::size_t size = definition.Size > 0 ? static_cast<std::size_t>(definition.Size) : 0;
    if (buffer.size() < offset + size) return false;
    const std::span<std::uint8_t> field = buffer.subspan(offset, size);
    try {
      if (i >= values.size()) throw EConvertError("no value");
      PackField(field, definition.SchemaType, values[i]);
    } catch (...) {
      std::fill(field.begin(), field.end(), 0);
    }
    offset += size;
  }
  return true;
}

}  // namespace korvane
