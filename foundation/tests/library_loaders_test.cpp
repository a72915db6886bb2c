#include "foundation/loaders/library_loaders.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "foundation/core/exception.h"
#include "foundation/loaders/qelsys_services.h"
#include "foundation/tests/library_test_support.h"
#include "foundation/tests/libraries/test_objects.h"

namespace korvane {
namespace {

using testing::IsLoaded;
using testing::kFactoriesLibrary;
using testing::kPlainEntriesLibrary;
using testing::LibraryDirectory;

TEST(NameBoundEntry, BindsOnceEvenWhenFirstCalledFromManyThreads) {
  LibraryDirectory directory;
  directory.Install(kFactoriesLibrary, "KorTestBindOnce");
  NameBoundEntry entry("KorTestBindOnce", "GetQelDBExecObj");
  std::vector<void*> seen(8);
  std::vector<std::thread> threads;
  for (auto& slot : seen) threads.emplace_back([&entry, &slot] { slot = entry.Get(); });
  for (auto& t : threads) t.join();
  ASSERT_NE(seen[0], nullptr);
  for (void* address : seen) EXPECT_EQ(address, seen[0]);
  EXPECT_EQ(entry.Get(), seen[0]);
  EXPECT_EQ(directory.Searches(), 1u);
}

TEST(NameBoundEntry, RemembersALibraryWithoutTheEntryAndKeepsItLoaded) {
  LibraryDirectory directory;
  const std::string path = directory.Install(kPlainEntriesLibrary, "KorTestNoFactory");
  NameBoundEntry entry("KorTestNoFactory", "GetQelDBExecObj");
  EXPECT_EQ(entry.Get(), nullptr);
  EXPECT_EQ(entry.Get(), nullptr);
  EXPECT_EQ(directory.Searches(), 1u);
  EXPECT_TRUE(IsLoaded(path));
}

TEST(GetQelEmployeeDataObj, AnAbsentLibraryGivesFalseForGoodWithoutLoadingAgain) {
  LibraryDirectory directory;
  auto stale = std::make_shared<IQelEmployeeData*>(nullptr);
  std::shared_ptr<IQelEmployeeData> employee(stale, nullptr);  // an out argument that holds something
  EXPECT_FALSE(GetQelEmployeeDataObj("*", nullptr, nullptr, employee));
  EXPECT_EQ(employee.use_count(), 0) << "the out argument is cleared";

  directory.Install(kFactoriesLibrary, "QelEmp");
  EXPECT_FALSE(GetQelEmployeeDataObj("*", nullptr, nullptr, employee));
  EXPECT_FALSE(employee);
  EXPECT_EQ(directory.Searches(), 1u);
}

TEST(GetQelDBExecObj, BindsOnceAndPassesArgumentsAndResultsThrough) {
  LibraryDirectory directory;
  directory.Install(kFactoriesLibrary, "QelDBExe");
  auto system = std::make_shared<IQelSys>();
  for (int call = 0; call < 3; ++call) {
    SCOPED_TRACE(call);
    std::shared_ptr<IQelDBExec> exec;
    ASSERT_TRUE(GetQelDBExecObj(system, exec));
    ASSERT_TRUE(exec);
    EXPECT_EQ(exec->System(), system.get());
  }
  EXPECT_EQ(directory.Searches(), 1u);
}

// A system object with a settings store held in memory: key path -> sub-key names.
class FakeSystem final : public IQelSysServices {
 public:
  std::map<std::string, std::vector<std::string>> keys;
  std::uint32_t rights = 0xFFFFFFFF;
  std::vector<std::string> events;
  std::vector<std::int32_t> openKeys;
  std::shared_ptr<IQelSys> system = std::make_shared<IQelSys>();
  std::shared_ptr<IDataRegistry> registry = std::make_shared<IDataRegistry>();

  std::shared_ptr<IQelSys> GetSystem() override { return system; }
  std::shared_ptr<IDataRegistry> GetDataRegistry() override { return registry; }
  std::int32_t AddEvent(std::int32_t code1, std::int32_t code2, const std::string& text, std::int32_t a,
                        std::int32_t b, std::int32_t c) override {
    events.push_back(std::to_string(code1) + " " + std::to_string(code2) + " " + std::to_string(a + b + c) + " " +
                     text);
    return 1;
  }
  std::uint32_t GetQelUserRights() override { return rights; }
  std::int32_t OpenKey(std::int32_t parent, const std::string& path) override {
    if (parent != 0 || !keys.contains(path)) return -1;
    openKeys.push_back(static_cast<std::int32_t>(openKeys.size() + 1));
    paths_[openKeys.back()] = path;
    return openKeys.back();
  }
  bool EnumKeys(std::int32_t key, std::vector<std::string>& names) override {
    names = keys.at(paths_.at(key));
    return true;
  }
  bool CloseKey(std::int32_t key) override {
    std::erase(openKeys, key);
    return true;
  }

