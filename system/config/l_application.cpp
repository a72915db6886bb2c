// An L-Application terminal's settings beyond their plain entries: the
// twelve quick workgroup transfers of a function key, the Wiegand pattern a
// known platform implies, and the unit's free name-value pairs.
#include "system/config/l_application_classes.h"

#include <array>
#include <cstring>
#include <string>

#include "foundation/core/exception.h"
#include "foundation/text/text.h"
#include "settings/data_enumerator.h"

namespace korvane {

namespace {

constexpr int kQuickTransfers = 12;
constexpr const char* kNameValueKey = "NameValue";
constexpr std::uint32_t kMaxPairNameBytes = 128;
constexpr std::uint32_t kPairValueBuffer = 4097;

/// The entry indexes of the quick transfers' prompts and workgroups, slot 1 first.
struct QuickTransferEntries {
  std::array<std::uint32_t, kQuickTransfers> prompt{};
  std::array<std::uint32_t, kQuickTransfers> workgroup{};
};

const QuickTransferEntries& QuickTransferIndexes() {
  static const QuickTransferEntries entries = [] {
    QuickTransferEntries found;
    const config::ClassInfo& info = config::classes::kLUAAPPFKeySequenceClass;
    for (int slot = 1; slot <= kQuickTransfers; ++slot) {
      const std::string prompt = "QuickWGTransfers_Prompt_" + std::to_string(slot);
      const std::string workgroup = "QuickWGTransfers_WG_" + std::to_string(slot);
      for (std::uint32_t i = 0; i < info.entryCount; ++i) {
        if (prompt == info.entries[i].key) found.prompt[static_cast<std::size_t>(slot - 1)] = i;
        if (workgroup == info.entries[i].key) found.workgroup[static_cast<std::size_t>(slot - 1)] = i;
      }
    }
    return found;
  }();
  return entries;
}

/// The slot's position 0..11; any index outside 1..12 raises naming the operation.
std::size_t QuickTransferSlot(std::int32_t index, const char* operation) {
  if (index < 1 || index > kQuickTransfers)
    throw ERangeError(std::string("Index out of range in TQelLUAAPPFKeySequence.") + operation);
  return static_cast<std::size_t>(index - 1);
}

std::string TrimmedBlanks(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

std::string TQelLUAAPPFKeySequence::GetQuickWGTransferPrompt(std::int32_t index) {
  return state_.Text(QuickTransferIndexes().prompt[QuickTransferSlot(index, "GetQuickWGTransferPrompt")]);
}

void TQelLUAAPPFKeySequence::SetQuickWGTransferPrompt(std::int32_t index, std::string_view prompt) {
  state_.SetText(QuickTransferIndexes().prompt[QuickTransferSlot(index, "SetQuickWGTransferPrompt")], prompt);
}

TWorkgroupLevels TQelLUAAPPFKeySequence::GetQuickWGTransferWG(std::int32_t index) {
  return state_.Workgroup(QuickTransferIndexes().workgroup[QuickTransferSlot(index, "GetQuickWGTransferWG")]);
}

void TQelLUAAPPFKeySequence::SetQuickWGTransferWG(std::int32_t index, const TWorkgroupLevels& workgroup) {
  state_.SetWorkgroup(QuickTransferIndexes().workgroup[QuickTransferSlot(index, "SetQuickWGTransferWG")], workgroup);
}

void TQelLUAAPPProperties::AfterLoad(const std::shared_ptr<IDataRegistryMultiValue>& bag) {
  if (GetwiegandBits().empty()) {
    const std::string platform = AsciiUpperCase(GetPlatform());
    if (platform == "CX20") SetwiegandBits("PSSSSSSSSEEEEEEEEEEEEEEEEP");
    else if (platform == "ZEM300") SetwiegandBits(std::string(32, 'E'));
  }

  // Only text values come in, in the bag's order of names.
  nameValues_.clear();
  std::shared_ptr<IDataRegistryMultiValue> pairs;
  if (!bag || !bag->ReadMultiValue(kNameValueKey, pairs) || !pairs) return;
  std::shared_ptr<IDataRegistryEnumerator> names;
  if (!pairs->EnumValues(names) || !names) return;
  std::array<char, kMaxPairNameBytes + 1> name{};
  for (std::uint32_t k = 0; k < names->GetCount(); ++k) {
    if (!names->GetName(k, name.data(), static_cast<std::uint32_t>(name.size()))) continue;
    std::uint8_t type = 0;
    std::uint32_t size = 0;
    if (!pairs->QueryInfoValue(name.data(), &type, &size) || type != HD_SZ) continue;
    std::string value;
    if (pairs->ReadString(name.data(), "", kPairValueBuffer, value)) nameValues_.emplace_back(name.data(), value);
  }
}

void TQelLUAAPPProperties::AfterStore(IDataRegistryMultiValue& bag) const {
  if (nameValues_.empty()) return;
  const auto pairs = config::NewBag();
  for (const auto& [name, value] : nameValues_) {
    if (TrimmedBlanks(name).empty()) continue;
    if (!pairs->WriteString(name, value)) throw Exception("Writing \"" + name + "\" failed");
  }
  if (!bag.WriteMultiValue(kNameValueKey, pairs)) throw Exception("Writing \"NameValue\" failed");
}

std::int32_t TQelLUAAPPProperties::GetNameValueCount() { return static_cast<std::int32_t>(nameValues_.size()); }

// Answers false even for a pair it hands out; callers look at the outputs.
bool TQelLUAAPPProperties::GetNameValue(std::int32_t index, std::string& name, std::string& value) {
  name.clear();
  value.clear();
  if (index >= 0 && index < GetNameValueCount()) {
    name = nameValues_[static_cast<std::size_t>(index)].first;
    value = nameValues_[static_cast<std::size_t>(index)].second;
  }
  return false;
}

// Answers 0 whether or not the pair changed.
std::int32_t TQelLUAAPPProperties::SetNameValue(std::int32_t index, std::string_view name, std::string_view value) {
  const std::string trimmed = TrimmedBlanks(name);
  if (index >= 0 && index < GetNameValueCount() && !trimmed.empty())
    nameValues_[static_cast<std::size_t>(index)] = {trimmed, std::string(value)};
  return 0;
}

void TQelLUAAPPProperties::AddNameValue(std::string_view name, std::string_view value) {
  nameValues_.emplace_back(std::string(name), std::string(value));
}

void TQelLUAAPPProperties::ClearNameValues() { nameValues_.clear(); }

}  // namespace korvane
