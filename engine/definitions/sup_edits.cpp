#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "engine/definitions/sup_edits_classes.h"
#include "foundation/collections/str_arrays.h"
#include "foundation/time/datetime.h"
#include "system/config/list_search.h"

namespace korvane {

namespace {

// The edit type whose pay-designation filter names new and previous employee states.
constexpr std::int32_t kEmployeeStateEdit = 404;

// The whole text (blanks around it aside) as a 32-bit number, or nothing.
std::optional<std::int32_t> WholeNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

// True when the comma-separated numbers of the part include value; elements
// that are not numbers are passed over, so a part without one accepts nothing.
bool PartNames(std::string_view part, std::int32_t value) {
  TSTRINGARRAY numbers;
  SplitString(part, ",", -1, 2, numbers);
  for (const std::string& element : numbers) {
    if (WholeNumber(element) == value) return true;
  }
  return false;
}

// "<new states>;<previous states>": each part present must name the edit's state.
bool EmployeeStatePasses(std::string_view filter, IQelTimeCardSupEdit& edit) {
  TSTRINGARRAY parts;
  SplitString(filter, ";", -1, 2, parts);
  if (!parts.empty() && !PartNames(parts[0], edit.GetPayDesID())) return false;
  if (parts.size() > 1 && !PartNames(parts[1], edit.GetPrevPayDesID())) return false;
  return true;
}

bool FilterPasses(std::string_view filter, IQelTimeCardSupEdit& edit) {
  if (filter.empty()) return true;
  if (edit.GetEditType() == kEmployeeStateEdit) return EmployeeStatePasses(filter, edit);
  return edit.GetPayDesID() == WholeNumber(filter).value_or(0);
}

}  // namespace

bool TQelTimeCardSupEdit::AttachedToShift() { return !GetShiftGUID().empty(); }

double TQelTimeCardSupEdit::EffectiveTimestamp() { return DateOf(GetEffDate()) + TimeOf(GetEffTime()); }

// Cancelled edits count in these questions as any other edit does.
bool TQelTimeCardSupEdits::HasEditInDopRange(std::int32_t editType, std::int32_t firstDop, std::int32_t lastDop) {
  return HasEditWithReasonInDopRange(editType, 0, firstDop, lastDop);
}

bool TQelTimeCardSupEdits::HasEditWithReasonInDopRange(std::int32_t editType, std::int32_t reasonCode,
                                                       std::int32_t firstDop, std::int32_t lastDop) {
  return config::IndexWhere<IQelTimeCardSupEdit>(*this, [&](IQelTimeCardSupEdit& edit) {
           return edit.GetEditType() == editType && edit.GetDop() >= firstDop && edit.GetDop() <= lastDop &&
                  (reasonCode == 0 || edit.GetReasonCodeID() == reasonCode);
         }) >= 0;
}

bool TQelTimeCardSupEdits::HasEditOnDateForPayDes(std::int32_t editType, std::string_view payDesFilter, double date) {
  const double day = DateOf(date);
  return config::IndexWhere<IQelTimeCardSupEdit>(*this, [&](IQelTimeCardSupEdit& edit) {
           return edit.GetEditType() == editType && DateOf(edit.GetEffDate()) == day &&
                  FilterPasses(payDesFilter, edit);
         }) >= 0;
}

}  // namespace korvane
