// The live record set: its statements, paging through EVENTS on a database
// file, the application role on its own connection, and its failures.
#include "database/live_record_set.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "database/application_role.h"
#include "database/base_table.h"
#include "database/schema_data.h"
#include "database/tests/test_connection.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/core/trace.h"
#include "foundation/core/variant.h"
#include "platform/ado/connection.h"
#include "platform/ado/procedure.h"

namespace korvane {
namespace {

using testing::MessageOf;
using testing::TempDatabase;

constexpr int kEventRows = 30;
constexpr long kMessageColumn = 10;  // MESSAGE among the 12 columns of EVENTS
constexpr const char* kRolePassword = "r0le-s3cret";

// Stands in for the server's sp_setapprole while it lives, recording the
// calls and answering a chosen return value; with answer unset the procedure
// is missing. Whatever was registered before comes back afterwards.
class ScopedSetAppRole {
 public:
  explicit ScopedSetAppRole(std::optional<int> answer) : previous_(ado::FindRegisteredProcedure("sp_setapprole")) {
    calls.clear();
    ado::UnregisterProcedure("sp_setapprole");
    if (!answer) return;
    ado::ProcedureDefinition definition;
    definition.Name = "sp_setapprole";
    definition.System = true;
    auto text = [](const char* name) {
      ado::ProcedureParameter parameter;
      parameter.Name = name;
      parameter.Type = ado::adVarChar;
      parameter.Size = 128;
      parameter.HasDefault = true;
      parameter.Default = Variant::Null();
      return parameter;
    };
    definition.Parameters = {text("@rolename"), text("@password"), text("@encrypt")};
    definition.Routine = [code = *answer](ado::ProcedureCall& call) {
      calls.push_back({VarToStr(call.Arg(0)), VarToStr(call.Arg(1)), VarToStr(call.Arg(2))});
      return code;
    };
    ado::RegisterProcedure(std::move(definition));
  }
  ~ScopedSetAppRole() {
    ado::UnregisterProcedure("sp_setapprole");
    if (previous_) ado::RegisterProcedure(*previous_);
  }
  ScopedSetAppRole(const ScopedSetAppRole&) = delete;
  ScopedSetAppRole& operator=(const ScopedSetAppRole&) = delete;

  static inline std::vector<std::vector<std::string>> calls;

 private:
  std::shared_ptr<const ado::ProcedureDefinition> previous_;
};

// One column of fetched rows as text.
std::vector<std::string> Column(const Variant& data, long column) {
  std::vector<std::string> cells;
  for (const Variant& cell : data.Elements().at(static_cast<std::size_t>(column)).Elements())
    cells.push_back(VarToStr(cell));
  return cells;
}

std::vector<std::string> Events(int first, int last) {
  std::vector<std::string> messages;
  for (int i = first; i <= last; ++i) messages.push_back(Format("event %02d", i));
  return messages;
}

// EVENTS with kEventRows rows "event 00".. in UNIQUEID order, CLASS = row % 3.
class LiveRecordSet : public ::testing::Test {
 protected:
  void SetUp() override {
    auto connection = testing::Connected(database_);
    TQelDBTable events(schema::EVENTS());
    events.SetConnection(connection);
    ASSERT_TRUE(events.CreateTable());
    for (int i = 0; i < kEventRows; ++i)
      connection->Execute(Format(
          "INSERT INTO EVENTS (DTTMSTAMP, CLASS, EVNTACTION, EVNTTYPE, EVNTCODE, SEVERITY, COMPUTER, "
          "USERACCOUNT, USERPROFILE, MESSAGE) VALUES (GETDATE(), %d, 0, 0, 0, 0, 'PC', 'ADMIN', '', 'event %02d')",
          i % 3, i));
  }

  std::shared_ptr<ado::Connection> OpenConnection() const {
    auto connection = std::make_shared<ado::Connection>();
    connection->Open(database_.ConnectionString());
    return connection;
  }

