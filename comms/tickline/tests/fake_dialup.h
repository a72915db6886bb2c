#pragma once
// A dial-up provider for tests: its connections live in a file, so forked
// processes see the same lines; dials finish on a thread of their own.
#include <strings.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/dialup/dialup.h"

namespace korvane::tickline::testing {

class FakeDialUp : public dialup::IDialUpProvider, public std::enable_shared_from_this<FakeDialUp> {
 public:
  enum class Outcome { Connect, Pause, Fail };
  static constexpr std::uint32_t kFailure = 691;  // what a failed dial reports
  explicit FakeDialUp(std::string file) : file_(std::move(file)) { std::ofstream(file_, std::ios::app).flush(); }

  std::vector<std::string> entryNames;
  std::atomic<Outcome> outcome{Outcome::Connect};
  std::atomic<int> dials{0}, hangUps{0};
  std::mutex lock;
  std::vector<std::string> passwords;  // what each dial was given

  /// A connection that something else brought up.
  void BringUpOutside(const std::string& entry) {
    Edit([&](std::vector<Line>& lines) { lines.push_back({NextHandle(), dialup::kStateConnected, entry}); });
  }
  bool IsUp(const std::string& entry) { return ActiveConnection(entry) != 0; }

  std::uint32_t EnumEntries(std::vector<std::string>& entries) override {
    entries = entryNames;
    return 0;
  }
  dialup::ConnectionHandle ActiveConnection(const std::string& entry) override {
    dialup::ConnectionHandle found = 0;
    Edit([&](std::vector<Line>& lines) {
      for (const Line& line : lines)
        if (line.state == dialup::kStateConnected && strcasecmp(line.entry.c_str(), entry.c_str()) == 0) {
          found = line.handle;
          return;
        }
    });
    return found;
  }
  std::uint32_t Dial(const dialup::DialParams& params, dialup::DialNotifier notifier,
                     dialup::ConnectionHandle& handle) override {
    ++dials;
    {
      std::lock_guard guard(lock);
      passwords.push_back(params.password);
    }
    handle = NextHandle();
    const dialup::ConnectionHandle made = handle;
    Edit([&](std::vector<Line>& lines) { lines.push_back({made, 2, params.entry}); });
    std::thread([self = shared_from_this(), made, notifier, how = outcome.load()] {
      notifier(0, 0);
      notifier(2, 0);
      if (how == Outcome::Pause) return notifier(dialup::kStatePausedFirst, 0);
      if (how == Outcome::Fail) {
        self->SetState(made, dialup::kStateDisconnected);
        return notifier(2, kFailure);
      }
      self->SetState(made, dialup::kStateConnected);
      notifier(dialup::kStateConnected, 0);
    }).detach();
    return 0;
  }
  std::uint32_t GetConnectStatus(dialup::ConnectionHandle handle, dialup::ConnectionStatus& status) override {
    bool found = false;
    Edit([&](std::vector<Line>& lines) {
      for (const Line& line : lines)
        if (line.handle == handle) {
          status = {line.state, line.state == dialup::kStateDisconnected ? kFailure : 0};
          found = true;
        }
    });
    return found ? 0 : dialup::kErrorInvalidHandle;
  }
  std::uint32_t HangUp(dialup::ConnectionHandle handle) override {
    ++hangUps;
    Remove(handle);
    return 0;
  }
  std::string ErrorText(std::uint32_t error) override { return "dial-up error " + std::to_string(error); }

 private:
  struct Line {
    dialup::ConnectionHandle handle;
    std::uint32_t state;
    std::string entry;
  };
  template <class F>
  void Edit(F&& change) {
    const int fd = ::open(file_.c_str(), O_RDWR | O_CREAT, 0600);
    flock(fd, LOCK_EX);
    std::vector<Line> lines;
    {
      std::ifstream in(file_);
      Line line;
      while (in >> line.handle >> line.state && std::getline(in >> std::ws, line.entry)) lines.push_back(line);
    }
    const auto before = lines.size();
    std::vector<Line> copy = lines;
    change(lines);
    if (lines.size() != before || !std::equal(lines.begin(), lines.end(), copy.begin(), [](const Line& a, const Line& b) {
          return a.handle == b.handle && a.state == b.state;
        })) {
      std::ofstream out(file_, std::ios::trunc);
      for (const Line& l : lines) out << l.handle << ' ' << l.state << ' ' << l.entry << '\n';
    }
    flock(fd, LOCK_UN);
    ::close(fd);
  }
  void Remove(dialup::ConnectionHandle handle) {
    Edit([&](std::vector<Line>& lines) { std::erase_if(lines, [&](const Line& l) { return l.handle == handle; }); });
  }
  void SetState(dialup::ConnectionHandle handle, std::uint32_t state) {
    Edit([&](std::vector<Line>& lines) {
      for (Line& l : lines)
        if (l.handle == handle) l.state = state;
    });
  }
  static dialup::ConnectionHandle NextHandle() {
    static std::atomic<std::uint32_t> counter{1};
    return static_cast<dialup::ConnectionHandle>(getpid()) << 20 | counter++;
  }
  std::string file_;
};

}  // namespace korvane::tickline::testing
