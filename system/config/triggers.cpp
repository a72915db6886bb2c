// GUID look-ups of the trigger and response-request lists: exact, character
// for character, from the first entry.
#include "system/config/triggers_classes.h"

#include "system/config/list_search.h"

namespace korvane {

std::int32_t TQelEmpTimeCardTriggers::IndexOfGUID(std::string_view guid) {
  return config::IndexOfGuidText<IQelEmpTimeCardTrigger>(*this, guid);
}

void TQelEmpTimeCardTriggers::GetDescriptionOfGUID(std::string_view guid, std::string& description) {
  config::TextOfGuid<IQelEmpTimeCardTrigger>(*this, guid, description,
                                              [](IQelEmpTimeCardTrigger& t) { return t.GetDescription(); });
}

std::int32_t TQelResponseRequests::IndexOfGUID(std::string_view guid) {
  return config::IndexOfGuidText<IQelResponseRequest>(*this, guid);
}

void TQelResponseRequests::FindByGUID(std::string_view guid, std::shared_ptr<IQelResponseRequest>& request) {
  config::FindByGuidText(*this, guid, request);
}

}  // namespace korvane
