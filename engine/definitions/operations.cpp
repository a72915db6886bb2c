#include "engine/definitions/operations.h"

#include "foundation/core/exception.h"
#include "foundation/tables/engine_parameters.h"
#include "system/config/tagged_contents_intf.h"

namespace korvane::definitions {

std::string OperationCodeText(std::int32_t code) { return tables::EngPayLineOrigins.Text(code); }

std::string OperationsText(IQelTaggedContents& operations) {
  std::string text;
  std::shared_ptr<IQelTaggedContent> item;
  for (std::int32_t i = 0; i < operations.GetCount(); ++i) {
    operations.GetItem(i, item);
    if (!item) continue;
    std::string part = OperationCodeText(item->GetTag());
    const std::string detail = item->GetContent();
    if (!detail.empty()) part += " (" + detail + ")";
    if (!text.empty()) text += ", ";
    text += part;
  }
  return text;
}

void LogOperation(IQelTaggedContents& operations, std::int32_t code, std::string_view detail) {
  std::shared_ptr<IQelTaggedContent> item;
  operations.AddContentTag(detail, code, item);
}

void AppendDisabledRules(IQelTaggedContents& disabled, IQelTaggedContents& rules) {
  std::shared_ptr<IQelTaggedContent> rule, added;
  for (std::int32_t i = 0; i < rules.GetCount(); ++i) {
    rules.GetItem(i, rule);
    if (rule) disabled.AddContentTag(rule->GetContent(), 0, added);
  }
}

void NoObjectGiven(const char* what) { throw Exception(std::string(what) + ": no object given"); }

IQelTaggedContents& RequireLog(const std::shared_ptr<IQelTaggedContents>& log, const char* owner) {
  if (!log) throw Exception(std::string(owner) + ": the operation log is nil");
  return *log;
}

}  // namespace korvane::definitions
