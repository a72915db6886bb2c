// Telephone-entry sessions beyond their plain entries: conditional writes of
// an invited employee, unbounded texts, finding by badge, reply words and
// their defaults, and the session's clock-dated defaults.
#include <stdlib.h>

#include "foundation/time/datetime.h"
#include "system/config/tagged_contents_intf.h"
#include "system/config/telephone_entry_intf.h"
#include "system/config/tests/config_test_support.h"

namespace korvane {
namespace {

using config::BagPtr;
using config::NewBag;
using testing::Dword;
using testing::Make;
using testing::Nested;
using testing::Stored;
using testing::TypeOf;

TEST(TelephoneEntry, AnInvitedEmployeeWritesContactsOnlyWhenGiven) {
  auto employee = Make<IQelQERSessionEmployee>(GetQelQERSessionEmployeeObj);
  EXPECT_EQ(employee->GetCommPref(), 65535);
  EXPECT_TRUE(employee->GetInvite());
  BagPtr stored = Stored(*employee);
  for (const char* key : {"eMail", "IVRDialPhone", "ESSAuth", "ESSCellAuth"}) EXPECT_EQ(TypeOf(stored, key), 0) << key;
  EXPECT_EQ(TypeOf(stored, "PIN"), HD_DWORD);
  EXPECT_EQ(Dword(stored, "PIN"), 0);

  employee->SeteMail("a@b.example");
  employee->SetESSCellAuth(4);
  employee->SetWorkgroup(TWorkgroupLevels{3, 0, 7});
  stored = Stored(*employee);
  EXPECT_EQ(Dword(stored, "ESSCellAuth"), 4);
  const auto copy = Make<IQelQERSessionEmployee>(GetQelQERSessionEmployeeObj, stored);
  EXPECT_EQ(copy->GeteMail(), "a@b.example");
  EXPECT_EQ(copy->GetWorkgroup(), (TWorkgroupLevels{3, 0, 7}));
}

TEST(TelephoneEntry, FindByBadgeTakesTheFirstAndLongTextsSurvive) {
  auto employees = Make<IQelQERSessionEmployees>(GetQelQERSessionEmployeesObj);
  std::shared_ptr<IQelQERSessionEmployee> added;
  for (const char* name : {"other", "first", "second"}) {
    auto employee = Make<IQelQERSessionEmployee>(GetQelQERSessionEmployeeObj);
    employee->SetName(name);
    employee->SetBadge(std::string_view(name) == "other" ? 5 : 42);
    employees->Add(employee, added);
  }
  std::shared_ptr<IQelQERSessionEmployee> found;
  employees->FindByBadge(42, found);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetName(), "first");
  employees->FindByBadge(9, found);
  EXPECT_EQ(found, nullptr);

