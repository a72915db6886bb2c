#include "settings/cdata_registry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <typeinfo>
#include <utility>

#include "foundation/core/format.h"
#include "foundation/core/trace.h"
#include "platform/ado/command.h"
#include "platform/ado/connection.h"
#include "platform/ado/error.h"
#include "platform/ado/field.h"
#include "platform/ado/parameter.h"
#include "platform/ado/recordset.h"
#include "settings/cdata_registry_internal.h"
#include "settings/data_enumerator.h"
#include "settings/settings_procedures.h"

namespace korvane {

IDataRegistry::~IDataRegistry() = default;
IDataRegistry2::~IDataRegistry2() = default;
IDataRegistry3::~IDataRegistry3() = default;
IDataRegistry4::~IDataRegistry4() = default;
IDataRegistry5::~IDataRegistry5() = default;

namespace {

struct ParameterShape {
  ado::DataTypeEnum type;
  long size;
};

struct ProcedureShape {
  const char* name;
  std::vector<ParameterShape> parameters;
};

constexpr ParameterShape kId{ado::adInteger, 4};
constexpr ParameterShape kPath{ado::adVarChar, 2048};
constexpr ParameterShape kName{ado::adVarChar, 128};
constexpr ParameterShape kType{ado::adUnsignedTinyInt, 1};
constexpr ParameterShape kData{ado::adLongVarBinary, 131072 + 1};

// By Proc, in its order.
const ProcedureShape& ShapeOf(int proc) {
  static const ProcedureShape shapes[] = {
      {"hd_openkey", {kId, kPath}},
      {"hd_createkey", {kId, kPath}},
      {"hd_enumkeys", {kId}},
      {"hd_enumvalues", {kId}},
      {"hd_findtypeownername", {kId, kId, kName}},
      {"hd_queryinfokey", {kId}},
      {"hd_queryinfovalue", {kId, kName}},
      {"hd_deletekey", {kId, kPath}},
      {"hd_deletevalue", {kId, kName}},
      {"hd_writevalue_complete", {kId, kType, kId, kName, kData}},
      {"hd_updatekey", {kId, kName}},
      {"hd_updatevalue", {kId, kType, kId, kName}},
      {"hd_exists", {kId, kId}},
      {"hd_readvalue", {kId, kName}},
      {"hd_queryexistskey", {kId, kPath}},
      {"hd_queryexistsvalue", {kId, kName}},
      {"hd_duplicate_key", {kId, kId}},
      {"hd_readkey", {kId, kPath}},
  };
  return shapes[proc];
}

constexpr int kDeadlockTries = 3;

// "EOleException" for korvane::ado::EOleException.
std::string ClassName(const std::exception& e) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : typeid(e).name();
  std::free(demangled);
  const auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace

bool HasRow(const std::shared_ptr<ado::Recordset>& rows) {
  return rows && rows->State() == ado::adStateOpen && !rows->Eof() && !rows->Bof();
}

const Variant& Column(const std::shared_ptr<ado::Recordset>& rows, long index) {
  return rows->Fields().Item(index).Value();
}

std::shared_ptr<CDataRegistry> CDataRegistry::Create(std::string_view connectionString,
                                                     std::shared_ptr<ado::Connection> connection) {
  return std::make_shared<CDataRegistry>(connectionString, std::move(connection));
}

CDataRegistry::CDataRegistry(std::string_view connectionString, std::shared_ptr<ado::Connection> connection)
    : connection_(std::move(connection)), commands_(kProcCount) {
  RegisterSettingsProcedures();
  if (connection_) return;
  connection_ = std::make_shared<ado::Connection>();
  try {
    connection_->Open(connectionString, "", "", ado::adOptionUnspecified);
  } catch (const ado::EOleException&) {
    throw EDataRegistry(HDERR_DATABASE);
  }
  ownsConnection_ = true;
}

CDataRegistry::~CDataRegistry() {
  for (auto& command : commands_)
    if (command) command->SetActiveConnection(nullptr);
  try {
    // A unit left open is not committed on the caller's behalf.
    if (depth_ > 0 && connection_->TransactionCount() >= connectionLevel_) connection_->RollbackTrans();
    if (ownsConnection_ && connection_->State() == ado::adStateOpen) connection_->Close();
  } catch (...) {
    TraceCurrentException("CDataRegistry.Destroy");
  }
}

// ---- Calling procedures ----

ado::Command& CDataRegistry::CommandFor(Proc proc) {
  static_assert(static_cast<int>(Proc::ReadKey) + 1 == kProcCount, "one command per procedure");
  auto& command = commands_[static_cast<std::size_t>(proc)];
  if (!command) {
    const ProcedureShape& shape = ShapeOf(static_cast<int>(proc));
    auto made = std::make_shared<ado::Command>();
    made->SetActiveConnection(connection_);
    made->SetCommandText(shape.name);
    made->SetCommandType(ado::adCmdStoredProc);
    for (const auto& p : shape.parameters)
      made->Parameters().Append(made->CreateParameter("", p.type, ado::adParamInput, p.size));
    command = std::move(made);
  }
  return *command;
}

bool CDataRegistry::ConnectionDeadlocked() { return ado::IsDeadlock(connection_->Errors()); }

std::shared_ptr<ado::Recordset> CDataRegistry::Run(Proc proc, std::vector<Variant> values, long cacheSize) {
  ado::Command& command = CommandFor(proc);
  for (std::size_t i = 0; i < values.size(); ++i)
    command.Parameters().Item(static_cast<long>(i)).SetValue(std::move(values[i]));
  // Inside a transaction a deadlock has already undone the earlier work: a
  // retry would carry on without it.
  const bool inTransaction = depth_ > 0 || connection_->TransactionCount() > 0;
  for (int attempt = 1;; ++attempt) {
    auto rows = std::make_shared<ado::Recordset>();
    rows->SetCacheSize(cacheSize);
    try {
      rows->Open(command, ado::adOpenForwardOnly, ado::adLockReadOnly);
      return rows;
    } catch (const ado::EOleException&) {
      const bool deadlock = ConnectionDeadlocked();
      if (deadlock && depth_ > 0) rollbackOnly_ = true;
      if (!deadlock || inTransaction || attempt >= kDeadlockTries) throw;
    }
  }
}

bool CDataRegistry::RunStatus(Proc proc, std::vector<Variant> values, std::uint32_t noRowCode) {
  auto rows = Run(proc, std::move(values));
  if (!HasRow(rows)) return Fail(noRowCode);
  const auto status = static_cast<std::uint32_t>(Column(rows, 0).AsInteger());
  if (status != HDERR_SUCCESS) return Fail(status);
  return true;
}

// ---- Units of work ----

bool CDataRegistry::Begin() {
  lastError_ = HDERR_SUCCESS;
  stats_.Count(RegistryStat::DatabaseTransactionsTotal);
  if (depth_ > 0) {
    ++depth_;
    return true;
  }
  const bool inTransaction = connection_->TransactionCount() > 0;
  for (int attempt = 1;; ++attempt) {
    try {
      const long level = connection_->BeginTrans();
      if (level <= 0) return false;
      depth_ = 1;
      rollbackOnly_ = false;
      connectionLevel_ = level;
      return true;
    } catch (...) {
      if (ConnectionDeadlocked() && !inTransaction && attempt < kDeadlockTries) continue;
      RecordUnexpected();
      return false;
    }
  }
}

bool CDataRegistry::End(bool commit) {
  if (depth_ <= 0) return Fail(HDERR_UNEXPECTED);  // no unit to end
  --depth_;
  stats_.Count(commit ? RegistryStat::DatabaseTransactionsCommitted : RegistryStat::DatabaseTransactionsAborted);
  if (!commit) rollbackOnly_ = true;
  if (depth_ > 0) return true;

  const bool keep = commit && !rollbackOnly_;
  rollbackOnly_ = false;
  // A deadlock inside the unit took the database transaction with it.
  const bool lost = connection_->TransactionCount() < connectionLevel_;
  try {
    if (!lost) {
      if (keep)
        connection_->CommitTrans();
      else
        connection_->RollbackTrans();
    }
  } catch (...) {
    RecordUnexpected();
    try {
      if (keep && connection_->TransactionCount() >= connectionLevel_) connection_->RollbackTrans();
    } catch (...) {
      TraceCurrentException("CDataRegistry.End");
    }
    return false;
  }
  if (commit && !keep) {
    lastError_ = HDERR_UNEXPECTED;
    lastErrorText_ = "CDataRegistry: the unit of work was rolled back";
    return false;
  }
  return true;
}

RegBool CDataRegistry::LockDatabase() {
  stats_.Count(RegistryStat::OperationsTotal);
  const bool ok = Begin();
  stats_.Count(ok ? RegistryStat::OperationsSuccessful : RegistryStat::OperationsFailed);
  return ToRegBool(ok);
}

RegBool CDataRegistry::UnlockDatabase(std::int32_t commit) {
  stats_.Count(RegistryStat::OperationsTotal);
  lastError_ = HDERR_SUCCESS;
  const bool ok = End(commit != 0);
  stats_.Count(ok ? RegistryStat::OperationsSuccessful : RegistryStat::OperationsFailed);
  return ToRegBool(ok);
}

// ---- Failures ----

bool CDataRegistry::Fail(std::uint32_t code) {
  lastError_ = code;
  return false;
}

void CDataRegistry::SetUnexpected(std::string text) {
  lastError_ = HDERR_UNEXPECTED;
  lastErrorText_ = std::move(text);
  DebugOut("CDataRegistry: Unexpected error: " + lastErrorText_);
}

void CDataRegistry::RecordUnexpected() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    lastError_ = HDERR_OUT_OF_MEMORY;
  } catch (const std::exception& e) {
    SetUnexpected(Format("%s: %s", ClassName(e).c_str(), e.what()));
  } catch (...) {
    SetUnexpected("Unknown exception");
  }
}

