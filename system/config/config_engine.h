#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/api.h"
#include "foundation/core/guid.h"
#include "foundation/workgroups/workgroup.h"
#include "system/config/config_object.h"

// The one engine behind every configuration class. A class is a constant
// table of entries (generated from its declaration by tools/tablegen --form
// config); its object keeps one value slot per entry and, for a list, an array
// of items. Loading and storing walk the table; the generated accessors read
// and write the slots by index. Nested objects are made by class name through
// one registry, so holders need no compile-time link to what they nest.

namespace korvane {
class Variant;
}

namespace korvane::config {

using BagPtr = std::shared_ptr<IDataRegistryMultiValue>;

/// How an entry is kept in the bag.
enum class Kind : std::uint8_t {
  Int32,        // HD_DWORD, signed
  Int16,        // HD_WORD
  Byte,         // HD_BYTE
  Boolean,      // HD_BOOLEAN; the stored byte is kept and written back unchanged
  Double,       // HD_DOUBLE; also dates and times (default may be the clock's now)
  Single,       // HD_SINGLE, kept as float
  Text,         // HD_SZ through a buffer of `size` bytes (NUL included)
  TextWhole,    // HD_SZ of any length
  Binary,       // HD_BINARY: `size` bytes, or as stored when size is 0
  GuidText,     // HD_SZ "{...}"; default a fresh identifier unless a text is given
  GuidBinary,   // HD_BINARY of 16 bytes; default a fresh identifier
  Object,       // nested bag, built into an object of class `text`
  Bag,          // nested bag held as a bag (absent: a new empty bag)
  WgWords,      // workgroup as HD_WORD entries key+"1" .. key+"7"
  WgBag,        // workgroup as a nested bag of HD_DWORD "WG0" .. "WG6"
  WgText,       // workgroup as HD_SZ "a-b-c-d-e-f-g"
  WgRecord,     // workgroup as the 56-byte HD_BINARY record
  VariantBytes, // HD_BINARY held as a variant byte array (see State::VariantValue)
  ItemArray,    // a count under the key and numbered nested items (see ArrayInfo)
  NumberArray,  // a count under the key and numbered 32-bit numbers (see ArrayInfo)
  GuidTextWhole,  // HD_SZ of any length; missing or not a text: a fresh identifier unless a text is given
  SealedText,     // HD_SZ of any length kept sealed at rest (a credential); the slot holds it in clear
};

/// When an entry is written. NotEmpty on an Object: held, and when the nested
/// class is a list, only while it holds items.
enum class WriteRule : std::uint8_t { Always, NonZero, NotEmpty, NonNegative, OnlyTrue, WhenHeld };

/// Entry flags.
inline constexpr std::uint8_t kTransient = 1;     // never loaded or stored; an object is new at each load
inline constexpr std::uint8_t kDefaultNow = 2;    // Double: default is the clock's now less `real` days
inline constexpr std::uint8_t kDefaultFresh = 4;  // GuidText, GuidBinary: default is a new identifier
/// Object: a failed write of its nested bag raises "Write FAILED! %.8x Err=%.8x"
/// (0, then the bag's last error) in place of the engine's own message.
inline constexpr std::uint8_t kWriteFailedText = 8;
/// A failure while storing this entry raises "<Key> [<message>]".
inline constexpr std::uint8_t kWrapStore = 16;

/// Makes the object kept for a nested entry that the bag lacks, where a class
/// wants more than the nested class's defaults.
using MissingMaker = std::shared_ptr<IInterface> (*)();

/// What a load does with a numbered item entry that is missing.
enum class MissingItem : std::uint8_t { Skip, DefaultItem };

/// One of several arrays a class keeps beside its entries: the entry's key
/// holds the count (always written), the elements are named prefix, index,
/// suffix. A load empties the array first.
struct ArrayInfo {
  const char* itemPrefix;
  const char* itemSuffix;
  const char* itemClass;  // ItemArray: class of the nested items
  const char* valueKey;   // NumberArray: each number in a nested bag under this key, or null for plain entries
  MissingItem missing;    // DefaultItem: a missing element is a default item or `fill` (count capped)
  std::int32_t fill;      // NumberArray: the number a missing element gives
};

struct Entry {
  const char* key;       // the bag name read (and written unless storeKey is set)
  const char* storeKey;  // the spelling written, or null
  Kind kind;
  WriteRule write;
  std::uint8_t flags;
  std::uint32_t size;    // Text: buffer bytes; Binary: fixed size (0: as stored)
  std::int64_t number;   // integer and Boolean default; Binary: fill byte of the default (-1: none)
  double real;           // Double and Single default; with kDefaultNow the span subtracted
  const char* text;      // Text default; GuidText fixed default; Object: the nested class
  MissingMaker missing;  // Object: what a missing entry gives, or null
  const ArrayInfo* array = nullptr;  // ItemArray and NumberArray: the layout of the elements
};

/// What Delete does with an index at or past the end.
enum class PastEnd : std::uint8_t { Ignore, RemoveLast };
struct ListInfo {
  const char* itemClass;   // class of the items
  const char* itemPrefix;  // item format before "%d"
  const char* itemSuffix;  // item format after "%d"
  const char* countKey;    // "Count" unless the list keeps its own
  PastEnd pastEnd;
  MissingItem missing;
  bool keepOnLoad;          // the list does not empty itself before loading
  bool ownEntriesFirst;     // own entries are read before the items
  const char* inlineKey;    // the count and items live in a nested bag of this key (always written), or null
};

struct ClassInfo {
  const char* name;        // the class word: "WorkgroupSet" for TQelWorkgroupSet
  const Entry* entries;
  std::uint32_t entryCount;
  const ListInfo* list;    // null for an item class
  const char* loadWrap;    // operation text wrapped around load failures, or null
  const char* storeWrap;   // the same for store failures, or null
  /// Where each entry's value lies in an object's storage; worked out by the
  /// engine on first use.
  mutable std::atomic<const std::uint32_t*> layout{nullptr};
};

/// A list or array load refuses a count above this when missing items become
/// default items (each costs an object); skipping ones visit only present entries.
inline constexpr std::int64_t kMaxDefaultItems = 100000;
/// Loads and stores nest at most this deep; deeper raises.
inline constexpr int kMaxNesting = 64;

/// The values of one object, one per entry in a block laid out by kind (a
/// number, a text or a reference each), and the items of a list. A new state
/// is the base construction: every value zero, empty or null.
class KORVANE_API State {
 public:
  explicit State(const ClassInfo& info);
  /// The same with the values kept in the owner's block of size bytes, which
  /// must be what the class's entries take (see StorageSize); saves an
  /// allocation per object.
  State(const ClassInfo& info, std::byte* block, std::size_t size);
  ~State();
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  const ClassInfo& Info() const { return *info_; }

