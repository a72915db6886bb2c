// Tool commands, sync item look-ups and the parameter history (a bounded
// last-in-first-out stack of bags, oldest first in its list).
#include "system/config/commands_classes.h"

#include "foundation/time/datetime.h"
#include "system/config/list_search.h"

namespace korvane {

void TQelToolCommand::CreateApplyBulkSchCommand(const std::shared_ptr<IDataRegistryMultiValue>& bag,
                                                std::shared_ptr<IQelApplyBulkSchCommand>& command) {
  command = config::CreateAs<IQelApplyBulkSchCommand>("ApplyBulkSchCommand", bag);
}

std::int32_t TQelToolCommands::IndexOfCommand(std::int32_t command) {
  return config::IndexWhere<IQelToolCommand>(*this, [&](IQelToolCommand& c) { return c.GetCommand() == command; });
}

std::int32_t TQelDBSyncDataItems::IndexOfDataItemType(std::int32_t type) {
  return config::IndexWhere<IQelDBSyncDataItem>(*this,
                                                [&](IQelDBSyncDataItem& i) { return i.GetDataItemType() == type; });
}

namespace {

/// The history list, made when a caller set it to nil.
std::shared_ptr<IQelDBSyncDataItems> History(IQelParamHistMgr& manager) {
  auto items = manager.GetDBSyncDataItems();
  if (!items) {
    items = config::CreateAs<IQelDBSyncDataItems>("DBSyncDataItems", nullptr);
    manager.SetDBSyncDataItems(items);
  }
  return items;
}

}  // namespace

void TQelParamHistMgr::Push(const std::shared_ptr<IDataRegistryMultiValue>& bag, std::string_view sourceData) {
  auto item = config::CreateAs<IQelDBSyncDataItem>("DBSyncDataItem", nullptr);
  item->SetTimeStamp(Now());
  item->SetUserData(bag);
  item->SetSourceData(sourceData);
  const auto history = History(*this);
  std::shared_ptr<IQelDBSyncDataItem> added;
  history->Add(item, added);
  while (history->GetCount() > 0 && history->GetCount() > GetCapacity()) history->Delete(0);
}

void TQelParamHistMgr::Pop(std::shared_ptr<IDataRegistryMultiValue>& bag) {
  bag.reset();
  const auto history = GetDBSyncDataItems();
  if (!history || history->GetCount() == 0) return;
  std::shared_ptr<IQelDBSyncDataItem> newest;
  history->GetItem(history->GetCount() - 1, newest);
  history->SetCount(history->GetCount() - 1);
  if (newest) bag = newest->GetUserData();
}

std::int32_t TQelParamHistMgr::GetCount() {
  const auto history = GetDBSyncDataItems();
  return history ? history->GetCount() : 0;
}

}  // namespace korvane
