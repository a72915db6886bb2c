// Records, bags and subtree reads of the data registry.
#include "settings/cdata_registry_internal.h"

namespace korvane {

RegBool CDataRegistry::WriteRecord(HDKEY, const void*, const std::shared_ptr<IDataRegistryStructure>&) {
  return Guard([&] { return Fail(HDERR_NOT_SUPPORTED); });
}
RegBool CDataRegistry::ReadStructure(HDKEY, void*, std::uint32_t, const std::shared_ptr<IDataRegistryStructure>&) {
  return Guard([&] { return Fail(HDERR_NOT_SUPPORTED); });
}
RegBool CDataRegistry::GetStructureInterface(std::shared_ptr<IDataRegistryStructure>&) {
  return Guard([&] { return Fail(HDERR_NOT_SUPPORTED); });
}
RegBool CDataRegistry::DuplicateKeyEx(HDKEY, const std::shared_ptr<IInterface>&, std::int32_t) {
  return Guard([&] { return Fail(HDERR_NOT_SUPPORTED); });
}
RegBool CDataRegistry::CreateMultiValue(const void*, std::uint32_t, std::shared_ptr<IDataRegistryMultiValue>&) {
  return Guard([&] { return Fail(HDERR_NOT_SUPPORTED); });
}
RegBool CDataRegistry::ReadMultiValue(HDKEY, std::string_view, std::shared_ptr<IDataRegistryMultiValue>&) {
  return Guard([&] { return Fail(HDERR_NOT_SUPPORTED); });
}
RegBool CDataRegistry::WriteMultiValue(HDKEY, std::string_view, const std::shared_ptr<IDataRegistryMultiValue>&) {
  return Guard([&] { return Fail(HDERR_NOT_SUPPORTED); });
}
RegBool CDataRegistry::WriteMultiValue2(HDKEY, std::string_view, const std::shared_ptr<IInterface>&) {
  return Guard([&] { return Fail(HDERR_NOT_SUPPORTED); });
}
RegBool CDataRegistry::ReadKey(HDKEY, std::string_view, std::shared_ptr<IDataRegistryMultiValue>&) {
  return Guard([&] { return Fail(HDERR_NOT_SUPPORTED); });
}
RegBool CDataRegistry::WriteKey(HDKEY, const void*, const void*) {
  return Guard([&] { return Fail(HDERR_NOT_SUPPORTED); });
}

}  // namespace korvane
