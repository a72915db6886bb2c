#include <gtest/gtest.h>
#include <poppler-document.h>
#include <poppler-page.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>

#include "foundation/time/datetime.h"
#include "reports/rpt_file.h"
#include "reports/tests/report_test_support.h"
#include "reports/tests/viewer_report_samples.h"
#include "reports/viewer_launch.h"
#include "reports/viewer_renderers.h"
#include "reports/viewer_report.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using namespace VqViewerReport;

// ---- The model ---------------------------------------------------------------

TEST(ViewerModel, RowsAndCellsAreFoundFromEitherEndSteppingOverSubsectionMarks) {
  CGroupEntry table(true, false, false);
  for (int i = 0; i < 3; ++i) table.AddRow(0)->AddCell("r" + std::to_string(i + 1), 1);
  const struct {
    int index;
    const char* text;  // nullptr: no row
  } rows[] = {{1, "r1"}, {3, "r3"}, {-1, "r3"}, {-3, "r1"}, {-4, nullptr}, {0, nullptr}, {4, nullptr}};
  for (const auto& c : rows) {
    SCOPED_TRACE(c.index);
    CRowEntry* row = table.GetRow(c.index);
    if (!c.text) {
      EXPECT_EQ(row, nullptr);
    } else {
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(row->Cells[0]->Text, c.text);
    }
  }

  CRowEntry row(0);
  const int marks[] = {3, 0, 0, 4 | kCellMarkKeep};
  for (int i = 0; i < 4; ++i) row.AddCell("c" + std::to_string(i + 1), 1)->Mark = marks[i];
  const struct {
    int index;
    const char* text;
  } cells[] = {{1, "c2"}, {2, "c2"}, {3, "c3"}, {-1, "c3"}, {-2, "c3"}, {-3, "c2"}, {4, nullptr}, {-4, nullptr}};
  for (const auto& c : cells) {
    SCOPED_TRACE(c.index);
    CColEntry* cell = row.GetCell(c.index);
    EXPECT_EQ(cell ? cell->Text : "<none>", c.text ? c.text : "<none>");
  }
  EXPECT_EQ(table.GetCell(2, 1)->Text, "r2");
  EXPECT_EQ(table.GetCell(5, 1), nullptr);
}

TEST(ViewerModel, RowHeights) {
  CGroupEntry table(true, false, false);
  EXPECT_EQ(table.DefaultRowHeight, 12.0);
  table.AddRow(0.3);
  table.AddRow(0.5);
  EXPECT_EQ(table.DefaultRowHeight, 0.3);
  EXPECT_EQ(table.GetRow(2)->EffectiveHeight(), 0.5);

  const struct {
    int points;
    double height;
  } automatic[] = {{12, 14 / 72.0}, {10, 12 / 72.0}, {8, 9 / 72.0}};
  for (const auto& c : automatic) {
    CRowEntry row(0);
    row.AddCell("x", 1)->SetFontSize(c.points);
    EXPECT_DOUBLE_EQ(row.EffectiveHeight(), c.height) << c.points;
    EXPECT_EQ(row.Height, 0);
  }
}

TEST(ViewerModel, AddGroupTakesTheTableAndTheReportFreesItUnbuilt) {
  auto report = std::make_unique<CReport>(nullptr, kFormatRtf, "never.rtf");
  auto table = report->NewGroupTable(true, true, 0.5, 0.1, true);
  EXPECT_EQ(table->DefaultRowHeight, 0);
  EXPECT_EQ(table->LeftIndent, 0.5);
  EXPECT_TRUE(table->KeepRows && table->NewPage);
  table->AddRow(0)->AddCell("kept", 1);
  CGroupEntry* raw = table.get();
  report->AddGroup(table);
  EXPECT_EQ(table, nullptr);
  ASSERT_EQ(report->Groups().size(), 1u);
  EXPECT_EQ(report->Groups()[0].get(), raw);
  report.reset();  // the sanitizers see the table freed here
  EXPECT_FALSE(fs::exists("never.rtf"));
}

TEST(ViewerModel, ProgressGoesToTheCallbackOrAnswersOne) {
  CReport report(nullptr, kFormatRtf, "p.rtf");
  EXPECT_EQ(report.DoProgress(9001, 0, "x"), 1);
  std::vector<std::string> seen;
  report.SetProgressCallback([&](const void* sender, int code, std::uint8_t& flag, const std::string& message,
                                 std::uint8_t phase) {
    EXPECT_EQ(sender, &report);
    flag = 7;
    seen.push_back(std::to_string(code) + "/" + std::to_string(phase) + "/" + message);
    return 5;
  });
  EXPECT_EQ(report.DoProgress(0, 101, "step"), 5);
  std::uint8_t flagSeen = 0;
  report.SetProgressCallback([&](const void*, int, std::uint8_t& flag, const std::string&, std::uint8_t) {
    flagSeen = flag;  // the flag persists between calls
    return 0;
  });
  report.DoProgress(0, 0, "");
  EXPECT_EQ(seen, std::vector<std::string>{"0/101/step"});
  EXPECT_EQ(flagSeen, 7);
}

