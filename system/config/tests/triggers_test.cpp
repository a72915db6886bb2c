// Time-card triggers, response requests, composed messages and trigger
// events; the HTTP request's sealed password.
#include <string>

#include "system/config/tagged_contents_intf.h"
#include "system/config/tests/config_test_support.h"
#include "system/config/triggers_intf.h"

namespace korvane {
namespace {

using config::BagPtr;
using config::NewBag;
using testing::Make;
using testing::Nested;
using testing::Stored;
using testing::TypeOf;

TEST(Triggers, ATriggerFromNoBagHasItsDefaultsAndAFreshIdentity) {
  auto trigger = Make<IQelEmpTimeCardTrigger>(GetQelEmpTimeCardTriggerObj);
  EXPECT_EQ(trigger->GetDescription(), "");
  EXPECT_EQ(trigger->GetFormula(), 0);
  EXPECT_EQ(trigger->GetValidFrom(), 29221.0);
  EXPECT_EQ(trigger->GetValidTo(), 73050.0);
  EXPECT_EQ(trigger->GetTriggerScopeDays(), 1);
  EXPECT_EQ(trigger->GetHoursMin(), 0);
  EXPECT_EQ(trigger->GetHoursMax(), 2400);
  EXPECT_EQ(trigger->GetValidDaz(), 255);
  EXPECT_EQ(trigger->GetValidDopMin(), 1);
  EXPECT_EQ(trigger->GetValidDopMax(), 31);
  EXPECT_EQ(trigger->GetException(), 18);
  EXPECT_EQ(trigger->GetSupCodeStatus(), 1);
  EXPECT_EQ(trigger->GetLogReference(), "Trigger");
  EXPECT_EQ(trigger->GetRecordEmpDialogSubject(), "Notice");
  const auto action = trigger->GetTriggerActionRule();
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->GetAction(), 1);
  EXPECT_EQ(action->GetAudience(), 0);
  EXPECT_EQ(action->GetCommPref(), 8);
  EXPECT_EQ(action->GetEMailSubjectLine(), "Korvane System Message");
  EXPECT_EQ(action->GetEMailBodyText(), "{empname} {eventdescr}");
  EXPECT_EQ(action->GetEventQueTrigger()->GetMethod(), "GET");