std::uint32_t CDataRegistry::GetLastError() { return lastError_; }
void CDataRegistry::SetLastError(std::uint32_t code) { lastError_ = code; }

RegBool CDataRegistry::GetLastErrorText(char* buffer, std::uint32_t bufferSize, std::uint32_t* needed) {
  const auto size = static_cast<std::uint32_t>(lastErrorText_.size() + 1);
  if (needed) *needed = size;
  if (!buffer || bufferSize < size) return ToRegBool(Fail(HDERR_BUFFER_TOO_SMALL));
  std::memcpy(buffer, lastErrorText_.c_str(), size);
  return kRegTrue;
}

// ---- Keys ----

HDKEY CDataRegistry::KeyFromProc(Proc proc, HDKEY parent, std::string_view path) {
  HDKEY key = HDKEY_INVALID;
  Guard([&] {
    if (parent == HDKEY_INVALID) return false;
    if (!IsValidRegistryText(path)) return Fail(HDERR_INVALID_ARGUMENT);
    auto rows = Run(proc, {Variant(parent), Variant(path)});
    if (!HasRow(rows)) return Fail(HDERR_PATH_NOT_FOUND);
    if (const auto status = static_cast<std::uint32_t>(Column(rows, 0).AsInteger())) return Fail(status);
    key = Column(rows, 1).AsInteger();
    stats_.Count(RegistryStat::KeysOpenedTotal);
    stats_.Count(RegistryStat::KeysCurrentlyOpenTotal);
    return true;
  });
  return key;
}

