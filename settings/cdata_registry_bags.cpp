// Bags in the data registry: a bag stored as one value of type 13, and a key
// read with its whole subtree as nested bags.
#include <vector>

#include "platform/ado/field.h"
#include "platform/ado/recordset.h"
#include "settings/cdata_registry_internal.h"
#include "settings/multi_values.h"

namespace korvane {

namespace {

// A bag that grows faster than it can be read is given up after this many tries.
constexpr int kReadTries = 8;

}  // namespace

RegBool CDataRegistry::CreateMultiValue(const void* buffer, std::uint32_t size,
                                        std::shared_ptr<IDataRegistryMultiValue>& bag) {
  bag.reset();
  return Guard([&] {
    std::shared_ptr<IDataRegistryMultiValue> made;
    if (const std::uint32_t code = GetRegistryMultiValue(size > 0 ? buffer : nullptr, size, made)) return Fail(code);
    bag = std::move(made);
    return true;
  });
}

RegBool CDataRegistry::ReadMultiValue(HDKEY key, std::string_view name, std::shared_ptr<IDataRegistryMultiValue>& bag) {
  bag.reset();
  return Guard([&] {
    if (key == HDKEY_INVALID) return false;
    std::uint8_t type = 0;
    std::uint32_t size = 0;
    if (!QueryInfoValue(key, name, &type, &size)) return false;
    for (int attempt = 0; attempt < kReadTries; ++attempt) {
      if (type != HD_MULTIVALUE) return Fail(HDERR_NOT_MULTIVALUE);
      if (size > kMaxMultiValueSize) return Fail(HDERR_VALUE_TOO_LARGE);
      std::vector<std::uint8_t> buffer(std::size_t{size} + 1);
      std::uint32_t stored = 0;
      if (!ReadValue(key, name, buffer.data(), size + 1, &stored, &type)) return false;
      if (type == HD_MULTIVALUE && stored <= size + 1) {
        std::shared_ptr<IDataRegistryMultiValue> made;
        if (const std::uint32_t code = GetRegistryMultiValue(buffer.data(), stored, made)) return Fail(code);
        lastError_ = HDERR_SUCCESS;
        bag = std::move(made);
        return true;
      }
      size = stored;  // written again meanwhile, larger
    }
    return Fail(HDERR_DATA_INCONSISTENT);
  });
}

RegBool CDataRegistry::WriteMultiValue(HDKEY key, std::string_view name,
                                       const std::shared_ptr<IDataRegistryMultiValue>& bag) {
  return WriteMultiValue2(key, name, bag);
}

RegBool CDataRegistry::WriteMultiValue2(HDKEY key, std::string_view name, const std::shared_ptr<IInterface>& bag) {
  return Guard([&] {
    const auto object = Supports<IDataRegistryMultiValueObject>(bag);
    if (!object) return Fail(HDERR_INVALID_ARGUMENT);
    CMultiValues& values = object->MultiValuesObject();
    std::vector<std::uint8_t> container;
    if (!values.SaveToBuffer(true, container)) return Fail(values.GetLastError());
    return WriteValue(key, name, HD_MULTIVALUE, container.data(), static_cast<std::uint32_t>(container.size())) != 0;
  });
}

RegBool CDataRegistry::ReadKey(HDKEY key, std::string_view path, std::shared_ptr<IDataRegistryMultiValue>& bag) {
  bag.reset();
  return Guard([&] {
    if (key == HDKEY_INVALID) return false;
    if (!IsValidRegistryText(path)) return Fail(HDERR_INVALID_ARGUMENT);
    auto rows = Run(Proc::ReadKey, {Variant(key), Variant(path)}, 500);
    if (!HasRow(rows)) return Fail(HDERR_PATH_NOT_FOUND);
    if (rows->Fields().Count() == 1) {
      const auto status = static_cast<std::uint32_t>(Column(rows, 0).AsInteger());
      return Fail(status != HDERR_SUCCESS ? status : HDERR_PATH_NOT_FOUND);
    }
    std::shared_ptr<IDataRegistryMultiValue2> top;
    if (const std::uint32_t code = GetRegistryMultiValue2(nullptr, 0, top)) return Fail(code);

    // Rows come key by key, each key before its descendants and every subtree
    // together, so one pass nests the bags as the keys nest.
    struct Open {
      HDKEY id;
      std::string name;
      std::shared_ptr<IDataRegistryMultiValue2> bag;
    };
    std::vector<Open> open{{Column(rows, 0).AsInteger(), std::string(), top}};
    const auto close = [&] {
      Open done = std::move(open.back());
      open.pop_back();
      auto& parent = *open.back().bag;
      if (!parent.WriteMultiValueTyped(done.name, HD_MULTIVALUE_KEY, done.bag)) return Fail(parent.GetLastError());
      return true;
    };
    while (HasRow(rows)) {
      const HDKEY id = Column(rows, 0).AsInteger();
      if (id == open.back().id) {
        if (const Variant& value = Column(rows, 3); !value.IsEmptyOrNull()) {
          const Variant& data = Column(rows, 5);
          const std::vector<std::uint8_t> bytes = data.IsEmptyOrNull() ? std::vector<std::uint8_t>() : data.AsBytes();
          auto& current = *open.back().bag;
          if (!current.WriteValue(value.AsString(), Column(rows, 4).AsByte(), bytes.data(),
                                  static_cast<std::uint32_t>(bytes.size())))
            return Fail(current.GetLastError());
        }
        rows->MoveNext();
      } else if (Column(rows, 1).AsInteger() == open.back().id) {
        std::shared_ptr<IDataRegistryMultiValue2> child;
        if (const std::uint32_t code = GetRegistryMultiValue2(nullptr, 0, child)) return Fail(code);
        open.push_back({id, Column(rows, 2).AsString(), std::move(child)});
      } else if (open.size() > 1) {
        if (!close()) return false;
      } else {
        break;  // a row outside the subtree: the read is complete
      }
    }
    while (open.size() > 1)
      if (!close()) return false;
    bag = std::move(top);
    return true;
  });
}

RegBool CDataRegistry::WriteKey(HDKEY, const void*, const void*) {
  return Guard([&] { return Fail(HDERR_NOT_SUPPORTED); });
}

}  // namespace korvane
