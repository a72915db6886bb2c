// The database layer against raw libpq on a throw-away PostgreSQL cluster:
// the same 100,000 inserts in one transaction and 100,000 indexed point
// selects as the SQLite side, prepared on both sides; and processes claiming
// queued rows through the claim routine.
#include "bench/ado_bench_postgresql.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "database/database_procedures.h"
#include "foundation/core/variant.h"
#include "platform/ado/command.h"
#include "platform/ado/connection.h"
#include "platform/ado/field.h"
#include "platform/ado/parameter.h"
#include "platform/ado/recordset.h"

namespace korvane::bench {

namespace {

using namespace korvane::ado;

constexpr int kRows = 100'000;
std::string gDirectory, gPort, gState;

std::string Conninfo(const std::string& database) {
  return "host='" + gDirectory + "' port='" + gPort + "' dbname='" + database + "' user='korvane'";
}

std::string ConnectionString(const std::string& database) {
  return "Provider=PostgreSQL;Data Source=" + gDirectory + ":" + gPort + ";Initial Catalog=" + database +
         ";User ID=korvane";
}

PGconn* Raw(const std::string& database) {
  PGconn* conn = PQconnectdb(Conninfo(database).c_str());
  if (PQstatus(conn) != CONNECTION_OK) {
    std::fprintf(stderr, "libpq: %s", PQerrorMessage(conn));
    std::abort();
  }
  PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
  return conn;
}

void Check(PGconn* conn, PGresult* result) {
  const auto status = PQresultStatus(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    std::fprintf(stderr, "libpq: %s", PQerrorMessage(conn));
    std::abort();
  }
  PQclear(result);
}

// A fresh database with the bench table, made through the layer for both sides.
std::string FreshDatabase(const char* name) {
  PGconn* admin = Raw("postgres");
  Check(admin, PQexec(admin, (std::string("DROP DATABASE IF EXISTS ") + name + " WITH (FORCE)").c_str()));
  Check(admin, PQexec(admin, (std::string("CREATE DATABASE ") + name).c_str()));
  PQfinish(admin);
  Connection connection;
  connection.Open(ConnectionString(name));
  connection.Execute(
      "CREATE TABLE [dbo].[BENCH] (UNIQUEID INT IDENTITY(1,1) PRIMARY KEY NOT NULL, K INTEGER NOT NULL, "
      "NAME VARCHAR(30), AMOUNT FLOAT(8))");
  connection.Execute("CREATE UNIQUE INDEX IX_K ON BENCH (K)");
  return name;
}

void PgLayerInsert(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto connection = std::make_shared<Connection>();
    connection->Open(ConnectionString(FreshDatabase("bench_layer_insert")));
    state.ResumeTiming();
    InsertThroughLayer(connection, kRows, state);
  }
}

// Statements that need no savepoint of their own: a failure rolls back the
// whole transaction, as it does on the raw side.
void PgLayerInsertXactAbort(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto connection = std::make_shared<Connection>();
    connection->Open(ConnectionString(FreshDatabase("bench_layer_insert")));
    connection->Execute("SET XACT_ABORT ON");
    state.ResumeTiming();
    InsertThroughLayer(connection, kRows, state);
  }
}

void PgRawInsert(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    PGconn* conn = Raw(FreshDatabase("bench_raw_insert"));
    Check(conn, PQprepare(conn, "insert", "INSERT INTO bench (k, name, amount) VALUES ($1, $2, $3)", 3, nullptr));
    state.ResumeTiming();
    Check(conn, PQexec(conn, "BEGIN"));
    for (int i = 0; i < kRows; ++i) {
      const std::string k = std::to_string(i);
      char amount[32];
      std::snprintf(amount, sizeof amount, "%.17g", i * 0.25);
      const char* values[] = {k.c_str(), "employee name", amount};
      Check(conn, PQexecPrepared(conn, "insert", 3, values, nullptr, nullptr, 0));
    }
    Check(conn, PQexec(conn, "COMMIT"));
    state.PauseTiming();
    PQfinish(conn);
    state.ResumeTiming();
  }
}

const std::string& FilledDatabase() {
  static const std::string name = [] {
    const std::string database = FreshDatabase("bench_select");
    PGconn* conn = Raw(database);
    Check(conn, PQexec(conn,
                       "INSERT INTO bench (k, name, amount) "
                       "SELECT i, 'employee name', i * 0.25 FROM generate_series(0, 99999) i"));
    Check(conn, PQexec(conn, "ANALYZE bench"));
    PQfinish(conn);
    return database;
  }();
  return name;
}

void PgLayerSelect(benchmark::State& state) {
  auto connection = std::make_shared<Connection>();
  connection->Open(ConnectionString(FilledDatabase()));
  SelectThroughLayer(connection, kRows, state);
}

void PgRawSelect(benchmark::State& state) {
  PGconn* conn = Raw(FilledDatabase());
  Check(conn, PQprepare(conn, "select", "SELECT uniqueid, k, name, amount FROM bench WHERE k = $1", 1, nullptr));
  std::int64_t sum = 0;
  for (auto _ : state) {
    for (int i = 0; i < kRows; ++i) {
      const std::string k = std::to_string((i * 7919) % kRows);
      const char* values[] = {k.c_str()};
      PGresult* result = PQexecPrepared(conn, "select", 1, values, nullptr, nullptr, 0);
      if (PQresultStatus(result) != PGRES_TUPLES_OK || PQntuples(result) != 1) std::abort();
      sum += std::atoi(PQgetvalue(result, 0, 0)) + std::atoi(PQgetvalue(result, 0, 1));
      std::string name(PQgetvalue(result, 0, 2), static_cast<size_t>(PQgetlength(result, 0, 2)));
      benchmark::DoNotOptimize(name);
      benchmark::DoNotOptimize(std::strtod(PQgetvalue(result, 0, 3), nullptr));
      PQclear(result);
    }
  }
  benchmark::DoNotOptimize(sum);
  PQfinish(conn);
}

