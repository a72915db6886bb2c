// SCHBUDGETS, COVBUDGETS, BUDGETDISTRIB and COVERAGETYPES: what goes beyond
// their columns.
#include "database/tables/budgets.h"

#include <cmath>

#include "database/tables/condition_terms.h"
#include "database/tables/log_support.h"
#include "database/tables/typed_values.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/sql/sql_clauses.h"

namespace korvane {

using typed::ListKind;

namespace {

// A double kept in an integer column: stored rounded to the nearest integer.
double WholeNumberOf(IQelBaseEntry& entry, std::string_view column) { return typed::GetInteger(entry, column); }

void SetWholeNumber(IQelBaseEntry& entry, std::string_view column, double value) {
  typed::SetInteger(entry, column, static_cast<std::int32_t>(std::lround(value)));
}

template <class Table>
std::int32_t BudgetLevelsInUse(Table& table) {
  return 3 + table.ExtraWGLevels();
}

// Any number of workgroups, each matching rows whose levels hold its codes
// or 0; a workgroup without codes matches every row.
template <class Table>
std::string WorkgroupSets(Table& table, std::span<const TWorkgroupLevels> workgroups, bool zeroMatches) {
  return BuildWorkgroupSetsFilter(workgroups, "", zeroMatches, table.ExtraWGLevels());
}

template <class Table>
void DeleteOrRaise(Table& table, const std::string& where) {
  if (!table.DeleteWhere(where)) throw Exception(Format("Delete Error on %s", where.c_str()));
}

template <class Table>
std::string BudgetDay(Table& table, TDateTime value) {
  return typed::QuotedDate(table, Table::Col::EVENTDATE, value);
}

}  // namespace

// ---- SCHBUDGETS ----

namespace {

std::string PeriodCompared(TQelSchBudgetsTable& table, std::string_view op, TDateTime value) {
  return typed::Compared(table, TQelSchBudgetsTable::Col::PERIOD, op, Variant::FromDate(value));
}

std::string PeriodTerms(TQelSchBudgetsTable& table, const TWorkgroupLevels& workgroup) {
  const std::string terms = typed::WildcardWorkgroupTerms(workgroup, BudgetLevelsInUse(table), " and ");
  return terms.empty() ? terms : " and " + terms;
}

std::string WorkgroupsInRange(TQelSchBudgetsTable& table, std::span<const TWorkgroupLevels> workgroups, TDateTime from,
                              TDateTime to) {
  return PeriodCompared(table, ">=", from) + " and " + PeriodCompared(table, "<=", to) +
         WorkgroupSets(table, workgroups, true);
}

}  // namespace

bool TQelSchBudgetsTable::ListForPeriod(const TWorkgroupLevels& workgroup, TDateTime period,
                                        std::shared_ptr<IQelBaseList>& list) {
  return typed::SelectedList(*this, "", PeriodCompared(*this, "=", period) + PeriodTerms(*this, workgroup),
                             FieldName(Col::PERIOD), list, ListKind::WhenSelected);
}

bool TQelSchBudgetsTable::DeleteForPeriod(const TWorkgroupLevels& workgroup, TDateTime period) {
  return DeleteWhere(PeriodCompared(*this, "=", period) + PeriodTerms(*this, workgroup));
}

bool TQelSchBudgetsTable::ListForRange(const TWorkgroupLevels& workgroup, TDateTime from, TDateTime to,
                                       std::shared_ptr<IQelBaseList>& list) {
  return typed::SelectedList(
      *this, "",
      PeriodCompared(*this, ">=", from) + " and " + PeriodCompared(*this, "<=", to) + PeriodTerms(*this, workgroup),
      FieldName(Col::PERIOD), list, ListKind::WhenSelected);
}

bool TQelSchBudgetsTable::ListForWorkgroups(std::span<const TWorkgroupLevels> workgroups, TDateTime from, TDateTime to,
                                            std::shared_ptr<IQelBaseList>& list) {
  return typed::SelectedList(*this, "", WorkgroupsInRange(*this, workgroups, from, to), FieldName(Col::PERIOD), list,
                             ListKind::WhenSelected);
}

bool TQelSchBudgetsTable::DeleteForWorkgroups(std::span<const TWorkgroupLevels> workgroups, TDateTime from,
                                              TDateTime to) {
  return DeleteWhere(WorkgroupsInRange(*this, workgroups, from, to));
}

// ---- COVBUDGETS ----

namespace {

std::string TypeInDays(TQelCovBudgetsTable& table, std::int32_t coverageType, std::int32_t distribution, TDateTime from,
                       TDateTime to) {
  return Format("(DISTRIBUTION=%d) and (COVERAGETYPE=%d) and (EVENTDATE>=%s) and (EVENTDATE<=%s)", distribution,
                coverageType, BudgetDay(table, from).c_str(), BudgetDay(table, to).c_str());
}

// " and (<terms>)", or nothing for a workgroup without codes in use.
std::string AndParenthesized(const std::string& terms) { return terms.empty() ? terms : " and (" + terms + ")"; }

std::string WildcardFilter(TQelCovBudgetsTable& table, const TWorkgroupLevels& workgroup) {
  return AndParenthesized(typed::WildcardWorkgroupTerms(workgroup, BudgetLevelsInUse(table), " and "));
}

// Only rows holding exactly the workgroup's codes at its coded levels.
std::string ExactFilter(TQelCovBudgetsTable& table, const TWorkgroupLevels& workgroup) {
  std::string terms;
  for (std::int32_t level = 1; level <= BudgetLevelsInUse(table); ++level) {
    const std::int32_t code = workgroup[static_cast<std::size_t>(level - 1)];
    if (code == 0) continue;
    terms += (terms.empty() ? "" : " and ") + Format("(WG%d=%d)", level, code);
  }
  return AndParenthesized(terms);
}

}  // namespace

void TQelCovBudgetsEntry::SetITEMFLOAT2(double value) { SetWholeNumber(*this, "ITEMFLOAT2", value); }
double TQelCovBudgetsEntry::GetITEMFLOAT2() { return WholeNumberOf(*this, "ITEMFLOAT2"); }

void TQelCovBudgetsTable::FinishNewBudget(IQelCovBudgetsEntry& entry) { entry.SetITEMFLOAT2(0.0); }

bool TQelCovBudgetsTable::ListForType(std::int32_t coverageType, std::int32_t distribution, TDateTime from,
                                      TDateTime to, std::shared_ptr<IQelBaseList>& list) {
  return typed::SelectedList(*this, "", TypeInDays(*this, coverageType, distribution, from, to), "EVENTDATE", list,
                             ListKind::Always);
}

bool TQelCovBudgetsTable::ListForWorkgroup(std::int32_t coverageType, const TWorkgroupLevels& workgroup, TDateTime from,
                                           TDateTime to, std::shared_ptr<IQelBaseList>& list) {
  return ListForWorkgroupAndDistribution(coverageType, workgroup, from, to, 0, list);
}

void TQelCovBudgetsTable::DeleteForWorkgroup(std::int32_t coverageType, const TWorkgroupLevels& workgroup,
                                             TDateTime from, TDateTime to) {
  DeleteForWorkgroupAndDistribution(coverageType, workgroup, from, to, 0);
}

bool TQelCovBudgetsTable::ListForWorkgroupAndDistribution(std::int32_t coverageType, const TWorkgroupLevels& workgroup,
                                                          TDateTime from, TDateTime to, std::int32_t distribution,
                                                          std::shared_ptr<IQelBaseList>& list) {
  return typed::SelectedList(*this, "",
                             TypeInDays(*this, coverageType, distribution, from, to) + WildcardFilter(*this, workgroup),
                             "EVENTDATE", list, ListKind::Always);
}

void TQelCovBudgetsTable::DeleteForWorkgroupAndDistribution(std::int32_t coverageType,
                                                            const TWorkgroupLevels& workgroup, TDateTime from,
                                                            TDateTime to, std::int32_t distribution) {
  DeleteOrRaise(*this, TypeInDays(*this, coverageType, distribution, from, to) + ExactFilter(*this, workgroup));
}

bool TQelCovBudgetsTable::ListForDistribution(const TWorkgroupLevels& workgroup, std::int32_t distribution,
                                              TDateTime from, TDateTime to, std::shared_ptr<IQelBaseList>& list) {
  return typed::SelectedList(*this, "",
                             Format("(DISTRIBUTION=%d) and (EVENTDATE>=%s) and (EVENTDATE<=%s)", distribution,
                                    BudgetDay(*this, from).c_str(), BudgetDay(*this, to).c_str()) +
                                 WildcardFilter(*this, workgroup),
                             "EVENTDATE", list, ListKind::Always);
}

bool TQelCovBudgetsTable::HasBudgets(std::int32_t coverageType, const TWorkgroupLevels& workgroup, TDateTime from,
                                     TDateTime to, std::int32_t distribution) {
  std::shared_ptr<IQelDBResultSet> rows;
  return Select("top 1 * ", TypeInDays(*this, coverageType, distribution, from, to) + WildcardFilter(*this, workgroup),
                rows, "EVENTDATE") &&
         rows && rows->RecordCount() > 0;
}

void TQelCovBudgetsTable::DeleteForType(std::int32_t coverageType, std::int32_t distribution, TDateTime from,
                                        TDateTime to) {
  DeleteOrRaise(*this, TypeInDays(*this, coverageType, distribution, from, to));
}

// ---- BUDGETDISTRIB ----

void TQelBudgetDistribEntry::SetITEMFLOAT2(double value) { SetWholeNumber(*this, "ITEMFLOAT2", value); }
double TQelBudgetDistribEntry::GetITEMFLOAT2() { return WholeNumberOf(*this, "ITEMFLOAT2"); }
void TQelBudgetDistribEntry::SetSPREADFLOAT2(double value) { SetWholeNumber(*this, "SPREADFLOAT2", value); }
double TQelBudgetDistribEntry::GetSPREADFLOAT2() { return WholeNumberOf(*this, "SPREADFLOAT2"); }

void TQelBudgetDistribTable::FinishNewDistribution(IQelBudgetDistribEntry& entry) {
  entry.SetITEMFLOAT2(0.0);
  entry.SetSPREADFLOAT2(0.0);
}

bool TQelBudgetDistribTable::FindForDay(std::int32_t coverageType, std::int32_t spreadType, std::int32_t spreadLevel,
                                        TDateTime day, std::span<const TWorkgroupLevels> workgroups,
                                        std::shared_ptr<IQelBudgetDistribEntry>& entry) {
  const std::string date = BudgetDay(*this, day);
  return typed::FindFirst(*this,
                          Format("(COVERAGETYPE=%d) and (SPREADTYPE=%d) and (SPREADLEVEL=%d) and (EVENTDATE>=%s) and "
                                 "(EVENTDATE<=%s)",
                                 coverageType, spreadType, spreadLevel, date.c_str(), date.c_str()) +
                              WorkgroupSets(*this, workgroups, false),
                          entry);
}

void TQelBudgetDistribTable::DeleteAboveLevel(std::int32_t coverageType, std::span<const TWorkgroupLevels> workgroups,
                                              TDateTime from, TDateTime to, std::int32_t spreadLevel) {
  DeleteOrRaise(*this, Format("(COVERAGETYPE=%d) and (SPREADLEVEL>%d) and (EVENTDATE>=%s) and (EVENTDATE<=%s)",
                              coverageType, spreadLevel, BudgetDay(*this, from).c_str(), BudgetDay(*this, to).c_str()) +
                           WorkgroupSets(*this, workgroups, false));
}

bool TQelBudgetDistribTable::ListChildren(std::int32_t parentId, std::shared_ptr<IQelBaseList>& list) {
  return typed::SelectedList(*this, "", Format("(PARENT=%d)", parentId), "EVENTDATE", list, ListKind::Always);
}

bool TQelBudgetDistribTable::FindByUniqueID(std::int32_t uniqueId, std::shared_ptr<IQelBudgetDistribEntry>& entry) {
  return typed::FindFirst(*this, Format("(UNIQUEID=%d)", uniqueId), entry);
}

bool TQelBudgetDistribTable::FindCovering(std::int32_t coverageType, std::span<const TWorkgroupLevels> workgroups,
                                          TDateTime day, std::shared_ptr<IQelBudgetDistribEntry>& entry) {
  const std::string date = BudgetDay(*this, day);
  return typed::FindFirstNotNull(
      *this, "TOP 1 * ",
      Format("(COVERAGETYPE=%d) and (SPREADTO>=%s) and (SPREADFROM<=%s)", coverageType, date.c_str(), date.c_str()) +
          WorkgroupSets(*this, workgroups, false),
      entry, "SPREADLEVEL desc");
}

bool TQelBudgetDistribTable::FindLatestAtLevel(std::int32_t coverageType, std::int32_t spreadLevel, TDateTime day,
                                               std::span<const TWorkgroupLevels> workgroups,
                                               std::shared_ptr<IQelBudgetDistribEntry>& entry) {
  return typed::FindFirstNotNull(*this, "TOP 1 * ",
                                 Format("(COVERAGETYPE=%d) and (SPREADLEVEL=%d) and (EVENTDATE<=%s)", coverageType,
                                        spreadLevel, BudgetDay(*this, day).c_str()) +
                                     WorkgroupSets(*this, workgroups, false),
                                 entry, "EVENTDATE desc");
}

// ---- COVERAGETYPES ----

std::shared_ptr<IQelCoverageTypeEntry> TQelCoverageTypesTable::NewEntryNextNumber() {
  auto entry = NewEntry();
  std::int32_t highest = 0;
  if (GetMaxNum(highest)) entry->SetNUM(static_cast<std::int16_t>(highest + 1));
  return entry;
}

bool TQelCoverageTypesTable::CreateDefaultTypes() {
  if (!EmptyTable()) return false;
  const auto insert = [&](const char* name, std::int16_t number) {
    auto entry = NewEntry();
    entry->SetNAME(name);
    entry->SetNUM(number);
    entry->SetCREATED(Now());
    return entry->InsertFast();
  };
  return insert("Count", 0) && insert("Scheduled", 1);
}

bool TQelCoverageTypesTable::GetMaxNum(std::int32_t& max) { return typed::HighestNumber(*this, Col::NUM, max); }

bool TQelCoverageTypesTable::FindByNum(std::int32_t num, std::shared_ptr<IQelCoverageTypeEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::NUM, Variant(num)), entry);
}

bool TQelCoverageTypesTable::ListAll(std::shared_ptr<IQelBaseList>& list) {
  return typed::SelectedList(*this, "", "", FieldName(Col::NUM), list, ListKind::Always);
}

}  // namespace korvane
