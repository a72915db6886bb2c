// The small records of a calculated day: a benefit action's operation log as
// text, notes made apart from their list, absences by day range, and the
// trigger's own data kept as a bag that may be absent.
#include <gtest/gtest.h>

#include "engine/definitions/day_records_intf.h"
#include "settings/multi_value.h"
#include "system/config/tagged_contents_intf.h"
#include "system/config/tests/config_test_support.h"

namespace korvane {
namespace {

using testing::Make;

TEST(TimeCardBenefitAction, OperationsReadAsOneLine) {
  const auto action = Make<IQelTimeCardBenefitAction>(GetQelTimeCardBenefitActionObj);
  std::string text = "x";
  action->GetOperationsText(text);
  EXPECT_EQ(text, "");
  std::shared_ptr<IQelTaggedContent> entry;
  action->GetOperations()->AddContentTag("", 16, entry);
  action->GetOperations()->AddContentTag("vacation", 2, entry);
  action->GetOperationsText(text);
  EXPECT_EQ(text, "Absent Autopay Bonus, Automatic WG Transfer (vacation)");
}

TEST(TimeCardNotes, CreateNoteLeavesTheListAlone) {
  const auto notes = Make<IQelTimeCardNotes>(GetQelTimeCardNotesObj);
  std::shared_ptr<IQelTimeCardNote> note;
  notes->CreateNote("late bus", note, 45000.5);
  EXPECT_EQ(notes->GetCount(), 0);
  EXPECT_EQ(note->GetMemoText(), "late bus");
  EXPECT_EQ(note->GetRefDate(), 45000.5);
}

TEST(TimeCardAbsences, CancelledAbsencesCountInTheirDayRange) {
  const auto absences = Make<IQelTimeCardAbsences>(GetQelTimeCardAbsencesObj);
  std::shared_ptr<IQelTimeCardAbsence> absence;
  absences->CreateItem(nullptr, absence);
  absence->SetDop(3);
  absence->SetCancelled(true);
  absences->Add(absence, absence);
  EXPECT_TRUE(absences->HasAbsenceInDopRange(3, 3));
  EXPECT_TRUE(absences->HasAbsenceInDopRange(1, 7));
  EXPECT_FALSE(absences->HasAbsenceInDopRange(4, 7));
}

TEST(TimeCardDailyTrigger, UserDataIsABagThatMayBeAbsent) {
  const auto plain = Make<IQelTimeCardDailyTrigger>(GetQelTimeCardDailyTriggerObj);
  EXPECT_EQ(plain->GetUserData(), nullptr);
  EXPECT_EQ(testing::Nested(testing::Stored(*plain), "UserData"), nullptr);

  auto userData = config::NewBag();
  userData->WriteDWORD("Limit", 42);
  auto bag = config::NewBag();
  bag->WriteMultiValue("UserData", userData);
  const auto loaded = Make<IQelTimeCardDailyTrigger>(GetQelTimeCardDailyTriggerObj, bag);
  ASSERT_NE(loaded->GetUserData(), nullptr);
  EXPECT_EQ(testing::Dword(loaded->GetUserData(), "Limit"), 42);
  EXPECT_EQ(testing::Dword(testing::Nested(testing::Stored(*loaded), "UserData"), "Limit"), 42);
  // A later load without it drops what the object held.
  loaded->PopulateFromMultiValue(nullptr);
  EXPECT_EQ(loaded->GetUserData(), nullptr);
}

}  // namespace
}  // namespace korvane
