#include "platform/registry/registry.h"
#include "platform/registry/tests/temp_home.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace korvane::win {
namespace {

class RegistryTest : public korvane::testing::TempHomeTest {
 protected:
  static std::string FileText(RegistryScope scope) {
    std::ifstream in(RegistryFilePath(scope), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(RegistryTest, ValuesKeepTheirTypeAndBytesAndNamesCompareWithoutCase) {
  const std::string bytes("\0\n\r%=\xff", 6);
  struct Case {
    RegistryValue value;
  } cases[] = {
      {{RegistryValueType::String, "line one\nline=two %41", 0}},
      {{RegistryValueType::String, "", 0}},
      {{RegistryValueType::DWord, {}, 0xFFFFFFFFu}},
      {{RegistryValueType::Binary, bytes, 0}},
  };
  RegistryKey key = RegistryKey::Create(RegistryScope::CurrentUser, "Software\\Test");
  int n = 0;
  for (const Case& c : cases) key.WriteValue("Value=" + std::to_string(n++), c.value);
  const auto reopened = RegistryKey::Open(RegistryScope::CurrentUser, "SOFTWARE\\TEST", RegistryAccess::Read);
  ASSERT_TRUE(reopened);
  n = 0;
  for (const Case& c : cases) {
    const auto read = reopened->ReadValue("VALUE=" + std::to_string(n++));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Type, c.value.Type);
    EXPECT_EQ(read->Data, c.value.Data);
    EXPECT_EQ(read->DWord, c.value.DWord);
  }
  EXPECT_EQ(reopened->ValueNames().front(), "Value=0");
  EXPECT_FALSE(reopened->ReadDWord("value=0"));  // a string is no 32-bit value
  EXPECT_FALSE(RegistryKey::Open(RegistryScope::LocalMachine, "Software\\Test", RegistryAccess::Read));
  EXPECT_THROW(RegistryKey::Open(RegistryScope::CurrentUser, "Software\\Test", RegistryAccess::Read)
                   ->WriteDWord("x", 1),
               std::logic_error);
}

TEST_F(RegistryTest, SubKeysAreListedInNameOrderAndDeletedWithEverythingBelow) {
  for (const char* path : {"Top\\beta", "Top\\Alpha\\Deep", "Top\\gamma", "TOP\\ALPHA\\Other", "Topping"})
    RegistryKey::Create(RegistryScope::CurrentUser, path).WriteDWord("n", 1);
  const auto top = RegistryKey::Open(RegistryScope::CurrentUser, "top", RegistryAccess::Read);
  ASSERT_TRUE(top);
  EXPECT_EQ(top->SubKeyNames(), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
  EXPECT_TRUE(RegistryKey::Delete(RegistryScope::CurrentUser, "top\\alpha"));
  EXPECT_FALSE(RegistryKey::Open(RegistryScope::CurrentUser, "Top\\Alpha\\Deep", RegistryAccess::Read));
  EXPECT_EQ(top->SubKeyNames(), (std::vector<std::string>{"beta", "gamma"}));
  EXPECT_FALSE(RegistryKey::Delete(RegistryScope::CurrentUser, "Top\\Alpha"));
  EXPECT_TRUE(RegistryKey::Open(RegistryScope::CurrentUser, "Topping", RegistryAccess::Read));
}

TEST_F(RegistryTest, ADamagedFileRaisesAndIsNeverWrittenOver) {
  RegistryKey::Create(RegistryScope::LocalMachine, "A").WriteString("v", "1");
  for (const std::string& damage : {std::string("garbage\n"), std::string("KORVANE-REGISTRY 2\n[A]\nx:v=1\n"),
                                   std::string("KORVANE-REGISTRY 2\n[A]\nd:v=12x\n"),
                                   std::string("KORVANE-REGISTRY 2\ns:v=orphan\n")}) {
    std::ofstream(RegistryFilePath(RegistryScope::LocalMachine), std::ios::trunc) << damage;
    EXPECT_THROW(RegistryKey::Open(RegistryScope::LocalMachine, "A", RegistryAccess::Read), RegistryError) << damage;
    EXPECT_THROW(RegistryKey::Create(RegistryScope::LocalMachine, "B"), RegistryError) << damage;
    EXPECT_EQ(FileText(RegistryScope::LocalMachine), damage);
  }
}

TEST_F(RegistryTest, TheOlderTextFormIsReadAndFilesAreTheOwnersOnly) {
  std::filesystem::create_directories(home_);
  std::ofstream(RegistryFilePath(RegistryScope::LocalMachine)) << "[SOFTWARE\\Old]\nName=a=b\n";
  const auto old = RegistryKey::Open(RegistryScope::LocalMachine, "software\\old", RegistryAccess::Read);
  ASSERT_TRUE(old);
  EXPECT_EQ(old->ReadString("name"), "a=b");
  RegistryKey::Create(RegistryScope::LocalMachine, "SOFTWARE\\New").WriteString("x", "y");
  EXPECT_EQ(RegistryKey::Open(RegistryScope::LocalMachine, "SOFTWARE\\Old", RegistryAccess::Read)->ReadString("Name"),
            "a=b");
  struct stat info {};
  ASSERT_EQ(::stat(RegistryFilePath(RegistryScope::LocalMachine).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(RegistryTest, ProcessesWritingAtOnceKeepEachOthersKeys) {
  constexpr int kChildren = 4, kWrites = 25;
  for (int i = 0; i < kChildren; ++i) {
    if (::fork() == 0) {
      for (int w = 0; w < kWrites; ++w)
        RegistryKey::Create(RegistryScope::CurrentUser, "Race\\C" + std::to_string(i)).WriteDWord("n" + std::to_string(w), w);
      ::_exit(0);
    }
  }
  int status = 0;
  while (::wait(&status) > 0) EXPECT_EQ(status, 0);
  for (int i = 0; i < kChildren; ++i) {
    const auto key = RegistryKey::Open(RegistryScope::CurrentUser, "Race\\C" + std::to_string(i), RegistryAccess::Read);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->ValueNames().size(), static_cast<std::size_t>(kWrites));
  }
}

}  // namespace
}  // namespace korvane::win
