#include "database/base_entry_wg.h"

#include <array>

namespace korvane {

namespace {

// The record operations go through the level accessors, so that a row class
// that overrides one of them is heard.
template <class Entry>
using LevelGetters = std::array<std::int32_t (Entry::*)(), WorkgroupLevelCount>;
template <class Entry>
using LevelSetters = std::array<void (Entry::*)(std::int32_t), WorkgroupLevelCount>;

#include "database/tables/wg_levels_tables.inc"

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

void TQelBaseWGEntry::GetTWorkgroup(TWORKGROUP& record) { ReadRecord<IQelBaseWGEntry>(*this, kCurrentGetters, record); }
void TQelBaseWGEntry::SetTWorkgroup(const TWORKGROUP& record) {
  WriteRecord<IQelBaseWGEntry>(*this, kCurrentSetters, record);
}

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
  ReadRecord<IQelBasePrevWGEntry>(*this, kPrevPreviousGetters, record);
}
void TQelBasePrevWGEntry::SetPrevTWorkgroup(const TWORKGROUP& record) {
  WriteRecord<IQelBasePrevWGEntry>(*this, kPrevPreviousSetters, record);
}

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
  ReadRecord<IQelBasePrevWGEntry>(*this, kPrevCurrentGetters, record);
}
void TQelBasePrevWGEntry::SetTWorkgroup(const TWORKGROUP& record) {
  WriteRecord<IQelBasePrevWGEntry>(*this, kPrevCurrentSetters, record);
}

}  // namespace korvane
