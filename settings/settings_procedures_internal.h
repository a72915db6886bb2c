#pragma once
// Shared pieces of the routines behind the hd_ procedures (library use only).
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/core/variant.h"
#include "platform/ado/procedure.h"

namespace korvane::ado {
class EOleException;
}  // namespace korvane::ado

namespace korvane::hdproc {

// The columns' limits, as the tables declare them.
inline constexpr std::size_t kMaxNameLength = 128;
inline constexpr std::size_t kMaxPathLength = 2048;
// SQL Server's error number for a text too long for its column.
inline constexpr int kErrorTruncated = 8152;

/// An integer argument; null reads as -1, which names no key or row.
int IntArg(const ado::ProcedureCall& call, std::size_t index);
/// A text argument; null reads as the empty text.
std::string TextArg(const ado::ProcedureCall& call, std::size_t index);

// A deadlock (ado::IsDeadlock) has undone the transaction: a routine must not
// carry on or answer a status after one.
using ado::IsDeadlock;

/// Hands the caller the one-row, one-column status result.
void SelectStatus(ado::ProcedureCall& call, int status);

/// Walks path from start, one backslash-separated component at a time. With
/// create, missing keys are inserted (the caller undoes them on failure).
/// Answers 0 with key set, or HDERR_PATH_NOT_FOUND, HDERR_INVALID_PATH,
/// HDERR_KEY_TOO_LONG, HDERR_UNEXPECTED (an insert failed).
int WalkPath(ado::ProcedureCall& call, int start, std::string_view path, bool create, int& key);

/// Whether a row of hd_keys has that identifier.
bool KeyExists(ado::ProcedureCall& call, int key);

/// start and every key below it, breadth first (parents before children);
/// levels, when given, receives each key's level text ("0", "0.17", ...).
std::vector<int> CollectSubtree(ado::ProcedureCall& call, int start, std::vector<std::string>* levels);

/// "?, ?, ?" for count markers.
std::string Markers(std::size_t count);
/// Runs body for each run of at most 500 identifiers.
template <typename Body>
void ForEachChunk(const std::vector<int>& ids, Body&& body) {
  constexpr std::size_t kChunk = 500;
  for (std::size_t first = 0; first < ids.size(); first += kChunk) {
    const std::size_t last = first + kChunk < ids.size() ? first + kChunk : ids.size();
    std::vector<Variant> params;
    params.reserve(last - first);
    for (std::size_t i = first; i < last; ++i) params.emplace_back(ids[i]);
    body(Markers(last - first), std::move(params));
  }
}

/// Creates or replaces the named value of key with one data row; throws the
/// layer's error when a statement fails. Answers 0, HDERR_KEY_NOT_FOUND or
/// HDERR_KEY_TOO_LONG (a name longer than a column holds).
int StoreValue(ado::ProcedureCall& call, int key, int type, int size, const std::string& name, const Variant& data);

/// The status a routine answers for an HDERR_ code.
constexpr int Status(std::uint32_t code) { return static_cast<int>(code); }

// Parameters as the procedure texts declare them.
ado::ProcedureParameter IntParam(std::string name);
inline ado::ProcedureParameter Int(std::string name) { return IntParam(std::move(name)); }
ado::ProcedureParameter TypeParam(std::string name);  // tinyint
ado::ProcedureParameter TextParam(std::string name, long size);
ado::ProcedureParameter ImageParam(std::string name);
ado::ProcedureDefinition MakeProcedure(std::string name, std::vector<ado::ProcedureParameter> parameters,
                                       ado::ProcedureRoutine routine, ado::ProcedureAccess access);

// The routines' definitions, by group.
std::vector<ado::ProcedureDefinition> KeyProcedures();
std::vector<ado::ProcedureDefinition> ValueProcedures();
std::vector<ado::ProcedureDefinition> RowProcedures();

}  // namespace korvane::hdproc
