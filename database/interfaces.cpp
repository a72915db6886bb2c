// The interfaces' destructors, defined once so their type information lives in
// this library.
#include "database/result_set_intf.h"

namespace korvane {

IQelDBField::~IQelDBField() = default;
IQelDBFieldProperties::~IQelDBFieldProperties() = default;
IQelDBFieldList::~IQelDBFieldList() = default;
IQelDBFieldPropertiesList::~IQelDBFieldPropertiesList() = default;
IQelDBIndexProperties::~IQelDBIndexProperties() = default;
IQelDBRecord::~IQelDBRecord() = default;
IQelDBResultSet::~IQelDBResultSet() = default;
IQelDBRow::~IQelDBRow() = default;
IQelDBRecordSet::~IQelDBRecordSet() = default;

}  // namespace korvane
