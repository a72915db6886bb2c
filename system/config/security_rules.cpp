// The password policy questions of a user security rule. Every date compares
// as a whole day (cut to its integer part). Passwords are tested byte by byte:
// only 0-9, A-Z and a-z count as digits and letters, so each byte of a
// multi-byte UTF-8 letter counts as a special character. A strength of 0 asks
// for nothing beyond "no blanks, no < or >"; strength 2 only names the
// no-reuse requirement, which the password change itself must check.
#include "system/config/security_rules_classes.h"

#include <cmath>

#include "foundation/collections/str_arrays.h"
#include "foundation/core/trace.h"
#include "foundation/text/short_forms.h"
#include "system/config/list_search.h"

namespace korvane {

namespace {

constexpr const char* kLineBreak = "\r\n";
constexpr std::int32_t kPolicyDaysFromChange = 1;
constexpr std::int32_t kPolicyFixedDate = 2;

double WholeDay(double date) { return std::trunc(date); }

bool UnderStrengthRule(std::int32_t strength) { return strength == 1 || strength == 2; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
char Upper(char c) { return IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperCased(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Upper(c);
  return out;
}

template <typename Test>
bool AnyChar(std::string_view text, Test&& test) {
  for (char c : text)
    if (test(c)) return true;
  return false;
}

void AddLine(std::string& text, std::string_view line) {
  if (!text.empty()) text += kLineBreak;
  text += line;
}

/// Every character the one before plus one, or every one minus one, letters
/// compared upper-cased; at least two characters.
bool IsRamp(std::string_view password) {
  if (password.size() < 2) return false;
  const std::string upper = UpperCased(password);
  auto stepsBy = [&](int step) {
    for (std::size_t i = 1; i < upper.size(); ++i)
      if (static_cast<unsigned char>(upper[i]) != static_cast<unsigned char>(upper[i - 1]) + step) return false;
    return true;
  };
  return stepsBy(1) || stepsBy(-1);
}

/// The first account name found in the password (case ignored), tracing each
/// name tested; never traces the password.
bool ContainsAccountName(std::string_view password, std::string_view accountNames) {
  TSTRINGARRAY names;
  SplitString(accountNames, "\t", -1, 2, names);
  const std::string upper = UpperCased(password);
  for (const std::string& name : names) {
    const bool found = !name.empty() && upper.find(UpperCased(name)) != std::string::npos;
    DebugOut("ContainsAccountName " + name + " " + BoolToYesNo(found));
    if (found) return true;
  }
  return false;
}

const char* const kDigitMessage = "Password must contain at least 1 numeric digit.";
const char* const kUpperMessage = "Password must contain at least 1 upper case character.";
const char* const kLowerMessage = "Password must contain at least 1 lower case character.";
const char* const kSpacesMessage = "Password may not contain spaces.";
const char* const kAnglesMessage = "Password may not contain < or > characters.";

}  // namespace

bool TQelUserSecurityRule::AppliesTo(std::int32_t userGroup, double date) {
  const double day = WholeDay(date);
  return GetEnabled() && userGroup == GetUserGroup() && WholeDay(GetEffectiveFrom()) <= day &&
         day <= WholeDay(GetEffectiveTo());
}

bool TQelUserSecurityRule::IsExpired(double lastChange, double today) {
  const double changed = WholeDay(lastChange);
  const double day = WholeDay(today);
  switch (GetPolicyRule()) {
    case kPolicyDaysFromChange:
      return changed + GetDays() <= day;
    case kPolicyFixedDate: {
      const double expires = WholeDay(GetExpires());
      return expires <= day && expires > changed;
    }
    default:
      return false;
  }
}

bool TQelUserSecurityRule::IsNoticeDue(double lastChange, double today) {
  const double changed = WholeDay(lastChange);
  double expiry = 0;
  switch (GetPolicyRule()) {
    case kPolicyDaysFromChange:
      expiry = changed + GetDays();
      break;
    case kPolicyFixedDate:
      expiry = WholeDay(GetExpires());
      break;
    default:
      return false;
  }
  const double noticeStart = expiry - GetNotifyDays();
  return noticeStart <= WholeDay(today) && changed < noticeStart;
}

bool TQelUserSecurityRule::ValidatePassword(std::string_view password, std::string_view accountNames,
                                            std::string& messages) {
  messages.clear();
  bool valid = true;
  auto fail = [&](std::string_view message) {
    AddLine(messages, message);
    valid = false;
  };
  if (password.find(' ') != std::string_view::npos) fail(kSpacesMessage);
  if (password.find_first_of("<>") != std::string_view::npos) fail(kAnglesMessage);
  if (!UnderStrengthRule(GetPasswordStrength())) return valid;

  const std::int32_t minimum = GetMinPasswordChars();
  if (static_cast<std::int64_t>(password.size()) < minimum)
    fail("Password must contain at least " + std::to_string(minimum) + " characters.");
  if (GetContainsDigits() && !AnyChar(password, IsDigit)) fail(kDigitMessage);
  if (GetContainsUCase() && !AnyChar(password, IsUpper)) fail(kUpperMessage);
  if (GetContainsLCase() && !AnyChar(password, IsLower)) fail(kLowerMessage);
  if (GetContainsSPChar() && !AnyChar(password, [](char c) { return !IsDigit(c) && !IsUpper(c) && !IsLower(c); }))
    fail("Password must contain at least 1 special character (non alpha, non numeric and not one of the following "
         "\"<\", \">\" ).");
  if (GetExcludesAccountName() && ContainsAccountName(password, accountNames))
    fail("Password must not also contain login account.");
  if (GetExcludesRamps() && IsRamp(password))
    fail("Password must not contain a sequence of characters or numbers in order.");
  return valid;
}

void TQelUserSecurityRule::GetRequirementsText(std::string& text) {
  text.clear();
  const std::int32_t strength = GetPasswordStrength();
  if (UnderStrengthRule(strength)) {
    AddLine(text, "Password must be at least " + std::to_string(GetMinPasswordChars()) + " characters.");
    if (GetContainsDigits()) AddLine(text, kDigitMessage);
    if (GetContainsUCase()) AddLine(text, kUpperMessage);
    if (GetContainsLCase()) AddLine(text, kLowerMessage);
    if (GetContainsSPChar()) {
      AddLine(text, "Password must contain at least 1 special character.");
      AddLine(text, "(a character that is neither a number nor a letter)");
    }
  }
  if (strength == 2) AddLine(text, "Password may not have been previously used.");
  AddLine(text, kSpacesMessage);
  AddLine(text, kAnglesMessage);
}

void TQelUserSecurityRules::FindRule(std::int32_t userGroup, double date,
                                     std::shared_ptr<IQelUserSecurityRule>& rule) {
  rule = config::FirstWhere<IQelUserSecurityRule>(
      *this, [&](IQelUserSecurityRule& r) { return r.AppliesTo(userGroup, date); });
}

}  // namespace korvane
