#include "database/browser_help.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "foundation/sql/sql_literals.h"
#include "foundation/core/exception.h"
#include "foundation/collections/str_arrays.h"
#include "foundation/core/trace.h"
#include "platform/ado/connection.h"
#include "platform/ado/field.h"
#include "platform/ado/recordset.h"
#include "test_connection.h"

namespace korvane {
namespace {

struct Topic {
  int helpId;
  int templ;
  std::string head;
  std::string body;
  bool operator==(const Topic&) const = default;
};

std::string Quoted(const std::string& text) { return TStoredFormSQLLiterals().Quoted(text); }

// A temporary database holding an empty LEVEL1HELP, and an open connection to it.
class HelpDatabase {
 public:
  HelpDatabase() : connection(std::make_shared<ado::Connection>()) {
    connection->Open(file_.ConnectionString());
    connection->Execute(
        "CREATE TABLE LEVEL1HELP (UNIQUEID INT IDENTITY(1,1) PRIMARY KEY, HELPID INT, TEMPLATE INT, "
        "HEADSTR VARCHAR(128), BODYSTR TEXT)");
  }
  std::string ConnectionString() const { return file_.ConnectionString(); }

  void Insert(const Topic& topic) {
    connection->Execute("INSERT INTO LEVEL1HELP (HELPID, TEMPLATE, HEADSTR, BODYSTR) VALUES (" +
                        std::to_string(topic.helpId) + "," + std::to_string(topic.templ) + "," + Quoted(topic.head) +
                        "," + Quoted(topic.body) + ")");
  }

  std::vector<Topic> Topics() const {
    std::vector<Topic> topics;
    auto records = connection->Execute("SELECT HELPID, TEMPLATE, HEADSTR, BODYSTR FROM LEVEL1HELP ORDER BY UNIQUEID");
    for (; !records->Eof(); records->MoveNext()) {
      auto& fields = records->Fields();
      topics.push_back({fields.Item(0L).Value().AsInteger(), fields.Item(1L).Value().AsInteger(),
                        VarToStr(fields.Item(2L).Value()), VarToStr(fields.Item(3L).Value())});
    }
    return topics;
  }

  std::shared_ptr<ado::Connection> connection;

