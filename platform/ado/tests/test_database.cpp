#include "platform/ado/tests/test_database.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "foundation/core/format.h"
#include "platform/ado/field.h"
#include "platform/ado/recordset.h"

namespace korvane::ado::testing {

TempDatabase::TempDatabase() {
  static std::atomic<int> counter{0};
  directory_ = std::filesystem::temp_directory_path() /
               Format("korvane-ado-%d-%d", static_cast<int>(getpid()), counter.fetch_add(1));
  std::filesystem::create_directories(directory_);
  path_ = (directory_ / "test.db").string();
}

TempDatabase::~TempDatabase() {
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

std::shared_ptr<Connection> TempDatabase::Connect() const {
  auto connection = std::make_shared<Connection>();
  connection->Open(ConnectionString());
  return connection;
}

std::vector<std::string> Rows(Connection& connection, const std::string& sql) {
  auto recordset = connection.Execute(sql);
  while (recordset && recordset->State() != adStateOpen) recordset = recordset->NextRecordset();
  std::vector<std::string> rows;
  if (!recordset) return rows;
  while (!recordset->Eof()) {
    std::string row;
    auto& fields = recordset->Fields();
    for (long i = 0; i < fields.Count(); ++i) {
      if (i) row += "|";
      const Variant& value = fields.Item(i).Value();
      row += value.IsNull() ? "NULL" : value.AsString();
    }
    rows.push_back(row);
    recordset->MoveNext();
  }
  return rows;
}

}  // namespace korvane::ado::testing
