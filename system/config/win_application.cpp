// A Win-Application clock's settings beyond their plain entries: the class
// that reads each key operation's settings, look-ups of the lists, default
// review tiles, badge-source descriptions, the reader codes exchanged with
// the clock, and the PINs and start address that default to the
// installation's settings.
#include "system/config/win_application_classes.h"

#include <array>
#include <charconv>
#include <optional>
#include <string>

#include "foundation/core/format.h"
#include "foundation/core/trace.h"
#include "platform/registry/registry_store.h"
#include "system/config/list_search.h"
#include "system/config/review_tiles.h"
#include "system/config/win_application_keys.h"

namespace korvane {

namespace {

// ---- installation settings ---------------------------------------------------

/// The installation key whose values replace the built-in PINs and address.
constexpr const char* kClockSettings = "SOFTWARE\\Korvane\\WinApplication";
constexpr std::int32_t kBuiltInSupervisorPin = 9573;
constexpr std::int32_t kBuiltInSetupPin = 8462;

std::int32_t ConfiguredNumber(const char* name, std::int32_t builtIn) {
  const auto configured = win::MachineRegistry::ReadString(kClockSettings, name);
  std::int32_t value = 0;
  if (!configured) return builtIn;
  const char* end = configured->data() + configured->size();
  const auto [stop, fault] = std::from_chars(configured->data(), end, value);
  return fault == std::errc() && stop == end ? value : builtIn;
}

/// Whether the bag holds the value with the type its entry reads; one of
/// another type loads as the default, as a missing one does.
bool Holds(const std::shared_ptr<IDataRegistryMultiValue>& bag, const char* name, std::uint8_t wanted) {
  std::uint8_t type = 0;
  std::uint32_t size = 0;
  return bag && bag->QueryInfoValue(name, &type, &size) && type == wanted;
}

// ---- key operations and review tiles ---------------------------------------------

/// Settings class by key operation 0 to 9.
constexpr std::array<const char*, 10> kKeySettingsClasses = {
    nullptr, "WinAPPFKeyXfer", "WinAPPFKeyEmpRev", "WinAPPFKeySupvsr", "WinAPPFKeyTips",
    "WinAPPFKeyCallback", nullptr, nullptr, "WinAPPFKeyRTO", "WinAPPFKeyBrowser"};

constexpr std::array<config::TileTexts, 6> kTileTexts = {{
    {"N/A", "", ""},
    {"Punches", "Time Card", "compass"},
    {"Schedules", "Work Schedules", "clock"},
    {"Hours", "Period Hours", "clock"},
    {"Benefit Balances", "Benefit Bank Activity", "clock"},
    {"Leave Requests", "Status of My Leave Requests", "calendar"},
}};

// ---- readers ---------------------------------------------------------------

/// Reader technologies 0 to 6 and the code the clock's reader setup uses.
constexpr std::array<const char*, 7> kTechnologyCodes = {"serial", "barcode", "clkndata", "wiegand", "", "", ""};

/// The technology of each swipe reader type 0 to 6.
constexpr std::array<std::int32_t, 7> kSwipeReaderTechnology = {0, 1, 2, 3, 4, 6, 5};

struct Decoder {
  std::int32_t technology;
  std::int32_t id;
  const char* code;
};

constexpr std::array<Decoder, 13> kDecoders = {{
    {1, 0, "1"},   {1, 1, "300"}, {1, 2, "301"}, {1, 3, "302"}, {1, 4, "303"}, {1, 5, "304"}, {1, 6, "305"},
    {2, 0, "200"}, {2, 1, "201"}, {2, 2, "202"},
    {3, 0, "1"},   {3, 1, "100"}, {3, 2, "101"},
}};

std::int32_t TechnologyOfReader(std::int32_t readerType) {
  if (readerType < 0 || static_cast<std::size_t>(readerType) >= kSwipeReaderTechnology.size()) return -1;
  return kSwipeReaderTechnology[static_cast<std::size_t>(readerType)];
}

std::int32_t DecoderOf(std::int32_t technology, std::string_view code) {
  for (const Decoder& decoder : kDecoders)
    if (decoder.technology == technology && code == decoder.code) return decoder.id;
  return 0;
}

constexpr std::int32_t kReaderFromHost = 1;

}  // namespace

// ---- key operations ------------------------------------------------------------

const char* WinAPPKeySettingsClass(std::int32_t operation) {
  if (operation < 0 || static_cast<std::size_t>(operation) >= kKeySettingsClasses.size()) return nullptr;
  return kKeySettingsClasses[static_cast<std::size_t>(operation)];
}

std::shared_ptr<IQelConfigObject> WinAPPKeySettings(IQelWinAPPFKeySequence& key) {
  const char* word = WinAPPKeySettingsClass(key.GetOperation());
  if (!word) return nullptr;
  auto userData = key.GetUserData();
  return config::CreateObject(word, userData ? userData : config::NewBag());
}

std::int32_t TQelWinAPPFFeedbacks::IndexOfErrorID(std::int32_t errorId) {
  return config::IndexWhere<IQelWinAPPFFeedback>(*this,
                                                 [&](IQelWinAPPFFeedback& f) { return f.GetErrorID() == errorId; });
}

std::int32_t TQelWinAPPFKeySequences::IndexOfGUID(std::string_view guid) {
  return config::IndexWhere<IQelWinAPPFKeySequence>(*this,
                                                    [&](IQelWinAPPFKeySequence& k) { return k.GetGUID() == guid; });
}

void TQelWinAPPFKeySequences::FindByGUID(std::string_view guid, std::shared_ptr<IQelWinAPPFKeySequence>& key) {
  key.reset();
  const std::int32_t index = IndexOfGUID(guid);
  if (index >= 0) GetItem(index, key);
}

void TQelWinAPPFKeyBrowser::AfterLoad(const std::shared_ptr<IDataRegistryMultiValue>& bag) {
  if (Holds(bag, "URL", HD_SZ)) return;
  SetURL(win::MachineRegistry::ReadString(kClockSettings, "BrowserStartURL").value_or(""));
}

void TQelWinAPPFKeyBrowser::AfterStore(IDataRegistryMultiValue&) const {}

// ---- review tiles ----------------------------------------------------------------

void TQelWinAppReviewTiles::NewTile(std::int32_t dataEntity, std::shared_ptr<IQelWinAppReviewTile>& tile) {
  tile = config::CreateAs<IQelWinAppReviewTile>("WinAppReviewTile", nullptr);
  config::SetTileTexts(*tile, dataEntity, kTileTexts);
}

void TQelWinAppReviewTiles::NewDefaultTile(std::int32_t dataEntity, std::shared_ptr<IQelWinAppReviewTile>& tile) {
  NewTile(dataEntity, tile);
  config::ApplyDefaultTile(*tile, dataEntity, config::ReviewTilePreset::WinApplication);
}

void TQelWinAppReviewTiles::BuildDefaultTiles() { config::RebuildDefaultTiles<IQelWinAppReviewTile>(*this); }

// ---- badge sources and PINs ----------------------------------------------------------

void TQelWinAppBadgeSource::GetDescription(std::string& text) {
  text.clear();
  const auto append = [&](const std::string& part) {
    if (!text.empty()) text += ", ";
    text += part;
  };
  if (GetTechnology() == 3) {
    append(Format("Use bit matching pattern %s", GetPattDecode().c_str()));
    return;
  }
  if (GetReadWhole()) {
    append("Read all supplied data as employee identifier");
    return;
  }
  append(Format("Emp id at pos %d for %d chars", GetStPos(), GetStLen()));
  if (GetHasSiteCode())
    append(Format("Site code %s at pos %d for %d chars", GetSiteCode().c_str(), GetSiteStPos(), GetSiteStLen()));
}

std::int32_t TQelWinAppBadgeSources::IndexOfTechnology(std::int32_t technology) {
  return config::IndexWhere<IQelWinAppBadgeSource>(
      *this, [&](IQelWinAppBadgeSource& s) { return s.GetTechnology() == technology; });
}

void TQelWinAppSupPin::AfterLoad(const std::shared_ptr<IDataRegistryMultiValue>& bag) {
  if (!Holds(bag, "PIN", HD_DWORD)) SetPIN(ConfiguredNumber("SupervisorPIN", kBuiltInSupervisorPin));
}

void TQelWinAppSupPin::AfterStore(IDataRegistryMultiValue&) const {}

// ---- unit properties -------------------------------------------------------------

std::string TQelWinAPPProperties::GetSelfHostedAddr() { return selfHostedAddr_; }

void TQelWinAPPProperties::SetSelfHostedAddr(std::string_view address) { selfHostedAddr_ = address; }

void TQelWinAPPProperties::AfterLoad(const std::shared_ptr<IDataRegistryMultiValue>& bag) {
  if (!Holds(bag, "SystemSetupPwd", HD_DWORD)) SetSystemSetupPwd(ConfiguredNumber("SystemSetupPIN", kBuiltInSetupPin));
}

void TQelWinAPPProperties::AfterStore(IDataRegistryMultiValue&) const {}

void TQelWinAPPProperties::GetReaderTypeCode(std::string& code) {
  code.clear();
  if (GetSwipeReaderSetup() != kReaderFromHost) return;
  const std::int32_t technology = TechnologyOfReader(GetSwipeReaderType());
  if (technology >= 0 && static_cast<std::size_t>(technology) < kTechnologyCodes.size())
    code = kTechnologyCodes[static_cast<std::size_t>(technology)];
  else
    code = Format("?%d", technology);
}

void TQelWinAPPProperties::GetReaderDecoderCode(std::string& code) {
  code = "0";
  if (GetSwipeReaderSetup() != kReaderFromHost) return;
  const auto sources = GetWinAppBadgeSources();
  if (!sources) return;
  const std::int32_t index = sources->IndexOfTechnology(TechnologyOfReader(GetSwipeReaderType()));
  if (index < 0) return;
  std::shared_ptr<IQelWinAppBadgeSource> source;
  sources->GetItem(index, source);
  if (source) code = source->GetZC44ReaderDecoderCode();
}

void TQelWinAPPProperties::ApplyDeviceReaderSettings(std::string_view typeCode, std::string_view decoderCode) {
  if (GetSwipeReaderSetup() != 0) return;
  std::int32_t technology = 0;
  for (std::size_t t = 0; t < kTechnologyCodes.size(); ++t) {
    if (typeCode == kTechnologyCodes[t]) {
      technology = static_cast<std::int32_t>(t);
      break;
    }
  }
  if (technology >= 1 && technology <= 3) {
    const auto sources = GetWinAppBadgeSources();
    std::shared_ptr<IQelWinAppBadgeSource> source;
    const std::int32_t index = sources->IndexOfTechnology(technology);
    if (index >= 0) {
      sources->GetItem(index, source);
    } else {
      source = config::CreateAs<IQelWinAppBadgeSource>("WinAppBadgeSource", nullptr);
      source->SetTechnology(technology);
      source->SetZC44ReaderTypeCode(typeCode);
      sources->Add(source);
    }
    source->SetZC44ReaderDecoderCode(decoderCode);
    source->SetDecoderID(DecoderOf(technology, decoderCode));
    SetSwipeReaderType(technology);
  } else {
    SetSwipeReaderType(0);
  }
  DebugOut(Format("%.*s;%.*s; SwipeReaderType %d; Technology:%d ", static_cast<int>(typeCode.size()), typeCode.data(),
                  static_cast<int>(decoderCode.size()), decoderCode.data(), GetSwipeReaderType(), technology));
}

}  // namespace korvane
