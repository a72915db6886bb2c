#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/api.h"
#include "foundation/core/variant.h"
#include "platform/ado/ado_types.h"

namespace korvane::ado {

class Command;

/// One parameter of a command: positional, typed with an ADO data type, with a
/// direction. A return-value parameter receives the procedure's RETURN value,
/// output parameters receive the procedure's OUTPUT values after Execute.
class KORVANE_API Parameter {
 public:
  Parameter(std::string name = {}, DataTypeEnum type = adEmpty, ParameterDirectionEnum direction = adParamInput,
            long size = 0, Variant value = {});
  ~Parameter();

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  DataTypeEnum Type() const { return type_; }
  void SetType(DataTypeEnum type) { type_ = type; }
  ParameterDirectionEnum Direction() const { return direction_; }
  void SetDirection(ParameterDirectionEnum direction) { direction_ = direction; }
  long Size() const { return size_; }
  void SetSize(long size) { size_ = size; }
  const Variant& Value() const { return value_; }
  void SetValue(Variant value) { value_ = std::move(value); }

  /// The value as the parameter's type sends it: a text for character types,
  /// a date for date types, a number for numeric types; Null stays Null.
  /// Raises EConvertError when the value does not fit the type.
  Variant CoercedValue() const;

 private:
  std::string name_;
  DataTypeEnum type_;
  ParameterDirectionEnum direction_;
  long size_;
  Variant value_;
};

/// The parameters of a command, in the order they bind.
class KORVANE_API Parameters {
 public:
  explicit Parameters(Command* owner);
  ~Parameters();
  Parameters(const Parameters&) = delete;
  Parameters& operator=(const Parameters&) = delete;

  long Count() const { return static_cast<long>(items_.size()); }
  void Append(std::shared_ptr<Parameter> parameter);
  /// Raises EOleException (item not found) for an index outside 0..Count-1.
  Parameter& Item(long index) const;
  /// By name without case; "@x" and "x" name the same parameter.
  Parameter& Item(std::string_view name) const;
  void Delete(long index);
  void Clear() { items_.clear(); }
  /// Fills the list from the stored procedure named by the command's text:
  /// the return value first, then the procedure's parameters in order.
  void Refresh();

 private:
  Command* owner_;
  std::vector<std::shared_ptr<Parameter>> items_;
};

}  // namespace korvane::ado
