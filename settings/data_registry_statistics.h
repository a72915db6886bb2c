#pragma once
// The usage statistics a data registry answers as the values of its root key.
#include <array>
#include <atomic>
#include <cstdint>
#include <string_view>

namespace korvane {

/// The rows, in the order they are listed and answered. Two rows share the
/// name "KeyTypeOwnerUsage"; a lookup by name finds the first.
enum class RegistryStat : int {
  DatabaseReadsTotal,
  DatabaseWritesTotal,
  DatabaseTransactionsTotal,
  DatabaseTransactionsAborted,
  DatabaseTransactionsCommitted,
  KeysOpenedTotal,
  KeysCurrentlyOpenTotal,
  OperationsSuccessful,
  OperationsFailed,
  OperationsTotal,
  ReadOperationsFailed,
  ReadOperationsSuccessful,
  ReadOperationsTotal,
  ReadTimeAverage,
  ReadTimeTotal,
  ReadTimeMaximum,
  ReadTimeMinimum,
  WriteTimeAverage,
  WriteTimeTotal,
  WriteTimeMaximum,
  WriteTimeMinimum,
  WriteOperationsFailed,
  WriteOperationsSuccessful,
  WriteOperationsTotal,
  KeyTypeOwnerNameUsage,
  KeyTypeOwnerUsage,
  KeyTypeIDUsage,
  KeyTypeOwnerUsageSecond,
  KeyIDUsage,
};

/// Counters change only by atomic steps; times are 32-bit floats in
/// milliseconds. Every row is 4 bytes.
class CRegistryStatistics {
 public:
  static constexpr int kRows = 29;

  CRegistryStatistics();

  void Count(RegistryStat row) { Row(row).fetch_add(1, std::memory_order_relaxed); }
  /// Never below 0.
  void Uncount(RegistryStat row);
  /// Adds one timed read or write (milliseconds) to its total, average,
  /// maximum and minimum.
  void AddReadTime(float milliseconds);
  void AddWriteTime(float milliseconds);

  /// The first row of that name, compared without ASCII case, or -1.
  static int Find(std::string_view name);
  static std::string_view Name(int row);
  /// HD_DWORD or HD_SINGLE.
  static std::uint8_t Type(int row);
  /// The row's 4 bytes as a 32-bit number (a float's bits for time rows).
  std::uint32_t Bits(int row) const { return rows_[static_cast<std::size_t>(row)].load(std::memory_order_relaxed); }
  float Time(RegistryStat row) const;

 private:
  std::atomic<std::uint32_t>& Row(RegistryStat row) { return rows_[static_cast<std::size_t>(row)]; }
  void SetTime(RegistryStat row, float value);
  void AddTime(float milliseconds, RegistryStat total, RegistryStat average, RegistryStat maximum, RegistryStat minimum,
               RegistryStat count);

  std::array<std::atomic<std::uint32_t>, kRows> rows_;
};

}  // namespace korvane
