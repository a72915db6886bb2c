#include <string>

#include "engine/definitions/aux_data_field.h"
#include "engine/definitions/worksheet_classes.h"
#include "foundation/text/number_text.h"
#include "system/config/list_search.h"

namespace korvane {

namespace {

constexpr std::int32_t kAuxiliaryDataItem = 5;

// The captured text read as a number in the user's regional form; the whole
// text must be the number, else 0.
double CapturedNumber(std::string_view text) {
  int pos = 1;
  double value = 0;
  if (text.empty() || !ScanExtended(text, pos, value) || pos != static_cast<int>(text.size()) + 1) return 0;
  return value;
}

std::int32_t CapturedInteger(std::string_view text) {
  int pos = 1;
  std::int32_t value = 0;
  if (text.empty() || !ScanInteger(text, pos, value) || pos != static_cast<int>(text.size()) + 1) return 0;
  return value;
}

}  // namespace

void TQelAuxDataCollections::AddNewAuxData(const IQelAuxDataFieldDef& definition, std::int32_t uniqueId,
                                           std::string_view value, std::shared_ptr<IQelAuxDataCollection>& item) {
  item = config::AppendNew<IQelAuxDataCollection>(*this, "AuxDataCollection", [&](IQelAuxDataCollection& made) {
    made.SetCapture(value);
    made.SetFieldname(definition.GetFieldname());
    made.SetCaption(definition.GetCaption());
    made.SetUniqueID(uniqueId);
    made.SetDollars(CapturedNumber(value));
    made.SetHours(CapturedInteger(value));
    made.SetItemType(kAuxiliaryDataItem);
  });
}

std::int32_t TQelWorksheetDays::IndexOfDop(std::int32_t dop) {
  return config::IndexWhere<IQelWorksheetDay>(*this, [&](IQelWorksheetDay& day) { return day.GetDop() == dop; });
}

void TQelWorksheetDays::GetDayOfDop(std::int32_t dop, std::shared_ptr<IQelWorksheetDay>& day) {
  day = config::FirstWhere<IQelWorksheetDay>(*this, [&](IQelWorksheetDay& it) { return it.GetDop() == dop; });
}

// Dates compare exactly: a day stored with a time of day is not the midnight date.
std::int32_t TQelWorksheetDays::IndexOfDate(double date) {
  return config::IndexWhere<IQelWorksheetDay>(*this, [&](IQelWorksheetDay& day) { return day.GetDate() == date; });
}

void TQelWorksheetDays::GetDayOfDate(double date, std::shared_ptr<IQelWorksheetDay>& day) {
  day = config::FirstWhere<IQelWorksheetDay>(*this, [&](IQelWorksheetDay& it) { return it.GetDate() == date; });
}

}  // namespace korvane
