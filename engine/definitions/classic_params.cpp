#include "engine/definitions/classic_params.h"

#include <array>
#include <string>
#include <vector>

#include "database/tables/parameters_intf.h"
#include "engine/definitions/factory_table.h"
#include "engine/definitions/params_overtime_intf.h"
#include "engine/definitions/params_period_intf.h"
#include "foundation/core/trace.h"
#include "foundation/time/date_helpers.h"
#include "settings/little_endian.h"
#include "settings/multi_value.h"
#include "system/config/config_engine.h"
#include "system/config/list_search.h"
#include "system/config/tagged_contents_intf.h"

namespace korvane {

namespace definitions {

namespace {

using Bytes = std::vector<std::uint8_t>;
using config::BagPtr;

constexpr std::int32_t kOvertime = 3;
constexpr std::int32_t kPayPeriod = 6;
constexpr std::int32_t kException = 7;

constexpr std::size_t kOvertimeLength = 1497;
constexpr std::size_t kPayPeriodLength = 1036;
constexpr std::size_t kExceptionLength = 141;

constexpr std::int32_t kStartDates = 200;
constexpr std::int32_t kMonths = 12;

// The factory of each kind from 3 to 14.
constexpr std::array<const char*, 12> kFactories = {
    "GetQelOvertimeClassParamObj",    "GetQelLunchClassParamObj",    "GetQelRoundingClassParamObj",
    "GetQelPayPeriodClassParamObj",   "GetQelExceptionClassParamObj", "GetQelHolidayClassParamObj",
    "GetQelPremiumClassParamObj",     "GetQelTransferClassParamObj",  "GetQelRestrictionClassParamObj",
    "GetQelShiftClassParamObj",       "GetQelCallbackClassParamObj",  "GetQelAutoPayClassParamObj"};

const char* FactoryOfKind(std::int32_t kind) {
  if (kind < kOvertime || kind >= kOvertime + static_cast<std::int32_t>(kFactories.size())) return nullptr;
  return kFactories[static_cast<std::size_t>(kind - kOvertime)];
}

// The record in a zero-filled buffer of the layout's length: a stored record
// that is shorter reads zeros past its end, never leftover memory.
Bytes ReadRecord(ClassicRow& row, std::size_t length) {
  const std::int32_t stored = row.StoredLength();
  if (stored != static_cast<std::int32_t>(length))
    DebugOut("ClassicParamsToMultiValue: kind " + std::to_string(row.Kind()) + " record length " +
             std::to_string(stored) + ", read as " + std::to_string(length));
  Bytes bytes(length, 0);
  row.Read(bytes);
  return bytes;
}

std::int16_t Int16At(const Bytes& b, std::size_t at) { return static_cast<std::int16_t>(le::Get16(&b[at])); }
std::uint16_t Word16At(const Bytes& b, std::size_t at) { return le::Get16(&b[at]); }
double DateAt(const Bytes& b, std::size_t at) {
  return DayNumberToDate(static_cast<std::int32_t>(le::Get32(&b[at])));
}

// Month M carries M in its low four bits; the first month of a quarter adds
// 16 times the quarter (17, 36, 55, 74).
std::int32_t MonthTag(std::int32_t month) {
  return (month - 1) % 3 == 0 ? month + 16 * ((month - 1) / 3 + 1) : month;
}

void AddDated(IQelTaggedContents& list, std::int32_t tag, double date) {
  config::AppendNew<IQelTaggedContent>(list, "TaggedContent", [&](IQelTaggedContent& item) {
    item.SetDate(date);
    item.SetTag(tag);
  });
}

void FillOvertime(IQelOvertimeClassParam& overtime, ClassicRow& row) {
  const Bytes b = ReadRecord(row, kOvertimeLength);
  overtime.SetCaption(row.Name());
  overtime.SetEnableFLSA(b[4] != 0);
  overtime.SetFLSAFormula(Int16At(b, 5));
  overtime.SetBeginAccrDOW(Int16At(b, 7));
}

void FillPayPeriod(IQelPayPeriodClassParam& period, ClassicRow& row) {
  const Bytes b = ReadRecord(row, kPayPeriodLength);
  period.SetRefDate(DateAt(b, 0));
  period.SetPeriodLen(Int16At(b, 4));
  period.SetDaysUntilPost(Int16At(b, 6));
  period.SetNextPostDate(DateAt(b, 8));
  period.SetPrevStart(DateAt(b, 12));
  period.SetPrevEnd(DateAt(b, 16));
  period.SetCurrStart(DateAt(b, 20));
  period.SetCurrEnd(DateAt(b, 24));
  period.SetNextStart(DateAt(b, 28));
  period.SetNextEnd(DateAt(b, 32));
  auto starts = period.GetPayPerStartDates();
  starts->SetCount(0);
  for (std::int32_t i = 0; i < kStartDates; ++i) AddDated(*starts, 0, DateAt(b, 38 + 4 * static_cast<std::size_t>(i)));
  auto current = period.GetCurrYearRefDates();
  auto next = period.GetNextYearRefDates();
  for (std::int32_t m = 1; m <= kMonths; ++m) AddDated(*current, MonthTag(m), DateAt(b, 838 + 4 * (m - 1)));
  for (std::int32_t m = 1; m <= kMonths; ++m) AddDated(*next, MonthTag(m), DateAt(b, 886 + 4 * (m - 1)));
  period.SetAvePeriodLen(Word16At(b, 934));
}

// The exception record goes through a bag so that a flag byte is kept as
// stored (a 2 stays 2 and reads as true), then into the exception object.
BagPtr ExceptionBag(ClassicRow& row) {
  static constexpr std::array<const char*, 12> kRules = {
      "ArrivedEarlyException", "ArrivedLateException", "LeftEarlyException", "LeftLateException",
      "LongLunchException",    "ShortLunchException",  "LongBreakException", "ShortBreakException",
      "LongShiftException",    "ShortShiftException",  "OverSchException",   "UnderSchException"};
  static constexpr std::array<const char*, 5> kFlags = {"ReportAbsent", "FlexShift", "UnscheduledShift",
                                                        "MissingPunch", "InvalidSupEdit"};
  const Bytes b = ReadRecord(row, kExceptionLength);
  BagPtr bag = config::NewBag();
  const std::string caption = row.Name();
  config::CheckWrite(*bag, bag->WriteString("Caption", caption), "Caption");
  for (std::size_t i = 0; i < kRules.size(); ++i) {
    BagPtr rule = config::NewBag();
    config::CheckWrite(*rule, rule->WriteBoolean("Enable", b[3 * i]), "Enable");
    config::CheckWrite(*rule, rule->WriteDWORD("Hours", static_cast<std::uint32_t>(std::int32_t{Int16At(b, 3 * i + 1)})),
                       "Hours");
    config::CheckWrite(*bag, bag->WriteMultiValue(kRules[i], rule), kRules[i]);
  }
  for (std::size_t i = 0; i < kFlags.size(); ++i)
    config::CheckWrite(*bag, bag->WriteBoolean(kFlags[i], b[36 + i]), kFlags[i]);
  return bag;
}

}  // namespace

void ClassicRowToMultiValue(std::shared_ptr<IDataRegistryMultiValue>& bag, ClassicRow& row) {
  bag.reset();
  const std::int32_t kind = row.Kind();
  const char* factory = FactoryOfKind(kind);
  if (!factory) return;
  if (kind == kException) {
    const BagPtr filled = ExceptionBag(row);
    CreateByFactory(factory, filled)->AsMultiValue(bag);
    return;
  }
  auto object = CreateByFactory(factory, nullptr);
  if (kind == kOvertime) FillOvertime(*IntfCast<IQelOvertimeClassParam>(object), row);
  if (kind == kPayPeriod) FillPayPeriod(*IntfCast<IQelPayPeriodClassParam>(object), row);
  object->AsMultiValue(bag);
}

}  // namespace definitions

namespace {

class EntryRow final : public definitions::ClassicRow {
 public:
  explicit EntryRow(std::shared_ptr<IQelParameterEntry> entry) : entry_(std::move(entry)) {}
  std::int32_t Kind() override { return entry_->GetCLASSTYPE(); }
  std::string Name() override { return entry_->GetCLASSNAME(); }
  std::int32_t StoredLength() override { return entry_->GetRECLEN(); }
  void Read(std::span<std::uint8_t> buffer) override { entry_->ReadRECDATA(buffer); }

 private:
  std::shared_ptr<IQelParameterEntry> entry_;
};

}  // namespace

void ClassicParamsToMultiValue(std::shared_ptr<IDataRegistryMultiValue>& bag,
                               const std::shared_ptr<IQelParameterEntry>& params) {
  bag.reset();
  EntryRow row(params);
  definitions::ClassicRowToMultiValue(bag, row);
}

}  // namespace korvane
