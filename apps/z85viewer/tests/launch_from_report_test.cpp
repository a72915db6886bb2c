// A viewer report in formats 1 and 2 goes through the real stand-in viewer,
// which hands a PDF to the (recording) open and print commands.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "apps/z85viewer/tests/pdf_pages.h"
#include "reports/tests/viewer_report_samples.h"
#include "reports/viewer_launch.h"
#include "reports/viewer_report.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

class ReportLaunch : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::current_path() / ("launch-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "tmp");
    for (const char* name : {"open", "print"}) {
      const fs::path script = dir_ / (std::string(name) + "-recorder");
      // Records its arguments and copies the PDF it was given; the argument list appears last.
      std::ofstream(script) << "#!/bin/sh\neval last=\\${$#}\ncp \"$last\" " << (dir_ / name).string()
                            << ".pdf\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " << (dir_ / name).string()
                            << ".tmp\nmv " << (dir_ / name).string() << ".tmp " << (dir_ / name).string() << ".args\n";
      fs::permissions(script, fs::perms::owner_all);
    }
    setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
    setenv("DISPLAY", ":99", 1);
    setenv("Z85VIEWER_OPEN_COMMAND", (dir_ / "open-recorder").c_str(), 1);
    setenv("Z85VIEWER_PRINT_COMMAND", (dir_ / "print-recorder").c_str(), 1);
    SetViewerProgram(Z85VIEWER_PROGRAM);
  }
  void TearDown() override {
    SetViewerProgram("");
    for (const char* name : {"TMPDIR", "DISPLAY", "Z85VIEWER_OPEN_COMMAND", "Z85VIEWER_PRINT_COMMAND"}) unsetenv(name);
  }

  // The recorded arguments, once the detached viewer has finished.
  std::vector<std::string> Recorded(const std::string& name) {
    const fs::path path = dir_ / (name + ".args");
    for (int i = 0; i < 1000 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // "RPT" report files left in the private directory, once the viewer is done with them.
  std::size_t ReportFilesLeft() {
    std::size_t count = 0;
    for (int i = 0; i < 200; ++i) {
      count = 0;
      for (const auto& d : fs::directory_iterator(dir_ / "tmp")) {
        for (const auto& e : fs::directory_iterator(d.path())) count += e.path().filename().string().rfind("RPT", 0) == 0;
      }
      if (count == 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return count;
  }

  int Build(int format) {
    VqViewerReport::CReport report(nullptr, format, "");
    int errors = 0;
    report.SetProgressCallback([&](const void*, int code, std::uint8_t&, const std::string&, std::uint8_t) {
      errors += code != 0;
      return 1;
    });
    report.SetPrinterName("Office Laser");
    testing::ComposeSampleReport(report);
    report.Build(nullptr, false, 0, 0);
    EXPECT_EQ(report.GetStatus(), 0);
    return errors;
  }

  fs::path dir_;
};

TEST_F(ReportLaunch, FormatOneOpensAPdfAndTheTemporaryFileGoes) {
  ASSERT_EQ(Build(VqViewerReport::kFormatView), 0);
  const auto args = Recorded("open");
  ASSERT_EQ(args.size(), 1u);
  EXPECT_EQ(fs::path(args[0]).extension(), ".pdf");
  EXPECT_EQ(testing::PdfPages(dir_ / "open.pdf"), 2);
  EXPECT_EQ(ReportFilesLeft(), 0u);
}

TEST_F(ReportLaunch, FormatTwoPrintsOnThePrinterNamed) {
  ASSERT_EQ(Build(VqViewerReport::kFormatPrint), 0);
  const auto args = Recorded("print");
  ASSERT_EQ(args.size(), 3u);
  EXPECT_EQ(args[0], "-d");
  EXPECT_EQ(args[1], "Office Laser");
  EXPECT_EQ(testing::PdfPages(dir_ / "print.pdf"), 2);
  EXPECT_EQ(ReportFilesLeft(), 0u);
}

}  // namespace
}  // namespace korvane
