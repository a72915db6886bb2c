#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/z85viewer/tests/pdf_pages.h"
#include "reports/rpt_file.h"
#include "reports/rpt_printer.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

// Runs the stand-in in a directory of its own, with recorders in place of the
// open and print commands; answers its exit status and standard output.
class Z85ViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::current_path() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "tmp");
    for (const char* name : {"open", "print"}) {
      const fs::path script = dir_ / (std::string(name) + "-recorder");
      // Records its arguments and copies the PDF it was given.
      std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " << (dir_ / name).string()
                            << ".args\neval last=\\${$#}\ncp \"$last\" " << (dir_ / name).string() << ".pdf\n";
      fs::permissions(script, fs::perms::owner_all);
    }
  }

  std::string Report(const std::string& name, int pages) {
    CRptPrinter printer(0, "");
    printer.BeginDocument();
    printer.SetPageLayout({}, 8.5, 11);
    TTextFormat f;
    f.PointSize = 12;
    for (int i = 0; i < pages; ++i) printer.AddTextCell(0, 2, "page", 0, 0, 2, 0, 0, 0, 0, f, 0xFFFFFF, 0);
    const std::string path = (dir_ / name).string();
    EXPECT_TRUE(printer.SaveToFile(path));
    return path;
  }

  int Run(const std::vector<std::string>& args, bool display, std::string& out) {
    std::string command = "env -i PATH=/usr/bin:/bin TMPDIR=" + (dir_ / "tmp").string();
    if (display) command += " DISPLAY=:99";
    command += " Z85VIEWER_OPEN_COMMAND=" + (dir_ / "open-recorder").string();
    command += " Z85VIEWER_PRINT_COMMAND=" + (dir_ / "print-recorder").string();
    command += " " Z85VIEWER_PROGRAM;
    for (const auto& a : args) command += " '" + a + "'";
    out.clear();
    FILE* p = popen(command.c_str(), "r");
    char buffer[512];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::vector<std::string> Lines(const std::string& name) {
    std::ifstream in(dir_ / name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  fs::path dir_;
};

TEST_F(Z85ViewerTest, OpenWithTemporaryFileHandsThePdfToTheOpenCommand) {
  const std::string report = Report("open.z85", 2);
  std::string out;
  ASSERT_EQ(Run({"Open", report, "-t"}, true, out), 0) << out;
  const auto args = Lines("open.args");
  ASSERT_EQ(args.size(), 1u);
  EXPECT_EQ(fs::path(args[0]).extension(), ".pdf");
  EXPECT_EQ(fs::path(args[0]).parent_path().parent_path(), dir_ / "tmp");
  EXPECT_TRUE(fs::exists(args[0]));  // left for the desktop viewer
  struct stat st {};
  ASSERT_EQ(stat(args[0].c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(testing::PdfPages(dir_ / "open.pdf"), 2);
  EXPECT_FALSE(fs::exists(report));
}

TEST_F(Z85ViewerTest, PrintToHandsThePrinterAndAReadablePdfToThePrintCommand) {
  const std::string report = Report("print.z85", 3);
  std::string out;
  ASSERT_EQ(Run({"PrintTo", report, "Office Laser", "Unused", "Unused"}, true, out), 0) << out;
  const auto args = Lines("print.args");
  ASSERT_EQ(args.size(), 3u);
  EXPECT_EQ(args[0], "-d");
  EXPECT_EQ(args[1], "Office Laser");
  EXPECT_EQ(testing::PdfPages(dir_ / "print.pdf"), 3);
  EXPECT_FALSE(fs::exists(args[2]));  // the spooled PDF is removed
  EXPECT_TRUE(fs::exists(report));    // not temporary
}

TEST_F(Z85ViewerTest, WithoutADisplayOpenPrintsThePdfPath) {
  const std::string report = Report("nodisplay.z85", 1);
  std::string out;
  ASSERT_EQ(Run({"Open", report}, false, out), 0);
  ASSERT_FALSE(out.empty());
  const std::string path = out.substr(0, out.find('\n'));
  EXPECT_EQ(testing::PdfPages(path), 1);
  EXPECT_FALSE(fs::exists(dir_ / "open.args"));
}

TEST_F(Z85ViewerTest, FailuresExitNonZeroWithAMessage) {
  std::string out;
  EXPECT_NE(Run({"Open", (dir_ / "missing.z85").string()}, true, out), 0);
  EXPECT_NE(Run({"Show", Report("x.z85", 1)}, true, out), 0);
  EXPECT_NE(Run({"PrintTo", Report("y.z85", 1)}, true, out), 0);
  EXPECT_FALSE(fs::exists(dir_ / "open.args"));
  EXPECT_FALSE(fs::exists(dir_ / "print.args"));
}

TEST_F(Z85ViewerTest, PdfsOlderThanADayAreRemovedAtTheNextStart) {
  std::string out;
  ASSERT_EQ(Run({"Open", Report("a.z85", 1)}, false, out), 0);
  const std::string old = out.substr(0, out.find('\n'));
  const fs::path foreign = fs::path(old).parent_path() / "other.pdf";
  std::ofstream(foreign) << "not ours";
  for (const fs::path& p : {fs::path(old), foreign}) {
    fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(25));
  }
  ASSERT_EQ(Run({"Open", Report("b.z85", 1)}, false, out), 0);
  EXPECT_FALSE(fs::exists(old));
  EXPECT_TRUE(fs::exists(foreign));
  EXPECT_TRUE(fs::exists(out.substr(0, out.find('\n'))));
}

}  // namespace
}  // namespace korvane
