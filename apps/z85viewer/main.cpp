// z85viewer: the report viewer's stand-in. Turns a report file into a PDF
// and hands it to the desktop's viewer or to the print spooler.
//
//   z85viewer Open FILE [-t]
//   z85viewer Print FILE [-t]
//   z85viewer PrintTo FILE PRINTER Unused (Unused | -t)
//
// "-t": FILE is temporary and is removed when done. The open command
// (default "xdg-open") and the print command (default "lp") are argument
// lists in Z85VIEWER_OPEN_COMMAND and Z85VIEWER_PRINT_COMMAND, words split
// at blanks; they run without a shell, found by absolute path or in the
// system's program directories, never through PATH.
#include <dirent.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "foundation/core/exception.h"
#include "foundation/core/private_dir.h"
#include "reports/rpt_file.h"

extern char** environ;

namespace {

constexpr const char* kPdfPrefix = "z85view";
constexpr const char* kPdfSuffix = ".pdf";
constexpr std::time_t kPdfLifetime = 24 * 60 * 60;
constexpr const char* kProgramDirectories[] = {"/usr/local/bin", "/usr/bin", "/bin"};

struct Request {
  std::string verb, file, printer;
  bool temporary = false;
};

bool ParseArguments(int argc, char** argv, Request& request) {
  if (argc < 3) return false;
  request.verb = argv[1];
  request.file = argv[2];
  if (request.verb == "Open" || request.verb == "Print") {
    if (argc > 4 || (argc == 4 && std::strcmp(argv[3], "-t") != 0)) return false;
    request.temporary = argc == 4;
    return true;
  }
  if (request.verb == "PrintTo") {
    if (argc != 6 || !*argv[3]) return false;
    request.printer = argv[3];
    request.temporary = std::strcmp(argv[5], "-t") == 0;
    return true;
  }
  return false;
}

std::vector<std::string> CommandFromEnvironment(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  std::string text = value && *value ? value : fallback;
  std::vector<std::string> words;
  std::size_t at = 0;
  while ((at = text.find_first_not_of(" \t", at)) != std::string::npos) {
    const std::size_t end = text.find_first_of(" \t", at);
    words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

std::string ResolveProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) return name[0] == '/' ? name : std::string();
  for (const char* dir : kProgramDirectories) {
    const std::string path = std::string(dir) + "/" + name;
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return {};
}

// Runs the command with the extra arguments and waits; 0 on success.
int RunCommand(std::vector<std::string> args) {
  if (args.empty()) return -1;
  const std::string program = ResolveProgram(args[0]);
  if (program.empty()) {
    std::fprintf(stderr, "z85viewer: program not found: %s\n", args[0].c_str());
    return -1;
  }
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  const int error = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    std::fprintf(stderr, "z85viewer: cannot start %s: %s\n", program.c_str(), std::strerror(error));
    return -1;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// PDFs left for a desktop viewer go after a day.
void RemoveOldPdfs(const std::string& dir) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  const std::time_t now = std::time(nullptr);
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name.rfind(kPdfPrefix, 0) != 0 || name.size() < 4 || name.compare(name.size() - 4, 4, kPdfSuffix) != 0) {
      continue;
    }
    const std::string path = dir + "/" + name;
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime > kPdfLifetime) {
      unlink(path.c_str());
    }
  }
  closedir(d);
}

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

int Serve(const Request& request) {
  RemoveOldPdfs(korvane::PrivateTempDirectory());
  std::string pdf;
  close(korvane::CreatePrivateTempFile(kPdfPrefix, kPdfSuffix, pdf));
  bool converted = false;
  try {
    korvane::RptFile::CReport report(request.file);
    converted = report.Export(pdf, 1, nullptr);
  } catch (const korvane::Exception& e) {
    std::fprintf(stderr, "z85viewer: %s: %s\n", request.file.c_str(), e.Message().c_str());
  }
  if (!converted) {
    unlink(pdf.c_str());
    std::fprintf(stderr, "z85viewer: cannot convert %s to PDF\n", request.file.c_str());
    return 1;
  }
  if (request.verb == "Open") {
    if (!HasDisplay()) {
      std::printf("%s\n", pdf.c_str());
      return 0;
    }
    auto command = CommandFromEnvironment("Z85VIEWER_OPEN_COMMAND", "xdg-open");
    command.push_back(pdf);
    if (RunCommand(command) != 0) {
      std::fprintf(stderr, "z85viewer: the open command failed for %s\n", pdf.c_str());
      return 1;
    }
    return 0;
  }
  auto command = CommandFromEnvironment("Z85VIEWER_PRINT_COMMAND", "lp");
  if (request.verb == "PrintTo") command.insert(command.end(), {"-d", request.printer});
  command.push_back(pdf);
  const int status = RunCommand(command);
  unlink(pdf.c_str());
  if (status != 0) {
    std::fprintf(stderr, "z85viewer: the print command failed\n");
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Request request;
  if (!ParseArguments(argc, argv, request)) {
    std::fprintf(stderr,
                 "usage: z85viewer Open|Print FILE [-t]\n"
                 "       z85viewer PrintTo FILE PRINTER Unused Unused|-t\n");
    return 2;
  }
  int status = 1;
  try {
    status = Serve(request);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "z85viewer: %s\n", e.what());
  }
  if (request.temporary) unlink(request.file.c_str());
  return status;
}

// fontconfig keeps its caches for the life of the process; under the leak
// checker they are not this program's leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