HDKEY CDataRegistry::CreateKey(HDKEY parent, std::string_view path) { return KeyFromProc(Proc::CreateKey, parent, path); }

HDKEY CDataRegistry::OpenKey(HDKEY parent, std::string_view path) { return KeyFromProc(Proc::OpenKey, parent, path); }

RegBool CDataRegistry::CloseKey(HDKEY) {
  return Guard([&] {
    stats_.Uncount(RegistryStat::KeysCurrentlyOpenTotal);
    return true;
  });
}

RegBool CDataRegistry::DeleteKey(HDKEY parent, std::string_view path) {
  return Guard([&] {
    if (parent == HDKEY_INVALID) return false;
    if (!IsValidRegistryText(path)) return Fail(HDERR_INVALID_ARGUMENT);
    // Nothing to delete is no failure.
    if (RunStatus(Proc::DeleteKey, {Variant(parent), Variant(path)}, HDERR_PATH_NOT_FOUND)) return true;
    if (lastError_ != HDERR_PATH_NOT_FOUND) return false;
    lastError_ = HDERR_SUCCESS;
    return true;
  });
}

RegBool CDataRegistry::QueryExistsKey(HDKEY parent, std::string_view path) {
  return Guard([&] {
    if (parent == HDKEY_INVALID) return false;
    if (!IsValidRegistryText(path)) return Fail(HDERR_INVALID_ARGUMENT);
    return RunStatus(Proc::QueryExistsKey, {Variant(parent), Variant(path)}, HDERR_PATH_NOT_FOUND);
  });
}

