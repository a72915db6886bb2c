#include "platform/ado/parameter.h"

#include <utility>

#include "foundation/core/format.h"
#include "foundation/text/text.h"
#include "platform/ado/command.h"
#include "platform/ado/connection.h"
#include "platform/ado/engine.h"
#include "platform/ado/error.h"
#include "platform/ado/guard.h"

namespace korvane::ado {

namespace {

[[noreturn]] void ParameterNotFound() {
  throw EOleException("Item cannot be found in the collection corresponding to the requested name or ordinal.",
                      kErrItemNotFound);
}

std::string_view ParameterNameWithoutAt(std::string_view name) {
  if (!name.empty() && name.front() == '@') name.remove_prefix(1);
  return name;
}

}  // namespace

Parameter::Parameter(std::string name, DataTypeEnum type, ParameterDirectionEnum direction, long size, Variant value)
    : name_(std::move(name)), type_(type), direction_(direction), size_(size), value_(std::move(value)) {}

Parameter::~Parameter() = default;

Variant Parameter::CoercedValue() const {
  if (value_.IsEmptyOrNull()) return value_;
  switch (type_) {
    case adSmallInt:
      return Variant(value_.AsSmallInt());
    case adInteger:
      return Variant(value_.AsInteger());
    case adBigInt:
      return Variant(value_.AsInt64());
    case adUnsignedTinyInt:
      return Variant(value_.AsByte());
    case adTinyInt: {
      const std::int64_t v = value_.AsInt64();
      if (v < -128 || v > 127)
        throw EConvertError(
            Format("Overflow while converting variant of type (%s) into type (ShortInt)", VarTypeName(value_.Type())));
      return Variant(static_cast<std::int16_t>(v));
    }
    case adSingle:
      return Variant(value_.AsSingle());
    case adDouble:
    case adDecimal:
    case adNumeric:
      return Variant(value_.AsDouble());
    case adCurrency:
      return Variant(value_.AsCurrency());
    case adBoolean:
      return Variant(value_.AsBoolean());
    case adDate:
    case adDBDate:
    case adDBTime:
    case adDBTimeStamp:
      return Variant::FromDate(value_.AsDate());
    case adBSTR:
    case adChar:
    case adWChar:
    case adVarChar:
    case adLongVarChar:
    case adVarWChar:
    case adLongVarWChar:
      return Variant(value_.AsString());
    case adBinary:
    case adVarBinary:
    case adLongVarBinary:
      return Variant::FromBytes(value_.AsBytes());
    default:
      return value_;
  }
}

Parameters::Parameters(Command* owner) : owner_(owner) {}
Parameters::~Parameters() = default;

void Parameters::Append(std::shared_ptr<Parameter> parameter) {
  if (!parameter)
    throw EOleException(
        "Arguments are of the wrong type, are out of acceptable range, or are in conflict with one "
        "another.",
        kErrInvalidArgument);
  items_.push_back(std::move(parameter));
}

Parameter& Parameters::Item(long index) const {
  if (index < 0 || index >= Count()) ParameterNotFound();
  return *items_[static_cast<size_t>(index)];
}

Parameter& Parameters::Item(std::string_view name) const {
  for (const auto& item : items_)
    if (AsciiSameText(ParameterNameWithoutAt(item->Name()), ParameterNameWithoutAt(name))) return *item;
  ParameterNotFound();
}

void Parameters::Delete(long index) {
  if (index < 0 || index >= Count()) ParameterNotFound();
  items_.erase(items_.begin() + index);
}

void Parameters::Refresh() {
  const auto& connection = owner_->ActiveConnection();
  if (!connection || connection->State() != adStateOpen)
    throw EOleException(
        "The connection cannot be used to perform this operation. It is either closed or invalid in this context.",
        kErrInvalidConnection);
  if (owner_->CommandType() != adCmdStoredProc) return;
  const auto described = detail::Guarded(&connection->Errors(),
                                         [&] { return connection->Engine().DescribeProcedure(owner_->CommandText()); });
  items_.clear();
  items_.push_back(std::make_shared<Parameter>("@RETURN_VALUE", adInteger, adParamReturnValue, 4));
  for (const auto& p : described) items_.push_back(std::make_shared<Parameter>(p.Name, p.Type, p.Direction, p.Size));
}

}  // namespace korvane::ado
