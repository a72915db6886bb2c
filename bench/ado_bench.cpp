// The database layer against raw SQLite calls, and against raw libpq on a
// throw-away PostgreSQL cluster, on the same schema: 100,000 inserts in one
// transaction and 100,000 indexed point selects each way. Prints the layer's
// time over the raw time, then the claims per second of 8 processes draining
// a queue of 10,000 rows, and the longest call of 8 processes writing to one
// SQLite file.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench/ado_bench_postgresql.h"
#include "bench/ado_bench_writers.h"
#include "foundation/core/variant.h"
#include "platform/ado/command.h"
#include "platform/ado/connection.h"
#include "platform/ado/field.h"
#include "platform/ado/parameter.h"
#include "platform/ado/recordset.h"

namespace {

using namespace korvane;
using namespace korvane::ado;

constexpr int kRows = 100'000;

std::string DatabaseFile(const char* name) {
  const auto path = std::filesystem::temp_directory_path() / ("korvane-bench-" + std::to_string(getpid()) + "-" + name);
  std::filesystem::remove(path);
  std::filesystem::remove(path.string() + "-wal");
  std::filesystem::remove(path.string() + "-shm");
  return path.string();
}

// The schema is created through the layer for both sides.
std::shared_ptr<Connection> CreateSchema(const std::string& file) {
  auto connection = std::make_shared<Connection>();
  connection->Open("Provider=SQLite;Data Source=" + file);
  connection->Execute(
      "CREATE TABLE [dbo].[BENCH] (UNIQUEID INT IDENTITY(1,1) PRIMARY KEY NOT NULL, K INTEGER NOT NULL, "
      "NAME VARCHAR(30), AMOUNT FLOAT(8))");
  connection->Execute("CREATE UNIQUE INDEX IX_K ON BENCH (K)");
  return connection;
}

void Check(sqlite3* db, int rc, int expected) {
  if (rc != expected) {
    std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
    std::abort();
  }
}

sqlite3* OpenRaw(const std::string& file) {
  sqlite3* db = nullptr;
  Check(db, sqlite3_open(file.c_str(), &db), SQLITE_OK);
  Check(db,
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON", nullptr, nullptr,
                     nullptr),
        SQLITE_OK);
  return db;
}

void LayerInsert(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto connection = CreateSchema(DatabaseFile("layer-insert.db"));
    state.ResumeTiming();
    korvane::bench::InsertThroughLayer(connection, kRows, state);
  }
}

void RawInsert(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const std::string file = DatabaseFile("raw-insert.db");
    CreateSchema(file)->Close();
    sqlite3* db = OpenRaw(file);
    sqlite3_stmt* insert = nullptr;
    Check(db, sqlite3_prepare_v2(db, "INSERT INTO BENCH (K, NAME, AMOUNT) VALUES (?1, ?2, ?3)", -1, &insert, nullptr),
          SQLITE_OK);
    state.ResumeTiming();
    Check(db, sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    for (int i = 0; i < kRows; ++i) {
      sqlite3_bind_int(insert, 1, i);
      sqlite3_bind_text(insert, 2, "employee name", -1, SQLITE_TRANSIENT);
      sqlite3_bind_double(insert, 3, i * 0.25);
      Check(db, sqlite3_step(insert), SQLITE_DONE);
      sqlite3_reset(insert);
    }
    Check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    state.PauseTiming();
    sqlite3_finalize(insert);
    sqlite3_close(db);
    state.ResumeTiming();
  }
}

std::string FilledDatabase() {
  static const std::string file = [] {
    const std::string path = DatabaseFile("select.db");
    CreateSchema(path)->Close();
    sqlite3* db = OpenRaw(path);
    sqlite3_stmt* insert = nullptr;
    Check(db,
          sqlite3_prepare_v2(db, "INSERT INTO BENCH (K, NAME, AMOUNT) VALUES (?1, 'employee name', ?1 * 0.25)", -1,
                             &insert, nullptr),
          SQLITE_OK);
    Check(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
    for (int i = 0; i < kRows; ++i) {
      sqlite3_bind_int(insert, 1, i);
      Check(db, sqlite3_step(insert), SQLITE_DONE);
      sqlite3_reset(insert);
    }
    Check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return path;
  }();
  return file;
}

void LayerSelect(benchmark::State& state) {
  auto connection = std::make_shared<Connection>();
  connection->Open("Provider=SQLite;Data Source=" + FilledDatabase());
  korvane::bench::SelectThroughLayer(connection, kRows, state);
}

void RawSelect(benchmark::State& state) {
  sqlite3* db = OpenRaw(FilledDatabase());
  sqlite3_stmt* select = nullptr;
  Check(db, sqlite3_prepare_v2(db, "SELECT UNIQUEID, K, NAME, AMOUNT FROM BENCH WHERE K = ?1", -1, &select, nullptr),
        SQLITE_OK);
  std::int64_t sum = 0;
  for (auto _ : state) {
    for (int i = 0; i < kRows; ++i) {
      sqlite3_bind_int(select, 1, (i * 7919) % kRows);
      Check(db, sqlite3_step(select), SQLITE_ROW);
      sum += sqlite3_column_int(select, 0) + sqlite3_column_int(select, 1);
      std::string name(reinterpret_cast<const char*>(sqlite3_column_text(select, 2)),
                       static_cast<size_t>(sqlite3_column_bytes(select, 2)));
      benchmark::DoNotOptimize(name);
      benchmark::DoNotOptimize(sqlite3_column_double(select, 3));
      sqlite3_reset(select);
    }
  }
  benchmark::DoNotOptimize(sum);
  sqlite3_finalize(select);
  sqlite3_close(db);
}

BENCHMARK(LayerInsert)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);
BENCHMARK(RawInsert)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);
BENCHMARK(LayerSelect)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);
BENCHMARK(RawSelect)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);

