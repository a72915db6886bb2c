// The tables keyed by workgroup: what goes beyond their columns.
#include "database/tables/workgroup_side_tables.h"

#include "database/base_list.h"
#include "database/tables/typed_ops.h"
#include "foundation/core/format.h"

namespace korvane {

namespace {

// New rows of the workgroup tables open the first three levels; the higher
// ones stay unset.
void OpenFirstLevels(IQelBaseWGEntry& entry) {
  entry.SetWG1(0);
  entry.SetWG2(0);
  entry.SetWG3(0);
}

std::int32_t LevelsInUse(TQelDBWGTable& table) { return 3 + table.ExtraWGLevels(); }

// The terms of a workgroup, one a level in use, each made by term(level, number).
template <class Term>
std::string LevelTerms(TQelDBWGTable& table, const TWorkgroupLevels& workgroup, std::string_view joiner, Term term) {
  std::string where;
  for (std::int32_t level = 1; level <= LevelsInUse(table); ++level) {
    const std::string made = term(level, workgroup[static_cast<std::size_t>(level - 1)]);
    if (made.empty()) continue;
    if (!where.empty()) where += joiner;
    where += made;
  }
  return where;
}

// (WG<k>=v), then the parents from level k-1 down to 1, as far as given.
std::string BranchCondition(std::int32_t level, std::int32_t value, std::span<const std::int32_t> parents) {
  std::string where = Format("(WG%d=%d)", level, value);
  for (std::int32_t j = level - 1; j >= 1; --j) {
    if (j > static_cast<std::int32_t>(parents.size())) continue;
    where += Format(" and (WG%d=%d)", j, parents[static_cast<std::size_t>(j - 1)]);
  }
  return where;
}

std::string WorkgroupOrder(TQelDBWGTable& table) {
  std::string order;
  for (std::int32_t level = 1; level <= LevelsInUse(table); ++level) order += (level > 1 ? ",WG" : "WG") + std::to_string(level);
  return order;
}

std::string ExactWorkgroup(TQelDBWGTable& table, const TWorkgroupLevels& workgroup) {
  return "(" + LevelTerms(table, workgroup, " and ", [](std::int32_t j, std::int32_t n) {
           return Format("(WG%d=%d)", j, n);
         }) + ")";
}

// The list of the rows of a select of chosen fields (the rows hold those
// columns only); no list when the select fails.
template <class Table>
bool FieldsList(Table& table, std::string_view fields, std::string_view where, std::string_view order,
                std::shared_ptr<IQelBaseList>& list) {
  list.reset();
  std::shared_ptr<IQelDBResultSet> rows;
  if (!table.Select(fields, where, rows, order) || !rows) return false;
  auto made = std::make_shared<TQelBaseList>();
  typed::AppendRows(table, rows, *made);
  list = std::move(made);
  return true;
}

}  // namespace

// ---- WGVALIDATION ----

void TQelWGValidationTable::OpenLevels(IQelWGValidationEntry& entry) { OpenFirstLevels(entry); }

bool TQelWGValidationTable::ListAll(std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, "", "", list);
}

bool TQelWGValidationTable::ListLevelValues(std::int32_t level, std::int32_t value, std::span<const std::int32_t> parents,
                                            std::shared_ptr<IQelBaseList>& list) {
  std::string fields, where, order;
  if (level == 0) {
    fields = "distinct WG1";
    order = "WG1";
  } else if (level >= 1 && level <= 6) {
    fields = Format("distinct WG%d", level + 1);
    where = BranchCondition(level, value, parents);
    order = Format("WG%d", level + 1);
  }
  return FieldsList(*this, fields, where, order, list);
}

bool TQelWGValidationTable::DeleteBranch(std::int32_t level, std::int32_t value, std::span<const std::int32_t> parents) {
  return DeleteWhere(BranchCondition(level, value, parents));
}

bool TQelWGValidationTable::FindMatching(const TWorkgroupLevels& workgroup,
                                         std::shared_ptr<IQelWGValidationEntry>& entry) {
  return typed::FindFirst(*this, LevelTerms(*this, workgroup, " and ", [](std::int32_t j, std::int32_t n) {
                            return Format("((WG%d=%d) or (WG%d=0))", j, n, j);
                          }),
                          entry);
}

bool TQelWGValidationTable::ListAllByUser(std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, "", FieldName(Col::USERID), list);
}

bool TQelWGValidationTable::ListForUser(std::int32_t userId, std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, typed::Equals(*this, Col::USERID, Variant(userId)),
                                               FieldName(Col::USERID), list);
}

void TQelWGValidationTable::ListUserZeroRows(const TWorkgroupLevels& workgroup, std::shared_ptr<IQelBaseList>& list) {
  std::string where = "(USERID=0)";
  const std::string levels = LevelTerms(*this, workgroup, " and ", [](std::int32_t j, std::int32_t n) {
    return n == 0 ? std::string() : Format("(WG%d=%d)", j, n);
  });
  if (!levels.empty()) where += " and " + levels;
  typed::ListAlways<TQelBaseList>(*this, where, "", list);
}

// ---- WGLABELS and WGXLATE ----

void TQelWGLabelTable::OpenLevels(IQelWGLabelEntry& entry) { OpenFirstLevels(entry); }

void TQelWGLabelTable::ListAll(std::shared_ptr<IQelBaseList>& list) {
  typed::ListAlways<TQelBaseList>(*this, "", FieldName(Col::CAPTION), list);
}

void TQelWGLabelTable::ListAllOrdered(std::int32_t order, std::shared_ptr<IQelBaseList>& list) {
  const std::string by = order == 1 ? FieldName(Col::ID) : order == 2 ? WorkgroupOrder(*this) : FieldName(Col::CAPTION);
  typed::ListWhenSelected<TQelBaseList>(*this, "", by, list);
}

