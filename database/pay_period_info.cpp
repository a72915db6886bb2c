#include "database/pay_period_info.h"

namespace korvane {

IQelPayPeriodInfo::~IQelPayPeriodInfo() = default;

TQelPayPeriodInfo::TQelPayPeriodInfo() = default;
TQelPayPeriodInfo::~TQelPayPeriodInfo() = default;

}  // namespace korvane
