#include <gtest/gtest.h>
#include <poppler-document.h>
#include <poppler-page.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "foundation/core/trace.h"
#include "foundation/time/datetime.h"
#include "reports/sheet_source_adapter.h"
#include "reports/spreadsheet_report.h"
#include "reports/tests/report_test_support.h"
#include "reports/tests/spreadsheet_fakes.h"
#include "system/config/spreadsheets_intf.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using namespace VqViewerReport;
using testing::FakeSheet;
using testing::FakeSys;

// A printed row of the model: its cells' texts and border sides.
struct Line {
  std::vector<std::string> texts;
  std::vector<int> sides;
  const CRowEntry* row;
  const CGroupEntry* table;
};

std::vector<Line> Lines(const CTableDescrEntry& table, const CGroupEntry* group) {
  std::vector<Line> lines;
  for (const auto& row : table.Rows) {
    if (row->Cells.empty()) continue;
    Line line{{}, {}, row.get(), group};
    for (const auto& cell : row->Cells) {
      line.texts.push_back(cell->Text);
      line.sides.push_back(cell->BorderSides);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<Line> Body(const TPersistentSpreadSheetReport& report) {
  std::vector<Line> lines;
  for (const auto& g : report.Groups()) {
    if (!g) continue;
    auto more = Lines(*g, g.get());
    lines.insert(lines.end(), more.begin(), more.end());
  }
  return lines;
}

using Texts = std::vector<std::vector<std::string>>;
Texts TextsOf(const std::vector<Line>& lines) {
  Texts texts;
  for (const auto& l : lines) texts.push_back(l.texts);
  return texts;
}

std::shared_ptr<FakeSheet> NewSheet() { return std::make_shared<FakeSheet>(); }

bool IsSpacer(const Line& l) {
  return l.texts == std::vector<std::string>{""} && l.row->Cells[0]->Format.PointSize == 4 &&
         l.row->Cells[0]->Width == 1.0;
}

TEST(SpreadSheetReport, LaysOutTheSheetsEdgeCases) {
  struct Case {
    const char* name;
    std::function<void(FakeSheet&)> setup;
    std::function<void(TPersistentSpreadSheetReport&)> check;
  };
  const auto nested = [](FakeSheet& outer, const std::function<void(FakeSheet&)>& fill) {
    auto inner = NewSheet();
    inner->AddColumn("N");
    fill(*inner);
    outer.rows.back()->sheets.push_back(inner);
  };
  const Case cases[] = {
      {"an empty sheet",
       [](FakeSheet& s) {
         auto& a = s.AddColumn("A");
         a.attribute = 3, a.kind = 1;
         s.AddColumn("B");
         s.includeGrandTotals = true;
         s.summaryInHeader = false;
         s.SetSummary({"Total", "x"});
       },
       [](TPersistentSpreadSheetReport& r) {
         EXPECT_EQ(TextsOf(Lines(r.Header(), nullptr)), (Texts{{"Sheet"}, {""}, {"A", "B"}}));
         EXPECT_EQ(TextsOf(Body(r)), (Texts{{""}, {"0:00"}, {"Total", "x"}}));
         EXPECT_TRUE(IsSpacer(Body(r)[0]));
       }},
      {"HeaderHeight 0",
       [](FakeSheet& s) {
         s.AddColumn("A"), s.AddColumn("B");
         s.AddRow({"1", "2"});
         s.headerHeight = 0;
         s.SetSummary({"S1", "S2"});
       },
       [](TPersistentSpreadSheetReport& r) {
         EXPECT_EQ(TextsOf(Lines(r.Header(), nullptr)), (Texts{{"Sheet"}, {""}}));
         EXPECT_EQ(TextsOf(Body(r)), (Texts{{"", ""}, {"1", "2"}, {""}}));
       }},
      {"HeaderHeight 0 with repeated headings",
       [](FakeSheet& s) {
         s.AddColumn("A"), s.AddColumn("B");
         s.AddRow({"1", "2"}, 4);
         s.AddRow({"3", "4"}, 4);
         s.headerHeight = 0, s.repeatHeader = true;
         s.SetSummary({"S1", "S2"});
       },
       [](TPersistentSpreadSheetReport& r) {
         EXPECT_EQ(TextsOf(Body(r)), (Texts{{"", ""}, {"1", "2"}, {"3", "4"}, {""}}));
       }},
      {"a heading of three lines",
       [](FakeSheet& s) {
         s.AddColumn("A1\tA2\tA3"), s.AddColumn("B1");
       },
       [](TPersistentSpreadSheetReport& r) {
         const auto header = Lines(r.Header(), nullptr);
         EXPECT_EQ(TextsOf(header), (Texts{{"Sheet"}, {""}, {"A1", "B1"}, {"A2", ""}, {"A3", ""}}));
         const CColEntry& heading = *header[2].row->Cells[0];
         EXPECT_EQ(heading.Shading, 60);
         EXPECT_EQ(heading.Format.TextColour, 0xFFFFFF);
         EXPECT_EQ(heading.Format.Style, kStyleBold);
         EXPECT_DOUBLE_EQ(heading.Width, 0.9);
         EXPECT_EQ(heading.Format.PointSize, 8);
       }},
      {"a heading of twelve lines",
       [](FakeSheet& s) {
         std::string caption = "L1";
         for (int i = 2; i <= 12; ++i) caption += "\tL" + std::to_string(i);
         s.AddColumn(caption);
       },
       [](TPersistentSpreadSheetReport& r) {
         const Texts header = TextsOf(Lines(r.Header(), nullptr));
         ASSERT_EQ(header.size(), 2u + 11);
         EXPECT_EQ(header[2], std::vector<std::string>{"L1"});
         EXPECT_EQ(header.back(), std::vector<std::string>{"L11"});
       }},
      {"a two-part data cell moves the bottom border",
       [](FakeSheet& s) {
         s.AddColumn("A"), s.AddColumn("B");
         s.AddRow({"x\ty", "z"});
       },
       [](TPersistentSpreadSheetReport& r) {
         const auto body = Body(r);
         ASSERT_EQ(body.size(), 4u);
         EXPECT_EQ(body[1].texts, (std::vector<std::string>{"x", "z"}));
         EXPECT_EQ(body[1].sides, (std::vector<int>{13, 13}));
         EXPECT_EQ(body[2].texts, (std::vector<std::string>{"y", ""}));
         EXPECT_EQ(body[2].sides, (std::vector<int>{14, 14}));
       }},
      {"CompressDuplicates",
       [](FakeSheet& s) {
         s.AddColumn("A"), s.AddColumn("B");
         s.AddRow({"a", "1"}), s.AddRow({"a", "2"}), s.AddRow({"b", "2"});
       },
       [](TPersistentSpreadSheetReport& r) {
         const auto body = Body(r);
         ASSERT_EQ(body.size(), 5u);
         EXPECT_EQ(TextsOf({body[1], body[2], body[3]}), (Texts{{"a", "1"}, {"", "2"}, {"b", "2"}}));
         EXPECT_EQ(body[1].sides, (std::vector<int>{13, 13}));
         EXPECT_EQ(body[2].sides, (std::vector<int>{12, 13}));
         EXPECT_EQ(body[3].sides, (std::vector<int>{15, 15}));
       }},
      {"the first group never starts a page",
       [](FakeSheet& s) {
         s.AddColumn("A");
         s.newGroupNewPage = true;
         s.AddRow({"g1"}), s.AddRow({"r"}), s.AddRow({"g2"}, 1);
       },
       [](TPersistentSpreadSheetReport& r) {
         std::vector<Texts> pageTables;
         for (const auto& g : r.Groups()) {
           if (g->NewPage) pageTables.push_back(TextsOf(Lines(*g, g.get())));
         }
         ASSERT_EQ(pageTables.size(), 1u);
         EXPECT_EQ(pageTables[0], (Texts{{""}, {"g2"}, {""}}));
       }},
      {"group summaries on positions 1 and 3",
       [](FakeSheet& s) {
         for (const char* name : {"A", "B", "C", "D", "E"}) s.AddColumn(name);
         s.columns[1]->attribute = 3, s.columns[1]->kind = 4;
         s.columns[3]->attribute = 3, s.columns[3]->kind = 5;
         for (int value : {3, 4}) {
           auto& row = s.AddRow({"a", std::to_string(value), "c", "d", "e"}, 2);
           row.cells[1]->attribute = 3, row.cells[1]->kind = 4, row.cells[1]->value = value;
           row.cells[3]->attribute = 3, row.cells[3]->kind = 5;
         }
       },
       [](TPersistentSpreadSheetReport& r) {
         const auto body = Body(r);
         ASSERT_EQ(body.size(), 6u);
         EXPECT_EQ(body[2].texts, (std::vector<std::string>{"", "3", "", "1"}));
         EXPECT_EQ(body[2].sides, (std::vector<int>{1, 1, 1, 1}));
         EXPECT_EQ(body[2].row->Cells[1]->Format.Style, kStyleBold);
         EXPECT_EQ(body[2].row->Cells[0]->Format.Style, 0);
         EXPECT_EQ(body[4].texts, (std::vector<std::string>{"", "4", "", "1"}));
       }},
      {"a summary kind outside 1 to 5 prints an empty cell",
       [](FakeSheet& s) {
         auto& a = s.AddColumn("A");
         a.attribute = 3, a.kind = 6;
         auto& row = s.AddRow({"5"}, 2);
         row.cells[0]->attribute = 3, row.cells[0]->kind = 6, row.cells[0]->value = 5;
       },
       [](TPersistentSpreadSheetReport& r) {
         const auto body = Body(r);
         ASSERT_EQ(body.size(), 4u);
         EXPECT_EQ(body[2].texts, std::vector<std::string>{""});
         EXPECT_EQ(body[2].row->Cells[0]->Format.Style, kStyleBold);
         EXPECT_EQ(body[2].sides, std::vector<int>{3});  // the body's last row gets the bottom border
       }},
      {"summary cells beyond the columns",
       [](FakeSheet& s) {
         s.AddColumn("A"), s.AddColumn("B");
         s.summaryInHeader = false;
         s.SetSummary({"s1", "s2", "s3"});
       },
       [](TPersistentSpreadSheetReport& r) {
         const Line last = Body(r).back();
         EXPECT_EQ(last.texts, (std::vector<std::string>{"s1", "s2", "s3"}));
         EXPECT_DOUBLE_EQ(last.row->Cells[1]->Width, 0.9);
         EXPECT_EQ(last.row->Cells[2]->Width, 1.0);
         EXPECT_EQ(last.row->Cells[2]->Format.HorzAlign, kAlignRight);
       }},
      {"a nested sheet with EndingSpacer",
       [&](FakeSheet& s) {
         s.AddColumn("A");
         s.endingSpacer = false;
         s.AddRow({"x"});
         nested(s, [](FakeSheet& n) { n.AddRow({"n"}); });
       },
       [](TPersistentSpreadSheetReport& r) {
         const auto body = Body(r);
         EXPECT_EQ(TextsOf(body), (Texts{{""}, {"x"}, {"N"}, {"n"}, {""}, {""}}));
         EXPECT_TRUE(IsSpacer(body[4]) && IsSpacer(body[5]));
         EXPECT_EQ(body[2].row->Cells[0]->Shading, 10);  // the nested heading
         EXPECT_TRUE(body[2].table->KeepRows);
       }},
      {"the first row of a nested sheet starts no group",
       [&](FakeSheet& s) {
         s.AddColumn("A");
         s.endingSpacer = false;
         s.AddRow({"x"});
         nested(s, [](FakeSheet& n) {
           n.endingSpacer = false;
           n.caption = "Inner";
           n.AddRow({"n1"}, 1);
           n.AddRow({"n2"}, 1);
         });
       },
       [](TPersistentSpreadSheetReport& r) {
         const auto body = Body(r);
         EXPECT_EQ(TextsOf(body), (Texts{{""}, {"x"}, {"Inner"}, {"N"}, {"n1"}, {""}, {"n2"}}));
         EXPECT_EQ(body[2].row->Cells[0]->Format.HorzAlign, kAlignCentre);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto sheet = NewSheet();
    c.setup(*sheet);
    TPersistentSpreadSheetReport report(nullptr, kFormatPdf, "unused.pdf");
    report.Compose(std::make_shared<FakeSys>(), sheet);
    c.check(report);
  }
}

// A stored sheet of the configuration classes, read through its view, prints
// as the same sheet held in memory does: headings, grouping, sub-sheets, summary.
TEST(SpreadSheetReport, AStoredSheetPrintsThroughItsView) {
  auto fake = NewSheet();
  fake->name = "Spreadsheet";
  fake->AddColumn("A", 50).attribute = 3;
  fake->AddColumn("B\tb", 50);
  fake->AddRow({"1", "x"}, 1);
  auto inner = NewSheet();
  inner->AddColumn("N", 50);
  inner->AddRow({"n1"});
  fake->rows.back()->sheets.push_back(inner);
  fake->AddRow({"2", "y"});
  fake->SetSummary({"S", "T"});

  std::shared_ptr<IQelPersistentSpreadSheet> real, nested;
  GetQelPersistentSpreadSheetObj(real, nullptr);
  real->AddColumn(50, "A", 0, 0, "");
  real->AddColumn(50, "B\tb", 0, 0, "");
  std::shared_ptr<IQelSpreadSheetColumn> column;
  real->GetColumns()->GetItem(0, column);
  column->SetGroupingAttribute(3);
  std::shared_ptr<IQelSpreadSheetRow> row;
  std::shared_ptr<IQelSpreadSheetCell> cell;
  real->AddRow(row);
  row->FillCellsUpTo(0, "1", cell);
  row->FillCellsUpTo(1, "x", cell);
  row->SetGroupingPosition(1);
  row->SetRepresentsType(1);
  GetQelPersistentSpreadSheetObj(nested, nullptr);
  nested->AddColumn(50, "N", 0, 0, "");
  nested->AddRow(row);
  row->FillCellsUpTo(0, "n1", cell);
  real->GetRows()->GetItem(0, row);
  std::shared_ptr<IQelPersistentSpreadSheet> added;
  row->GetPersistentSpreadSheets()->Add(nested, added);
  real->AddRow(row);
  row->FillCellsUpTo(0, "2", cell);
  row->FillCellsUpTo(1, "y", cell);
  real->GetSummaryRow()->FillCellsUpTo(0, "S", cell);
  real->GetSummaryRow()->FillCellsUpTo(1, "T", cell);
  std::shared_ptr<IDataRegistryMultiValue> bag;
  real->AsMultiValue(bag);
  GetQelPersistentSpreadSheetObj(real, bag);

  TPersistentSpreadSheetReport expected(nullptr, kFormatPdf, "unused.pdf");
  expected.Compose(std::make_shared<FakeSys>(), fake);
  TPersistentSpreadSheetReport printed(nullptr, kFormatPdf, "unused.pdf");
  printed.Compose(std::make_shared<FakeSys>(), SheetSourceOf(real));
  EXPECT_EQ(TextsOf(Lines(printed.Header(), nullptr)), TextsOf(Lines(expected.Header(), nullptr)));
  EXPECT_EQ(TextsOf(Body(printed)), TextsOf(Body(expected)));
  EXPECT_GT(Body(printed).size(), 4u);
}

TEST(SpreadSheetReport, PaperSizeAndOrientationChooseThePage) {
  const struct {
    int paper;
    bool landscape;
    double width, height, title, spacer;
  } cases[] = {{0, false, 8.5, 11, 5.0, 4.0},
               {1, false, 8.5, 14, 5.0, 4.0},
               {2, false, 8.5, 11, 5.0, 4.0},
               {0, true, 11, 8.5, 6.5, 5.5},
               {1, true, 14, 8.5, 6.5, 5.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.paper * 10 + c.landscape);
    auto sheet = NewSheet();
    sheet->paperSize = c.paper;
    sheet->landscape = c.landscape;
    TPersistentSpreadSheetReport report(nullptr, kFormatPdf, "unused.pdf");
    report.Compose(std::make_shared<FakeSys>(), sheet);
    EXPECT_EQ(report.PageWidth(), c.width);
    EXPECT_EQ(report.PageHeight(), c.height);
    EXPECT_EQ(report.Landscape(), c.landscape);
    EXPECT_EQ(report.Header().GetCell(1, 1)->Width, c.title);
    EXPECT_EQ(report.Header().GetCell(2, 1)->Width, c.spacer);
  }
}

TEST(SpreadSheetReport, TheFooterNamesTheProductVersionAndTime) {
  ScopedClock clock(EncodeDate(2014, 3, 5) + EncodeTime(14, 30, 0, 0));
  for (bool hosted : {false, true}) {
    auto system = std::make_shared<FakeSys>();
    system->hosted = hosted;
    TPersistentSpreadSheetReport report(nullptr, kFormatPdf, "unused.pdf");
    TraceCapture trace;
    report.Compose(system, NewSheet());
    EXPECT_EQ(report.Footer().GetCell(2, 1)->Text,
              std::string(hosted ? "Deruriv" : "Korvane") + " v1.00.00   Mar-05 14 02:30pm");
    EXPECT_EQ(report.Footer().GetCell(2, 2)->Text, "Page %pn of %pt");
    ASSERT_FALSE(trace.Lines().empty());
    const std::string first = trace.Lines()[0];
    EXPECT_EQ(first.substr(first.find(") ") + 2), "BuildReport ");
  }
}

TEST(SpreadSheetReport, ColoursReachTheCellAsResolved) {
  const struct {
    std::int32_t platform, report;
  } cases[] = {{0x0000FF, 0x0000FF}, {0x123456, 0x123456}, {static_cast<std::int32_t>(0x80000005), 0xFFFFFF},
               {static_cast<std::int32_t>(0x8000000D), 0xD77800}, {static_cast<std::int32_t>(0x800000FF), 0}};
  for (const auto& c : cases) EXPECT_EQ(ResolvePlatformColour(c.platform), c.report) << std::hex << c.platform;
}

TEST(SpreadSheetReport, FailuresArriveWrappedByEachStep) {
  const struct {
    const char* name;
    std::function<void(FakeSheet&, FakeSys&)> setup;
    const char* message;
  } cases[] = {
      {"page-header headings", [](FakeSheet& s, FakeSys&) { s.AddColumn("A").fail = true; },
       "BuildReport [BuildNonRepeatHeader [no caption]]"},
      {"repeated headings",
       [](FakeSheet& s, FakeSys&) {
         s.AddColumn("A").fail = true;
         s.repeatHeader = true;
         s.AddRow({"x"});
       },
       "BuildReport [BuildBodyNoRepeatLines [BuildRepeatingHeader [no caption]]]"},
      {"nested group summary",
       [](FakeSheet& s, FakeSys& sys) {
         s.AddColumn("A");
         s.AddRow({"x"});
         auto inner = NewSheet();
         auto& n = inner->AddColumn("N");
         n.attribute = 3, n.kind = 1;
         inner->AddRow({"1"}, 2);
         s.rows.back()->sheets.push_back(inner);
         sys.user->pres->fail = true;
       },
       "BuildReport [BuildBodyNoRepeatLines [BuildBodyNoRepeatLines [SubSheet [no presentation]]]]"},
      {"nested heading",
       [](FakeSheet& s, FakeSys&) {
         s.AddColumn("A");
         s.AddRow({"x"});
         auto inner = NewSheet();
         inner->AddColumn("N").fail = true;
         s.rows.back()->sheets.push_back(inner);
       },
       "BuildReport [BuildBodyNoRepeatLines [BuildNonRepeatHeader [no caption]]]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto sheet = NewSheet();
    auto system = std::make_shared<FakeSys>();
    c.setup(*sheet, *system);
    TPersistentSpreadSheetReport report(nullptr, kFormatPdf, fs::absolute("never.pdf").string());
    try {
      report.BuildReport(system, sheet);
      ADD_FAILURE();
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_FALSE(fs::exists("never.pdf"));
  }
}

TEST(SpreadSheetReport, ASheetNestedInItselfStopsAtTheLimit) {
  auto sheet = NewSheet();
  sheet->AddColumn("A");
  sheet->AddRow({"x"});
  sheet->rows.back()->sheets.push_back(sheet);
  TPersistentSpreadSheetReport report(nullptr, kFormatPdf, "never.pdf");
  try {
    report.BuildReport(std::make_shared<FakeSys>(), sheet);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message().rfind("BuildReport [BuildBodyNoRepeatLines [BuildBodyNoRepeatLines [", 0), 0u);
    EXPECT_NE(e.Message().find("[Sheets are nested deeper than 16 levels]"), std::string::npos) << e.Message();
  }
  sheet->rows.back()->sheets.clear();  // break the cycle for the leak checker
}

TEST(SpreadSheetReport, APdfThatCannotBeWrittenArrivesAsAReportFailure) {
  const std::string name = fs::absolute("missing/out.pdf").string();
  TPersistentSpreadSheetReport report(nullptr, kFormatPdf, name);
  auto sheet = NewSheet();
  sheet->AddColumn("A");
  try {
    report.BuildReport(std::make_shared<FakeSys>(), sheet);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "BuildReport [Report [Cannot write " + name + ": No such file or directory]]");
  }
}

// ---- Through PDF ----------------------------------------------------------------

std::unique_ptr<poppler::document> BuildPdf(const std::shared_ptr<FakeSheet>& sheet, const std::string& name) {
  TPersistentSpreadSheetReport report(nullptr, kFormatPdf, fs::absolute(name).string());
  report.BuildReport(std::make_shared<FakeSys>(), sheet);
  return std::unique_ptr<poppler::document>(poppler::document::load_from_file(fs::absolute(name).string()));
}

std::string AllText(poppler::document& doc) {
  std::string text;
  for (int i = 0; i < doc.pages(); ++i) text += std::unique_ptr<poppler::page>(doc.create_page(i))->text().to_latin1();
  return text;
}

}  // namespace

// The sheets the samples and the PDF tests print: one per feature.
namespace testing {
std::vector<std::pair<std::string, std::shared_ptr<FakeSheet>>> FeatureSheets() {
  std::vector<std::pair<std::string, std::shared_ptr<FakeSheet>>> sheets;
  {
    auto s = std::make_shared<FakeSheet>();
    s->name = "Hours by Department";
    s->caption = "Week of Mar-03 2014";
    s->AddColumn("Department", 160).attribute = 0;
    s->AddColumn("Employee", 180);
    auto& hours = s->AddColumn("Regular\tHours", 90);
    hours.hAlign = 2, hours.attribute = 3, hours.kind = 1;
    auto& count = s->AddColumn("Punches", 80);
    count.hAlign = 1, count.attribute = 3, count.kind = 5;
    s->includeGrandTotals = true;
    s->summaryInHeader = false;
    s->SetSummary({"All departments", "", "", ""});
    const char* departments[] = {"Shipping", "Receiving", "Assembly"};
    int minutes = 450;
    for (int d = 0; d < 3; ++d) {
      for (int e = 0; e < 4; ++e) {
        const bool last = e == 3;
        auto& row = s->AddRow({departments[d], "Employee " + std::to_string(d * 4 + e + 1), "", "x"},
                              (e == 0 ? 1 : 0) | (last ? 2 : 0));
        row.cells[2]->attribute = 3, row.cells[2]->kind = 1, row.cells[2]->value = minutes;
        row.cells[2]->raw = std::to_string(minutes / 60) + ":" + std::to_string(minutes % 60 / 10) + "0";
        row.cells[3]->attribute = 3, row.cells[3]->kind = 5;
        if (e == 0) row.cells[0]->attribute = 1;  // the department captions its group
        if (d == 1 && e == 2) row.cells[1]->textColor = 0x0000FF;  // red in the low byte
        minutes += 25;
      }
    }
    sheets.emplace_back("groups_and_summaries", s);
  }
  {
    auto s = std::make_shared<FakeSheet>();
    s->name = "Multi-line Headings and Cells";
    s->AddColumn("Employee\tName", 200);
    s->AddColumn("Home\tWorkgroup\tLevel 1", 200);
    s->AddColumn("Notes", 300);
    s->AddRow({"Ana Lopez", "Plant\tNorth", "First line\tSecond line\tThird line"});
    s->AddRow({"Bob Smith", "Plant\tSouth", "One line"});
    sheets.emplace_back("multi_line", s);
  }
  {
    auto s = std::make_shared<FakeSheet>();
    s->name = "Employees with Their Punches";
    s->AddColumn("Employee", 200);
    s->AddColumn("Badge", 100);
    for (int e = 0; e < 3; ++e) {
      s->AddRow({"Employee " + std::to_string(e + 1), std::to_string(1000 + e)});
      auto inner = std::make_shared<FakeSheet>();
      inner->caption = "Punches";
      inner->AddColumn("Date", 120);
      inner->AddColumn("In", 100);
      inner->AddColumn("Out", 100);
      for (int p = 0; p < 2; ++p) inner->AddRow({"Mar-0" + std::to_string(p + 3), "08:00am", "04:30pm"});
      s->rows.back()->sheets.push_back(inner);
    }
    sheets.emplace_back("nested", s);
  }
  {
    auto s = std::make_shared<FakeSheet>();
    s->name = "Legal Landscape Listing";
    s->paperSize = 1;
    s->landscape = true;
    s->repeatHeader = true;
    s->newGroupNewPage = true;
    for (int c = 0; c < 10; ++c) s->AddColumn("Column " + std::to_string(c + 1), 130);
    for (int r = 0; r < 60; ++r) {
      std::vector<std::string> texts;
      for (int c = 0; c < 10; ++c) texts.push_back("R" + std::to_string(r + 1) + "C" + std::to_string(c + 1));
      s->AddRow(texts, r % 30 == 0 ? 1 : 0);
    }
    sheets.emplace_back("legal_landscape", s);
  }
  {
    auto s = std::make_shared<FakeSheet>();
    s->name = "Legal Portrait";
    s->paperSize = 1;
    s->AddColumn("Item", 200);
    for (int r = 0; r < 5; ++r) s->AddRow({"Item " + std::to_string(r + 1)});
    sheets.emplace_back("legal_portrait", s);
  }
  return sheets;
}
}  // namespace testing

namespace {

TEST(SpreadSheetReport, EachFeatureSheetPrintsAsPdf) {
  const struct {
    const char* name;
    int pages;
    double width, height;
    std::vector<std::string> texts;
  } expected[] = {
      {"groups_and_summaries", 1, 612, 792, {"Hours by Department", "Week of Mar-03 2014", "Regular", "32:30", "117:30"}},
      {"multi_line", 1, 612, 792, {"Workgroup", "Level 1", "Third line", "South"}},
      {"nested", 1, 612, 792, {"Punches", "Mar-04", "Employee 3"}},
      {"legal_landscape", 2, 1008, 612, {"Column 10", "R60C10", "Page 2 of 2"}},
      {"legal_portrait", 1, 612, 1008, {"Item 5", "Page 1 of 1"}},
  };
  const auto sheets = testing::FeatureSheets();
  ASSERT_EQ(sheets.size(), std::size(expected));
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    const auto& e = expected[i];
    SCOPED_TRACE(e.name);
    ASSERT_EQ(sheets[i].first, e.name);
    auto doc = BuildPdf(sheets[i].second, std::string(e.name) + ".pdf");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->pages(), e.pages);
    std::unique_ptr<poppler::page> page(doc->create_page(0));
    EXPECT_NEAR(page->page_rect().width(), e.width, 1);
    EXPECT_NEAR(page->page_rect().height(), e.height, 1);
    const std::string text = AllText(*doc);
    for (const auto& t : e.texts) EXPECT_NE(text.find(t), std::string::npos) << t;
  }
}

// Pixels of the first page as pdftoppm draws them.
struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
};

Pixels RenderFirstPage(const std::string& pdf) {
  testing::Shell("pdftoppm -r 72 -f 1 -l 1 " + pdf + " page");
  std::ifstream in("page-1.ppm", std::ios::binary);
  Pixels p;
  std::string magic;
  int maxValue = 0;
  in >> magic >> p.width >> p.height >> maxValue;
  in.get();
  p.rgb.resize(static_cast<std::size_t>(p.width) * p.height * 3);
  in.read(reinterpret_cast<char*>(p.rgb.data()), static_cast<std::streamsize>(p.rgb.size()));
  return p;
}

TEST(SpreadSheetReport, ACellWithTextColourRedPrintsRed) {
  auto sheet = std::make_shared<FakeSheet>();
  sheet->AddColumn("Name", 300);
  auto& row = sheet->AddRow({"RRRRRRRRRRRR"});
  row.cells[0]->textColor = 0x0000FF;
  row.cells[0]->fontSize = 20;
  ASSERT_TRUE(BuildPdf(sheet, "red.pdf"));
  const Pixels p = RenderFirstPage("red.pdf");
  ASSERT_GT(p.width, 0);
  int red = 0, blue = 0;
  for (std::size_t i = 0; i + 2 < p.rgb.size(); i += 3) {
    const int r = p.rgb[i], g = p.rgb[i + 1], b = p.rgb[i + 2];
    red += r > 180 && g < 80 && b < 80;
    blue += b > 180 && r < 80 && g < 80;
  }
  EXPECT_GT(red, 20);
  EXPECT_EQ(blue, 0);
}

}  // namespace
}  // namespace korvane
