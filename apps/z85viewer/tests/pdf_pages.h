#pragma once
#include <cstdio>
#include <filesystem>
#include <string>

namespace korvane::testing {

// Page count of a PDF as a reader independent of the report engine sees it; -1 when unreadable.
inline int PdfPages(const std::filesystem::path& pdf) {
  FILE* p = popen(("pdfinfo " + pdf.string() + " 2>/dev/null").c_str(), "r");
  char line[256];
  int pages = -1;
  while (fgets(line, sizeof line, p)) std::sscanf(line, "Pages: %d", &pages);
  pclose(p);
  return pages;
}

}  // namespace korvane::testing
