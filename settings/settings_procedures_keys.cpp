// The key procedures of the settings store: path resolution, creating,
// opening, deleting, duplicating and reading whole subtrees.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/ado/error.h"
#include "platform/ado/field.h"
#include "platform/ado/procedure.h"
#include "platform/ado/recordset.h"
#include "settings/registry_errors.h"
#include "settings/settings_procedures_internal.h"

namespace korvane::hdproc {

using ado::ProcedureCall;
using ado::ProcedureDefinition;

namespace {


int FindChildKey(ProcedureCall& call, int owner, std::string_view name) {
  auto row = call.Query("SELECT ID FROM hd_keys WHERE OwnerID = ? AND Name = ?", {Variant(owner), Variant(name)});
  return row->Eof() ? -1 : row->Fields().Item(0L).Value().AsInteger();
}

int InsertKey(ProcedureCall& call, int owner, std::string_view name) {
  call.Execute("INSERT INTO hd_keys (OwnerID, Version, Name) VALUES (?, 0, ?)", {Variant(owner), Variant(name)});
  return call.Query("SELECT @@IDENTITY")->Fields().Item(0L).Value().AsInteger();
}

Variant KeyOrNull(int status, int key) { return status == 0 ? Variant(key) : Variant::Null(); }

// hd_internal_openkey / hd_internal_createkey: the status is the return value,
// the key the OUTPUT parameter.
int InternalWalk(ProcedureCall& call, bool create) {
  int key = -1;
  const int status = WalkPath(call, IntArg(call, 0), TextArg(call, 1), create, key);
  if (status != 0 && create) call.RollbackWork();
  call.SetOutput("@idKey", KeyOrNull(status, key));
  return status;
}

// hd_openkey / hd_createkey: one row (status, key).
int Walk(ProcedureCall& call, bool create) {
  int key = -1;
  const int status = WalkPath(call, IntArg(call, 0), TextArg(call, 1), create, key);
  if (status != 0 && create) call.RollbackWork();
  call.SelectValues({"Status", "KeyID"}, {{Variant(status), KeyOrNull(status, key)}});
  return status;
}

int DeleteKey(ProcedureCall& call) {
  int key = -1;
  int status = WalkPath(call, IntArg(call, 0), TextArg(call, 1), false, key);
  if (status == 0 && key == 0) status = Status(HDERR_INVALID_KEY);
  if (status == 0) {
    try {
      const std::vector<int> keys = CollectSubtree(call, key, nullptr);
      ForEachChunk(keys, [&](const std::string& markers, std::vector<Variant> params) {
        call.Execute("DELETE FROM hd_data WHERE ValueID IN (SELECT ID FROM hd_values WHERE KeyID IN (" + markers + "))",
                     std::move(params));
      });
      ForEachChunk(keys, [&](const std::string& markers, std::vector<Variant> params) {
        call.Execute("DELETE FROM hd_values WHERE KeyID IN (" + markers + ")", std::move(params));
      });
      // Children first, so that no chunk leaves a key whose owner is gone.
      const std::vector<int> childrenFirst(keys.rbegin(), keys.rend());
      ForEachChunk(childrenFirst, [&](const std::string& markers, std::vector<Variant> params) {
        call.Execute("DELETE FROM hd_keys WHERE ID <> 0 AND ID IN (" + markers + ")", std::move(params));
      });
    } catch (const ado::EOleException& e) {
      if (IsDeadlock(e)) throw;
      call.RollbackWork();
      status = Status(HDERR_UNEXPECTED);
    }
  }
  SelectStatus(call, status);
  return status;
}

int QueryExistsKey(ProcedureCall& call) {
  int key = -1;
  const int status = WalkPath(call, IntArg(call, 0), TextArg(call, 1), false, key);
  SelectStatus(call, status);
  return status;
}

int QueryInfoKey(ProcedureCall& call) {
  const int key = IntArg(call, 0);
  if (!KeyExists(call, key)) {
    call.SelectValues({"Status", "SubKeys", "Values", "MaxDataSize", "MaxNameLength"},
                      {{Variant(1), Variant(0), Variant(0), Variant(0), Variant(0)}});
    return 1;
  }
  auto subKeys = call.Query("SELECT count(*) FROM hd_keys WHERE OwnerID = ? AND ID <> 0", {Variant(key)});
  auto values = call.Query(
      "SELECT count(*), ISNULL(MAX(DataSize), 0), ISNULL(MAX(DATALENGTH(Name)), 0) FROM hd_values WHERE KeyID = ?",
      {Variant(key)});
  auto& v = values->Fields();
  call.SelectValues(
      {"Status", "SubKeys", "Values", "MaxDataSize", "MaxNameLength"},
      {{Variant(0), Variant(subKeys->Fields().Item(0L).Value().AsInteger()), Variant(v.Item(0L).Value().AsInteger()),
        Variant(v.Item(1L).Value().AsInteger()), Variant(v.Item(2L).Value().AsInteger())}});
  return 0;
}

// One row of a subtree read, with what orders it.
struct SubtreeRow {
  std::string level;
  std::int64_t valueId;  // -1 for a key without values
  std::vector<Variant> cells;
};

int ReadKey(ProcedureCall& call) {
  const int owner = IntArg(call, 0);
  const std::string path = TextArg(call, 1);
  int start = owner;
  int status = 0;
  if (path.empty()) {
    if (!KeyExists(call, owner)) status = Status(HDERR_INVALID_KEY);
  } else {
    status = WalkPath(call, owner, path, false, start);
  }
  if (status != 0) {
    SelectStatus(call, status);
    return status;
  }
  std::vector<std::string> levels;
  const std::vector<int> keys = CollectSubtree(call, start, &levels);
  std::unordered_map<int, const std::string*> levelOf;
  for (std::size_t i = 0; i < keys.size(); ++i) levelOf[keys[i]] = &levels[i];

  std::vector<SubtreeRow> rows;
  ForEachChunk(keys, [&](const std::string& markers, std::vector<Variant> params) {
    auto found = call.Query(
        "SELECT k.ID, k.OwnerID, k.Name, v.Name, v.DataType, d.Data, v.ID FROM hd_keys k "
        "LEFT OUTER JOIN hd_values v ON v.KeyID = k.ID LEFT OUTER JOIN hd_data d ON d.ValueID = v.ID "
        "WHERE k.ID IN (" +
            markers + ")",
        std::move(params));
    for (; !found->Eof(); found->MoveNext()) {
      auto& f = found->Fields();
      SubtreeRow row;
      row.level = *levelOf.at(f.Item(0L).Value().AsInteger());
      const Variant& valueId = f.Item(6L).Value();
      row.valueId = valueId.IsEmptyOrNull() ? -1 : valueId.AsInt64();
      for (long c = 0; c < 6; ++c) row.cells.push_back(f.Item(c).Value());
      rows.push_back(std::move(row));
    }
  });
  // The level text orders every key before its descendants and keeps each
  // subtree together: "." sorts before every digit.
  std::sort(rows.begin(), rows.end(), [](const SubtreeRow& a, const SubtreeRow& b) {
    return a.level != b.level ? a.level < b.level : a.valueId < b.valueId;
  });
  std::vector<std::vector<Variant>> cells;
  cells.reserve(rows.size());
  for (auto& row : rows) cells.push_back(std::move(row.cells));
  call.SelectValues({"id", "ownerid", "key", "value", "DataType", "Data"}, std::move(cells));
  return 0;
}

// Copies every value of source into destination, then each sub-key into a
// sub-key of the same name (made when missing), to any depth. Values of the
// same name are replaced. Answers 0 or the status of a value that could not be stored.
int CopyKey(ProcedureCall& call, int source, int destination) {
  std::vector<std::pair<int, int>> pending{{source, destination}};
  while (!pending.empty()) {
    const auto [from, to] = pending.back();
    pending.pop_back();
    auto values = call.Query(
        "SELECT v.Name, v.DataType, v.DataSize, d.Data FROM hd_values v LEFT OUTER JOIN hd_data d ON d.ValueID = v.ID "
        "WHERE v.KeyID = ? ORDER BY v.ID",
        {Variant(from)});
    for (; !values->Eof(); values->MoveNext()) {
      auto& f = values->Fields();
      const int stored = StoreValue(call, to, f.Item(1L).Value().AsInteger(), f.Item(2L).Value().AsInteger(),
                                    f.Item(0L).Value().AsString(), f.Item(3L).Value());
      if (stored != 0) return stored;
    }
    auto children =
        call.Query("SELECT ID, Name FROM hd_keys WHERE OwnerID = ? AND ID <> 0 ORDER BY ID", {Variant(from)});
    for (; !children->Eof(); children->MoveNext()) {
      const int child = children->Fields().Item(0L).Value().AsInteger();
      const std::string name = children->Fields().Item(1L).Value().AsString();
      int copy = FindChildKey(call, to, name);
      if (copy < 0) copy = InsertKey(call, to, name);
      pending.emplace_back(child, copy);
    }
  }
  return 0;
}

// Whether key lies in the subtree of ancestor (the key itself included).
bool IsInSubtree(ProcedureCall& call, int key, int ancestor) {
  std::unordered_set<int> seen;
  for (int current = key; seen.insert(current).second;) {
    if (current == ancestor) return true;
    if (current == 0) return false;
    auto row = call.Query("SELECT OwnerID FROM hd_keys WHERE ID = ?", {Variant(current)});
    if (row->Eof()) return false;
    current = row->Fields().Item(0L).Value().AsInteger();
  }
  return false;
}

int DuplicateKey(ProcedureCall& call) {
  const int source = IntArg(call, 0);
  const int destination = IntArg(call, 1);
  int status = 0;
  if (!KeyExists(call, source) || !KeyExists(call, destination)) {
    status = Status(HDERR_KEY_NOT_FOUND);
  } else if (source != destination) {
    // Copying a key into its own subtree would copy the copy.
    if (IsInSubtree(call, destination, source)) {
      status = Status(HDERR_INVALID_KEY);
    } else {
      try {
        status = CopyKey(call, source, destination);
      } catch (const ado::EOleException& e) {
        if (IsDeadlock(e)) throw;
        status = Status(HDERR_UNEXPECTED);
      }
      if (status != 0) call.RollbackWork();
    }
  }
  SelectStatus(call, status);
  return status;
}

ado::ProcedureParameter Path(std::string name) { return TextParam(std::move(name), kMaxPathLength); }

}  // namespace

int WalkPath(ProcedureCall& call, int start, std::string_view path, bool create, int& key) {
  if (path.empty() || path.size() > kMaxPathLength || path.back() == '\\') return Status(HDERR_INVALID_PATH);
  int current = start;
  std::size_t from = 0;
  for (;;) {
    const std::size_t slash = path.find('\\', from);
    const bool last = slash == std::string_view::npos;
    const std::string_view component = path.substr(from, last ? std::string_view::npos : slash - from);
    if (!last && component.size() > kMaxNameLength) return Status(HDERR_KEY_TOO_LONG);
    int next = FindChildKey(call, current, component);
    if (next < 0) {
      if (!create) return Status(HDERR_PATH_NOT_FOUND);
      // The column holds 128 characters; a longer last name cannot be stored.
      if (component.size() > kMaxNameLength) return Status(HDERR_UNEXPECTED);
      try {
        next = InsertKey(call, current, component);
      } catch (const ado::EOleException& e) {
        if (IsDeadlock(e)) throw;
        return Status(HDERR_UNEXPECTED);
      }
    }
    current = next;
    if (last) break;
    from = slash + 1;
  }
  key = current;
  return 0;
}

bool KeyExists(ProcedureCall& call, int key) {
  return !call.Query("SELECT ID FROM hd_keys WHERE ID = ?", {Variant(key)})->Eof();
}

std::vector<int> CollectSubtree(ProcedureCall& call, int start, std::vector<std::string>* levels) {
  std::vector<int> keys{start};
  std::vector<std::string> levelTexts{"0"};
  std::unordered_map<int, std::size_t> indexOf{{start, 0}};
  std::vector<int> frontier{start};
  while (!frontier.empty()) {
    std::vector<int> next;
    ForEachChunk(frontier, [&](const std::string& markers, std::vector<Variant> params) {
      auto children = call.Query("SELECT ID, OwnerID FROM hd_keys WHERE ID <> 0 AND OwnerID IN (" + markers + ")",
                                 std::move(params));
      for (; !children->Eof(); children->MoveNext()) {
        const int child = children->Fields().Item(0L).Value().AsInteger();
        const int owner = children->Fields().Item(1L).Value().AsInteger();
        if (!indexOf.emplace(child, keys.size()).second) continue;  // a damaged cycle is walked once
        levelTexts.push_back(levelTexts[indexOf.at(owner)] + "." + std::to_string(child));
        keys.push_back(child);
        next.push_back(child);
      }
    });
    frontier = std::move(next);
  }
  if (levels) *levels = std::move(levelTexts);
  return keys;
}

std::vector<ProcedureDefinition> KeyProcedures() {
  using ado::ProcedureAccess;
  ado::ProcedureParameter output = Int("@idKey");
  output.Direction = ado::adParamInputOutput;
  output.HasDefault = true;
  output.Default = Variant::Null();
  std::vector<ProcedureDefinition> list;
  list.push_back(MakeProcedure(
      "hd_internal_openkey", {Int("@idParent"), Path("@strPath"), output},
      [](ProcedureCall& c) { return InternalWalk(c, false); }, ProcedureAccess::ReadOnly));
  list.push_back(MakeProcedure(
      "hd_internal_createkey", {Int("@idParent"), Path("@strPath"), output},
      [](ProcedureCall& c) { return InternalWalk(c, true); }, ProcedureAccess::ReadWrite));
  list.push_back(MakeProcedure(
      "hd_openkey", {Int("@idKey"), Path("@strPath")}, [](ProcedureCall& c) { return Walk(c, false); },
      ProcedureAccess::ReadOnly));
  list.push_back(MakeProcedure(
      "hd_createkey", {Int("@idKey"), Path("@strPath")}, [](ProcedureCall& c) { return Walk(c, true); },
      ProcedureAccess::ReadWrite));
  list.push_back(
      MakeProcedure("hd_deletekey", {Int("@idOwner"), Path("@strPath")}, DeleteKey, ProcedureAccess::ReadWrite));
  list.push_back(
      MakeProcedure("hd_queryexistskey", {Int("@idKey"), Path("@szKey")}, QueryExistsKey, ProcedureAccess::ReadOnly));
  list.push_back(MakeProcedure("hd_queryinfokey", {Int("@KeyId")}, QueryInfoKey, ProcedureAccess::ReadOnly));
  list.push_back(MakeProcedure("hd_readkey", {Int("@idOwner"), Path("@strPath")}, ReadKey, ProcedureAccess::ReadOnly));
  list.push_back(MakeProcedure("hd_duplicate_key", {Int("@idSource"), Int("@idDestination")}, DuplicateKey,
                               ProcedureAccess::ReadWrite));
  return list;
}

}  // namespace korvane::hdproc
