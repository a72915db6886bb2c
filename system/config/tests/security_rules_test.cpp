// Password rules: the checks in order with their messages, ramps, account
// names, expiry and notice by whole days; and the database default sets.
#include "foundation/core/trace.h"
#include "system/config/database_defaults_intf.h"
#include "system/config/security_rules_intf.h"
#include "system/config/tagged_contents_intf.h"
#include "system/config/tests/config_test_support.h"

namespace korvane {
namespace {

using config::BagPtr;
using config::NewBag;
using testing::Make;
using testing::Stored;

std::shared_ptr<IQelUserSecurityRule> Rule() { return Make<IQelUserSecurityRule>(GetQelUserSecurityRuleObj); }

std::string Validate(IQelUserSecurityRule& rule, std::string_view password, std::string_view names = "") {
  std::string messages;
  const bool valid = rule.ValidatePassword(password, names, messages);
  EXPECT_EQ(valid, messages.empty()) << password;
  return messages;
}

TEST(SecurityRules, ChecksRunInOrderWithTheirMessages) {
  auto rule = Rule();
  EXPECT_EQ(Validate(*rule, "a c"), "Password may not contain spaces.");
  EXPECT_EQ(Validate(*rule, "abc"), "") << "no strength rule: the minimum does not apply";
  EXPECT_EQ(Validate(*rule, "a <c"), "Password may not contain spaces.\r\nPassword may not contain < or > characters.");

  rule->SetPasswordStrength(1);
  rule->SetContainsDigits(true);
  rule->SetContainsUCase(true);
  rule->SetContainsLCase(true);
  rule->SetContainsSPChar(true);
  EXPECT_EQ(Validate(*rule, "abcdef"),
            "Password must contain at least 1 numeric digit.\r\n"
            "Password must contain at least 1 upper case character.\r\n"
            "Password must contain at least 1 special character (non alpha, non numeric and not one of the "
            "following \"<\", \">\" ).");
  EXPECT_EQ(Validate(*rule, "aB3!"), "Password must contain at least 6 characters.");
  EXPECT_EQ(Validate(*rule, "aB3\xC3\xA9xy"), "") << "the bytes of a UTF-8 letter count as special";
}

TEST(SecurityRules, RampsAndAccountNames) {
  auto rule = Rule();
  rule->SetPasswordStrength(1);
  rule->SetMinPasswordChars(1);
  rule->SetExcludesRamps(true);
  const std::string ramp = "Password must not contain a sequence of characters or numbers in order.";
  struct Case {
    const char* password;
    bool isRamp;
  };
  for (const Case& c : {Case{"abcdef", true}, Case{"fedcba", true}, Case{"aBcD", true}, Case{"123", true},
                        Case{"abce", false}, Case{"a", false}, Case{"abca", false}})
    EXPECT_EQ(Validate(*rule, c.password), c.isRamp ? ramp : "") << c.password;

  rule->SetExcludesRamps(false);
  rule->SetExcludesAccountName(true);
  TraceCapture trace;
  EXPECT_EQ(Validate(*rule, "xxJSmithxx", "admin\tjsmith\tjsmith"), "Password must not also contain login account.");
  const auto lines = trace.Messages();
  ASSERT_EQ(lines.size(), 2u) << "names after the first found are not tested";
  EXPECT_EQ(lines[0], "ContainsAccountName admin No");
  EXPECT_EQ(lines[1], "ContainsAccountName jsmith Yes");
  EXPECT_FALSE(trace.Contains("xxJSmithxx")) << "the password never reaches the trace";
}

TEST(SecurityRules, ExpiryAndNoticeCountWholeDays) {
  auto rule = Rule();
  const double d = 45000;
  EXPECT_FALSE(rule->IsExpired(d, d + 1000));
  EXPECT_FALSE(rule->IsNoticeDue(d, d + 1000));
  rule->SetPolicyRule(1);  // 90 days, notice 7 days before
  EXPECT_FALSE(rule->IsNoticeDue(d, d + 82.9));
  EXPECT_TRUE(rule->IsNoticeDue(d + 0.7, d + 83));
  EXPECT_TRUE(rule->IsNoticeDue(d, d + 400));
  EXPECT_FALSE(rule->IsExpired(d, d + 89.99));
  EXPECT_TRUE(rule->IsExpired(d, d + 90));

  rule->SetPolicyRule(2);
  rule->SetExpires(d + 30);
  EXPECT_FALSE(rule->IsExpired(d + 30.5, d + 30));
  EXPECT_FALSE(rule->IsExpired(d + 29, d + 29.9));
  EXPECT_TRUE(rule->IsExpired(d + 29, d + 30));

  EXPECT_TRUE(rule->AppliesTo(0, 29221.2)) << "the first day is included";
  EXPECT_TRUE(rule->AppliesTo(0, 73050.9)) << "so is the last";
  EXPECT_FALSE(rule->AppliesTo(0, 73051));
  EXPECT_FALSE(rule->AppliesTo(1, 45000));

  auto rules = Make<IQelUserSecurityRules>(GetQelUserSecurityRulesObj);
  auto disabled = Rule();
  disabled->SetEnabled(false);
  std::shared_ptr<IQelUserSecurityRule> found;
  rules->Add(disabled, found);
  rules->Add(rule, found);
  rules->Add(Rule(), found);
  rules->FindRule(0, 45000, found);
  EXPECT_EQ(found, rule);
  rules->FindRule(3, 45000, found);
  EXPECT_EQ(found, nullptr);
}

TEST(SecurityRules, RequirementsText) {
  auto rule = Rule();
  std::string text;
  rule->GetRequirementsText(text);
  EXPECT_EQ(text, "Password may not contain spaces.\r\nPassword may not contain < or > characters.");
  rule->SetPasswordStrength(2);
  rule->SetContainsSPChar(true);
  rule->GetRequirementsText(text);
  EXPECT_EQ(text,
            "Password must be at least 6 characters.\r\n"
            "Password must contain at least 1 special character.\r\n"
            "(a character that is neither a number nor a letter)\r\n"
            "Password may not have been previously used.\r\n"
            "Password may not contain spaces.\r\nPassword may not contain < or > characters.");
}

TEST(DatabaseDefaults, DefaultsLookUpAndAppendingLoads) {
  const auto set = Make<IQelDBDefault>(GetQelDBDefaultObj);
  EXPECT_EQ(set->GetName(), "Small Business");
  EXPECT_EQ(set->GetPayDesSet(), 2);
  EXPECT_EQ(set->GetAuthLvlUsage(), 3);
  EXPECT_TRUE(set->GetBuildOnRecalc());
  ASSERT_NE(set->GetClosureOps(), nullptr);
  EXPECT_EQ(set->GetClosureOps()->GetCount(), 0);

  const BagPtr bag = NewBag();
  bag->WriteDWORD("Count", 2);
  BagPtr first;
  auto named = Make<IQelDBDefault>(GetQelDBDefaultObj);
  named->SetName("Large");
  named->AsMultiValue(first);
  bag->WriteMultiValue("DBDefault0", first);
  auto list = Make<IQelDBDefaults>(GetQelDBDefaultsObj, bag);
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(list->IndexOfName("Small Business"), 1);
  EXPECT_EQ(list->IndexOfName("small business"), -1);
  list->PopulateFromMultiValue(bag);
  EXPECT_EQ(list->GetCount(), 4) << "a load appends to the sets held";

  std::shared_ptr<IQelDBDefault> blank;
  list->AddNewDBDefault(blank);
  EXPECT_EQ(blank->GetName(), "");
  EXPECT_EQ(blank->GetListOfTopics(), nullptr);

  const auto settings = Make<IQelGeneralDBSettings>(GetQelGeneralDBSettingsObj);
  EXPECT_FALSE(settings->GetMaintainSchDesHist());
  EXPECT_EQ(settings->GetSMTPPassword(), "");
}

}  // namespace
}  // namespace korvane