  /// Every persisted entry from the bag or its default (null bag: all
  /// defaults); a list first empties itself and loads its items.
  void Load(const BagPtr& bag);
  /// A new bag with every persisted entry and, for a list, its items.
  void Store(BagPtr& bag) const;

  // Values by entry index; each accessor serves the kinds of its type only.
  std::int32_t Int(std::uint32_t i) const;
  void SetInt(std::uint32_t i, std::int32_t value);
  std::int16_t Word(std::uint32_t i) const;
  void SetWord(std::uint32_t i, std::int16_t value);
  std::uint8_t Byte(std::uint32_t i) const;
  void SetByte(std::uint32_t i, std::uint8_t value);
  bool Bool(std::uint32_t i) const;
  void SetBool(std::uint32_t i, bool value);
  double Real(std::uint32_t i) const;
  void SetReal(std::uint32_t i, double value);
  float Single(std::uint32_t i) const;
  void SetSingle(std::uint32_t i, float value);
  std::string Text(std::uint32_t i) const;
  void SetText(std::uint32_t i, std::string_view value);
  std::vector<std::uint8_t> Bytes(std::uint32_t i) const;
  void SetBytes(std::uint32_t i, std::span<const std::uint8_t> value);
  Guid GuidValue(std::uint32_t i) const;
  void SetGuid(std::uint32_t i, const Guid& value);
  TWorkgroupLevels Workgroup(std::uint32_t i) const;
  void SetWorkgroup(std::uint32_t i, const TWorkgroupLevels& value);
  /// Byte array, Null, or whatever was set; absent entries give the
  /// declared integer default.
  Variant VariantValue(std::uint32_t i) const;
  void SetVariant(std::uint32_t i, const Variant& value);
  std::shared_ptr<IInterface> Ref(std::uint32_t i) const;
  void SetRef(std::uint32_t i, std::shared_ptr<IInterface> value);
  template <typename T>
  std::shared_ptr<T> RefAs(std::uint32_t i) const {
    return std::dynamic_pointer_cast<T>(Ref(i));
  }
  /// The elements of an ItemArray or NumberArray entry; every slot must hold
  /// an item when the object is stored.
  std::vector<std::shared_ptr<IQelConfigObject>>& ItemArray(std::uint32_t i);
  const std::vector<std::shared_ptr<IQelConfigObject>>& ItemArray(std::uint32_t i) const;
  std::vector<std::int32_t>& NumberArray(std::uint32_t i);
  const std::vector<std::int32_t>& NumberArray(std::uint32_t i) const;
  /// A new item of an ItemArray entry's class from the bag (null: defaults), not added.
  std::shared_ptr<IQelConfigObject> CreateArrayItem(std::uint32_t i, const BagPtr& bag) const;

