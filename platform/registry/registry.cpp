#include "platform/registry/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "foundation/codecs/hex.h"
#include "foundation/core/host_identity.h"
#include "foundation/text/text.h"
#include "platform/registry/registry_store.h"

namespace korvane::win {

RegistryError::~RegistryError() = default;

namespace {

// The first line of a file in this format. A file without it is read in the
// older form of text values only ("[key]" and "name=value" lines).
constexpr std::string_view kHeader = "KORVANE-REGISTRY 2";

[[noreturn]] void Fail(const std::string& what) {
  throw RegistryError(what + ": " + std::strerror(errno));
}

struct StoredValue {
  std::string Name;
  RegistryValue Value;
};

struct StoredKey {
  std::string Path;
  std::map<std::string, StoredValue> Values;  // by folded name
};

// The keys of one file, by folded path.
using Tree = std::map<std::string, StoredKey>;

std::string Fold(std::string_view text) { return AsciiLowerCase(text); }

std::string CleanPath(std::string_view path) {
  while (!path.empty() && path.front() == '\\') path.remove_prefix(1);
  while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  return std::string(path);
}

// Holds a shared or exclusive lock on the lock file beside the store.
class FileLock {
 public:
  FileLock(const std::string& path, int operation) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) Fail("open " + path);
    while (::flock(fd_, operation) != 0) {
      if (errno != EINTR) {
        ::close(fd_);
        Fail("lock " + path);
      }
    }
  }
  ~FileLock() { ::close(fd_); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_ = -1;
};

// Percent-escapes what a line cannot hold ('%', line breaks, and '=' in names).
std::string Escape(std::string_view text, bool isName) {
  std::string out;
  for (const char c : text) {
    if (c == '%' || c == '\n' || c == '\r' || (isName && c == '=')) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool Unescape(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return false;
    const int high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

bool FromHex(std::string_view text, std::string& out) {
  const auto bytes = HexBytes(text);
  if (!bytes) return false;
  out.assign(bytes->begin(), bytes->end());
  return true;
}

StoredKey& AddKey(Tree& tree, const std::string& path) {
  StoredKey& key = tree[Fold(path)];
  if (key.Path.empty()) key.Path = path;
  return key;
}

// Adds the key and every key on its path.
StoredKey& AddKeyPath(Tree& tree, const std::string& path) {
  for (std::size_t at = path.find('\\'); at != std::string::npos; at = path.find('\\', at + 1))
    AddKey(tree, path.substr(0, at));
  return AddKey(tree, path);
}

bool ParseValueLine(std::string_view line, StoredKey& key) {
  if (line.size() < 2 || line[1] != ':') return false;
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  StoredValue value;
  if (!Unescape(line.substr(2, equals - 2), value.Name)) return false;
  const std::string_view data = line.substr(equals + 1);
  switch (line[0]) {
    case 's':
      value.Value.Type = RegistryValueType::String;
      if (!Unescape(data, value.Value.Data)) return false;
      break;
    case 'b':
      value.Value.Type = RegistryValueType::Binary;
      if (!FromHex(data, value.Value.Data)) return false;
      break;
    case 'd': {
      value.Value.Type = RegistryValueType::DWord;
      if (data.empty() || data.size() > 10 || data.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
      const unsigned long long number = std::stoull(std::string(data));
      if (number > 0xFFFFFFFFull) return false;
      value.Value.DWord = static_cast<std::uint32_t>(number);
      break;
    }
    default:
      return false;
  }
  key.Values[Fold(value.Name)] = std::move(value);
  return true;
}

Tree Parse(const std::string& text, const std::string& path) {
  Tree tree;
  std::istringstream lines(text);
  std::string line;
  const bool older = !text.empty() && text.compare(0, kHeader.size(), kHeader) != 0;
  if (older && text.front() != '[') throw RegistryError("damaged registry file " + path);
  StoredKey* key = nullptr;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (!older && number == 1) {
      if (line != kHeader) throw RegistryError("damaged registry file " + path);
      continue;
    }
    if (line.empty()) continue;
    bool good = true;
    if (line.front() == '[' && line.back() == ']') {
      std::string keyPath;
      good = Unescape(std::string_view(line).substr(1, line.size() - 2), keyPath) && !keyPath.empty();
      if (good) key = &AddKeyPath(tree, CleanPath(keyPath));
    } else if (!key) {
      good = false;
    } else if (older) {
      const auto equals = line.find('=');
      good = equals != std::string::npos;
      if (good) {
        StoredValue value{line.substr(0, equals), {RegistryValueType::String, line.substr(equals + 1), 0}};
        key->Values[Fold(value.Name)] = std::move(value);
      }
    } else {
      good = ParseValueLine(line, *key);
    }
    if (!good) throw RegistryError("damaged registry file " + path + " at line " + std::to_string(number));
  }
  return tree;
}

std::string Render(const Tree& tree) {
  std::string out(kHeader);
  out += '\n';
  for (const auto& [folded, key] : tree) {
    out += '[' + Escape(key.Path, false) + "]\n";
    for (const auto& [name, stored] : key.Values) {
      const RegistryValue& value = stored.Value;
      switch (value.Type) {
        case RegistryValueType::String: out += "s:" + Escape(stored.Name, true) + '=' + Escape(value.Data, false); break;
        case RegistryValueType::Binary:
          out += "b:" + Escape(stored.Name, true) + '=' +
                 LowerHex(reinterpret_cast<const unsigned char*>(value.Data.data()), value.Data.size());
          break;
        case RegistryValueType::DWord: out += "d:" + Escape(stored.Name, true) + '=' + std::to_string(value.DWord); break;
      }
      out += '\n';
    }
  }
  return out;
}

// Reads the whole file; empty when it does not exist.
std::string ReadFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return {};
    Fail("open " + path);
  }
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      errno = error;
      Fail("read " + path);
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

// Writes the text beside the file, owner-only, and moves it into place.
void ReplaceFile(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".new";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) Fail("open " + temporary);
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      Fail("write " + temporary);
    }
    written += static_cast<std::size_t>(n);
  }
  if (::fchmod(fd, 0600) != 0 || ::fsync(fd) != 0 || ::close(fd) != 0) Fail("write " + temporary);
  if (::rename(temporary.c_str(), path.c_str()) != 0) Fail("rename " + temporary);
}

