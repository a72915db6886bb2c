#pragma once
#include <cstdint>
#include <string>

#include "comms/tickline/interfaces.h"
#include "comms/tickline/novell_connector.h"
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

/// The network, node and socket edits of an IPX address, as typed and as
/// accepted. Shared by the Novell pages and the dial-up protocol page.
struct KORVANE_API IpxFields {
  std::string network, node, socket;
  IpxAddress stored;
  bool networkStored = false, nodeStored = false, socketStored = false;

  /// Fills the edits: lower-case hexadecimal of 8, 12 and 4 digits.
  void Show(const IpxAddress& address);
  /// A typed character: appended when the edit takes it (hexadecimal, within
  /// the edit's limit), else refused (the edit beeps).
  static bool Type(std::string& edit, std::size_t limit, char character, bool control = false, bool alt = false);
  void SpinNetwork(int delta) { SpinHexItem(network, 8, 0xFFFFFFFF, delta); }
  void SpinNode(int delta) { SpinHexItem(node, 12, 0xFFFFFFFFFFFF, delta); }
  void SpinSocket(int delta) { SpinHexItem(socket, 4, 0xFFFF, delta); }
  /// Validate and store one field: 0, or the number of the message to show.
  std::uint32_t StoreNetwork();
  std::uint32_t StoreNode();
  std::uint32_t StoreSocket();
  /// Copies what was stored into the address.
  void StoreInto(IpxAddress& address) const;
};

/// The Novell connectors' property page and wizard. Focus names the edit
/// that a refusal focused.
class KORVANE_API NovellPages : public ConfigurationPages {
 public:
  enum class Field { None, Network, Node, Socket };
  IpxFields fields;
  Field focus = Field::None;

  bool Apply() override;
  /// The wizard's network page: Next is enabled while the edit holds text.
  bool NextEnabled() const { return !fields.network.empty(); }
  bool Next();
  bool Finish() override;
  bool FinishEnabled() const override { return !fields.node.empty() && !fields.socket.empty(); }

 private:
  bool Store(std::uint32_t message, Field field);
};

/// The null connector's pages: nothing to set.
class KORVANE_API NullPages : public ConfigurationPages {
 public:
  bool Apply() override { return true; }
  bool Finish() override { return true; }
};

}  // namespace korvane::tickline
