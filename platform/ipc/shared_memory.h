#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/core/api.h"

namespace korvane::ipc {

/// A named block of memory shared by the processes of one user, mapped
/// read-write in full ("DataRegistry_<db>_Database_Header", "..._<gen>_Database").
///
/// - Created zero-filled with a fixed size, its pages reserved at creation (a
///   full file system fails the creation); it never changes size. A larger
///   successor is created under a new name (a new generation), filled, and the
///   old name removed.
/// - The memory lives until its name is removed AND every mapping is gone; it
///   does not vanish with its last user, so the last user must Unlink it.
///   Callers serialize creation, removal and every access under a NamedMutex.
/// - Content written by another process is untrusted: read it through the
///   checked accessors, which throw EIpcError (ERANGE) for any offset and count
///   that leave the mapping, and check every size or count read from it against
///   Size() before it drives a loop or a copy.
class KORVANE_API SharedMemory {
 public:
  /// Creates the object with size bytes (> 0); EIpcError with EEXIST when the
  /// name exists.
  static SharedMemory CreateNew(std::string_view name, std::size_t size);
  /// Opens the object or, when there is none, creates it with size bytes;
  /// `created` tells which. An existing object smaller than size fails (EINVAL).
  static SharedMemory OpenOrCreate(std::string_view name, std::size_t size, bool& created);
  /// Opens an existing object (EIpcError with ENOENT when none) whose size must
  /// lie in minSize..maxSize (EINVAL otherwise).
  static SharedMemory Open(std::string_view name, std::size_t minSize, std::size_t maxSize);
  /// Removes the name; mappings stay valid until they are dropped. False when
  /// there was no such name.
  static bool Unlink(std::string_view name);

  ~SharedMemory();
  SharedMemory(SharedMemory&& other) noexcept;
  SharedMemory& operator=(SharedMemory&& other) noexcept;
  SharedMemory(const SharedMemory&) = delete;
  SharedMemory& operator=(const SharedMemory&) = delete;

  const std::string& Name() const { return name_; }
  std::size_t Size() const { return size_; }

  /// count bytes from offset; throws when they leave the mapping.
  std::span<std::byte> Bytes(std::size_t offset, std::size_t count);
  std::span<const std::byte> Bytes(std::size_t offset, std::size_t count) const;
  /// Little-endian 32-bit fields at a byte offset, checked like Bytes.
  std::uint32_t ReadU32(std::size_t offset) const;
  std::int32_t ReadI32(std::size_t offset) const { return static_cast<std::int32_t>(ReadU32(offset)); }
  void WriteU32(std::size_t offset, std::uint32_t value);
  void WriteI32(std::size_t offset, std::int32_t value) { WriteU32(offset, static_cast<std::uint32_t>(value)); }

 private:
  SharedMemory(std::string name, void* data, std::size_t size);
  static SharedMemory Map(std::string_view name, int fd, std::size_t size);

  std::string name_;
  void* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace korvane::ipc
