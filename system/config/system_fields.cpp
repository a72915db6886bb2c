// The look-ups of a query's data fields by the source they are taken from.
#include "system/config/system_fields_classes.h"

#include "system/config/list_search.h"

namespace korvane {

namespace {

auto SourceIs(std::int32_t sourceIdentifierIndex) {
  return [sourceIdentifierIndex](IQelSystemDataField& field) {
    return field.GetSourceIdentifierIndex() == sourceIdentifierIndex;
  };
}

}  // namespace

std::int32_t TQelSystemDataFields::IndexOfSourceIdentifier(std::int32_t sourceIdentifierIndex) {
  return config::IndexWhere<IQelSystemDataField>(*this, SourceIs(sourceIdentifierIndex));
}

void TQelSystemDataFields::FindBySourceIdentifier(std::int32_t sourceIdentifierIndex,
                                                  std::shared_ptr<IQelSystemDataField>& item) {
  item = config::FirstWhere<IQelSystemDataField>(*this, SourceIs(sourceIdentifierIndex));
}

}  // namespace korvane
