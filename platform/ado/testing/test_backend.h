#pragma once
// The database the test suites run on: an SQLite file by default, a database
// of a throw-away PostgreSQL cluster with KORVANE_TEST_BACKEND=postgresql (the
// ctest fixture starts the cluster and names it in
// KORVANE_TEST_POSTGRESQL_STATE).
#include <filesystem>
#include <string>

namespace korvane::ado::testing {

/// Whether the suites run against PostgreSQL.
bool OnPostgres();

/// The backend's DBMS name ("SQLite", "PostgreSQL").
std::string BackendName();

/// What the backend says of a table that does not exist.
std::string MissingTableText(const std::string& table);

/// "host:port" of the test cluster, its socket directory as the host.
std::string PostgresDataSource();

/// Runs a command on the test cluster's maintenance database; raises
/// std::runtime_error when it fails.
void RunOnCluster(const std::string& sql);

/// A fresh, empty database for one test, removed with the object.
class ScratchDatabase {
 public:
  /// name: a short word naming the suite, part of the file or database name.
  explicit ScratchDatabase(const std::string& name);
  ~ScratchDatabase();
  ScratchDatabase(const ScratchDatabase&) = delete;
  ScratchDatabase& operator=(const ScratchDatabase&) = delete;

  std::string ConnectionString() const;
  /// The PostgreSQL database (empty on SQLite).
  const std::string& Catalog() const { return catalog_; }
  /// The SQLite file (empty on PostgreSQL).
  const std::string& Path() const { return path_; }
  /// The directory the test may use for files of its own.
  const std::filesystem::path& Directory() const { return directory_; }

 private:
  std::filesystem::path directory_;
  std::string path_;
  std::string catalog_;
};

}  // namespace korvane::ado::testing