  // Lists. Indexes are checked: a fault raises ERangeError naming the
  // operation and the index.
  std::int32_t Count() const;
  /// Truncates (releasing) or extends with empty slots; negative raises.
  void SetCount(std::int32_t count);
  const std::shared_ptr<IQelConfigObject>& Item(std::int32_t index, const char* operation) const;
  template <typename T>
  std::shared_ptr<T> ItemAs(std::int32_t index, const char* operation) const {
    return std::dynamic_pointer_cast<T>(Item(index, operation));
  }
  void SetItem(std::int32_t index, std::shared_ptr<IQelConfigObject> item, const char* operation);
  void Add(std::shared_ptr<IQelConfigObject> item);
  /// Past the end: as the list's PastEnd rule; negative or empty list with
  /// RemoveLast raises.
  void Delete(std::int32_t index);
  void MoveUp(std::int32_t index);
  void MoveDown(std::int32_t index);
  void Swap(std::int32_t a, std::int32_t b);
  /// A new item of the list's item class from the bag (null: defaults).
  std::shared_ptr<IQelConfigObject> CreateItem(const BagPtr& bag) const;
  std::vector<std::shared_ptr<IQelConfigObject>>& Items() { return items_; }
  const std::vector<std::shared_ptr<IQelConfigObject>>& Items() const { return items_; }

 private:
  std::int64_t& Number(std::uint32_t i) const;
  double& Floating(std::uint32_t i) const;
  std::string& String(std::uint32_t i) const;
  std::shared_ptr<IInterface>& Reference(std::uint32_t i) const;
  /// Zero, empty or null, whatever the entry keeps.
  bool IsBlank(std::uint32_t i) const;
  void LoadEntries(const BagPtr& bag);
  void StoreEntries(IDataRegistryMultiValue& bag) const;
  void StoreEntry(IDataRegistryMultiValue& bag, std::uint32_t i) const;
  void LoadItems(const BagPtr& bag);
  void StoreItems(IDataRegistryMultiValue& bag) const;
  void LoadArray(std::uint32_t i, IDataRegistryMultiValue& bag);
  void StoreArray(std::uint32_t i, IDataRegistryMultiValue& bag) const;
  void CheckIndex(std::int32_t index, const char* operation) const;

  void Construct();

  const ClassInfo* info_;
  const std::uint32_t* layout_;
  std::unique_ptr<std::byte[]> owned_;
  std::byte* storage_ = nullptr;
  std::vector<std::shared_ptr<IQelConfigObject>> items_;
};

/// Makes an object of a class from a bag.
using Creator = std::shared_ptr<IQelConfigObject> (*)(const BagPtr& bag);

struct ClassRecord {
  const char* name;         // class word
  const ClassInfo* info;    // null for a stand-in
  Creator create;
  const char* exportName;   // null when the class has no export
};

/// Adds a library's classes (sorted by name) to the registry; called once per
/// library while it loads.
KORVANE_API void RegisterClasses(std::span<const ClassRecord> classes);
/// The class of that word, or null.
KORVANE_API const ClassRecord* FindClass(std::string_view name);
/// Every registered class.
KORVANE_API std::vector<const ClassRecord*> RegisteredClasses();
/// A new object of the named class loaded from the bag (null: defaults).
/// An unregistered name raises.
KORVANE_API std::shared_ptr<IQelConfigObject> CreateObject(std::string_view className, const BagPtr& bag);
/// The same, as interface T (a class that does not implement T raises EIntfCastError).
template <typename T>
std::shared_ptr<T> CreateAs(std::string_view className, const BagPtr& bag) {
  return IntfCast<T>(CreateObject(className, bag));
}

/// A stand-in for a class whose own code is not built yet: keeps the bag it
/// is given and stores it back unchanged.
KORVANE_API std::shared_ptr<IQelConfigObject> CreateStandIn(const BagPtr& bag);

/// The name of a numbered entry: prefix, the index in decimal, suffix.
KORVANE_API std::string ItemName(std::string_view prefix, std::int64_t index, std::string_view suffix);
/// The indexes below count whose numbered entry the bag holds, ascending; a
/// count far above what the bag holds costs only a walk over its names.
KORVANE_API std::vector<std::int64_t> PresentItemIndexes(IDataRegistryMultiValue& bag, std::string_view prefix,
                                                         std::string_view suffix, std::int64_t count);

/// A new empty bag; raises when the settings store cannot make one.
KORVANE_API BagPtr NewBag();

/// Raises, naming the entry and the bag's error, when a write failed (written
/// is the bag's answer); for hand-written stores beside the engine's.
KORVANE_API void CheckWrite(IDataRegistryMultiValue& bag, std::int32_t written, const char* name);

}  // namespace korvane::config
