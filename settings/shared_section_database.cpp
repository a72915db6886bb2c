#include "settings/shared_section_database.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <new>

#include "foundation/core/format.h"
#include "foundation/text/text.h"
#include "foundation/core/trace.h"
#include "platform/ipc/ipc_names.h"
#include "platform/ipc/named_event.h"
#include "settings/data_enumerator.h"
#include "settings/multi_values.h"
#include "settings/shared_section_mask.h"

namespace korvane {

using shared_sections::DatabaseView;
using shared_sections::GrowRequest;
using shared_sections::kNone;
using shared_sections::Slot;

namespace {

constexpr std::size_t kMaxDatabaseName = 128;
// Header: users (attached objects, informational: a killed process never
// takes its count back), then the current generation.
constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kHeaderUsersAt = 0;
constexpr std::size_t kHeaderGenerationAt = 4;
// Steps of growth.
constexpr std::uint32_t kGrowSlots = 5;
constexpr std::uint32_t kGrowHeapBytes = 1024;
constexpr std::uint32_t kMinGrowPages = 5;

bool HoldsNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

std::uint32_t ThisProcess() { return static_cast<std::uint32_t>(::getpid()); }

// Inside a catch block: a named object that cannot be made or opened is 23;
// anything else keeps its code.
[[noreturn]] void RethrowAsKernelFailure() {
  try {
    throw;
  } catch (const ipc::EIpcError&) {
    TraceCurrentException("Shared sections");
    throw EDataRegistry(HDERR_KERNEL_OBJECT);
  }
}

}  // namespace

// Holds the database mutex and, at the outermost level, a view of the current
// generation. Nested locks of one object reuse the view.
class CDataRegistryShared::Lock {
 public:
  explicit Lock(CDataRegistryShared& owner) : owner_(owner) {
    try {
      owner_.mutex_->Lock();
    } catch (...) {
      TraceCurrentException("Shared sections lock");
      throw EDataRegistry(HDERR_UNEXPECTED);
    }
    if (++owner_.lockDepth_ > 1) return;
    try {
      const std::uint32_t generation = owner_.header_->ReadU32(kHeaderGenerationAt);
      owner_.view_.emplace(ipc::SharedMemory::Open(owner_.GenerationName(generation), shared_sections::kHeadSize,
                                                   shared_sections::kMaxDatabaseBytes));
    } catch (...) {
      owner_.view_.reset();
      owner_.lockDepth_ = 0;
      owner_.mutex_->Unlock();
      RethrowAsKernelFailure();
    }
  }
  ~Lock() {
    if (--owner_.lockDepth_ == 0) owner_.view_.reset();
    try {
      owner_.mutex_->Unlock();
    } catch (...) {
      TraceCurrentException("Shared sections unlock");
    }
  }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  CDataRegistryShared& owner_;
};

template <typename Body>
RegBool CDataRegistryShared::Run(Body&& body) {
  lastError_ = HDERR_SUCCESS;
  try {
    return ToRegBool(body());
  } catch (...) {
    lastError_ = CurrentExceptionCode();
    return kRegFalse;
  }
}

CDataRegistryShared::CDataRegistryShared(std::string databaseName) : databaseName_(std::move(databaseName)) {}

std::string CDataRegistryShared::GenerationName(std::uint32_t generation) const {
  return Format("DataRegistry_%s_%.8X_Database", databaseName_.c_str(), generation);
}

// ---- Attach and detach ----

std::shared_ptr<CDataRegistryShared> CDataRegistryShared::Attach(std::string_view databaseName) {
  if (databaseName.empty() || databaseName.size() > kMaxDatabaseName || HoldsNul(databaseName))
    throw EDataRegistry(HDERR_INVALID_ARGUMENT);
  std::shared_ptr<CDataRegistryShared> database(new CDataRegistryShared(std::string(databaseName)));
  try {
    database->mutex_.emplace(Format("DataRegistry_%s_SharedMutex", database->databaseName_.c_str()));
  } catch (...) {
    RethrowAsKernelFailure();
  }
  try {
    database->mutex_->Lock();
  } catch (...) {
    TraceCurrentException("Shared sections attach");
    throw EDataRegistry(HDERR_UNEXPECTED);
  }
  try {
    database->AttachUnderMutex();
  } catch (...) {
    database->mutex_->Unlock();
    throw;
  }
  database->mutex_->Unlock();
  return database;
}

void CDataRegistryShared::AttachUnderMutex() {
  const std::string headerName = Format("DataRegistry_%s_Database_Header", databaseName_.c_str());
  try {
    users_.emplace(Format("DataRegistry_%s_Users", databaseName_.c_str()));
    bool found = users_->IsOnlyUser();
    if (found) {
      RemoveLeftovers();
      header_.emplace(ipc::SharedMemory::CreateNew(headerName, kHeaderSize));
    } else {
      // Others are attached, so the header is theirs; made here it means it
      // was lost, and the database starts anew.
      header_.emplace(ipc::SharedMemory::OpenOrCreate(headerName, kHeaderSize, found));
    }
    if (found) FoundDatabase();
    header_->WriteU32(kHeaderUsersAt, header_->ReadU32(kHeaderUsersAt) + 1);
  } catch (...) {
    // Leave no user counted and, as the only one, nothing behind.
    try {
      if (users_ && users_->IsOnlyUser()) {
        header_.reset();
        RemoveLeftovers();
        users_->LeaveAndUnlink();
        mutex_->Unlink();
      }
    } catch (...) {
      TraceCurrentException("Shared sections attach cleanup");
    }
    users_.reset();
    header_.reset();
    RethrowAsKernelFailure();
  }
}

void CDataRegistryShared::FoundDatabase() {
  header_->WriteU32(kHeaderUsersAt, 0);
  header_->WriteU32(kHeaderGenerationAt, 0);
  ipc::SharedMemory::Unlink(GenerationName(0));
  auto database = ipc::SharedMemory::CreateNew(GenerationName(0), shared_sections::kHeadSize);
  DatabaseView::WriteEmptyHead(database);
}

void CDataRegistryShared::RemoveLeftovers() noexcept {
  const std::string headerName = Format("DataRegistry_%s_Database_Header", databaseName_.c_str());
  std::uint32_t generation = 0;
  try {
    auto header = ipc::SharedMemory::Open(headerName, kHeaderSize, kHeaderSize);
    generation = header.ReadU32(kHeaderGenerationAt);
    // Event FIFOs of registrations whose owner ended go with the database.
    DatabaseView view(
        ipc::SharedMemory::Open(GenerationName(generation), shared_sections::kHeadSize, shared_sections::kMaxDatabaseBytes));
    for (std::uint32_t i = 0; i < view.SlotCount(); ++i) {
      const Slot slot = view.ReadSlot(i);
      if (slot.IsRegistration()) ipc::NamedEvent::IsAlive(view.HeapString(slot.eventNameOffset, slot.eventNameSize));
    }
  } catch (...) {
    // Nothing there, or nothing readable: remove the names all the same.
  }
  // A grow cut short leaves its neighbour generation behind.
  for (const std::uint32_t g : {generation - 1, generation, generation + 1}) {
    try {
      ipc::SharedMemory::Unlink(GenerationName(g));
    } catch (...) {
      TraceCurrentException("Shared sections cleanup");
    }
  }
  try {
    ipc::SharedMemory::Unlink(headerName);
  } catch (...) {
    TraceCurrentException("Shared sections cleanup");
  }
}

CDataRegistryShared::~CDataRegistryShared() {
  if (!header_ || !users_) return;  // never attached
  try {
    mutex_->Lock();
  } catch (...) {
    TraceCurrentException("Shared sections detach");
    return;
  }
  try {
    const std::uint32_t users = header_->ReadU32(kHeaderUsersAt);
    if (users > 0) header_->WriteU32(kHeaderUsersAt, users - 1);
    header_.reset();
    // Leaving happens under the mutex, so that of two last users one sees
    // itself alone.
    if (users_->IsOnlyUser()) {
      RemoveLeftovers();
      users_->LeaveAndUnlink();
      users_.reset();
      mutex_->Unlink();
    }
    users_.reset();
  } catch (...) {
    TraceCurrentException("Shared sections detach");
  }
  users_.reset();
  try {
    mutex_->Unlock();
  } catch (...) {
    TraceCurrentException("Shared sections detach");
  }
}

// ---- Under the lock ----

DatabaseView& CDataRegistryShared::View() {
  if (!view_) throw EDataRegistry(HDERR_UNEXPECTED);
  return *view_;
}

void CDataRegistryShared::Grow(const GrowRequest& request) {
  const std::size_t size = View().GrownSize(request);
  const std::uint32_t generation = header_->ReadU32(kHeaderGenerationAt);
  const std::string nextName = GenerationName(generation + 1);
  std::optional<DatabaseView> grown;
  try {
    // A successor already there was left by a grow that was cut short.
    ipc::SharedMemory::Unlink(nextName);
    grown.emplace(View().Grown(ipc::SharedMemory::CreateNew(nextName, size), request));
  } catch (...) {
    try {
      ipc::SharedMemory::Unlink(nextName);
    } catch (...) {
    }
    try {
      throw;
    } catch (const EDataRegistry&) {
      throw;
    } catch (...) {
      TraceCurrentException("Shared sections grow");
      throw EDataRegistry(HDERR_OUT_OF_MEMORY);
    }
  }
  // The old generation stays intact until the header names the new one.
  header_->WriteU32(kHeaderGenerationAt, generation + 1);
  view_.emplace(std::move(*grown));
  try {
    ipc::SharedMemory::Unlink(GenerationName(generation));
  } catch (...) {
    TraceCurrentException("Shared sections grow");
  }
}

std::optional<std::uint32_t> CDataRegistryShared::FindSection(std::string_view name) {
  DatabaseView& view = View();
  for (std::uint32_t i = 0; i < view.SlotCount(); ++i) {
    const Slot slot = view.ReadSlot(i);
    if (slot.IsSection() && slot.nameSize == name.size() + 1 &&
        AsciiSameText(view.HeapString(slot.nameOffset, slot.nameSize), name))
      return i;
  }
  return std::nullopt;
}

Slot CDataRegistryShared::SectionSlot(std::uint32_t index) {
  const Slot slot = View().ReadSlot(index);  // beyond the table: 3
  if (!slot.IsSection()) throw EDataRegistry(HDERR_UNEXPECTED);
  return slot;
}

void CDataRegistryShared::FreeSlot(std::uint32_t index, const Slot& slot) {
  DatabaseView& view = View();
  view.FreeBlock(slot.nameOffset, slot.nameSize);
  if (slot.kind == shared_sections::kKindRegistration)
    view.FreeBlock(slot.eventNameOffset, slot.eventNameSize);
  else
    view.FreeChain(slot.first);
  view.WriteSlot(index, Slot{});
}

void CDataRegistryShared::Notify(std::uint32_t change, const std::string& name) {
  DatabaseView& view = View();
  const std::uint32_t self = ThisProcess();
  for (std::uint32_t i = 0; i < view.SlotCount(); ++i) {
    const Slot slot = view.ReadSlot(i);
    if (!slot.IsRegistration() || (slot.mask & change) == 0) continue;
    if ((slot.mask & kSkipOwnChanges) != 0 && slot.first == self) continue;
    try {
      const auto mask = WildcardMask::Compile(view.HeapString(slot.nameOffset, slot.nameSize));
      if (!mask || !mask->Matches(name)) continue;
      // The owner ended or dropped the event without unregistering: the
      // registration goes.
      if (ipc::NamedEvent::Set(view.HeapString(slot.eventNameOffset, slot.eventNameSize)) ==
          ipc::NamedEvent::SetResult::Gone)
        FreeSlot(i, slot);
    } catch (const EDataRegistry&) {
      // A registration that cannot be read is passed over.
    }
  }
}

std::shared_ptr<IDataRegistrySection> CDataRegistryShared::NewSectionObject(std::uint32_t slot) {
  const Slot section = SectionSlot(slot);
  return std::make_shared<CDataRegistrySection>(shared_from_this(),
                                                View().HeapString(section.nameOffset, section.nameSize), slot);
}

std::shared_ptr<IDataRegistrySection> CDataRegistryShared::UseSection(std::uint32_t index) {
  Slot slot = SectionSlot(index);
  if (slot.useCount == 0xFFFFFFFFu) throw EDataRegistry(HDERR_UNEXPECTED);
  ++slot.useCount;
  View().WriteSlot(index, slot);
  std::shared_ptr<IDataRegistrySection> section;
  try {
    section = NewSectionObject(index);
  } catch (...) {
    --slot.useCount;
    View().WriteSlot(index, slot);
    throw;
  }
  Notify(kSectionOpened, View().HeapString(slot.nameOffset, slot.nameSize));
  return section;
}

// ---- Operations ----

RegBool CDataRegistryShared::CreateSection(std::string_view name, const void* data, std::uint32_t size,
                                           std::shared_ptr<IDataRegistrySection>& section) {
  section.reset();
  return Run([&] {
    if (HoldsNul(name) || (!data && size > 0)) throw EDataRegistry(HDERR_INVALID_ARGUMENT);
    Lock lock(*this);
    if (const auto existing = FindSection(name)) {
      section = UseSection(*existing);
      lastError_ = HDERR_ALREADY_EXISTS;
      return true;
    }
    const std::array<std::uint32_t, 1> strings{static_cast<std::uint32_t>(name.size() + 1)};
    GrowRequest request;
    if (!View().FreeSlot()) request.slots = kGrowSlots;
    if (!View().CanStore(strings)) request.heapBytes = kGrowHeapBytes;
    const std::uint32_t pages = shared_sections::PagesFor(size);
    const std::uint32_t freePages = View().FreePageCount();
    if (pages > freePages) request.pages = std::max(pages - freePages, kMinGrowPages);
    if (!request.Empty()) Grow(request);

    DatabaseView& view = View();
    const std::uint32_t index = *view.FreeSlot();
    const auto nameOffset = view.StoreString(name);
    if (!nameOffset) throw EDataRegistry(HDERR_UNEXPECTED);
    Slot slot;
    slot.useCount = 1;
    slot.nameOffset = *nameOffset;
    slot.nameSize = static_cast<std::uint32_t>(name.size() + 1);
    view.WriteSlot(index, slot);
    try {
      if (size > 0) view.StoreData(slot, {static_cast<const std::uint8_t*>(data), size});
      view.WriteSlot(index, slot);
      section = NewSectionObject(index);
    } catch (...) {
      FreeSlot(index, slot);
      throw;
    }
    Notify(kSectionCreated, std::string(name));
    return true;
  });
}

RegBool CDataRegistryShared::OpenSection(std::string_view name, std::shared_ptr<IDataRegistrySection>& section) {
  section.reset();
  return Run([&] {
    if (HoldsNul(name)) throw EDataRegistry(HDERR_INVALID_ARGUMENT);
    Lock lock(*this);
    const auto existing = FindSection(name);
    if (!existing) throw EDataRegistry(HDERR_PATH_NOT_FOUND);
    section = UseSection(*existing);
    return true;
  });
}

SharedNotifyEvent CDataRegistryShared::RegisterNotify(std::string_view pattern, std::uint32_t mask) {
  lastError_ = HDERR_SUCCESS;
  try {
    return AddRegistration(pattern, mask);
  } catch (...) {
    lastError_ = CurrentExceptionCode();
    return nullptr;
  }
}

SharedNotifyEvent CDataRegistryShared::AddRegistration(std::string_view pattern, std::uint32_t mask) {
  if (mask == 0 || HoldsNul(pattern)) throw EDataRegistry(HDERR_INVALID_ARGUMENT);
  SharedNotifyEvent event;
  try {
    event = std::make_shared<ipc::NamedEvent>(ipc::NamedEvent::CreateUnique());
  } catch (...) {
    RethrowAsKernelFailure();
  }
  Lock lock(*this);
  const std::array<std::uint32_t, 2> strings{static_cast<std::uint32_t>(pattern.size() + 1),
                                             static_cast<std::uint32_t>(event->Name().size() + 1)};
  GrowRequest request;
  if (!View().FreeSlot()) request.slots = kGrowSlots;
  if (!View().CanStore(strings)) request.heapBytes = kGrowHeapBytes;
  if (!request.Empty()) Grow(request);

  DatabaseView& view = View();
  const std::uint32_t index = *view.FreeSlot();
  const auto patternOffset = view.StoreString(pattern);
  if (!patternOffset) throw EDataRegistry(HDERR_UNEXPECTED);
  const auto eventNameOffset = view.StoreString(event->Name());
  if (!eventNameOffset) {
    view.FreeBlock(*patternOffset, strings[0]);
    throw EDataRegistry(HDERR_UNEXPECTED);
  }
  Slot slot;
  slot.useCount = 1;
  slot.kind = shared_sections::kKindRegistration;
  slot.nameOffset = *patternOffset;
  slot.nameSize = strings[0];
  slot.first = ThisProcess();
  slot.size = static_cast<std::uint32_t>(event->Handle());
  slot.mask = mask;
  slot.eventNameOffset = *eventNameOffset;
  slot.eventNameSize = strings[1];
  view.WriteSlot(index, slot);
  return event;
}

RegBool CDataRegistryShared::UnregisterNotify(const ipc::NamedEvent& event) {
  return Run([&] {
    RemoveRegistration(event);
    return true;
  });
}

void CDataRegistryShared::RemoveRegistration(const ipc::NamedEvent& event) {
  Lock lock(*this);
  DatabaseView& view = View();
  const std::uint32_t self = ThisProcess();
  for (std::uint32_t i = 0; i < view.SlotCount(); ++i) {
    const Slot slot = view.ReadSlot(i);
    if (slot.IsRegistration() && slot.first == self && slot.size == static_cast<std::uint32_t>(event.Handle()) &&
        view.HeapString(slot.eventNameOffset, slot.eventNameSize) == event.Name()) {
      FreeSlot(i, slot);
      return;
    }
  }
  throw EDataRegistry(HDERR_PATH_NOT_FOUND);
}

RegBool CDataRegistryShared::EnumSections(std::shared_ptr<IDataRegistryEnumerator>& enumerator) {
  return EnumSectionsMatching("*", enumerator);
}

RegBool CDataRegistryShared::EnumSectionsMatching(std::string_view pattern,
                                                  std::shared_ptr<IDataRegistryEnumerator>& enumerator) {
  enumerator.reset();
  return Run([&] {
    const std::optional<WildcardMask> mask =
        HoldsNul(pattern) ? std::optional<WildcardMask>() : WildcardMask::Compile(pattern);
    if (!mask) throw EDataRegistry(HDERR_INVALID_ARGUMENT);
    auto names = std::make_shared<CDataEnumerator>(shared_from_this());
    Lock lock(*this);
    DatabaseView& view = View();
    for (std::uint32_t i = 0; i < view.SlotCount(); ++i) {
      const Slot slot = view.ReadSlot(i);
      if (!slot.IsSection()) continue;
      const std::string name = view.HeapString(slot.nameOffset, slot.nameSize);
      if (mask->Matches(name)) names->Add(name);
    }
    enumerator = std::move(names);
    return true;
  });
}

std::uint32_t CDataRegistryShared::GetLastError() { return lastError_; }
void CDataRegistryShared::SetLastError(std::uint32_t code) { lastError_ = code; }

// ---- For the section objects ----

std::shared_ptr<IDataRegistryMultiValue> CDataRegistryShared::ReadSection(std::uint32_t index) {
  Lock lock(*this);
  const Slot slot = SectionSlot(index);
  auto bag = CMultiValues::Create();
  if (slot.size > 0) {
    const std::vector<std::uint8_t> data = View().ReadData(slot);
    if (!bag->LoadFromBuffer(data.data(), slot.size)) {
      const std::uint32_t code = bag->GetLastError();
      throw EDataRegistry(code != HDERR_SUCCESS ? code : HDERR_UNEXPECTED);
    }
  }
  Notify(kSectionRead, View().HeapString(slot.nameOffset, slot.nameSize));
  return bag;
}

void CDataRegistryShared::WriteSection(std::uint32_t index, const std::vector<std::uint8_t>& container) {
  if (container.size() > shared_sections::kMaxDatabaseBytes) throw EDataRegistry(HDERR_OUT_OF_MEMORY);
  Lock lock(*this);
  Slot slot = SectionSlot(index);
  const std::uint32_t pages = shared_sections::PagesFor(container.size());
  const std::uint64_t available = std::uint64_t{View().ChainLength(slot.first)} + View().FreePageCount();
  if (pages > available) {
    GrowRequest request;
    request.pages = std::max(static_cast<std::uint32_t>(pages - available), kMinGrowPages);
    Grow(request);
  }
  DatabaseView& view = View();
  try {
    view.StoreData(slot, container);
  } catch (...) {
    view.WriteSlot(index, slot);  // keeps the pages already linked; the size stays the old one
    throw;
  }
  view.WriteSlot(index, slot);
  Notify(kSectionWritten, view.HeapString(slot.nameOffset, slot.nameSize));
}

void CDataRegistryShared::ClearSection(std::uint32_t index) {
  Lock lock(*this);
  Slot slot = SectionSlot(index);
  View().FreeChain(slot.first);
  slot.first = kNone;
  slot.size = 0;
  View().WriteSlot(index, slot);
}

void CDataRegistryShared::ReleaseSection(std::uint32_t index) noexcept {
  try {
    Lock lock(*this);
    Slot slot = View().ReadSlot(index);
    if (!slot.IsSection()) return;
    if (--slot.useCount > 0) {
      View().WriteSlot(index, slot);
      return;
    }
    const std::string name = View().HeapString(slot.nameOffset, slot.nameSize);
    FreeSlot(index, slot);
    Notify(kSectionDeleted, name);
  } catch (...) {
    TraceCurrentException("Shared sections release");
  }
}

}  // namespace korvane
