#pragma once
// One thread's holder of its ADO connection, of the settings store opened over
// that connection and of the prepared commands kept for reuse.
#include <cstdint>
#include <memory>

#include "database/db_connection_intf.h"
#include "foundation/core/api.h"
#include "foundation/collections/collections.h"

namespace korvane {

/// One cached command and its key (the address of a table class, kept at
/// full pointer width so that two classes never share a slot).
class KORVANE_API CCommandItem : public TObject {
 public:
  CCommandItem(std::intptr_t key, std::shared_ptr<ado::Command> command);
  ~CCommandItem() override;
  const char* ClassName() const override;

  std::intptr_t Key;
  std::shared_ptr<ado::Command> Command;
};

/// The cache: items in ascending key order, no two with one key. Owns its items.
class KORVANE_API CCommandCollection : public TSortedCollection {
 public:
  CCommandCollection();
  ~CCommandCollection() override;
  const char* ClassName() const override;

  int Compare(void* key1, void* key2) override;
  void* KeyOf(void* item) override;
  void FreeItem(void* item) override;

  /// The item holding key, or null.
  CCommandItem* Find(std::intptr_t key);
};

/// The holder. It belongs to the thread that made it and adds no lock of its
/// own; other threads make their own. Releasing the last reference closes an
/// open ADO connection.
class KORVANE_API TThreadConnection : public IThreadConnection {
 public:
  /// connection may be null: a new, unopened one is made on first demand.
  explicit TThreadConnection(std::shared_ptr<ado::Connection> connection = nullptr);
  ~TThreadConnection() override;
  TThreadConnection(const TThreadConnection&) = delete;
  TThreadConnection& operator=(const TThreadConnection&) = delete;

  std::shared_ptr<ado::Connection> GetADOConnection() override;
  void SetADOConnection(std::shared_ptr<ado::Connection> connection) override;
  /// Raises Exception "QelConn: Unable to Create DataRegistry" when the
  /// settings store cannot be opened over the connection.
  std::shared_ptr<IDataRegistry> GetDataRegistry() override;
  std::shared_ptr<ado::Command> GetCommand(std::intptr_t key) override;
  long GetThreadId() override;
  bool ClearADOConnection() override;
  void SetDataRegistry(std::shared_ptr<IDataRegistry> registry) override;

 private:
  std::shared_ptr<ado::Connection> connection_;
  std::shared_ptr<IDataRegistry> registry_;
  CCommandCollection commands_;
  long threadId_;
};

}  // namespace korvane
