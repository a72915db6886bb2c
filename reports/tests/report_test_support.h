#pragma once
// Builds report files for the tests and reads outputs back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/imaging/image_codec.h"
#include "foundation/tests/test_data.h"
#include "reports/rpt_file.h"
#include "reports/rpt_printer.h"

namespace korvane::testing {

// Each test works in a directory of its own: ctest runs them side by side.
class PerTestDirectory : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& info) override {
    const auto dir = home_ / (std::string(info.test_suite_name()) + "." + info.name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
  }
  void OnTestEnd(const ::testing::TestInfo&) override { std::filesystem::current_path(home_); }
  std::filesystem::path home_ = std::filesystem::current_path();
};

// Fonts come from the test's own fontconfig file, never the machine's aliases.
inline const bool kTestSetUp = [] {
  setenv("FONTCONFIG_FILE", korvane::testing::TestData("fonts.conf").c_str(), 1);
  ::testing::UnitTest::GetInstance()->listeners().Append(new PerTestDirectory);
  return true;
}();

inline TTextFormat Text(int pointSize = 10, int horzAlign = 0, int vertAlign = 0, int fontIndex = 0) {
  TTextFormat f;
  f.FontIndex = static_cast<std::int16_t>(fontIndex);
  f.PointSize = static_cast<std::int16_t>(pointSize);
  f.HorzAlign = static_cast<std::int16_t>(horzAlign);
  f.VertAlign = static_cast<std::int16_t>(vertAlign);
  return f;
}

// A report printer with the default font and "Arial" (cell font index 0), letter portrait.
struct ReportBuilder {
  CRptPrinter printer{0, ""};
  explicit ReportBuilder(double width = 8.5, double height = 11.0, TReportMargins margins = {}) {
    printer.BeginDocument();
    printer.AddFont("Arial", 0, 0, 0);
    printer.SetPageLayout(margins, width, height);
  }
  // A text cell with no border; rowHeight 0 is automatic.
  void Cell(int mark, std::string_view text, double width = 0, double rowHeight = 0, TTextFormat f = Text(),
            std::uint32_t type = 0) {
    printer.AddTextCell(type, mark, text, 0, 0, width, rowHeight, 0, 0, 0, f, 0xFFFFFF, 0);
  }
  std::string Save(const std::string& name) {
    const std::string path = (std::filesystem::current_path() / name).string();
    if (!printer.SaveToFile(path)) throw std::runtime_error("SaveToFile " + path);
    return path;
  }
};

// A picture file in the codec's format (0 JPEG, 4 PNG ...) whose pixels come
// from colour(x, y) as red, green and blue.
inline std::vector<std::uint8_t> PictureFile(int width, int height, int format,
                                             const std::function<TColour(int x, int y)>& colour) {
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  DibBitmap dib(BitmapInfoHeader::kSize + stride * height);
  BitmapInfoHeader header;
  header.biWidth = width;
  header.biHeight = height;
  header.biBitCount = 24;
  EncodeBitmapInfoHeader(header, std::span<std::uint8_t, BitmapInfoHeader::kSize>(dib.data(), BitmapInfoHeader::kSize));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = dib.data() + BitmapInfoHeader::kSize + stride * y + 3 * x;  // blue, green, red
      const TColour c = colour(x, y);
      p[0] = static_cast<std::uint8_t>(BlueOf(c));
      p[1] = static_cast<std::uint8_t>(GreenOf(c));
      p[2] = static_cast<std::uint8_t>(RedOf(c));
    }
  }
  TImageWriteOptions options;
  options.format = format;
  std::vector<std::uint8_t> out(WriteDibToImageBuffer(dib, options, {}));
  WriteDibToImageBuffer(dib, options, out);
  return out;
}

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Standard output of a command line (the tests' own fixed commands).
inline std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

}  // namespace korvane::testing
