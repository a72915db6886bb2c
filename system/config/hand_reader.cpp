// A hand reader's unit properties beyond their plain entries: the access
// codes that default to the installation's settings, and the decision menu,
// a byte array of whatever size the bag holds (1024 bytes of 0xFF when it
// holds none).
#include "system/config/hand_reader_classes.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/core/variant.h"
#include "platform/registry/registry_store.h"

namespace korvane {

namespace {

constexpr const char* kDecisionMenuKey = "DecisionMenu";
constexpr std::size_t kDefaultMenuSize = 1024;

/// The installation key whose values "Password1" .. "Password5" replace the
/// built-in access codes below.
constexpr const char* kAccessCodeSettings = "SOFTWARE\\Korvane\\HandReader";
constexpr const char* kBuiltInAccessCodes[] = {"11", "22", "33", "44", "55"};

std::string AccessCodeDefault(int number) {
  const std::string name = "Password" + std::to_string(number);
  const auto configured = win::MachineRegistry::ReadString(kAccessCodeSettings, name);
  return configured ? *configured : kBuiltInAccessCodes[number - 1];
}

bool HoldsText(IDataRegistryMultiValue& bag, const std::string& name) {
  std::uint8_t type = 0;
  std::uint32_t size = 0;
  return bag.QueryInfoValue(name, &type, &size) && type == HD_SZ;
}

}  // namespace

void TQelHGUUnitProperties::AfterLoad(const std::shared_ptr<IDataRegistryMultiValue>& bag) {
  // A switch, not a table of member pointers: the sanitizer build misreads
  // calls through those as uninitialised.
  const auto setPassword = [this](int n, std::string_view code) {
    switch (n) {
      case 1: SetPassword1(code); break;
      case 2: SetPassword2(code); break;
      case 3: SetPassword3(code); break;
      case 4: SetPassword4(code); break;
      default: SetPassword5(code); break;
    }
  };
  for (int n = 1; n <= 5; ++n) {
    if (!bag || !HoldsText(*bag, "Password" + std::to_string(n))) setPassword(n, AccessCodeDefault(n));
  }

  // Whatever the stored type, the menu takes the reported size in bytes.
  std::uint8_t type = 0;
  std::uint32_t size = 0;
  if (!bag || !bag->QueryInfoValue(kDecisionMenuKey, &type, &size)) {
    decisionMenu_ = Variant::FromBytes(std::vector<std::uint8_t>(kDefaultMenuSize, 0xFF));
    return;
  }
  std::vector<std::uint8_t> bytes(size);
  std::uint32_t got = 0;
  if (size > 0) bag->ReadBinary(kDecisionMenuKey, nullptr, 0, bytes.data(), size, &got);
  decisionMenu_ = size > 0 ? Variant::FromBytes(std::move(bytes)) : Variant();
}

void TQelHGUUnitProperties::AfterStore(IDataRegistryMultiValue& bag) const {
  // A menu without bytes is left out; the next load gives the default again.
  if (decisionMenu_.Type() != VarType::ByteArray) return;
  const std::vector<std::uint8_t> bytes = decisionMenu_.AsBytes();
  if (bytes.empty()) return;
  if (!bag.WriteBinary(kDecisionMenuKey, bytes.data(), static_cast<std::uint32_t>(bytes.size())))
    bag.DeleteValue(kDecisionMenuKey);
}

void TQelHGUUnitProperties::GetDecisionMenu(Variant& menu) { menu = decisionMenu_; }

void TQelHGUUnitProperties::SetDecisionMenu(const Variant& menu) { decisionMenu_ = menu; }

std::int32_t TQelHGUUnitProperties::GetDecisionMenuBytes(std::uint8_t* buffer, std::int32_t capacity) {
  if (decisionMenu_.Type() != VarType::ByteArray)
    throw EConvertError(Format("Could not convert variant of type (%s) into type (%s)",
                               VarTypeName(decisionMenu_.Type()), VarTypeName(VarType::ByteArray)));
  const std::vector<std::uint8_t> bytes = decisionMenu_.AsBytes();
  if (buffer && capacity > 0)
    std::memcpy(buffer, bytes.data(), std::min(bytes.size(), static_cast<std::size_t>(capacity)));
  return static_cast<std::int32_t>(bytes.size());
}

void TQelHGUUnitProperties::SetDecisionMenuBytes(const std::uint8_t* buffer, std::int32_t length) {
  if (!buffer || length <= 0) {
    decisionMenu_ = Variant();
    return;
  }
  decisionMenu_ = Variant::FromBytes(std::vector<std::uint8_t>(buffer, buffer + length));
}

std::int32_t TQelHGUUnitProperties::GetDecisionMenuSize() {
  return decisionMenu_.Type() == VarType::ByteArray ? static_cast<std::int32_t>(decisionMenu_.AsBytes().size()) : 0;
}

}  // namespace korvane