// Runs work on the scope's keys under a shared lock.
template <typename Work>
auto ReadTree(RegistryScope scope, Work&& work) {
  const std::string path = RegistryFilePath(scope);
  if (!std::filesystem::exists(path)) {
    const Tree empty;
    return work(empty);
  }
  FileLock lock(path + ".lock", LOCK_SH);
  const Tree tree = Parse(ReadFile(path), path);
  return work(tree);
}

// Runs work on the scope's keys under an exclusive lock and stores them when
// work answers true.
template <typename Work>
void ChangeTree(RegistryScope scope, Work&& work) {
  std::error_code error;
  std::filesystem::create_directories(KorvaneHome(), error);
  if (error) throw RegistryError("create " + KorvaneHome() + ": " + error.message());
  const std::string path = RegistryFilePath(scope);
  FileLock lock(path + ".lock", LOCK_EX);
  Tree tree = Parse(ReadFile(path), path);
  if (work(tree)) ReplaceFile(path, Render(tree));
}

const StoredKey* FindKey(const Tree& tree, const std::string& path) {
  const auto found = tree.find(Fold(path));
  return found == tree.end() ? nullptr : &found->second;
}

// The names of the direct children of a folded path, as written, sorted without case.
std::vector<std::string> ChildNames(const Tree& tree, const std::string& path) {
  const std::string prefix = path.empty() ? std::string() : Fold(path) + '\\';
  std::map<std::string, std::string> children;
  for (auto it = tree.lower_bound(prefix); it != tree.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
    const std::string rest = it->second.Path.substr(prefix.size());
    const std::string name = rest.substr(0, rest.find('\\'));
    children.emplace(Fold(name), name);
  }
  std::vector<std::string> names;
  for (auto& [folded, name] : children) names.push_back(name);
  return names;
}

}  // namespace

std::string RegistryFilePath(RegistryScope scope) {
  if (scope == RegistryScope::LocalMachine) return KorvaneHome() + "/machine.reg";
  return KorvaneHome() + "/user-" + EffectiveUserName() + ".reg";
}

std::optional<RegistryKey> RegistryKey::Open(RegistryScope scope, std::string_view path, RegistryAccess access) {
  std::string clean = CleanPath(path);
  const bool exists = clean.empty() || ReadTree(scope, [&](const Tree& tree) { return FindKey(tree, clean) != nullptr; });
  if (!exists) return std::nullopt;
  return RegistryKey(scope, std::move(clean), access);
}

RegistryKey RegistryKey::Create(RegistryScope scope, std::string_view path) {
  std::string clean = CleanPath(path);
  if (!clean.empty()) {
    ChangeTree(scope, [&](Tree& tree) {
      if (FindKey(tree, clean)) return false;
      AddKeyPath(tree, clean);
      return true;
    });
  }
  return RegistryKey(scope, std::move(clean), RegistryAccess::Write);
}

