#pragma once
// Shared by the source files of the data registry; not part of the library's interface.
#include <memory>
#include <string>
#include <string_view>

#include "foundation/core/variant.h"
#include "settings/cdata_registry.h"

namespace korvane {

namespace ado {
class Recordset;
}

/// The procedures the registry calls, each with a command made on first use.
enum class CDataRegistry::Proc : int {
  OpenKey,
  CreateKey,
  EnumKeys,
  EnumValues,
  FindTypeOwnerName,
  QueryInfoKey,
  QueryInfoValue,
  DeleteKey,
  DeleteValue,
  WriteValueComplete,
  UpdateKey,
  UpdateValue,
  Exists,
  ReadValue,
  QueryExistsKey,
  QueryExistsValue,
  DuplicateKey,
  ReadKey,
};

/// One unit of work of an operation; ends with a roll-back when an exception
/// leaves the operation before Finish.
class CDataRegistry::Unit {
 public:
  explicit Unit(CDataRegistry& registry) : registry_(registry), open_(registry.Begin()) {}
  ~Unit() {
    if (open_) registry_.End(false);
  }
  Unit(const Unit&) = delete;
  Unit& operator=(const Unit&) = delete;
  bool Open() const { return open_; }
  bool Finish(bool commit) {
    open_ = false;
    return registry_.End(commit);
  }

 private:
  CDataRegistry& registry_;
  bool open_;
};

struct CDataRegistry::KeyRow {
  HDKEY id = HDKEY_INVALID;
  HDKEY owner = HDKEY_INVALID;
  std::int32_t version = 0;
  std::string name;
};

struct CDataRegistry::ValueRow {
  std::int32_t id = 0;
  HDKEY key = HDKEY_INVALID;
  std::int32_t version = 0;
  std::uint8_t type = 0;
  std::uint32_t size = 0;
  std::string name;
};

/// Runs one operation: counts it, starts with last error 0, counts its
/// outcome, and turns any exception into the unexpected-error result.
template <typename Body>
RegBool CDataRegistry::Guard(Body&& body) {
  lastError_ = HDERR_SUCCESS;
  stats_.Count(RegistryStat::OperationsTotal);
  bool ok = false;
  try {
    ok = body();
  } catch (...) {
    RecordUnexpected();
  }
  stats_.Count(ok ? RegistryStat::OperationsSuccessful : RegistryStat::OperationsFailed);
  return ToRegBool(ok);
}

/// Names and paths travel as C strings: one holding a NUL cannot be meant.
inline bool IsValidRegistryText(std::string_view text) { return text.find('\0') == std::string_view::npos; }

/// Whether a recordset stands on a row.
bool HasRow(const std::shared_ptr<ado::Recordset>& rows);
/// Column index of the current row.
const Variant& Column(const std::shared_ptr<ado::Recordset>& rows, long index);

}  // namespace korvane