// One process's claims: every row it took, by number, into its file.
int ClaimUntilEmpty(const std::string& database, int worker, const std::string& out) {
  auto connection = std::make_shared<Connection>();
  connection->Open(ConnectionString(database));
  Command claim;
  claim.SetActiveConnection(connection);
  claim.SetCommandText("NEXTEVENTQUE");
  claim.SetCommandType(adCmdStoredProc);
  claim.Parameters().Refresh();
  claim.Parameters().Item(1L).SetValue(Variant(worker));
  std::ofstream taken(out);
  for (;;) {
    auto row = claim.Execute();
    if (claim.Parameters().Item(0L).Value().AsInteger() == 0) return 0;
    const std::string id = row->Fields().Item("UNIQUEID").Value().AsString();
    taken << id << "\n";
    connection->Execute("DELETE FROM EVENTQUE WHERE UNIQUEID = " + id);
  }
}

}  // namespace

bool StartPostgres() {
  gState = (std::filesystem::temp_directory_path() / ("korvane-bench-pg-" + std::to_string(getpid()))).string();
  const std::string start = std::string(KORVANE_POSTGRESQL_CLUSTER) + " start " + gState;
  if (std::system(start.c_str()) != 0) return false;
  std::ifstream in(gState);
  return static_cast<bool>(in >> gDirectory >> gPort);
}

void StopPostgres() {
  const std::string stop = std::string(KORVANE_POSTGRESQL_CLUSTER) + " stop " + gState;
  if (std::system(stop.c_str()) != 0) std::fprintf(stderr, "the bench cluster did not stop\n");
}

void RegisterPostgresBenchmarks() {
  for (auto [name, function] : {std::pair{"PgLayerInsert", &PgLayerInsert},
                                std::pair{"PgLayerInsertXactAbort", &PgLayerInsertXactAbort},
                                std::pair{"PgRawInsert", &PgRawInsert},
                                std::pair{"PgLayerSelect", &PgLayerSelect}, std::pair{"PgRawSelect", &PgRawSelect}})
    benchmark::RegisterBenchmark(name, function)
        ->Iterations(1)
        ->Repetitions(3)
        ->Unit(benchmark::kMillisecond)
        ->ReportAggregatesOnly(true);
}

void RunClaimBenchmark(int processes, int rows) {
  const std::string database = "bench_claims";
  {
    PGconn* admin = Raw("postgres");
    Check(admin, PQexec(admin, "DROP DATABASE IF EXISTS bench_claims WITH (FORCE)"));
    Check(admin, PQexec(admin, "CREATE DATABASE bench_claims"));
    PQfinish(admin);
  }
  RegisterDatabaseProcedures();
  {
    Connection connection;
    connection.Open(ConnectionString(database));
    connection.Execute(
        "CREATE TABLE EVENTQUE (UNIQUEID INT IDENTITY(1,1) PRIMARY KEY, EVENTTYPE INT, DESCR VARCHAR(60), "
        "ACTION INT NOT NULL DEFAULT 0, DTTMSTAMPADD DATETIME NULL)");
    connection.Execute("CREATE PROCEDURE NEXTEVENTQUE @WorkstationID int AS RETURN 0");
    PGconn* conn = Raw(database);
    Check(conn, PQexec(conn, ("INSERT INTO eventque (eventtype, descr, action) SELECT 1, 'event', 0 "
                              "FROM generate_series(1, " + std::to_string(rows) + ")").c_str()));
    PQfinish(conn);
  }
  const auto directory = std::filesystem::temp_directory_path() / ("korvane-claims-" + std::to_string(getpid()));
  std::filesystem::create_directories(directory);
  const auto start = std::chrono::steady_clock::now();
  std::vector<pid_t> children;
  for (int worker = 1; worker <= processes; ++worker) {
    const pid_t child = fork();
    if (child == 0) {
      int status = 1;
      try {
        status = ClaimUntilEmpty(database, worker, (directory / std::to_string(worker)).string());
      } catch (const std::exception& e) {
        std::fprintf(stderr, "claimer %d: %s\n", worker, e.what());
      }
      _exit(status);
    }
    children.push_back(child);
  }
  bool failed = false;
  for (const pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    failed = failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::multiset<long> taken;
  for (int worker = 1; worker <= processes; ++worker) {
    std::ifstream in(directory / std::to_string(worker));
    for (long id = 0; in >> id;) taken.insert(id);
  }
  std::filesystem::remove_all(directory);
  const std::set<long> distinct(taken.begin(), taken.end());
  std::printf("%d processes claiming %d queued rows: %zu claims, %zu distinct rows%s, %.0f claims per second\n",
              processes, rows, taken.size(), distinct.size(),
              failed || taken.size() != static_cast<size_t>(rows) || distinct.size() != taken.size()
                  ? " (NOT each row exactly once)"
                  : " (each row exactly once)",
              static_cast<double>(taken.size()) / seconds);
}

}  // namespace korvane::bench
