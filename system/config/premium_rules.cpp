// What the two rule lists share: the identifier look-up, the stable sort by
// group name, and the history of earlier states (snapshots that hold no
// history of their own, a reload that keeps the history, a history from a bag).
#include "system/config/premium_rules_classes.h"

#include "foundation/core/exception.h"
#include "system/config/commands_intf.h"
#include "system/config/list_search.h"

namespace korvane {

namespace {

template <typename Rule>
std::string GroupOf(const std::shared_ptr<Rule>& rule) {
  return rule ? rule->GetGroupName() : std::string();
}

/// Byte order, case-sensitive; a prefix is the smaller.
template <typename Rule>
bool GroupGreater(const std::shared_ptr<Rule>& a, const std::shared_ptr<Rule>& b) {
  return GroupOf(a).compare(GroupOf(b)) > 0;
}

/// A bubble sort of n - 1 full passes: rules of equal groups keep their order.
template <typename Rule, typename List>
void SortByGroup(List& list) {
  const std::int32_t n = list.Count();
  std::shared_ptr<Rule> a, b;
  for (std::int32_t pass = 1; pass < n; ++pass) {
    for (std::int32_t i = 0; i + 1 < n; ++i) {
      list.GetItem(i, a);
      list.GetItem(i + 1, b);
      if (list.GroupNameGreater(a, b)) list.MoveDown(i);
    }
  }
}

/// The list's history; a list whose history was cleared has none to work on.
template <typename List>
std::shared_ptr<IQelParamHistMgr> HistoryOf(List& list, const char* operation) {
  auto history = list.GetParamHistMgr();
  if (!history) throw Exception(std::string(operation) + ": the list has no history");
  return history;
}

/// Adds the list's present state to its history under name; the snapshot is
/// taken from a copy whose own history is emptied, so snapshots never nest.
template <typename Intf, typename List, typename Factory>
void SaveSnapshot(List& list, std::string_view name, Factory factory) {
  const auto history = HistoryOf(list, "SaveHistorySnapshot");
  config::BagPtr bag;
  list.RetrieveAsMultiValue(bag);
  std::shared_ptr<Intf> copy;
  factory(copy, bag);
  if (const auto copyHistory = copy->GetParamHistMgr())
    if (const auto items = copyHistory->GetDBSyncDataItems()) items->SetCount(0);
  config::BagPtr snapshot;
  copy->RetrieveAsMultiValue(snapshot);
  history->Push(snapshot, name);
}

/// Loads the list from the bag and puts back the history it had before.
template <typename List>
void LoadKeeping(List& list, const config::BagPtr& bag) {
  config::BagPtr kept;
  HistoryOf(list, "LoadKeepingHistory")->AsMultiValue(kept);
  list.PopulateFromMultiValue(bag);
  std::shared_ptr<IQelParamHistMgr> history;
  GetQelParamHistMgrObj(history, kept);
  list.SetParamHistMgr(history);
}

template <typename List>
void HistoryFromBag(List& list, const config::BagPtr& bag) {
  std::shared_ptr<IQelParamHistMgr> history;
  GetQelParamHistMgrObj(history, bag);
  list.SetParamHistMgr(history);
}

}  // namespace

std::int32_t TQelRateDiffPayRules::IndexOfGUID(std::string_view guid) {
  return config::IndexOfGuidText<IQelRateDiffPayRule>(*this, guid);
}

bool TQelRateDiffPayRules::GroupNameGreater(const std::shared_ptr<IQelRateDiffPayRule>& a,
                                            const std::shared_ptr<IQelRateDiffPayRule>& b) {
  return GroupGreater(a, b);
}

void TQelRateDiffPayRules::SortByGroupName() { SortByGroup<IQelRateDiffPayRule>(*this); }

void TQelRateDiffPayRules::SaveHistorySnapshot(std::string_view name) {
  SaveSnapshot<IQelRateDiffPayRules>(*this, name, GetQelRateDiffPayRulesObj);
}

void TQelRateDiffPayRules::LoadKeepingHistory(const std::shared_ptr<IDataRegistryMultiValue>& bag) {
  LoadKeeping(*this, bag);
}

void TQelRateDiffPayRules::SetHistoryFromBag(const std::shared_ptr<IDataRegistryMultiValue>& bag) {
  HistoryFromBag(*this, bag);
}

std::int32_t TQelEnhAutoPayRules::IndexOfGUID(std::string_view guid) {
  return config::IndexOfGuidText<IQelEnhAutoPayRule>(*this, guid);
}

bool TQelEnhAutoPayRules::GroupNameGreater(const std::shared_ptr<IQelEnhAutoPayRule>& a,
                                           const std::shared_ptr<IQelEnhAutoPayRule>& b) {
  return GroupGreater(a, b);
}

void TQelEnhAutoPayRules::SortByGroupName() { SortByGroup<IQelEnhAutoPayRule>(*this); }

void TQelEnhAutoPayRules::SaveHistorySnapshot(std::string_view name) {
  SaveSnapshot<IQelEnhAutoPayRules>(*this, name, GetQelEnhAutoPayRulesObj);
}

void TQelEnhAutoPayRules::LoadKeepingHistory(const std::shared_ptr<IDataRegistryMultiValue>& bag) {
  LoadKeeping(*this, bag);
}

void TQelEnhAutoPayRules::SetHistoryFromBag(const std::shared_ptr<IDataRegistryMultiValue>& bag) {
  HistoryFromBag(*this, bag);
}

}  // namespace korvane
