#pragma once
// The PostgreSQL side of the database layer's benchmark, and the layer's
// loops both sides time.
#include <memory>

namespace benchmark {
class State;
}
namespace korvane::ado {
class Connection;
}

namespace korvane::bench {

/// The rows inserted through one prepared command in one transaction.
void InsertThroughLayer(const std::shared_ptr<ado::Connection>& connection, int rows, benchmark::State& state);
/// Indexed point selects through one prepared command, timed per iteration of state.
void SelectThroughLayer(const std::shared_ptr<ado::Connection>& connection, int rows, benchmark::State& state);

/// Starts the throw-away cluster; false when it cannot.
bool StartPostgres();
void StopPostgres();
/// PgLayerInsert, PgLayerInsertXactAbort, PgRawInsert, PgLayerSelect, PgRawSelect.
void RegisterPostgresBenchmarks();
/// Processes claiming queued rows through the claim routine until none is
/// left; prints whether each row was claimed exactly once and the claims per second.
void RunClaimBenchmark(int processes, int rows);

}  // namespace korvane::bench
