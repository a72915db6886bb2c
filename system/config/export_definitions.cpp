// A generic image's bytes, the default workgroup level of an export
// definition and finding an export by its title.
#include "system/config/export_definitions_classes.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/text/text.h"
#include "system/config/list_search.h"
#include "system/config/workgroup_monitors_intf.h"

namespace korvane {

std::shared_ptr<IInterface> WorkgroupMonitorsOfLevel2();

// ---- generic images ----

namespace {

constexpr const char* kImageBytes = "UserData";
constexpr std::size_t kBlankImageSize = 16;

Variant BlankImage() { return Variant::FromBytes(std::vector<std::uint8_t>(kBlankImageSize, 0xFF)); }

}  // namespace

void TQelGenericImage::GetUserData(Variant& data) { data = data_; }
void TQelGenericImage::SetUserData(const Variant& data) { data_ = data; }

void TQelGenericImage::SetUserDataFromBuffer(const void* buffer, std::int32_t length) {
  if (length <= 0 || !buffer) {
    data_ = Variant::Null();
    return;
  }
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  data_ = Variant::FromBytes(std::vector<std::uint8_t>(bytes, bytes + length));
}

std::int32_t TQelGenericImage::GetUserDataSize() {
  if (data_.Type() == VarType::ByteArray) return static_cast<std::int32_t>(data_.AsBytes().size());
  if (data_.Type() == VarType::Array) return static_cast<std::int32_t>(data_.Elements().size());
  return 0;
}

std::int32_t TQelGenericImage::GetUserDataToBuffer(void* buffer, std::int32_t length) {
  if (data_.Type() != VarType::ByteArray) return GetUserDataSize();
  const std::vector<std::uint8_t> bytes = data_.AsBytes();
  if (buffer && length > 0) std::memcpy(buffer, bytes.data(), std::min<std::size_t>(bytes.size(), length));
  return static_cast<std::int32_t>(bytes.size());
}

void TQelGenericImage::AfterLoad(const std::shared_ptr<IDataRegistryMultiValue>& bag) {
  data_ = BlankImage();
  std::uint8_t type = 0;
  std::uint32_t size = 0;
  if (!bag || !bag->QueryInfoValue(kImageBytes, &type, &size)) return;
  std::vector<std::uint8_t> bytes(size);
  std::uint32_t got = 0;
  bag->ReadBinary(kImageBytes, nullptr, 0, bytes.data(), size, &got);
  bytes.resize(std::min(got, size));
  data_ = Variant::FromBytes(std::move(bytes));
}

// No image (Null or Empty) stores nothing; a value that is no byte array, or a
// write the bag refuses, raises rather than dropping the image unseen.
void TQelGenericImage::AfterStore(IDataRegistryMultiValue& bag) const {
  if (data_.IsEmptyOrNull()) return;
  if (data_.Type() != VarType::ByteArray)
    throw Exception(Format("\"%s\" of the image is no byte array (%s)", kImageBytes, VarTypeName(data_.Type())));
  const std::vector<std::uint8_t> bytes = data_.AsBytes();
  config::CheckWrite(bag, bag.WriteBinary(kImageBytes, bytes.data(), static_cast<std::uint32_t>(bytes.size())),
                     kImageBytes);
}

// ---- export definitions ----

// A definition without stored levels exports workgroup level 2, 90 wide.
std::shared_ptr<IInterface> BrowserExportMonitors() {
  auto made = WorkgroupMonitorsOfLevel2();
  auto monitors = std::dynamic_pointer_cast<IQelWorkgroupMonitors>(made);
  std::shared_ptr<IQelWorkgroupMonitor> monitor;
  monitors->GetItem(0, monitor);
  monitor->SetColWidth(90);
  return made;
}

std::int32_t TQelBrowserExports::IndexOfTitle(std::string_view title) {
  return config::IndexWhere<IQelBrowserExport>(
      *this, [&](IQelBrowserExport& e) { return AsciiSameText(e.GetExportTitle(), title); });
}

}  // namespace korvane
