#include "settings/bag_helpers.h"

#include <filesystem>
#include <limits>
#include <vector>

#include "foundation/codecs/bag_helpers_bytes.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/core/trace.h"
#include "foundation/core/variant.h"
#include "settings/multi_value.h"

namespace korvane {
namespace {

std::shared_ptr<IDataRegistryMultiValue> NewEmptyBag() {
  std::shared_ptr<IDataRegistryMultiValue> bag;
  if (const std::uint32_t code = GetRegistryMultiValue(nullptr, 0, bag); code != HDERR_SUCCESS || !bag)
    throw Exception(Format("GetRegistryMultiValue Error (%.8x).", code));
  return bag;
}

std::string LoadErrorText(std::uint32_t code) { return Format("GetRegistryMultiValue Error (%.8x).", code); }

// The bag rebuilt from an image; raises Exception with the load's code.
std::shared_ptr<IDataRegistryMultiValue> LoadImage(const std::vector<std::uint8_t>& image) {
  if (image.empty()) return NewEmptyBag();
  if (image.size() > std::numeric_limits<std::uint32_t>::max()) throw Exception(LoadErrorText(HDERR_VALUE_TOO_LARGE));
  std::shared_ptr<IDataRegistryMultiValue> bag;
  const std::uint32_t code = GetRegistryMultiValue(image.data(), static_cast<std::uint32_t>(image.size()), bag);
  if (code != HDERR_SUCCESS || !bag) throw Exception(LoadErrorText(code));
  return bag;
}

// The bag's saved image; empty for an empty bag.
std::vector<std::uint8_t> SaveImage(IDataRegistryMultiValue& bag) {
  std::uint32_t size = 0;
  bag.SaveCompressed(nullptr, 0, &size);
  std::vector<std::uint8_t> image(size);
  if (size == 0) return image;
  std::uint32_t written = 0;
  if (!bag.SaveCompressed(image.data(), size, &written) || written != size)
    throw Exception(Format("SaveCompressed Error (%.8x).", bag.GetLastError()));
  return image;
}

IDataRegistryMultiValue& RequireBag(const std::shared_ptr<IDataRegistryMultiValue>& bag) {
  if (!bag) throw Exception("No property bag");
  return *bag;
}

}  // namespace

Variant ConfstoreToVariant(const std::shared_ptr<IDataRegistryMultiValue>& bag) {
  if (!bag) return Variant::Null();
  try {
    std::vector<std::uint8_t> image = SaveImage(*bag);
    return image.empty() ? Variant::Null() : Variant::FromBytes(std::move(image));
  } catch (const Exception& e) {
    throw Exception(ChainMessage("ConfstoreToVariant", e.Message()));
  }
}

std::shared_ptr<IDataRegistryMultiValue> VariantToConfstore(const Variant& value) {
  if (value.IsEmptyOrNull()) return NewEmptyBag();
  std::vector<std::uint8_t> image;
  try {
    image = VariantToBytes(value);
  } catch (const Exception& e) {
    DebugOut(ChainMessage("VariantToConfstore", e.Message()));
    throw Exception(ChainMessage("VariantToConfstore", e.Message()));
  }
  try {
    return LoadImage(image);
  } catch (const Exception& e) {
    DebugOut(e.Message());
    throw Exception(ChainMessage("VariantToConfstore", e.Message()));
  }
}

void SaveConfstoreToFile(const std::shared_ptr<IDataRegistryMultiValue>& bag, std::string_view fileName) {
  ChainFileErrors("SaveConfstoreToFile", fileName, [&] { WriteFileBytes(fileName, SaveImage(RequireBag(bag))); });
}

std::shared_ptr<IDataRegistryMultiValue> ReadConfstoreFromFile(std::string_view fileName) {
  return ChainFileErrors("ReadConfstoreFromFile", fileName, [&] { return LoadImage(ReadFileBytes(fileName)); });
}

bool ReadMultiValueString(const std::shared_ptr<IDataRegistryMultiValue>& bag, std::string_view name,
                          std::string_view defaultText, std::string& text) {
  text.clear();
  std::uint8_t type = 0;
  std::uint32_t size = 0;
  if (bag && bag->QueryInfoValue(name, &type, &size) && type == HD_SZ && size < 2147483647u) {
    if (size == 0) return true;
    std::string value(size, '\0');
    std::uint32_t got = 0;
    if (bag->ReadValue(name, value.data(), size, &got, &type) && got == size) {
      if (value.back() == '\0') value.pop_back();
      text = std::move(value);
      return true;
    }
  }
  text = std::string(defaultText);
  return false;
}

void ReadFileIntoBinaryValue(const std::shared_ptr<IDataRegistryMultiValue>& bag, std::string_view name,
                             std::string_view fileName, bool deleteAfter) {
  ChainFileErrors("Error Reading From", fileName, [&] {
    IDataRegistryMultiValue& target = RequireBag(bag);
    const std::vector<std::uint8_t> bytes = ReadFileBytes(fileName);
    if (!target.WriteBinary(name, bytes.data(), static_cast<std::uint32_t>(bytes.size())))
      throw Exception(Format("WriteBinary Error (%.8x).", target.GetLastError()));
    if (deleteAfter) {
      std::error_code ignored;  // the value is stored; a file left behind loses nothing
      std::filesystem::remove(std::filesystem::path(std::string(fileName)), ignored);
    }
  });
}

void WriteBinaryMultiValueValueIntoFile(const std::shared_ptr<IDataRegistryMultiValue>& bag, std::string_view name,
                                        std::string_view fileName) {
  ChainFileErrors("WriteBinaryMultiValueValueIntoFile", fileName, [&] {
    IDataRegistryMultiValue& source = RequireBag(bag);
    std::uint8_t type = 0;
    std::uint32_t size = 0;
    if (!source.QueryInfoValue(name, &type, &size)) return;
    if (type != HD_BINARY)
      throw Exception(Format("Value %s is not binary (type %u)", std::string(name).c_str(), unsigned{type}));
    std::vector<std::uint8_t> bytes(size);
    std::uint32_t got = 0;
    if (size > 0 && (!source.ReadBinary(name, nullptr, 0, bytes.data(), size, &got) || got != size))
      throw Exception(Format("ReadBinary Error (%.8x).", source.GetLastError()));
    WriteFileBytes(fileName, bytes);
  });
}

}  // namespace korvane
