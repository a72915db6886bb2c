#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

#include "foundation/core/format.h"
#include "foundation/core/guid.h"
#include "foundation/text/text.h"
#include "platform/ipc/ipc_names.h"
#include "platform/ipc/tests/fork_support.h"
#include "platform/ipc/named_event.h"
#include "platform/ipc/named_mutex.h"
#include "platform/ipc/shared_memory.h"
#include "platform/ipc/shared_users.h"

namespace korvane::ipc {
namespace {

using namespace std::chrono_literals;

using testing::Channel;
using testing::Child;
using testing::ReplyTimeoutMs;

// Kernel names no other test run can meet.
std::string UniqueName(const char* role) {
  static std::atomic<int> counter{0};
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  return Format("DataRegistry_%s.%d.%d_%s", test ? test->name() : "x", static_cast<int>(::getpid()), ++counter, role);
}

std::string ObjectPath(const std::string& kernelName) { return ObjectDirectory() + PosixObjectName(kernelName); }

// Removes a mutex object when the test ends.
struct MutexCleanup {
  std::string name;
  ~MutexCleanup() {
    NamedMutex mutex(name);
    NamedMutexLock hold(mutex);
    mutex.Unlink();
  }
};

TEST(PosixObjectName, EncodesUnsafeBytesAndBoundsLongNames) {
  const std::string prefix = Format("/korvane-%u-", static_cast<unsigned>(::geteuid()));
  const std::pair<std::string, std::string> cases[] = {
      {"DataRegistry_Main_SharedMutex", "DataRegistry_Main_SharedMutex"},
      {"DataRegistry_a/b c%\xC3\xA9_SharedMutex", "DataRegistry_a%2Fb%20c%25%C3%A9_SharedMutex"},
      {"{0CC9D306-0DFF-477F-A75D-CEEC48D749F8}", "%7B0CC9D306-0DFF-477F-A75D-CEEC48D749F8%7D"},
      {"..", ".."},
  };
  for (const auto& [kernel, encoded] : cases) {
    SCOPED_TRACE(kernel);
    EXPECT_EQ(PosixObjectName(kernel), prefix + encoded);
  }

  const std::string longA = "DataRegistry_" + std::string(127, '/') + "a_Database_Header";
  const std::string longB = "DataRegistry_" + std::string(127, '/') + "b_Database_Header";
  const std::string encodedA = PosixObjectName(longA);
  EXPECT_LE(encodedA.size(), 250u);
  // The kept part ends on a whole escape; the digest follows the '~'.
  const size_t tilde = encodedA.find('~');
  ASSERT_NE(tilde, std::string::npos) << encodedA;
  EXPECT_EQ(encodedA.substr(0, prefix.size() + 13), prefix + "DataRegistry_");
  EXPECT_EQ((tilde - prefix.size() - 13) % 3, 0u) << encodedA;
  EXPECT_EQ(encodedA.substr(tilde + 1).find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(encodedA.size() - tilde - 1, 32u);
  EXPECT_EQ(encodedA, PosixObjectName(longA));
  EXPECT_NE(encodedA, PosixObjectName(longB));

  try {
    PosixObjectName("");
    ADD_FAILURE() << "accepted an empty name";
  } catch (const EIpcError& e) {
    EXPECT_EQ(e.ErrorCode(), EINVAL);
  }
}

TEST(NamedMutex, ExcludesAnotherProcessUntilEveryNestedLockIsGiven) {
  const std::string name = UniqueName("SharedMutex");
  MutexCleanup cleanup{name};
  NamedMutex mutex(name);
  mutex.Lock();
  mutex.Lock();
  Channel toChild, toParent;
  Child child([&] {
    NamedMutex other(name);
    if (other.TryLock()) return 1;
    toParent.Send("busy");
    if (toChild.Receive() != "once") return 2;
    if (other.TryLock()) return 3;
    toParent.Send("still");
    if (toChild.Receive() != "free") return 4;
    other.Lock();
    toParent.Send("mine");
    if (toChild.Receive() != "done") return 5;
    other.Unlock();
    return 0;
  });
  ASSERT_EQ(toParent.Receive(), "busy");
  mutex.Unlock();
  toChild.Send("once");
  ASSERT_EQ(toParent.Receive(), "still");
  mutex.Unlock();
  toChild.Send("free");
  ASSERT_EQ(toParent.Receive(), "mine");
  EXPECT_FALSE(mutex.TryLock()) << "the child holds it now";
  toChild.Send("done");
  EXPECT_EQ(child.Wait(), 0);
  EXPECT_TRUE(mutex.TryLock());
  mutex.Unlock();
}

TEST(NamedMutex, ExcludesOtherThreadsAndRefusesForeignUnlock) {
  const std::string name = UniqueName("SharedMutex");
  MutexCleanup cleanup{name};
  NamedMutex first(name), second(name);
  first.Lock();
  std::thread other([&] {
    EXPECT_FALSE(second.TryLock());
    EXPECT_FALSE(first.TryLock());
    try {
      first.Unlock();
      ADD_FAILURE() << "unlocked a mutex held by another thread";
    } catch (const EIpcError& e) {
      EXPECT_EQ(e.ErrorCode(), EPERM);
    }
  });
  other.join();
  EXPECT_TRUE(second.TryLock()) << "re-entrant for the holding thread through any object";
  second.Unlock();
  first.Unlock();
  EXPECT_THROW(first.Unlock(), EIpcError);
}

TEST(NamedMutex, KilledHolderReleasesTheLock) {
  const std::string name = UniqueName("SharedMutex");
  MutexCleanup cleanup{name};
  Channel toParent, never;
  Child holder([&] {
    NamedMutex mutex(name);
    mutex.Lock();
    toParent.Send("held");
    never.Receive();
    return 0;
  });
  ASSERT_EQ(toParent.Receive(), "held");
  NamedMutex mutex(name);
  EXPECT_FALSE(mutex.TryLock());
  holder.Kill();
  ASSERT_TRUE(mutex.TryLock());
  mutex.Unlock();
}

TEST(NamedMutex, ExclusionSurvivesUnlinkingTheName) {
  const std::string name = UniqueName("SharedMutex");
  MutexCleanup cleanup{name};
  NamedMutex mutex(name);
  mutex.Lock();
  Channel toChild, toParent;
  Child waiter([&] {
    NamedMutex other(name);  // opens the object that is about to lose its name
    toParent.Send("opened");
    other.Lock();
    toParent.Send("mine");
    if (toChild.Receive() != "done") return 1;
    other.Unlock();
    return 0;
  });
  ASSERT_EQ(toParent.Receive(), "opened");
  mutex.Unlink();
  EXPECT_FALSE(::access(ObjectPath(name).c_str(), F_OK) == 0);
  mutex.Unlock();
  ASSERT_EQ(toParent.Receive(), "mine");
  EXPECT_FALSE(mutex.TryLock()) << "the waiter moved to the new object and holds it";
  toChild.Send("done");
  EXPECT_EQ(waiter.Wait(), 0);
}

TEST(NamedEvent, ReachesItsOwnerInAnotherProcessAndResetsItself) {
  NamedEvent event = NamedEvent::CreateUnique();
  EXPECT_TRUE(Guid::TryParse(event.Name()).has_value()) << event.Name();
  EXPECT_EQ(event.Name(), AsciiUpperCase(event.Name()));
  struct stat info {};
  ASSERT_EQ(::stat(ObjectPath(event.Name()).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  EXPECT_FALSE(event.Wait(0ms));
  Child setter([name = event.Name()] {
    for (int i = 0; i < 3; ++i)
      if (NamedEvent::Set(name) != NamedEvent::SetResult::Signalled) return 1 + i;
    return 0;
  });
  EXPECT_EQ(setter.Wait(), 0);
  EXPECT_TRUE(event.Wait(std::chrono::milliseconds(ReplyTimeoutMs)));
  EXPECT_FALSE(event.Wait(0ms)) << "one wait consumes every set before it";

  Child late([name = event.Name()] { return NamedEvent::Set(name) == NamedEvent::SetResult::Signalled ? 0 : 1; });
  EXPECT_TRUE(event.Wait(std::chrono::milliseconds(ReplyTimeoutMs)));
  EXPECT_EQ(late.Wait(), 0);
}

TEST(NamedEvent, KilledOwnerLeavesAStaleNameThatIsReclaimed) {
  Channel toParent, never;
  Child owner([&] {
    NamedEvent event = NamedEvent::CreateUnique();
    toParent.Send(event.Name());
    never.Receive();
    return 0;
  });
  const std::string name = toParent.Receive();
  ASSERT_FALSE(name.empty());
  EXPECT_TRUE(NamedEvent::IsAlive(name));
  EXPECT_EQ(NamedEvent::Set(name), NamedEvent::SetResult::Signalled);
  owner.Kill();
  ASSERT_EQ(::access(ObjectPath(name).c_str(), F_OK), 0) << "the killed owner could not remove its name";
  EXPECT_FALSE(NamedEvent::IsAlive(name));
  EXPECT_NE(::access(ObjectPath(name).c_str(), F_OK), 0) << "the stale name stays behind";
  EXPECT_EQ(NamedEvent::Set(name), NamedEvent::SetResult::Gone);

  std::string closed;
  {
    NamedEvent event = NamedEvent::CreateUnique();
    closed = event.Name();
    EXPECT_THROW(NamedEvent::Create(closed), EIpcError);
  }
  EXPECT_EQ(NamedEvent::Set(closed), NamedEvent::SetResult::Gone);
}

TEST(SharedMemory, IsSharedAndGrowsIntoANewGeneration) {
  const std::string headerName = UniqueName("Database_Header");
  auto generationName = [base = UniqueName("")](std::uint32_t generation) {
    return Format("%s%.8X_Database", base.c_str(), generation);
  };
  bool created = false;
  SharedMemory header = SharedMemory::OpenOrCreate(headerName, 8, created);
  EXPECT_TRUE(created);
  struct stat info {};
  ASSERT_EQ(::stat(ObjectPath(headerName).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  header.WriteU32(0, 1);
  SharedMemory first = SharedMemory::CreateNew(generationName(0), 32);
  first.WriteU32(28, 0xCAFEF00D);

  Child grower([&] {
    bool made = true;
    SharedMemory shared = SharedMemory::OpenOrCreate(headerName, 8, made);
    if (made) return 1;
    const std::uint32_t generation = shared.ReadU32(4);
    SharedMemory old = SharedMemory::Open(generationName(generation), 32, 1 << 20);
    if (old.ReadU32(28) != 0xCAFEF00D) return 2;
    SharedMemory next = SharedMemory::CreateNew(generationName(generation + 1), 64);
    std::memcpy(next.Bytes(0, 32).data(), old.Bytes(0, 32).data(), 32);
    next.WriteU32(60, 0x12345678);
    shared.WriteU32(4, generation + 1);
    shared.WriteU32(0, shared.ReadU32(0) + 1);
    if (!SharedMemory::Unlink(generationName(generation))) return 3;
    return 0;
  });
  ASSERT_EQ(grower.Wait(), 0);

  EXPECT_EQ(header.ReadU32(0), 2u);
  ASSERT_EQ(header.ReadU32(4), 1u);
  SharedMemory second = SharedMemory::Open(generationName(1), 32, 1 << 20);
  EXPECT_EQ(second.Size(), 64u);
  EXPECT_EQ(second.ReadU32(28), 0xCAFEF00Du);
  EXPECT_EQ(second.ReadU32(60), 0x12345678u);
  EXPECT_EQ(first.ReadU32(28), 0xCAFEF00Du) << "a view outlives the name";
  try {
    SharedMemory::Open(generationName(0), 32, 64);
    ADD_FAILURE() << "opened a removed generation";
  } catch (const EIpcError& e) {
    EXPECT_EQ(e.ErrorCode(), ENOENT);
  }
  try {
    SharedMemory::CreateNew(generationName(1), 64);
    ADD_FAILURE() << "created over an existing generation";
  } catch (const EIpcError& e) {
    EXPECT_EQ(e.ErrorCode(), EEXIST);
  }
  EXPECT_TRUE(SharedMemory::Unlink(generationName(1)));
  EXPECT_TRUE(SharedMemory::Unlink(headerName));
  EXPECT_FALSE(SharedMemory::Unlink(headerName));
}

TEST(SharedMemory, ChecksOffsetsAndSizesReadFromIt) {
  const std::string name = UniqueName("Database");
  SharedMemory memory = SharedMemory::CreateNew(name, 16);
  memory.WriteU32(12, 0x12345678);
  const auto bytes = memory.Bytes(12, 4);
  EXPECT_EQ(bytes[0], std::byte{0x78}) << "little-endian";
  EXPECT_EQ(bytes[3], std::byte{0x12});
  EXPECT_EQ(memory.ReadI32(12), 0x12345678);
  EXPECT_EQ(memory.Bytes(16, 0).size(), 0u);

  struct Range {
    std::size_t offset, count;
  };
  for (const Range r : {Range{15, 2}, Range{17, 0}, Range{SIZE_MAX, 2}, Range{4, SIZE_MAX}}) {
    SCOPED_TRACE(Format("%zu+%zu", r.offset, r.count));
    try {
      memory.Bytes(r.offset, r.count);
      ADD_FAILURE() << "read outside the mapping";
    } catch (const EIpcError& e) {
      EXPECT_EQ(e.ErrorCode(), ERANGE);
    }
  }
  EXPECT_THROW(memory.ReadU32(13), EIpcError);
  EXPECT_THROW(memory.WriteU32(14, 0), EIpcError);

  for (const Range sizes : {Range{17, 64}, Range{1, 15}}) {
    try {
      SharedMemory::Open(name, sizes.offset, sizes.count);
      ADD_FAILURE() << "accepted a size outside the expected range";
    } catch (const EIpcError& e) {
      EXPECT_EQ(e.ErrorCode(), EINVAL);
    }
  }
  bool created = true;
  EXPECT_THROW(SharedMemory::OpenOrCreate(name, 32, created), EIpcError) << "smaller than asked";
  EXPECT_THROW(SharedMemory::CreateNew(UniqueName("Empty"), 0), EIpcError);
  SharedMemory::Unlink(name);
}

TEST(IpcObjects, RefuseObjectsOpenToOtherUsers) {
  const std::string name = UniqueName("Planted");
  const std::string posixName = PosixObjectName(name);
  const int fd = ::shm_open(posixName.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::fchmod(fd, 0644), 0);
  ASSERT_EQ(::ftruncate(fd, 8), 0);
  ::close(fd);
  const std::pair<const char*, std::function<void()>> openers[] = {
      {"mutex", [&] { NamedMutex mutex(name); }},
      {"memory", [&] { SharedMemory::Open(name, 8, 8); }},
      {"users", [&] { SharedUsers users(name); }},
  };
  for (const auto& [kind, open] : openers) {
    SCOPED_TRACE(kind);
    try {
      open();
      ADD_FAILURE() << "used an object others can read";
    } catch (const EIpcError& e) {
      EXPECT_EQ(e.ErrorCode(), EACCES);
    }
  }
  EXPECT_EQ(NamedEvent::Set(name), NamedEvent::SetResult::Refused) << "not an event";
  ::shm_unlink(posixName.c_str());
}

TEST(SharedUsers, CountsLivingMembersOnly) {
  const std::string name = UniqueName("Users");
  SharedUsers self(name);
  EXPECT_TRUE(self.IsOnlyUser());
  {
    SharedUsers sameProcess(name);
    EXPECT_FALSE(self.IsOnlyUser());
    EXPECT_FALSE(sameProcess.IsOnlyUser());
  }
  EXPECT_TRUE(self.IsOnlyUser());

  Channel toParent, never;
  Child member([&] {
    SharedUsers users(name);
    toParent.Send(users.IsOnlyUser() ? "alone" : "joined");
    never.Receive();
    return 0;
  });
  ASSERT_EQ(toParent.Receive(), "joined");
  EXPECT_FALSE(self.IsOnlyUser());
  member.Kill();
  EXPECT_TRUE(self.IsOnlyUser()) << "a killed member still counts";
  self.LeaveAndUnlink();
  EXPECT_NE(::access(ObjectPath(name).c_str(), F_OK), 0);
}

}  // namespace
}  // namespace korvane::ipc
