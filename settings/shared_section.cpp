#include "settings/shared_section.h"

#include "platform/ipc/named_event.h"
#include "settings/multi_values.h"
#include "settings/shared_section_database.h"

namespace korvane {

IDataRegistrySection::~IDataRegistrySection() = default;
IDataRegistryShared::~IDataRegistryShared() = default;

std::uint32_t GetRegistryShared(std::string_view databaseName, std::shared_ptr<IDataRegistryShared>& shared) {
  shared.reset();
  try {
    shared = CDataRegistryShared::Attach(databaseName);
    return HDERR_SUCCESS;
  } catch (...) {
    return CurrentExceptionCode();
  }
}

CDataRegistrySection::CDataRegistrySection(std::shared_ptr<CDataRegistryShared> database, std::string name,
                                           std::uint32_t slot)
    : database_(std::move(database)), name_(std::move(name)), slot_(slot) {}

CDataRegistrySection::~CDataRegistrySection() { database_->ReleaseSection(slot_); }

template <typename Body>
RegBool CDataRegistrySection::Run(Body&& body) {
  lastError_ = HDERR_SUCCESS;
  try {
    body();
    return kRegTrue;
  } catch (...) {
    lastError_ = CurrentExceptionCode();
    return kRegFalse;
  }
}

RegBool CDataRegistrySection::GetMultiValue(std::shared_ptr<IDataRegistryMultiValue>& bag) {
  bag.reset();
  return Run([&] { bag = database_->ReadSection(slot_); });
}

RegBool CDataRegistrySection::PutMultiValue(const std::shared_ptr<IInterface>& bag) {
  return Run([&] {
    const auto object = Supports<IDataRegistryMultiValueObject>(bag);
    if (!object) throw EDataRegistry(HDERR_INVALID_ARGUMENT);
    std::vector<std::uint8_t> container;
    if (!object->MultiValuesObject().SaveToBuffer(true, container)) throw EDataRegistry(HDERR_OUT_OF_MEMORY);
    database_->WriteSection(slot_, container);
  });
}

RegBool CDataRegistrySection::Clear() {
  return Run([&] { database_->ClearSection(slot_); });
}

SharedNotifyEvent CDataRegistrySection::RegisterNotify(std::uint32_t mask) {
  lastError_ = HDERR_SUCCESS;
  try {
    return database_->AddRegistration(name_, mask);
  } catch (...) {
    lastError_ = CurrentExceptionCode();
    return nullptr;
  }
}

RegBool CDataRegistrySection::UnregisterNotify(const ipc::NamedEvent& event) {
  return Run([&] { database_->RemoveRegistration(event); });
}

std::uint32_t CDataRegistrySection::GetLastError() { return lastError_; }
void CDataRegistrySection::SetLastError(std::uint32_t code) { lastError_ = code; }

}  // namespace korvane
