#include "platform/ado/driver.h"

#include <climits>
#include <cstdlib>
#include <ctime>

#include "foundation/sql/canonical_date.h"
#include "foundation/core/format.h"
#include "foundation/text/text.h"
#include "platform/ado/error.h"

namespace korvane::ado::detail {

IDriverStatement::~IDriverStatement() = default;
IDriverSession::~IDriverSession() = default;

namespace {
constexpr size_t kBatchCacheLimit = 512;

}


std::shared_ptr<CompiledBatch> BatchCache::Find(std::string_view tsql) const {
  auto it = batches_.find(tsql);
  return it != batches_.end() && !it->second->InUse ? it->second : nullptr;
}

std::shared_ptr<CompiledBatch> BatchCache::Split(std::string_view tsql, bool procedureBody) {
  auto batch = std::make_shared<CompiledBatch>();
  batch->Source.assign(tsql);
  batch->Tokens = tsql::Tokenize(batch->Source);
  int offset = 0;
  for (auto& statement : tsql::ParseBatch(batch->Tokens)) {
    Step step;
    step.ParamOffset = offset;
    offset += statement.ParamCount;
    step.Parsed = std::move(statement);
    batch->Steps.push_back(std::move(step));
  }
  batch->ParamCount = offset;
  batch->ProcedureBody = procedureBody;
  return batch;
}

bool BatchCache::IsSqlStep(const Step& step) {
  using K = tsql::StatementKind;
  switch (step.Parsed.Kind) {
    case K::Select:
    case K::Insert:
    case K::Update:
    case K::Delete:
    case K::CreateTable:
    case K::CreateIndex:
    case K::CreateView:
    case K::DropTable:
    case K::DropIndex:
    case K::DropView:
    case K::AlterTable:
    case K::Return:
      return true;
    default:
      return false;
  }
}

void BatchCache::Store(const std::shared_ptr<CompiledBatch>& batch) {
  if (batches_.size() >= kBatchCacheLimit) batches_.clear();
  batches_[batch->Source] = batch;
}

void CheckExplicitIdentity(bool explicitIdentity, const std::string& table, const SessionState& state,
                           const char* source) {
  if (!explicitIdentity || AsciiSameText(state.IdentityInsertTable, table)) return;
  Error error;
  error.Number = kErrInCommand;
  error.Source = source;
  error.SQLState = "23000";
  error.NativeError = 544;
  error.Description =
      Format("Cannot insert explicit value for identity column in table '%s' when IDENTITY_INSERT is set to OFF.",
             table.c_str());
  throw EOleException(std::move(error));
}

static long SizeArgument(const std::string& upper, long fallback) {
  const auto open = upper.find('(');
  if (open == std::string::npos) return fallback;
  if (upper.find("MAX", open) != std::string::npos) return 2147483647;
  return std::atol(upper.c_str() + open + 1);
}

DeclaredType FromDeclaration(const char* declared) {
  DeclaredType d;
  if (!declared) return d;
  std::string upper;
  for (const char* p = declared; *p; ++p)
    if (*p != ' ') upper += AsciiUpper(*p);
  auto starts = [&](std::string_view prefix) { return upper.compare(0, prefix.size(), prefix) == 0; };
  auto set = [&](DataTypeEnum type, long size, Conversion conversion, bool fixed) {
    d.Type = type;
    d.Size = size;
    d.Convert = conversion;
    d.Fixed = fixed;
  };
  if (starts("BIT")) {
    set(adBoolean, 2, Conversion::Boolean, true);
  } else if (starts("TINYINT")) {
    set(adUnsignedTinyInt, 1, Conversion::Byte, true);
  } else if (starts("SMALLINT")) {
    set(adSmallInt, 2, Conversion::SmallInt, true);
  } else if (starts("BIGINT") || upper == "INTEGER(8)") {
    set(adBigInt, 8, Conversion::BigInt, true);
  } else if (starts("INT")) {
    set(adInteger, 4, Conversion::Integer, true);
  } else if (starts("REAL") || (starts("FLOAT(") && SizeArgument(upper, 53) <= 4)) {
    // The system writes FLOAT(4) and FLOAT(8) for its 4- and 8-byte floats;
    // FLOAT(8) keeps a double's precision here.
    set(adSingle, 4, Conversion::Single, true);
  } else if (starts("FLOAT") || starts("DOUBLE")) {
    set(adDouble, 8, Conversion::Double, true);
  } else if (starts("MONEY") || starts("SMALLMONEY")) {
    set(adCurrency, 8, Conversion::Currency, true);
  } else if (starts("DECIMAL") || starts("NUMERIC")) {
    set(adNumeric, 19, Conversion::Double, true);
  } else if (starts("DATETIME") || starts("SMALLDATETIME") || upper == "DATE" || upper == "TIME") {
    set(adDBTimeStamp, 16, Conversion::Date, true);
  } else if (starts("NCHAR")) {
    set(adWChar, SizeArgument(upper, 1), Conversion::Text, true);
    d.PadToSize = true;
  } else if (starts("CHAR")) {
    set(adChar, SizeArgument(upper, 1), Conversion::Text, true);
    d.PadToSize = true;
  } else if (starts("NVARCHAR")) {
    set(adVarWChar, SizeArgument(upper, 1), Conversion::Text, false);
  } else if (starts("VARCHAR") || starts("SYSNAME")) {
    set(adVarChar, SizeArgument(upper, 1), Conversion::Text, false);
  } else if (starts("NTEXT")) {
    set(adLongVarWChar, 1073741823, Conversion::Text, false);
    d.Long = true;
  } else if (starts("TEXT")) {
    set(adLongVarChar, 2147483647, Conversion::Text, false);
    d.Long = true;
  } else if (starts("IMAGE")) {
    set(adLongVarBinary, 2147483647, Conversion::Binary, false);
    d.Long = true;
  } else if (starts("VARBINARY")) {
    set(adVarBinary, SizeArgument(upper, 1), Conversion::Binary, false);
  } else if (starts("BINARY") || starts("TIMESTAMP")) {
    set(adBinary, starts("TIMESTAMP") ? 8 : SizeArgument(upper, 1), Conversion::Binary, true);
  }
  if (d.Size > 2147483647 || d.Size < 0) d.Size = 2147483647;
  if (d.PadToSize && (d.Size <= 0 || d.Size > 8000)) d.PadToSize = false;
  return d;
}

std::int64_t UtcNowMSecs() {
  // The injectable clock answers local time; the zone's offset now gives UTC.
  const time_t seconds = time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  return LinearMSecs(Now()) - static_cast<std::int64_t>(local.tm_gmtoff) * 1000;
}

void RaiseInvalidObject(const std::string& table, const char* source) {
  Error error;
  error.Number = kErrInCommand;
  error.Source = source;
  error.SQLState = "42S02";
  error.NativeError = 208;
  error.Description = Format("Invalid object name '%s'.", table.c_str());
  throw EOleException(std::move(error));
}

Variant IntegerVariant(std::int64_t value) {
  if (value >= INT32_MIN && value <= INT32_MAX) return Variant(static_cast<std::int32_t>(value));
  return Variant(value);
}

}  // namespace korvane::ado::detail
