#pragma once
// A fresh database file per test, in a directory of its own removed
// afterwards; the database tests share it.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ado/connection.h"

namespace korvane::ado::testing {

class TempDatabase {
 public:
  TempDatabase();
  ~TempDatabase();
  TempDatabase(const TempDatabase&) = delete;
  TempDatabase& operator=(const TempDatabase&) = delete;

  const std::string& Path() const { return path_; }
  const std::filesystem::path& Directory() const { return directory_; }
  std::string ConnectionString() const { return "Provider=SQLite;Data Source=" + path_; }
  /// A new open connection to the file.
  std::shared_ptr<Connection> Connect() const;

 private:
  std::filesystem::path directory_;
  std::string path_;
};

/// Every row of the first rowset of a batch, cells joined by "|", NULL for null.
std::vector<std::string> Rows(Connection& connection, const std::string& sql);

}  // namespace korvane::ado::testing
