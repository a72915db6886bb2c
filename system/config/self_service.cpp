// Employee self-service beyond plain entries: the profile's text look-ups,
// the mobile operations' look-ups and ordering, the default review tiles and
// personal-information sections, and the field look-ups.
#include "system/config/self_service_classes.h"

#include <array>
#include <string>

#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/text/text.h"
#include "system/config/list_search.h"
#include "system/config/review_tiles.h"
#include "system/config/tagged_contents_intf.h"

namespace korvane {

namespace {

// ---- the profile's display texts ------------------------------------------

struct TaggedText {
  std::int32_t tag;
  const char* text;
};

/// The tab labels of the self-service pages, by prompt number.
constexpr std::array<TaggedText, 12> kPromptTexts = {{
    {0, "Time Card"}, {1, "Worksheet"}, {2, "Tasksheet"}, {3, "Timesheet"}, {4, "Allocation"},
    {5, "Activity"}, {6, "Schedules"}, {7, "Personal"}, {8, "Benefits"}, {9, "Archives"},
    {10, "Messages"}, {11, "Leave Req."},
}};

/// The templates of leave-request descriptions and mails (their spelling is data).
constexpr std::array<TaggedText, 25> kLeaveRequestTexts = {{
    {0, "{empname} Request {hours} {benefitname} Time Off on {mindate}"},
    {1, "{empname} Request {hours} {benefitname} Time Off on {mindate}"},
    {2, "{empname} Request Day Off {benefitname} on {mindate}"},
    {3, "{empname} Request Time Off {benefitname} from {mindate} to {maxdate}"},
    {4, "{empname} Request Leave from {mindate} to {maxdate}"},
    {5, "{empname} has requested time off."},
    {6, "{leavetypedescr}{cr}{lf}{cr}{lf}{comments}{cr}{lf}{cr}{lf}Please access the Korvane System to approve or "
        "deny this request.  For additional information contact {empname} at {empemail}.{linkback}"},
    {7, "{empname} Request to cancel Leave on {mindate}"},
    {8, "{empname} wishes to cancel previously approved leave on {mindate}."},
    {9, "{leavetypedescr}{cr}{lf} {cr}{lf}{comments}{cr}{lf} {cr}{lf}Please access the Korvane System to approve or "
        "deny this request.  For additional information contact {empname} at {empemail}.{linkback}"},
    {23, "{empname} has removed a pending leave on {mindate}."},
    {24, "{leavetypedescr}{cr}{lf} {cr}{lf}has been removed by {empname} at {empemail}.{linkback}"},
    {10, "{cr}{lf}{cr}{lf}{comments}{cr}{lf}{cr}{lf}Request for time off was made on {requestdate}.{cr}{lf}"
         "{leavetypedescr}{cr}{lf}Using banked {benefitname} time.  Balance is currently {benefitbalance}. {cr}{lf}"},
    {11, "A change has been made to your leave request..."},
    {12, ""},
    {13, "The following Leave Request has been removed from the system."},
    {14, "Your leave request has been removed from the system.{cr}{lf} {cr}{lf}{leavetypedescr}"},
    {15, "Your leave request has been approved..."},
    {16, "The following Leave Request has been approved.{cr}{lf} {cr}{lf}{leavetypedescr}{cr}{lf} {cr}{lf}{comments}"},
    {17, "We are unable to accommodate your leave request..."},
    {18, "{leavetypedescr}{cr}{lf} {cr}{lf}{comments}"},
    {19, "Request to cancel leave has been approved..."},
    {20, "Previously approved Leave has been cancelled.{cr}{lf} {cr}{lf}{leavetypedescr}{cr}{lf} {cr}{lf}{comments}"},
    {21, "We are unable to accommodate your leave change..."},
    {22, "Previously approved Leave will remain in place.{cr}{lf} {cr}{lf}{leavetypedescr}{cr}{lf} {cr}{lf}{comments}"},
}};

/// The profile's replacement when it holds one (even an empty one), else the
/// table's text, else "?<tag>".
template <std::size_t N>
std::string ReplacedText(const std::shared_ptr<IQelTaggedContents>& replacements,
                         const std::array<TaggedText, N>& table, std::int32_t tag) {
  if (replacements) {
    const std::int32_t index = replacements->IndexOfTag(tag);
    if (index >= 0) {
      std::shared_ptr<IQelTaggedContent> entry;
      replacements->GetItem(index, entry);
      if (entry) return entry->GetContent();
    }
  }
  for (const TaggedText& row : table)
    if (row.tag == tag) return row.text;
  return Format("?%d", tag);
}

// ---- review tiles and personal-information fields ---------------------------

/// Texts of a new tile by data entity 0 to 6.
constexpr std::array<config::TileTexts, 7> kTileTexts = {{
    {"External Content", "", ""},
    {"Punches", "Time Card", "compass"},
    {"Schedules", "Work Schedules", "clock"},
    {"Hours", "Period Hours", "clock"},
    {"Benefit Balances", "Benefit Bank Activity", "clock"},
    {"Leave Requests", "Status of My Leave Requests", "calendar"},
    {"Leave Behind", "Leave Behind", "calendar"},
}};

struct SectionRow {
  std::int32_t id;
  const char* caption;
};

constexpr std::array<SectionRow, 5> kPersInfoSections = {{
    {2, "Personal"}, {1, "General"}, {3, "Private"}, {4, "Assignments"}, {0, "Custom"},
}};

struct FieldRow {
  std::int32_t id;
  const char* caption;
  std::int32_t section;
  std::int32_t editing;
};

constexpr std::array<FieldRow, 16> kPersInfoFields = {{
    {0, "Last Name", 1, 1},         {1, "First Name", 1, 1},        {2, "Middle Initital", 1, 1},
    {3, "ID Number", 1, 0},         {4, "Badge Number", 1, 0},      {6, "Primary Phone", 2, 1},
    {7, "Secondary Phone", 2, 1},   {8, "Email Address", 2, 1},     {15, "Mobile Device", 2, 0},
    {5, "Date of Hire", 3, 0},      {12, "Birthdate", 3, 0},        {13, "Avg. Weekly Hrs.", 3, 0},
    {14, "Home Workgroup", 4, 0},   {9, "Pay Class", 4, 0},         {10, "Clock Group", 4, 0},
    {11, "Schedule Pattern", 4, 0},
}};

// ---- mobile operations -----------------------------------------------------

template <typename Item, typename List>
std::int32_t IndexOfGuidIn(List& list, std::string_view guid) {
  return config::IndexWhere<Item>(list, [&](Item& item) { return item.GetGUID() == guid; });
}

template <typename Item, typename List>
std::string CaptionOfGuidIn(List& list, std::string_view guid) {
  const auto item = config::FirstWhere<Item>(list, [&](Item& i) { return i.GetGUID() == guid; });
  return item ? item->GetCaption() : std::string();
}

/// A stable exchange sort of the operations by the key, as MoveDown would do it.
template <typename Key>
void ExchangeSort(config::State& state, Key&& key) {
  auto& items = state.Items();
  const std::size_t count = items.size();
  if (count < 2) return;
  for (std::size_t pass = 0; pass + 1 < count; ++pass)
    for (std::size_t i = 0; i + 1 < count; ++i)
      if (key(items[i]) > key(items[i + 1])) state.MoveDown(static_cast<std::int32_t>(i));
}

IQelESSMOperation& Operation(const std::shared_ptr<IQelConfigObject>& item) {
  auto* operation = dynamic_cast<IQelESSMOperation*>(item.get());
  if (!operation) throw ERangeError("Empty slot in TQelESSMOperations");
  return *operation;
}

}  // namespace

// ---- TQelESS2Profile ---------------------------------------------------------

void TQelESS2Profile::GetPromptText(std::int32_t tag, std::string& text) {
  text = ReplacedText(GetESSPrompts(), kPromptTexts, tag);
}

void TQelESS2Profile::GetRTOText(std::int32_t tag, std::string& text) {
  text = ReplacedText(GetESSRTOTexts(), kLeaveRequestTexts, tag);
}

// ---- TQelESSMEmpActions / TQelESSMOperations --------------------------------

std::int32_t TQelESSMEmpActions::IndexOfGUID(std::string_view guid) {
  return IndexOfGuidIn<IQelESSMEmpAction>(*this, guid);
}

void TQelESSMEmpActions::GetCaptionOfGUID(std::string_view guid, std::string& caption) {
  caption = CaptionOfGuidIn<IQelESSMEmpAction>(*this, guid);
}

std::int32_t TQelESSMOperations::IndexOfGUID(std::string_view guid) {
  return IndexOfGuidIn<IQelESSMOperation>(*this, guid);
}

void TQelESSMOperations::GetCaptionOfGUID(std::string_view guid, std::string& caption) {
  caption = CaptionOfGuidIn<IQelESSMOperation>(*this, guid);
}

void TQelESSMOperations::SortByGroup() {
  ExchangeSort(state_, [](const auto& item) { return Operation(item).GetGroup(); });
}

void TQelESSMOperations::SortByOrderID() {
  ExchangeSort(state_, [](const auto& item) {
    IQelESSMOperation& operation = Operation(item);
    return operation.GetGroupPosStr() + operation.GetPositionStr();
  });
}

void TQelESSMOperations::SetGroupOrderID(std::string_view group, std::int32_t number) {
  const std::string text = Format("%.2d", number);
  config::ForEach<IQelESSMOperation>(*this, [&](IQelESSMOperation& operation) {
    if (operation.GetGroup() == group) operation.SetGroupPosStr(text);
  });
}

void TQelESSMOperations::NumberOrderIDs(std::int32_t start) {
  // Each run of neighbours in one group takes the next group number, so a
  // group split into two runs gets two numbers; past 99 the three-digit
  // numbers sort as texts ("100" before "99").
  std::int32_t group = start;
  std::int32_t position = 1;
  std::string current;
  config::ForEach<IQelESSMOperation>(*this, [&](IQelESSMOperation& operation) {
    std::string name = operation.GetGroup();
    if (name != current) {
      ++group;
      position = 1;
      current = std::move(name);
    }
    operation.SetGroupPosStr(Format("%.2d", group));
    operation.SetPositionStr(Format("%.2d", position));
    ++position;
  });
}

void TQelESSMOperations::MoveGroupToTop(std::int32_t index) {
  const std::string group = Operation(state_.Item(index, "MoveGroupToTop")).GetGroup();
  NumberOrderIDs(1);
  SetGroupOrderID(group, 1);
  SortByOrderID();
}

// ---- TQelESS2EmpReviewTiles ---------------------------------------------------

void TQelESS2EmpReviewTiles::NewTile(std::int32_t dataEntity, std::shared_ptr<IQelESS2EmpReviewTile>& tile) {
  tile = config::CreateAs<IQelESS2EmpReviewTile>("ESS2EmpReviewTile", nullptr);
  config::SetTileTexts(*tile, dataEntity, kTileTexts);
}

void TQelESS2EmpReviewTiles::NewDefaultTile(std::int32_t dataEntity, std::shared_ptr<IQelESS2EmpReviewTile>& tile) {
  NewTile(dataEntity, tile);
  config::ApplyDefaultTile(*tile, dataEntity, config::ReviewTilePreset::SelfService);
}

void TQelESS2EmpReviewTiles::BuildDefaultTiles() { config::RebuildDefaultTiles<IQelESS2EmpReviewTile>(*this); }

// ---- data-capture and personal-information look-ups --------------------------

void TQelESS2AuxDataCapFields::GetCaptionOfFieldName(std::string_view fieldName, std::string& caption) {
  std::shared_ptr<IQelESS2AuxDataCapField> field;
  FindByFieldName(fieldName, field);
  caption = field ? field->GetCaption() : std::string();
}

void TQelESS2AuxDataCapFields::FindByFieldName(std::string_view fieldName,
                                               std::shared_ptr<IQelESS2AuxDataCapField>& field) {
  field = config::FirstWhere<IQelESS2AuxDataCapField>(
      *this, [&](IQelESS2AuxDataCapField& f) { return f.GetFieldName() == fieldName; });
}

std::int32_t TQelESS2AuxDataCapFields::IndexOfFieldNameIgnoreCase(std::string_view fieldName) {
  const std::string wanted = AsciiUpperCase(fieldName);
  return config::IndexWhere<IQelESS2AuxDataCapField>(
      *this, [&](IQelESS2AuxDataCapField& f) { return AsciiUpperCase(f.GetFieldName()) == wanted; });
}

void TQelESS2AuxDataCapFields::FindByFieldNameIgnoreCase(std::string_view fieldName,
                                                         std::shared_ptr<IQelESS2AuxDataCapField>& field) {
  field.reset();
  const std::int32_t index = IndexOfFieldNameIgnoreCase(fieldName);
  if (index >= 0) GetItem(index, field);
}

std::int32_t TQelESS2PersInfoFields::IndexOfFieldID(std::int32_t fieldId) {
  return config::IndexWhere<IQelESS2PersInfoField>(*this,
                                                   [&](IQelESS2PersInfoField& f) { return f.GetFieldID() == fieldId; });
}

void TQelESS2PersInfoFields::FindByFieldID(std::int32_t fieldId, std::shared_ptr<IQelESS2PersInfoField>& field) {
  field = config::FirstWhere<IQelESS2PersInfoField>(*this,
                                                    [&](IQelESS2PersInfoField& f) { return f.GetFieldID() == fieldId; });
}

std::int32_t TQelESS2PersInfoSections::IndexOfSectionID(std::int32_t sectionId) {
  return config::IndexWhere<IQelESS2PersInfoSection>(
      *this, [&](IQelESS2PersInfoSection& s) { return s.GetSectionID() == sectionId; });
}

void TQelESS2PersInfoSections::FindBySectionID(std::int32_t sectionId,
                                               std::shared_ptr<IQelESS2PersInfoSection>& section) {
  section = config::FirstWhere<IQelESS2PersInfoSection>(
      *this, [&](IQelESS2PersInfoSection& s) { return s.GetSectionID() == sectionId; });
}

void TQelESS2PersInfoSections::BuildDefaultSections() {
  SetCount(0);
  for (const SectionRow& row : kPersInfoSections) {
    auto section = config::CreateAs<IQelESS2PersInfoSection>("ESS2PersInfoSection", nullptr);
    section->SetSectionID(row.id);
    section->SetCaption(row.caption);
    const auto fields = section->GetESS2PersInfoFields();
    for (const FieldRow& field : kPersInfoFields) {
      if (field.section != row.id) continue;
      auto item = config::CreateAs<IQelESS2PersInfoField>("ESS2PersInfoField", nullptr);
      item->SetFieldID(field.id);
      // The three name fields are offered read-only by default.
      item->SetEditing(field.id < 3 ? 0 : field.editing);
      item->SetCaption(field.caption);
      fields->Add(item);
    }
    if (fields->Count() > 0) Add(section);
  }
}

}  // namespace korvane
