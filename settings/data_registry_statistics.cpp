#include "settings/data_registry_statistics.h"

#include <bit>

#include "foundation/text/text.h"
#include "settings/value_types.h"

namespace korvane {

namespace {

struct StatRow {
  std::string_view name;
  std::uint8_t type;
};

constexpr StatRow kStatRows[CRegistryStatistics::kRows] = {
    {"DatabaseReadsTotal", HD_DWORD},
    {"DatabaseWritesTotal", HD_DWORD},
    {"DatabaseTransactionsTotal", HD_DWORD},
    {"DatabaseTransactionsAborted", HD_DWORD},
    {"DatabaseTransactionsCommitted", HD_DWORD},
    {"KeysOpenedTotal", HD_DWORD},
    {"KeysCurrentlyOpenTotal", HD_DWORD},
    {"OperationsSuccessful", HD_DWORD},
    {"OperationsFailed", HD_DWORD},
    {"OperationsTotal", HD_DWORD},
    {"ReadOperationsFailed", HD_DWORD},
    {"ReadOperationsSuccessful", HD_DWORD},
    {"ReadOperationsTotal", HD_DWORD},
    {"ReadTimeAverage", HD_SINGLE},
    {"ReadTimeTotal", HD_SINGLE},
    {"ReadTimeMaximum", HD_SINGLE},
    {"ReadTimeMinimum", HD_SINGLE},
    {"WriteTimeAverage", HD_SINGLE},
    {"WriteTimeTotal", HD_SINGLE},
    {"WriteTimeMaximum", HD_SINGLE},
    {"WriteTimeMinimum", HD_SINGLE},
    {"WriteOperationsFailed", HD_DWORD},
    {"WriteOperationsSuccessful", HD_DWORD},
    {"WriteOperationsTotal", HD_DWORD},
    {"KeyTypeOwnerNameUsage", HD_DWORD},
    {"KeyTypeOwnerUsage", HD_DWORD},
    {"KeyTypeIDUsage", HD_DWORD},
    {"KeyTypeOwnerUsage", HD_DWORD},
    {"KeyIDUsage", HD_DWORD},
};

}  // namespace

CRegistryStatistics::CRegistryStatistics() {
  for (auto& row : rows_) row.store(0, std::memory_order_relaxed);
}

void CRegistryStatistics::Uncount(RegistryStat row) {
  auto& counter = Row(row);
  std::uint32_t current = counter.load(std::memory_order_relaxed);
  while (current > 0 && !counter.compare_exchange_weak(current, current - 1, std::memory_order_relaxed)) {
  }
}

float CRegistryStatistics::Time(RegistryStat row) const { return std::bit_cast<float>(Bits(static_cast<int>(row))); }

void CRegistryStatistics::SetTime(RegistryStat row, float value) {
  Row(row).store(std::bit_cast<std::uint32_t>(value), std::memory_order_relaxed);
}

void CRegistryStatistics::AddTime(float milliseconds, RegistryStat total, RegistryStat average, RegistryStat maximum,
                                  RegistryStat minimum, RegistryStat count) {
  const float sum = Time(total) + milliseconds;
  SetTime(total, sum);
  const std::uint32_t calls = Bits(static_cast<int>(count));
  if (calls > 0) SetTime(average, sum / static_cast<float>(calls));
  if (milliseconds > Time(maximum)) SetTime(maximum, milliseconds);
  if (milliseconds < Time(minimum) || Time(minimum) == 0) SetTime(minimum, milliseconds);
}

void CRegistryStatistics::AddReadTime(float milliseconds) {
  AddTime(milliseconds, RegistryStat::ReadTimeTotal, RegistryStat::ReadTimeAverage, RegistryStat::ReadTimeMaximum,
          RegistryStat::ReadTimeMinimum, RegistryStat::ReadOperationsTotal);
}

void CRegistryStatistics::AddWriteTime(float milliseconds) {
  AddTime(milliseconds, RegistryStat::WriteTimeTotal, RegistryStat::WriteTimeAverage, RegistryStat::WriteTimeMaximum,
          RegistryStat::WriteTimeMinimum, RegistryStat::WriteOperationsTotal);
}

int CRegistryStatistics::Find(std::string_view name) {
  for (int i = 0; i < kRows; ++i)
    if (AsciiSameText(kStatRows[i].name, name)) return i;
  return -1;
}

std::string_view CRegistryStatistics::Name(int row) { return kStatRows[row].name; }
std::uint8_t CRegistryStatistics::Type(int row) { return kStatRows[row].type; }

}  // namespace korvane
