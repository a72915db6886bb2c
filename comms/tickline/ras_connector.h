#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "comms/tickline/connector.h"
#include "comms/tickline/ipx_address.h"
#include "foundation/core/api.h"

namespace korvane::tickline {

/// Protocols of the dial-up connector's sub-connector.
enum : std::uint32_t { kRasIpx = 0, kRasSpx = 1, kRasTcp = 2, kRasUdp = 3 };

/// The dial-up record. Password is the stored (enciphered) text, never the
/// plain password. Protocol, Ipx, Address and Port are the pages' working copy
/// of the sub-connector's settings.
struct RasSettings {
  std::string entry, phone, callback, user, password, domain;
  std::uint32_t protocol = kRasIpx;
  IpxAddress ipx;
  std::string address;
  std::uint16_t port = 12;
};

/// A clock on a remote network: brings up a dial-up connection for a phone
/// book entry, then carries the stream over an IPX, SPX, TCP or UDP
/// sub-connector. Connectors of all processes share an entry: a named mutex
/// serialises opening and closing, a membership counts the living users, and
/// a marker records a connection this library dialled. The last user hangs
/// up only such a connection. The named objects are private to the user, so
/// an entry is shared only among one account's processes.
class KORVANE_API CRASConnector : public CConnector, public IConnectorAddress {
 public:
  CRASConnector();
  ~CRASConnector() override;

  HRESULT WriteStream(const void* buffer, std::uint32_t& count, std::uint32_t timeoutMs) override;
  HRESULT ReadStream(void* buffer, std::uint32_t& count, std::uint16_t* status, std::uint32_t timeoutMs) override;
  HRESULT ReadStreamPacket(void* buffer, std::uint32_t& count, const TerminatorDescriptor* terminators,
                           std::uint32_t& terminatorCount, std::uint16_t* status, std::uint32_t timeoutMs) override;
  HRESULT FlushStream(std::uint32_t reserved) override;
  /// The sub-connector's address.
  HRESULT GetAddress(char* buffer, std::uint32_t* size) override;

  const RasSettings& Settings() const { return settings_; }
  const std::shared_ptr<IConnector>& SubConnector() const { return sub_; }

  /// The sub-connector's settings into the working copy (0x80220003 without one).
  HRESULT GetConnectorSettings();
  /// A new sub-connector from the working copy.
  HRESULT SetConnectorSettings();
  static HRESULT ConnectorSettingsToRasSettings(const Bag& bag, RasSettings& settings);
  static HRESULT RasSettingsToConnectorSettings(const RasSettings& settings, Bag& bag);

 protected:
  HRESULT ConfigureProperties(WindowHandle parent) override;
  HRESULT ConfigureWizard(WindowHandle parent) override;
  HRESULT DoSetConfiguration(const Bag& bag) override;
  HRESULT DoGetConfiguration(const Bag& bag) override;
  HRESULT DoOpenStream(const EventHandle& cancelEvent,
                       const std::shared_ptr<IConnectorProgressWindow>& window) override;
  HRESULT DoCloseStream() override;
  const char* GetTypeName() const override { return "RAS"; }

 private:
  struct Entry;
  HRESULT Dial(const EventHandle& cancelEvent);
  /// Gives the entry back after a failed open: leaves, releases and closes.
  HRESULT Abandon(HRESULT hr);
  HRESULT RunPages(std::uint32_t kind, WindowHandle parent);

  RasSettings settings_;
  std::shared_ptr<IConnector> sub_;
  std::unique_ptr<Entry> entry_;
};

}  // namespace korvane::tickline
