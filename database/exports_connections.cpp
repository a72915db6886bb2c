// The exports that hand out connections, their per-thread holders and live
// record sets.
#include "database/db_registry.h"
#include "database/exports.h"
#include "database/exports_support.h"
#include "database/live_record_set.h"
#include "database/connection_definition_intf.h"
#include "database/db_connection.h"
#include "database/tables/qel_complete.h"
#include "database/per_thread_connection.h"
#include "foundation/core/exception.h"
#include "platform/ado/connection.h"

namespace korvane {

IQelConnection::~IQelConnection() = default;

using exports_detail::AnswerObject;

extern "C" {

bool GetThreadConnection2(const std::shared_ptr<IQelConnection>& definition,
                          std::shared_ptr<IThreadConnection>& threadConnection) {
  return AnswerObject("GetThreadConnection2", threadConnection, [&]() -> std::shared_ptr<IThreadConnection> {
    std::shared_ptr<ado::Connection> connection;
    if (definition) {
      connection = std::make_shared<ado::Connection>();
      const long timeout = definition->GetTimeout();
      connection->SetCommandTimeout(timeout);
      connection->SetConnectionTimeout(timeout);
      connection->SetCursorLocation(ado::adUseServer);
      connection->SetIsolationLevel(ado::adXactReadCommitted);
      connection->Open(definition->GetConnectionString(), "", "", ado::adOptionUnspecified);
    }
    return std::make_shared<TThreadConnection>(std::move(connection));
  });
}

bool GetThreadConnection(const std::shared_ptr<ado::Connection>& connection,
                         std::shared_ptr<IThreadConnection>& threadConnection) {
  return AnswerObject("GetThreadConnection", threadConnection, [&]() -> std::shared_ptr<IThreadConnection> {
    return std::make_shared<TThreadConnection>(connection);
  });
}

bool GetConnectionInterface(std::shared_ptr<IQelDBConnection>& connection) {
  return AnswerObject("GetConnectionInterface", connection, []() -> std::shared_ptr<IQelDBConnection> {
    return std::make_shared<TQelDBConnection>(std::make_shared<TThreadConnection>());
  });
}

bool GetQelRegistryInterface(const char* connectionString, std::shared_ptr<IQelRegistry>& registry) {
  return AnswerObject("GetQelRegistryInterface", registry, [&]() -> std::shared_ptr<IQelRegistry> {
    auto connection = std::make_shared<TQelDBConnection>(std::make_shared<TThreadConnection>());
    if (!connection->Connect(connectionString ? connectionString : "")) throw Exception("the connection did not open");
    auto made = CreateQelRegistry();
    made->Initialize(connection);
    return made;
  });
}

bool GetQelDBLiveRecordSetObjConn(const std::shared_ptr<ado::Connection>& connection,
                                  std::shared_ptr<IQelDBLiveRecordSet>& recordSet) {
  return AnswerObject("GetQelDBLiveRecordSetObjConn", recordSet, [&]() -> std::shared_ptr<IQelDBLiveRecordSet> {
    return std::make_shared<TQelDBLiveRecordSet>(connection);
  });
}

bool GetQelDBLiveRecordSetObj(const char* connectionString, std::shared_ptr<IQelDBLiveRecordSet>& recordSet) {
  return AnswerObject("GetQelDBLiveRecordSetObj", recordSet, [&]() -> std::shared_ptr<IQelDBLiveRecordSet> {
    return std::make_shared<TQelDBLiveRecordSet>(connectionString ? connectionString : "");
  });
}

bool GetQelDBComprehensiveInterface(std::shared_ptr<IQelComplete>& accessor) {
  return AnswerObject("GetQelDBComprehensiveInterface", accessor, [] { return CreateQelComplete(); });
}

}  // extern "C"

}  // namespace korvane
