#include "reports/viewer_launch.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <vector>

namespace korvane {

namespace {

constexpr const char* kViewerName = "z85viewer";

std::mutex& OverrideLock() {
  static std::mutex lock;
  return lock;
}
std::string& Override() {
  static std::string path;
  return path;
}

std::string DirectoryOf(const std::string& file) {
  return std::filesystem::path(file).parent_path().string();
}

std::string ProgramDirectory() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : exe.parent_path().string();
}

std::string LibraryDirectory() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&LaunchViewer), &info) == 0 || !info.dli_fname || info.dli_fname[0] != '/') {
    return {};
  }
  return DirectoryOf(info.dli_fname);
}

// Starts path with argv in a grandchild, so that nothing is left to reap;
// the exec's error comes back through a pipe that the exec closes.
bool SpawnDetached(const std::string& path, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  const pid_t child = fork();
  if (child < 0) {
    const int error = errno;
    close(fds[0]);
    close(fds[1]);
    errno = error;
    return false;
  }
  if (child == 0) {
    const pid_t grandchild = fork();
    if (grandchild == 0) {
      execv(path.c_str(), argv.data());
    }
    if (grandchild > 0) _exit(0);
    const int error = errno;
    (void)!write(fds[1], &error, sizeof error);
    _exit(127);
  }
  close(fds[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int error = 0;
  ssize_t n;
  while ((n = read(fds[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  close(fds[0]);
  if (n == static_cast<ssize_t>(sizeof error)) {
    errno = error;
    return false;
  }
  return true;
}

}  // namespace

void SetViewerProgram(std::string path) {
  std::lock_guard guard(OverrideLock());
  Override() = std::move(path);
}

std::string ViewerProgram() {
  {
    std::lock_guard guard(OverrideLock());
    if (!Override().empty()) return Override();
  }
  const std::string install = std::string(KORVANE_INSTALL_BINDIR) + "/" + kViewerName;
  for (const std::string& dir : {ProgramDirectory(), LibraryDirectory()}) {
    if (dir.empty()) continue;
    const std::string candidate = dir + "/" + kViewerName;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return install;
}

bool LaunchViewer(void*, std::uint32_t flags, const char* fileName, const char* printerName) {
  try {
    const std::uint32_t verb = flags & 0xFFFF;
    const bool temporary = flags & kLaunchTemporary;
    if (!fileName || verb > kLaunchPrintTo || (verb == kLaunchPrintTo && (!printerName || !*printerName))) {
      errno = EINVAL;
      return false;
    }
    const std::string program = ViewerProgram();
    std::vector<std::string> args{program};
    if (verb == kLaunchPrintTo) {
      args.insert(args.end(), {"PrintTo", fileName, printerName, "Unused", temporary ? "-t" : "Unused"});
    } else {
      args.insert(args.end(), {verb == kLaunchOpen ? "Open" : "Print", fileName});
      if (temporary) args.emplace_back("-t");
    }
    return SpawnDetached(program, args);
  } catch (...) {
    errno = ENOMEM;
    return false;
  }
}

}  // namespace korvane
