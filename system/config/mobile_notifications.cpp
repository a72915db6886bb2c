// The certificate block of a mobile notification entry, and the look-ups by
// application.
#include "system/config/mobile_notifications_classes.h"

#include <string>

#include "foundation/codecs/bag_helpers_bytes.h"
#include "system/config/list_search.h"

namespace korvane {

namespace {

constexpr const char* kCertificateKey = "CertificateFile";
constexpr std::size_t kNoCertificateSize = 1024;

/// The place of the entry of that key in the class's table.
std::uint32_t EntryIndex(const config::ClassInfo& info, std::string_view key) {
  std::uint32_t i = 0;
  while (i < info.entryCount && key != info.entries[i].key) ++i;
  return i;
}

}  // namespace

void TQelMobileNotificationProp::AfterLoad(const std::shared_ptr<IDataRegistryMultiValue>& bag) {
  std::uint8_t type = 0;
  std::uint32_t size = 0;
  if (bag && bag->QueryInfoValue(kCertificateKey, &type, &size) && type == HD_BINARY) {
    std::string bytes(size, '\0');
    std::uint32_t got = 0;
    bag->ReadBinary(kCertificateKey, nullptr, 0, bytes.data(), size, &got);
    bytes.resize(std::min(got, size));
    SetCertificateFile(bytes.empty() ? Variant::Null()
                                     : BufferToVariantArray(bytes.data(), static_cast<std::int64_t>(bytes.size())));
    return;
  }
  // Missing, or stored as something else: the block that stands for none.
  SetCertificateFile(Variant::FromBytes(std::vector<std::uint8_t>(kNoCertificateSize, 0xFF)));
}

void TQelMobileNotificationProp::AfterStore(IDataRegistryMultiValue& bag) const {
  // Only a byte array has a stored form; null or any other value is left out.
  const Variant certificate = state_.VariantValue(EntryIndex(state_.Info(), kCertificateKey));
  if (certificate.Type() != VarType::ByteArray) return;
  const std::vector<std::uint8_t> bytes = certificate.AsBytes();
  config::CheckWrite(bag, bag.WriteBinary(kCertificateKey, bytes.data(), static_cast<std::uint32_t>(bytes.size())),
                     kCertificateKey);
}

std::int32_t TQelMobileNotificationProps::IndexOfApplication(std::int32_t applicationId) {
  return config::IndexWhere<IQelMobileNotificationProp>(
      *this, [&](IQelMobileNotificationProp& item) { return item.GetApplicationID() == applicationId; });
}

void TQelMobileNotificationProps::FindApplication(std::int32_t applicationId,
                                                  std::shared_ptr<IQelMobileNotificationProp>& item) {
  item.reset();
  item = config::FirstWhere<IQelMobileNotificationProp>(
      *this, [&](IQelMobileNotificationProp& entry) { return entry.GetApplicationID() == applicationId; });
}

}  // namespace korvane
