// Runs the SQL case files in tests/data: each file is one topic, run on a
// fresh database. Records are separated by blank lines:
//
//   statement ok              the batch runs
//   statement error <text>    the batch fails with a message containing <text>
//   query [names]             the rows after "----", cells joined by "|"
//                             (with names: the first line is the column names)
//   clock <date time>         fixes the clock GETDATE() reads
//
// Lines starting with "#" are comments.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "foundation/core/variant.h"
#include "foundation/tests/test_data.h"
#include "foundation/time/datetime.h"
#include "platform/ado/connection.h"
#include "platform/ado/field.h"
#include "platform/ado/recordset.h"
#include "platform/ado/tests/test_database.h"

namespace korvane::ado {
namespace {

struct Record {
  int Line = 0;
  std::string Directive;
  std::string Argument;
  std::string Sql;
  std::vector<std::string> Expected;
};

std::vector<Record> ReadCases(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<Record> records;
  std::optional<Record> current;
  bool inExpected = false;
  std::string line;
  int number = 0;
  auto finish = [&] {
    if (current) records.push_back(*current);
    current.reset();
    inExpected = false;
  };
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      finish();
      continue;
    }
    if (!current) {
      if (line[0] == '#') continue;
      current = Record{};
      current->Line = number;
      const auto space = line.find(' ');
      current->Directive = line.substr(0, space);
      current->Argument = space == std::string::npos ? "" : line.substr(space + 1);
      continue;
    }
    if (line == "----") {
      inExpected = true;
    } else if (inExpected) {
      current->Expected.push_back(line);
    } else {
      current->Sql += (current->Sql.empty() ? "" : "\n") + line;
    }
  }
  finish();
  return records;
}

std::string Cell(const Variant& value) {
  if (value.IsNull()) return "NULL";
  const std::string text = value.AsString();
  return text.empty() ? "(empty)" : text;
}

std::vector<std::string> QueryRows(Connection& connection, const std::string& sql, bool names) {
  auto recordset = connection.Execute(sql);
  while (recordset && recordset->State() != adStateOpen) recordset = recordset->NextRecordset();
  std::vector<std::string> rows;
  if (!recordset) return rows;
  auto& fields = recordset->Fields();
  if (names) {
    std::string header;
    for (long i = 0; i < fields.Count(); ++i)
      header += (i ? "|" : "") + (fields.Item(i).Name().empty() ? "(none)" : fields.Item(i).Name());
    rows.push_back(header);
  }
  for (; !recordset->Eof(); recordset->MoveNext()) {
    std::string row;
    for (long i = 0; i < fields.Count(); ++i) row += (i ? "|" : "") + Cell(fields.Item(i).Value());
    rows.push_back(row);
  }
  return rows;
}

TDateTime ParseClock(const std::string& text) { return Variant(text).AsDate(); }

std::string Joined(const std::vector<std::string>& rows) {
  std::string text;
  for (const auto& row : rows) text += row + "\n";
  return text;
}

class SqlCases : public ::testing::TestWithParam<std::filesystem::path> {};

TEST_P(SqlCases, Run) {
  const auto file = GetParam();
  testing::TempDatabase database;
  auto connection = database.Connect();
  std::unique_ptr<ScopedClock> clock;
  for (const auto& record : ReadCases(file)) {
    SCOPED_TRACE(file.filename().string() + ":" + std::to_string(record.Line));
    if (record.Directive == "clock") {
      clock.reset();
      clock = std::make_unique<ScopedClock>(ParseClock(record.Argument));
    } else if (record.Directive == "statement" && record.Argument == "ok") {
      try {
        connection->Execute(record.Sql);
      } catch (const std::exception& e) {
        ADD_FAILURE() << "failed: " << e.what() << "\n" << record.Sql;
      }
    } else if (record.Directive == "statement" && record.Argument.rfind("error", 0) == 0) {
      const std::string expected = record.Argument.size() > 6 ? record.Argument.substr(6) : "";
      try {
        connection->Execute(record.Sql);
        ADD_FAILURE() << "ran without error:\n" << record.Sql;
      } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find(expected), std::string::npos)
            << "message: " << e.what() << "\nexpected to contain: " << expected;
      }
    } else if (record.Directive == "query") {
      try {
        EXPECT_EQ(Joined(QueryRows(*connection, record.Sql, record.Argument == "names")), Joined(record.Expected))
            << record.Sql;
      } catch (const std::exception& e) {
        ADD_FAILURE() << "failed: " << e.what() << "\n" << record.Sql;
      }
    } else {
      ADD_FAILURE() << "unknown directive " << record.Directive;
    }
  }
}

std::vector<std::filesystem::path> CaseFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(korvane::testing::TestData()))
    if (entry.path().extension() == ".test") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

INSTANTIATE_TEST_SUITE_P(Files, SqlCases, ::testing::ValuesIn(CaseFiles()),
                         [](const ::testing::TestParamInfo<std::filesystem::path>& info) {
                           return info.param.stem().string();
                         });

}  // namespace
}  // namespace korvane::ado