  ASSERT_FALSE(trigger->GetGUID().empty());
  EXPECT_NE(Make<IQelEmpTimeCardTrigger>(GetQelEmpTimeCardTriggerObj)->GetGUID(), trigger->GetGUID());
  // A copy made through its bag keeps the identity.
  EXPECT_EQ(Make<IQelEmpTimeCardTrigger>(GetQelEmpTimeCardTriggerObj, Stored(*trigger))->GetGUID(),
            trigger->GetGUID());
}

TEST(Triggers, ListsFindByExactIdentity) {
  auto triggers = Make<IQelEmpTimeCardTriggers>(GetQelEmpTimeCardTriggersObj);
  auto requests = Make<IQelResponseRequests>(GetQelResponseRequestsObj);
  std::shared_ptr<IQelEmpTimeCardTrigger> trigger;
  std::shared_ptr<IQelResponseRequest> request;
  for (const char* id : {"{AAAAAAAA-0000-0000-0000-000000000001}", "{BBBBBBBB-0000-0000-0000-000000000002}"}) {
    triggers->CreateItem(nullptr, trigger);
    trigger->SetGUID(id);
    trigger->SetDescription(std::string("about ") + id);
    triggers->Add(trigger, trigger);
    requests->CreateItem(nullptr, request);
    request->SetGUID(id);
    requests->Add(request, request);
  }
  struct Case {
    const char* guid;
    std::int32_t index;
  } cases[] = {
      {"{BBBBBBBB-0000-0000-0000-000000000002}", 1},
      {"{bbbbbbbb-0000-0000-0000-000000000002}", -1},  // letter case counts
      {"", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guid);
    EXPECT_EQ(triggers->IndexOfGUID(c.guid), c.index);
    EXPECT_EQ(requests->IndexOfGUID(c.guid), c.index);
    std::string description = "held before";
    triggers->GetDescriptionOfGUID(c.guid, description);
    EXPECT_EQ(description, c.index < 0 ? "" : std::string("about ") + c.guid);
    std::shared_ptr<IQelResponseRequest> found = Make<IQelResponseRequest>(GetQelResponseRequestObj);
    requests->FindByGUID(c.guid, found);
    if (c.index < 0) {
      EXPECT_EQ(found, nullptr);
    } else {
      requests->GetItem(c.index, request);
      EXPECT_EQ(found, request) << "the listed request itself";
    }
  }
  auto empty = Make<IQelEmpTimeCardTriggers>(GetQelEmpTimeCardTriggersObj);
  EXPECT_EQ(empty->IndexOfGUID(cases[0].guid), -1);
}

TEST(Triggers, TextsAreReadWhole) {
  auto message = Make<IQelComposedMessage>(GetQelComposedMessageObj);
  const std::string body(10000, 'b');
  message->SetEMailBodyText(body);
  message->GetMobileDeviceDef()->SetToken(std::string(300, 't'));
  auto again = Make<IQelComposedMessage>(GetQelComposedMessageObj, Stored(*message));
  EXPECT_EQ(again->GetEMailBodyText(), body);
  EXPECT_EQ(again->GetMobileDeviceDef()->GetToken(), std::string(300, 't'));

  auto request = Make<IQelResponseRequest>(GetQelResponseRequestObj);
  request->SetGUID(std::string(400, 'g'));
  EXPECT_EQ(Make<IQelResponseRequest>(GetQelResponseRequestObj, Stored(*request))->GetGUID(), std::string(400, 'g'));
}

TEST(Triggers, AnEventWritesItsOpenBagOnlyWhileItHoldsOne) {
  auto event = Make<IQelEmpTimeCardTriggerEvent>(GetQelEmpTimeCardTriggerEventObj);
  EXPECT_NE(event->GetUserData(), nullptr) << "an empty bag after a load without one";
  EXPECT_EQ(event->GetEventDate(), 29221.0);
  event->SetUserData(config::NewBag());
  EXPECT_EQ(TypeOf(Stored(*event), "UserData"), HD_MULTIVALUE);
  event->SetUserData(nullptr);
  event->SetComposedMessage(nullptr);
  const BagPtr stored = Stored(*event);
  EXPECT_EQ(TypeOf(stored, "UserData"), 0);
  EXPECT_EQ(TypeOf(stored, "ComposedMessage"), 0);
  EXPECT_NE(Nested(stored, "EventQueTrigger"), nullptr);
}

TEST(Triggers, TheRequestPasswordIsSealedAtRest) {
  testing::ScopedCredentialKey key;
  auto request = Make<IQelEventQueHTTPTrigger>(GetQelEventQueHTTPTriggerObj);
  EXPECT_EQ(request->GetMethod(), "GET");
  EXPECT_EQ(request->GetContentType(), "application/x-www-form-urlencoded");
  EXPECT_EQ(request->GetTimeRangeFrom(), 0.0);
  EXPECT_DOUBLE_EQ(request->GetTimeRangeTo() * 86400.0, 86399.0);
  EXPECT_NE(request->GetQueryParams(), nullptr);

  const BagPtr plain = NewBag();
  plain->WriteString("Password", "hunter2-plain");
  request = Make<IQelEventQueHTTPTrigger>(GetQelEventQueHTTPTriggerObj, plain);
  EXPECT_EQ(request->GetPassword(), "hunter2-plain") << "a value stored plain is accepted";
  // Held inside a trigger's action, the password is sealed all the way down.
  auto action = Make<IQelTriggerActionRule>(GetQelTriggerActionRuleObj);
  action->SetEventQueTrigger(request);
  const BagPtr stored = Stored(*action);
  EXPECT_FALSE(testing::ImageHolds(stored, "hunter2")) << "the password must not be stored in clear";
  auto again = Make<IQelTriggerActionRule>(GetQelTriggerActionRuleObj, stored);
  EXPECT_EQ(again->GetEventQueTrigger()->GetPassword(), "hunter2-plain");
  EXPECT_EQ(testing::Image(Nested(Stored(*again), "EventQueTrigger")).size(),
            testing::Image(Nested(stored, "EventQueTrigger")).size());
}

}  // namespace
}  // namespace korvane
