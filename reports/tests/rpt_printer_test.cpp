#include "reports/rpt_printer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <csignal>
#include <cstring>
#include <filesystem>

#include "reports/le_bytes.h"
#include "reports/rpt_file.h"
#include "reports/tests/report_test_support.h"

namespace korvane {
namespace {

using testing::ReadBytes;
using testing::ReportBuilder;

struct Block {
  std::string tag;
  std::size_t at;  // of the header
  std::vector<std::uint8_t> payload;
};

std::vector<Block> Blocks(const std::vector<std::uint8_t>& file, std::size_t from = 0) {
  std::vector<Block> blocks;
  for (std::size_t at = from; at + 8 <= file.size();) {
    const std::uint32_t length = le::U32(file, at + 4);
    blocks.push_back({std::string(file.begin() + at, file.begin() + at + 4), at,
                      {file.begin() + at + 8, file.begin() + at + 8 + length}});
    at += 8 + length;
  }
  return blocks;
}

std::vector<std::uint8_t> InflateComp(const std::vector<std::uint8_t>& payload) {
  std::vector<std::uint8_t> out(le::U32(payload, 0));
  uLongf size = out.size();
  EXPECT_EQ(uncompress(out.data(), &size, payload.data() + 4, payload.size() - 4), Z_OK);
  EXPECT_EQ(size, out.size());
  return out;
}

// The outer blocks and the inflated "COMP" of a report file, as one byte string.
std::vector<std::uint8_t> Comparable(const std::vector<std::uint8_t>& file) {
  std::vector<std::uint8_t> out;
  for (const auto& b : Blocks(file)) {
    out.insert(out.end(), b.tag.begin(), b.tag.end());
    if (b.tag == "COMP") {
      const auto inner = InflateComp(b.payload);
      out.insert(out.end(), inner.begin(), inner.end());
    } else {
      out.insert(out.end(), file.begin() + b.at + 4, file.begin() + b.at + 8 + b.payload.size());
    }
  }
  return out;
}

std::string SmallReport(const std::string& name) {
  ReportBuilder r;
  r.printer.AddProperty("ReportName", "Hours");
  r.Cell(1, "Page %pn");
  r.printer.EndHeaderSection();
  r.Cell(1, "Foot");
  r.printer.EndFooterSection();
  r.Cell(1, "Same", 1.5);
  r.Cell(1, "Same", 1.5);
  return r.Save(name);
}

TEST(RptPrinter, SmallReportMatchesTheGoldenFile) {
  const auto file = ReadBytes(SmallReport("small.z85"));
  const auto golden = ReadBytes(korvane::testing::TestData("small_report.z85"));
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(Comparable(file), Comparable(golden));
  // The written-back numbers of "COMP": block length 4 + stream, declared size inflates exactly.
  for (const auto& b : Blocks(file)) {
    if (b.tag == "COMP") {
      EXPECT_EQ(InflateComp(b.payload).size(), le::U32(b.payload, 0));
    }
  }
  std::vector<std::string> tags;
  for (const auto& b : Blocks(file)) tags.push_back(b.tag);
  EXPECT_EQ(tags, (std::vector<std::string>{"RP85", "LAYT", "FONT", "HEAD", "FOOT", "BODY", "STTB", "CLTB", "COMP",
                                            "STOP"}));
}

TEST(RptPrinter, EqualCellsShareOneStringAndOneCellRecord) {
  const std::string path = SmallReport("shared.z85");
  RptFile::CReport report(path);
  const auto& body = report.Entries(RptFile::TSection::Body);
  ASSERT_EQ(body.size(), 2u);
  EXPECT_EQ(body[0].Ref, body[1].Ref);
  EXPECT_EQ(body[0].Data, body[1].Data);
  // Strings: header, footer, the shared text, then the face names.
  EXPECT_EQ(report.Strings(), (std::vector<std::string_view>{"Page %pn", "Foot", "Same", "Times New Roman", "Arial"}));
  EXPECT_EQ(report.Cells().size(), 2u);  // the header and footer cell share a record too
}

TEST(RptPrinter, PicturesAreStoredOnceAndReusedByNumber) {
  ReportBuilder r;
  const std::vector<std::uint8_t> a{1, 2, 3}, b{4, 5};
  struct Case {
    TPictureData data;
    std::int32_t number;
  } cases[] = {
      {std::span<const std::uint8_t>(a), 1},
      {std::span<const std::uint8_t>(b), 2},
      {TPictureNumber{2}, 2},
      {TPictureNumber{3}, 0},  // names no stored picture: the empty picture
      {TPictureNumber{0x7FFF0000}, 0},
      {std::monostate{}, 0},
  };
  for (const auto& c : cases) r.printer.AddPictureCell(0, 1, c.data, 0, 0, 1, 0.5, 0, 0, 0, {}, 0xFFFFFF, 0);
  EXPECT_EQ(r.printer.PictureCount(), 2u);
  RptFile::CReport report(r.Save("pictures.z85"));
  const auto& body = report.Entries(RptFile::TSection::Body);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(body[i].Data, cases[i].number) << i;
    EXPECT_EQ(body[i].Type(), kEntryPicture);
  }
  const auto image = report.Image();
  const auto pixs = Blocks({image.begin(), image.end()});
  auto it = std::find_if(pixs.begin(), pixs.end(), [](const Block& x) { return x.tag == "PIXS"; });
  ASSERT_NE(it, pixs.end());
  EXPECT_EQ(it->payload, (std::vector<std::uint8_t>{2, 0, 0, 0, 16, 0, 0, 0, 19, 0, 0, 0, 21, 0, 0, 0, 1, 2, 3, 4, 5}));
}

TEST(RptPrinter, FontNamesAreCutAtThirtyBytesOnACharacterBoundary) {
  struct Case {
    std::string name, stored;
  } cases[] = {
      {std::string(40, 'x'), std::string(30, 'x')},
      {std::string(29, 'x') + "\xC3\xA9" + "yyyyyyyyy", std::string(29, 'x')},  // é would straddle byte 30
      {"Arial", "Arial"},
  };
  for (const auto& c : cases) {
    ReportBuilder r;
    r.printer.AddFont(c.name, 0, 0, 0);
    r.Cell(1, "x");
    RptFile::CReport report(r.Save("fonts.z85"));
    EXPECT_EQ(report.Fonts().back().Face, c.stored);
  }
}

TEST(RptPrinter, NulEndsATextBeforeItEntersTheStringTable) {
  ReportBuilder r;
  r.Cell(1, std::string_view("ab\0cd", 5));
  r.Cell(1, "next");
  RptFile::CReport report(r.Save("nul.z85"));
  EXPECT_EQ(report.Strings()[0], "ab");
  EXPECT_EQ(report.Strings()[report.Entries(RptFile::TSection::Body)[1].Data], "next");
}

TEST(RptPrinter, HeaderAndFooterSectionsTakeTheCellsAddedBeforeThem) {
  ReportBuilder r;
  r.Cell(1, "old header");
  r.printer.EndHeaderSection();
  r.Cell(1, "new header");
  r.Cell(1, "new header 2");
  r.printer.EndHeaderSection();  // replaces the first header
  r.Cell(1, "footer");
  r.printer.EndFooterSection();
  r.Cell(1, "body");
  RptFile::CReport report(r.Save("sections.z85"));
  auto texts = [&](RptFile::TSection s) {
    std::vector<std::string_view> out;
    for (const auto& e : report.Entries(s)) out.push_back(report.Strings()[e.Data]);
    return out;
  };
  EXPECT_EQ(texts(RptFile::TSection::Header), (std::vector<std::string_view>{"new header", "new header 2"}));
  EXPECT_EQ(texts(RptFile::TSection::Footer), (std::vector<std::string_view>{"footer"}));
  EXPECT_EQ(texts(RptFile::TSection::Body), (std::vector<std::string_view>{"body"}));
}

TEST(RptPrinter, AFailedSaveAnswersFalseAndLeavesNothing) {
  const auto dir = std::filesystem::current_path() / "failed-save";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directory(dir);
  ReportBuilder r;
  for (int i = 0; i < 200; ++i) r.Cell(1, "text " + std::to_string(i));
  // A short write: the file size limit stops the write part way.
  {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limited = saved;
    limited.rlim_cur = 300;
    setrlimit(RLIMIT_FSIZE, &limited);
    const bool saved_ok = r.printer.SaveToFile((dir / "short.z85").string());
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(saved_ok);
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir));
  // A directory that cannot be written to (even by root).
  EXPECT_FALSE(r.printer.SaveToFile("/proc/korvane-report.z85"));
  EXPECT_FALSE(r.printer.SaveToFile((dir / "missing" / "x.z85").string()));
  EXPECT_FALSE(std::filesystem::exists("/proc/korvane-report.z85"));
  EXPECT_TRUE(std::filesystem::is_empty(dir));
  // And a good save replaces an existing file.
  testing::WriteBytes((dir / "ok.z85").string(), {1, 2, 3});
  EXPECT_TRUE(r.printer.SaveToFile((dir / "ok.z85").string()));
  EXPECT_GT(std::filesystem::file_size(dir / "ok.z85"), 100u);
}

}  // namespace
}  // namespace korvane
