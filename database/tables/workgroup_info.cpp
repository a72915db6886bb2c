// The workgroup level names and the common schedules: what goes beyond their
// columns.
#include "database/tables/workgroup_info.h"

#include <string>

#include "database/base_list.h"
#include "database/tables/typed_ops.h"
#include "foundation/time/date_helpers.h"
#include "foundation/time/hours_text.h"

namespace korvane {

// ---- Level names ----

namespace {

struct LevelWords {
  std::int32_t level;
  const char* name;
  const char* plural;
};
constexpr LevelWords kDefaultLevelWords[] = {
    {1, "Location", "Locations"}, {2, "Department", "Departments"}, {3, "Cost Center", "Cost Centers"}};

}  // namespace

// Rows written before a failed insert stay.
bool TQelWGInfoTable::CreateDefaults() {
  if (!EmptyTable()) return false;
  for (const LevelWords& words : kDefaultLevelWords) {
    auto entry = NewEntry();
    entry->SetWGLEVEL(words.level);
    entry->SetNAME(words.name);
    entry->SetNAMEPLURAL(words.plural);
    if (!entry->InsertFast()) return false;
  }
  return true;
}

bool TQelWGInfoTable::GetLevelNames(std::int32_t level, std::string& name, std::string& pluralName) {
  std::shared_ptr<IQelWGInfoEntry> entry;
  if (!typed::FindFirst(*this, typed::Equals(*this, Col::WGLEVEL, Variant(level)), entry)) return false;
  name = entry->GetNAME();
  pluralName = entry->GetNAMEPLURAL();
  return true;
}

// A level without a row stays without one.
bool TQelWGInfoTable::SetLevelNames(std::int32_t level, std::string_view name, std::string_view pluralName) {
  return UpdateWhere(FieldName(Col::NAME) + "=" + DataItemForField(Col::NAME, Variant(name), true) + "," +
                         FieldName(Col::NAMEPLURAL) + "=" + DataItemForField(Col::NAMEPLURAL, Variant(pluralName), true),
                     typed::Equals(*this, Col::WGLEVEL, Variant(level)));
}

void TQelWGInfoTable::LoadAll(std::shared_ptr<IQelBaseList>& list) {
  typed::ListAlways<TQelBaseList>(*this, "", FieldName(Col::WGLEVEL), list);
}

// ---- Common schedules ----

// "<start>/<end> <length>", each as hours and two-digit minutes: 8:00/16:30 8:30.
std::string TQelComSchEntry::GetDescription() {
  return MinutesToHoursMinutesText(TimeToMinutes(GetSTARTTIME())) + "/" +
         MinutesToHoursMinutesText(TimeToMinutes(GetENDTIME())) + " " + MinutesToHoursMinutesText(GetHOURS());
}

// Levels 1 to 3 of the workgroup; the others are not looked at.
bool TQelComSchTable::ListForWorkgroup(const TWorkgroupLevels& workgroup, std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(
      *this,
      "(" + typed::Equals(*this, Col::WG1, Variant(workgroup[0])) + " AND " +
          typed::Equals(*this, Col::WG2, Variant(workgroup[1])) + " AND " +
          typed::Equals(*this, Col::WG3, Variant(workgroup[2])) + ")",
      FieldName(Col::STARTTIME), list);
}

}  // namespace korvane
