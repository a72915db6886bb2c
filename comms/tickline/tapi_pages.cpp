#include "comms/tickline/tapi_pages.h"

#include "comms/tickline/tapi_wrapper.h"
#include "comms/tickline/texts.h"
#include "foundation/core/format.h"

namespace korvane::tickline {

namespace {
constexpr const char* kDataModemClass = "comm/datamodem";
constexpr std::uint32_t kMessageNoDevice = 2713;
constexpr std::uint32_t kMessageNoPhone = 2714;
constexpr std::size_t kPhoneLimit = 127;

/// A port list with "Use TAPI configuration" (-1) first.
ComboModel WithTapiDefault(ComboModel list, std::int32_t current) {
  list.items.insert(list.items.begin(), {TicklineString(1023), -1, -1});
  list.selection = 0;
  if (current != -1 && !list.Select(current)) list.selection = -1;
  return list;
}

bool StorePort(const ComboModel& list, std::int32_t& field) {
  if (list.selection < 0) return false;
  field = static_cast<std::int32_t>(list.SelectedValue());
  return true;
}
}  // namespace

void TapiPages::Open(std::uint32_t kind) {
  const TapiSettings& s = connector_.Settings();
  devices = connector_.EnumerateDevices();
  deviceItems = {TicklineString(1024)};
  deviceSelection = kind == 0 ? 0 : -1;
  for (std::size_t i = 0; i < devices.size(); ++i) {
    deviceItems.push_back(devices[i].name);
    if (kind == 0 && static_cast<std::int32_t>(devices[i].lineId) == s.device) {
      deviceSelection = static_cast<int>(i + 1);
      if (!s.configuration.empty()) {
        devices[i].configuration = s.configuration;
        devices[i].configurationLoaded = true;
      }
    }
  }
  countries = {};
  for (const auto& country : connector_.GetCountryList()) {
    countries.items.push_back(
        {Format(TicklineString(1019).c_str(), country.name.c_str(), country.countryCode), country.countryId, -1});
  }
  countries.selection = -1;
  if (kind == 0) countries.Select(s.countryId);
  locations = connector_.GetLocationList();
  locationSelection = -1;
  for (std::size_t i = 0; i < locations.locations.size(); ++i)
    if (locations.locations[i].permanentLocationId == locations.currentLocationId) {
      locationSelection = static_cast<int>(i);
      areaCode = locations.locations[i].areaCode;
      if (countries.selection < 0) countries.Select(locations.locations[i].countryId);
    }
  if (kind == 1) {
    useCodes = true;
    return;
  }
  if (!s.areaCode.empty() || s.useCodes) areaCode = s.areaCode;
  phone = s.phone;
  useCodes = s.useCodes;
  redials = static_cast<int>(std::min<std::uint32_t>(s.redials, 9999));
  baudRate = WithTapiDefault(FillBaudRateCombo(static_cast<std::uint32_t>(s.baudRate), kAllRates), s.baudRate);
  dataBits = WithTapiDefault(FillDataBitsCombo(static_cast<std::uint32_t>(s.dataBits)), s.dataBits);
  parity = WithTapiDefault(FillParityCombo(static_cast<std::uint32_t>(s.parity)), s.parity);
  stopBits = WithTapiDefault(FillStopBitsCombo(static_cast<std::uint32_t>(s.stopBits)), s.stopBits);
  delays = {};
  for (const std::uint32_t delay : RedialDelays()) delays.items.push_back({FormatRedialDelay(delay), delay, -1});
  delays.selection = -1;
  delays.Select(s.redialDelay == 0 ? 30000 : s.redialDelay);
}

void TapiPages::SelectLocation(int index) {
  if (index < 0 || index >= static_cast<int>(locations.locations.size())) return;
  locationSelection = index;
  areaCode = locations.locations[static_cast<std::size_t>(index)].areaCode;
  countries.Select(locations.locations[static_cast<std::size_t>(index)].countryId);
}

bool TapiPages::LoadConfiguration(TapiDevice& device) {
  if (device.configurationLoaded) return true;
  std::string block;
  if (!connector_.CheckTapiResult(owner, connector_.Tapi().lineGetDevConfig(device.index, block, kDataModemClass))) {
    lastMessage = 1;  // the TAPI error was shown
    return false;
  }
  device.configuration = std::move(block);
  device.configurationLoaded = true;
  return true;
}

bool TapiPages::ConfigureDevice(const std::string& edited) {
  if (!ConfigureEnabled()) return false;
  TapiDevice& device = devices[static_cast<std::size_t>(deviceSelection - 1)];
  if (!LoadConfiguration(device)) return false;
  std::string result;
  if (!connector_.CheckTapiResult(owner, connector_.Tapi().lineConfigDialogEdit(device.index, owner, kDataModemClass,
                                                                                 edited, result))) {
    lastMessage = 1;
    return false;
  }
  device.configuration = std::move(result);
  return true;
}

bool TapiPages::Refuse(std::uint32_t message, Field field) {
  focus = field;
  if (message) ShowMessage(message);
  return false;
}

bool TapiPages::StoreDevice() {
  TapiSettings& s = connector_.Settings();
  if (deviceSelection <= 0) {
    s.device = -1;
    s.configuration.clear();
    return true;
  }
  TapiDevice& device = devices[static_cast<std::size_t>(deviceSelection - 1)];
  if (!LoadConfiguration(device)) return false;
  s.device = static_cast<std::int32_t>(device.lineId);
  s.configuration = device.configuration;
  return true;
}

std::uint32_t TapiPages::SelectedCountry() const {
  if (countries.items.empty()) return 1;
  const int index = countries.selection >= 0 ? countries.selection : 0;
  return static_cast<std::uint32_t>(countries.items[static_cast<std::size_t>(index)].value);
}

bool TapiPages::Apply() {
  TapiSettings& s = connector_.Settings();
  if (deviceSelection < 0 || deviceSelection >= static_cast<int>(deviceItems.size()))
    return Refuse(kMessageNoDevice, Field::Device);
  if (!StoreDevice()) return false;
  s.useCodes = useCodes;
  s.areaCode = areaCode.substr(0, kPhoneLimit);
  s.countryId = SelectedCountry();
  if (phone.empty()) return Refuse(kMessageNoPhone, Field::Phone);
  s.phone = phone.substr(0, kPhoneLimit);
  s.redials = static_cast<std::uint32_t>(std::clamp(redials, 0, 9999));
  s.redialDelay = delays.selection >= 0 ? static_cast<std::uint32_t>(delays.SelectedValue()) : 30000;
  if (!StorePort(baudRate, s.baudRate)) return Refuse(0, Field::BaudRate);
  if (!StorePort(dataBits, s.dataBits)) return Refuse(0, Field::DataBits);
  if (!StorePort(parity, s.parity)) return Refuse(0, Field::Parity);
  if (!StorePort(stopBits, s.stopBits)) return Refuse(0, Field::StopBits);
  return true;
}

bool TapiPages::NextFromDevicePage() { return StoreDevice(); }

bool TapiPages::Finish() {
  if (!FinishEnabled()) return false;
  TapiSettings& s = connector_.Settings();
  s.useCodes = useCodes;
  s.areaCode = areaCode.substr(0, kPhoneLimit);
  s.phone = phone.substr(0, kPhoneLimit);
  s.countryId = SelectedCountry();
  s.baudRate = s.dataBits = s.parity = s.stopBits = -1;
  s.redials = 3;
  s.redialDelay = 30000;
  return true;
}

}  // namespace korvane::tickline