RegBool CDataRegistry::DuplicateKey(HDKEY source, HDKEY destination) {
  return Guard([&] {
    if (source == HDKEY_INVALID || destination == HDKEY_INVALID) return false;
    if (source == destination) return true;
    return RunStatus(Proc::DuplicateKey, {Variant(source), Variant(destination)}, HDERR_DATABASE);
  });
}

RegBool CDataRegistry::QueryInfoKey(HDKEY key, std::uint32_t* subKeys, std::uint32_t* values,
                                    std::uint32_t* maxValueNameLength, std::uint32_t* maxValueSize) {
  return Guard([&] {
    if (key == HDKEY_INVALID) return false;
    auto rows = Run(Proc::QueryInfoKey, {Variant(key)});
    if (!HasRow(rows) || Column(rows, 0).AsInteger() != 0) return Fail(HDERR_KEY_NOT_FOUND);
    if (subKeys) *subKeys = static_cast<std::uint32_t>(Column(rows, 1).AsInt64());
    if (values) *values = static_cast<std::uint32_t>(Column(rows, 2).AsInt64());
    if (maxValueNameLength) *maxValueNameLength = static_cast<std::uint32_t>(Column(rows, 4).AsInt64());
    if (maxValueSize) *maxValueSize = static_cast<std::uint32_t>(Column(rows, 3).AsInt64());
    return true;
  });
}

RegBool CDataRegistry::EnumKeys(HDKEY key, std::shared_ptr<IDataRegistryEnumerator>& enumerator) {
  enumerator.reset();
  return Guard([&] {
    if (key == HDKEY_INVALID) return false;
    auto names = std::make_shared<CDataEnumerator>(shared_from_this());
    auto rows = Run(Proc::EnumKeys, {Variant(key)}, 20);
    for (; HasRow(rows); rows->MoveNext()) names->Add(Column(rows, 0).AsString());
    enumerator = std::move(names);
    return true;
  });
}

RegBool CDataRegistry::EnumValues(HDKEY key, std::shared_ptr<IDataRegistryEnumerator>& enumerator) {
  enumerator.reset();
  return Guard([&] {
    if (key == HDKEY_INVALID) return false;
    auto names = std::make_shared<CDataEnumerator>(shared_from_this());
    if (key == HDKEY_ROOT) {
      for (int row = 0; row < CRegistryStatistics::kRows; ++row) names->Add(CRegistryStatistics::Name(row));
    } else {
      auto rows = Run(Proc::EnumValues, {Variant(key)}, 20);
      for (; HasRow(rows); rows->MoveNext()) names->Add(Column(rows, 0).AsString());
    }
    enumerator = std::move(names);
    return true;
  });
}

// ---- Renames ----

bool CDataRegistry::FindKeyRow(HDKEY owner, std::string_view name, KeyRow& row) {
  stats_.Count(RegistryStat::KeyTypeOwnerNameUsage);
  stats_.Count(RegistryStat::DatabaseReadsTotal);
  auto rows = Run(Proc::FindTypeOwnerName, {Variant(0), Variant(owner), Variant(name)});
  if (!HasRow(rows)) return false;
  row.id = Column(rows, 0).AsInteger();
  row.owner = Column(rows, 1).AsInteger();
  row.version = Column(rows, 2).AsInteger();
  row.name = Column(rows, 3).AsString();
  return true;
}

bool CDataRegistry::FindValueRow(HDKEY key, std::string_view name, ValueRow& row) {
  stats_.Count(RegistryStat::KeyTypeOwnerNameUsage);
  stats_.Count(RegistryStat::DatabaseReadsTotal);
  auto rows = Run(Proc::FindTypeOwnerName, {Variant(1), Variant(key), Variant(name)});
  if (!HasRow(rows)) return false;
  row.id = Column(rows, 0).AsInteger();
  row.key = Column(rows, 1).AsInteger();
  row.version = Column(rows, 2).AsInteger();
  row.type = static_cast<std::uint8_t>(Column(rows, 3).AsInteger());
  row.size = static_cast<std::uint32_t>(Column(rows, 4).AsInt64());
  row.name = Column(rows, 5).AsString();
  return true;
}

