#pragma once
#include <string>

// What the worksheet reads of an auxiliary-data capture field's definition
// (the self-service set-up owns the definitions themselves).

namespace korvane {

class IQelAuxDataFieldDef {
 public:
  virtual ~IQelAuxDataFieldDef() = default;
  virtual std::string GetCaption() const = 0;
  virtual std::string GetFieldname() const = 0;
};

}  // namespace korvane
