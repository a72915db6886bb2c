// Every factory the library loaders bind, with just enough behaviour to show
// that arguments and results pass through the binding unchanged.
#include <memory>
#include <string>

#include "foundation/core/exception.h"
#include "foundation/loaders/library_loaders.h"
#include "foundation/tests/libraries/test_objects.h"

namespace korvane {
namespace {

class TestEmployee final : public IQelEmployeeData {
 public:
  TestEmployee(std::string key, std::shared_ptr<IInterface> other) : key_(std::move(key)), other_(std::move(other)) {}
  std::string Key() const override { return key_; }
  const IInterface* Other() const override { return other_.get(); }

 private:
  std::string key_;
  std::shared_ptr<IInterface> other_;
};

class TestExec final : public IQelDBExec {
 public:
  explicit TestExec(std::shared_ptr<IQelSys> system) : system_(std::move(system)) {}
  const IQelSys* System() const override { return system_.get(); }

 private:
  std::shared_ptr<IQelSys> system_;
};

// Loads a definition whose id has a nonzero first field, when asked with
// flags 0x11; grants the rights of the id's second field.
class TestProcess final : public IQelProcess {
 public:
  bool LoadDefinition(const Guid& id, std::uint32_t flags) override {
    id_ = id;
    return flags == 0x11 && id.Data1 != 0;
  }
  std::uint32_t GetPermissions(std::uint32_t userRights) override { return id_.Data2 & userRights; }

 private:
  Guid id_;
};

class TestTaskEntry final : public ITaskInterfaceEntry {
 public:
  TestTaskEntry(std::shared_ptr<IInterface> task, std::shared_ptr<IDataRegistry> registry)
      : task_(std::move(task)), registry_(std::move(registry)) {}
  const IInterface* Task() const override { return task_.get(); }
  const IDataRegistry* Registry() const override { return registry_.get(); }

 private:
  std::shared_ptr<IInterface> task_;
  std::shared_ptr<IDataRegistry> registry_;
};

}  // namespace
}  // namespace korvane

using namespace korvane;

extern "C" {

KORVANE_API bool GetQelEmployeeDataObj(const std::string& key, const std::shared_ptr<IQelSys>&,
                                       const std::shared_ptr<IInterface>& other,
                                       std::shared_ptr<IQelEmployeeData>& object) {
  if (key == "missing") throw Exception("GetQelEmployeeDataObj [Employee not found]");
  object = std::make_shared<TestEmployee>(key, other);
  return true;
}

KORVANE_API bool GetQelDBExecObj(const std::shared_ptr<IQelSys>& system, std::shared_ptr<IQelDBExec>& object) {
  object = std::make_shared<TestExec>(system);
  return true;
}

KORVANE_API void GetProcessInterface(std::shared_ptr<IQelProcess>& process, const std::shared_ptr<IDataRegistry>&,
                                     const std::shared_ptr<IQelSys>&) {
  process = std::make_shared<TestProcess>();
}

KORVANE_API void GetTaskInterfaceID() {}
KORVANE_API void GetTaskInterfaceEntry(std::shared_ptr<ITaskInterfaceEntry>& entry,
                                       const std::shared_ptr<IInterface>& task,
                                       const std::shared_ptr<IDataRegistry>& registry,
                                       const std::shared_ptr<IQelSys>&) {
  entry = std::make_shared<TestTaskEntry>(task, registry);
}
KORVANE_API void CreateTaskInterface() {}
KORVANE_API void CreateTaskInterfaceEx() {}
KORVANE_API void CreateGenericTaskInterface() {}
KORVANE_API void PromptForTask() {}
}
