#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/interface.h"

namespace korvane {

class IQelSys;
class IDataRegistry;

/// What the process and task bindings of the library loaders ask of the system
/// object and of its settings store, and no more. The system library provides
/// it over its IQelSys; the bindings hand the system object and the settings
/// store themselves through to the outside libraries untouched.
class KORVANE_API IQelSysServices : public IInterface {
 public:
  ~IQelSysServices() override;

  /// The system object itself.
  virtual std::shared_ptr<IQelSys> GetSystem() = 0;
  /// The settings store of the system object's connection.
  virtual std::shared_ptr<IDataRegistry> GetDataRegistry() = 0;
  /// Writes the text to the event log, stamped with the two codes and the three
  /// numbers; returns 1.
  virtual std::int32_t AddEvent(std::int32_t code1, std::int32_t code2, const std::string& text, std::int32_t value1,
                                std::int32_t value2, std::int32_t value3) = 0;
  /// The rights value of the logged-on user's user data object.
  virtual std::uint32_t GetQelUserRights() = 0;

  // Key operations on the settings store above.
  /// Handle of the existing key at path below parent (0 is the root); -1 when
  /// it cannot be opened.
  virtual std::int32_t OpenKey(std::int32_t parent, const std::string& path) = 0;
  /// The names of the key's sub-keys in enumeration order; false on failure.
  virtual bool EnumKeys(std::int32_t key, std::vector<std::string>& names) = 0;
  virtual bool CloseKey(std::int32_t key) = 0;
};

}  // namespace korvane
