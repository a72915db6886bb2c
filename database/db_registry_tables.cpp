#include "database/db_registry_tables.h"

#include "database/base_entry.h"
#include "database/db_connection_intf.h"
#include "database/field_kinds.h"
#include "database/schema_records.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"

namespace korvane {

namespace {

using namespace schema_type;

// Name, schema type, Btrieve offset, size, reserved, flags, identity seed and
// increment. The key table counts from 0, so that the root key is key 0.
constexpr TQelDBFieldDefRec kRegKeyFields[] = {
    {"UNIQUEID", AutoInc, 0, 4, 0, 0, 0, 1},
    {"OWNERID", Integer, 4, 4, 0, kFieldDefNotNull, 0, 0},
    {"ITEMVERSION", Integer, 8, 4, 0, kFieldDefNotNull, 0, 0},
    {"ITEMNAME", ZString, 12, 129, 0, kFieldDefNotNull, 0, 0},
};

constexpr TQelDBFieldDefRec kRegValuesFields[] = {
    {"UNIQUEID", AutoInc, 0, 4, 0, 0, 1, 1},
    {"KEYID", Integer, 4, 4, 0, kFieldDefNotNull, 0, 0},
    {"ITEMVERSION", Integer, 8, 4, 0, kFieldDefNotNull, 0, 0},
    {"DATATYPE", Integer, 12, 1, 0, kFieldDefNotNull, 0, 0},
    {"DATASIZE", Integer, 13, 4, 0, kFieldDefNotNull, 0, 0},
    {"ITEMNAME", ZString, 17, 129, 0, kFieldDefNotNull, 0, 0},
};

constexpr TQelDBFieldDefRec kConfstoreFields[] = {
    {"UNIQUEID", AutoInc, 0, 4, 0, 0, 1, 1},
    {"VALUEID", Integer, 4, 4, 0, kFieldDefNotNull, 0, 0},
    {"ITEMVERSION", Integer, 8, 4, 0, kFieldDefNotNull, 0, 0},
    {"ITEMDATA", LVar, 12, 16, 0, kFieldDefNotNull, 0, 0},
};

// The record length of a table is the sum of its column sizes.
constexpr std::int32_t RecordLength(std::span<const TQelDBFieldDefRec> fields) {
  std::int32_t length = 0;
  for (const TQelDBFieldDefRec& field : fields) length += field.Size;
  return length;
}

static_assert(RecordLength(kRegKeyFields) == 141);
static_assert(RecordLength(kRegValuesFields) == 146);
static_assert(RecordLength(kConfstoreFields) == 28);

constexpr TQelDBTableDefinition kRegKey{"REGKEY", "QELREGK.DTA", kRegKeyFields, {}};
constexpr TQelDBTableDefinition kRegValues{"REGVALUES", "QELREGV.DTA", kRegValuesFields, {}};
constexpr TQelDBTableDefinition kConfstore{"CONFSTORE", "QELCNFS.DTA", kConfstoreFields, {}};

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
  if (!connection) throw Exception(Format("Table %s has no connection", GetTableName().c_str()));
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
  return std::make_shared<TQelRegistryTable>(kConfstore, RecordLength(kConfstoreFields));
}

std::shared_ptr<TQelRegistryTable> NewRegKeyTable() {
  return std::make_shared<TQelRegistryTable>(kRegKey, RecordLength(kRegKeyFields));
}

std::shared_ptr<TQelRegistryTable> NewRegValuesTable() {
  return std::make_shared<TQelRegistryTable>(kRegValues, RecordLength(kRegValuesFields));
}

}  // namespace korvane
