// Employee lists: the file-key look-up, the chained errors of Add and the
// schedule employees' whole-day sums and counts.
#include <cmath>
#include <cstdint>

#include "foundation/core/exception.h"
#include "system/config/list_search.h"
#include "system/config/test_employees_classes.h"

namespace korvane {

namespace {

template <typename Append>
void AddChained(const char* operation, Append&& append) {
  try {
    append();
  } catch (...) {
    RaiseChained(operation);
  }
}

// Types 0 and 1 are work schedules, 2 and 3 benefit ones; compared unsigned,
// so a negative type is neither.
bool IsWork(std::int32_t type) { return static_cast<std::uint32_t>(type) <= 1; }
bool IsBenefit(std::int32_t type) { return static_cast<std::uint32_t>(type) - 2 <= 1; }

struct DayTotals {
  std::int64_t all = 0, work = 0, benefit = 0;
  std::int32_t workCount = 0, benefitCount = 0;
};

template <typename List>
DayTotals TotalsOn(List& list, double date) {
  DayTotals totals;
  const double day = std::trunc(date);
  config::ForEach<IQelSchEmployee>(list, [&](IQelSchEmployee& s) {
    if (std::trunc(s.GetSchDate()) != day) return;
    const std::int64_t hours = s.GetSchHours();
    totals.all += hours;
    if (IsWork(s.GetSchType())) {
      totals.work += hours;
      ++totals.workCount;
    } else if (IsBenefit(s.GetSchType())) {
      totals.benefit += hours;
      ++totals.benefitCount;
    }
  });
  return totals;
}

}  // namespace

void TQelTestEmployees::Add(const std::shared_ptr<IQelTestEmployee>& item, std::shared_ptr<IQelTestEmployee>& added) {
  AddChained("AddTestEmployee", [&] {
    state_.Add(item);
    added = item;
  });
}

std::int32_t TQelTestEmployees::IndexOfFilekey(std::int32_t filekey) {
  return config::IndexWhere<IQelTestEmployee>(*this, [=](IQelTestEmployee& e) { return e.GetFilekey() == filekey; });
}

void TQelSchEmployees::Add(const std::shared_ptr<IQelSchEmployee>& item, std::shared_ptr<IQelSchEmployee>& added) {
  AddChained("AddSchEmployee", [&] {
    state_.Add(item);
    added = item;
  });
}

std::int32_t TQelSchEmployees::SumSchHoursOnDate(double date) {
  return static_cast<std::int32_t>(TotalsOn(*this, date).all);
}
std::int32_t TQelSchEmployees::SumWorkSchHoursOnDate(double date) {
  return static_cast<std::int32_t>(TotalsOn(*this, date).work);
}
std::int32_t TQelSchEmployees::SumBenefitSchHoursOnDate(double date) {
  return static_cast<std::int32_t>(TotalsOn(*this, date).benefit);
}
std::int32_t TQelSchEmployees::CountWorkSchedulesOnDate(double date) { return TotalsOn(*this, date).workCount; }
std::int32_t TQelSchEmployees::CountBenefitSchedulesOnDate(double date) { return TotalsOn(*this, date).benefitCount; }

}  // namespace korvane
