#include "reports/report_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "foundation/core/private_dir.h"
#include "reports/viewer_launch.h"
#include "reports/tests/report_test_support.h"

namespace korvane {
namespace {

TEST(ReportSupport, GreyAndHueLightnessSaturation) {
  EXPECT_EQ(GreyOf(0x0000FF), Rgb(76, 76, 76));  // pure red
  EXPECT_EQ(GreyOf(0xFFFFFF), Rgb(255, 255, 255));
  struct Case {
    TColour rgb;
    std::uint32_t hls;  // lightness << 16 | saturation << 8 | hue
  } cases[] = {
      {Rgb(255, 255, 255), 240u << 16},
      {Rgb(0, 0, 0), 0},
      {Rgb(255, 0, 0), 120u << 16 | 240u << 8 | 0},
      {Rgb(0, 255, 0), 120u << 16 | 240u << 8 | 80},
      {Rgb(0, 0, 255), 120u << 16 | 240u << 8 | 160},
      {Rgb(128, 128, 128), 120u << 16},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RGBToHLS(c.rgb), c.hls) << std::hex << c.rgb;
    EXPECT_EQ(HLSToRGB(c.hls), c.rgb) << std::hex << c.hls;
  }
  EXPECT_EQ(HLSToRGB(216u << 16), Rgb(230, 230, 230));  // 229.5 rounds up
  // Shading sets the lightness; white counts as black.
  EXPECT_EQ(ShadeColour(0xFFFFFF, 20), Rgb(204, 204, 204));
  EXPECT_EQ(ShadeColour(Rgb(255, 0, 0), 50), Rgb(255, 0, 0));
  EXPECT_EQ(ShadeColour(Rgb(255, 0, 0), 75), Rgb(128, 0, 0));
}

TEST(ReportSupport, GreyBitmapGreysTheColourTable) {
  DibBitmap dib(BitmapInfoHeader::kSize + 2 * 4 + 4);
  BitmapInfoHeader header;
  header.biWidth = 1;
  header.biHeight = 1;
  header.biBitCount = 1;
  header.biClrUsed = 2;
  EncodeBitmapInfoHeader(header, std::span<std::uint8_t, BitmapInfoHeader::kSize>(dib.data(), BitmapInfoHeader::kSize));
  const std::uint8_t table[] = {0, 0, 255, 0, 255, 0, 0, 0};  // red, blue (entries are blue, green, red)
  std::copy(std::begin(table), std::end(table), dib.begin() + BitmapInfoHeader::kSize);
  ASSERT_TRUE(GreyBitmap(dib));
  const std::uint8_t grey[] = {76, 76, 76, 0, 28, 28, 28, 0};
  EXPECT_TRUE(std::equal(std::begin(grey), std::end(grey), dib.begin() + BitmapInfoHeader::kSize));
  DibBitmap broken(10);
  EXPECT_FALSE(GreyBitmap(broken));
}

TEST(ReportSupport, NoResourcesAndNoMail) {
  EXPECT_EQ(LoadResString(16003), "");
  const std::uint8_t* data = reinterpret_cast<const std::uint8_t*>(1);
  std::size_t size = 1;
  EXPECT_FALSE(LoadResourceData("JPEG", "101", data, size));
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_FALSE(MapiInstalled());
}

// ---- Viewer launch -------------------------------------------------------------

// A recorder in the viewer's place: writes each argument on its own line.
class LaunchViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::current_path() / "launch";
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    recorder_ = (dir_ / "recorder").string();
    std::ofstream(recorder_) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " << (dir_ / "args.tmp").string()
                             << "\nmv " << (dir_ / "args.tmp").string() << " " << (dir_ / "args").string() << "\n";
    chmod(recorder_.c_str(), 0755);
    SetViewerProgram(recorder_);
  }
  void TearDown() override { SetViewerProgram(""); }

  std::vector<std::string> Recorded() {
    const auto path = dir_ / "args";
    for (int i = 0; i < 500 && !std::filesystem::exists(path); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::filesystem::remove(path);
    return lines;
  }

  std::filesystem::path dir_;
  std::string recorder_;
};

