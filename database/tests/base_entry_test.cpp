// Row objects and their states, and lists of rows. Nothing here reaches a
// database: rows that would write are kept in states that write nothing.
#include "database/base_entry.h"

#include <gtest/gtest.h>

#include <functional>

#include "database/base_list.h"
#include "database/base_table.h"
#include "database/result_set.h"
#include "database/schema_data.h"
#include "database/tests/test_connection.h"
#include "foundation/core/exception.h"
#include "foundation/core/variant.h"

namespace korvane {
namespace {

using testing::MessageOf;

class BaseEntry : public ::testing::Test {
 protected:
  std::shared_ptr<TQelBaseEntry> NewRow() {
    auto entry = std::make_shared<TQelBaseEntry>();
    entry->SetTable(employees_);
    return entry;
  }

  // A stored row holding FILEKEY 7 and LASTNAME "Lee", as a select gives it.
  std::shared_ptr<TQelBaseEntry> StoredRow() {
    auto record = std::make_shared<TQelDBRecord>();
    for (const auto& [name, value] : {std::pair{"FILEKEY", Variant(7)}, {"LASTNAME", Variant("Lee")}}) {
      auto field = std::make_shared<TQelDBField>();
      field->SetName(name);
      field->SetValue(value);
      record->AddField(field);
    }
    auto entry = NewRow();
    entry->SetRecord(record);
    return entry;
  }

