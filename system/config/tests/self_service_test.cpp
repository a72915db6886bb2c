// Employee self-service settings beyond their plain entries: the profile's
// stored size, text limit and text look-ups, the mobile operations' ordering,
// the default tiles and personal-information sections, and field look-ups.
#include <string>
#include <vector>

#include "foundation/core/exception.h"
#include "system/config/self_service_intf.h"
#include "system/config/tagged_contents_intf.h"
#include "system/config/tests/config_test_support.h"
#include "system/config/zones_intf.h"

namespace korvane {
namespace {

using config::BagPtr;
using config::NewBag;
using testing::Dword;
using testing::EntryCount;
using testing::Make;
using testing::Nested;
using testing::Stored;
using testing::TypeOf;

TEST(SelfServiceProfile, StoresEveryValueAndKeepsTextsUpToTheLimit) {
  auto profile = Make<IQelESS2Profile>(GetQelESS2ProfileObj);
  const BagPtr stored = Stored(*profile);
  EXPECT_EQ(EntryCount(stored), 111u);
  EXPECT_EQ(Dword(stored, "IdleTimeout"), 300);
  EXPECT_EQ(Dword(Nested(stored, "AllocSheetProperties"), "PrevWrkedDays"), 30);
  EXPECT_EQ(EntryCount(Nested(stored, "AllocSheetProperties")), 18u);
  profile->SetRestrClass(nullptr);  // a nested object not held is not stored
  EXPECT_EQ(TypeOf(Stored(*profile), "RestrClass"), 0);

  const std::string defaultTour = profile->GetSchTabTourText();
  struct Case {
    std::size_t length;
    bool kept;
  };
  for (const Case c : {Case{4096, true}, Case{4097, false}}) {
    const BagPtr bag = NewBag();
    const std::string tour(c.length, 'x');
    bag->WriteString("SchTabTourText", tour);
    auto loaded = Make<IQelESS2Profile>(GetQelESS2ProfileObj, bag);
    const auto again = Make<IQelESS2Profile>(GetQelESS2ProfileObj, Stored(*loaded));
    EXPECT_EQ(again->GetSchTabTourText(), c.kept ? tour : defaultTour) << c.length;
  }
}

TEST(SelfServiceProfile, TextLookUpsPreferTheProfilesReplacement) {
  auto profile = Make<IQelESS2Profile>(GetQelESS2ProfileObj);
  std::string text;
  profile->GetPromptText(4, text);
  EXPECT_EQ(text, "Allocation");
  profile->GetRTOText(12, text);
  EXPECT_EQ(text, "");
  profile->GetRTOText(25, text);
  EXPECT_EQ(text, "?25");
  profile->GetRTOText(23, text);
  EXPECT_EQ(text, "{empname} has removed a pending leave on {mindate}.");

  std::shared_ptr<IQelTaggedContent> added;
  profile->GetESSPrompts()->AddContentTag("Split Hours", 4, added);
  profile->GetPromptText(4, text);
  EXPECT_EQ(text, "Split Hours");
  added->SetContent("");
  profile->GetPromptText(4, text);
  EXPECT_EQ(text, "");
  profile->GetPromptText(3, text);
  EXPECT_EQ(text, "Timesheet");
}

TEST(SelfServiceProfile, ListKeepsItsAutoCompleteOption) {
  auto profiles = Make<IQelESS2Profiles>(GetQelESS2ProfilesObj);
  EXPECT_TRUE(profiles->GetESSDesktopUseAutoComplete());
  profiles->SetESSDesktopUseAutoComplete(false);
  const BagPtr stored = Stored(*profiles);
  EXPECT_EQ(Dword(stored, "Count"), 0);
  EXPECT_EQ(TypeOf(stored, "ESSDesktopUseAutoComplete"), HD_BOOLEAN);
  EXPECT_FALSE(Make<IQelESS2Profiles>(GetQelESS2ProfilesObj, stored)->GetESSDesktopUseAutoComplete());
}

// ---- mobile operations ---------------------------------------------------

std::shared_ptr<IQelESSMOperations> OperationsOf(const std::vector<std::string>& groups) {
  auto list = Make<IQelESSMOperations>(GetQelESSMOperationsObj);
  for (std::size_t i = 0; i < groups.size(); ++i) {
    auto op = Make<IQelESSMOperation>(GetQelESSMOperationObj);
    op->SetGroup(groups[i]);
    op->SetCaption(std::to_string(i));
    std::shared_ptr<IQelESSMOperation> added;
    list->Add(op, added);
  }
  return list;
}

/// "caption group/position" of every operation, in list order.
std::vector<std::string> Layout(IQelESSMOperations& list) {
  std::vector<std::string> out;
  for (std::int32_t i = 0; i < list.GetCount(); ++i) {
    std::shared_ptr<IQelESSMOperation> op;
    list.GetItem(i, op);
    out.push_back(op->GetCaption() + " " + op->GetGroupPosStr() + "/" + op->GetPositionStr());
  }
  return out;
}

TEST(MobileOperations, IdentifiersAreFreshPerObjectAndKeptByTheBag) {
  auto first = Make<IQelESSMOperation>(GetQelESSMOperationObj);
  auto second = Make<IQelESSMOperation>(GetQelESSMOperationObj);
  EXPECT_EQ(first->GetGUID().size(), 38u);
  EXPECT_NE(first->GetGUID(), second->GetGUID());
  EXPECT_EQ(Make<IQelESSMOperation>(GetQelESSMOperationObj, Stored(*first))->GetGUID(), first->GetGUID());

  auto list = Make<IQelESSMOperations>(GetQelESSMOperationsObj);
  first->SetCaption("Clock");
  std::shared_ptr<IQelESSMOperation> added;
  list->Add(second, added);
  list->Add(first, added);
  std::string caption = "x";
  EXPECT_EQ(list->IndexOfGUID(first->GetGUID()), 1);
  list->GetCaptionOfGUID(first->GetGUID(), caption);
  EXPECT_EQ(caption, "Clock");
  std::string lower = first->GetGUID();
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(list->IndexOfGUID(lower), -1);
  list->GetCaptionOfGUID(lower, caption);
  EXPECT_EQ(caption, "");
}

TEST(MobileOperations, OrderingByGroupsAndOrderIdentifiers) {
  auto sorted = OperationsOf({"B", "A", "B"});
  sorted->SortByGroup();
  EXPECT_EQ(Layout(*sorted), (std::vector<std::string>{"1 00/00", "0 00/00", "2 00/00"}));

  auto list = OperationsOf({"A", "A", "B", "C"});
  list->NumberOrderIDs(1);
  EXPECT_EQ(Layout(*list), (std::vector<std::string>{"0 02/01", "1 02/02", "2 03/01", "3 04/01"}));
  list->MoveGroupToTop(3);
  EXPECT_EQ(Layout(*list), (std::vector<std::string>{"3 01/01", "0 02/01", "1 02/02", "2 03/01"}));

  auto split = OperationsOf({"A", "B", "A"});
  split->MoveGroupToTop(0);
  EXPECT_EQ(Layout(*split), (std::vector<std::string>{"0 01/01", "2 01/01", "1 03/01"}));

  for (const std::int32_t index : {-1, 3}) {
    try {
      split->MoveGroupToTop(index);
      ADD_FAILURE() << index;
    } catch (const ERangeError& e) {
      EXPECT_NE(std::string(e.what()).find("MoveGroupToTop"), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(Layout(*split), (std::vector<std::string>{"0 01/01", "2 01/01", "1 03/01"}));
}

TEST(MobileOperations, GroupNumbersPast99SortAsTexts) {
  std::vector<std::string> groups;
  for (int g = 0; g < 100; ++g) groups.push_back("G" + std::to_string(g));
  auto list = OperationsOf(groups);
  list->NumberOrderIDs(0);  // groups 01 .. 100
  list->SortByOrderID();
  std::vector<std::string> order;
  for (std::int32_t i = 0; i < list->GetCount(); ++i) {
    std::shared_ptr<IQelESSMOperation> op;
    list->GetItem(i, op);
    order.push_back(op->GetGroupPosStr());
  }
  EXPECT_EQ(order.front(), "01");
  EXPECT_EQ(order[9], "100");  // "100"+"01" sorts before "10"+"01" as text
  EXPECT_EQ(order[10], "10");
  EXPECT_EQ(order.back(), "99");
}

// ---- review tiles, personal information, data capture --------------------------

BagPtr SectionOf(IQelESS2EmpReviewTile& tile) { return tile.GetUserData(); }

TEST(ReviewTiles, NewTilesTakeTheirEntitysTexts) {
  auto tiles = Make<IQelESS2EmpReviewTiles>(GetQelESS2EmpReviewTilesObj);
  std::shared_ptr<IQelESS2EmpReviewTile> tile;
  tiles->NewTile(9, tile);
  EXPECT_EQ(tile->GetDataEntity(), 9);
  EXPECT_EQ(tile->GetCaption() + tile->GetHint() + tile->GetIcon(), "?9?9?9");
  for (const std::int32_t entity : {0, 6}) {
    tiles->NewDefaultTile(entity, tile);
    EXPECT_EQ(tile->GetTCDataSection(), 0);
    EXPECT_EQ(tile->GetPeriodSel(), 2);
    EXPECT_EQ(EntryCount(tile->GetUserData()), 0u);
  }
  EXPECT_EQ(tile->GetCaption() + "|" + tile->GetIcon(), "Leave Behind|calendar");
  EXPECT_EQ(tiles->Count(), 0);
}

TEST(ReviewTiles, DefaultTilesReplaceTheList) {
  auto tiles = Make<IQelESS2EmpReviewTiles>(GetQelESS2EmpReviewTilesObj);
  for (int i = 0; i < 3; ++i) tiles->Add(Make<IQelESS2EmpReviewTile>(GetQelESS2EmpReviewTileObj));
  tiles->BuildDefaultTiles();
  ASSERT_EQ(tiles->Count(), 5);
  struct Expected {
    const char* caption;
    std::int32_t section, source, periodType, periodSel;
  };
  const Expected expected[] = {{"Punches", 0, 0, 0, 2},
                               {"Schedules", 27, 0, 1, 14},
                               {"Hours", 3, 0, 0, 2},
                               {"Benefit Balances", 41, 1, 2, 0},
                               {"Leave Requests", 36, 0, 2, 72}};
  std::vector<BagPtr> sections;
  for (std::int32_t i = 0; i < 5; ++i) {
    std::shared_ptr<IQelESS2EmpReviewTile> tile;
    tiles->GetItem(i, tile);
    const Expected& e = expected[i];
    EXPECT_EQ(tile->GetCaption(), e.caption);
    EXPECT_EQ(tile->GetTCDataSection(), e.section) << e.caption;
    EXPECT_EQ(tile->GetDataSource(), e.source) << e.caption;
    EXPECT_EQ(tile->GetPeriodType(), e.periodType) << e.caption;
    EXPECT_EQ(tile->GetPeriodSel(), e.periodSel) << e.caption;
    sections.push_back(SectionOf(*tile));
    EXPECT_EQ(Dword(sections.back(), "SectionID"), e.section) << e.caption;
  }
  EXPECT_EQ(Dword(Nested(sections[1], "UserData"), "Weeks"), 5);
  const BagPtr qualifiers = Nested(Nested(sections[3], "UserData"), "BenefitQualifiers");
  ASSERT_TRUE(qualifiers);
  EXPECT_EQ(Dword(qualifiers, "Count"), 10);
  EXPECT_EQ(TypeOf(sections[4], "UserData"), 0);
  // The tiles keep their sections through the profile's bag.
  const auto copy = Make<IQelESS2EmpReviewTiles>(GetQelESS2EmpReviewTilesObj, Stored(*tiles));
  std::shared_ptr<IQelESS2EmpReviewTile> schedules;
  copy->GetItem(1, schedules);
  EXPECT_EQ(Dword(Nested(schedules->GetUserData(), "UserData"), "Weeks"), 5);
}

TEST(PersonalInformation, DefaultSectionsHoldTheFieldsOfTheirSection) {
  auto sections = Make<IQelESS2PersInfoSections>(GetQelESS2PersInfoSectionsObj);
  sections->Add(Make<IQelESS2PersInfoSection>(GetQelESS2PersInfoSectionObj));
  sections->BuildDefaultSections();
  ASSERT_EQ(sections->Count(), 4);
  std::string captions;
  std::int32_t fields = 0;
  for (std::int32_t i = 0; i < 4; ++i) {
    std::shared_ptr<IQelESS2PersInfoSection> section;
    sections->GetItem(i, section);
    captions += section->GetCaption() + ",";
    fields += section->GetESS2PersInfoFields()->Count();
  }
  EXPECT_EQ(captions, "Personal,General,Private,Assignments,");
  EXPECT_EQ(fields, 16);
  EXPECT_EQ(sections->IndexOfSectionID(0), -1);
  std::shared_ptr<IQelESS2PersInfoSection> general;
  sections->FindBySectionID(1, general);
  ASSERT_TRUE(general);
  struct Case {
    std::int32_t section, field, editing;
  };
  for (const Case c : {Case{1, 0, 0}, Case{1, 2, 0}, Case{1, 4, 0}, Case{2, 6, 1}, Case{2, 15, 0}}) {
    std::shared_ptr<IQelESS2PersInfoSection> section;
    sections->FindBySectionID(c.section, section);
    std::shared_ptr<IQelESS2PersInfoField> field;
    section->GetESS2PersInfoFields()->FindByFieldID(c.field, field);
    ASSERT_TRUE(field) << c.field;
    EXPECT_EQ(field->GetEditing(), c.editing) << c.field;
  }
}

TEST(PersonalInformation, SectionWithoutFieldsAndLongCaptions) {
  const auto section = Make<IQelESS2PersInfoSection>(GetQelESS2PersInfoSectionObj, NewBag());
  EXPECT_EQ(section->GetESS2PersInfoFields()->Count(), 0);
  EXPECT_EQ(section->GetESS2PersInfoFields()->GetCaption(), "Additional");
  const std::string caption(300, 'c');
  section->GetESS2PersInfoFields()->SetCaption(caption);
  const auto copy = Make<IQelESS2PersInfoSection>(GetQelESS2PersInfoSectionObj, Stored(*section));
  EXPECT_EQ(copy->GetESS2PersInfoFields()->GetCaption(), caption);
}

TEST(DataCaptureFields, NameLookUpsAreExactUnlessToldOtherwise) {
  auto fields = Make<IQelESS2AuxDataCapFields>(GetQelESS2AuxDataCapFieldsObj);
  for (const char* name : {"Miles", "Tips"}) {
    auto field = Make<IQelESS2AuxDataCapField>(GetQelESS2AuxDataCapFieldObj);
    field->SetFieldName(name);
    field->SetCaption(std::string(name) + " caption");
    fields->Add(field);
  }
  std::string caption = "x";
  fields->GetCaptionOfFieldName("tips", caption);
  EXPECT_EQ(caption, "");
  fields->GetCaptionOfFieldName("Tips", caption);
  EXPECT_EQ(caption, "Tips caption");
  EXPECT_EQ(fields->IndexOfFieldNameIgnoreCase("tips"), 1);
  EXPECT_EQ(fields->IndexOfFieldNameIgnoreCase("tip"), -1);
  std::shared_ptr<IQelESS2AuxDataCapField> found;
  fields->FindByFieldNameIgnoreCase("MILES", found);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->GetCaption(), "Miles caption");
  fields->FindByFieldName("MILES", found);
  EXPECT_FALSE(found);
}

TEST(FunctionKeyOperations, DefaultsAndTheTextLimit) {
  const auto key = Make<IQelESS2FKeyOp>(GetQelESS2FKeyOpObj);
  EXPECT_EQ(key->GetCaption(), "Punch");
  EXPECT_EQ(key->GetRTOHoursMax(), 4800);
  EXPECT_EQ(key->GetTip2PD(), 29);
  EXPECT_TRUE(key->GetPromptSupEditEmpStateA());
  EXPECT_FALSE(key->GetDefaultToAllowIP());
  EXPECT_EQ(key->GetESSIPFilters()->Count(), 0);
  const BagPtr bag = NewBag();
  bag->WriteString("Tip1Prompt", std::string(261, 't'));
  EXPECT_EQ(Make<IQelESS2FKeyOp>(GetQelESS2FKeyOpObj, bag)->GetTip1Prompt(), "Enter Tips");
}

}  // namespace
}  // namespace korvane
