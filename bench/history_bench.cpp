// Writing one employee's month of pay-designation history (300 rows): one
// bulk-insert call against the replace that inserts row by row. Each run
// empties the range first, as a recompute does. The ratio of the two is
// printed after the runs.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "database/base_list.h"
#include "database/database_procedures.h"
#include "database/db_connection.h"
#include "database/tables/designation_histories.h"
#include "database/per_thread_connection.h"
#include "foundation/time/datetime.h"

namespace korvane {
namespace {

const TDateTime kFirst = EncodeDate(2014, 3, 1);
constexpr int kDays = 30;
constexpr int kRowsPerDay = 10;

struct Fixture {
  Fixture() {
    // TMPDIR chooses the disk: a commit's flush to disk weighs on both paths alike.
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/korvane_history_bench_XXXXXX";
    directory = mkdtemp(pattern.data());
    RegisterDatabaseProcedures();
    connection = std::make_shared<TQelDBConnection>(std::make_shared<TThreadConnection>());
    connection->Connect("Provider=SQLite;Data Source=" + (directory / "bench.db").string());
    connection->BuildNextProcs();
    table = std::make_shared<TQelPDHistTable>(0);
    table->SetConnection(connection);
    table->CreateTable();
    for (int day = 0; day < kDays; ++day)
      for (int payDes = 1; payDes <= kRowsPerDay; ++payDes) {
        auto row = table->NewEntry();
        row->SetFILEKEY(42);
        row->SetEVENTDATE(kFirst + day);
        row->SetWG1(1);
        row->SetWG2(2);
        row->SetWG3(3);
        row->SetPAYDESNUM(payDes);
        row->SetRATE(12.5f);
        row->SetHOURS(7.5f);
        row->SetDOLLARS(93.75f);
        rows.Add(row);
      }
  }
  ~Fixture() {
    table.reset();
    connection.reset();
    std::filesystem::remove_all(directory);
  }

  // Deletes the month, outside the timing.
  void Empty(benchmark::State& state) {
    state.PauseTiming();
    table->DeleteWhere("FILEKEY=42");
    state.ResumeTiming();
  }

  std::filesystem::path directory;
  std::shared_ptr<TQelDBConnection> connection;
  std::shared_ptr<TQelPDHistTable> table;
  TQelBaseList rows;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_BulkInsert(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    f.Empty(state);
    // A recompute writes its month inside one transaction, as the replace does.
    f.table->BeginTransaction();
    if (!f.table->BulkInsert(42, f.rows, kFirst, kFirst + kDays)) state.SkipWithError("bulk insert failed");
    f.table->EndTransaction();
  }
}
BENCHMARK(BM_BulkInsert)->Unit(benchmark::kMillisecond);

void BM_ReplaceForEmployeeInRange(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    f.Empty(state);
    if (!f.table->ReplaceForEmployeeInRange(42, f.rows, kFirst, kFirst + kDays)) state.SkipWithError("replace failed");
  }
}
BENCHMARK(BM_ReplaceForEmployeeInRange)->Unit(benchmark::kMillisecond);

// Keeps the time per iteration of every run for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.iterations > 0) {
        perIteration[run.benchmark_name()] = run.real_accumulated_time / run.iterations;
        cpuPerIteration[run.benchmark_name()] = run.cpu_accumulated_time / run.iterations;
      }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> perIteration;
  std::map<std::string, double> cpuPerIteration;
};

}  // namespace
}  // namespace korvane

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  korvane::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const auto* times : {&reporter.perIteration, &reporter.cpuPerIteration}) {
    const auto bulk = times->find("BM_BulkInsert");
    const auto replace = times->find("BM_ReplaceForEmployeeInRange");
    if (bulk != times->end() && replace != times->end() && bulk->second > 0)
      std::printf("ReplaceForEmployeeInRange / BulkInsert (%s time): %.2f\n",
                  times == &reporter.perIteration ? "real" : "CPU", replace->second / bulk->second);
  }
  benchmark::Shutdown();
  return 0;
}
