// libFuzzer target: a report file is opened, paginated and exported as PDF.
// Any input may be refused with EReport; nothing may crash, hang or leak.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "reports/rpt_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string pdf = [] {
    char dir[] = "/tmp/korvane-report-fuzz-XXXXXX";
    return std::string(mkdtemp(dir) ? dir : "/tmp") + "/out.pdf";
  }();
  const int fd = memfd_create("report", 0);
  if (fd < 0) return 0;
  if (write(fd, data, size) == static_cast<ssize_t>(size)) {
    try {
      korvane::RptFile::CReport report("/proc/self/fd/" + std::to_string(fd));
      korvane::RptFile::CPages pages;
      if (report.Paginate(korvane::TPageSetup::LetterPortrait(), pages) && pages.Count() <= 50) {
        report.Export(pdf, 1, nullptr);
        std::remove(pdf.c_str());
      }
    } catch (const korvane::EReport&) {
    }
  }
  close(fd);
  return 0;
}

// fontconfig keeps its caches for the life of the process; under the leak
// checker they are not this program's leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