 private:
  std::map<std::int32_t, std::string> paths_;
};

TEST(ProcessLibrary, IsRetriedUntilPresentAndListsThePermittedProcesses) {
  LibraryDirectory directory;
  auto system = std::make_shared<FakeSystem>();
  system->keys["Korvane\\System\\Processes"] = {
      "{00000001-0008-0000-0000-000000000000}",  // permits 8
      "not a guid",
      "{00000002-0001-0000-0000-000000000000}",  // permits 1 only
      "{00000000-0008-0000-0000-000000000000}",  // definition does not load
      "{00000003-000C-0000-0000-000000000000}",  // permits 8 and 4
  };
  TPROCESSARRAY processes{nullptr};

  std::shared_ptr<IQelProcess> process;
  BindProcessInterface(process, nullptr, nullptr);
  EXPECT_FALSE(process);
  EXPECT_TRUE(ListSystemProcesses(system, processes, 8)) << "the key opened";
  EXPECT_TRUE(processes.empty()) << "without the library no process is listed";

  const std::string withoutEntry = directory.Install(kPlainEntriesLibrary, "QelProcs");
  BindProcessInterface(process, nullptr, nullptr);
  EXPECT_FALSE(process);
  EXPECT_FALSE(IsLoaded(withoutEntry)) << "a library without the entry is unloaded again";
  std::filesystem::remove(withoutEntry);

  directory.Install(kFactoriesLibrary, "QelProcs");
  BindProcessInterface(process, nullptr, nullptr);
  EXPECT_TRUE(process);

  ASSERT_TRUE(ListSystemProcesses(system, processes, 8));
  ASSERT_EQ(processes.size(), 2u);
  EXPECT_EQ(processes[0]->GetPermissions(0xFF), 8u);
  EXPECT_EQ(processes[1]->GetPermissions(0xFF), 12u);
  EXPECT_TRUE(system->openKeys.empty()) << "the key is closed again";

  system->rights = 4;  // the user's rights limit what a process grants
  ASSERT_TRUE(ListSystemProcesses(system, processes, 8));
  EXPECT_TRUE(processes.empty());

  system->keys.clear();
  EXPECT_FALSE(ListSystemProcesses(system, processes, 8));
  EXPECT_FALSE(ListSystemProcesses(nullptr, processes, 8));
}

TEST(TaskLibrary, RaisesAndLogsEachFailureAndTriesAgainNextTime) {
  LibraryDirectory directory;
  FakeSystem system;

  try {
    BindTaskLibrary(&system);
    FAIL() << "no tasks library to bind";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message().rfind("1 libQelTasks.so: not found", 0), 0u) << e.Message();
    ASSERT_EQ(system.events.size(), 1u);
    EXPECT_EQ(system.events[0], "2 0 0 " + e.Message().substr(2));
  }

  const std::string partial = directory.Install(kPlainEntriesLibrary, "QelTasks");
  try {
    BindTaskLibrary(nullptr);
    FAIL() << "the library lacks PromptForTask";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message().rfind("3 ", 0), 0u) << e.Message();
    EXPECT_NE(e.Message().find("PromptForTask"), std::string::npos) << e.Message();
  }
  EXPECT_FALSE(IsLoaded(partial)) << "a library without every entry is unloaded again";
  EXPECT_EQ(system.events.size(), 1u) << "no system object, no event";
  std::filesystem::remove(partial);

  directory.Install(kFactoriesLibrary, "QelTasks");
  EXPECT_TRUE(BindTaskLibrary(&system));
  auto task = std::make_shared<IQelSys>();  // any object stands for the task item
  auto services = std::make_shared<FakeSystem>();
  std::shared_ptr<ITaskInterfaceEntry> entry;
  TaskLibraryGetEntry(entry, task, services->registry, services);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->Task(), task.get());
  EXPECT_EQ(entry->Registry(), services->registry.get());
  EXPECT_EQ(directory.Searches(), 3u) << "bound once, then kept";
}

}  // namespace
}  // namespace korvane