  std::shared_ptr<TQelDBTable> employees_ = std::make_shared<TQelDBTable>(schema::EMPLOYEES());
};

TEST_F(BaseEntry, ANewRowTakesValuesByName) {
  auto row = NewRow();
  EXPECT_EQ(row->GetClassName(), "TQelBaseEntry");
  EXPECT_EQ(row->GetListIndex(), -1);
  EXPECT_EQ(MessageOf([&] { row->GetFieldValueByName("FILEKEY"); }),
            "New entry does not yet contain any fields, including field FILEKEY.");
  EXPECT_EQ(MessageOf([&] { row->AssignFieldValueByName("NOPE", Variant(1)); }),
            "AssignFieldValueByName [Field NOPE is unknown for table EMPLOYEES (37 fields in table).]");
  EXPECT_EQ(row->GetState(), entry_state::New);

  row->AssignFieldValueByName("filekey", Variant(5));
  EXPECT_EQ(row->GetState(), entry_state::NewWithValues);
  EXPECT_EQ(row->GetFieldValueByName("FILEKEY").AsInteger(), 5);
  EXPECT_EQ(row->GetFieldValueByIndex(employees_->FieldIndexByName("FILEKEY")).AsInteger(), 5);
  EXPECT_EQ(row->GetFieldValueByName("LASTNAME"), Variant(0)) << "a column the row does not hold";
  EXPECT_EQ(MessageOf([&] { row->GetFieldValueByName("NOPE"); }), "Field NOPE is unknown for this table.");
  row->AssignFieldValueByName("FILEKEY", Variant(6));
  EXPECT_EQ(row->GetRecord()->FieldCount(), 1) << "a second assignment reuses the field";
  EXPECT_EQ(row->GetFieldValueByName("FILEKEY").AsInteger(), 6);

  row->SetUniqueID(12);
  EXPECT_EQ(row->GetUniqueID(), 12);
  std::int32_t key = 0;
  EXPECT_TRUE(row->GetAutoIncValue(key));
  EXPECT_EQ(key, 12);
  EXPECT_EQ(row->GetAutoIncFieldName(), "UNIQUEID");
  EXPECT_EQ(MessageOf([&] { row->AssignFieldValueByIndex(37, Variant(1)); }),
            "AssignFieldValueByIndex [FieldName Index 37; [Index 37 out Of Range]]");
}

TEST_F(BaseEntry, AStoredRowReadsByNameAndChangesOnWrite) {
  auto row = StoredRow();
  EXPECT_EQ(row->GetState(), entry_state::Stored);
  EXPECT_TRUE(row->GetFieldValueByName("NOPE").IsNull()) << "no such column";
  EXPECT_EQ(row->GetFieldValueByName("FIRSTNAME"), Variant(0)) << "a column the record does not hold";
  EXPECT_EQ(row->GetFieldValueByName("lastname").AsString(), "Lee");
  EXPECT_FALSE(row->IsModified());

  row->AssignFieldValueByName("FIRSTNAME", Variant("Kim"));
  EXPECT_EQ(row->GetState(), entry_state::Changed);
  EXPECT_TRUE(row->IsModified());
  EXPECT_EQ(row->GetFieldValueByName("FIRSTNAME").AsString(), "Kim");
  EXPECT_EQ(row->GetFieldValueByName("NOPE"), Variant(0)) << "a changed row does not check the name";
}

TEST_F(BaseEntry, StateTransitions) {
  struct Case {
    const char* name;
    std::int32_t from;
    std::function<void(IQelBaseEntry&)> event;
    std::int32_t to;
  } cases[] = {
      {"touch a new row", entry_state::New, [](IQelBaseEntry& e) { e.Touch(); }, entry_state::NewWithValues},
      {"touch a stored row", entry_state::Stored, [](IQelBaseEntry& e) { e.Touch(); }, entry_state::Changed},
      {"touch a deleted row", entry_state::Deleted, [](IQelBaseEntry& e) { e.Touch(); }, entry_state::Deleted},
      {"discard a new row", entry_state::New, [](IQelBaseEntry& e) { e.MarkDeleted(); }, entry_state::Discarded},
      {"discard a filled row", entry_state::NewWithValues, [](IQelBaseEntry& e) { e.MarkDeleted(); },
       entry_state::Discarded},
      {"mark a stored row", entry_state::Stored, [](IQelBaseEntry& e) { e.MarkDeleted(); },
       entry_state::MarkedForDeletion},
      {"mark a changed row", entry_state::Changed, [](IQelBaseEntry& e) { e.MarkDeleted(); },
       entry_state::MarkedForDeletion},
      {"mark a deleted row", entry_state::Deleted, [](IQelBaseEntry& e) { e.MarkDeleted(); }, entry_state::Deleted},
      {"a record given", entry_state::Deleted, [](IQelBaseEntry& e) { e.SetRecord(std::make_shared<TQelDBRecord>()); },
       entry_state::Stored},
      {"a write to a marked row", entry_state::MarkedForDeletion,
       [](IQelBaseEntry& e) { e.AssignFieldValueByName("FILEKEY", Variant(9)); }, entry_state::MarkedForDeletion},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto row = NewRow();
    row->SetState(c.from);
    c.event(*row);
    EXPECT_EQ(row->GetState(), c.to);
  }

  // A marked row keeps its values; saving a discarded or deleted row writes
  // nothing (there is no connection to write to) and answers true.
  auto marked = StoredRow();
  marked->MarkDeleted();
  EXPECT_TRUE(marked->IsDeleted());
  marked->AssignFieldValueByName("FILEKEY", Variant(9));
  EXPECT_EQ(marked->GetFieldValueByName("FILEKEY").AsInteger(), 7);
  for (std::int32_t state : {entry_state::Stored, entry_state::Discarded, entry_state::Deleted}) {
    auto row = NewRow();
    row->SetState(state);
    EXPECT_TRUE(row->Save()) << state;
  }
  auto deleted = NewRow();
  deleted->SetState(entry_state::Deleted);
  EXPECT_FALSE(deleted->DeleteFromDB());
  EXPECT_FALSE(deleted->Refresh());
}

TEST_F(BaseEntry, RecordsAndTablesAreKeptAsDocumented) {
  auto row = NewRow();
  auto record = std::make_shared<TQelDBRecord>();
  row->SetRecordRef(record);
  EXPECT_EQ(row->GetRecord(), record);
  record.reset();
  EXPECT_EQ(row->GetRecord(), nullptr) << "a record given by reference is not kept alive";

  record = std::make_shared<TQelDBRecord>();
  std::weak_ptr<IQelDBRecord> watched = record;
  row->SetRecord(record);
  record.reset();
  EXPECT_NE(row->GetRecord(), nullptr) << "a record given by SetRecord is";

  std::weak_ptr<TQelDBTable> table = employees_;
  employees_.reset();
  EXPECT_TRUE(table.expired()) << "a row does not keep its table alive";
  EXPECT_EQ(MessageOf([&] { row->Save(); }), "(nothing raised)") << "a stored row writes nothing";
  row->SetState(entry_state::Changed);
  EXPECT_EQ(MessageOf([&] { row->Save(); }), "TQelBaseEntry has no table");
  row.reset();
  EXPECT_TRUE(watched.expired());
}

TEST_F(BaseEntry, SkipFieldsAndBuffer) {
  auto row = NewRow();
  row->AddSkipField(3);
  row->AddSkipField(1);
  row->AddSkipField(3);
  EXPECT_EQ(row->SkipFieldCount(), 2);
  EXPECT_EQ(row->GetSkipField(1), 1);
  EXPECT_TRUE(row->IsSkipField(3));
  EXPECT_FALSE(row->IsSkipField(2));
  EXPECT_THROW(row->GetSkipField(2), Exception);
  row->AllocRecordBuffer(16);
  row->AllocRecordBuffer(0);
  EXPECT_EQ(row->GetExtension(), nullptr);
  EXPECT_NO_THROW(row->Notify(Variant(1)));
}

TEST_F(BaseEntry, NoIdentityColumn) {
  constexpr TQelDBFieldDefRec kFields[] = {{"A", 1, 0, 4, 0, 0, 0, 0}};
  auto table = std::make_shared<TQelDBTable>("NOID", "NOID.DTA", kFields, std::span<const TQelDBIndexSegmentDefRec>{});
  auto row = std::make_shared<TQelBaseEntry>();
  row->SetTable(table);
  std::int32_t key = 5;
  EXPECT_FALSE(row->GetAutoIncValue(key));
  EXPECT_EQ(key, 0);
  EXPECT_EQ(MessageOf([&] { row->GetAutoIncFieldName(); }), "No AutoInc field for table NOID");
}

// ---- Lists of rows ----

class BaseList : public BaseEntry {
 protected:
  // A list of rows 0..count-1, each stored.
  std::shared_ptr<IQelBaseList> ListOf(int count) {
    auto list = employees_->NewList();
    for (int i = 0; i < count; ++i) {
      auto row = NewRow();
      row->SetState(entry_state::Stored);
      list->Add(row);
    }
    return list;
  }
};

TEST_F(BaseList, PositionsFollowInsertAndDelete) {
  auto list = ListOf(3);
  EXPECT_TRUE(list->IsChanged());
  auto appended = NewRow();
  list->Insert(3, appended);
  EXPECT_EQ(list->GetItem(3), appended);
  EXPECT_EQ(appended->GetListIndex(), 3);
  EXPECT_THROW(list->Insert(5, NewRow()), Exception);
  EXPECT_THROW(list->GetItem(4), Exception);

  auto second = list->GetItem(1);
  auto front = NewRow();
  list->Insert(0, front);
  EXPECT_EQ(second->GetListIndex(), 2);
  EXPECT_TRUE(list->Delete(0));
  EXPECT_EQ(second->GetListIndex(), 1);
  EXPECT_TRUE(list->Delete(3));
  EXPECT_FALSE(list->Delete(3));
  EXPECT_FALSE(list->Delete(-1));
  EXPECT_EQ(list->Count(), 3);
  EXPECT_THROW(list->Add(nullptr), Exception);

  EXPECT_TRUE(list->DeleteAll());
  EXPECT_EQ(list->Count(), 0);
  list->SetChanged(false);
  list->Clear();
  EXPECT_FALSE(list->IsChanged()) << "clearing an empty list changes nothing";
  list = ListOf(1);
  list->SetChanged(false);
  list->Clear();
  EXPECT_TRUE(list->IsChanged());
}

TEST_F(BaseList, WritesStopAtTheFirstFailure) {
  // Deleted rows refuse DeleteFromDB; stored ones save as true.
  auto list = ListOf(3);
  list->GetItem(2)->SetState(entry_state::Deleted);
  EXPECT_FALSE(list->DeleteAllFromDB());
  EXPECT_EQ(list->Count(), 3) << "the last row failed: every row stays";
  EXPECT_TRUE(list->SaveAll());

  auto empty = employees_->NewList();
  EXPECT_TRUE(empty->SaveAll());
  EXPECT_TRUE(empty->InsertAllFast());
  EXPECT_TRUE(empty->DeleteAllFromDB());
  EXPECT_TRUE(empty->DeleteAll());
}

}  // namespace
}  // namespace korvane
