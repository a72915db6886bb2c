#include "database/tables/wg_list.h"

#include <algorithm>

#include "foundation/text/text.h"

namespace korvane {

IQelWGList::~IQelWGList() = default;

namespace {

using Item = std::shared_ptr<TQelWGList::Sorted>;

int CompareKeys(TQelWGList::View view, const TQelWGList::Sorted& a, const TQelWGList::Sorted& b) {
  switch (view) {
    case TQelWGList::View::Code:
      return AsciiCompareNoCase(a.Code, b.Code);
    case TQelWGList::View::Name:
      return AsciiCompareNoCase(a.Name, b.Name);
    case TQelWGList::View::Number:
      break;
  }
  return a.Number < b.Number ? -1 : (a.Number > b.Number ? 1 : 0);
}

// The first item whose key is not below the key: where a new item goes (before
// its equals) and where a search finds the newest of equal keys.
std::vector<Item>::iterator FirstNotBelow(std::vector<Item>& view, TQelWGList::View mode,
                                          const TQelWGList::Sorted& key) {
  return std::lower_bound(view.begin(), view.end(), key,
                          [mode](const Item& item, const TQelWGList::Sorted& k) { return CompareKeys(mode, *item, k) < 0; });
}

std::shared_ptr<IQelWGEntry> FoundIn(std::vector<Item>& view, TQelWGList::View mode, const TQelWGList::Sorted& key) {
  const auto at = FirstNotBelow(view, mode, key);
  return at != view.end() && CompareKeys(mode, **at, key) == 0 ? (*at)->Entry : nullptr;
}

std::string_view TrimBlanksAndNuls(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\0')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  return text;
}

// Codes are compared as texts of at most 255 characters.
std::string_view Short(std::string_view text) { return text.substr(0, 255); }

}  // namespace

TQelWGList::TQelWGList() = default;
TQelWGList::~TQelWGList() = default;

std::vector<std::shared_ptr<TQelWGList::Sorted>>& TQelWGList::ViewOf(View view) {
  return view == View::Code ? byCode_ : (view == View::Name ? byName_ : byNumber_);
}

void TQelWGList::Insert(std::int32_t index, std::shared_ptr<IInterface> entry) {
  TQelSimpleList::Insert(index, entry);
  auto row = Supports<IQelWGEntry>(entry);
  if (!row) return;
  auto item = std::make_shared<Sorted>(Sorted{row->GetCode(), row->GetWGNum(), row->GetName(), row});
  for (const View view : {View::Code, View::Number, View::Name}) {
    auto& items = ViewOf(view);
    items.insert(FirstNotBelow(items, view, *item), item);
  }
}

void TQelWGList::DropFromViews(const IQelWGEntry* row) {
  for (const View view : {View::Code, View::Number, View::Name}) {
    auto& items = ViewOf(view);
    const auto at = std::find_if(items.begin(), items.end(), [row](const Item& item) { return item->Entry.get() == row; });
    if (at != items.end()) items.erase(at);
  }
}

bool TQelWGList::Delete(std::int32_t index) {
  auto row = Supports<IQelWGEntry>(GetItem(index));
  if (!TQelSimpleList::Delete(index)) return false;
  // The same row may stand in the list twice: its views keep one item per entry left.
  if (row) DropFromViews(row.get());
  return true;
}

void TQelWGList::Clear() {
  byCode_.clear();
  byNumber_.clear();
  byName_.clear();
  TQelSimpleList::Clear();
}

bool TQelWGList::TryClear() {
  byCode_.clear();
  byNumber_.clear();
  byName_.clear();
  return TQelSimpleList::TryClear();
}

std::int32_t TQelWGList::IndexOfNumber(std::int32_t number) {
  for (std::int32_t i = 0; i < Count(); ++i) {
    auto row = Supports<IQelWGEntry>(GetItem(i));
    if (row && row->GetWGNum() == number) return i;
  }
  return -1;
}

std::int32_t TQelWGList::IndexOfCode(std::string_view code) {
  for (std::int32_t i = 0; i < Count(); ++i) {
    auto row = Supports<IQelWGEntry>(GetItem(i));
    if (row && row->GetCode() == code) return i;
  }
  return -1;
}

void TQelWGList::FindByNumber(std::int32_t number, std::shared_ptr<IQelWGEntry>& entry) {
  Sorted key;
  key.Number = number;
  entry = FoundIn(byNumber_, View::Number, key);
}

void TQelWGList::FindByCode(std::string_view code, std::shared_ptr<IQelWGEntry>& entry) {
  Sorted key;
  key.Code.assign(code);
  entry = FoundIn(byCode_, View::Code, key);
}

void TQelWGList::GetEntry(std::int32_t index, std::shared_ptr<IQelWGEntry>& entry) {
  entry = Supports<IQelWGEntry>(GetItem(index));
}

bool TQelWGList::FindNumberByCode(std::string_view code, bool partial, std::int32_t& number) {
  code = Short(code);
  if (code.empty()) return false;
  const std::string_view wanted = partial ? code : TrimBlanksAndNuls(code);
  for (std::int32_t i = 0; i < Count(); ++i) {
    auto row = Supports<IQelWGEntry>(GetItem(i));
    if (!row) continue;
    const std::string stored = row->GetCode();
    std::string candidate(partial ? Short(stored) : TrimBlanksAndNuls(Short(stored)));
    if (partial) {
      candidate.resize(wanted.size(), ' ');
    } else if (candidate.size() < wanted.size()) {
      candidate.resize(wanted.size(), ' ');
    }
    if (candidate == wanted) {
      number = row->GetWGNum();
      return true;
    }
  }
  return false;
}

void TQelWGList::CodeOfNumber(std::int32_t number, std::string& code) {
  if (number == 0) {
    code = "All";
    return;
  }
  std::shared_ptr<IQelWGEntry> row;
  FindByNumber(number, row);
  code = row ? row->GetCode() : "?";
}

void TQelWGList::NameOfNumber(std::int32_t number, std::string& name) {
  if (number == 0) {
    name = "All";
    return;
  }
  std::shared_ptr<IQelWGEntry> row;
  FindByNumber(number, row);
  name = row ? row->GetName() : "?";
}

void TQelWGList::GetSorted(std::int32_t index, std::int32_t order, bool descending,
                           std::shared_ptr<IQelWGEntry>& entry) {
  entry.reset();
  const std::vector<Item>* items = order == 0 ? &byNumber_ : order == 1 ? &byName_ : order == 2 ? &byCode_ : nullptr;
  const auto count = items ? static_cast<std::int32_t>(items->size()) : 0;
  if (!items || index < 0 || index >= count) return;
  entry = (*items)[static_cast<std::size_t>(descending ? count - 1 - index : index)]->Entry;
}

}  // namespace korvane
