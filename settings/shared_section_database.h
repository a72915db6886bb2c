#pragma once
// The objects behind IDataRegistryShared and IDataRegistrySection; internal to
// the library.
//
// Named objects of a database D (names before PosixObjectName encodes them):
//   "DataRegistry_D_SharedMutex"        NamedMutex held for every access
//   "DataRegistry_D_Users"              SharedUsers: the attached objects
//   "DataRegistry_D_Database_Header"    8 bytes: users (attached objects), generation
//   "DataRegistry_D_%.8X_Database"      the database of one generation
// The memory outlives its users until removed, so no process has to hold it
// open: the last attached object (told by SharedUsers, which a killed process
// leaves on its own) removes every name, and the next attach founds a new,
// empty database at generation 0.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ipc/named_mutex.h"
#include "platform/ipc/shared_memory.h"
#include "platform/ipc/shared_users.h"
#include "settings/shared_section.h"
#include "settings/shared_section_layout.h"

namespace korvane {

class CDataRegistryShared final : public IDataRegistryShared,
                                  public std::enable_shared_from_this<CDataRegistryShared> {
 public:
  /// Attaches; throws EDataRegistry with the code of a failure, having undone
  /// what it made.
  static std::shared_ptr<CDataRegistryShared> Attach(std::string_view databaseName);
  /// Detaches; the last user of the machine frees the database.
  ~CDataRegistryShared() override;
  CDataRegistryShared(const CDataRegistryShared&) = delete;
  CDataRegistryShared& operator=(const CDataRegistryShared&) = delete;

  RegBool CreateSection(std::string_view name, const void* data, std::uint32_t size,
                        std::shared_ptr<IDataRegistrySection>& section) override;
  RegBool OpenSection(std::string_view name, std::shared_ptr<IDataRegistrySection>& section) override;
  SharedNotifyEvent RegisterNotify(std::string_view pattern, std::uint32_t mask) override;
  RegBool UnregisterNotify(const ipc::NamedEvent& event) override;
  RegBool EnumSections(std::shared_ptr<IDataRegistryEnumerator>& enumerator) override;
  RegBool EnumSectionsMatching(std::string_view pattern,
                               std::shared_ptr<IDataRegistryEnumerator>& enumerator) override;
  std::uint32_t GetLastError() override;
  void SetLastError(std::uint32_t code) override;

  // For the section objects. Each throws EDataRegistry with its code.
  std::shared_ptr<IDataRegistryMultiValue> ReadSection(std::uint32_t slot);
  void WriteSection(std::uint32_t slot, const std::vector<std::uint8_t>& container);
  void ClearSection(std::uint32_t slot);
  /// Gives up one use; the last frees the section and reports kSectionDeleted.
  void ReleaseSection(std::uint32_t slot) noexcept;
  SharedNotifyEvent AddRegistration(std::string_view pattern, std::uint32_t mask);
  void RemoveRegistration(const ipc::NamedEvent& event);

 private:
  class Lock;

  explicit CDataRegistryShared(std::string databaseName);
  void AttachUnderMutex();
  /// Removes every named object a former database of this name left (only
  /// the last user may), and the events of registrations whose owner ended.
  void RemoveLeftovers() noexcept;
  void FoundDatabase();
  std::string GenerationName(std::uint32_t generation) const;

  // Between Lock and Unlock.
  shared_sections::DatabaseView& View();
  void Grow(const shared_sections::GrowRequest& request);
  /// The slot of the named section, if any.
  std::optional<std::uint32_t> FindSection(std::string_view name);
  /// A section slot, checked to be one.
  shared_sections::Slot SectionSlot(std::uint32_t slot);
  void FreeSlot(std::uint32_t index, const shared_sections::Slot& slot);
  /// Sets the events of registrations for change on section name; frees the
  /// registrations whose events are gone.
  void Notify(std::uint32_t change, const std::string& name);
  std::shared_ptr<IDataRegistrySection> NewSectionObject(std::uint32_t slot);
  /// One more use of an existing section, reported as kSectionOpened.
  std::shared_ptr<IDataRegistrySection> UseSection(std::uint32_t slot);

  template <typename Body>
  RegBool Run(Body&& body);

  std::string databaseName_;
  std::optional<ipc::NamedMutex> mutex_;
  std::optional<ipc::SharedUsers> users_;
  std::optional<ipc::SharedMemory> header_;
  // While locked: how deep, and the current generation.
  int lockDepth_ = 0;
  std::optional<shared_sections::DatabaseView> view_;
  std::uint32_t lastError_ = 0;
};

class CDataRegistrySection final : public IDataRegistrySection {
 public:
  CDataRegistrySection(std::shared_ptr<CDataRegistryShared> database, std::string name, std::uint32_t slot);
  /// Gives up the section's use.
  ~CDataRegistrySection() override;
  CDataRegistrySection(const CDataRegistrySection&) = delete;
  CDataRegistrySection& operator=(const CDataRegistrySection&) = delete;

  using IDataRegistrySection::GetMultiValue;
  RegBool GetMultiValue(std::shared_ptr<IDataRegistryMultiValue>& bag) override;
  RegBool PutMultiValue(const std::shared_ptr<IInterface>& bag) override;
  RegBool Clear() override;
  SharedNotifyEvent RegisterNotify(std::uint32_t mask) override;
  RegBool UnregisterNotify(const ipc::NamedEvent& event) override;
  std::uint32_t GetLastError() override;
  void SetLastError(std::uint32_t code) override;

 private:
  template <typename Body>
  RegBool Run(Body&& body);

  std::shared_ptr<CDataRegistryShared> database_;
  std::string name_;
  std::uint32_t slot_;
  std::uint32_t lastError_ = 0;
};

}  // namespace korvane
