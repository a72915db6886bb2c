// Telephone-entry sessions beyond their plain entries: finding an invited
// employee by badge, classifying a reply by its words, and the one default
// word each empty word list receives.
#include "system/config/telephone_entry_classes.h"

#include <array>

#include "database/credential_cipher.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/text/text.h"
#include "settings/bag_helpers.h"
#include "system/config/list_search.h"
#include "system/config/tagged_contents_intf.h"

namespace korvane {

namespace {

/// Whether any word of the list, upper-cased, occurs within the upper-cased
/// reply; an empty word never matches.
bool ReplyHoldsWord(const std::shared_ptr<IQelTaggedContents>& words, std::string_view reply) {
  if (!words) return false;
  const std::string upper = AsciiUpperCase(reply);
  return config::IndexWhere<IQelTaggedContent>(*words, [&](IQelTaggedContent& word) {
           const std::string content = word.GetContent();
           return !content.empty() && upper.find(AsciiUpperCase(content)) != std::string::npos;
         }) >= 0;
}

constexpr const char* kVendorTokenKey = "VendorToken";

/// The built-in answers outside a session, by tag (their spelling is data).
constexpr std::array<const char*, 3> kVoiceAnswers = {
    "There are no open requests.  The time period for any requests has expired.  Good Buy.",
    "Incorrect Phone Number Called.  Good By.", "Unknown Phone Number.  Good By."};
constexpr std::array<const char*, 3> kSMSAnswers = {
    "There are no open requests.  The time period for any requests has expired.",
    "Incorrect Phone Number Contacted.", "Unknown Phone Number."};

/// An empty answer list gets the built-in answers, tag by tag.
void EnsureAnswers(const std::shared_ptr<IQelTaggedContents>& answers, const std::array<const char*, 3>& builtIn) {
  if (!answers || answers->GetCount() > 0) return;
  std::shared_ptr<IQelTaggedContent> added;
  for (std::size_t tag = 0; tag < builtIn.size(); ++tag)
    answers->AddContentTag(builtIn[tag], static_cast<std::int32_t>(tag), added);
}

/// The answer of the first entry with the tag, else the built-in one, else
/// "Unknown ID <tag>".
std::string AnswerText(const std::shared_ptr<IQelTaggedContents>& answers, const std::array<const char*, 3>& builtIn,
                       std::int32_t tag) {
  std::shared_ptr<IQelTaggedContent> found;
  if (answers) answers->FindByTag(tag, found);
  if (found) return found->GetContent();
  if (tag >= 0 && static_cast<std::size_t>(tag) < builtIn.size()) return builtIn[static_cast<std::size_t>(tag)];
  return Format("Unknown ID %d", tag);
}

/// A list that holds no word gets one default-built entry with that content.
void EnsureOneWord(const std::shared_ptr<IQelTaggedContents>& words, const char* word) {
  if (!words || words->GetCount() > 0) return;
  config::AppendNew<IQelTaggedContent>(*words, "TaggedContent",
                                       [&](IQelTaggedContent& item) { item.SetContent(word); });
}

}  // namespace

void TQelQERSessionEmployees::FindByBadge(std::int32_t badge, std::shared_ptr<IQelQERSessionEmployee>& item) {
  item = config::FirstWhere<IQelQERSessionEmployee>(*this,
                                                    [&](IQelQERSessionEmployee& e) { return e.GetBadge() == badge; });
}

bool TQelQERCommonPrompts::IsAffirmativeText(std::string_view text) {
  return ReplyHoldsWord(GetAffirmativeTexts(), text);
}

bool TQelQERCommonPrompts::IsNegativeText(std::string_view text) { return ReplyHoldsWord(GetNegativeTexts(), text); }

void TQelQERCommonPrompts::AfterLoad(const std::shared_ptr<IDataRegistryMultiValue>&) {
  EnsureOneWord(GetAffirmativeTexts(), "YES");
  EnsureOneWord(GetNegativeTexts(), "NO");
}

void TQelQERCommonPrompts::AfterStore(IDataRegistryMultiValue&) const {}

void TQelQERPhoneNumberProps::GetVoicePromptText(std::int32_t tag, std::string& text) {
  text = AnswerText(GetVoicePrompts(), kVoiceAnswers, tag);
}

void TQelQERPhoneNumberProps::GetSMSPromptText(std::int32_t tag, std::string& text) {
  text = AnswerText(GetSMSPrompts(), kSMSAnswers, tag);
}

std::string TQelQERPhoneNumberProps::GetVendorToken() { return vendorToken_; }

void TQelQERPhoneNumberProps::SetVendorToken(std::string_view token) { vendorToken_ = token; }

void TQelQERPhoneNumberProps::AfterLoad(const std::shared_ptr<IDataRegistryMultiValue>& bag) {
  EnsureAnswers(GetVoicePrompts(), kVoiceAnswers);
  EnsureAnswers(GetSMSPrompts(), kSMSAnswers);
  // A sealed token is opened; one stored plain (older data) is taken as it stands.
  std::string stored;
  if (bag) ReadMultiValueString(bag, kVendorTokenKey, "", stored);
  if (!OpenCredential(stored, vendorToken_)) vendorToken_.clear();
}

void TQelQERPhoneNumberProps::AfterStore(IDataRegistryMultiValue& bag) const {
  if (!bag.WriteString(kVendorTokenKey, SealCredential(vendorToken_)))
    throw Exception("Writing \"VendorToken\" failed");
}

}  // namespace korvane
