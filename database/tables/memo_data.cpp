// MEMODATA: what goes beyond its columns.
#include "database/tables/memo_data.h"

#include "database/base_list.h"
#include "database/tables/typed_ops.h"

namespace korvane {

// ---- User data: no column, so nothing is read or written ----

Variant TQelMemoDataEntry::GetUserData() { return Variant::MissingParam(); }
void TQelMemoDataEntry::SetUserData(const Variant&) {}
// The value is no array: reading it as bytes raises and copies nothing.
bool TQelMemoDataEntry::GetUserDataBytes(std::span<std::uint8_t>) {
  (void)GetUserData().AsBytes();
  return false;
}
void TQelMemoDataEntry::SetUserDataBytes(std::span<const std::uint8_t>) {}
std::int32_t TQelMemoDataEntry::GetUserDataSize() { return 0; }

// ---- The table ----

std::string TQelMemoDataTable::EmployeeCategory(std::int32_t fileKey, std::int32_t category) {
  return typed::Equals(*this, Col::FILEKEY, Variant(fileKey)) + " AND " +
         typed::Equals(*this, Col::CATEGORY, Variant(category));
}

// The first row, unless its first column is Null.
bool TQelMemoDataTable::FirstNotNull(std::string_view where, std::shared_ptr<IQelMemoDataEntry>& entry) {
  entry.reset();
  std::shared_ptr<IQelDBResultSet> rows;
  Variant first;
  if (!Select("", where, rows) || !typed::FirstValue(rows, first) || first.IsNull()) return false;
  return EntryFromResultSet(0, rows, entry);
}

bool TQelMemoDataTable::FindByFileKeyAndType(std::int32_t fileKey, std::int32_t memoType,
                                             std::shared_ptr<IQelMemoDataEntry>& entry) {
  return FirstNotNull(typed::Equals(*this, Col::FILEKEY, Variant(fileKey)) + " AND " +
                          typed::Equals(*this, Col::MEMOTYPE, Variant(memoType)),
                      entry);
}

bool TQelMemoDataTable::GetMemoList(std::int32_t fileKey, std::int32_t category, std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(*this, EmployeeCategory(fileKey, category), "", list);
}

bool TQelMemoDataTable::GetMemoListAt(std::int32_t fileKey, std::int32_t category, TDateTime modifier,
                                      std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(
      *this, EmployeeCategory(fileKey, category) + " AND " + typed::Equals(*this, Col::MODIFIER, Variant::FromDate(modifier)),
      FieldName(Col::CATEGORY), list);
}

bool TQelMemoDataTable::GetMemoListOfType(std::int32_t fileKey, std::int32_t category, std::int32_t memoType,
                                          std::shared_ptr<IQelBaseList>& list) {
  return typed::ListWhenSelected<TQelBaseList>(
      *this, EmployeeCategory(fileKey, category) + " AND " + typed::Equals(*this, Col::MEMOTYPE, Variant(memoType)),
      FieldName(Col::CATEGORY), list);
}

bool TQelMemoDataTable::GetMemoListForPeriod(std::int32_t fileKey, std::int32_t category, TDateTime from, TDateTime to,
                                             std::shared_ptr<IQelBaseList>& list) {
  const std::string modifier = FieldName(Col::MODIFIER);
  return typed::ListAlways<TQelBaseList>(
      *this,
      EmployeeCategory(fileKey, category) + " AND (" + modifier + ">=" +
          DataItemForField(Col::MODIFIER, Variant::FromDate(from), true) + ") AND (" + modifier + "<=" +
          DataItemForField(Col::MODIFIER, Variant::FromDate(to), true) + ")",
      modifier, list);
}

bool TQelMemoDataTable::GetEmployeesMemoList(std::span<const std::int32_t> fileKeys, TDateTime from, TDateTime to,
                                             std::shared_ptr<IQelBaseList>& list) {
  const std::string modifier = FieldName(Col::MODIFIER);
  std::string where = "(" + modifier + ">=" + DataItemForField(Col::MODIFIER, Variant::FromDate(from), true) +
                      ") AND (" + modifier + "<=" + DataItemForField(Col::MODIFIER, Variant::FromDate(to), true) + ")";
  std::string employees;
  for (const std::int32_t fileKey : fileKeys) {
    if (!employees.empty()) employees += " OR ";
    employees += "(" + FieldName(Col::FILEKEY) + "=" + std::to_string(fileKey) + ")";
  }
  if (!employees.empty()) where += " AND (" + employees + ")";
  return typed::ListWhenSelected<TQelBaseList>(*this, where,
                                               FieldName(Col::FILEKEY) + "," + modifier + "," +
                                                   FieldName(Col::CATEGORY) + "," + FieldName(Col::MEMOTYPE),
                                               list);
}

bool TQelMemoDataTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelMemoDataEntry>& entry) {
  return FirstNotNull(typed::Equals(*this, Col::UNIQUEID, Variant(uniqueId)), entry);
}

bool TQelMemoDataTable::DeleteByTypeAndCategory(std::int32_t memoType, std::int32_t category) {
  return DeleteWhere(typed::EqualsNumber(*this, Col::MEMOTYPE, memoType) + " and " +
                     typed::EqualsNumber(*this, Col::CATEGORY, category));
}

bool TQelMemoDataTable::FindMemo(std::int32_t fileKey, std::int32_t category, std::int32_t memoType,
                                 std::shared_ptr<IQelMemoDataEntry>& entry) {
  return typed::FindFirst(
      *this, EmployeeCategory(fileKey, category) + " AND " + typed::Equals(*this, Col::MEMOTYPE, Variant(memoType)),
      entry);
}

}  // namespace korvane
