// LEVEL1HELP, LANGUAGE and PERFLOG: what goes beyond their columns.
#include "database/tables/help_language_perflog.h"

#include "database/tables/log_support.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"

namespace korvane {

using typed::ListKind;

bool TQelLevel1HelpTable::FindByHelpID(std::int32_t helpId, std::shared_ptr<IQelLevel1HelpEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::HELPID, Variant(helpId)), entry);
}

bool TQelLanguageTable::FindByItemID(std::int32_t itemId, std::shared_ptr<IQelLanguageEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::ITEMID, Variant(itemId)), entry);
}

namespace {

std::string LanguageGroup(IQelDBTable& table, std::int32_t languageId, std::int32_t groupId) {
  using Col = TQelLanguageTable::Col;
  return typed::EqualsNumber(table, Col::LANGUAGEID, languageId) + " and " +
         typed::EqualsNumber(table, Col::GROUPID, groupId);
}

}  // namespace

void TQelLanguageTable::GetGroupItems(std::int32_t languageId, std::int32_t groupId,
                                      std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, "", LanguageGroup(*this, languageId, groupId), FieldName(Col::ITEMID), list,
                      ListKind::Always);
}

void TQelLanguageTable::DeleteLanguageGroup(std::int32_t languageId, std::int32_t groupId) {
  const std::string where = LanguageGroup(*this, languageId, groupId);
  if (!DeleteWhere(where)) RaiseFormat("Unable to Delete Language Group on %s", where.c_str());
}

void TQelLanguageTable::DeleteLanguage(std::int32_t languageId) {
  const std::string where = typed::EqualsNumber(*this, Col::LANGUAGEID, languageId);
  if (!DeleteWhere(where)) RaiseFormat("Unable to Delete Language on %s", where.c_str());
}

bool TQelPerfLogTable::FindByUniqueID(std::int32_t uniqueId, std::shared_ptr<IQelPerfLogEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::UNIQUEID, Variant(uniqueId)), entry);
}

void TQelPerfLogTable::GetByPerfLogID(std::int32_t perfLogId, std::shared_ptr<IQelBaseList>& list) {
  typed::SelectedList(*this, "", typed::EqualsNumber(*this, Col::PERFLOGID, perfLogId), FieldName(Col::STARTTIME),
                      list, ListKind::Always);
}

void TQelPerfLogTable::PurgePerfLog(TDateTime before) {
  // The log's content is stored as the caller gives it and never traced.
  const std::string where = Format("(%s<%s)", FieldName(Col::STARTTIME).c_str(),
                                   typed::QuotedDateTime(*this, Col::STARTTIME, before).c_str());
  if (!DeleteWhere(where)) RaiseFormat("Unable to Delete PerfLog on %s", where.c_str());
}

void TQelPerfLogTable::GetPerfLogForPeriod(TDateTime from, TDateTime to, std::shared_ptr<IQelBaseList>& list) {
  FindPerfLog("", from, to, -1, list);
}

void TQelPerfLogTable::FindPerfLog(std::string_view userPattern, TDateTime from, TDateTime to, float minimumInterval,
                                   std::shared_ptr<IQelBaseList>& list) {
  std::string where = typed::Between(*this, Col::STARTTIME, from, to);
  if (userPattern.find_first_not_of(' ') != std::string_view::npos)
    where += Format(" and (USERNAME like %s)", typed::QuotedText(userPattern).c_str());
  // The decimal text with a point whatever the regional settings.
  if (minimumInterval >= 0) where += Format(" and (INTERVAL >= %.9g)", static_cast<double>(minimumInterval));
  typed::SelectedList(*this, "", where, FieldName(Col::STARTTIME), list, ListKind::Always);
}

}  // namespace korvane
