#pragma once
// Forward declarations of the database core's interfaces and classes, for
// headers that only pass them along.

namespace korvane {

class IQelDBField;
class IQelDBFieldProperties;
class IQelDBFieldList;
class IQelDBFieldPropertiesList;
class IQelDBIndexProperties;
class IQelDBRecord;
class IQelDBResultSet;
class IQelDBRow;
class IQelDBRecordSet;
class IQelDBConnection;
class IThreadConnection;
class IDataRegistry;

// Lists and managers of the typed tables, written by hand beside them.
class IQelEmpTransactions;
class IQelEmpTransMgr;
class IQelSupEditsList;
class IQelSupEditsMgr;
class IQelEmpSchList;
class IQelSimpleList;

class TQelDBConnection;
class TSQLDialect;

struct TQelDBFieldDefRec;
struct TQelDBIndexSegmentDefRec;

}  // namespace korvane
