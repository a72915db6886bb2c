#include "platform/ado/testing/test_backend.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <stdexcept>

#include "foundation/core/format.h"
#include "platform/ado/connection.h"

namespace korvane::ado::testing {

namespace {

constexpr const char* kTemplate = "korvane_template";

struct Cluster {
  std::string Directory;
  std::string Port;
};

const Cluster& TestCluster() {
  static const Cluster cluster = [] {
    const char* state = std::getenv("KORVANE_TEST_POSTGRESQL_STATE");
    if (!state) throw std::runtime_error("KORVANE_TEST_POSTGRESQL_STATE names no test cluster");
    std::ifstream in(state);
    Cluster c;
    if (!(in >> c.Directory >> c.Port)) throw std::runtime_error(std::string("no test cluster in ") + state);
    return c;
  }();
  return cluster;
}

// Runs a command on the cluster's maintenance database; false when it fails.
bool Admin(const std::string& sql, std::string* error = nullptr) {
  const auto& cluster = TestCluster();
  const std::string conninfo =
      "host='" + cluster.Directory + "' port='" + cluster.Port + "' dbname='postgres' user='korvane'";
  PGconn* conn = PQconnectdb(conninfo.c_str());
  PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
  bool ok = PQstatus(conn) == CONNECTION_OK;
  if (ok) {
    PGresult* result = PQexec(conn, sql.c_str());
    ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    if (!ok && error) *error = PQresultErrorMessage(result);
    PQclear(result);
  } else if (error) {
    *error = PQerrorMessage(conn);
  }
  PQfinish(conn);
  return ok;
}

std::string ConnectionStringFor(const std::string& catalog) {
  return "Provider=PostgreSQL;Data Source=" + PostgresDataSource() + ";Initial Catalog=" + catalog +
         ";User ID=korvane";
}

// A template holding the layer's catalogue makes each test's database ready
// at once. It is built under a name of its own and renamed when complete, so
// no test copies a template that a connection still uses.
void EnsureTemplate() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (Admin(Format("ALTER DATABASE %s ALLOW_CONNECTIONS false", kTemplate))) return;
    const std::string building = Format("korvane_template_%d", static_cast<int>(getpid()));
    std::string error;
    if (!Admin("CREATE DATABASE " + building + " TEMPLATE template0", &error))
      throw std::runtime_error("cannot create the test template: " + error);
    {
      Connection connection;
      connection.Open(ConnectionStringFor(building));
    }
    if (!Admin("ALTER DATABASE " + building + " RENAME TO " + std::string(kTemplate)))
      Admin("DROP DATABASE " + building + " WITH (FORCE)");
  });
}

}  // namespace

bool OnPostgres() {
  const char* backend = std::getenv("KORVANE_TEST_BACKEND");
  return backend && std::string(backend) == "postgresql";
}

void RunOnCluster(const std::string& sql) {
  std::string error;
  if (!Admin(sql, &error)) throw std::runtime_error(error);
}

std::string BackendName() { return OnPostgres() ? "PostgreSQL" : "SQLite"; }

std::string MissingTableText(const std::string& table) {
  std::string lower;
  for (char c : table) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return OnPostgres() ? "Invalid object name '" + lower + "'." : "no such table: " + table;
}

std::string PostgresDataSource() { return TestCluster().Directory + ":" + TestCluster().Port; }

ScratchDatabase::ScratchDatabase(const std::string& name) {
  static std::atomic<int> counter{0};
  const int number = counter.fetch_add(1);
  directory_ = std::filesystem::temp_directory_path() /
               Format("korvane-%s-%d-%d", name.c_str(), static_cast<int>(getpid()), number);
  std::filesystem::create_directories(directory_);
  if (!OnPostgres()) {
    path_ = (directory_ / (name + ".db")).string();
    return;
  }
  EnsureTemplate();
  catalog_ = Format("korvane_%s_%d_%d", name.c_str(), static_cast<int>(getpid()), number);
  std::string error;
  if (!Admin("CREATE DATABASE " + catalog_ + " TEMPLATE " + kTemplate, &error))
    throw std::runtime_error("cannot create a test database: " + error);
}

ScratchDatabase::~ScratchDatabase() {
  if (!catalog_.empty()) Admin("DROP DATABASE IF EXISTS " + catalog_ + " WITH (FORCE)");
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

std::string ScratchDatabase::ConnectionString() const {
  return catalog_.empty() ? "Provider=SQLite;Data Source=" + path_ : ConnectionStringFor(catalog_);
}

}  // namespace korvane::ado::testing
