#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/registry/registry_store.h"
#include "platform/registry/tests/temp_home.h"

namespace korvane::win {
namespace {

using RegistryStoreTest = korvane::testing::TempHomeTest;

TEST_F(RegistryStoreTest, AValueIsMadeOnceAndReadBackUnderItsKey) {
  int made = 0;
  auto make = [&made] { return "first-" + std::to_string(++made); };
  EXPECT_FALSE(MachineRegistry::ReadString("A\\B", "Value"));
  EXPECT_EQ(MachineRegistry::ReadOrCreateString("A\\B", "Value", make), "first-1");
  EXPECT_EQ(MachineRegistry::ReadOrCreateString("A\\B", "Value", make), "first-1");
  EXPECT_EQ(MachineRegistry::ReadOrCreateString("A\\C", "Value", make), "first-2");
  EXPECT_EQ(MachineRegistry::ReadOrCreateString("A\\B", "Other", make), "first-3");
  EXPECT_EQ(made, 3);
  EXPECT_EQ(MachineRegistry::ReadString("A\\B", "Value"), "first-1");
  EXPECT_EQ(MachineRegistry::ReadString("A\\B", "Other"), "first-3");
  EXPECT_EQ(MachineRegistry::ReadString("A\\C", "Value"), "first-2");
  EXPECT_FALSE(MachineRegistry::ReadString("A", "Value"));
  std::ifstream file(home_ + "/machine.reg");
  EXPECT_TRUE(file.good());
}

TEST_F(RegistryStoreTest, TextsThatWouldBreakTheFileAreRefused) {
  auto make = [] { return std::string("x"); };
  EXPECT_THROW(MachineRegistry::ReadOrCreateString("A\nB", "Value", make), std::invalid_argument);
  EXPECT_THROW(MachineRegistry::ReadOrCreateString("A", "Va=lue", make), std::invalid_argument);
  EXPECT_THROW(MachineRegistry::ReadOrCreateString("A", "Value", [] { return std::string("two\nlines"); }),
               std::invalid_argument);
  EXPECT_FALSE(MachineRegistry::ReadString("A", "Value"));
}

TEST_F(RegistryStoreTest, ProcessesRacingToCreateAgreeOnOneValue) {
  constexpr int kChildren = 6;
  int pipes[kChildren][2];
  for (int i = 0; i < kChildren; ++i) {
    ASSERT_EQ(::pipe(pipes[i]), 0);
    if (::fork() == 0) {
      const std::string value =
          MachineRegistry::ReadOrCreateString("Shared", "Value", [i] { return "child-" + std::to_string(i); });
      (void)!::write(pipes[i][1], value.data(), value.size());
      ::_exit(0);
    }
    ::close(pipes[i][1]);
  }
  std::string first;
  for (int i = 0; i < kChildren; ++i) {
    char buffer[64] = {};
    const ssize_t n = ::read(pipes[i][0], buffer, sizeof buffer - 1);
    ::close(pipes[i][0]);
    ASSERT_GT(n, 0);
    if (i == 0) first = buffer;
    EXPECT_EQ(buffer, first);
  }
  while (::wait(nullptr) > 0) {
  }
  EXPECT_EQ(MachineRegistry::ReadString("Shared", "Value"), first);
}

}  // namespace
}  // namespace korvane::win
