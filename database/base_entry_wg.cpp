#include "database/base_entry_wg.h"

#include <array>
#include <string_view>

#include "database/tables/typed_values.h"

namespace korvane {

namespace {

using LevelColumns = std::array<std::string_view, WorkgroupLevelCount>;
constexpr LevelColumns kWG = {"WG1", "WG2", "WG3", "WG4", "WG5", "WG6", "WG7"};
constexpr LevelColumns kPrevWG = {"PREVWG1", "PREVWG2", "PREVWG3", "PREVWG4", "PREVWG5", "PREVWG6", "PREVWG7"};

// The record operations go through the level accessors, so that a row class
// that overrides one of them is heard.
template <class Entry>
using LevelGetters = std::array<std::int32_t (Entry::*)(), WorkgroupLevelCount>;
template <class Entry>
using LevelSetters = std::array<void (Entry::*)(std::int32_t), WorkgroupLevelCount>;

constexpr LevelGetters<IQelBaseWGEntry> kWGGetters = {
    &IQelBaseWGEntry::GetWG1, &IQelBaseWGEntry::GetWG2, &IQelBaseWGEntry::GetWG3, &IQelBaseWGEntry::GetWG4,
    &IQelBaseWGEntry::GetWG5, &IQelBaseWGEntry::GetWG6, &IQelBaseWGEntry::GetWG7};
constexpr LevelSetters<IQelBaseWGEntry> kWGSetters = {
    &IQelBaseWGEntry::SetWG1, &IQelBaseWGEntry::SetWG2, &IQelBaseWGEntry::SetWG3, &IQelBaseWGEntry::SetWG4,
    &IQelBaseWGEntry::SetWG5, &IQelBaseWGEntry::SetWG6, &IQelBaseWGEntry::SetWG7};
constexpr LevelGetters<IQelBasePrevWGEntry> kCurrentGetters = {
    &IQelBasePrevWGEntry::GetWG1, &IQelBasePrevWGEntry::GetWG2, &IQelBasePrevWGEntry::GetWG3,
    &IQelBasePrevWGEntry::GetWG4, &IQelBasePrevWGEntry::GetWG5, &IQelBasePrevWGEntry::GetWG6,
    &IQelBasePrevWGEntry::GetWG7};
constexpr LevelSetters<IQelBasePrevWGEntry> kCurrentSetters = {
    &IQelBasePrevWGEntry::SetWG1, &IQelBasePrevWGEntry::SetWG2, &IQelBasePrevWGEntry::SetWG3,
    &IQelBasePrevWGEntry::SetWG4, &IQelBasePrevWGEntry::SetWG5, &IQelBasePrevWGEntry::SetWG6,
    &IQelBasePrevWGEntry::SetWG7};
constexpr LevelGetters<IQelBasePrevWGEntry> kPrevGetters = {
    &IQelBasePrevWGEntry::GetPrevWG1, &IQelBasePrevWGEntry::GetPrevWG2, &IQelBasePrevWGEntry::GetPrevWG3,
    &IQelBasePrevWGEntry::GetPrevWG4, &IQelBasePrevWGEntry::GetPrevWG5, &IQelBasePrevWGEntry::GetPrevWG6,
    &IQelBasePrevWGEntry::GetPrevWG7};
constexpr LevelSetters<IQelBasePrevWGEntry> kPrevSetters = {
    &IQelBasePrevWGEntry::SetPrevWG1, &IQelBasePrevWGEntry::SetPrevWG2, &IQelBasePrevWGEntry::SetPrevWG3,
    &IQelBasePrevWGEntry::SetPrevWG4, &IQelBasePrevWGEntry::SetPrevWG5, &IQelBasePrevWGEntry::SetPrevWG6,
    &IQelBasePrevWGEntry::SetPrevWG7};

// Count 7 and the seven levels cut to their low 16 bits; codes 8 to 26 stay.
template <class Entry>
void ReadRecord(Entry& entry, const LevelGetters<Entry>& getters, TWORKGROUP& record) {
  record.Count = WorkgroupLevelCount;
  for (std::size_t i = 0; i < getters.size(); ++i) record.Codes[i] = static_cast<std::uint16_t>((entry.*getters[i])());
}

// Levels beyond the record's count become 0; codes go in as 0 to 65535.
template <class Entry>
void WriteRecord(Entry& entry, const LevelSetters<Entry>& setters, const TWORKGROUP& record) {
  for (std::size_t i = 0; i < setters.size(); ++i) {
    const bool given = static_cast<std::int32_t>(i) < record.Count;
    (entry.*setters[i])(given ? std::int32_t{record.Codes[i]} : 0);
  }
}

}  // namespace

IQelBaseWGEntry::~IQelBaseWGEntry() = default;
IQelBasePrevWGEntry::~IQelBasePrevWGEntry() = default;

// ---- TQelBaseWGEntry ----

TQelBaseWGEntry::TQelBaseWGEntry() = default;
TQelBaseWGEntry::~TQelBaseWGEntry() = default;

void TQelBaseWGEntry::GetWorkgroup(TWorkgroupLevels& workgroup) {
  TWORKGROUP record;
  GetTWorkgroup(record);
  TWorkgroup2WG(record, workgroup);
}

void TQelBaseWGEntry::SetWorkgroup(const TWorkgroupLevels& workgroup) {
  TWORKGROUP record;
  WG2TWorkgroup(workgroup, record);
  SetTWorkgroup(record);
}

void TQelBaseWGEntry::GetTWorkgroup(TWORKGROUP& record) { ReadRecord<IQelBaseWGEntry>(*this, kWGGetters, record); }
void TQelBaseWGEntry::SetTWorkgroup(const TWORKGROUP& record) {
  WriteRecord<IQelBaseWGEntry>(*this, kWGSetters, record);
}

std::int32_t TQelBaseWGEntry::GetWG1() { return typed::GetInteger(*this, kWG[0]); }
void TQelBaseWGEntry::SetWG1(std::int32_t value) { typed::SetInteger(*this, kWG[0], value); }
std::int32_t TQelBaseWGEntry::GetWG2() { return typed::GetInteger(*this, kWG[1]); }
void TQelBaseWGEntry::SetWG2(std::int32_t value) { typed::SetInteger(*this, kWG[1], value); }
std::int32_t TQelBaseWGEntry::GetWG3() { return typed::GetInteger(*this, kWG[2]); }
void TQelBaseWGEntry::SetWG3(std::int32_t value) { typed::SetInteger(*this, kWG[2], value); }
std::int32_t TQelBaseWGEntry::GetWG4() { return typed::GetInteger(*this, kWG[3]); }
void TQelBaseWGEntry::SetWG4(std::int32_t value) { typed::SetInteger(*this, kWG[3], value); }
std::int32_t TQelBaseWGEntry::GetWG5() { return typed::GetInteger(*this, kWG[4]); }
void TQelBaseWGEntry::SetWG5(std::int32_t value) { typed::SetInteger(*this, kWG[4], value); }
std::int32_t TQelBaseWGEntry::GetWG6() { return typed::GetInteger(*this, kWG[5]); }
void TQelBaseWGEntry::SetWG6(std::int32_t value) { typed::SetInteger(*this, kWG[5], value); }
std::int32_t TQelBaseWGEntry::GetWG7() { return typed::GetInteger(*this, kWG[6]); }
void TQelBaseWGEntry::SetWG7(std::int32_t value) { typed::SetInteger(*this, kWG[6], value); }

// ---- TQelBasePrevWGEntry ----

TQelBasePrevWGEntry::TQelBasePrevWGEntry() = default;
TQelBasePrevWGEntry::~TQelBasePrevWGEntry() = default;

void TQelBasePrevWGEntry::GetPrevWorkgroup(TWorkgroupLevels& workgroup) {
  TWORKGROUP record;
  GetPrevTWorkgroup(record);
  TWorkgroup2WG(record, workgroup);
}

void TQelBasePrevWGEntry::SetPrevWorkgroup(const TWorkgroupLevels& workgroup) {
  TWORKGROUP record;
  WG2TWorkgroup(workgroup, record);
  SetPrevTWorkgroup(record);
}

void TQelBasePrevWGEntry::GetPrevTWorkgroup(TWORKGROUP& record) {
  ReadRecord<IQelBasePrevWGEntry>(*this, kPrevGetters, record);
}
void TQelBasePrevWGEntry::SetPrevTWorkgroup(const TWORKGROUP& record) {
  WriteRecord<IQelBasePrevWGEntry>(*this, kPrevSetters, record);
}

std::int32_t TQelBasePrevWGEntry::GetPrevWG1() { return typed::GetInteger(*this, kPrevWG[0]); }
void TQelBasePrevWGEntry::SetPrevWG1(std::int32_t value) { typed::SetInteger(*this, kPrevWG[0], value); }
std::int32_t TQelBasePrevWGEntry::GetPrevWG2() { return typed::GetInteger(*this, kPrevWG[1]); }
void TQelBasePrevWGEntry::SetPrevWG2(std::int32_t value) { typed::SetInteger(*this, kPrevWG[1], value); }
std::int32_t TQelBasePrevWGEntry::GetPrevWG3() { return typed::GetInteger(*this, kPrevWG[2]); }
void TQelBasePrevWGEntry::SetPrevWG3(std::int32_t value) { typed::SetInteger(*this, kPrevWG[2], value); }
std::int32_t TQelBasePrevWGEntry::GetPrevWG4() { return typed::GetInteger(*this, kPrevWG[3]); }
void TQelBasePrevWGEntry::SetPrevWG4(std::int32_t value) { typed::SetInteger(*this, kPrevWG[3], value); }
std::int32_t TQelBasePrevWGEntry::GetPrevWG5() { return typed::GetInteger(*this, kPrevWG[4]); }
void TQelBasePrevWGEntry::SetPrevWG5(std::int32_t value) { typed::SetInteger(*this, kPrevWG[4], value); }
std::int32_t TQelBasePrevWGEntry::GetPrevWG6() { return typed::GetInteger(*this, kPrevWG[5]); }
void TQelBasePrevWGEntry::SetPrevWG6(std::int32_t value) { typed::SetInteger(*this, kPrevWG[5], value); }
std::int32_t TQelBasePrevWGEntry::GetPrevWG7() { return typed::GetInteger(*this, kPrevWG[6]); }
void TQelBasePrevWGEntry::SetPrevWG7(std::int32_t value) { typed::SetInteger(*this, kPrevWG[6], value); }

void TQelBasePrevWGEntry::GetWorkgroup(TWorkgroupLevels& workgroup) {
  TWORKGROUP record;
  GetTWorkgroup(record);
  TWorkgroup2WG(record, workgroup);
}

void TQelBasePrevWGEntry::SetWorkgroup(const TWorkgroupLevels& workgroup) {
  TWORKGROUP record;
  WG2TWorkgroup(workgroup, record);
  SetTWorkgroup(record);
}

void TQelBasePrevWGEntry::GetTWorkgroup(TWORKGROUP& record) {
  ReadRecord<IQelBasePrevWGEntry>(*this, kCurrentGetters, record);
}
void TQelBasePrevWGEntry::SetTWorkgroup(const TWORKGROUP& record) {
  WriteRecord<IQelBasePrevWGEntry>(*this, kCurrentSetters, record);
}

std::int32_t TQelBasePrevWGEntry::GetWG1() { return typed::GetInteger(*this, kWG[0]); }
void TQelBasePrevWGEntry::SetWG1(std::int32_t value) { typed::SetInteger(*this, kWG[0], value); }
std::int32_t TQelBasePrevWGEntry::GetWG2() { return typed::GetInteger(*this, kWG[1]); }
void TQelBasePrevWGEntry::SetWG2(std::int32_t value) { typed::SetInteger(*this, kWG[1], value); }
std::int32_t TQelBasePrevWGEntry::GetWG3() { return typed::GetInteger(*this, kWG[2]); }
void TQelBasePrevWGEntry::SetWG3(std::int32_t value) { typed::SetInteger(*this, kWG[2], value); }
std::int32_t TQelBasePrevWGEntry::GetWG4() { return typed::GetInteger(*this, kWG[3]); }
void TQelBasePrevWGEntry::SetWG4(std::int32_t value) { typed::SetInteger(*this, kWG[3], value); }
std::int32_t TQelBasePrevWGEntry::GetWG5() { return typed::GetInteger(*this, kWG[4]); }
void TQelBasePrevWGEntry::SetWG5(std::int32_t value) { typed::SetInteger(*this, kWG[4], value); }
std::int32_t TQelBasePrevWGEntry::GetWG6() { return typed::GetInteger(*this, kWG[5]); }
void TQelBasePrevWGEntry::SetWG6(std::int32_t value) { typed::SetInteger(*this, kWG[5], value); }
std::int32_t TQelBasePrevWGEntry::GetWG7() { return typed::GetInteger(*this, kWG[6]); }
void TQelBasePrevWGEntry::SetWG7(std::int32_t value) { typed::SetInteger(*this, kWG[6], value); }

}  // namespace korvane