  TempDatabase database_;
  testing::ScopedSetting password_{kRolePasswordSetting, kRolePassword};
};

TEST(LiveRecordSetStatements, CountAndSelectTextsPutEachClauseInItsPlace) {
  struct Case {
    const char* name;
    const char* columns;
    const char* where;
    const char* groupBy;
    const char* orderBy;
    const char* count;
    const char* select;
  };
  const Case cases[] = {
      {"defaults", nullptr, "", "", "", "SELECT COUNT(*) FROM EVENTS", "SELECT * FROM EVENTS"},
      {"every clause", "CLASS, COUNT(*)", "FILEKEY=5", "CLASS", "CLASS DESC",
       "SELECT COUNT(*) FROM EVENTS WHERE FILEKEY=5",
       "SELECT CLASS, COUNT(*) FROM EVENTS WHERE FILEKEY=5 GROUP BY CLASS ORDER BY CLASS DESC"},
      {"order only", nullptr, "", "", "UNIQUEID", "SELECT COUNT(*) FROM EVENTS",
       "SELECT * FROM EVENTS ORDER BY UNIQUEID"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TQelDBLiveRecordSet records("Provider=SQLite;Data Source=unused.db");
    if (c.columns) records.SetColumns(c.columns);
    records.SetWhere(c.where);
    records.SetGroupBy(c.groupBy);
    records.SetOrderBy(c.orderBy);
    EXPECT_EQ(records.GetCountSQL(), c.count);
    EXPECT_EQ(records.GetSelectSQL(), c.select);
  }
}

TEST_F(LiveRecordSet, PagesThroughEventsOnItsOwnConnectionWithTheRoleActive) {
  ScopedSetAppRole role(0);
  TraceCapture trace;
  TQelDBLiveRecordSet records(database_.ConnectionString());
  records.SetOrderBy("UNIQUEID");
  EXPECT_EQ(records.GetReturnValueName(), "RETURN_VALUE");

  EXPECT_EQ(records.GetCount(), kEventRows);
  ASSERT_EQ(ScopedSetAppRole::calls.size(), 1u);
  EXPECT_EQ(ScopedSetAppRole::calls[0], (std::vector<std::string>{"KorvaneRole", kRolePassword, "none"}));
  EXPECT_EQ(records.GetReturnValueName(), "@RETURN_VALUE");

  Variant data;
  ASSERT_TRUE(records.GetRowRange(0, 9, data));
  ASSERT_EQ(data.Elements().size(), 12u) << "every column of EVENTS";
  EXPECT_EQ(Column(data, kMessageColumn), Events(0, 9));
  EXPECT_EQ(Column(data, 0).front(), "1");

  struct Page {
    int first, last, expectedFirst, expectedLast;
  };
  // Forward, back again, past the end (fewer rows than asked), then back
  // from there: each page starts where it was asked to.
  for (const Page page : {Page{20, 29, 20, 29}, Page{5, 7, 5, 7}, Page{25, 40, 25, 29}, Page{10, 11, 10, 11}}) {
    SCOPED_TRACE(Format("rows %d to %d", page.first, page.last));
    ASSERT_TRUE(records.GetRowRange(page.first, page.last, data));
    EXPECT_EQ(Column(data, kMessageColumn), Events(page.expectedFirst, page.expectedLast));
  }

  EXPECT_FALSE(records.GetRows(kEventRows, 5, data)) << "no row left to read";
  EXPECT_TRUE(data.IsNull());
  EXPECT_TRUE(records.GetRows(27, -1, data)) << "-1 reads the rest";
  EXPECT_EQ(Column(data, kMessageColumn), Events(27, 29));

  EXPECT_EQ(ScopedSetAppRole::calls.size(), 1u) << "the role is set once, when the connection opens";
  for (const std::string& line : trace.Messages()) EXPECT_EQ(line.find(kRolePassword), std::string::npos) << line;
}

TEST_F(LiveRecordSet, ConditionColumnsAndChangesTakeEffectAtTheNextReset) {
  ScopedSetAppRole role(0);
  TQelDBLiveRecordSet records(database_.ConnectionString());
  records.SetColumns("UNIQUEID, MESSAGE");
  records.SetWhere("CLASS=1");
  records.SetOrderBy("UNIQUEID DESC");
  EXPECT_EQ(records.GetCount(), kEventRows / 3);
  records.Reset();
  Variant data;
  ASSERT_TRUE(records.GetRows(0, 3, data));
  ASSERT_EQ(data.Elements().size(), 2u);
  EXPECT_EQ(Column(data, 1), (std::vector<std::string>{"event 28", "event 25", "event 22"}));

  records.SetWhere("CLASS=2");
  EXPECT_EQ(records.GetCount(), kEventRows / 3) << "the count is kept";
  ASSERT_TRUE(records.GetRows(3, 1, data)) << "the open query is read until the next Reset";
  EXPECT_EQ(Column(data, 1), (std::vector<std::string>{"event 19"}));
  records.Reset();
  ASSERT_TRUE(records.GetRows(0, 1, data));
  EXPECT_EQ(Column(data, 1), (std::vector<std::string>{"event 29"}));
}

TEST_F(LiveRecordSet, ARefusedOrMissingRoleIsAnErrorEveryTimeAndNothingIsRead) {
  struct Case {
    const char* name;
    std::optional<int> answer;
    const char* inner;
  };
  const Case cases[] = {
      {"refused", 1, "Cannot Set Application Role"},
      {"procedure missing", std::nullopt, "SetAppRole of KorvaneRole ["},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedSetAppRole role(c.answer);
    TQelDBLiveRecordSet records(database_.ConnectionString());
    const std::string count = MessageOf([&] { records.GetCount(); });
    EXPECT_EQ(
        count.rfind(std::string("TQelDBLiveRecordSet.GetCount [LoadCountOfItems [ValidateConnection [") + c.inner, 0),
        0u)
        << count;
    // The connection was closed again: a second try does not read without the role.
    const std::string validate = MessageOf([&] { records.ValidateConnection(); });
    EXPECT_EQ(validate.rfind(std::string("ValidateConnection [") + c.inner, 0), 0u) << validate;
    const std::string reset = MessageOf([&] { records.Reset(); });
    EXPECT_EQ(reset.rfind("TQelDBLiveRecordSet.Reset [ValidateConnection [", 0), 0u) << reset;
    Variant data;
    EXPECT_FALSE(records.GetRows(0, 1, data));
    EXPECT_TRUE(data.IsNull());
    EXPECT_EQ(count.find(kRolePassword), std::string::npos);
  }
}

TEST_F(LiveRecordSet, AGivenOpenConnectionIsUsedAsItIsWithoutRole) {
  ScopedSetAppRole role(0);
  auto connection = OpenConnection();
  TQelDBLiveRecordSet records(connection);
  EXPECT_TRUE(records.ValidateConnection());
  EXPECT_EQ(records.GetCount(), kEventRows);
  Variant data;
  ASSERT_TRUE(records.GetRowRange(0, 0, data));
  EXPECT_EQ(Column(data, kMessageColumn).size(), 1u);
  EXPECT_TRUE(ScopedSetAppRole::calls.empty());
  EXPECT_EQ(records.GetReturnValueName(), "RETURN_VALUE") << "the product is learnt only when it opens";
}

TEST_F(LiveRecordSet, ImproperUseAndFailuresRaiseWithTheirOperation) {
  ScopedSetAppRole role(0);
  // A closed or missing connection without a string of its own.
  for (auto connection : {std::make_shared<ado::Connection>(), std::shared_ptr<ado::Connection>()}) {
    TQelDBLiveRecordSet records(connection);
    EXPECT_EQ(MessageOf([&] { records.ValidateConnection(); }),
              "ValidateConnection [Improper Use of TQelDBLiveRecordSet]");
    Variant data;
    EXPECT_EQ(MessageOf([&] { records.GetRowRange(0, 1, data); }),
              "TQelDBLiveRecordSet.Reset [ValidateConnection [Improper Use of TQelDBLiveRecordSet]]");
  }

  TQelDBLiveRecordSet unreachable("Provider=SQLite;Data Source=" + (database_.Directory() / "none/x.db").string());
  EXPECT_EQ(MessageOf([&] { unreachable.ValidateConnection(); }).rfind("ValidateConnection [", 0), 0u);

  TQelDBLiveRecordSet missingTable(OpenConnection());
  missingTable.SetTable("NOSUCHTABLE");
  EXPECT_EQ(MessageOf([&] { missingTable.GetCount(); }).rfind("TQelDBLiveRecordSet.GetCount [LoadCountOfItems [", 0),
            0u);
  EXPECT_EQ(MessageOf([&] { missingTable.Reset(); }).rfind("TQelDBLiveRecordSet.Reset [", 0), 0u);
}

TEST_F(LiveRecordSet, RowFetchesAnswerFalseAndNullForWhatTheyCannotRead) {
  TQelDBLiveRecordSet records(OpenConnection());
  Variant data = Variant(7);
  EXPECT_FALSE(records.GetRows(0, 5, data)) << "no query open yet";
  EXPECT_TRUE(data.IsNull());
  data = Variant(7);
  EXPECT_FALSE(records.GetRowRange(5, 4, data));
  EXPECT_TRUE(data.IsNull());
  records.Reset();
  for (std::int32_t count : {0, -2}) {
    SCOPED_TRACE(count);
    EXPECT_FALSE(records.GetRows(0, count, data));
    EXPECT_TRUE(data.IsNull());
  }
  EXPECT_FALSE(records.GetRows(-1, 1, data)) << "before the first row";
  ASSERT_TRUE(records.GetRows(0, 1, data)) << "a failed fetch leaves the query usable";
  EXPECT_EQ(Column(data, kMessageColumn), Events(0, 0));
}

}  // namespace
}  // namespace korvane
