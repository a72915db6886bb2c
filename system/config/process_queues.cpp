// GUID look-ups of alert rules, process-queue containers and timed session
// definitions. The comparison is exact, character for character: a GUID in
// lower case does not find one stored in upper case.
#include "system/config/process_queues_classes.h"

#include "system/config/list_search.h"

namespace korvane {

namespace {

template <typename Item, typename List>
std::int32_t IndexOfGuidText(List& list, std::string_view guid) {
  return config::IndexWhere<Item>(list, [&](Item& item) { return item.GetGUID() == guid; });
}

template <typename Item, typename List>
void DescrOfGuidText(List& list, std::string_view guid, std::string& descr) {
  descr.clear();
  const std::int32_t index = IndexOfGuidText<Item>(list, guid);
  if (index < 0) return;
  std::shared_ptr<Item> item;
  list.GetItem(index, item);
  descr = item->GetDescr();
}

}  // namespace

std::int32_t TQelEmpAlertRules::IndexOfGUID(std::string_view guid) {
  return IndexOfGuidText<IQelEmpAlertRule>(*this, guid);
}

void TQelEmpAlertRules::DescrOfGUID(std::string_view guid, std::string& descr) {
  DescrOfGuidText<IQelEmpAlertRule>(*this, guid, descr);
}

void TQelEmpAlertRules::FindByGUID(std::string_view guid, std::shared_ptr<IQelEmpAlertRule>& item) {
  item.reset();
  const std::int32_t index = IndexOfGUID(guid);
  if (index >= 0) GetItem(index, item);
}

std::int32_t TQelProcessQueContainers::IndexOfGUID(std::string_view guid) {
  return IndexOfGuidText<IQelProcessQueContainer>(*this, guid);
}

void TQelProcessQueContainers::DescrOfGUID(std::string_view guid, std::string& descr) {
  DescrOfGuidText<IQelProcessQueContainer>(*this, guid, descr);
}

std::int32_t TQelTimedSessionDefs::IndexOfGUID(std::string_view guid) {
  return IndexOfGuidText<IQelTimedSessionDef>(*this, guid);
}

void TQelTimedSessionDefs::DescrOfGUID(std::string_view guid, std::string& descr) {
  DescrOfGuidText<IQelTimedSessionDef>(*this, guid, descr);
}

}  // namespace korvane
