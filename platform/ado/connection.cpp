#include "platform/ado/connection.h"

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "foundation/core/format.h"
#include "foundation/text/text.h"
#include "platform/ado/engine.h"
#include "platform/ado/error.h"
#include "platform/ado/guard.h"
#include "platform/ado/recordset.h"
#include "platform/ado/result.h"

namespace korvane::ado {

namespace {

struct Item {
  std::string Key;
  std::string Value;
  size_t ValueBegin = 0;  // span of the value in the text, quotes included
  size_t ValueEnd = 0;
};

std::string Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return std::string(text);
}

// "key=value;key='value; with semicolon';..." as OLE DB writes connection strings.
std::vector<Item> ParseConnectionString(std::string_view text) {
  std::vector<Item> items;
  size_t i = 0;
  while (i < text.size()) {
    const size_t keyBegin = i;
    while (i < text.size() && text[i] != '=' && text[i] != ';') ++i;
    Item item;
    item.Key = Trim(text.substr(keyBegin, i - keyBegin));
    if (i < text.size() && text[i] == '=') {
      ++i;
      while (i < text.size() && text[i] == ' ') ++i;
      item.ValueBegin = i;
      if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
        const char quote = text[i++];
        while (i < text.size()) {
          if (text[i] == quote) {
            if (i + 1 < text.size() && text[i + 1] == quote) {
              item.Value += quote;
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          item.Value += text[i++];
        }
        while (i < text.size() && text[i] != ';') ++i;
        item.ValueEnd = i;
      } else {
        while (i < text.size() && text[i] != ';') ++i;
        item.ValueEnd = i;
        item.Value = Trim(text.substr(item.ValueBegin, i - item.ValueBegin));
      }
    } else {
      item.ValueBegin = item.ValueEnd = i;
    }
    if (!item.Key.empty()) items.push_back(std::move(item));
    if (i < text.size()) ++i;  // the ';'
  }
  return items;
}

bool IsPasswordKey(const std::string& key) {
  const std::string lower = AsciiLowerCase(key);
  return lower == "pwd" || lower.find("password") != std::string::npos;
}

const Item* Find(const std::vector<Item>& items, std::string_view key) {
  for (const auto& item : items)
    if (AsciiSameText(item.Key, key)) return &item;
  return nullptr;
}

// An embedded Data Source that is a directory stands for a server: Initial
// Catalog names a database file "<catalog>.db" in it, which must exist (a
// server does not create a database on connect); without a catalog the
// server's own database "master.db" is opened, as a server's default would be.
// With "sqloledb" the Data Source must be such a directory: a server that is
// not there is never made as a new database file.
void ResolveServerDirectory(detail::ConnectionOptions& options, bool serverOnly) {
  std::error_code error;
  if (options.DataSource.empty()) return;
  if (!std::filesystem::is_directory(options.DataSource, error)) {
    if (serverOnly)
      throw EOleException(Format("SQL Server \"%s\" does not exist or access denied.", options.DataSource.c_str()),
                          kErrProviderFailure);
    return;
  }
  const std::string& catalog = options.Catalog;
  if (catalog.empty()) {
    options.DataSource += "/master.db";
    return;
  }
  if (catalog == "." || catalog == ".." || catalog.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos)
    throw EOleException(Format("Cannot open database \"%s\" requested by the login.", catalog.c_str()),
                        kErrProviderFailure);
  options.DataSource += "/" + catalog + ".db";
  options.MustExist = true;
}

[[noreturn]] void ObjectClosed() {
  throw EOleException("Operation is not allowed when the object is closed.", kErrObjectClosed);
}

}  // namespace

struct Connection::Impl {
  std::string connectionString;
  long connectionTimeout = 15;
  long commandTimeout = 30;
  IsolationLevelEnum isolationLevel = adXactReadCommitted;
  CursorLocationEnum cursorLocation = adUseServer;
  ado::Errors errors;
  std::unique_ptr<detail::Engine> engine;
};

Connection::Connection() : impl_(std::make_unique<Impl>()) { impl_->engine = std::make_unique<detail::Engine>(*this); }

Connection::~Connection() = default;

const std::string& Connection::ConnectionString() const { return impl_->connectionString; }

void Connection::SetConnectionString(std::string text) {
  if (State() == adStateOpen) throw EOleException("Operation is not allowed when the object is open.", kErrObjectOpen);
  impl_->connectionString = std::move(text);
}

long Connection::ConnectionTimeout() const { return impl_->connectionTimeout; }
void Connection::SetConnectionTimeout(long seconds) { impl_->connectionTimeout = seconds; }
long Connection::CommandTimeout() const { return impl_->commandTimeout; }
void Connection::SetCommandTimeout(long seconds) { impl_->commandTimeout = seconds; }
IsolationLevelEnum Connection::IsolationLevel() const { return impl_->isolationLevel; }
void Connection::SetIsolationLevel(IsolationLevelEnum level) { impl_->isolationLevel = level; }
CursorLocationEnum Connection::CursorLocation() const { return impl_->cursorLocation; }
void Connection::SetCursorLocation(CursorLocationEnum location) { impl_->cursorLocation = location; }
ObjectStateEnum Connection::State() const { return impl_->engine->IsOpen() ? adStateOpen : adStateClosed; }
std::string Connection::Version() const { return "2.8"; }

Variant Connection::Property(std::string_view name) const {
  if (State() != adStateOpen) ObjectClosed();
  auto& driver = impl_->engine->Driver();
  if (AsciiSameText(name, "DBMS Name")) return Variant(driver.DbmsName());
  if (AsciiSameText(name, "DBMS Version")) return Variant(driver.DbmsVersion());
  if (AsciiSameText(name, "Provider Name")) return Variant("Korvane " + driver.DbmsName() + " Provider");
  throw EOleException("Item cannot be found in the collection corresponding to the requested name or ordinal.",
                      kErrItemNotFound);
}

void Connection::Open(std::string_view connectionString, std::string_view, std::string_view, long) {
  detail::Guarded(&impl_->errors, [&] {
    if (State() == adStateOpen)
      throw EOleException("Operation is not allowed when the object is open.", kErrObjectOpen);
    if (!connectionString.empty()) impl_->connectionString = std::string(connectionString);
    const auto items = ParseConnectionString(impl_->connectionString);
    const Item* provider = Find(items, "Provider");
    detail::ConnectionOptions options;
    // "sqloledb", the provider the layer stands in for, selects the default
    // backend, as "SQLite" does.
    if (provider && AsciiSameText(provider->Value, "PostgreSQL")) {
      options.Provider = detail::ConnectionOptions::Backend::Postgres;
    } else if (!provider || (!AsciiSameText(provider->Value, "SQLite") && !AsciiSameText(provider->Value, "sqloledb"))) {
      throw EOleException("Provider cannot be found. It may not be properly installed.", kErrProviderNotFound);
    }
    if (const Item* source = Find(items, "Data Source")) options.DataSource = source->Value;
    if (const Item* catalog = Find(items, "Initial Catalog")) options.Catalog = catalog->Value;
    if (options.Provider == detail::ConnectionOptions::Backend::Sqlite)
      ResolveServerDirectory(options, AsciiSameText(provider->Value, "sqloledb"));
    if (const Item* user = Find(items, "User ID")) options.User = user->Value;
    if (const Item* password = Find(items, "Password")) options.Password = password->Value;
    if (const Item* password = Find(items, "Pwd")) options.Password = password->Value;
    options.BusyTimeoutSeconds = impl_->commandTimeout;
    impl_->engine->Open(options);
  });
}

void Connection::Close() {
  if (State() != adStateOpen) ObjectClosed();
  impl_->engine->Close();
}

std::shared_ptr<Recordset> Connection::Execute(std::string_view commandText, long* recordsAffected, long options) {
  if (recordsAffected) *recordsAffected = -1;
  return detail::Guarded(&impl_->errors, [&]() -> std::shared_ptr<Recordset> {
    auto results = impl_->engine->Run(commandText, options, {}, impl_->commandTimeout);
    if (recordsAffected && !results->Items.empty()) *recordsAffected = results->Items.front().RecordsAffected;
    if (options != adOptionUnspecified && (options & adExecuteNoRecords)) return nullptr;
    auto recordset = std::make_shared<Recordset>();
    recordset->SetCursorLocation(impl_->cursorLocation);
    recordset->Attach(std::move(results), adOpenForwardOnly, adLockReadOnly);
    return recordset;
  });
}

long Connection::BeginTrans() {
  return detail::Guarded(&impl_->errors, [&] {
    impl_->engine->Driver().SetBusyTimeout(impl_->commandTimeout);
    return impl_->engine->BeginTransaction("");
  });
}

void Connection::CommitTrans() {
  detail::Guarded(&impl_->errors, [&] { impl_->engine->CommitTransaction(); });
}

void Connection::RollbackTrans() {
  detail::Guarded(&impl_->errors, [&] { impl_->engine->RollbackInnermost(); });
}

void Connection::LockTableForTransaction(const std::string& table) {
  detail::Guarded(&impl_->errors, [&] {
    if (impl_->engine->TransactionCount() == 0)
      RaiseServerError(3902, "The table lock of " + table + " needs an open transaction.");
    impl_->engine->Driver().LockTable(table);
  });
}

ado::Errors& Connection::Errors() { return impl_->errors; }

int Connection::SessionId() const { return impl_->engine->IsOpen() ? impl_->engine->State().SessionId : 0; }

long Connection::TransactionCount() const { return impl_->engine->IsOpen() ? impl_->engine->TransactionCount() : 0; }

std::string Connection::LoginName() const {
  return impl_->engine->IsOpen() ? impl_->engine->State().LoginName : std::string();
}

bool Connection::OsAuthenticated() const { return impl_->engine->IsOpen() && impl_->engine->State().OsAuthenticated; }

std::string Connection::ApplicationRole() const {
  return impl_->engine->IsOpen() ? impl_->engine->State().ApplicationRole : std::string();
}

std::string Connection::RedactPassword(std::string_view connectionString) {
  std::string text(connectionString);
  const auto items = ParseConnectionString(connectionString);
  // Cut from the end so earlier spans stay valid.
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (IsPasswordKey(it->Key)) text.erase(it->ValueBegin, it->ValueEnd - it->ValueBegin);
  return text;
}

detail::Engine& Connection::Engine() { return *impl_->engine; }

}  // namespace korvane::ado
