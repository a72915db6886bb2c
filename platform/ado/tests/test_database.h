#pragma once
// A fresh database per test (an SQLite file, or a PostgreSQL database when the
// suites run there) with a directory of its own, removed afterwards; the
// database, layer and settings tests share it.
#include <memory>
#include <string>
#include <vector>

#include "platform/ado/connection.h"
#include "platform/ado/testing/test_backend.h"

namespace korvane::ado::testing {

class TempDatabase : public ScratchDatabase {
 public:
  TempDatabase() : ScratchDatabase("test") {}
  /// A new open connection to the database.
  std::shared_ptr<Connection> Connect() const;
};

/// Every row of the first rowset of a batch, cells joined by "|", NULL for null.
std::vector<std::string> Rows(Connection& connection, const std::string& sql);

}  // namespace korvane::ado::testing
