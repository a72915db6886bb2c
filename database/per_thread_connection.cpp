#include "database/per_thread_connection.h"

#include "foundation/core/exception.h"
#include "foundation/core/trace.h"
#include "platform/ado/command.h"
#include "platform/ado/connection.h"
#include "settings/confstore_exports.h"
#include "settings/data_registry.h"

namespace korvane {

namespace {

// Keys travel through the collection as pointer-sized values.
void* KeyAsPointer(std::intptr_t key) { return reinterpret_cast<void*>(key); }
std::intptr_t PointerAsKey(void* key) { return reinterpret_cast<std::intptr_t>(key); }

}  // namespace

CCommandItem::CCommandItem(std::intptr_t key, std::shared_ptr<ado::Command> command)
    : Key(key), Command(std::move(command)) {}

CCommandItem::~CCommandItem() {
  Key = 0;
  Command.reset();
}

const char* CCommandItem::ClassName() const { return "CCommandItem"; }

CCommandCollection::CCommandCollection() : TSortedCollection(100, 100) { Duplicates = false; }

CCommandCollection::~CCommandCollection() { FreeAll(); }

const char* CCommandCollection::ClassName() const { return "CCommandCollection"; }

int CCommandCollection::Compare(void* key1, void* key2) {
  // Compared without a subtraction, which overflows for keys far apart.
  const std::intptr_t a = PointerAsKey(key1);
  const std::intptr_t b = PointerAsKey(key2);
  return a < b ? -1 : (a > b ? 1 : 0);
}

void* CCommandCollection::KeyOf(void* item) { return KeyAsPointer(static_cast<CCommandItem*>(item)->Key); }

void CCommandCollection::FreeItem(void* item) { delete static_cast<CCommandItem*>(item); }

CCommandItem* CCommandCollection::Find(std::intptr_t key) {
  std::int32_t index = 0;
  if (!Search(KeyAsPointer(key), index)) return nullptr;
  return static_cast<CCommandItem*>(At(index));
}

TThreadConnection::TThreadConnection(std::shared_ptr<ado::Connection> connection)
    : connection_(std::move(connection)), threadId_(CurrentThreadId()) {}

TThreadConnection::~TThreadConnection() {
  commands_.FreeAll();
  registry_.reset();
  if (connection_ && connection_->State() == ado::adStateOpen) {
    try {
      connection_->Close();
    } catch (...) {
      DebugOut("TThreadConnection.Destroy [" + CurrentExceptionMessage() + "]");
    }
  }
  connection_.reset();
}

std::shared_ptr<ado::Connection> TThreadConnection::GetADOConnection() {
  if (!connection_) connection_ = std::make_shared<ado::Connection>();
  return connection_;
}

void TThreadConnection::SetADOConnection(std::shared_ptr<ado::Connection> connection) {
  // Prepared commands and the settings store belong to the old connection.
  connection_ = std::move(connection);
  registry_.reset();
  commands_.FreeAll();
}

std::shared_ptr<IDataRegistry> TThreadConnection::GetDataRegistry() {
  if (!registry_) {
    std::shared_ptr<IDataRegistry> registry;
    if (GetRegistryDatabase3(GetADOConnection(), registry) != 0 || !registry)
      throw Exception("QelConn: Unable to Create DataRegistry");
    registry_ = std::move(registry);
  }
  return registry_;
}

std::shared_ptr<ado::Command> TThreadConnection::GetCommand(std::intptr_t key) {
  if (key != 0)
    if (CCommandItem* item = commands_.Find(key)) return item->Command;
  auto command = std::make_shared<ado::Command>();
  command->SetActiveConnection(GetADOConnection());
  if (key != 0) {
    auto item = std::make_unique<CCommandItem>(key, command);
    commands_.Insert(item.get());
    item.release();
  }
  return command;
}

long TThreadConnection::GetThreadId() { return threadId_; }

bool TThreadConnection::ClearADOConnection() {
  connection_.reset();
  return true;
}

void TThreadConnection::SetDataRegistry(std::shared_ptr<IDataRegistry> registry) { registry_ = std::move(registry); }

}  // namespace korvane
