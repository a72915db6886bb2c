#include "foundation/codecs/xml_tree.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "foundation/time/date_text.h"
#include "foundation/core/format.h"
#include "foundation/time/hours_text.h"
#include "foundation/text/text.h"
#include "foundation/core/variant.h"

namespace korvane {
namespace {

template <typename Vector>
void CheckIndex(const Vector& items, int index) {
  if (index < 0 || static_cast<size_t>(index) >= items.size())
    throw Exception(Format("List index out of bounds (%d)", index));
}

template <typename Vector>
void Resize(Vector& items, int count) {
  if (count < 0) throw Exception(Format("List count out of bounds (%d)", count));
  items.resize(static_cast<size_t>(count));
}

std::string DecodeEntities(std::string_view text) {
  if (text.find('&') == std::string_view::npos) return std::string(text);
  struct Reference {
    std::string_view text;
    char character;
  };
  static constexpr Reference references[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
  std::string decoded;
  decoded.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    bool replaced = false;
    if (text[i] == '&') {
      for (const auto& ref : references) {
        if (AsciiSameText(text.substr(i, ref.text.size()), ref.text)) {
          decoded += ref.character;
          i += ref.text.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) decoded += text[i++];
  }
  return decoded;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads an optional sign and the digits that follow, stopping at the first
// character that does not fit or would overflow 32 bits.
std::int32_t LeadingInteger(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::int64_t magnitude = 0;
  const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                      : std::numeric_limits<std::int32_t>::max();
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    const std::int64_t next = magnitude * 10 + (text[i] - '0');
    if (next > limit) break;
    magnitude = next;
  }
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

struct DateTimeText {
  bool hasDate = false;
  bool hasTime = false;
  TDateTime date = 0;
  TDateTime time = 0;
};

bool AtEnd(std::string_view text, int pos) { return static_cast<size_t>(pos) > text.size(); }

// A date with its year, optionally followed by a time; a time alone; or a day
// and month of the current year. The scanners step over trailing blanks.
DateTimeText ReadDateTime(std::string_view text) {
  DateTimeText result;
  int pos = 1;
  if (ScanDate(text, pos, result.date, sdTwoDigitYear)) {
    result.hasDate = true;
    if (AtEnd(text, pos)) return result;
    result.hasTime = ScanTime(text, pos, result.time) && AtEnd(text, pos);
    if (result.hasTime) return result;
    result = DateTimeText{};
  }
  pos = 1;
  if (ScanTime(text, pos, result.time) && AtEnd(text, pos)) {
    result.hasTime = true;
    return result;
  }
  result = DateTimeText{};
  pos = 1;
  result.hasDate = ScanDate(text, pos, result.date, sdTwoDigitYear | sdNoYear) && AtEnd(text, pos);
  if (!result.hasDate) result.date = 0;
  return result;
}

}  // namespace

IQelXMLProperty::~IQelXMLProperty() = default;
IQelXMLCollection::~IQelXMLCollection() = default;

TQelXMLCollection::TQelXMLCollection() = default;
TQelXMLCollection::~TQelXMLCollection() = default;

std::shared_ptr<IQelXMLCollection> TQelXMLCollection::GetChild(int index) const {
  CheckIndex(children_, index);
  return children_[static_cast<size_t>(index)];
}

void TQelXMLCollection::SetChild(int index, std::shared_ptr<IQelXMLCollection> child) {
  CheckIndex(children_, index);
  children_[static_cast<size_t>(index)] = std::move(child);
}

std::shared_ptr<IQelXMLProperty> TQelXMLCollection::GetProperty(int index) const {
  CheckIndex(properties_, index);
  return properties_[static_cast<size_t>(index)];
}

void TQelXMLCollection::SetProperty(int index, std::shared_ptr<IQelXMLProperty> property) {
  CheckIndex(properties_, index);
  properties_[static_cast<size_t>(index)] = std::move(property);
}

int TQelXMLCollection::ChildCount() const { return static_cast<int>(children_.size()); }
void TQelXMLCollection::SetChildCount(int count) { Resize(children_, count); }
int TQelXMLCollection::PropertyCount() const { return static_cast<int>(properties_.size()); }
void TQelXMLCollection::SetPropertyCount(int count) { Resize(properties_, count); }

std::string TQelXMLCollection::GetName() const { return name_; }
void TQelXMLCollection::SetName(std::string_view name) { name_ = AsciiUpperCase(name); }
std::string TQelXMLCollection::GetValue() const { return value_; }
void TQelXMLCollection::SetValue(std::string_view value) { value_ = DecodeEntities(value); }
std::string TQelXMLCollection::GetFileName() const { return fileName_; }

void TQelXMLCollection::SetFileName(std::string_view fileName) {
  fileName_ = std::string(fileName);
  XMLParseFile(fileName, *this);
}

bool TQelXMLCollection::GetClosed() const { return closed_; }
void TQelXMLCollection::SetClosed(bool closed) { closed_ = closed; }

std::shared_ptr<IQelXMLCollection> TQelXMLCollection::AddChild() {
  auto child = std::make_shared<TQelXMLCollection>();
  children_.push_back(child);
  return child;
}

bool TQelXMLCollection::HasChild(std::string_view name) const { return IndexOfChild(name) >= 0; }

int TQelXMLCollection::IndexOfChild(std::string_view name) const {
  const std::string wanted = AsciiUpperCase(name);
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i] && children_[i]->GetName() == wanted) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<IQelXMLCollection> TQelXMLCollection::FindChild(std::string_view name) const {
  const int index = IndexOfChild(name);
  return index >= 0 ? children_[static_cast<size_t>(index)] : nullptr;
}

std::int32_t TQelXMLCollection::ValueAsInteger() const {
  const size_t start = value_.find_first_not_of(' ');
  return start == std::string::npos ? 0 : LeadingInteger(std::string_view(value_).substr(start));
}

double TQelXMLCollection::ValueAsFloat() const {
  std::string_view text = value_;
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return 0;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  if (text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() == '-') return 0;
  }
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return 0;
  return value;
}

std::string TQelXMLCollection::ValueAsString() const { return GetValue(); }

TDateTime TQelXMLCollection::ValueAsDate() const {
  const DateTimeText read = ReadDateTime(value_);
  return read.hasDate ? read.date : Today();
}

TDateTime TQelXMLCollection::ValueAsTime() const {
  const DateTimeText read = ReadDateTime(value_);
  return read.hasTime ? read.time : TimeOf(Now());
}

std::int32_t TQelXMLCollection::ValueAsMinutes() const { return TimeTextToMinutes(value_); }

TDateTime TQelXMLCollection::ValueAsDateTime() const {
  const DateTimeText read = ReadDateTime(value_);
  if (!read.hasDate && !read.hasTime) return Today();
  return read.date < 0 ? read.date - read.time : read.date + read.time;
}

bool TQelXMLCollection::ValueAsBoolean() const {
  return value_ == "1" || AsciiSameText(value_, "TRUE") || AsciiSameText(value_, "YES");
}

Variant TQelXMLCollection::ValueAsBinary() const {
  if (value_.size() <= 2 || value_.compare(0, 2, "0x") != 0) return Variant::Null();
  std::vector<std::uint8_t> bytes((value_.size() - 2) / 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const int high = HexDigit(value_[2 + 2 * i]);
    const int low = HexDigit(value_[3 + 2 * i]);
    bytes[i] = (high < 0 || low < 0) ? 0 : static_cast<std::uint8_t>(high * 16 + low);
  }
  return Variant::FromBytes(std::move(bytes));
}

}  // namespace korvane