// Keeps the median time of every benchmark for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs)
      if (run.aggregate_name == "median") medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
  }
  void PrintRatio(const char* what, const char* layer, const char* raw) const {
    const auto l = medians_.find(layer);
    const auto r = medians_.find(raw);
    if (l == medians_.end() || r == medians_.end() || r->second <= 0) return;
    std::printf("%s: layer %.1f ms, raw %.1f ms, overhead ratio %.2f\n", what, l->second, r->second,
                l->second / r->second);
  }

 private:
  std::map<std::string, double> medians_;
};

}  // namespace

namespace korvane::bench {

void InsertThroughLayer(const std::shared_ptr<ado::Connection>& connection, int rows, benchmark::State& state) {
  state.PauseTiming();
  Command insert;
  insert.SetActiveConnection(connection);
  insert.SetCommandText("INSERT INTO BENCH (K, NAME, AMOUNT) VALUES (?, ?, ?)");
  insert.SetCommandType(adCmdText);
  auto& params = insert.Parameters();
  params.Append(insert.CreateParameter("", adInteger, adParamInput, 4));
  params.Append(insert.CreateParameter("", adVarChar, adParamInput, 30));
  params.Append(insert.CreateParameter("", adDouble, adParamInput, 8));
  state.ResumeTiming();
  connection->BeginTrans();
  for (int i = 0; i < rows; ++i) {
    params.Item(0L).SetValue(Variant(i));
    params.Item(1L).SetValue(Variant("employee name"));
    params.Item(2L).SetValue(Variant(i * 0.25));
    insert.Execute(nullptr, adExecuteNoRecords);
  }
  connection->CommitTrans();
}

void SelectThroughLayer(const std::shared_ptr<ado::Connection>& connection, int rows, benchmark::State& state) {
  Command select;
  select.SetActiveConnection(connection);
  select.SetCommandText("SELECT UNIQUEID, K, NAME, AMOUNT FROM BENCH WHERE K = ?");
  select.SetCommandType(adCmdText);
  select.Parameters().Append(select.CreateParameter("", adInteger, adParamInput, 4));
  std::int64_t sum = 0;
  for (auto _ : state) {
    for (int i = 0; i < rows; ++i) {
      select.Parameters().Item(0L).SetValue(Variant((i * 7919) % rows));
      auto row = select.Execute();
      auto& fields = row->Fields();
      sum += fields.Item(0L).Value().AsInteger() + fields.Item(1L).Value().AsInteger();
      benchmark::DoNotOptimize(fields.Item(2L).Value().AsString());
      benchmark::DoNotOptimize(fields.Item(3L).Value().AsDouble());
    }
  }
  benchmark::DoNotOptimize(sum);
}

}  // namespace korvane::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const bool postgres = korvane::bench::StartPostgres();
  if (postgres)
    korvane::bench::RegisterPostgresBenchmarks();
  else
    std::fprintf(stderr, "no PostgreSQL cluster: the PostgreSQL side is left out\n");
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("SQLite: 100,000 inserts in one transaction", "LayerInsert", "RawInsert");
  reporter.PrintRatio("SQLite: 100,000 indexed point selects", "LayerSelect", "RawSelect");
  korvane::bench::RunWriterWaitBenchmark(8, 1, 3, 10.0);
  if (postgres) {
    reporter.PrintRatio("PostgreSQL: 100,000 inserts in one transaction", "PgLayerInsert", "PgRawInsert");
    reporter.PrintRatio("PostgreSQL: the same under XACT_ABORT ON", "PgLayerInsertXactAbort", "PgRawInsert");
    reporter.PrintRatio("PostgreSQL: 100,000 indexed point selects", "PgLayerSelect", "PgRawSelect");
    korvane::bench::RunClaimBenchmark(8, 10'000);
    korvane::bench::StopPostgres();
  }
  benchmark::Shutdown();
  return 0;
}
