// Writers contending for one SQLite file through the database layer: every
// call is timed, and the longest is printed beside the bound it must keep
// (the busy time-out times the tries the layer makes at depth 0).
#include "bench/ado_bench_writers.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "database/db_connection.h"
#include "database/per_thread_connection.h"
#include "platform/ado/connection.h"

namespace korvane::bench {

namespace {

using Clock = std::chrono::steady_clock;

// What one writer saw, sent to the parent through a pipe.
struct WriterFigures {
  int Calls = 0;
  int GaveUp = 0;
  double LongestOpenMs = 0;
  double LongestStatementMs = 0;    // a statement alone, retried at depth 0
  double LongestTransactionMs = 0;  // BEGIN, inserts, COMMIT
};

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

WriterFigures Write(const std::string& file, int worker, long busySeconds, double seconds, int go) {
  WriterFigures figures;
  auto start = Clock::now();
  auto db = std::make_shared<TQelDBConnection>(std::make_shared<TThreadConnection>());
  char byte = 0;
  if (read(go, &byte, 1) != 1) return figures;
  start = Clock::now();
  if (!db->Connect("Provider=SQLite;Data Source=" + file)) {
    ++figures.GaveUp;
    return figures;
  }
  figures.LongestOpenMs = MsSince(start);
  db->GetADOConnection()->SetCommandTimeout(busySeconds);
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  for (int n = 0; Clock::now() < end; ++n) {
    const std::string insert =
        "INSERT INTO WRITES (WORKER, N) VALUES (" + std::to_string(worker) + ", " + std::to_string(n) + ")";
    const bool transaction = n % 2 == 1;
    start = Clock::now();
    try {
      if (transaction) {
        db->BeginTransaction();
        for (int k = 0; k < 10; ++k) db->Execute(insert);
        db->EndTransaction();
      } else {
        db->Execute(insert);
      }
    } catch (const std::exception&) {
      ++figures.GaveUp;
      try {
        if (transaction) db->AbortTransaction();
      } catch (const std::exception&) {
      }
    }
    double& longest = transaction ? figures.LongestTransactionMs : figures.LongestStatementMs;
    longest = std::max(longest, MsSince(start));
    ++figures.Calls;
  }
  return figures;
}

}  // namespace

void RunWriterWaitBenchmark(int processes, long busySeconds, int tries, double seconds) {
  const auto file =
      (std::filesystem::temp_directory_path() / ("korvane-bench-writers-" + std::to_string(getpid()) + ".db")).string();
  {
    ado::Connection connection;
    connection.Open("Provider=SQLite;Data Source=" + file);
    connection.Execute("CREATE TABLE WRITES (UNIQUEID INT IDENTITY(1,1) PRIMARY KEY, WORKER INT, N INT)");
  }
  int go[2], results[2];
  if (pipe(go) != 0 || pipe(results) != 0) return;
  std::vector<pid_t> children;
  for (int worker = 1; worker <= processes; ++worker) {
    const pid_t child = fork();
    if (child == 0) {
      WriterFigures figures;
      try {
        figures = Write(file, worker, busySeconds, seconds, go[0]);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "writer %d: %s\n", worker, e.what());
        figures.GaveUp = -1;
      }
      const bool sent = write(results[1], &figures, sizeof figures) == static_cast<ssize_t>(sizeof figures);
      _exit(sent ? 0 : 1);
    }
    children.push_back(child);
  }
  for (int k = 0; k < processes; ++k)
    if (write(go[1], "g", 1) != 1) std::fprintf(stderr, "a writer was not started\n");
  WriterFigures total;
  bool complete = true;
  for (int k = 0; k < processes; ++k) {
    WriterFigures figures;
    if (read(results[0], &figures, sizeof figures) != static_cast<ssize_t>(sizeof figures) || figures.GaveUp < 0) {
      complete = false;
      continue;
    }
    total.Calls += figures.Calls;
    total.GaveUp += figures.GaveUp;
    total.LongestOpenMs = std::max(total.LongestOpenMs, figures.LongestOpenMs);
    total.LongestStatementMs = std::max(total.LongestStatementMs, figures.LongestStatementMs);
    total.LongestTransactionMs = std::max(total.LongestTransactionMs, figures.LongestTransactionMs);
  }
  for (const pid_t child : children) waitpid(child, nullptr, 0);
  for (int fd : {go[0], go[1], results[0], results[1]}) close(fd);
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file + suffix);
  const double bound = 1000.0 * static_cast<double>(busySeconds * tries);
  std::printf(
      "SQLite, %d writers, busy time-out %ld s, %d tries: %d calls, %d gave up; longest open %.0f ms, longest "
      "statement %.0f ms, longest transaction %.0f ms (bound %.0f ms)%s\n",
      processes, busySeconds, tries, total.Calls, total.GaveUp, total.LongestOpenMs, total.LongestStatementMs,
      total.LongestTransactionMs, bound, complete ? "" : " (a writer failed)");
}

}  // namespace korvane::bench