bool CDataRegistry::ResolveName(HDKEY key, std::string_view name, HDKEY& owner, std::string& last) {
  if (key != HDKEY_ROOT) {
    stats_.Count(RegistryStat::KeyIDUsage);
    stats_.Count(RegistryStat::DatabaseWritesTotal);
    auto rows = Run(Proc::Exists, {Variant(0), Variant(key)});
    if (!HasRow(rows) || Column(rows, 0).AsInteger() == 0) return Fail(HDERR_KEY_NOT_FOUND);
  }
  std::vector<std::string_view> components;
  for (std::size_t from = 0; from <= name.size();) {
    const std::size_t slash = std::min(name.find('\\', from), name.size());
    if (slash > from) components.push_back(name.substr(from, slash - from));
    from = slash + 1;
  }
  if (components.empty()) return Fail(HDERR_INVALID_KEY_NAME);
  owner = key;
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (components[i].size() > 128) return Fail(HDERR_KEY_TOO_LONG);
    if (i + 1 == components.size()) break;
    KeyRow child;
    if (!FindKeyRow(owner, components[i], child)) return lastError_ ? false : Fail(HDERR_PATH_NOT_FOUND);
    owner = child.id;
  }
  last.assign(components.back());
  return true;
}

bool CDataRegistry::UpdateRow(Proc proc, std::vector<Variant> values) {
  stats_.Count(RegistryStat::DatabaseReadsTotal);
  auto rows = Run(proc, std::move(values));
  if (!HasRow(rows) || Column(rows, 0).AsInteger() != 0) return Fail(HDERR_DATABASE);
  if (Column(rows, 1).IsNull()) return Fail(HDERR_KEY_NOT_FOUND);  // the row went meanwhile
  return true;
}

RegBool CDataRegistry::RenameKey(HDKEY parent, std::string_view oldName, std::string_view newName) {
  return Guard([&] {
    if (parent == HDKEY_INVALID) return false;
    if (!IsValidRegistryText(oldName) || !IsValidRegistryText(newName)) return Fail(HDERR_INVALID_ARGUMENT);
    Unit unit(*this);
    if (!unit.Open()) return false;
    const bool renamed = [&] {
      HDKEY owner = HDKEY_INVALID;
      std::string oldLast, newLast;
      if (!ResolveName(parent, oldName, owner, oldLast)) return false;
      if (owner != parent) return Fail(HDERR_INVALID_KEY_NAME);  // a rename never moves a key
      if (!ResolveName(parent, newName, owner, newLast)) return false;
      if (owner != parent) return Fail(HDERR_INVALID_KEY_NAME);
      KeyRow old, taken;
      if (!FindKeyRow(parent, oldLast, old)) return lastError_ ? false : Fail(HDERR_PATH_NOT_FOUND);
      if (FindKeyRow(parent, newLast, taken)) return Fail(HDERR_KEY_EXISTS);
      return UpdateRow(Proc::UpdateKey, {Variant(old.id), Variant(newLast)});
    }();
    // A failed rename changed nothing: it leaves an enclosing unit intact.
    return unit.Finish(true) && renamed;
  });
}

RegBool CDataRegistry::RenameValue(HDKEY key, std::string_view oldName, std::string_view newName) {
  return Guard([&] {
    if (key == HDKEY_INVALID) return false;
    if (!IsValidRegistryText(oldName) || !IsValidRegistryText(newName)) return Fail(HDERR_INVALID_ARGUMENT);
    if (newName.size() > 128) return Fail(HDERR_KEY_TOO_LONG);
    Unit unit(*this);
    if (!unit.Open()) return false;
    const bool renamed = [&] {
      ValueRow old, taken;
      if (!FindValueRow(key, oldName, old)) return lastError_ ? false : Fail(HDERR_VALUE_NOT_FOUND);
      if (FindValueRow(key, newName, taken)) return Fail(HDERR_NAME_EXISTS);
      return UpdateRow(Proc::UpdateValue, {Variant(old.id), Variant(old.type),
                                           Variant(static_cast<std::int32_t>(old.size)), Variant(newName)});
    }();
    return unit.Finish(true) && renamed;
  });
}

}  // namespace korvane