TEST(ViewerModel, AnOutputFormatOutsideZeroToSixIsRefused) {
  for (int format : {7, -1}) {
    try {
      CReport report(nullptr, format, "x");
      ADD_FAILURE() << format;
    } catch (const EReport& e) {
      EXPECT_NE(e.Message().find(std::to_string(format)), std::string::npos) << e.Message();
    }
  }
}

TEST(ViewerModel, TitleAndFooterRows) {
  CReport report(nullptr, kFormatRtf, "t.rtf");
  report.AddTitle("Title", 1, 14);
  report.AddFooter("Left", "Right", 0, 8);
  const CColEntry* title = report.Header().GetCell(1, 1);
  EXPECT_EQ(title->Width, 5.0);
  EXPECT_EQ(title->Format.Style, kStyleBold);
  EXPECT_EQ(title->Format.VertAlign, kAlignMiddle);
  EXPECT_EQ(title->Format.Extra, 0.25);
  EXPECT_EQ(title->BorderSides, 15);
  EXPECT_EQ(title->Shading, 10);
  EXPECT_EQ(report.Header().CellGap, 0.01);
  ASSERT_EQ(report.Footer().Count(), 2);
  EXPECT_EQ(report.Footer().GetRow(1)->Height, 0.2);
  EXPECT_EQ(report.Footer().GetCell(2, 2)->Format.HorzAlign, kAlignRight);
  EXPECT_EQ(report.Footer().GetCell(2, 2)->Width, 2.0);
}

// ---- Outputs -----------------------------------------------------------------

// Every test has its own temporary directory for the "RPT" files.
class ViewerOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp_ = fs::current_path() / "tmp";
    fs::create_directories(tmp_);
    setenv("TMPDIR", tmp_.c_str(), 1);
  }
  void TearDown() override { unsetenv("TMPDIR"); }

  // The report files left in the private directory.
  std::vector<fs::path> TempFiles() const {
    std::vector<fs::path> files;
    for (const auto& dir : fs::directory_iterator(tmp_)) {
      for (const auto& e : fs::directory_iterator(dir.path())) files.push_back(e.path());
    }
    return files;
  }

  // Builds the sample report in the format; answers the messages of the callback.
  std::vector<std::string> BuildSample(int format, const std::string& name, double pageWidth = 0,
                                       double pageHeight = 0, const std::string& printer = {}) {
    CReport report(nullptr, format, name);
    std::vector<std::string> messages;
    report.SetProgressCallback([&](const void*, int code, std::uint8_t&, const std::string& message, std::uint8_t) {
      if (code != 0) messages.push_back(std::to_string(code) + " " + message);
      return 1;
    });
    if (!printer.empty()) report.SetPrinterName(printer);
    testing::ComposeSampleReport(report);
    report.Build(nullptr, false, pageWidth, pageHeight);
    status_ = report.GetStatus();
    for (const auto& g : report.Groups()) EXPECT_EQ(g, nullptr);
    return messages;
  }

  fs::path tmp_;
  int status_ = 0;
};

TEST_F(ViewerOutput, ReportFileCellsCarryTheirMarks) {
  CReport report(nullptr, kFormatReportFile, fs::absolute("marks.z85").string());
  report.AddFont("Arial", 0, 2, 2);
  auto first = report.NewGroupTable(true, true, 0, 0, true);
  for (int r = 0; r < 3; ++r) {
    CRowEntry* row = first->AddRow(0);
    row->AddCell("a", 1);
    row->AddCell("b", 1);
  }
  report.AddGroup(first);
  auto second = report.NewGroupTable(true, false, 0, 0, false);
  second->AddRow(0)->AddCell("sub", 1)->Mark = kCellMarkSubStart;
  second->GetRow(1)->AddCell("c", 1);
  second->AddRow(0)->AddCell("d", 1);
  report.AddGroup(second);
  auto pictures = report.NewGroupTable(true, false, 0, 0, false);
  CRowEntry* row = pictures->AddRow(0);
  CColEntry* owned = row->AddCell("", 1);
  owned->ContentType = kContentPicture;
  owned->Picture = testing::PictureFile(4, 4, 4, [](int, int) { return Rgb(255, 0, 0); });
  CColEntry* again = row->AddCell("", 1);
  again->ContentType = kContentPicture;
  again->Picture = TPictureNumber{1};
  CColEntry* bars = row->AddCell("12345", 2);
  bars->ContentType = kContentBarCode;
  report.AddGroup(pictures);
  report.Build(nullptr, false, 0, 0);
  ASSERT_EQ(report.GetStatus(), 0);

  RptFile::CReport file(fs::absolute("marks.z85").string());
  EXPECT_TRUE(file.Entries(RptFile::TSection::Header).empty());  // a header without rows gives no cells
  std::vector<int> marks;
  std::vector<std::string> kinds;
  for (const auto& e : file.Entries(RptFile::TSection::Body)) {
    marks.push_back(file.Cells()[e.Cell()].Mark);
    kinds.push_back(std::to_string(e.Type()) + ":" + std::to_string(e.Data));
  }
  EXPECT_EQ(marks, (std::vector<int>{2, 0, 0x1001, 0, 0x1001, 0, 3, 0, 1, 1, 0, 0}));
  // Both picture cells show the one stored picture; the bar code carries its text.
  const auto& strings = file.Strings();
  const auto code = std::find(strings.begin(), strings.end(), "12345") - strings.begin();
  EXPECT_EQ(std::vector<std::string>(kinds.end() - 3, kinds.end()),
            (std::vector<std::string>{"4:1", "4:1", "5:" + std::to_string(code)}));
  EXPECT_TRUE(TempFiles().empty());
}

