#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "comms/tickline/page_helpers.h"
#include "comms/tickline/pages.h"
#include "comms/tickline/tapi_connector.h"
#include "foundation/core/api.h"

namespace korvane::tickline {

/// The modem connector's settings page and wizard as a model: what the lists
/// hold, what is enabled, and what OK, Next and Finish store, in which order.
/// The pages write straight into the connector's settings.
class KORVANE_API TapiPages : public ConfigurationPages {
 public:
  enum class Field { None, Device, Phone, BaudRate, DataBits, Parity, StopBits };
  explicit TapiPages(CTAPIConnector& connector) : connector_(connector) {}

  /// Item 0 is "Use any available device"; item i + 1 is devices[i].
  std::vector<std::string> deviceItems;
  std::vector<TapiDevice> devices;
  int deviceSelection = -1;
  ComboModel countries;  // values: country identifiers
  telephony::TranslateCaps locations;
  int locationSelection = -1;
  std::string areaCode, phone;
  bool useCodes = true;
  int redials = 3;
  ComboModel delays, baudRate, dataBits, parity, stopBits;
  Field focus = Field::None;

  /// Fills the settings page (kind 0) or the wizard (kind 1).
  void Open(std::uint32_t kind);
  bool ConfigureEnabled() const { return deviceSelection > 0; }
  bool AreaAndCountryEnabled() const { return useCodes; }
  /// A new area-code selection selects its location's country.
  void SelectLocation(int index);
  /// "Configure": the selected device's block through the provider's edit;
  /// edited is the block as the user changed it. False (the error shown)
  /// when the block cannot be loaded or is refused.
  bool ConfigureDevice(const std::string& edited);

  bool Apply() override;
  /// The wizard's device page.
  bool NextFromDevicePage();
  bool FinishEnabled() const override { return !phone.empty(); }
  bool Finish() override;

 private:
  bool LoadConfiguration(TapiDevice& device);
  bool StoreDevice();
  std::uint32_t SelectedCountry() const;
  bool Refuse(std::uint32_t message, Field field);

  CTAPIConnector& connector_;
};

}  // namespace korvane::tickline