  const std::string body(5000, 'b');
  auto transaction = Make<IQelQERSessionTransaction>(GetQelQERSessionTransactionObj);
  transaction->SetSmsBodyText(body);
  EXPECT_EQ(Make<IQelQERSessionTransaction>(GetQelQERSessionTransactionObj, Stored(*transaction))->GetSmsBodyText(),
            body);
}

TEST(TelephoneEntry, EmptyReplyWordListsGetOneDefaultWord) {
  auto prompts = Make<IQelQERCommonPrompts>(GetQelQERCommonPromptsObj);
  ASSERT_EQ(prompts->GetAffirmativeTexts()->GetCount(), 1);
  std::shared_ptr<IQelTaggedContent> word;
  prompts->GetAffirmativeTexts()->GetItem(0, word);
  EXPECT_EQ(word->GetContent(), "YES");
  EXPECT_EQ(word->GetTag(), 0);
  prompts->GetNegativeTexts()->GetItem(0, word);
  EXPECT_EQ(word->GetContent(), "NO");
  prompts->PopulateFromMultiValue(Stored(*prompts));
  EXPECT_EQ(prompts->GetAffirmativeTexts()->GetCount(), 1);

  // A stored empty list is refilled; a list with words is kept as it is.
  const BagPtr bag = Stored(*prompts);
  const BagPtr empty = NewBag();
  empty->WriteDWORD("Count", 0);
  bag->WriteMultiValue("NegativeTexts", empty);
  auto words = Make<IQelTaggedContents>(GetQelTaggedContentsObj);
  words->AddContentTag("si", 0, word);
  words->AddContentTag("OUI", 0, word);
  bag->WriteMultiValue("AffirmativeTexts", Stored(*words));
  prompts->PopulateFromMultiValue(bag);
  EXPECT_EQ(prompts->GetAffirmativeTexts()->GetContentsText(), words->GetContentsText());
  EXPECT_EQ(prompts->GetAffirmativeTexts()->GetCount(), 2);
  EXPECT_EQ(prompts->GetNegativeTexts()->GetCount(), 1);
  EXPECT_TRUE(prompts->IsAffirmativeText("oui merci"));
  EXPECT_FALSE(prompts->IsAffirmativeText(""));
  EXPECT_FALSE(prompts->IsAffirmativeText("yes"));
}

TEST(TelephoneEntry, RepliesAreClassifiedBySubstring) {
  const auto prompts = Make<IQelQERCommonPrompts>(GetQelQERCommonPromptsObj);
  struct Case {
    const char* reply;
    bool affirmative, negative;
  };
  for (const Case& c : {Case{"yes please", true, false}, Case{"nope", false, true}, Case{"yesno", true, true},
                        Case{"Maybe", false, false}, Case{"", false, false}}) {
    EXPECT_EQ(prompts->IsAffirmativeText(c.reply), c.affirmative) << c.reply;
    EXPECT_EQ(prompts->IsNegativeText(c.reply), c.negative) << c.reply;
  }
  // An empty word matches nothing.
  std::shared_ptr<IQelTaggedContent> word;
  prompts->GetNegativeTexts()->SetCount(0);
  prompts->GetNegativeTexts()->AddContentTag("", 0, word);
  EXPECT_FALSE(prompts->IsNegativeText("no"));
}

TEST(TelephoneEntry, ASessionsDefaults) {
  ScopedClock clock(46010.75);
  const auto session = Make<IQelQERSessionProps>(GetQelQERSessionPropsObj);
  EXPECT_EQ(session->GetOutgoingCallURL(), "/qer");
  EXPECT_EQ(session->GetCallStatusURL(), "/qerstatus");
  EXPECT_EQ(session->GetCollectionURL(), "/qerdata");
  EXPECT_EQ(session->GetCommPrefMask(), 255);
  EXPECT_EQ(session->GetExpires(), 73050.0);
  EXPECT_EQ(session->GetCreated(), 46010.75);
  EXPECT_EQ(session->GetLastModified(), 46010.75);
  ASSERT_NE(session->GetQERCommonPrompts(), nullptr);
  EXPECT_EQ(session->GetQERCommonPrompts()->GetSMSReplyUnassignedText(), "Sorry, Unable to identify.  ");
  const std::string longPrompt(300, 'p');
  session->GetQERCommonPrompts()->SetVoicePrompt(longPrompt);
  const auto copy = Make<IQelQERSessionProps>(GetQelQERSessionPropsObj, Stored(*session));
  EXPECT_EQ(copy->GetQERCommonPrompts()->GetVoicePrompt(), longPrompt);
  EXPECT_NE(Nested(Stored(*copy), "QERCommonPrompts"), nullptr);
}

TEST(TelephoneEntry, PhoneNumberAnswersByTag) {
  auto number = Make<IQelQERPhoneNumberProps>(GetQelQERPhoneNumberPropsObj);
  ASSERT_EQ(number->GetVoicePrompts()->GetTagsText(), "0,1,2");
  std::string text;
  number->GetVoicePromptText(2, text);
  EXPECT_EQ(text, "Unknown Phone Number.  Good By.");
  number->GetVoicePromptText(7, text);
  EXPECT_EQ(text, "Unknown ID 7");

  // One answer of its own: found by tag; the others come from the built-in table.
  const BagPtr bag = NewBag();
  auto answers = Make<IQelTaggedContents>(GetQelTaggedContentsObj);
  std::shared_ptr<IQelTaggedContent> added;
  answers->AddContentTag("Mine", 1, added);
  bag->WriteMultiValue("SMSPrompts", Stored(*answers));
  number = Make<IQelQERPhoneNumberProps>(GetQelQERPhoneNumberPropsObj, bag);
  EXPECT_EQ(number->GetSMSPrompts()->GetCount(), 1);
  number->GetSMSPromptText(1, text);
  EXPECT_EQ(text, "Mine");
  number->GetSMSPromptText(0, text);
  EXPECT_EQ(text, "There are no open requests.  The time period for any requests has expired.");
}

TEST(TelephoneEntry, TheVendorTokenIsSealedAtRest) {
  testing::ScopedCredentialKey key('a');
  auto number = Make<IQelQERPhoneNumberProps>(GetQelQERPhoneNumberPropsObj);
  number->SetVendorToken("secret-token");
  const BagPtr stored = Stored(*number);
  std::string sealed;
  stored->ReadString("VendorToken", "", 4096, sealed);
  EXPECT_EQ(sealed.find("secret-token"), std::string::npos);
  EXPECT_FALSE(sealed.empty());
  EXPECT_EQ(Make<IQelQERPhoneNumberProps>(GetQelQERPhoneNumberPropsObj, stored)->GetVendorToken(), "secret-token");

  const BagPtr plain = NewBag();
  plain->WriteString("VendorToken", "older-plain");
  EXPECT_EQ(Make<IQelQERPhoneNumberProps>(GetQelQERPhoneNumberPropsObj, plain)->GetVendorToken(), "older-plain");
}

}  // namespace
}  // namespace korvane
