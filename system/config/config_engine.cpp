#include "system/config/config_engine.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>

#include "foundation/codecs/bag_helpers_bytes.h"
#include "database/credential_cipher.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/core/variant.h"
#include "foundation/text/text.h"
#include "foundation/time/datetime.h"
#include "settings/bag_helpers.h"
#include "settings/data_enumerator.h"
#include "settings/multi_value.h"
#include "settings/workgroup_bags.h"

namespace korvane {

IQelConfigObject::~IQelConfigObject() = default;

}  // namespace korvane

namespace korvane::config {

namespace {

/// A variant held in a value slot (only the variant-bytes kind uses it).
struct VariantBox final : IInterface {
  explicit VariantBox(Variant v) : value(std::move(v)) {}
  Variant value;
};

/// The elements of an array entry, held in its value slot.
struct ItemArrayBox final : IInterface {
  std::vector<std::shared_ptr<IQelConfigObject>> items;
};
struct NumberArrayBox final : IInterface {
  std::vector<std::int32_t> numbers;
};

thread_local int nestingDepth = 0;

/// Counts one level of load or store nesting; past kMaxNesting it raises, so
/// neither a hostile bag nor an object that holds itself can recurse without end.
class NestingGuard {
 public:
  NestingGuard(const char* operation, const char* className) {
    if (nestingDepth >= kMaxNesting)
      throw Exception(Format("%s: %s nests deeper than %d levels", operation, className, kMaxNesting));
    ++nestingDepth;
  }
  ~NestingGuard() { --nestingDepth; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
};


// Whether the stored bag of an object of that class is worth writing under a
// not-empty rule: any object that is not a list is; a list only with items.
bool HoldsItems(const char* className, IDataRegistryMultiValue& stored) {
  const ClassRecord* record = FindClass(className);
  const ListInfo* list = record && record->info ? record->info->list : nullptr;
  if (!list) return true;
  BagPtr inlined;
  IDataRegistryMultiValue* holder = &stored;
  if (list->inlineKey) {
    if (!stored.ReadMultiValue(list->inlineKey, inlined) || !inlined) return false;
    holder = inlined.get();
  }
  std::uint32_t count = 0;
  holder->ReadDWORD(list->countKey, 0, count);
  return static_cast<std::int32_t>(count) > 0;
}

// The workgroup of a slot: seven 16-bit numbers kept as 14 bytes of its text.
TWorkgroupLevels UnpackWorkgroup(const std::string& text) {
  TWorkgroupLevels levels{};
  if (text.size() != sizeof levels) return levels;
  std::memcpy(levels.data(), text.data(), sizeof levels);
  return levels;
}

std::string PackWorkgroup(const TWorkgroupLevels& levels) {
  return std::string(reinterpret_cast<const char*>(levels.data()), sizeof levels);
}

std::string GuidValueBytes(const Guid& value) {
  const auto bytes = value.ToBytes();
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::string ItemName(const ListInfo& list, std::int64_t index) {
  return config::ItemName(list.itemPrefix, index, list.itemSuffix);
}

/// The index of a stored item name, or -1: the prefix and suffix as the bag
/// compares names, and a plain decimal number in between (no sign, no
/// leading zero), as the item names are written.
std::int64_t ItemIndexOf(std::string_view prefix, std::string_view suffix, std::string_view name) {
  if (name.size() <= prefix.size() + suffix.size()) return -1;
  if (!AsciiSameText(name.substr(0, prefix.size()), prefix)) return -1;
  if (!AsciiSameText(name.substr(name.size() - suffix.size()), suffix)) return -1;
  const std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  if (digits.size() > 10 || (digits.size() > 1 && digits[0] == '0')) return -1;
  std::int64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

Variant DefaultVariant(const Entry& e) { return Variant(static_cast<std::int32_t>(e.number)); }

}  // namespace

void CheckWrite(IDataRegistryMultiValue& bag, RegBool written, const char* name) {
  if (!written) throw Exception(Format("Writing \"%s\" failed (error %u)", name, bag.GetLastError()));
}

// ---- storage ----

namespace {

enum class Storage : std::uint8_t { Number, Floating, String, Reference };

Storage StorageOf(Kind kind) {
  switch (kind) {
    case Kind::Int32:
    case Kind::Int16:
    case Kind::Byte:
    case Kind::Boolean:
      return Storage::Number;
    case Kind::Double:
    case Kind::Single:
      return Storage::Floating;
    case Kind::Object:
    case Kind::Bag:
    case Kind::VariantBytes:
    case Kind::ItemArray:
    case Kind::NumberArray:
      return Storage::Reference;
    default:
      return Storage::String;
  }
}

std::uint32_t SizeOf(Storage storage) {
  switch (storage) {
    case Storage::Number: return sizeof(std::int64_t);
    case Storage::Floating: return sizeof(double);
    case Storage::String: return sizeof(std::string);
    case Storage::Reference: return sizeof(std::shared_ptr<IInterface>);
  }
  return 0;
}

// Every value takes a multiple of 8 bytes and needs no more than 8-byte
// alignment, so the offsets stay aligned in a block from new[].
static_assert(sizeof(std::string) % 8 == 0 && alignof(std::string) <= 8);
static_assert(sizeof(std::shared_ptr<IInterface>) % 8 == 0 && alignof(std::shared_ptr<IInterface>) <= 8);

/// The offset of each entry's value and, last, the size of the block; made
/// once per class and kept with its table for the life of the program.
const std::uint32_t* LayoutOf(const ClassInfo& info) {
  if (const std::uint32_t* known = info.layout.load(std::memory_order_acquire)) return known;
  auto made = std::make_unique<std::uint32_t[]>(info.entryCount + 1);
  std::uint32_t at = 0;
  for (std::uint32_t i = 0; i < info.entryCount; ++i) {
    made[i] = at;
    at += SizeOf(StorageOf(info.entries[i].kind));
  }
  made[info.entryCount] = at;
  const std::uint32_t* expected = nullptr;
  if (info.layout.compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel)) return made.release();
  return expected;  // another thread was first
}

}  // namespace

State::State(const ClassInfo& info) : info_(&info), layout_(LayoutOf(info)) {
  if (const std::uint32_t size = layout_[info.entryCount]) {
    owned_ = std::make_unique<std::byte[]>(size);
    storage_ = owned_.get();
  }
  Construct();
}

State::State(const ClassInfo& info, std::byte* block, std::size_t size)
    : info_(&info), layout_(LayoutOf(info)), storage_(block) {
  if (size != layout_[info.entryCount])
    throw Exception(Format("%s: a block of %zu bytes for values of %u bytes", info.name, size, layout_[info.entryCount]));
  Construct();
}

void State::Construct() {
  for (std::uint32_t i = 0; i < info_->entryCount; ++i) {
    std::byte* at = storage_ + layout_[i];
    switch (StorageOf(info_->entries[i].kind)) {
      case Storage::Number: new (at) std::int64_t(0); break;
      case Storage::Floating: new (at) double(0); break;
      case Storage::String: new (at) std::string(); break;
      case Storage::Reference: new (at) std::shared_ptr<IInterface>(); break;
    }
    // An array is never null, so its elements can be handed out by reference.
    if (info_->entries[i].kind == Kind::ItemArray) Reference(i) = std::make_shared<ItemArrayBox>();
    if (info_->entries[i].kind == Kind::NumberArray) Reference(i) = std::make_shared<NumberArrayBox>();
  }
}

State::~State() {
  for (std::uint32_t i = 0; i < info_->entryCount; ++i) {
    switch (StorageOf(info_->entries[i].kind)) {
      case Storage::String: String(i).~basic_string(); break;
      case Storage::Reference: Reference(i).~shared_ptr(); break;
      default: break;
    }
  }
}

std::int64_t& State::Number(std::uint32_t i) const {
  return *std::launder(reinterpret_cast<std::int64_t*>(storage_ + layout_[i]));
}
double& State::Floating(std::uint32_t i) const {
  return *std::launder(reinterpret_cast<double*>(storage_ + layout_[i]));
}
std::string& State::String(std::uint32_t i) const {
  return *std::launder(reinterpret_cast<std::string*>(storage_ + layout_[i]));
}
std::shared_ptr<IInterface>& State::Reference(std::uint32_t i) const {
  return *std::launder(reinterpret_cast<std::shared_ptr<IInterface>*>(storage_ + layout_[i]));
}

bool State::IsBlank(std::uint32_t i) const {
  switch (StorageOf(info_->entries[i].kind)) {
    case Storage::Number: return Number(i) == 0;
    case Storage::Floating: return Floating(i) == 0;
    case Storage::String: return String(i).empty();
    case Storage::Reference: return Reference(i) == nullptr;
  }
  return true;
}

// ---- loading ----

void State::Load(const BagPtr& given) {
  NestingGuard guard("PopulateFromMultiValue", info_->name);
  try {
    const BagPtr bag = given ? given : NewBag();
    const ListInfo* list = info_->list;
    if (list && list->ownEntriesFirst) LoadEntries(bag);
    if (list) LoadItems(bag);
    if (!list || !list->ownEntriesFirst) LoadEntries(bag);
  } catch (...) {
    if (info_->loadWrap) RaiseChained(info_->loadWrap);
    throw;
  }
}

void State::LoadEntries(const BagPtr& bagPtr) {
  IDataRegistryMultiValue& bag = *bagPtr;
  for (std::uint32_t i = 0; i < info_->entryCount; ++i) {
    const Entry& e = info_->entries[i];
    if (e.flags & kTransient) {
      // A working object for the holder's user: a new empty one at every load.
      if (e.kind == Kind::Object) Reference(i) = CreateObject(e.text, nullptr);
      continue;
    }
    switch (e.kind) {
      case Kind::Int32: {
        std::uint32_t v = 0;
        bag.ReadDWORD(e.key, static_cast<std::uint32_t>(e.number), v);
        Number(i) = static_cast<std::int32_t>(v);
        break;
      }
      case Kind::Int16: {
        std::uint16_t v = 0;
        bag.ReadWord(e.key, static_cast<std::uint16_t>(e.number), v);
        Number(i) = static_cast<std::int16_t>(v);
        break;
      }
      case Kind::Byte:
      case Kind::Boolean: {
        std::uint8_t v = 0;
        if (e.kind == Kind::Byte) bag.ReadByte(e.key, static_cast<std::uint8_t>(e.number), v);
        else bag.ReadBoolean(e.key, static_cast<std::uint8_t>(e.number), v);
        Number(i) = v;
        break;
      }
      case Kind::Double: {
        const double fallback = (e.flags & kDefaultNow) ? Now() - e.real : e.real;
        bag.ReadDouble(e.key, fallback, Floating(i));
        break;
      }
      case Kind::Single: {
        float v = 0;
        bag.ReadFloat(e.key, static_cast<float>(e.real), v);
        Floating(i) = v;
        break;
      }
      case Kind::Text:
        bag.ReadString(e.key, e.text, e.size, String(i));
        break;
      case Kind::TextWhole:
        ReadMultiValueString(bagPtr, e.key, e.text, String(i));
        break;
      case Kind::GuidText:
        if (!bag.ReadString(e.key, "", e.size, String(i)))
          String(i) = (e.flags & kDefaultFresh) ? Guid::New().ToString() : std::string(e.text);
        break;
      case Kind::GuidTextWhole: {
        std::uint8_t type = 0;
        std::uint32_t size = 0;
        if (bag.QueryInfoValue(e.key, &type, &size) && type == HD_SZ) ReadMultiValueString(bagPtr, e.key, "", String(i));
        else String(i) = (e.flags & kDefaultFresh) ? Guid::New().ToString() : std::string(e.text);
        break;
      }
      case Kind::SealedText: {
        // A sealed value is opened; one stored plain (older data) is taken as
        // it stands; one that does not open (another key) gives no credential.
        std::string stored;
        ReadMultiValueString(bagPtr, e.key, e.text, stored);
        if (!OpenCredential(stored, String(i))) String(i).clear();
        break;
      }
      case Kind::Binary:
      case Kind::GuidBinary:
      case Kind::WgRecord:
      case Kind::VariantBytes: {
        std::uint8_t type = 0;
        std::uint32_t size = 0;
        const bool stored = bag.QueryInfoValue(e.key, &type, &size) && type == HD_BINARY;
        std::string bytes;
        if (stored) {
          bytes.resize(size);
          std::uint32_t got = 0;
          bag.ReadBinary(e.key, nullptr, 0, bytes.data(), size, &got);
          bytes.resize(std::min(got, size));
        }
        if (e.kind == Kind::Binary) {
          if (stored) String(i) = std::move(bytes);
          else String(i).assign(e.size, static_cast<char>(e.number < 0 ? 0 : e.number));
          if (e.size) String(i).resize(e.size, '\0');
        } else if (e.kind == Kind::GuidBinary) {
          if (stored && bytes.size() == 16) String(i) = std::move(bytes);
          else if (e.flags & kDefaultFresh) String(i) = GuidValueBytes(Guid::New());
          else String(i).assign(16, '\0');
        } else if (e.kind == Kind::WgRecord) {
          TWorkgroupLevels levels{};
          if (stored && bytes.size() == TWorkgroupRecordSize) {
            try {
              const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
              TWorkgroup2WG(DecodeTWorkgroupRecord(std::span(data, bytes.size())), levels);
            } catch (const EConvertError&) {
              levels = {};  // a record that does not decode gives the default, as a mistyped entry does
            }
          }
          String(i) = PackWorkgroup(levels);
        } else {
          Variant value = !stored ? DefaultVariant(e)
                          : bytes.empty() ? Variant::Null()
                                          : BufferToVariantArray(bytes.data(), static_cast<std::int64_t>(bytes.size()));
          Reference(i) = std::make_shared<VariantBox>(std::move(value));
        }
        break;
      }
      case Kind::Object: {
        BagPtr nested;
        bag.ReadMultiValue(e.key, nested);
        Reference(i).reset();
        Reference(i) = (!nested && e.missing) ? e.missing() : CreateObject(e.text, nested);
        break;
      }
      case Kind::Bag: {
        BagPtr nested;
        bag.ReadMultiValue(e.key, nested);
        Reference(i) = nested ? nested : NewBag();
        break;
      }
      case Kind::WgWords: {
        TWorkgroupLevels levels{};
        for (int level = 0; level < WorkgroupLevelCount; ++level) {
          std::uint16_t v = 0;
          bag.ReadWord(std::string(e.key) + std::to_string(level + 1), 0, v);
          levels[static_cast<std::size_t>(level)] = static_cast<std::int16_t>(v);
        }
        String(i) = PackWorkgroup(levels);
        break;
      }
      case Kind::WgBag: {
        BagPtr nested;
        bag.ReadMultiValue(e.key, nested);
        String(i) = PackWorkgroup(WorkgroupFromMultiValue(nested, WorkgroupLevelCount));
        break;
      }
      case Kind::WgText: {
        std::string text;
        bag.ReadString(e.key, "", e.size, text);
        TWorkgroupLevels levels{};
        TextToWorkgroup(text, TWorkgroupLevels{}, levels);
        String(i) = PackWorkgroup(levels);
        break;
      }
      case Kind::ItemArray:
      case Kind::NumberArray:
        LoadArray(i, bag);
        break;
    }
  }
}

void State::LoadArray(std::uint32_t i, IDataRegistryMultiValue& bag) {
  const Entry& e = info_->entries[i];
  const ArrayInfo& array = *e.array;
  const bool items = e.kind == Kind::ItemArray;
  if (items) ItemArray(i).clear();
  else NumberArray(i).clear();
  std::uint32_t raw = 0;
  bag.ReadDWORD(e.key, 0, raw);
  const std::int64_t count = static_cast<std::int32_t>(raw);
  if (count <= 0) return;
  std::vector<std::int64_t> indexes;
  if (array.missing == MissingItem::DefaultItem) {
    if (count > kMaxDefaultItems)
      throw Exception(Format("PopulateFromMultiValue: \"%s\" %lld of %s is above the limit of %lld items", e.key,
                             static_cast<long long>(count), info_->name, static_cast<long long>(kMaxDefaultItems)));
    for (std::int64_t n = 0; n < count; ++n) indexes.push_back(n);
  } else {
    indexes = PresentItemIndexes(bag, array.itemPrefix, array.itemSuffix, count);
  }
  const bool fillMissing = array.missing == MissingItem::DefaultItem;
  for (const std::int64_t n : indexes) {
    const std::string name = config::ItemName(array.itemPrefix, n, array.itemSuffix);
    if (items) {
      BagPtr nested;
      const bool present = bag.ReadMultiValue(name, nested) && nested;
      if (present || fillMissing) ItemArray(i).push_back(CreateObject(array.itemClass, present ? nested : nullptr));
      continue;
    }
    std::uint32_t value = static_cast<std::uint32_t>(array.fill);
    bool present = false;
    if (array.valueKey) {
      BagPtr nested;
      present = bag.ReadMultiValue(name, nested) && nested &&
                nested->ReadDWORD(array.valueKey, static_cast<std::uint32_t>(array.fill), value);
    } else {
      present = bag.ReadDWORD(name, static_cast<std::uint32_t>(array.fill), value);
    }
    if (!present) value = static_cast<std::uint32_t>(array.fill);
    if (present || fillMissing) NumberArray(i).push_back(static_cast<std::int32_t>(value));
  }
}

void State::LoadItems(const BagPtr& owner) {
  const ListInfo& list = *info_->list;
  if (!list.keepOnLoad) items_.clear();
  BagPtr inlined;
  if (list.inlineKey && (!owner->ReadMultiValue(list.inlineKey, inlined) || !inlined)) return;
  IDataRegistryMultiValue& bag = list.inlineKey ? *inlined : *owner;
  std::uint32_t raw = 0;
  bag.ReadDWORD(list.countKey, 0, raw);
  const std::int64_t count = static_cast<std::int32_t>(raw);
  if (count <= 0) return;

  if (list.missing == MissingItem::DefaultItem) {
    if (count > kMaxDefaultItems)
      throw Exception(Format("PopulateFromMultiValue: \"%s\" %lld of %s is above the limit of %lld items",
                             list.countKey, static_cast<long long>(count), info_->name,
                             static_cast<long long>(kMaxDefaultItems)));
    for (std::int64_t i = 0; i < count; ++i) {
      BagPtr nested;
      bag.ReadMultiValue(ItemName(list, i), nested);
      items_.push_back(CreateItem(nested));
    }
    return;
  }

  for (std::int64_t i : PresentItemIndexes(bag, list.itemPrefix, list.itemSuffix, count)) {
    BagPtr nested;
    if (bag.ReadMultiValue(ItemName(list, i), nested) && nested) items_.push_back(CreateItem(nested));
  }
}

std::string ItemName(std::string_view prefix, std::int64_t index, std::string_view suffix) {
  std::string name(prefix);
  name += std::to_string(index);
  name += suffix;
  return name;
}

std::vector<std::int64_t> PresentItemIndexes(IDataRegistryMultiValue& bag, std::string_view prefix,
                                             std::string_view suffix, std::int64_t count) {
  // Only entries that exist can give items: a count above the bag's size is
  // answered from the names the bag holds, so a huge count costs nothing.
  std::vector<std::int64_t> present;
  if (count <= 0) return present;
  std::uint32_t stored = 0;
  bag.GetCount(stored);
  if (count <= static_cast<std::int64_t>(stored)) {
    for (std::int64_t i = 0; i < count; ++i) present.push_back(i);
    return present;
  }
  std::shared_ptr<IDataRegistryEnumerator> names;
  if (!bag.EnumValues(names) || !names) return present;
  const std::uint32_t n = names->GetCount();
  std::vector<char> buffer(names->GetMaxNameLength() == 0xFFFFFFFFu ? 1 : names->GetMaxNameLength() + 1u);
  for (std::uint32_t k = 0; k < n; ++k) {
    if (!names->GetName(k, buffer.data(), static_cast<std::uint32_t>(buffer.size()))) continue;
    const std::int64_t index = ItemIndexOf(prefix, suffix, buffer.data());
    if (index >= 0 && index < count) present.push_back(index);
  }
  std::sort(present.begin(), present.end());
  present.erase(std::unique(present.begin(), present.end()), present.end());
  return present;
}

// ---- storing ----

void State::Store(BagPtr& out) const {
  out.reset();
  NestingGuard guard("AsMultiValue", info_->name);
  try {
    out = NewBag();
    StoreEntries(*out);
    if (info_->list) StoreItems(*out);
  } catch (...) {
    if (info_->storeWrap) RaiseChained(info_->storeWrap);
    throw;
  }
}

void State::StoreEntries(IDataRegistryMultiValue& bag) const {
  for (std::uint32_t i = 0; i < info_->entryCount; ++i) {
    const Entry& e = info_->entries[i];
    if (e.flags & kTransient) continue;
    bool write = true;
    switch (e.write) {
      case WriteRule::Always: break;
      case WriteRule::NonNegative: write = StorageOf(e.kind) != Storage::Number || Number(i) >= 0; break;
      default: write = !IsBlank(i); break;  // not zero, not empty, true, held
    }
    if (!write) continue;
    if (!(e.flags & kWrapStore)) {
      StoreEntry(bag, i);
      continue;
    }
    try {
      StoreEntry(bag, i);
    } catch (...) {
      RaiseChained(e.storeKey ? e.storeKey : e.key);
    }
  }
}

void State::StoreEntry(IDataRegistryMultiValue& bag, std::uint32_t i) const {
  const Entry& e = info_->entries[i];
  const char* name = e.storeKey ? e.storeKey : e.key;
  switch (e.kind) {
    case Kind::Int32:
      CheckWrite(bag, bag.WriteDWORD(name, static_cast<std::uint32_t>(Number(i))), name);
      break;
    case Kind::Int16:
      CheckWrite(bag, bag.WriteWord(name, static_cast<std::uint16_t>(Number(i))), name);
      break;
    case Kind::Byte:
      CheckWrite(bag, bag.WriteByte(name, static_cast<std::uint8_t>(Number(i))), name);
      break;
    case Kind::Boolean:
      CheckWrite(bag, bag.WriteBoolean(name, static_cast<std::uint8_t>(Number(i))), name);
      break;
    case Kind::Double:
      CheckWrite(bag, bag.WriteDouble(name, Floating(i)), name);
      break;
    case Kind::Single:
      CheckWrite(bag, bag.WriteFloat(name, static_cast<float>(Floating(i))), name);
      break;
    case Kind::Text:
    case Kind::TextWhole:
    case Kind::GuidText:
    case Kind::GuidTextWhole:
      CheckWrite(bag, bag.WriteString(name, String(i)), name);
      break;
    case Kind::SealedText:
      CheckWrite(bag, bag.WriteString(name, SealCredential(String(i))), name);
      break;
    case Kind::Binary:
    case Kind::GuidBinary:
      CheckWrite(bag, bag.WriteBinary(name, String(i).data(), static_cast<std::uint32_t>(String(i).size())), name);
      break;
    case Kind::WgRecord: {
      TWORKGROUP record;
      WG2TWorkgroup(UnpackWorkgroup(String(i)), record);
      const auto bytes = EncodeTWorkgroupRecord(record);
      CheckWrite(bag, bag.WriteBinary(name, bytes.data(), static_cast<std::uint32_t>(bytes.size())), name);
      break;
    }
    case Kind::VariantBytes: {
      const auto* box = static_cast<const VariantBox*>(Reference(i).get());
      if (!box) break;
      // A byte array is stored; Null or Empty as no bytes (reading back as
      // Null); any other value has no stored form and is left out.
      if (box->value.Type() == VarType::ByteArray) {
        const std::vector<std::uint8_t> bytes = box->value.AsBytes();
        CheckWrite(bag, bag.WriteBinary(name, bytes.data(), static_cast<std::uint32_t>(bytes.size())), name);
      } else if (box->value.IsEmptyOrNull()) {
        CheckWrite(bag, bag.WriteBinary(name, nullptr, 0), name);
      }
      break;
    }
    case Kind::Object: {
      BagPtr nested;
      if (auto object = std::dynamic_pointer_cast<IQelConfigObject>(Reference(i))) object->AsMultiValue(nested);
      else nested = NewBag();  // written always: a cleared object stores as its defaults
      if (e.write == WriteRule::NotEmpty && !HoldsItems(e.text, *nested)) break;
      if (e.flags & kWriteFailedText) {
        // The text names no address: its first number is fixed.
        if (!bag.WriteMultiValue(name, nested))
          throw Exception(Format("Write FAILED! %.8x Err=%.8x", 0u, bag.GetLastError()));
        break;
      }
      CheckWrite(bag, bag.WriteMultiValue(name, nested), name);
      break;
    }
    case Kind::Bag: {
      const BagPtr nested = Reference(i) ? std::dynamic_pointer_cast<IDataRegistryMultiValue>(Reference(i)) : NewBag();
      CheckWrite(bag, bag.WriteMultiValue(name, nested), name);
      break;
    }
    case Kind::WgWords: {
      const TWorkgroupLevels levels = UnpackWorkgroup(String(i));
      for (int level = 0; level < WorkgroupLevelCount; ++level) {
        const std::string key = std::string(name) + std::to_string(level + 1);
        CheckWrite(bag, bag.WriteWord(key, static_cast<std::uint16_t>(levels[static_cast<std::size_t>(level)])),
                   key.c_str());
      }
      break;
    }
    case Kind::WgBag:
      CheckWrite(bag, bag.WriteMultiValue(name, WorkgroupToMultiValue(UnpackWorkgroup(String(i)), WorkgroupLevelCount)),
                 name);
      break;
    case Kind::WgText:
      CheckWrite(bag, bag.WriteString(name, WorkgroupToText(UnpackWorkgroup(String(i)), WorkgroupLevelCount)), name);
      break;
    case Kind::ItemArray:
    case Kind::NumberArray:
      StoreArray(i, bag);
      break;
  }
}

void State::StoreArray(std::uint32_t i, IDataRegistryMultiValue& bag) const {
  const Entry& e = info_->entries[i];
  const ArrayInfo& array = *e.array;
  const char* countName = e.storeKey ? e.storeKey : e.key;
  const bool items = e.kind == Kind::ItemArray;
  const std::size_t count = items ? ItemArray(i).size() : NumberArray(i).size();
  CheckWrite(bag, bag.WriteDWORD(countName, static_cast<std::uint32_t>(count)), countName);
  for (std::size_t n = 0; n < count; ++n) {
    const std::string name = config::ItemName(array.itemPrefix, static_cast<std::int64_t>(n), array.itemSuffix);
    if (items) {
      const auto& item = ItemArray(i)[n];
      if (!item) throw Exception(Format("AsMultiValue: slot %zu of \"%s\" of %s holds no item", n, e.key, info_->name));
      BagPtr nested;
      item->AsMultiValue(nested);
      CheckWrite(bag, bag.WriteMultiValue(name, nested), name.c_str());
      continue;
    }
    const auto value = static_cast<std::uint32_t>(NumberArray(i)[n]);
    if (array.valueKey) {
      const BagPtr nested = NewBag();
      CheckWrite(*nested, nested->WriteDWORD(array.valueKey, value), array.valueKey);
      CheckWrite(bag, bag.WriteMultiValue(name, nested), name.c_str());
    } else {
      CheckWrite(bag, bag.WriteDWORD(name, value), name.c_str());
    }
  }
}

void State::StoreItems(IDataRegistryMultiValue& owner) const {
  const ListInfo& list = *info_->list;
  const BagPtr inlined = list.inlineKey ? NewBag() : nullptr;
  IDataRegistryMultiValue& bag = inlined ? *inlined : owner;
  CheckWrite(bag, bag.WriteDWORD(list.countKey, static_cast<std::uint32_t>(items_.size())), list.countKey);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (!items_[i])
      throw Exception(Format("AsMultiValue: slot %zu of %s holds no item", i, info_->name));
    BagPtr nested;
    items_[i]->AsMultiValue(nested);
    const std::string name = ItemName(list, static_cast<std::int64_t>(i));
    CheckWrite(bag, bag.WriteMultiValue(name, nested), name.c_str());
  }
  if (inlined) CheckWrite(owner, owner.WriteMultiValue(list.inlineKey, inlined), list.inlineKey);
}

// ---- values ----

std::int32_t State::Int(std::uint32_t i) const { return static_cast<std::int32_t>(Number(i)); }
void State::SetInt(std::uint32_t i, std::int32_t value) { Number(i) = value; }
std::int16_t State::Word(std::uint32_t i) const { return static_cast<std::int16_t>(Number(i)); }
void State::SetWord(std::uint32_t i, std::int16_t value) { Number(i) = value; }
std::uint8_t State::Byte(std::uint32_t i) const { return static_cast<std::uint8_t>(Number(i)); }
void State::SetByte(std::uint32_t i, std::uint8_t value) { Number(i) = value; }
bool State::Bool(std::uint32_t i) const { return Number(i) != 0; }
void State::SetBool(std::uint32_t i, bool value) { Number(i) = value ? 1 : 0; }
double State::Real(std::uint32_t i) const { return Floating(i); }
void State::SetReal(std::uint32_t i, double value) { Floating(i) = value; }
float State::Single(std::uint32_t i) const { return static_cast<float>(Floating(i)); }
void State::SetSingle(std::uint32_t i, float value) { Floating(i) = value; }
std::string State::Text(std::uint32_t i) const { return String(i); }
void State::SetText(std::uint32_t i, std::string_view value) { String(i).assign(value); }

std::vector<std::uint8_t> State::Bytes(std::uint32_t i) const {
  const std::string& t = String(i);
  return std::vector<std::uint8_t>(t.begin(), t.end());
}

void State::SetBytes(std::uint32_t i, std::span<const std::uint8_t> value) {
  String(i).assign(reinterpret_cast<const char*>(value.data()), value.size());
}

Guid State::GuidValue(std::uint32_t i) const {
  const std::string& t = String(i);
  if (info_->entries[i].kind == Kind::GuidText) return Guid::TryParse(t).value_or(Guid{});
  std::array<std::uint8_t, 16> bytes{};
  std::memcpy(bytes.data(), t.data(), std::min(t.size(), bytes.size()));
  return Guid::FromBytes(bytes);
}

void State::SetGuid(std::uint32_t i, const Guid& value) {
  String(i) = info_->entries[i].kind == Kind::GuidText ? value.ToString() : GuidValueBytes(value);
}

TWorkgroupLevels State::Workgroup(std::uint32_t i) const { return UnpackWorkgroup(String(i)); }
void State::SetWorkgroup(std::uint32_t i, const TWorkgroupLevels& value) { String(i) = PackWorkgroup(value); }

Variant State::VariantValue(std::uint32_t i) const {
  const auto* box = static_cast<const VariantBox*>(Reference(i).get());
  return box ? box->value : Variant();
}

void State::SetVariant(std::uint32_t i, const Variant& value) { Reference(i) = std::make_shared<VariantBox>(value); }

std::shared_ptr<IInterface> State::Ref(std::uint32_t i) const { return Reference(i); }

std::vector<std::shared_ptr<IQelConfigObject>>& State::ItemArray(std::uint32_t i) {
  return static_cast<ItemArrayBox&>(*Reference(i)).items;
}
const std::vector<std::shared_ptr<IQelConfigObject>>& State::ItemArray(std::uint32_t i) const {
  return static_cast<const ItemArrayBox&>(*Reference(i)).items;
}
std::vector<std::int32_t>& State::NumberArray(std::uint32_t i) {
  return static_cast<NumberArrayBox&>(*Reference(i)).numbers;
}
const std::vector<std::int32_t>& State::NumberArray(std::uint32_t i) const {
  return static_cast<const NumberArrayBox&>(*Reference(i)).numbers;
}

std::shared_ptr<IQelConfigObject> State::CreateArrayItem(std::uint32_t i, const BagPtr& bag) const {
  return CreateObject(info_->entries[i].array->itemClass, bag);
}
void State::SetRef(std::uint32_t i, std::shared_ptr<IInterface> value) { Reference(i) = std::move(value); }

// ---- list operations ----

std::int32_t State::Count() const { return static_cast<std::int32_t>(items_.size()); }

void State::SetCount(std::int32_t count) {
  if (count < 0) throw ERangeError(Format("SetCount: %d is not a count", count));
  items_.resize(static_cast<std::size_t>(count));
}

void State::CheckIndex(std::int32_t index, const char* operation) const {
  if (index < 0 || index >= Count())
    throw ERangeError(Format("%s: index %d is out of range (count %d)", operation, index, Count()));
}

const std::shared_ptr<IQelConfigObject>& State::Item(std::int32_t index, const char* operation) const {
  CheckIndex(index, operation);
  return items_[static_cast<std::size_t>(index)];
}

void State::SetItem(std::int32_t index, std::shared_ptr<IQelConfigObject> item, const char* operation) {
  CheckIndex(index, operation);
  items_[static_cast<std::size_t>(index)] = std::move(item);
}

void State::Add(std::shared_ptr<IQelConfigObject> item) { items_.push_back(std::move(item)); }

void State::Delete(std::int32_t index) {
  if (index >= Count() && index >= 0) {
    if (info_->list->pastEnd == PastEnd::Ignore) return;
    if (items_.empty()) CheckIndex(index, "Delete");
    items_.pop_back();
    return;
  }
  CheckIndex(index, "Delete");
  items_.erase(items_.begin() + index);
}

void State::MoveUp(std::int32_t index) {
  CheckIndex(index, "MoveUp");
  CheckIndex(index - 1, "MoveUp");
  std::swap(items_[static_cast<std::size_t>(index)], items_[static_cast<std::size_t>(index - 1)]);
}

void State::MoveDown(std::int32_t index) {
  CheckIndex(index, "MoveDown");
  CheckIndex(index + 1, "MoveDown");
  std::swap(items_[static_cast<std::size_t>(index)], items_[static_cast<std::size_t>(index + 1)]);
}

void State::Swap(std::int32_t a, std::int32_t b) {
  CheckIndex(a, "Swap");
  CheckIndex(b, "Swap");
  std::swap(items_[static_cast<std::size_t>(a)], items_[static_cast<std::size_t>(b)]);
}

std::shared_ptr<IQelConfigObject> State::CreateItem(const BagPtr& bag) const {
  return CreateObject(info_->list->itemClass, bag);
}

// ---- registry ----

namespace {

constexpr int kMaxTables = 16;
std::array<std::span<const ClassRecord>, kMaxTables> tables;
std::atomic<int> tableCount{0};
std::mutex registerLock;

}  // namespace

void RegisterClasses(std::span<const ClassRecord> classes) {
  std::lock_guard lock(registerLock);
  const int n = tableCount.load(std::memory_order_relaxed);
  if (n == kMaxTables) throw Exception("RegisterClasses: too many class tables");
  tables[static_cast<std::size_t>(n)] = classes;
  tableCount.store(n + 1, std::memory_order_release);
}

const ClassRecord* FindClass(std::string_view name) {
  const int n = tableCount.load(std::memory_order_acquire);
  for (int t = 0; t < n; ++t) {
    const auto table = tables[static_cast<std::size_t>(t)];
    const auto it = std::lower_bound(table.begin(), table.end(), name,
                                     [](const ClassRecord& r, std::string_view key) { return r.name < key; });
    if (it != table.end() && it->name == name) return &*it;
  }
  return nullptr;
}

std::vector<const ClassRecord*> RegisteredClasses() {
  std::vector<const ClassRecord*> out;
  const int n = tableCount.load(std::memory_order_acquire);
  for (int t = 0; t < n; ++t)
    for (const ClassRecord& r : tables[static_cast<std::size_t>(t)]) out.push_back(&r);
  return out;
}

std::shared_ptr<IQelConfigObject> CreateObject(std::string_view className, const BagPtr& bag) {
  const ClassRecord* record = FindClass(className);
  if (!record)
    throw Exception(Format("No configuration class \"%.*s\"", static_cast<int>(className.size()), className.data()));
  return record->create(bag);
}

namespace {

/// Keeps a copy of the bag it is given and hands out copies of it.
class StandIn final : public IQelConfigObject {
 public:
  void PopulateFromMultiValue(const BagPtr& bag) override { kept_ = Copy(bag); }
  void AsMultiValue(BagPtr& bag) override {
    bag.reset();
    bag = Copy(kept_);
  }

 private:
  static BagPtr Copy(const BagPtr& bag) {
    if (!bag) return NewBag();
    const BagPtr holder = NewBag();
    BagPtr copy;
    if (!holder->WriteMultiValue("", bag) || !holder->ReadMultiValue("", copy) || !copy)
      throw Exception(Format("Copying a bag failed (error %u)", holder->GetLastError()));
    return copy;
  }
  BagPtr kept_;
};

}  // namespace

std::shared_ptr<IQelConfigObject> CreateStandIn(const BagPtr& bag) {
  auto object = std::make_shared<StandIn>();
  object->PopulateFromMultiValue(bag);
  return object;
}

BagPtr NewBag() {
  BagPtr bag;
  if (const std::uint32_t code = GetRegistryMultiValue(nullptr, 0, bag); code != 0 || !bag)
    throw Exception(Format("GetRegistryMultiValue Error (%.8X).", code));
  return bag;
}

}  // namespace korvane::config
