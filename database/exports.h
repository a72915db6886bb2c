#pragma once
// The exports of QelDB: the factories other libraries look up by name
// (dlsym on libQelDB.so) or call directly.
//
// The shape every export follows, so that one added later fits:
// - extern "C" and KORVANE_API: the symbol is the plain name, visible.
// - Interface references cross as std::shared_ptr of the interface (the
//   callers are our own C++ libraries). Inputs are `const std::shared_ptr<I>&`
//   and may be null where noted; each out argument is a
//   `std::shared_ptr<I>&` that the export clears first and then sets; the
//   caller owns what it receives.
// - Arguments keep the order of the library's calling interface.
// - An export with a bool result never lets an error escape: any error gives
//   false and leaves the out argument null (the reason goes to the trace).
//   An export without a result lets a creation error (out of memory) through.
#include <memory>

#include "foundation/core/api.h"

namespace korvane {

class IInterface;
class IDataRegistryMultiValue;
class IQelBrowserHelp;
class IQelConnection;
class IQelDBConnection;
class IQelDBField;
class IQelDBFieldProperties;
class IQelDBFieldPropertiesList;
class IQelDBLiveRecordSet;
class IQelDBRecord;
class IQelDBResultSet;
class IQelComplete;
class IQelPayPeriodInfo;
class IQelRegistry;
class IQelUserPropPreferences;
class IThreadConnection;
namespace ado {
class Connection;
}

extern "C" {

/// A thread connection over a new ADO connection opened from the
/// definition's connection string, with the definition's time-out as command
/// and connection time-out, a server-side cursor and read-committed
/// isolation. A null definition gives a holder without connection. False when
/// the connection does not open. (The definition is one by its type: no
/// query for its interface is needed.)
KORVANE_API bool GetThreadConnection2(const std::shared_ptr<IQelConnection>& definition,
                                      std::shared_ptr<IThreadConnection>& threadConnection);
/// A thread connection holding the given ADO connection as it is (null: one
/// is made, unopened, on first use).
KORVANE_API bool GetThreadConnection(const std::shared_ptr<ado::Connection>& connection,
                                     std::shared_ptr<IThreadConnection>& threadConnection);
/// An empty field (Index -1).
KORVANE_API void GetQelDBFieldObj(std::shared_ptr<IQelDBField>& field);
/// An empty record with its field list.
KORVANE_API void GetQelDBRecordObj(std::shared_ptr<IQelDBRecord>& record);
/// An empty result set with its column list.
KORVANE_API void GetQelDBResultSetObj(std::shared_ptr<IQelDBResultSet>& resultSet);
/// Releases the reference and sets it to null; true (also for a null one).
KORVANE_API bool FreeConnectionInterface(std::shared_ptr<IInterface>& reference);
/// A new, unconnected connection with a thread connection of its own.
KORVANE_API bool GetConnectionInterface(std::shared_ptr<IQelDBConnection>& connection);
/// The database-held registry over a connection of its own, connected with
/// the string (null reads as empty). False when the connection does not open.
KORVANE_API bool GetQelRegistryInterface(const char* connectionString, std::shared_ptr<IQelRegistry>& registry);
/// A live record set over the caller's ADO connection (see TQelDBLiveRecordSet).
KORVANE_API bool GetQelDBLiveRecordSetObjConn(const std::shared_ptr<ado::Connection>& connection,
                                              std::shared_ptr<IQelDBLiveRecordSet>& recordSet);
/// A live record set with a connection of its own, opened on first use from
/// the string (null reads as empty).
KORVANE_API bool GetQelDBLiveRecordSetObj(const char* connectionString,
                                          std::shared_ptr<IQelDBLiveRecordSet>& recordSet);
/// The comprehensive table accessor with a new, unconnected connection of
/// its own.
KORVANE_API bool GetQelDBComprehensiveInterface(std::shared_ptr<IQelComplete>& accessor);
/// An empty pay-period information object.
KORVANE_API void GetQelPayPeriodInfoObj(std::shared_ptr<IQelPayPeriodInfo>& info);
/// An empty column description (every number 0).
KORVANE_API void GetQelDBFieldPropertiesObj(std::shared_ptr<IQelDBFieldProperties>& properties);
/// An empty list of column descriptions.
KORVANE_API void GetQelDBFieldPropertiesListObj(std::shared_ptr<IQelDBFieldPropertiesList>& list);
/// The user preferences read from the bag (null: every default).
KORVANE_API void GetQelUserPropPreferencesObj(const std::shared_ptr<IDataRegistryMultiValue>& bag,
                                              std::shared_ptr<IQelUserPropPreferences>& preferences);
/// A help-topic object over the given connection (null: one of its own).
KORVANE_API void GetQelBrowserHelpObj(std::shared_ptr<IQelBrowserHelp>& help,
                                      const std::shared_ptr<ado::Connection>& connection);

}  // extern "C"

}  // namespace korvane
