#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

#include "foundation/core/api.h"
#include "foundation/core/guid.h"
#include "foundation/core/interface.h"
#include "settings/multi_value.h"
#include "settings/registry_errors.h"
#include "settings/value_types.h"

namespace korvane {

namespace ipc {
class NamedEvent;
}
class IDataRegistryEnumerator;

// Event mask of a notification registration: which changes of matching
// sections set the event.
inline constexpr std::uint32_t kSectionCreated = 0x1;
inline constexpr std::uint32_t kSectionOpened = 0x2;
inline constexpr std::uint32_t kSectionRead = 0x4;
inline constexpr std::uint32_t kSectionWritten = 0x8;
inline constexpr std::uint32_t kSectionDeleted = 0x10;  // its last user let it go
/// Not for changes made by the registering process itself.
inline constexpr std::uint32_t kSkipOwnChanges = 0x80000000u;

/// The event a registration sets: the caller owns it, waits on it
/// (ipc::NamedEvent::Wait) and closes it by dropping it. A registration whose
/// event is gone is removed by the next change that would set it.
using SharedNotifyEvent = std::shared_ptr<ipc::NamedEvent>;

/// One named section of a shared database, holding one property bag. The
/// section lives while any section object of any process holds it; releasing
/// the last one frees its name and data and reports kSectionDeleted.
/// Operations answer kRegTrue or kRegFalse and leave the code in GetLastError
/// (0 at the start of each); nothing throws.
class KORVANE_API IDataRegistrySection : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{249AEEE0-82A1-47DC-BCB5-2CB3BF5F8634}");
  ~IDataRegistrySection() override;

  /// A copy of the section's bag (empty when nothing was written); reports
  /// kSectionRead. Memory cannot be mapped: 23; stored data shorter than its
  /// size: 5; the bag's load code when the data is not a bag.
  virtual RegBool GetMultiValue(std::shared_ptr<IDataRegistryMultiValue>& bag) = 0;
  /// Replaces the content with bag's compressed container; reports
  /// kSectionWritten. Not a bag of this library (or null): 18; no room left: 4.
  virtual RegBool PutMultiValue(const std::shared_ptr<IInterface>& bag) = 0;
  /// Empties the content; reports nothing.
  virtual RegBool Clear() = 0;
  /// RegisterNotify of the database with the section's own name as pattern.
  virtual SharedNotifyEvent RegisterNotify(std::uint32_t mask) = 0;
  /// UnregisterNotify of the database.
  virtual RegBool UnregisterNotify(const ipc::NamedEvent& event) = 0;
  virtual std::uint32_t GetLastError() = 0;
  virtual void SetLastError(std::uint32_t code) = 0;

  /// GetMultiValue asking the bag for interface T (not answered: 21).
  template <typename T>
  RegBool GetMultiValue(std::shared_ptr<T>& out);
};

/// A database of named sections shared by the processes of this user on this
/// machine, identified by a name of 1 to 128 bytes. It exists while any
/// attached object of any process lives (a process that was killed counts no
/// longer), and is empty again after the last one is gone. Section names
/// compare with only a..z folded to upper case. Operations answer as
/// IDataRegistrySection's; creating and opening sections, and reading and
/// writing them, set the events of matching registrations.
class KORVANE_API IDataRegistryShared : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{FEB5B098-13EB-4B98-9A6B-41E1FC93CF04}");
  ~IDataRegistryShared() override;

  /// Opens the section of that name when it exists (its use count goes up,
  /// kSectionOpened, success with code 24; data is not used). Otherwise makes
  /// it with size bytes of data as content (meant to be a bag's plain stream or
  /// container) and reports kSectionCreated. A name holding a NUL, or null data
  /// with a size: 18. Memory cannot be mapped: 23; no room left: 4 or 5.
  virtual RegBool CreateSection(std::string_view name, const void* data, std::uint32_t size,
                                std::shared_ptr<IDataRegistrySection>& section) = 0;
  /// No such section: 2. Otherwise as CreateSection of an existing one, code 0.
  virtual RegBool OpenSection(std::string_view name, std::shared_ptr<IDataRegistrySection>& section) = 0;
  /// A new event, set on every change in mask to a section whose name matches
  /// pattern (see WildcardMask; a malformed pattern never matches). Null on
  /// failure: mask 0 or a pattern holding a NUL 18; the event or the memory
  /// cannot be made 23.
  virtual SharedNotifyEvent RegisterNotify(std::string_view pattern, std::uint32_t mask) = 0;
  /// Removes this process's registration of the event (the event stays
  /// open). None: 2.
  virtual RegBool UnregisterNotify(const ipc::NamedEvent& event) = 0;
  /// EnumSectionsMatching "*".
  virtual RegBool EnumSections(std::shared_ptr<IDataRegistryEnumerator>& enumerator) = 0;
  /// The names of the sections matching pattern, in slot order; the enumerator
  /// holds this object. Malformed pattern or one holding a NUL: 18.
  virtual RegBool EnumSectionsMatching(std::string_view pattern,
                                       std::shared_ptr<IDataRegistryEnumerator>& enumerator) = 0;
  virtual std::uint32_t GetLastError() = 0;
  virtual void SetLastError(std::uint32_t code) = 0;
};

/// Attaches one more object to the shared database of that name. Answers 0,
/// or with shared null: 18 for a name that is empty, longer than 128 bytes or
/// holds a NUL; 23 when its named objects cannot be made; 4 or 5 otherwise.
KORVANE_API std::uint32_t GetRegistryShared(std::string_view databaseName,
                                            std::shared_ptr<IDataRegistryShared>& shared);

/// GetRegistryShared asking for interface T: 21, before anything is made,
/// when the shared database does not implement T.
template <typename T>
std::uint32_t GetRegistryShared(std::string_view databaseName, std::shared_ptr<T>& out) {
  out.reset();
  if constexpr (!std::is_convertible_v<IDataRegistryShared*, T*>) {
    return HDERR_INTERFACE_NOT_SUPPORTED;
  } else {
    std::shared_ptr<IDataRegistryShared> shared;
    const std::uint32_t code = GetRegistryShared(databaseName, shared);
    out = std::move(shared);
    return code;
  }
}

template <typename T>
RegBool IDataRegistrySection::GetMultiValue(std::shared_ptr<T>& out) {
  out.reset();
  std::shared_ptr<IDataRegistryMultiValue> bag;
  if (!GetMultiValue(bag)) return kRegFalse;
  out = Supports<T>(bag);
  if (out) return kRegTrue;
  SetLastError(HDERR_INTERFACE_NOT_SUPPORTED);
  return kRegFalse;
}

}  // namespace korvane