bool RegistryKey::Delete(RegistryScope scope, std::string_view path) {
  const std::string clean = CleanPath(path);
  if (clean.empty()) return false;
  bool found = false;
  ChangeTree(scope, [&](Tree& tree) {
    const std::string folded = Fold(clean);
    const std::string prefix = folded + '\\';
    for (auto it = tree.begin(); it != tree.end();) {
      if (it->first == folded || it->first.compare(0, prefix.size(), prefix) == 0) {
        it = tree.erase(it);
        found = true;
      } else {
        ++it;
      }
    }
    return found;
  });
  return found;
}

std::optional<RegistryValue> RegistryKey::ReadValue(std::string_view name) const {
  return ReadTree(scope_, [&](const Tree& tree) -> std::optional<RegistryValue> {
    const StoredKey* key = FindKey(tree, path_);
    if (!key) return std::nullopt;
    const auto found = key->Values.find(Fold(name));
    if (found == key->Values.end()) return std::nullopt;
    return found->second.Value;
  });
}

std::optional<std::string> RegistryKey::ReadString(std::string_view name) const {
  auto value = ReadValue(name);
  if (!value || value->Type != RegistryValueType::String) return std::nullopt;
  return std::move(value->Data);
}

std::optional<std::uint32_t> RegistryKey::ReadDWord(std::string_view name) const {
  const auto value = ReadValue(name);
  if (!value || value->Type != RegistryValueType::DWord) return std::nullopt;
  return value->DWord;
}

std::optional<std::string> RegistryKey::ReadBinary(std::string_view name) const {
  auto value = ReadValue(name);
  if (!value || value->Type != RegistryValueType::Binary) return std::nullopt;
  return std::move(value->Data);
}

void RegistryKey::CheckWritable() const {
  if (path_.empty()) throw std::logic_error("the registry root holds no values");
  if (access_ != RegistryAccess::Write) throw std::logic_error("registry key " + path_ + " is open for reading only");
}

void RegistryKey::WriteValues(const std::vector<std::pair<std::string, RegistryValue>>& values) {
  CheckWritable();
  ChangeTree(scope_, [&](Tree& tree) {
    StoredKey& key = AddKeyPath(tree, path_);
    for (const auto& [name, value] : values) key.Values[Fold(name)] = StoredValue{name, value};
    return true;
  });
}

void RegistryKey::WriteValue(std::string_view name, const RegistryValue& value) {
  WriteValues({{std::string(name), value}});
}

void RegistryKey::WriteString(std::string_view name, std::string_view text) {
  WriteValue(name, {RegistryValueType::String, std::string(text), 0});
}

void RegistryKey::WriteDWord(std::string_view name, std::uint32_t value) {
  WriteValue(name, {RegistryValueType::DWord, {}, value});
}

void RegistryKey::WriteBinary(std::string_view name, std::string_view bytes) {
  WriteValue(name, {RegistryValueType::Binary, std::string(bytes), 0});
}

bool RegistryKey::DeleteValue(std::string_view name) {
  CheckWritable();
  bool found = false;
  ChangeTree(scope_, [&](Tree& tree) {
    const auto key = tree.find(Fold(path_));
    found = key != tree.end() && key->second.Values.erase(Fold(name)) > 0;
    return found;
  });
  return found;
}

std::vector<std::string> RegistryKey::SubKeyNames() const {
  return ReadTree(scope_, [&](const Tree& tree) { return ChildNames(tree, path_); });
}

std::vector<std::string> RegistryKey::ValueNames() const {
  return ReadTree(scope_, [&](const Tree& tree) {
    std::vector<std::string> names;
    if (const StoredKey* key = FindKey(tree, path_))
      for (const auto& [folded, value] : key->Values) names.push_back(value.Name);
    return names;
  });
}

std::string CreateStringOnce(RegistryScope scope, std::string_view path, std::string_view name,
                             const std::function<std::string()>& make) {
  const std::string clean = CleanPath(path);
  if (clean.empty()) throw std::logic_error("the registry root holds no values");
  std::string result;
  ChangeTree(scope, [&](Tree& tree) {
    StoredKey& key = AddKeyPath(tree, clean);
    const auto found = key.Values.find(Fold(name));
    if (found != key.Values.end() && found->second.Value.Type == RegistryValueType::String) {
      result = found->second.Value.Data;
      return false;
    }
    result = make();
    key.Values[Fold(name)] = StoredValue{std::string(name), {RegistryValueType::String, result, 0}};
    return true;
  });
  return result;
}

}  // namespace korvane::win
