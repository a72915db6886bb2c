#pragma once
// Help topics of the browser pages: rows of LEVEL1HELP, read and written over
// ADO connections of the object's own, and copied or seeded into another
// database.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/api.h"
#include "foundation/core/guid.h"
#include "foundation/core/interface.h"

namespace korvane {

namespace ado {
class Connection;
class Recordset;
}  // namespace ado

class KORVANE_API IQelBrowserHelp : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{58690025-2504-487C-A07B-364C0EC874D9}");
  ~IQelBrowserHelp() override;

  /// Makes the topic current, creating it with the default texts when missing.
  virtual void SelectHelp(std::int32_t helpId) = 0;
  /// Writes the current template, heading and body to the current topic.
  virtual void SaveHelp() = 0;
  /// Writes every topic of the help database to the open destination.
  virtual void CopyHelpTo(std::shared_ptr<ado::Connection> destConnection) = 0;
  virtual std::int32_t GetHelpID() = 0;
  /// Stores the id and selects that topic.
  virtual void SetHelpID(std::int32_t value) = 0;
  virtual std::int32_t GetTemplate() = 0;
  virtual void SetTemplate(std::int32_t value) = 0;
  virtual std::string GetHeadStr() = 0;
  virtual void SetHeadStr(const std::string& value) = 0;
  virtual std::string GetBodyStr() = 0;
  virtual void SetBodyStr(const std::string& value) = 0;
  virtual std::string GetConnectionString() = 0;
  /// Used the next time the object opens its own help connection.
  virtual void SetConnectionString(const std::string& value) = 0;
  /// Writes the library's built-in topics to the open destination.
  virtual void LoadDefaultHelpTo(std::shared_ptr<ado::Connection> destConnection) = 0;
};

/// The help-database connection string setting: the environment variable
/// KORVANE_HELP_CONNECTION, else a string naming the help database only (the
/// server and the login belong to the setting, never to the program).
KORVANE_API std::string HelpConnectionStringSetting();

class KORVANE_API TQelBrowserHelp : public IQelBrowserHelp {
 public:
  /// A given connection is used as it is (never opened nor closed); without
  /// one the object opens its own from ConnectionString on first use.
  explicit TQelBrowserHelp(std::shared_ptr<ado::Connection> helpConnection = nullptr);
  ~TQelBrowserHelp() override;

  void SelectHelp(std::int32_t helpId) override;
  void SaveHelp() override;
  void CopyHelpTo(std::shared_ptr<ado::Connection> destConnection) override;
  std::int32_t GetHelpID() override;
  void SetHelpID(std::int32_t value) override;
  std::int32_t GetTemplate() override;
  void SetTemplate(std::int32_t value) override;
  std::string GetHeadStr() override;
  void SetHeadStr(const std::string& value) override;
  std::string GetBodyStr() override;
  void SetBodyStr(const std::string& value) override;
  std::string GetConnectionString() override;
  void SetConnectionString(const std::string& value) override;
  void LoadDefaultHelpTo(std::shared_ptr<ado::Connection> destConnection) override;

 private:
  struct Statement;
  void Connect();
  std::shared_ptr<ado::Recordset> ExecuteRecordSet(const Statement& statement);
  std::shared_ptr<ado::Recordset> ExecuteRecordSetOnDest(const Statement& statement);
  void Execute(const Statement& statement);
  void ExecuteOnDest(const Statement& statement);
  bool HelpExists(std::int32_t id);
  bool HelpExistsOnDest(std::int32_t id);
  std::int32_t MaxHelpID();
  std::vector<std::int32_t> HelpIDsUpTo(std::int32_t maxId);
  void LoadHelp(std::int32_t id);
  void InsertDefaultHelp(std::int32_t id);
  void InsertHelpOnDest(std::int32_t id);
  void UpdateHelp(std::int32_t id);
  void UpdateHelpOnDest(std::int32_t id);
  void WriteHelpOnDest(std::int32_t id);
  void ImportHelpLine(const std::string& line);

  std::shared_ptr<ado::Connection> connection_;
  std::shared_ptr<ado::Connection> destConnection_;
  std::int32_t helpId_ = 0;
  std::int32_t template_ = 0;
  std::string headStr_;
  std::string bodyStr_;
  std::string connectionString_;
};

/// The object behind the library's export: a help object over the given help
/// connection, or over one of its own when helpConnection is null.
KORVANE_API std::shared_ptr<IQelBrowserHelp> CreateQelBrowserHelp(
    std::shared_ptr<ado::Connection> helpConnection = nullptr);

/// Writes the errors of the connection's Errors collection to the trace, seven
/// lines each; nothing for a null connection or an empty collection.
KORVANE_API void LogConnectionErrors(ado::Connection* connection);

/// The built-in default topics: the text of the resource PROCS "LEVEL1HELP",
/// byte-order mark removed; empty when the library carries none.
KORVANE_API std::string ReadHelpResource();

}  // namespace korvane
