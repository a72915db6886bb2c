// The bag's persisted form and the library's exports for bags.
#include "settings/multi_values.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "settings/bag_stream.h"
#include "settings/little_endian.h"
#include "settings/multi_values_internal.h"

namespace korvane {
namespace {

// Persisted form, after the 16-byte class identifier:
//   OFFSET  SIZE  CONTENT
//   0       4     byte count N, little-endian
//   4       N     compressed container (a plain stream is read as well)
constexpr std::uint32_t kCountSize = 4;

// No container of a bag within the size limit is longer than this; a larger
// count is refused before anything is read or allocated.
std::uint64_t LargestPersistedBody() {
  return kContainerHeaderSize + std::uint64_t{compressBound(kMaxMultiValueSize)};
}

// Reads exactly count bytes, growing the buffer only as bytes arrive, so a
// count that lies costs no more memory than the stream really holds.
bool ReadExactly(ole::IStream& stream, std::uint32_t count, std::vector<std::uint8_t>& out) {
  constexpr std::uint32_t kChunk = 1u << 20;
  out.clear();
  while (out.size() < count) {
    const std::uint32_t want = std::min<std::uint32_t>(kChunk, count - static_cast<std::uint32_t>(out.size()));
    const std::size_t at = out.size();
    out.resize(at + want);
    std::uint32_t read = 0;
    if (Failed(stream.Read(out.data() + at, want, &read)) || read != want) return false;
  }
  return true;
}


}  // namespace

HRESULT CMultiValues::GetClassID(Guid& classId) {
  classId = CLSID;
  return S_OK;
}

HRESULT CMultiValues::IsDirty() { return S_FALSE; }
HRESULT CMultiValues::Unused1(std::uintptr_t) { return E_NOTIMPL; }
HRESULT CMultiValues::Unused2(std::uintptr_t, std::uintptr_t) { return E_NOTIMPL; }

HRESULT CMultiValues::Load(ole::IStream& stream) {
  try {
    std::array<std::uint8_t, kCountSize> countBytes{};
    std::uint32_t read = 0;
    if (Failed(stream.Read(countBytes.data(), kCountSize, &read)) || read != kCountSize) return E_FAIL;
    const std::uint32_t count = le::Get32(countBytes.data());
    if (count > LargestPersistedBody()) return E_FAIL;
    std::vector<std::uint8_t> body;
    if (!ReadExactly(stream, count, body)) return E_FAIL;
    return LoadFromBuffer(count > 0 ? body.data() : nullptr, count) ? S_OK : E_FAIL;
  } catch (...) {
    return CurrentExceptionResult();
  }
}

HRESULT CMultiValues::Save(ole::IStream& stream, bool) {
  try {
    std::vector<std::uint8_t> container;
    if (!SaveToBuffer(true, container)) return ole::STG_E_CANTSAVE;
    std::array<std::uint8_t, kCountSize> countBytes;
    le::Put32(countBytes.data(), static_cast<std::uint32_t>(container.size()));
    const HRESULT hr = stream.Write(countBytes.data(), kCountSize, nullptr);
    if (Failed(hr)) return hr;
    return stream.Write(container.data(), static_cast<std::uint32_t>(container.size()), nullptr);
  } catch (...) {
    return CurrentExceptionResult();
  }
}

HRESULT CMultiValues::GetSizeMax(std::uint64_t& size) {
  size = std::uint64_t{TotalSize()} + kCountSize;
  return S_OK;
}

std::uint32_t GetRegistryMultiValue(const void* buffer, std::uint32_t length,
                                    std::shared_ptr<IDataRegistryMultiValue>& bag) {
  bag.reset();
  try {
    auto made = CMultiValues::Create();
    if (buffer && length > 0 && !made->LoadFromBuffer(buffer, length)) return made->GetLastError();
    bag = std::move(made);
    return HDERR_SUCCESS;
  } catch (...) {
    return CurrentExceptionCode();
  }
}

HRESULT RMVLoadFromStream(ole::IStream& stream, std::shared_ptr<IDataRegistryMultiValue>& bag) {
  bag.reset();
  try {
    Guid classId;
    const HRESULT read = ole::ReadClassStm(stream, classId);
    if (Failed(read)) return read;
    if (classId != CMultiValues::CLSID) return ole::CLASS_E_CLASSNOTAVAILABLE;
    auto made = CMultiValues::Create();
    const HRESULT loaded = made->Load(stream);
    if (Failed(loaded)) return loaded;
    bag = std::move(made);
    return S_OK;
  } catch (...) {
    return CurrentExceptionResult();
  }
}

HRESULT RMVSaveToStream(const std::shared_ptr<IInterface>& object, ole::IStream& stream) {
  try {
    if (!object) return E_POINTER;
    const auto persist = Supports<ole::IPersistStream>(object);
    if (!persist) return E_NOINTERFACE;
    Guid classId;
    HRESULT hr = persist->GetClassID(classId);
    if (Failed(hr)) return hr;
    hr = ole::WriteClassStm(stream, classId);
    if (Failed(hr)) return hr;
    return persist->Save(stream, true);
  } catch (...) {
    return CurrentExceptionResult();
  }
}

}  // namespace korvane
