#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "comms/tickline/pages.h"
#include "comms/tickline/ras_connector.h"
#include "foundation/core/api.h"

namespace korvane::tickline {

/// The dial-up connector's pages as a model: the property sheet's dial-up and
/// protocol pages and the wizard's steps. The typed password is never kept:
/// it is enciphered when accepted and wiped.
class KORVANE_API RasPages : public ConfigurationPages {
 public:
  /// What the password edits show for a stored password.
  static constexpr const char* kStoredPasswordMask = "************";
  enum class Field { None, Entry, Password, User, Protocol, Network, Node, Socket, Port };

  // Dial-up page (and the wizard's entry and credentials steps).
  std::vector<std::string> entries;
  int entrySelection = -1;
  bool phoneOverride = false, callbackOverride = false;
  std::string phone, callback, user, domain;
  // Protocol page (and the wizard's protocol and address steps).
  int protocol = -1;
  IpxFields ipx;
  std::string address, port = "12";

  /// What has been accepted so far.
  RasSettings stored;
  Field focus = Field::None;

  /// Fills the edits from the settings.
  void Load(const RasSettings& settings);
  /// Selects the first entry that starts with the stored name.
  void SelectStoredEntry();
  /// Typing in the password edits: marks the password as changed.
  void TypePassword(std::string text, std::string confirmation);
  const std::string& PasswordEdit() const { return password_; }
  const std::string& ConfirmEdit() const { return confirm_; }

  bool ApplyDialUpPage();
  bool ApplyProtocolPage();
  bool Apply() override { return ApplyDialUpPage() && ApplyProtocolPage(); }

  // The wizard: each step answers whether it may be left.
  bool NextFromEntry();
  bool NextFromCredentials();
  /// The protocol step: the dialog that follows (1009 IPX network, 1007 TCP/IP).
  std::uint32_t NextFromProtocol();
  bool NextFromNetwork();
  bool Finish() override;
  bool FinishEnabled() const override;

 private:
  bool StorePassword();
  bool Refuse(std::uint32_t message, Field field);
  bool StoreIpx(bool network);
  bool StoreTcpIp();

  std::string password_, confirm_;
  bool passwordChanged_ = false;
};

}  // namespace korvane::tickline
