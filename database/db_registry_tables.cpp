#include "database/db_registry_tables.h"

#include "database/base_entry.h"
#include "database/db_connection_intf.h"
#include "database/schema_data.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"

namespace korvane {

namespace {

// The record length of a table is the sum of its column sizes.
std::int32_t RecordLength(const TQelDBTableDefinition& definition) {
  std::int32_t length = 0;
  for (const TQelDBFieldDefRec& field : definition.FieldDefs) length += field.Size;
  return length;
}

TQelEntryFactory EntryFactory(std::int32_t recordLength) {
  return [recordLength] {
    auto entry = std::make_shared<TQelBaseEntry>();
    entry->AllocRecordBuffer(recordLength);
    return entry;
  };
}

}  // namespace

TQelRegistryTable::TQelRegistryTable(const TQelDBTableDefinition& definition, std::int32_t recordLength)
    : TQelDBTable(definition, EntryFactory(recordLength)), btrieveFileName_(definition.BtrieveFileName) {}

TQelRegistryTable::~TQelRegistryTable() = default;

std::shared_ptr<IQelBaseEntry> TQelRegistryTable::NewEntry() { return MakeEntry(); }

bool TQelRegistryTable::CreateTableWithForeignKey(std::string_view constraintName, std::int32_t column,
                                                  TQelDBTable& referenced, std::int32_t referencedColumn) {
  auto connection = GetConnection();
  if (!connection) RaiseFormat("Table %s has no connection", GetTableName().c_str());
  const std::string definition = "(" + FieldDefinitionsSQL() + ", CONSTRAINT " + std::string(constraintName) +
                                 " FOREIGN KEY (" + FieldName(column) + ") REFERENCES " + referenced.GetTableName() +
                                 " (" + referenced.FieldName(referencedColumn) + "))";
  if (!connection->CreateTable(GetTableName(), definition, btrieveFileName_)) {
    connection->LogADOErrors();
    return false;
  }
  const bool indexed = CreateIndexes();
  if (!indexed) connection->LogADOErrors();
  return indexed;
}

std::shared_ptr<TQelRegistryTable> NewConfstoreTable() {
  return std::make_shared<TQelRegistryTable>(schema::CONFSTORE(), RecordLength(schema::CONFSTORE()));
}

std::shared_ptr<TQelRegistryTable> NewRegKeyTable() {
  return std::make_shared<TQelRegistryTable>(schema::REGKEY(), RecordLength(schema::REGKEY()));
}

std::shared_ptr<TQelRegistryTable> NewRegValuesTable() {
  return std::make_shared<TQelRegistryTable>(schema::REGVALUES(), RecordLength(schema::REGVALUES()));
}

}  // namespace korvane
