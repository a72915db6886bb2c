// The setup profile's two operations on its tagged contents.
#include "system/config/easy_setup_classes.h"

#include "system/config/tagged_contents_intf.h"

namespace korvane {

namespace {

/// The list the profile holds, or a new empty one put in its place when a
/// caller had cleared it (the operations add to it, never to nothing).
template <typename List, typename Get, typename Set, typename Factory>
std::shared_ptr<List> HeldList(Get get, Set set, Factory factory) {
  std::shared_ptr<List> list = get();
  if (!list) {
    factory(list, nullptr);
    set(list);
  }
  return list;
}

}  // namespace

void TQelEasySetup::AddTaggedContent(std::int32_t tag, std::string_view content, double date) {
  std::shared_ptr<IQelTaggedContent> item;
  GetQelTaggedContentObj(item, nullptr);
  item->SetTag(tag);
  item->SetDate(date);
  item->SetContent(content);
  HeldList<IQelTaggedContents>([this] { return GetTaggedContents(); },
                               [this](const auto& list) { SetTaggedContents(list); }, GetQelTaggedContentsObj)
      ->Add(item, item);
}

void TQelEasySetup::GetTagSetContents(std::int32_t tag, std::shared_ptr<IQelTaggedContents>& contents) {
  contents.reset();
  const auto sets = HeldList<IQelSetOfTaggedContents>([this] { return GetSetOfTaggedContents(); },
                                                      [this](const auto& list) { SetSetOfTaggedContents(list); },
                                                      GetQelSetOfTaggedContentsObj);
  std::shared_ptr<IQelSetOfTaggedContent> set;
  const std::int32_t index = sets->IndexOfTag(tag);
  if (index >= 0) {
    sets->GetItem(index, set);
  } else {
    GetQelSetOfTaggedContentObj(set, nullptr);
    set->SetTag(tag);
    sets->Add(set, set);
  }
  contents = set->GetTaggedContents();
}

}  // namespace korvane
