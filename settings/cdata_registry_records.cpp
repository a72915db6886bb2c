// Records of the data registry: the fields a structure description lists,
// written as values of one key and read back into the caller's memory.
#include <cstring>
#include <vector>

#include "settings/cdata_registry_internal.h"
#include "settings/registry_structure.h"

namespace korvane {

namespace {

// Field types beyond the value types: a counted text (length byte, then the
// characters) and a fixed character array.
constexpr std::uint8_t kCountedText = 200;
constexpr std::uint8_t kCharArray = 201;

struct Field {
  const char* name = nullptr;
  std::uint8_t type = 0;
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
};

bool FetchField(IDataRegistryStructure& structure, std::uint32_t index, Field& field) {
  return structure.GetField(static_cast<std::int32_t>(index), &field.name, &field.type, &field.offset, &field.size) &&
         field.name;
}

}  // namespace

RegBool CDataRegistry::WriteRecord(HDKEY key, const void* record,
                                   const std::shared_ptr<IDataRegistryStructure>& structure) {
  return Guard([&] {
    if (!record || !structure) return Fail(HDERR_INVALID_ARGUMENT);
    const std::uint32_t count = structure->GetFieldCount();
    if (count == 0) return true;
    if (key == HDKEY_INVALID) return false;
    Unit unit(*this);
    if (!unit.Open()) return false;
    const bool written = [&] {
      for (std::uint32_t i = 0; i < count; ++i) {
        Field field;
        if (!FetchField(*structure, i, field)) return Fail(HDERR_FIELD_UNREADABLE);
        const auto* bytes = static_cast<const std::uint8_t*>(record) + field.offset;
        std::uint8_t type = field.type;
        const std::uint8_t* data = bytes;
        std::uint32_t size = field.size;
        if (field.type == HD_SZ) {
          // The text and its NUL must lie inside the field.
          size = static_cast<std::uint32_t>(strnlen(reinterpret_cast<const char*>(bytes), field.size));
          if (size == field.size) return Fail(HDERR_FIELD_UNREADABLE);
          ++size;
        } else if (field.type == kCountedText) {
          // The characters follow the length byte and must lie inside the field.
          if (field.size == 0 || bytes[0] > field.size - 1) return Fail(HDERR_FIELD_UNREADABLE);
          type = HD_SZ;
          data = bytes + 1;
          size = bytes[0];
        } else if (field.type == kCharArray) {
          type = HD_SZ;
        }
        if (!WriteValue(key, field.name, type, data, size)) return false;
      }
      return true;
    }();
    // All fields or none.
    return unit.Finish(written) && written;
  });
}

RegBool CDataRegistry::ReadStructure(HDKEY key, void* record, std::uint32_t recordSize,
                                     const std::shared_ptr<IDataRegistryStructure>& structure) {
  return Guard([&] {
    if (!record || !structure) return Fail(HDERR_INVALID_ARGUMENT);
    const std::uint32_t count = structure->GetFieldCount();
    if (count == 0) return true;
    if (key == HDKEY_INVALID) return false;
    // Every field is checked before anything is read.
    std::vector<Field> fields(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      if (!FetchField(*structure, i, fields[i])) return Fail(HDERR_FIELD_UNREADABLE);
      if (std::uint64_t{fields[i].offset} + fields[i].size > recordSize) return Fail(HDERR_BUFFER_TOO_SMALL);
    }
    auto* target = static_cast<std::uint8_t*>(record);
    std::vector<std::uint8_t> working(target, target + recordSize);
    Unit unit(*this);
    if (!unit.Open()) return false;
    for (const Field& field : fields) {
      std::uint8_t* at = working.data() + field.offset;
      const std::vector<std::uint8_t> before(at, at + field.size);
      std::uint8_t stored = 0;
      const bool read = ReadValue(key, field.name, at, field.size, nullptr, &stored);
      if (!read || stored != field.type) {
        // Absent, unreadable or of another type (counted texts and character
        // arrays never match): the field keeps its bytes.
        std::memcpy(at, before.data(), before.size());
      } else if (field.type == HD_SZ && lastError_ == HDERR_BUFFER_TOO_SMALL && field.size > 0) {
        at[field.size - 1] = 0;  // a cut text still ends in NUL
      }
    }
    std::memcpy(target, working.data(), working.size());
    lastError_ = HDERR_SUCCESS;
    return unit.Finish(true);
  });
}

RegBool CDataRegistry::GetStructureInterface(std::shared_ptr<IDataRegistryStructure>& structure) {
  structure.reset();
  return Guard([&] {
    structure = std::make_shared<CDataRegistryStructure>();
    return true;
  });
}

RegBool CDataRegistry::DuplicateKeyEx(HDKEY, const std::shared_ptr<IInterface>&, std::int32_t) {
  return Guard([&] { return Fail(HDERR_NOT_SUPPORTED); });
}

}  // namespace korvane