 private:
  testing::TempDatabase file_;
};

TEST(BrowserHelp, SelectHelpCreatesAMissingTopicWithDefaultsAndOnlyLoadsAnExistingOne) {
  HelpDatabase db;
  db.Insert({7, 3, "Seven", "Body of seven"});
  TQelBrowserHelp help(db.connection);

  help.SelectHelp(7);
  EXPECT_EQ((Topic{help.GetHelpID(), help.GetTemplate(), help.GetHeadStr(), help.GetBodyStr()}),
            (Topic{7, 3, "Seven", "Body of seven"}));

  help.SetHelpID(9);
  EXPECT_EQ((Topic{help.GetHelpID(), help.GetTemplate(), help.GetHeadStr(), help.GetBodyStr()}),
            (Topic{9, 1, "Default Header", "Default Contents"}));
  EXPECT_EQ(db.Topics(),
            (std::vector<Topic>{{7, 3, "Seven", "Body of seven"}, {9, 1, "Default Header", "Default Contents"}}));
}

TEST(BrowserHelp, SaveHelpWritesTextsWithQuotesAndSqlIntact) {
  HelpDatabase db;
  TQelBrowserHelp help(db.connection);
  help.SelectHelp(4);
  help.SetTemplate(2);
  help.SetHeadStr("Employee's Age");
  const std::string body = "It's <b>here</b>'); DELETE FROM LEVEL1HELP; --";
  help.SetBodyStr(body);
  help.SaveHelp();

  TQelBrowserHelp reader(db.connection);
  reader.SelectHelp(4);
  EXPECT_EQ((Topic{reader.GetHelpID(), reader.GetTemplate(), reader.GetHeadStr(), reader.GetBodyStr()}),
            (Topic{4, 2, "Employee's Age", body}));
  EXPECT_EQ(db.Topics().size(), 1u);
}

TEST(BrowserHelp, OpensItsOwnConnectionFromTheConnectionString) {
  HelpDatabase db;
  db.Insert({3, 5, "Three", "B"});
  TQelBrowserHelp help;
  help.SetConnectionString(db.ConnectionString());
  help.SelectHelp(3);
  EXPECT_EQ(help.GetTemplate(), 5);
  // Once open, a new string does not change the connection.
  help.SetConnectionString("Provider=SQLite;Data Source=/nonexistent/dir/x.db");
  help.SelectHelp(3);
  EXPECT_EQ(help.GetHeadStr(), "Three");
}

TEST(BrowserHelp, ConnectionStringSettingNamesTheHelpDatabaseWithoutCredentials) {
  const char* saved = std::getenv("KORVANE_HELP_CONNECTION");
  std::string restore = saved ? saved : "";
  unsetenv("KORVANE_HELP_CONNECTION");
  const std::string fallback = HelpConnectionStringSetting();
  setenv("KORVANE_HELP_CONNECTION", "Provider=SQLite;Data Source=/tmp/help.db", 1);
  const std::string configured = TQelBrowserHelp().GetConnectionString();
  if (saved)
    setenv("KORVANE_HELP_CONNECTION", restore.c_str(), 1);
  else
    unsetenv("KORVANE_HELP_CONNECTION");

  EXPECT_NE(fallback.find("Initial Catalog=XuvdHelp;"), std::string::npos);
  EXPECT_EQ(fallback.find("Password"), std::string::npos);
  EXPECT_EQ(fallback.find("User ID"), std::string::npos);
  EXPECT_EQ(configured, "Provider=SQLite;Data Source=/tmp/help.db");
}

TEST(BrowserHelp, FailedConnectRaisesWithoutThePasswordAndLogsTheErrors) {
  TraceCapture trace;
  TQelBrowserHelp help;
  help.SetConnectionString("Provider=SQLite;Data Source=/nonexistent/dir/help.db;Password=Hunter2Secret");
  try {
    help.SelectHelp(1);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Connect [", 0), 0u) << e.what();
    EXPECT_EQ(std::string(e.what()).find("Hunter2Secret"), std::string::npos);
  }
  for (const auto& line : trace.Messages()) EXPECT_EQ(line.find("Hunter2Secret"), std::string::npos) << line;
}

TEST(BrowserHelp, AFailingStatementRaisesItsOperationAndTracesTheConnectionErrors) {
  auto connection = std::make_shared<ado::Connection>();
  testing::TempDatabase file;
  connection->Open(file.ConnectionString());  // no LEVEL1HELP table
  TraceCapture trace;
  TQelBrowserHelp help(connection);
  try {
    help.SelectHelp(1);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Execute [", 0), 0u) << e.what();
  }
  const auto lines = trace.Messages();
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[0].rfind("Description:", 0), 0u);
  EXPECT_EQ(lines[1].rfind("Source:", 0), 0u);
  EXPECT_EQ(lines[2].rfind("SQLState:", 0), 0u);
  EXPECT_EQ(lines[3].rfind("Help:", 0), 0u);
  EXPECT_EQ(lines[4], "Err Number: 0x80040E14");
  EXPECT_EQ(lines[5].rfind("NativeError: 0x", 0), 0u);
  EXPECT_EQ(lines[6], "HelpContext: 0x0000");
}

TEST(BrowserHelp, CopyHelpToInsertsMissingAndUpdatesExistingTopics) {
  HelpDatabase source;
  for (const Topic& t : {Topic{1, 1, "One", "a"}, Topic{2, 2, "Two's", "b"}, Topic{5, 3, "Five", "c"},
                         Topic{-4, 1, "Negative", "never copied"}})
    source.Insert(t);
  HelpDatabase dest;
  dest.Insert({2, 9, "Old two", "old"});
  dest.Insert({3, 9, "Only on dest", "kept"});

  TQelBrowserHelp help(source.connection);
  help.CopyHelpTo(dest.connection);

  EXPECT_EQ(dest.Topics(),
            (std::vector<Topic>{
                {2, 2, "Two's", "b"}, {3, 9, "Only on dest", "kept"}, {1, 1, "One", "a"}, {5, 3, "Five", "c"}}));
  EXPECT_EQ(help.GetHelpID(), 5);
  EXPECT_EQ(help.GetHeadStr(), "Five");
}

TEST(BrowserHelp, CopyHelpToFromAnEmptyTableCopiesNothing) {
  HelpDatabase source, dest;
  TQelBrowserHelp help(source.connection);
  help.CopyHelpTo(dest.connection);
  EXPECT_TRUE(dest.Topics().empty());
}

TEST(BrowserHelp, DefaultTopicsResourceIsWellFormed) {
  const std::string text = ReadHelpResource();
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF");
  ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
  TSTRINGARRAY lines;
  SplitString(text, "\r\n", -1, 2, lines);
  ASSERT_EQ(lines.size(), 174u);  // the piece after the final line end is empty
  EXPECT_TRUE(lines.back().empty());
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    TSTRINGARRAY fields;
    SplitString(lines[i], "\t", -1, 2, fields);
    SCOPED_TRACE(lines[i]);
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields[2], "1");
    EXPECT_LE(fields[3].size(), 46u);
    EXPECT_LE(fields[4].size(), 571u);
  }
}

TEST(BrowserHelp, LoadDefaultHelpToInsertsEveryTopicOnceAndUpdatesOnTheSecondRun) {
  HelpDatabase dest;
  TQelBrowserHelp help;  // no help connection is needed for the defaults
  help.LoadDefaultHelpTo(dest.connection);
  const auto first = dest.Topics();
  ASSERT_EQ(first.size(), 172u);
  EXPECT_EQ(first.front().helpId, 100);
  EXPECT_EQ(first.front().head, "Toolbar");
  EXPECT_EQ(first.back(), (Topic{825, 1, "Review Recent Statements", first.back().body}));
  const auto quoted = std::find_if(first.begin(), first.end(), [](const Topic& t) { return t.helpId == 506; });
  ASSERT_NE(quoted, first.end());
  EXPECT_EQ(quoted->head, "Employee's Age");
  EXPECT_EQ(help.GetHelpID(), 0);

  help.LoadDefaultHelpTo(dest.connection);
  EXPECT_EQ(dest.Topics(), first);
}

}  // namespace
}  // namespace korvane
