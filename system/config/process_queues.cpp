// GUID look-ups of alert rules, process-queue containers and timed session
// definitions. The comparison is exact, character for character: a GUID in
// lower case does not find one stored in upper case.
#include "system/config/process_queues_classes.h"

#include "system/config/list_search.h"

namespace korvane {

namespace {

template <typename Item, typename List>
void DescrOfGuidText(List& list, std::string_view guid, std::string& descr) {
  config::TextOfGuid<Item>(list, guid, descr, [](Item& item) { return item.GetDescr(); });
}

}  // namespace

std::int32_t TQelEmpAlertRules::IndexOfGUID(std::string_view guid) {
  return config::IndexOfGuidText<IQelEmpAlertRule>(*this, guid);
}

void TQelEmpAlertRules::DescrOfGUID(std::string_view guid, std::string& descr) {
  DescrOfGuidText<IQelEmpAlertRule>(*this, guid, descr);
}

void TQelEmpAlertRules::FindByGUID(std::string_view guid, std::shared_ptr<IQelEmpAlertRule>& item) {
  config::FindByGuidText(*this, guid, item);
}

std::int32_t TQelProcessQueContainers::IndexOfGUID(std::string_view guid) {
  return config::IndexOfGuidText<IQelProcessQueContainer>(*this, guid);
}

void TQelProcessQueContainers::DescrOfGUID(std::string_view guid, std::string& descr) {
  DescrOfGuidText<IQelProcessQueContainer>(*this, guid, descr);
}

std::int32_t TQelTimedSessionDefs::IndexOfGUID(std::string_view guid) {
  return config::IndexOfGuidText<IQelTimedSessionDef>(*this, guid);
}

void TQelTimedSessionDefs::DescrOfGUID(std::string_view guid, std::string& descr) {
  DescrOfGuidText<IQelTimedSessionDef>(*this, guid, descr);
}

}  // namespace korvane
