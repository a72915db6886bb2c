#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "comms/tickline/connector.h"
#include "foundation/core/api.h"
#include "platform/telephony/telephony.h"

namespace korvane::win {
class SerialPort;
}

namespace korvane::tickline {

class CTAPIClass;

/// The modem connector's settings ("Device" -1: any available modem).
struct TapiSettings {
  std::int32_t device = -1;
  bool useCodes = true;
  std::uint32_t countryId = 1;
  std::string areaCode, phone;
  std::int32_t baudRate = -1, dataBits = -1, parity = -1, stopBits = -1;
  std::uint32_t redials = 3;
  std::uint32_t redialDelay = 30000;
  std::string configuration;  // the device's configuration block, opaque
};

/// A data modem the pages list.
struct TapiDevice {
  std::uint32_t index = 0;
  std::uint32_t lineId = 0;
  std::string name;
  std::uintptr_t icon = 0;
  std::string configuration;
  bool configurationLoaded = false;
};

/// CE_* flags of the modem's port as marks: CE_MODE among them gives only
/// the mode-error mark.
KORVANE_API std::vector<std::uint16_t> MarksOfModemErrors(std::uint32_t errors);
/// A redial delay as the pages show it ("30 seconds", or the milliseconds).
KORVANE_API std::string FormatRedialDelay(std::uint32_t milliseconds);
/// The nine delays the pages offer, in milliseconds.
KORVANE_API const std::vector<std::uint32_t>& RedialDelays();

/// A clock reached by telephone: dials through a data modem of the telephony
/// layer, redials a busy or unreachable line, and then streams over the
/// modem's port with a monitor, a reader and a writer thread.
class KORVANE_API CTAPIConnector : public CConnector {
 public:
  CTAPIConnector();
  ~CTAPIConnector() override;

  TapiSettings& Settings() { return settings_; }
  CTAPIClass& Tapi() { return *tapi_; }

  // What the pages use.
  telephony::LineResult InitializeTapi();
  void ShutdownTapi();
  /// True for 0; otherwise shows "TAPI error %.8x" and answers false.
  bool CheckTapiResult(WindowHandle owner, telephony::LineResult result);
  std::vector<TapiDevice> EnumerateDevices();
  std::vector<telephony::CountryEntry> GetCountryList();
  telephony::TranslateCaps GetLocationList();

 protected:
  HRESULT ConfigureProperties(WindowHandle parent) override;
  HRESULT ConfigureWizard(WindowHandle parent) override;
  HRESULT DoSetConfiguration(const Bag& bag) override;
  HRESULT DoGetConfiguration(const Bag& bag) override;
  HRESULT DoOpenStream(const EventHandle& cancelEvent,
                       const std::shared_ptr<IConnectorProgressWindow>& window) override;
  HRESULT DoCloseStream() override;
  const char* GetTypeName() const override { return "TAPI"; }

 private:
  bool Qualifies(std::uint32_t device, telephony::LineDevCaps& caps);
  bool FindDevice(std::uint32_t lineId, std::uint32_t& device);
  HRESULT GetAvailableDevice(std::uint32_t& device, std::uint32_t& address);
  HRESULT GetAvailableAddress(std::uint32_t device, std::uint32_t& address);
  HRESULT GetDestinationAddress(std::string& destination);
  /// Waits for a message of this connector that ends the wait.
  HRESULT WaitForMessage(bool noCancel, const std::function<bool(const telephony::LineMessage&)>& ends);
  HRESULT WaitForReply(telephony::LineResult request, bool noCancel);
  HRESULT WaitForCallState(std::uint32_t mask, bool noCancel, std::uint32_t& state, std::uint32_t& detail);
  HRESULT Dial(std::uint32_t device, std::uint32_t address, const telephony::TranslateOutput& destination);
  HRESULT ConfigurePort();
  void MarkDropped();
  void MonitorThread(win::Event& started);
  void ReadThread(win::Event& started);
  void WriteThread(win::Event& started);
  HRESULT RunPages(std::uint32_t kind, WindowHandle parent);

  TapiSettings settings_;
  std::unique_ptr<CTAPIClass> tapi_;
  std::shared_ptr<win::Event> eventSignal_;
  telephony::Handle application_ = 0, line_ = 0, call_ = 0;
  std::uint32_t deviceCount_ = 0;
  std::shared_ptr<win::SerialPort> port_;
  std::shared_ptr<win::Event> stopEvent_, disconnectEvent_;
  std::shared_ptr<win::Thread> monitorThread_;
};

}  // namespace korvane::tickline