TEST_F(ViewerOutput, EachFormatWritesItsOutput) {
  EXPECT_TRUE(BuildSample(kFormatRtf, "sample.rtf").empty());
  EXPECT_EQ(testing::Shell("head -c 6 sample.rtf"), "{\\rtf1");
  EXPECT_TRUE(BuildSample(kFormatHtml, "sample.html").empty());
  EXPECT_NE(std::string(testing::Shell("head -c 60 sample.html")).find("<!DOCTYPE HTML"), std::string::npos);

  EXPECT_TRUE(BuildSample(kFormatReportFile, fs::absolute("sample.z85").string()).empty());
  RptFile::CReport file(fs::absolute("sample.z85").string());
  EXPECT_EQ(file.Fonts().size(), 3u);  // the default font, then the report's two
  EXPECT_TRUE(TempFiles().empty());

  EXPECT_TRUE(BuildSample(kFormatTempFile, "ignored").empty());
  const auto kept = TempFiles();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].filename().string().substr(0, 3), "RPT");
  struct stat st {};
  ASSERT_EQ(stat(kept[0].c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  RptFile::CReport temp(kept[0].string());
  EXPECT_FALSE(temp.Entries(RptFile::TSection::Body).empty());
  EXPECT_FALSE(fs::exists("ignored"));
}

TEST_F(ViewerOutput, PdfReadsBackWithItsPagesTextsAndPageSize) {
  const struct {
    double width, height;
    double points[2];
  } pages[] = {{0, 0, {612, 792}}, {8.5, 14, {612, 1008}}, {14, 8.5, {1008, 612}}};
  for (const auto& p : pages) {
    SCOPED_TRACE(p.height);
    const std::string pdf = fs::absolute("sample.pdf").string();
    ASSERT_TRUE(BuildSample(kFormatPdf, pdf, p.width, p.height).empty());
    EXPECT_TRUE(TempFiles().empty());
    std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(pdf));
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->pages(), 2);  // the last group starts a page
    std::unique_ptr<poppler::page> first(doc->create_page(0));
    EXPECT_NEAR(first->page_rect().width(), p.points[0], 1);
    EXPECT_NEAR(first->page_rect().height(), p.points[1], 1);
    const std::string text = first->text().to_latin1();
    EXPECT_NE(text.find("Weekly Attendance <Summary> & Totals"), std::string::npos) << text;
    EXPECT_NE(text.find("Korvane sample report"), std::string::npos);
    EXPECT_NE(text.find("Page 1 of 2"), std::string::npos);
    EXPECT_NE(text.find("Bob {Brace} \\ Smith"), std::string::npos);
  }
}

TEST_F(ViewerOutput, AnUnwritableFileIsReportedAndLeavesNothing) {
  fs::create_directories("out");
  for (int format : {kFormatRtf, kFormatReportFile, kFormatHtml, kFormatPdf}) {
    SCOPED_TRACE(format);
    const std::string name = fs::absolute("out/missing/report.out").string();
    const auto messages = BuildSample(format, name);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("9001 Cannot write " + name + ": ", 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find("No such file or directory"), std::string::npos);
    EXPECT_EQ(status_, -1);
    EXPECT_TRUE(fs::is_empty("out"));
    EXPECT_TRUE(TempFiles().empty());
  }
}

TEST_F(ViewerOutput, AMissingViewerIsReportedAndTheTemporaryFileRemoved) {
  SetViewerProgram((fs::current_path() / "no-such-viewer").string());
  const struct {
    int format;
    const char* code;
  } cases[] = {{kFormatView, "9002"}, {kFormatPrint, "9001"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    const auto messages = BuildSample(c.format, "", 0, 0, "Office Laser");
    EXPECT_EQ(messages, std::vector<std::string>{std::string(c.code) +
                                                 " LaunchViewer failed with print to option, reported error 2"});
    EXPECT_EQ(status_, -1);
    EXPECT_TRUE(TempFiles().empty());
  }
  SetViewerProgram("");
}

}  // namespace
}  // namespace korvane