TEST_F(LaunchViewerTest, PassesTheVerbFileAndParametersAsSeparateArguments) {
  struct Case {
    std::uint32_t flags;
    const char* printer;
    std::vector<std::string> args;
  } cases[] = {
      {0, nullptr, {"Open", "r.z85"}},
      {0x80000000, nullptr, {"Open", "r.z85", "-t"}},
      {1, nullptr, {"Print", "r.z85"}},
      {0xE0000001, nullptr, {"Print", "r.z85", "-t"}},  // bits 29 and 30 change nothing
      {2, "Office Laser", {"PrintTo", "r.z85", "Office Laser", "Unused", "Unused"}},
      {0xC0000002, "Office Laser", {"PrintTo", "r.z85", "Office Laser", "Unused", "-t"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    ASSERT_TRUE(LaunchViewer(nullptr, c.flags, "r.z85", c.printer));
    EXPECT_EQ(Recorded(), c.args);
  }
}

TEST_F(LaunchViewerTest, AFileNameArrivesUnchangedAsOneArgument) {
  const std::string name = "my report \"q\" 'x' $(touch pwned) ; rm -rf x %HOME% `id` *.z85";
  ASSERT_TRUE(LaunchViewer(nullptr, 0, name.c_str(), nullptr));
  EXPECT_EQ(Recorded(), (std::vector<std::string>{"Open", name}));
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(LaunchViewerTest, FailuresLeaveTheirReasonInErrno) {
  errno = 0;
  EXPECT_FALSE(LaunchViewer(nullptr, 3, "r.z85", nullptr));
  EXPECT_EQ(errno, EINVAL);
  errno = 0;
  EXPECT_FALSE(LaunchViewer(nullptr, 2, "r.z85", nullptr));
  EXPECT_EQ(errno, EINVAL);
  errno = 0;
  EXPECT_FALSE(LaunchViewer(nullptr, 2, "r.z85", ""));
  EXPECT_EQ(errno, EINVAL);
  SetViewerProgram((dir_ / "no-such-viewer").string());
  errno = 0;
  EXPECT_FALSE(LaunchViewer(nullptr, 0, "r.z85", nullptr));
  EXPECT_EQ(errno, ENOENT);
}

TEST_F(LaunchViewerTest, TheLaunchedViewerLeavesNoZombie) {
  ASSERT_TRUE(LaunchViewer(nullptr, 0, "r.z85", nullptr));
  Recorded();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);  // nothing of ours is left to reap
}

TEST(ViewerProgram, IsFoundByAbsolutePathOnly) {
  const std::string path = ViewerProgram();
  EXPECT_EQ(path.front(), '/');
  EXPECT_EQ(std::filesystem::path(path).filename(), "z85viewer");
}

TEST(PrivateTempDirectory, IsTheUsersOwnWithPrivateFiles) {
  const auto base = std::filesystem::current_path() / "tmpdir";
  std::filesystem::create_directories(base);
  setenv("TMPDIR", base.c_str(), 1);
  const std::string dir = PrivateTempDirectory();
  EXPECT_EQ(dir, (base / ("korvane-" + std::to_string(geteuid()))).string());
  struct stat st {};
  ASSERT_EQ(stat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  chmod(dir.c_str(), 0755);  // put back to private on the next use
  std::string path;
  const int fd = CreatePrivateTempFile("RPT", ".z85", path);
  ASSERT_GE(fd, 0);
  close(fd);
  ASSERT_EQ(stat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(std::filesystem::path(path).filename().string().substr(0, 3), "RPT");
  EXPECT_EQ(std::filesystem::path(path).extension(), ".z85");
  // A symbolic link in its place is refused.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directory_symlink(base, dir);
  EXPECT_THROW(PrivateTempDirectory(), EInOutError);
  std::filesystem::remove(dir);
  unsetenv("TMPDIR");
}

}  // namespace
}  // namespace korvane
