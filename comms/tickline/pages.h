#pragma once
#include <cstdint>
#include <string>

#include "comms/tickline/interfaces.h"
#include "comms/tickline/page_helpers.h"
#include "foundation/core/api.h"

namespace korvane::tickline {

/// The settings pages of a connector as a model: the UI provider shows them
/// and calls Apply (property sheet) or Finish (wizard); the connector stores
/// what they accepted.
class KORVANE_API ConfigurationPages {
 public:
  virtual ~ConfigurationPages();
  /// 0 property sheet, 1 wizard.
  std::uint32_t kind = 0;
  WindowHandle owner = 0;
  /// The property sheet's OK: true when the page may close; a refusal shows
  /// its message through the provider.
  virtual bool Apply() = 0;
  /// The wizard's Finish.
  virtual bool Finish() = 0;
  virtual bool FinishEnabled() const { return true; }
  /// The number of the last message shown (0 = none).
  std::uint32_t lastMessage = 0;

 protected:
  void ShowMessage(std::uint32_t id);
};

/// Address and port of the IP connectors.
class KORVANE_API TcpIpPages : public ConfigurationPages {
 public:
  // The fields as typed.
  std::string address;
  std::string port = "12";
  // What was accepted.
  std::string storedAddress;
  std::uint16_t storedPort = 12;
  bool addressStored = false;
  bool portStored = false;

  bool Apply() override;
  bool Finish() override;
  bool FinishEnabled() const override { return !address.empty() && !port.empty(); }
  /// The up-down: moves the port by the delta, limited to 0..65535.
  void SpinPort(int delta) { SpinDecimalEdit(port, 0, 65535, delta); }

 private:
  bool StorePort();
};

/// The null connector's pages: nothing to set.
class KORVANE_API NullPages : public ConfigurationPages {
 public:
  bool Apply() override { return true; }
  bool Finish() override { return true; }
};

}  // namespace korvane::tickline
