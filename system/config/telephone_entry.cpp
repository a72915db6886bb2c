// Telephone-entry sessions beyond their plain entries: finding an invited
// employee by badge, classifying a reply by its words, and the one default
// word each empty word list receives.
#include "system/config/telephone_entry_classes.h"

#include "foundation/text/text.h"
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

}  // namespace korvane
