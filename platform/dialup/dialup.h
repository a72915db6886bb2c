#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/api.h"

namespace korvane::dialup {

/// Connection states a dial reports (the platform's numbering).
enum : std::uint32_t {
  kStateOpenPort = 0,
  kStatePausedFirst = 0x1000,
  kStatePausedLast = 0x1004,
  kStateConnected = 0x2000,
  kStateDisconnected = 0x2001,
};

/// Errors of the layer: no provider (the platform's "module not found"), a
/// handle that no longer names a connection.
inline constexpr std::uint32_t kErrorNoProvider = 126;
inline constexpr std::uint32_t kErrorInvalidHandle = 6;

/// What a dial uses. The password is plain here: the caller fills it just
/// before the dial and wipes it afterwards.
struct DialParams {
  std::string entry, phone, callback, user, password, domain;
};

struct ConnectionStatus {
  std::uint32_t state = 0;
  std::uint32_t error = 0;
};

/// A connection; 0 is none.
using ConnectionHandle = std::uint64_t;
/// Called from the provider's own thread for every state of a dial, with the
/// error that ended it (0 while it goes on).
using DialNotifier = std::function<void(std::uint32_t state, std::uint32_t error)>;

/// Dial-up networking: the phone-book entries, the active connection of an
/// entry, a dial with state notifications, status and hang-up. Results are 0
/// or the provider's error number (facility 0x28 for its callers).
class KORVANE_API IDialUpProvider {
 public:
  virtual ~IDialUpProvider();
  virtual std::uint32_t EnumEntries(std::vector<std::string>& entries) = 0;
  /// The active connection of the entry (names compared without regard to
  /// case), or 0.
  virtual ConnectionHandle ActiveConnection(const std::string& entry) = 0;
  /// Starts a dial; the handle is valid at once, the outcome comes through
  /// the notifier.
  virtual std::uint32_t Dial(const DialParams& params, DialNotifier notifier, ConnectionHandle& handle) = 0;
  virtual std::uint32_t GetConnectStatus(ConnectionHandle handle, ConnectionStatus& status) = 0;
  virtual std::uint32_t HangUp(ConnectionHandle handle) = 0;
  /// The text of one of its errors.
  virtual std::string ErrorText(std::uint32_t error) = 0;
};

/// The provider in use: 0 and the provider, or kErrorNoProvider when none is
/// installed. Linux has no dial-up networking of this kind; a pppd provider
/// (root, a modem and a peer) could be registered here later.
KORVANE_API std::uint32_t LoadDialUpProvider(std::shared_ptr<IDialUpProvider>& provider);
/// Installs a provider (null: none); answers the previous one.
KORVANE_API std::shared_ptr<IDialUpProvider> SetDialUpProvider(std::shared_ptr<IDialUpProvider> provider);

}  // namespace korvane::dialup
