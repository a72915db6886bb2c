// Dates written into SQL text by every builder find the stored rows on the
// embedded database; a date literal in another shape is refused, not compared
// as text.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "database/db_connection_intf.h"
#include "database/field_kinds.h"
#include "database/tests/test_connection.h"
#include "foundation/core/variant.h"
#include "foundation/sql/sql_clauses.h"
#include "foundation/text/locale_settings.h"
#include "foundation/time/datetime.h"

namespace korvane {
namespace {

using testing::Connected;
using testing::MessageOf;
using testing::Rows;
using testing::TempDatabase;

class SQLDateLiterals : public ::testing::Test {
 protected:
  void SetUp() override {
    connection_ = Connected(database_);
    connection_->Execute("CREATE TABLE STAMPS (ID INT, DTTMSTAMP DATETIME)");
    connection_->Execute(
        "INSERT INTO STAMPS VALUES (1, '2004-03-05 08:00:00.000'), (2, '2004-12-31 00:00:00.000')");
  }

  TempDatabase database_;
  std::shared_ptr<IQelDBConnection> connection_;
};

TEST_F(SQLDateLiterals, EveryBuilderFindsTheStoredRow) {
  // Regional settings with other separators must not reach the literal.
  LocaleSettings german;
  german.DateSeparator = '.';
  german.TimeSeparator = '.';
  german.DecimalSeparator = ',';
  ScopedLocale locale(german);

  struct Builder {
    const char* name;
    std::function<std::string(TDateTime)> literal;
  } builders[] = {
      {"clause builders", [](TDateTime d) { return "'" + VariantToSQLText(Variant::FromDate(d)) + "'"; }},
      {"connection",
       [&](TDateTime d) {
         return "'" + connection_->FormatSQLValue(Variant::FromDate(d), field_kind::DateTime) + "'";
       }},
  };
  const TDateTime morning = EncodeDate(2004, 3, 5) + EncodeTime(8, 0, 0, 0);
  const TDateTime yearEnd = EncodeDate(2004, 12, 31);
  struct Case {
    const char* name;
    std::function<std::string(const Builder&)> condition;
    std::vector<std::string> ids;
  } cases[] = {
      {"=", [&](const Builder& b) { return "DTTMSTAMP = " + b.literal(morning); }, {"1"}},
      {"<", [&](const Builder& b) { return "DTTMSTAMP < " + b.literal(yearEnd); }, {"1"}},
      {">=", [&](const Builder& b) { return "DTTMSTAMP >= " + b.literal(yearEnd); }, {"2"}},
      {"BETWEEN",
       [&](const Builder& b) { return "DTTMSTAMP BETWEEN " + b.literal(morning - 1) + " AND " + b.literal(morning); },
       {"1"}},
      {"BETWEEN both",
       [&](const Builder& b) { return "DTTMSTAMP BETWEEN " + b.literal(morning) + " AND " + b.literal(yearEnd); },
       {"1", "2"}},
  };
  for (const Builder& builder : builders) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(builder.name) + " " + c.name);
      EXPECT_EQ(Rows(*connection_, "SELECT ID FROM STAMPS WHERE " + c.condition(builder) + " ORDER BY ID"), c.ids);
    }
  }
}

TEST_F(SQLDateLiterals, ADateInAnotherShapeIsRefusedByName) {
  for (const char* literal : {"03/05/2004 08:00:00", "3/5/2004", "2004-03-05", "2004-03-05T08:00:00.000",
                              "2004-03-05 08:00", "05-03-04 08:00:00"}) {
    SCOPED_TRACE(literal);
    const std::string quoted = std::string("'") + literal + "'";
    for (const std::string& condition : {"DTTMSTAMP = " + quoted, quoted + " < DTTMSTAMP",
                                         "DTTMSTAMP BETWEEN '2004-01-01 00:00:00.000' AND " + quoted}) {
      const std::string message =
          MessageOf([&] { connection_->Execute("DELETE FROM STAMPS WHERE " + condition); });
      EXPECT_NE(message.find("date literal '" + std::string(literal) + "'"), std::string::npos) << message;
    }
  }
  EXPECT_EQ(Rows(*connection_, "SELECT count(*) FROM STAMPS"), std::vector<std::string>{"2"});
}

TEST_F(SQLDateLiterals, TextsThatAreNoDatesAreComparedAsTheyStand) {
  connection_->Execute("CREATE TABLE CODES (CODE VARCHAR(20))");
  connection_->Execute("INSERT INTO CODES VALUES ('7.1.2'), ('12-345'), ('a/b/c'), ('2004')");
  for (const char* code : {"7.1.2", "12-345", "a/b/c", "2004"}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(Rows(*connection_, std::string("SELECT CODE FROM CODES WHERE CODE = '") + code + "'"),
              std::vector<std::string>{code});
  }
}

}  // namespace
}  // namespace korvane
