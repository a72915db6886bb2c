#pragma once
// The registry stand-in: keys below two scopes, the machine's and the current
// user's, each kept in one owner-only file in KorvaneHome(). Keys and value
// names compare without case (ASCII) and keep the case they were written in.
// Every access reads the file under an advisory lock; a write changes the file
// under an exclusive lock and replaces it as a whole, so two processes never
// lose each other's keys and a reader never sees half a file. A file that
// cannot be read as a registry raises RegistryError: it is never taken for an
// empty registry that a save would write over.
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/core/api.h"

namespace korvane::win {

enum class RegistryScope { CurrentUser = 0, LocalMachine = 1 };

/// Value types, numbered as the platform numbers them.
enum class RegistryValueType : std::uint32_t { String = 1, Binary = 3, DWord = 4 };

struct RegistryValue {
  RegistryValueType Type = RegistryValueType::String;
  std::string Data;          // the text, or the bytes of a binary value
  std::uint32_t DWord = 0;   // a 32-bit value
};

/// A damaged file, or a file that cannot be read or written.
class KORVANE_API RegistryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  ~RegistryError() override;
};

/// The file of a scope: "machine.reg", or "user-<effective user name>.reg".
KORVANE_API std::string RegistryFilePath(RegistryScope scope);

enum class RegistryAccess { Read, Write };

/// An open key: its scope, its path ("SOFTWARE\Korvane\Settings") and what it
/// may do. Each operation goes to the file; a key removed by someone else
/// reads as empty, and a write on it creates it again.
class KORVANE_API RegistryKey {
 public:
  /// The key when it exists; none otherwise.
  static std::optional<RegistryKey> Open(RegistryScope scope, std::string_view path, RegistryAccess access);
  /// The key with write access, made with every missing key on its path.
  static RegistryKey Create(RegistryScope scope, std::string_view path);
  /// Removes the key with all its values and sub-keys; false when it does not exist.
  static bool Delete(RegistryScope scope, std::string_view path);

  RegistryScope Scope() const { return scope_; }
  const std::string& Path() const { return path_; }

  std::optional<RegistryValue> ReadValue(std::string_view name) const;
  std::optional<std::string> ReadString(std::string_view name) const;
  std::optional<std::uint32_t> ReadDWord(std::string_view name) const;
  std::optional<std::string> ReadBinary(std::string_view name) const;

  /// Writes need write access (std::logic_error otherwise).
  void WriteValue(std::string_view name, const RegistryValue& value);
  void WriteString(std::string_view name, std::string_view text);
  void WriteDWord(std::string_view name, std::uint32_t value);
  void WriteBinary(std::string_view name, std::string_view bytes);
  /// Writes all the values at once: another process sees all or none of them.
  void WriteValues(const std::vector<std::pair<std::string, RegistryValue>>& values);
  /// False when the value does not exist.
  bool DeleteValue(std::string_view name);

  /// The names of the direct sub-keys, as written, in name order (without case).
  std::vector<std::string> SubKeyNames() const;
  /// The value names, as written, in name order (without case).
  std::vector<std::string> ValueNames() const;

 private:
  RegistryKey(RegistryScope scope, std::string path, RegistryAccess access)
      : scope_(scope), path_(std::move(path)), access_(access) {}
  void CheckWritable() const;

  RegistryScope scope_;
  std::string path_;
  RegistryAccess access_;
};

/// The string value of the key when it exists; otherwise makes the key and the
/// value with make() and answers it, all under one exclusive lock, so two
/// processes that race here both answer the value stored first.
KORVANE_API std::string CreateStringOnce(RegistryScope scope, std::string_view path, std::string_view name,
                                         const std::function<std::string()>& make);

}  // namespace korvane::win
