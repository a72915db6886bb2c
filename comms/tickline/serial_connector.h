#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "comms/tickline/connector.h"
#include "comms/tickline/pages.h"
#include "foundation/core/api.h"
#include "platform/serial/serial_port.h"

namespace korvane::tickline {

/// The serial pages: the port, the lists of the settings and the wizard's
/// choices. Apply and Finish store what they accept in `settings`.
class KORVANE_API SerialPages : public ConfigurationPages {
 public:
  explicit SerialPages(const std::string& port, const win::SerialSettings& current, bool wizard);
  std::string port;
  ComboModel rates, dataBits, parity, stopBits, softFlow, dsrOut, dsrIn, cts, dtr, rts;
  /// The wizard's wiring page (3 or 5 wires, 2 or 4 for RS-485): not stored.
  int wiring = 0;
  // What was accepted.
  std::string storedPort;
  win::SerialSettings settings;

  bool Apply() override;
  bool Finish() override;
  bool FinishEnabled() const override { return !port.empty(); }

 private:
  /// The port without trailing colons; false (and message 2712 on the
  /// property sheet) when nothing is left.
  bool TakePort(bool showMessage);
  void TakeLists();
};

/// A byte stream over a local serial port.
class KORVANE_API CSerialConnector : public CConnector, public IConnectorAddress {
 public:
  ~CSerialConnector() override;
  HRESULT GetAddress(char* buffer, std::uint32_t* size) final;
  const std::string& Port() const { return port_; }
  const win::SerialSettings& Settings() const { return settings_; }

 protected:
  HRESULT ConfigureProperties(WindowHandle parent) override;
  HRESULT ConfigureWizard(WindowHandle parent) override;
  HRESULT DoSetConfiguration(const Bag& bag) override;
  HRESULT DoGetConfiguration(const Bag& bag) override;
  HRESULT DoOpenStream(const EventHandle& cancelEvent,
                       const std::shared_ptr<IConnectorProgressWindow>& window) override;
  HRESULT DoCloseStream() override;

 private:
  HRESULT RunPages(std::uint32_t kind, WindowHandle parent);
  void WriteThread(win::Event& started);
  void ReadThread(win::Event& started);
  std::string port_;
  win::SerialSettings settings_;
  std::unique_ptr<win::SerialPort> device_;
  std::shared_ptr<win::Event> stopEvent_;
};

class KORVANE_API CRS232Connector : public CSerialConnector {
 protected:
  const char* GetTypeName() const override { return "RS232"; }
};

class KORVANE_API CRS485Connector : public CSerialConnector {
 protected:
  const char* GetTypeName() const override { return "RS485"; }
};

}  // namespace korvane::tickline