bool TQelWGLabelTable::FindByCaption(std::string_view caption, std::shared_ptr<IQelWGLabelEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::CAPTION, Variant(std::string(caption))), entry);
}

bool TQelWGLabelTable::FindByWorkgroup(const TWorkgroupLevels& workgroup, std::shared_ptr<IQelWGLabelEntry>& entry) {
  return typed::FindFirst(*this, ExactWorkgroup(*this, workgroup), entry);
}

void TQelWGXlateTable::OpenLevels(IQelWGXlateEntry& entry) { OpenFirstLevels(entry); }

void TQelWGXlateTable::ListAll(std::shared_ptr<IQelBaseList>& list) {
  typed::ListAlways<TQelBaseList>(*this, "", FieldName(Col::EXTID), list);
}

void TQelWGXlateTable::ListAllOrdered(std::int32_t order, std::shared_ptr<IQelBaseList>& list) {
  const std::string by = order == 1 ? FieldName(Col::EXTDESCR) : order == 2 ? WorkgroupOrder(*this) : FieldName(Col::EXTID);
  typed::ListWhenSelected<TQelBaseList>(*this, "", by, list);
}

bool TQelWGXlateTable::FindByExtId(std::string_view extId, std::shared_ptr<IQelWGXlateEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::EXTID, Variant(std::string(extId))), entry);
}

bool TQelWGXlateTable::FindByWorkgroup(const TWorkgroupLevels& workgroup, std::shared_ptr<IQelWGXlateEntry>& entry) {
  return typed::FindFirst(*this, ExactWorkgroup(*this, workgroup), entry);
}

// ---- WGCLASSES ----

void TQelWgClassesTable::OpenLevels(IQelWgClassesEntry& entry) { OpenFirstLevels(entry); }

bool TQelWgClassesTable::ListAll(std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, "", FieldName(Col::PAYCLASS) + "," + FieldName(Col::EFFDATE), list);
}

bool TQelWgClassesTable::ListForPayClass(std::int32_t payClass, std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(
      *this, typed::Equals(*this, Col::PAYCLASS, Variant(payClass)),
      FieldName(Col::PAYCLASS) + "," + FieldName(Col::CLASSTYPE) + "," + FieldName(Col::EFFDATE), list);
}

// ---- WGHOLIDAYS ----

void TQelWgHolidaysTable::OpenLevels(IQelWgHolidaysEntry& entry) { OpenFirstLevels(entry); }

bool TQelWgHolidaysTable::ListForPayClass(std::int32_t payClass, std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(
      *this, typed::Equals(*this, Col::PAYCLASS, Variant(payClass)),
      FieldName(Col::PAYCLASS) + "," + FieldName(Col::STATUS) + "," + FieldName(Col::EFFDATE), list);
}

bool TQelWgHolidaysTable::ListApplicable(std::int32_t payClass, const TWorkgroupLevels& workgroup,
                                         std::int32_t activeCondition, std::int32_t status,
                                         std::shared_ptr<IQelBaseList>& list) {
  std::string where;
  const auto add = [&](const std::string& term) {
    if (term.empty()) return;
    if (!where.empty()) where += " and ";
    where += term;
  };
  if (payClass != 0) add(Format("((PAYCLASS=%d) or (PAYCLASS=0))", payClass));
  if (status != 0) add(Format("((STATUS=%d) or (STATUS=255))", status));
  if (activeCondition != 0) add(Format("((ACTIVECONDITION=%d) or (ACTIVECONDITION=255))", activeCondition));
  add(LevelTerms(*this, workgroup, " and ", [](std::int32_t j, std::int32_t n) {
    return n == 0 ? std::string() : Format("((WG%d=%d) or (WG%d=0))", j, n, j);
  }));
  return typed::ListWhenSelected<TQelBaseList>(*this, where, FieldName(Col::EFFDATE), list);
}

bool TQelWgHolidaysTable::ListHolidayDates(std::shared_ptr<IQelBaseList>& list) {
  return FieldsList(*this, "DISTINCT " + FieldName(Col::HOLDATE), "", FieldName(Col::HOLDATE), list);
}

bool TQelWgHolidaysTable::ListRowsOnDate(std::shared_ptr<IQelBaseList>& list, TDateTime date) {
  return typed::ListWhenSelected<TQelBaseList>(
      *this, "(" + FieldName(Col::HOLDATE) + "=" + typed::QuotedDate(*this, Col::HOLDATE, date) + ")", "", list);
}

bool TQelWgHolidaysTable::ListGroupsOnDate(std::shared_ptr<IQelBaseList>& list, TDateTime date) {
  return FieldsList(*this, "DISTINCT PAYCLASS,STATUS,ACTIVECONDITION",
                    "(" + FieldName(Col::HOLDATE) + "=" + typed::QuotedDate(*this, Col::HOLDATE, date) + ")", "", list);
}

// ---- WGRATES ----

bool TQelWgRatesTable::ListForWorkgroup(std::int32_t level, std::int32_t number, std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this,
                                               typed::Equals(*this, Col::WGLEVEL, Variant(level)) + " AND " +
                                                   typed::Equals(*this, Col::WGNUM, Variant(number)),
                                               FieldName(Col::EFFDATE) + "," + FieldName(Col::RATE), list);
}

bool TQelWgRatesTable::ListAll(std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(
      *this, "",
      FieldName(Col::WGLEVEL) + "," + FieldName(Col::WGNUM) + "," + FieldName(Col::EFFDATE) + "," + FieldName(Col::RATE),
      list);
}

}  // namespace korvane
