// Custom edits: the destination edit's field values (seeding by edit type,
// the text form of each field's value, descriptions), the recipe's arrays
// and the built-in recipes of the list.
#include "system/config/custom_edits_classes.h"

#include <algorithm>
#include <span>

#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/text/float_format.h"
#include "foundation/text/locale_settings.h"
#include "foundation/time/date_text.h"
#include "foundation/time/hours_text.h"
#include "foundation/workgroups/workgroup.h"
#include "foundation/tables/configuration_sheets.h"
#include "system/config/array_ops.h"
#include "system/config/value_text.h"

namespace korvane {

namespace {

// Source modes of a destination field: n >= 0 is prompt n.
constexpr std::int32_t kDefaultMode = -1;
constexpr std::int32_t kFixedMode = -2;

// ---- the value of each destination field, kept as text ----

enum class ValueKind { Date, Time, Real, Minutes, Workgroup, Integer };

ValueKind KindOf(std::int32_t fieldId) {
  switch (fieldId) {
    case 1: return ValueKind::Date;
    case 2: return ValueKind::Time;
    case 5:
    case 7: return ValueKind::Real;
    case 6: return ValueKind::Minutes;
    case 8:
    case 12: return ValueKind::Workgroup;
    default: return ValueKind::Integer;
  }
}

const std::string& EmptyWorkgroupText() {
  static const std::string text = WorkgroupToText(TWorkgroupLevels{}, WorkgroupLevelCount);
  return text;
}

TDateTime FallbackDate() { return EncodeDate(1980, 1, 1); }
constexpr TDateTime kFallbackTime = 8.0 / 24.0;

bool IsText(const Variant& value) { return value.Type() == VarType::String; }

// A variant's number, false when it has none.
template <typename T, typename Convert>
bool NumberOf(const Variant& value, T& out, Convert convert) {
  try {
    out = convert(value);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

std::string DateText(TDateTime date) {
  const std::string text = DateFormat(date);
  return text == "Error" ? DateFormat(FallbackDate()) : text;
}

/// The text a field's value is stored as; what does not convert gives the
/// field's fallback.
std::string ValueToText(std::int32_t fieldId, const Variant& value) {
  switch (KindOf(fieldId)) {
    case ValueKind::Date: {
      TDateTime date = FallbackDate();
      if (IsText(value)) {
        if (!config::ReadDate(value.AsString(), date)) date = FallbackDate();
      } else if (!NumberOf(value, date, [](const Variant& v) { return v.AsDouble(); })) {
        date = FallbackDate();
      }
      return DateText(date);
    }
    case ValueKind::Time: {
      TDateTime time = kFallbackTime;
      if (IsText(value)) {
        if (!config::ReadTime(value.AsString(), time)) time = kFallbackTime;
      } else if (!NumberOf(value, time, [](const Variant& v) { return v.AsDouble(); })) {
        time = kFallbackTime;
      }
      return TimeFormat(TimeOf(time));
    }
    case ValueKind::Real: {
      double number = 1;
      const bool read = IsText(value) ? config::ReadReal(value.AsString(), number)
                                      : NumberOf(value, number, [](const Variant& v) { return v.AsDouble(); });
      return config::RealText(read ? number : 1);
    }
    case ValueKind::Minutes: {
      std::int32_t minutes = 0;
      if (IsText(value)) minutes = TimeTextToMinutes(value.AsString());
      else if (!NumberOf(value, minutes, [](const Variant& v) { return v.AsInteger(); })) minutes = 0;
      return MinutesToHoursMinutesText(minutes);
    }
    case ValueKind::Workgroup:
      return IsText(value) ? value.AsString() : EmptyWorkgroupText();
    case ValueKind::Integer: {
      std::int32_t number = 0;
      const bool read = IsText(value) ? config::ReadInteger(value.AsString(), number)
                                      : NumberOf(value, number, [](const Variant& v) { return v.AsInteger(); });
      return std::to_string(read ? number : 0);
    }
  }
  return {};
}

/// The value a stored text loads as.
Variant TextToValue(std::int32_t fieldId, const std::string& text) {
  switch (KindOf(fieldId)) {
    case ValueKind::Date: {
      TDateTime date = 0;
      return Variant(config::ReadDate(text, date) ? date : FallbackDate());
    }
    case ValueKind::Time: {
      TDateTime time = 0;
      return Variant(config::ReadTime(text, time) ? TimeOf(time) : kFallbackTime);
    }
    case ValueKind::Real: {
      double number = 0;
      return config::ReadReal(text, number) ? Variant(number) : Variant(std::int32_t{0});
    }
    case ValueKind::Minutes:
      return Variant(TimeTextToMinutes(text));
    case ValueKind::Workgroup: {
      TWorkgroupLevels levels{};
      TextToWorkgroup(text, TWorkgroupLevels{}, levels);
      return Variant(WorkgroupToText(levels, WorkgroupLevelCount));
    }
    case ValueKind::Integer: {
      std::int32_t number = 0;
      return Variant(config::ReadInteger(text, number) ? number : 0);
    }
  }
  return {};
}

/// A fixed value as the definition dialog shows it.
bool DescribeFixed(std::int32_t fieldId, const Variant& value, std::string& text) {
  const auto integer = [&] {
    std::int32_t number = 0;
    if (IsText(value)) config::ReadInteger(value.AsString(), number);
    else NumberOf(value, number, [](const Variant& v) { return v.AsInteger(); });
    return number;
  };
  switch (fieldId) {
    case 1:
    case 2:
    case 6:
      // The date, time and duration as they are stored.
      text = ValueToText(fieldId, value);
      return true;
    case 3: text = Format("Reason Code %d", integer()); return true;
    case 4:
    case 11: text = Format("Pay Des %d", integer()); return true;
    case 5:
    case 7: {
      double number = 0;
      if (IsText(value)) config::ReadReal(value.AsString(), number);
      else NumberOf(value, number, [](const Variant& v) { return v.AsDouble(); });
      if (!FloatToText(number, FloatFormat::Fixed, 7, 4, *CurrentLocale(), text)) text = "Error";
      return true;
    }
    case 8:
    case 12: text = IsText(value) ? value.AsString() : EmptyWorkgroupText(); return true;
    case 9: text = Format("Special Edit Type %d", integer()); return true;
    case 10: text = Format("Apply Using %d", integer()); return true;
    case 13: text = Format("Station %d", integer()); return true;
    case 14: text = Format("Transaction Type %d", integer()); return true;
    case 15:
    case 16: text = Format("%d", integer()); return true;
    default: return false;
  }
}

// ---- seeding by edit type ----

enum class SeedKind { Default, Fixed, EmptyWorkgroup };
struct Seed {
  std::int32_t field;
  SeedKind kind;
  std::int32_t value;
};
constexpr Seed D(std::int32_t field) { return {field, SeedKind::Default, 0}; }
constexpr Seed F(std::int32_t field, std::int32_t value) { return {field, SeedKind::Fixed, value}; }
constexpr Seed W(std::int32_t field) { return {field, SeedKind::EmptyWorkgroup, 0}; }

struct Seeding {
  std::int32_t first, last;  // the edit types served
  std::span<const Seed> seeds;
};

constexpr Seed kPunchAdd[] = {D(1), D(2), D(13), D(14), F(3, 0)};
constexpr Seed kPunchRemove[] = {D(1), D(2), F(3, 0)};
constexpr Seed kCredit[] = {D(1), D(2), F(4, 1), W(8), F(6, 480), D(5), D(7), F(3, 0)};
constexpr Seed kHours[] = {D(1), D(2), F(6, 480), F(3, 0)};
constexpr Seed kSpecial[] = {D(1), D(2), F(9, 0), F(3, 0)};
constexpr Seed k101[] = {D(1), D(2), W(8), F(10, 0), F(3, 0)};
constexpr Seed k102[] = {D(1), D(2), D(5), F(10, 0), F(3, 0)};
constexpr Seed k103[] = {D(1), D(2), F(4, 1), F(10, 0), F(3, 0)};
constexpr Seed k109[] = {D(1), D(2), F(11, 1), W(12), F(4, 1), W(8), F(6, 480), F(10, 0), F(3, 0)};
constexpr Seed k113[] = {D(1), D(2), F(11, 1), F(4, 1), F(6, 480), F(10, 0), F(3, 0)};
constexpr Seed k116[] = {D(1), D(2), W(12), W(8), F(6, 480), F(10, 0), F(3, 0)};
constexpr Seed k118[] = {D(1), D(2), F(15, 0), F(16, 0), F(3, 0)};

constexpr Seeding kSeedings[] = {
    {0, 0, kPunchAdd}, {1, 1, kPunchRemove}, {2, 3, kCredit},   {4, 5, kHours},     {6, 6, kSpecial},
    {101, 101, k101},  {102, 102, k102},     {103, 103, k103},  {109, 110, k109},   {113, 114, k113},
    {116, 117, k116},  {118, 118, k118},     {404, 404, kPunchRemove},
};

// ---- the built-in recipes ----

enum class Option { None, Date, Time, PayDes, Workgroup, Rate };
struct Prompt {
  std::int32_t fieldType;
  std::int32_t formula;
  Option option;
  std::int32_t optionValue;
  const char* defaultValue;
  std::int32_t destinationField;
};

constexpr Prompt kDate = {0, 1, Option::Date, 4, "1/1/1980", 1};
constexpr Prompt TimePrompt(std::int32_t option) { return {1, 1, Option::Time, option, "08:00", 2}; }
constexpr Prompt kReason = {3, 0, Option::None, 0, "0", 3};
constexpr Prompt kHourlyPayDes = {2, 0, Option::PayDes, 6, "1", 4};
constexpr Prompt kBenefitPayDes = {2, 0, Option::PayDes, 2, "1", 4};
constexpr Prompt kDollarPayDes = {2, 0, Option::PayDes, 7, "1", 4};
constexpr Prompt kFromPayDes = {15, 0, Option::None, 0, "1", 11};
constexpr Prompt kHoursPrompt = {5, 0, Option::None, 0, "8:00", 6};
constexpr Prompt kWorkgroup = {7, 0, Option::Workgroup, 0, "0-0-0-0-0-0-0", 8};
constexpr Prompt kFromWorkgroup = {17, 0, Option::Workgroup, 0, "0-0-0-0-0-0-0", 12};
constexpr Prompt kRate = {4, 1, Option::Rate, 0, "0.00", 5};
constexpr Prompt kDollars = {6, 0, Option::None, 0, "0.00", 7};
constexpr Prompt kEnable = {18, 0, Option::None, 0, "0", 15};
constexpr Prompt kDisable = {19, 0, Option::None, 0, "0", 16};

constexpr Prompt kMissingPunch[] = {kDate, TimePrompt(0), kReason};
constexpr Prompt kRemovePunch[] = {kDate, TimePrompt(1), kReason};
constexpr Prompt kCreditHours[] = {kDate, TimePrompt(1), kHoursPrompt, kHourlyPayDes, kWorkgroup, kRate, kReason};
constexpr Prompt kCreditDollars[] = {kDate, TimePrompt(1), kDollarPayDes, kWorkgroup, kDollars, kReason};
constexpr Prompt kBenefit[] = {kDate, kHoursPrompt, kBenefitPayDes, kRate, kReason};
constexpr Prompt kWorkgroupTransfer[] = {kFromWorkgroup, kDate, kWorkgroup, kHoursPrompt, kReason};
constexpr Prompt kPayDesTransfer[] = {kFromPayDes, kDate, kHourlyPayDes, kHoursPrompt, kReason};
constexpr Prompt kEnablePremium[] = {kDate, TimePrompt(1), kEnable, kReason};
constexpr Prompt kDisablePremium[] = {kDate, TimePrompt(1), kDisable, kReason};

struct Recipe {
  const char* caption;
  std::int32_t editType;
  std::span<const Prompt> prompts;
  std::int32_t allowedActivities;
};

// Kinds 1 to 9.
constexpr Recipe kRecipes[] = {
    {"Add a Missing Punch", 0, kMissingPunch, 0},
    {"Remove a Punch Transaction", 1, kRemovePunch, 8},
    {"Credit/Debit Hours", 2, kCreditHours, 10},
    {"Credit/Debit Dollars", 2, kCreditDollars, 8},
    {"Charge Benefit Time", 2, kBenefit, 2},
    {"Single Day Workgroup Block Hours Transfer", 116, kWorkgroupTransfer, 0},
    {"Single Day Pay Des Block Hours Transfer", 114, kPayDesTransfer, 0},
    {"Enable Premium Eligibility", 118, kEnablePremium, 8},
    {"Disable Premium Eligibility", 118, kDisablePremium, 8},
};

void SetOption(IQelCustomEditSourceField& field, Option option, std::int32_t value) {
  switch (option) {
    case Option::Date: field.SetDefaultDateSelOptions(value); break;
    case Option::Time: field.SetDefaultTimeSelOptions(value); break;
    case Option::PayDes: field.SetSourcePayDesOptions(value); break;
    case Option::Workgroup: field.SetWorkgroupSelOptions(value); break;
    case Option::Rate: field.SetDefaultRateSelOptions(value); break;
    case Option::None: break;
  }
}

}  // namespace

// ---- destination edit ----

std::size_t TQelCustomEditDestinationEdit::FieldIndex(std::int32_t fieldId) {
  const std::int32_t at = config::IndexOfValue(fieldIds_, fieldId);
  if (at < 0) throw Exception(Format("No Field with ID %d Present", fieldId));
  return static_cast<std::size_t>(at);
}

std::size_t TQelCustomEditDestinationEdit::CheckedIndex(std::int32_t index, const char* operation) {
  config::CheckArrayIndex(fieldIds_, index, operation);
  return static_cast<std::size_t>(index);
}

void TQelCustomEditDestinationEdit::SetEditType(std::int32_t editType) {
  state_.SetInt(0, editType);
  const auto seeding = std::find_if(std::begin(kSeedings), std::end(kSeedings),
                                    [&](const Seeding& s) { return s.first <= editType && editType <= s.last; });
  if (seeding == std::end(kSeedings)) return;
  for (const Seed& seed : seeding->seeds) {
    switch (seed.kind) {
      case SeedKind::Default: SetFieldDefault(seed.field); break;
      case SeedKind::Fixed: SetFieldFixedValue(seed.field, Variant(seed.value)); break;
      case SeedKind::EmptyWorkgroup: SetFieldFixedValue(seed.field, Variant(EmptyWorkgroupText())); break;
    }
  }
}

void TQelCustomEditDestinationEdit::SetField(std::int32_t fieldId, std::int32_t sourceMode, const Variant& value) {
  const std::int32_t at = config::IndexOfValue(fieldIds_, fieldId);
  if (at >= 0) {
    sourceModes_[static_cast<std::size_t>(at)] = sourceMode;
    values_[static_cast<std::size_t>(at)] = value;
    return;
  }
  fieldIds_.push_back(fieldId);
  sourceModes_.push_back(sourceMode);
  values_.push_back(value);
}

void TQelCustomEditDestinationEdit::GetFieldValue(std::int32_t fieldId, Variant& value) {
  value = values_[FieldIndex(fieldId)];
}

void TQelCustomEditDestinationEdit::SetFieldSourceMode(std::int32_t fieldId, std::int32_t sourceMode) {
  SetField(fieldId, sourceMode, Variant(std::int32_t{0}));
}

void TQelCustomEditDestinationEdit::SetFieldFixedValue(std::int32_t fieldId, const Variant& value) {
  SetField(fieldId, kFixedMode, value);
}

void TQelCustomEditDestinationEdit::SetFieldDefault(std::int32_t fieldId) {
  SetField(fieldId, kDefaultMode, Variant(std::int32_t{0}));
}

void TQelCustomEditDestinationEdit::SetFieldValueAt(std::int32_t index, const Variant& value) {
  values_[CheckedIndex(index, "SetFieldValueAt")] = value;
}

void TQelCustomEditDestinationEdit::SetFieldSourceModeAt(std::int32_t index, std::int32_t sourceMode) {
  sourceModes_[CheckedIndex(index, "SetFieldSourceModeAt")] = sourceMode;
}

void TQelCustomEditDestinationEdit::GetFieldValueAt(std::int32_t index, Variant& value) {
  value = values_[CheckedIndex(index, "GetFieldValueAt")];
}

void TQelCustomEditDestinationEdit::DescribeField(std::int32_t fieldId, std::string& text) {
  const std::size_t at = FieldIndex(fieldId);
  const std::int32_t mode = sourceModes_[at];
  if (mode == kDefaultMode) text = "Default";
  else if (mode >= 0) text = Format("Prompt Field #%d", mode + 1);
  else if (mode == kFixedMode) DescribeFixed(fieldId, values_[at], text);
}

std::int32_t TQelCustomEditDestinationEdit::GetFieldCount() { return static_cast<std::int32_t>(fieldIds_.size()); }

void TQelCustomEditDestinationEdit::GetFieldAt(std::int32_t index, std::int32_t& fieldId, std::int32_t& sourceMode,
                                               Variant& value) {
  const std::size_t at = CheckedIndex(index, "GetFieldAt");
  fieldId = fieldIds_[at];
  sourceMode = sourceModes_[at];
  value = values_[at];
}

void TQelCustomEditDestinationEdit::AfterLoad(const std::shared_ptr<IDataRegistryMultiValue>& bag) {
  fieldIds_.clear();
  sourceModes_.clear();
  values_.clear();
  const config::BagPtr held = bag ? bag : config::NewBag();
  IDataRegistryMultiValue& owner = *held;
  std::uint32_t raw = 0;
  owner.ReadDWORD("FieldValuesCount", 0, raw);
  for (const std::int64_t i : config::PresentItemIndexes(owner, "FieldValue", "", static_cast<std::int32_t>(raw))) {
    config::BagPtr nested;
    if (!owner.ReadMultiValue(config::ItemName("FieldValue", i, ""), nested) || !nested) continue;
    std::uint32_t fieldId = 0, sourceMode = 0;
    nested->ReadDWORD("FieldID", 0, fieldId);
    nested->ReadDWORD("SourceMode", 0, sourceMode);
    std::string text;
    nested->ReadString("Value", "", 261, text);
    fieldIds_.push_back(static_cast<std::int32_t>(fieldId));
    sourceModes_.push_back(static_cast<std::int32_t>(sourceMode));
    values_.push_back(TextToValue(static_cast<std::int32_t>(fieldId), text));
  }
}

void TQelCustomEditDestinationEdit::AfterStore(IDataRegistryMultiValue& bag) const {
  for (std::size_t i = 0; i < fieldIds_.size(); ++i) {
    const config::BagPtr nested = config::NewBag();
    config::CheckWrite(*nested, nested->WriteDWORD("FieldID", static_cast<std::uint32_t>(fieldIds_[i])), "FieldID");
    config::CheckWrite(*nested, nested->WriteDWORD("SourceMode", static_cast<std::uint32_t>(sourceModes_[i])),
                       "SourceMode");
    config::CheckWrite(*nested, nested->WriteString("Value", ValueToText(fieldIds_[i], values_[i])), "Value");
    const std::string name = config::ItemName("FieldValue", static_cast<std::int64_t>(i), "");
    config::CheckWrite(bag, bag.WriteMultiValue(name, nested), name.c_str());
  }
  config::CheckWrite(bag, bag.WriteDWORD("FieldValuesCount", static_cast<std::uint32_t>(fieldIds_.size())),
                     "FieldValuesCount");
}

// ---- recipe ----

std::int32_t TQelCustomEdit::GetSourceFieldCount() { return static_cast<std::int32_t>(SourceFieldsArray().size()); }

void TQelCustomEdit::GetSourceField(std::int32_t index, std::shared_ptr<IQelCustomEditSourceField>& field) {
  field = config::ArrayItemAs<IQelCustomEditSourceField>(SourceFieldsArray(), index, "GetSourceField");
}

void TQelCustomEdit::SetSourceField(std::int32_t index, const std::shared_ptr<IQelCustomEditSourceField>& field) {
  config::ArrayAt(SourceFieldsArray(), index, "SetSourceField") = field;
}

void TQelCustomEdit::AddSourceField(const std::shared_ptr<IQelCustomEditSourceField>& field) {
  SourceFieldsArray().push_back(field);
}

void TQelCustomEdit::CreateSourceField(const std::shared_ptr<IDataRegistryMultiValue>& bag,
                                       std::shared_ptr<IQelCustomEditSourceField>& field) {
  field = IntfCast<IQelCustomEditSourceField>(state_.CreateArrayItem(0, bag));
}

// Removing a prompt would leave later links on the wrong prompt or past the
// end: links to the removed prompt fall back to the default, later ones move
// down with their prompts.
void TQelCustomEdit::DeleteSourceField(std::int32_t index) {
  auto& prompts = SourceFieldsArray();
  if (prompts.empty()) return;
  const std::int32_t removed = std::min(index, static_cast<std::int32_t>(prompts.size()) - 1);
  config::DeleteOrLast(prompts, index, "DeleteSourceField");
  for (const auto& item : DestinationEditsArray()) {
    const auto edit = std::dynamic_pointer_cast<IQelCustomEditDestinationEdit>(item);
    if (!edit) continue;
    for (std::int32_t i = 0; i < edit->GetFieldCount(); ++i) {
      std::int32_t fieldId = 0, mode = 0;
      Variant value;
      edit->GetFieldAt(i, fieldId, mode, value);
      if (mode == removed) {
        edit->SetFieldSourceModeAt(i, kDefaultMode);
        edit->SetFieldValueAt(i, Variant(std::int32_t{0}));
      } else if (mode > removed) {
        edit->SetFieldSourceModeAt(i, mode - 1);
      }
    }
  }
}

std::int32_t TQelCustomEdit::GetDestinationEditCount() {
  return static_cast<std::int32_t>(DestinationEditsArray().size());
}

void TQelCustomEdit::GetDestinationEdit(std::int32_t index, std::shared_ptr<IQelCustomEditDestinationEdit>& edit) {
  edit = config::ArrayItemAs<IQelCustomEditDestinationEdit>(DestinationEditsArray(), index, "GetDestinationEdit");
}

void TQelCustomEdit::AddDestinationEdit(const std::shared_ptr<IQelCustomEditDestinationEdit>& edit) {
  DestinationEditsArray().push_back(edit);
}

void TQelCustomEdit::CreateDestinationEdit(const std::shared_ptr<IDataRegistryMultiValue>& bag,
                                           std::shared_ptr<IQelCustomEditDestinationEdit>& edit) {
  edit = IntfCast<IQelCustomEditDestinationEdit>(state_.CreateArrayItem(1, bag));
}

void TQelCustomEdit::DeleteDestinationEdit(std::int32_t index) {
  config::DeleteOrLast(DestinationEditsArray(), index, "DeleteDestinationEdit");
}

std::int32_t TQelCustomEdit::GetUserGroupCount() { return static_cast<std::int32_t>(UserGroupsArray().size()); }

void TQelCustomEdit::SetUserGroupCount(std::int32_t count) {
  config::ResizeArray(UserGroupsArray(), count, "SetUserGroupCount");
}

std::int32_t TQelCustomEdit::GetUserGroup(std::int32_t index) {
  return config::ArrayAt(UserGroupsArray(), index, "GetUserGroup");
}

void TQelCustomEdit::SetUserGroup(std::int32_t index, std::int32_t number) {
  config::ArrayAt(UserGroupsArray(), index, "SetUserGroup") = number;
}

void TQelCustomEdit::AddUserGroup(std::int32_t number) { UserGroupsArray().push_back(number); }

bool TQelCustomEdit::HasUserGroup(std::int32_t number) { return config::IndexOfValue(UserGroupsArray(), number) >= 0; }

// ---- list ----

void TQelCustomEdits::Delete(std::int32_t index) {
  if (state_.Count() > 0) state_.Delete(index);  // past the end: the last; an empty list stays as it is
}

void TQelCustomEdits::AddTemplate(std::int32_t kind) {
  std::shared_ptr<IQelCustomEdit> recipe;
  CreateItem(nullptr, recipe);
  std::shared_ptr<IQelCustomEditDestinationEdit> edit;
  recipe->CreateDestinationEdit(nullptr, edit);
  recipe->AddDestinationEdit(edit);
  if (kind < 1 || kind > static_cast<std::int32_t>(std::size(kRecipes))) {
    Add(recipe);  // no caption, no prompts, an edit of type 0 without fields
    return;
  }
  const Recipe& r = kRecipes[kind - 1];
  recipe->SetCaption(r.caption);
  recipe->SetHint(std::string(r.caption) + " (Hint)");
  recipe->SetMemoNotes(std::string(r.caption) + " (Instructions)");
  recipe->SetImageIndex(GetCount());
  recipe->SetAllowedActivities(r.allowedActivities);
  edit->SetEditType(r.editType);
  for (const Prompt& p : r.prompts) {
    std::shared_ptr<IQelCustomEditSourceField> field;
    recipe->CreateSourceField(nullptr, field);
    field->SetCaption(tables::TCustomFieldPromptCaptionRec.Text(p.fieldType));
    field->SetFieldType(p.fieldType);
    field->SetFieldDefaultValueFormula(p.formula);
    SetOption(*field, p.option, p.optionValue);
    field->SetDefaultValue(p.defaultValue);
    recipe->AddSourceField(field);
    edit->SetField(p.destinationField, recipe->GetSourceFieldCount() - 1, Variant(std::int32_t{0}));
  }
  Add(recipe);
}

}  // namespace korvane
