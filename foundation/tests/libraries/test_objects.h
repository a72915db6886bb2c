#pragma once
// The objects the test libraries hand out, as the loader tests see them.
#include <memory>
#include <string>

#include "foundation/core/interface.h"

namespace korvane {

// Stand-ins for the system object and the settings store: the loaders only
// hand them through.
class IQelSys : public IInterface {};
class IDataRegistry : public IInterface {};

class IQelEmployeeData : public IInterface {
 public:
  virtual std::string Key() const = 0;
  virtual const IInterface* Other() const = 0;
};

class IQelDBExec : public IInterface {
 public:
  virtual const IQelSys* System() const = 0;
};

class ITaskInterfaceEntry : public IInterface {
 public:
  virtual const IInterface* Task() const = 0;
  virtual const IDataRegistry* Registry() const = 0;
};

}  // namespace korvane
