// Data pairings by tag (with typed values kept as text), name-value pairs
// (finders, stable sorts) and menu entries.
#include "system/config/data_pairings_classes.h"

#include <algorithm>
#include <string>

#include "foundation/text/boolean_text.h"
#include "system/config/list_search.h"
#include "system/config/value_text.h"

namespace korvane {

namespace {

auto TagIs(std::string_view tag) {
  return [tag](IQelDataPairing& p) { return p.GetTag() == tag; };
}

/// The content found for the tag, or the fallback text.
std::string ContentOr(TQelDataPairings& list, std::string_view tag, std::string_view fallback) {
  std::string content;
  list.GetContentByTag(tag, fallback, content);
  return content;
}

/// Sorts the pairs in place by the key; equal keys keep their order.
template <typename Key>
void SortPairs(std::vector<std::shared_ptr<IQelConfigObject>>& items, bool descending, Key&& key) {
  const auto keyOf = [&](const std::shared_ptr<IQelConfigObject>& item) {
    const auto pair = std::dynamic_pointer_cast<IQelNameValuePair>(item);
    return pair ? key(*pair) : decltype(key(*pair)){};
  };
  std::stable_sort(items.begin(), items.end(), [&](const auto& a, const auto& b) {
    return descending ? keyOf(b) < keyOf(a) : keyOf(a) < keyOf(b);
  });
}

}  // namespace

// ---- data pairings ----

void TQelDataPairings::AddPairing(std::string_view tag, std::string_view content,
                                  std::shared_ptr<IQelDataPairing>& item) {
  item = config::AppendNew<IQelDataPairing>(*this, "DataPairing", [&](IQelDataPairing& p) {
    p.SetTag(tag);
    p.SetContent(content);
  });
}

void TQelDataPairings::SetPairing(std::string_view tag, std::string_view content,
                                  std::shared_ptr<IQelDataPairing>& item) {
  SetContentByTag(tag, content, item);
}

std::int32_t TQelDataPairings::IndexOfTag(std::string_view tag) {
  return config::IndexWhere<IQelDataPairing>(*this, TagIs(tag));
}

void TQelDataPairings::SetContentByTag(std::string_view tag, std::string_view content,
                                       std::shared_ptr<IQelDataPairing>& item) {
  item = config::FirstWhere<IQelDataPairing>(*this, TagIs(tag));
  if (item) item->SetContent(content);
  else AddPairing(tag, content, item);
}

void TQelDataPairings::GetContentByTag(std::string_view tag, std::string_view defaultContent, std::string& content) {
  const auto found = config::FirstWhere<IQelDataPairing>(*this, TagIs(tag));
  content = found ? found->GetContent() : std::string(defaultContent);
}

// The typed getters never raise: a content that does not convert answers the
// default (the Boolean one reads any other word as false).
std::int32_t TQelDataPairings::GetIntegerByTag(std::string_view tag, std::int32_t defaultValue) {
  try {
    std::int32_t value = defaultValue;
    return config::ReadInteger(ContentOr(*this, tag, std::to_string(defaultValue)), value) ? value : defaultValue;
  } catch (...) {
    return defaultValue;
  }
}

double TQelDataPairings::GetDoubleByTag(std::string_view tag, double defaultValue) {
  try {
    double value = defaultValue;
    return config::ReadReal(ContentOr(*this, tag, config::RealText(defaultValue)), value) ? value : defaultValue;
  } catch (...) {
    return defaultValue;
  }
}

double TQelDataPairings::GetDateTimeByTag(std::string_view tag, double defaultValue) {
  return GetDoubleByTag(tag, defaultValue);
}

bool TQelDataPairings::GetBooleanByTag(std::string_view tag, bool defaultValue) {
  try {
    return TextToBoolean(ContentOr(*this, tag, BooleanToText(defaultValue)));
  } catch (...) {
    return defaultValue;
  }
}

// The typed setters never raise either: a failure leaves the table as it was.
void TQelDataPairings::SetIntegerByTag(std::string_view tag, std::int32_t value) {
  try {
    std::shared_ptr<IQelDataPairing> item;
    SetContentByTag(tag, std::to_string(value), item);
  } catch (...) {
  }
}

void TQelDataPairings::SetDoubleByTag(std::string_view tag, double value) {
  try {
    std::shared_ptr<IQelDataPairing> item;
    SetContentByTag(tag, config::RealText(value), item);
  } catch (...) {
  }
}

void TQelDataPairings::SetDateTimeByTag(std::string_view tag, double value) { SetDoubleByTag(tag, value); }

void TQelDataPairings::SetBooleanByTag(std::string_view tag, bool value) {
  try {
    std::shared_ptr<IQelDataPairing> item;
    SetContentByTag(tag, BooleanToText(value), item);
  } catch (...) {
  }
}

// ---- name-value pairs ----

void TQelNameValuePairs::AddPair(std::int32_t tag, std::string_view paramName, std::string_view paramValue,
                                 std::shared_ptr<IQelNameValuePair>& item) {
  item = config::AppendNew<IQelNameValuePair>(*this, "NameValuePair", [&](IQelNameValuePair& p) {
    p.SetTag(tag);
    p.SetParamName(paramName);
    p.SetParamValue(paramValue);
  });
}

void TQelNameValuePairs::SetPair(std::int32_t tag, std::string_view paramName, std::string_view paramValue,
                                 std::shared_ptr<IQelNameValuePair>& item) {
  item = config::FirstWhere<IQelNameValuePair>(*this,
                                               [&](IQelNameValuePair& p) { return p.GetParamName() == paramName; });
  if (!item) return AddPair(tag, paramName, paramValue, item);
  item->SetTag(tag);
  item->SetParamValue(paramValue);
}

void TQelNameValuePairs::FindByTag(std::int32_t tag, std::shared_ptr<IQelNameValuePair>& item) {
  item = config::FirstWhere<IQelNameValuePair>(*this, [&](IQelNameValuePair& p) { return p.GetTag() == tag; });
}

void TQelNameValuePairs::SortByGroup(bool descending) {
  SortPairs(state_.Items(), descending, [](IQelNameValuePair& p) { return p.GetGroup(); });
}

void TQelNameValuePairs::SortByTag(bool descending) {
  SortPairs(state_.Items(), descending, [](IQelNameValuePair& p) { return p.GetTag(); });
}

void TQelNameValuePairs::SortByTagThenGroup() {
  SortByGroup(false);
  SortByTag(false);
}

// std::string compares as unsigned bytes: upper case before lower case.
void TQelNameValuePairs::SortByParamName(bool descending) {
  SortPairs(state_.Items(), descending, [](IQelNameValuePair& p) { return p.GetParamName(); });
}

// ---- menus ----

void TQelHeirMenus::AddMenu(std::string_view caption, std::string_view itemData, std::string_view image,
                            std::int32_t actionType, std::shared_ptr<IQelHeirMenu>& item) {
  item = config::AppendNew<IQelHeirMenu>(*this, "HeirMenu", [&](IQelHeirMenu& m) {
    m.SetCaption(caption);
    m.SetItemData(itemData);
    m.SetImage(image);
    m.SetActionType(actionType);
  });
}

void TQelHeirMenus::AddEmptyItem(std::shared_ptr<IQelHeirMenu>& item) { AddMenu("", "", "", -1, item); }

}  // namespace korvane
