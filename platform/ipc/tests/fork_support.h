#pragma once
// Test support: forked children and a pipe for short words between them and
// the parent. Waits fail rather than hang when the other side never answers.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace korvane::ipc::testing {

constexpr int ReplyTimeoutMs = 10'000;

// A one-way pipe for short words between a parent and a forked child.
class Channel {
 public:
  Channel() {
    if (::pipe2(fds_, O_CLOEXEC) != 0) std::abort();
  }
  ~Channel() {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  void Send(const std::string& word) {
    const std::string line = word + "\n";
    if (::write(fds_[1], line.data(), line.size()) != static_cast<ssize_t>(line.size())) std::abort();
  }
  // The next word, or "" when none came in time.
  std::string Receive() {
    std::string word;
    char c;
    for (;;) {
      pollfd poller{fds_[0], POLLIN, 0};
      if (::poll(&poller, 1, ReplyTimeoutMs) <= 0 || ::read(fds_[0], &c, 1) != 1) return "";
      if (c == '\n') return word;
      word += c;
    }
  }

 private:
  int fds_[2];
};

// A forked child running body; its exit status is body's answer (0 for success,
// another number naming the check that failed). Killed when left running.
class Child {
 public:
  explicit Child(const std::function<int()>& body) {
    pid_ = ::fork();
    if (pid_ == 0) {
      int code = 90;
      try {
        code = body();
      } catch (...) {
        code = 91;
      }
      ::_exit(code);
    }
  }
  ~Child() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  // The exit code, or 128 + the signal that ended it.
  int Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  void Kill() {
    ::kill(pid_, SIGKILL);
    EXPECT_EQ(Wait(), 128 + SIGKILL);
  }
  bool Started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

}  // namespace korvane::ipc::testing
