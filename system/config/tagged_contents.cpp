// The operations of tagged-content lists beyond the standard list: text forms
// of tags and contents, look-ups, adders, deleting by tag and stable sorts.
#include "system/config/tagged_contents_classes.h"

#include <algorithm>
#include <charconv>

#include "foundation/collections/str_arrays.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "system/config/list_search.h"

namespace korvane {

using config::AppendNew;
using config::FirstWhere;
using config::ForEach;
using config::IndexWhere;

namespace {

/// A tag field as a number: leading blanks, an optional sign and decimal
/// digits to the end, within 32 bits; anything else (hexadecimal forms
/// included) gives 0.
std::int32_t TagOfField(std::string_view field) {
  while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) field.remove_prefix(1);
  if (!field.empty() && field.front() == '+') {
    field.remove_prefix(1);
    if (field.empty() || field.front() == '-') return 0;
  }
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value, 10);
  return error == std::errc() && end == field.data() + field.size() ? value : 0;
}

/// The fields of text between commas (a trailing comma gives a last empty
/// field); an empty text gives none.
TSTRINGARRAY CommaFields(std::string_view text) {
  TSTRINGARRAY fields;
  if (!text.empty()) SplitString(text, ",", -1, 2, fields);
  return fields;
}

auto HasTagOf(std::int32_t tag) {
  return [=](IQelTaggedContent& item) { return item.GetTag() == tag; };
}

auto HasContentOf(std::string_view content) {
  return [=](IQelTaggedContent& item) { return item.GetContent() == content; };
}

}  // namespace

std::string TQelTaggedContents::GetTagsText() {
  std::string text;
  ForEach<IQelTaggedContent>(*this, [&](IQelTaggedContent& item) {
    if (!text.empty()) text += ',';
    text += std::to_string(item.GetTag());
  });
  return text;
}

void TQelTaggedContents::SetTagsText(std::string_view text) {
  SetCount(0);
  for (const std::string& field : CommaFields(text))
    AppendNew<IQelTaggedContent>(*this, "TaggedContent", [&](IQelTaggedContent& item) { item.SetTag(TagOfField(field)); });
}

std::string TQelTaggedContents::GetContentsText() {
  // Contents are joined as they are, without quoting; the comma goes only
  // after a text that is not empty so far, as the stored lists expect.
  std::string text;
  ForEach<IQelTaggedContent>(*this, [&](IQelTaggedContent& item) {
    if (!text.empty()) text += ',';
    text += item.GetContent();
  });
  return text;
}

void TQelTaggedContents::SetContentsText(std::string_view text) {
  SetCount(0);
  for (const std::string& field : CommaFields(text))
    AppendNew<IQelTaggedContent>(*this, "TaggedContent", [&](IQelTaggedContent& item) { item.SetContent(field); });
}

void TQelTaggedContents::AddTag(std::int32_t tag, std::shared_ptr<IQelTaggedContent>& item) {
  item = AppendNew<IQelTaggedContent>(*this, "TaggedContent", [&](IQelTaggedContent& i) { i.SetTag(tag); });
}

void TQelTaggedContents::AddTagDate(std::int32_t tag, double date, std::shared_ptr<IQelTaggedContent>& item) {
  item = AppendNew<IQelTaggedContent>(*this, "TaggedContent", [&](IQelTaggedContent& i) {
    i.SetDate(date);
    i.SetTag(tag);
  });
}

void TQelTaggedContents::AddContentTag(std::string_view content, std::int32_t tag,
                                       std::shared_ptr<IQelTaggedContent>& item) {
  item = AppendNew<IQelTaggedContent>(*this, "TaggedContent", [&](IQelTaggedContent& i) {
    i.SetContent(content);
    i.SetTag(tag);
  });
}

std::int32_t TQelTaggedContents::IndexOfTag(std::int32_t tag) {
  return IndexWhere<IQelTaggedContent>(*this, HasTagOf(tag));
}

bool TQelTaggedContents::HasTag(std::int32_t tag) { return IndexOfTag(tag) >= 0; }

void TQelTaggedContents::DeleteTag(std::int32_t tag) {
  if (const std::int32_t index = IndexOfTag(tag); index >= 0) Delete(index);
}

std::int32_t TQelTaggedContents::IndexOfContent(std::string_view content) {
  return IndexWhere<IQelTaggedContent>(*this, HasContentOf(content));
}

bool TQelTaggedContents::HasContent(std::string_view content) { return IndexOfContent(content) >= 0; }

void TQelTaggedContents::FindByContent(std::string_view content, std::shared_ptr<IQelTaggedContent>& item) {
  item = FirstWhere<IQelTaggedContent>(*this, HasContentOf(content));
}

void TQelTaggedContents::FindByTag(std::int32_t tag, std::shared_ptr<IQelTaggedContent>& item) {
  item = FirstWhere<IQelTaggedContent>(*this, HasTagOf(tag));
}

namespace {

/// Sorts the items by key, keeping equal keys in their order (the result of
/// the exchange sort over neighbours that the lists have always used).
template <typename Key>
void StableSortBy(std::vector<std::shared_ptr<IQelConfigObject>>& items, const char* operation, bool descending,
                  Key key) {
  using Value = decltype(key(std::declval<IQelTaggedContent&>()));
  std::vector<std::pair<Value, std::shared_ptr<IQelConfigObject>>> keyed;
  keyed.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto item = std::dynamic_pointer_cast<IQelTaggedContent>(items[i]);
    if (!item) throw Exception(Format("%s: slot %zu holds no item", operation, i));
    keyed.emplace_back(key(*item), items[i]);
  }
  std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
    return descending ? b.first < a.first : a.first < b.first;
  });
  for (std::size_t i = 0; i < items.size(); ++i) items[i] = std::move(keyed[i].second);
}

}  // namespace

void TQelTaggedContents::SortByTag(bool descending) {
  StableSortBy(state_.Items(), "SortByTag", descending, [](IQelTaggedContent& item) { return item.GetTag(); });
}

void TQelTaggedContents::SortByContent(bool descending) {
  // Ordinal: by the bytes, case-sensitive; a prefix sorts first.
  StableSortBy(state_.Items(), "SortByContent", descending,
               [](IQelTaggedContent& item) { return item.GetContent(); });
}

std::int32_t TQelSetOfTaggedContents::IndexOfTag(std::int32_t tag) {
  return IndexWhere<IQelSetOfTaggedContent>(*this, [&](IQelSetOfTaggedContent& set) { return set.GetTag() == tag; });
}

}  // namespace korvane
