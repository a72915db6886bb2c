// Custom edits: seeding by edit type, the text form of field values under
// the locale snapshot, descriptions, the built-in recipes and the prompt
// links that follow a removed prompt.
#include "foundation/core/exception.h"
#include "foundation/core/variant.h"
#include "foundation/tests/text_form_locales.h"
#include "foundation/text/locale_settings.h"
#include "system/config/custom_edits_intf.h"
#include "system/config/tests/config_test_support.h"

namespace korvane {
namespace {

using config::BagPtr;
using config::NewBag;
using testing::Make;
using testing::Nested;
using testing::Stored;

using Edit = std::shared_ptr<IQelCustomEditDestinationEdit>;

struct Field {
  std::int32_t id, mode;
  Variant value;
  friend bool operator==(const Field&, const Field&) = default;
};

std::vector<Field> FieldsOf(IQelCustomEditDestinationEdit& edit) {
  std::vector<Field> fields;
  for (std::int32_t i = 0; i < edit.GetFieldCount(); ++i) {
    Field f{0, 0, {}};
    edit.GetFieldAt(i, f.id, f.mode, f.value);
    fields.push_back(f);
  }
  return fields;
}

Variant I(std::int32_t v) { return Variant(v); }
const Variant kW = Variant("0-0-0-0-0-0-0");

TEST(CustomEdits, EditTypesSeedTheirFields) {
  struct Case {
    std::int32_t editType;
    bool holdsField6;
    std::vector<Field> expected;
  };
  const Case cases[] = {
      {2, false,
       {{1, -1, I(0)}, {2, -1, I(0)}, {4, -2, I(1)}, {8, -2, kW}, {6, -2, I(480)}, {5, -1, I(0)}, {7, -1, I(0)},
        {3, -2, I(0)}}},
      {1, true, {{6, 3, I(7)}, {1, -1, I(0)}, {2, -1, I(0)}, {3, -2, I(0)}}},
      {118, false, {{1, -1, I(0)}, {2, -1, I(0)}, {15, -2, I(0)}, {16, -2, I(0)}, {3, -2, I(0)}}},
      {404, false, {{1, -1, I(0)}, {2, -1, I(0)}, {3, -2, I(0)}}},
      {7, false, {}},
  };
  for (const Case& c : cases) {
    const auto edit = Make<IQelCustomEditDestinationEdit>(GetCustomEditDestinationEditObj);
    if (c.holdsField6) edit->SetField(6, 3, I(7));
    edit->SetEditType(c.editType);
    EXPECT_EQ(edit->GetEditType(), c.editType);
    EXPECT_EQ(FieldsOf(*edit), c.expected) << "edit type " << c.editType;
  }
}

/// An edit loaded from one stored field value.
Edit Loaded(std::int32_t fieldId, const char* text) {
  BagPtr value = NewBag();
  value->WriteDWORD("FieldID", static_cast<std::uint32_t>(fieldId));
  value->WriteDWORD("SourceMode", static_cast<std::uint32_t>(-2));
  value->WriteString("Value", text);
  BagPtr bag = NewBag();
  bag->WriteDWORD("FieldValuesCount", 2);  // the second is missing and skipped
  bag->WriteMultiValue("FieldValue0", value);
  return Make<IQelCustomEditDestinationEdit>(GetCustomEditDestinationEditObj, bag);
}

std::string StoredText(IQelCustomEditDestinationEdit& edit) {
  std::string text;
  Nested(Stored(edit), "FieldValue0")->ReadString("Value", "", 261, text);
  return text;
}

TEST(CustomEdits, FieldValuesTravelAsText) {
  struct Case {
    bool dayMonth;
    std::int32_t field;
    const char* stored;
    Variant loaded;
    const char* storedAgain;
  };
  const Case cases[] = {
      {false, 1, "13/45/2001", Variant(EncodeDate(1980, 1, 1)), "1/1/1980"},
      {false, 1, "3/4/2020", Variant(EncodeDate(2020, 3, 4)), "3/4/2020"},
      {true, 1, "04.03.2020", Variant(EncodeDate(2020, 3, 4)), "04.03.2020"},
      {false, 2, "not a time", Variant(8.0 / 24), nullptr},
      {false, 6, "1:30", I(90), "1:30"},
      {false, 6, "-0:05", I(-5), "-0:05"},
      {false, 8, "3-5", Variant("3-5-0-0-0-0-0"), "3-5-0-0-0-0-0"},
      {false, 5, "2.5", Variant(2.5), "2.5"},
      {true, 5, "2,5", Variant(2.5), "2,5"},
      {true, 7, "2.5", Variant(2.5), "2,5"},
      {false, 7, "two", I(0), "0"},
      {false, 4, "12", I(12), "12"},
      {false, 4, "1x", I(0), "0"},
      {false, 40, "-3", I(-3), "-3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " in field " + std::to_string(c.field));
    ScopedLocale locale(c.dayMonth ? testing::DayMonthYear() : testing::UsEnglish());
    const Edit edit = Loaded(c.field, c.stored);
    Variant value;
    edit->GetFieldValue(c.field, value);
    EXPECT_EQ(value, c.loaded);
    if (c.storedAgain) {
      EXPECT_EQ(StoredText(*edit), c.storedAgain);
    }
  }
  // A time of day comes back as the time it was.
  const auto edit = Make<IQelCustomEditDestinationEdit>(GetCustomEditDestinationEditObj);
  edit->SetFieldFixedValue(2, Variant(EncodeDate(2020, 1, 2) + 14.5 / 24));
  Variant back;
  Make<IQelCustomEditDestinationEdit>(GetCustomEditDestinationEditObj, Stored(*edit))->GetFieldValue(2, back);
  EXPECT_NEAR(back.AsDouble(), 14.5 / 24, 1e-9);
}

TEST(CustomEdits, ADateStoredUnderOneDateOrderReadsAnotherDayUnderTheOther) {
  // The documented limit: field values are kept in the snapshot's date order.
  const auto edit = Make<IQelCustomEditDestinationEdit>(GetCustomEditDestinationEditObj);
  edit->SetFieldFixedValue(1, Variant(EncodeDate(2020, 3, 4)));
  const BagPtr bag = Stored(*edit);
  ScopedLocale dayMonth(testing::DayMonthYear());
  Variant value;
  Make<IQelCustomEditDestinationEdit>(GetCustomEditDestinationEditObj, bag)->GetFieldValue(1, value);
  EXPECT_EQ(value, Variant(EncodeDate(2020, 4, 3)));
}

TEST(CustomEdits, DescriptionsAndMissingFields) {
  const auto edit = Make<IQelCustomEditDestinationEdit>(GetCustomEditDestinationEditObj);
  edit->SetField(4, 2, I(0));
  edit->SetFieldDefault(6);
  edit->SetFieldFixedValue(11, I(7));
  edit->SetFieldFixedValue(5, Variant(3.14159));
  edit->SetFieldFixedValue(6, I(90));
  const std::pair<std::int32_t, const char*> cases[] = {
      {4, "Prompt Field #3"}, {11, "Pay Des 7"}, {5, "3.1416"}, {6, "1:30"}};
  for (const auto& [field, expected] : cases) {
    std::string text;
    edit->DescribeField(field, text);
    EXPECT_EQ(text, expected) << field;
  }
  edit->SetFieldDefault(4);
  std::string text;
  edit->DescribeField(4, text);
  EXPECT_EQ(text, "Default");
  for (auto call : {+[](IQelCustomEditDestinationEdit& e) {
                      Variant v;
                      e.GetFieldValue(9, v);
                    },
                    +[](IQelCustomEditDestinationEdit& e) {
                      std::string t;
                      e.DescribeField(9, t);
                    }}) {
    try {
      call(*edit);
      FAIL() << "a missing field answered";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "No Field with ID 9 Present");
    }
  }
}

std::shared_ptr<IQelCustomEdit> Template(IQelCustomEdits& list, std::int32_t kind) {
  list.AddTemplate(kind);
  std::shared_ptr<IQelCustomEdit> recipe;
  list.GetItem(list.GetCount() - 1, recipe);
  return recipe;
}

std::vector<std::pair<std::int32_t, std::int32_t>> Links(IQelCustomEdit& recipe) {
  Edit edit;
  recipe.GetDestinationEdit(0, edit);
  std::vector<std::pair<std::int32_t, std::int32_t>> links;
  for (const Field& f : FieldsOf(*edit)) links.emplace_back(f.id, f.mode);
  return links;
}

TEST(CustomEdits, BuiltInRecipes) {
  const auto list = Make<IQelCustomEdits>(GetCustomEditsObj);
  const auto hours = Template(*list, 3);
  EXPECT_EQ(hours->GetCaption(), "Credit/Debit Hours");
  EXPECT_EQ(hours->GetHint(), "Credit/Debit Hours (Hint)");
  EXPECT_EQ(hours->GetMemoNotes(), "Credit/Debit Hours (Instructions)");
  EXPECT_EQ(hours->GetImageIndex(), 0);
  EXPECT_EQ(hours->GetAllowedActivities(), 10);
  ASSERT_EQ(hours->GetSourceFieldCount(), 7);
  ASSERT_EQ(hours->GetDestinationEditCount(), 1);
  Edit edit;
  hours->GetDestinationEdit(0, edit);
  EXPECT_EQ(edit->GetEditType(), 2);
  using Links_ = std::vector<std::pair<std::int32_t, std::int32_t>>;
  EXPECT_EQ(Links(*hours), (Links_{{1, 0}, {2, 1}, {4, 3}, {8, 4}, {6, 2}, {5, 5}, {7, -1}, {3, 6}}));
  std::shared_ptr<IQelCustomEditSourceField> field;
  hours->GetSourceField(4, field);
  EXPECT_EQ(field->GetCaption(), "Workgroup (%s)");
  EXPECT_EQ(field->GetDefaultValue(), "0-0-0-0-0-0-0");
  hours->GetSourceField(3, field);
  EXPECT_EQ(field->GetSourcePayDesOptions(), 6);

  EXPECT_EQ(Template(*list, 9)->GetImageIndex(), 1);
  const auto blank = Template(*list, 42);
  EXPECT_EQ(blank->GetCaption(), "");
  EXPECT_EQ(blank->GetSourceFieldCount(), 0);
  EXPECT_TRUE(Links(*blank).empty());

  // Removing the hours prompt: its link falls back to the default, later
  // prompts' links move down with them.
  hours->DeleteSourceField(2);
  EXPECT_EQ(hours->GetSourceFieldCount(), 6);
  EXPECT_EQ(Links(*hours), (Links_{{1, 0}, {2, 1}, {4, 2}, {8, 3}, {6, -1}, {5, 4}, {7, -1}, {3, 5}}));
  hours->DeleteSourceField(50);  // past the end: the last prompt, the reason
  EXPECT_EQ(Links(*hours).back(), (std::pair<std::int32_t, std::int32_t>{3, -1}));
  EXPECT_EQ(hours->GetSourceFieldCount(), 5);
}

TEST(CustomEdits, TextsOfARecipeHold1024Characters) {
  for (const std::size_t length : {1024u, 1025u}) {
    auto recipe = Make<IQelCustomEdit>(GetCustomEditObj);
    recipe->SetMemoNotes(std::string(length, 'm'));
    const auto back = Make<IQelCustomEdit>(GetCustomEditObj, Stored(*recipe));
    EXPECT_EQ(back->GetMemoNotes().size(), length == 1024 ? 1024u : 0u);
  }
}

TEST(CustomEdits, UserGroupsAreNestedNumbers) {
  auto recipe = Make<IQelCustomEdit>(GetCustomEditObj);
  recipe->AddUserGroup(5);
  recipe->AddUserGroup(9);
  const BagPtr bag = Stored(*recipe);
  EXPECT_EQ(testing::Dword(Nested(bag, "UserGroup1"), "UserGroupNum"), 9);
  bag->WriteDWORD("UserGroups", 3);
  bag->WriteMultiValue("UserGroup2", NewBag());  // no number: skipped
  const auto back = Make<IQelCustomEdit>(GetCustomEditObj, bag);
  EXPECT_EQ(back->GetUserGroupCount(), 2);
  EXPECT_TRUE(back->HasUserGroup(9));
  EXPECT_FALSE(back->HasUserGroup(6));
}

}  // namespace
}  // namespace korvane
