#pragma once
// Writers contending for one SQLite file through the database layer.

namespace korvane::bench {

/// Processes writing to one file for the given seconds, each call (an open, a
/// statement alone, a transaction of ten inserts) timed; prints the longest
/// of each kind beside busy time-out times tries.
void RunWriterWaitBenchmark(int processes, long busySeconds, int tries, double seconds);

}  // namespace korvane::bench
