#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/api.h"

namespace korvane::win {
class SerialPort;
}

namespace korvane::telephony {

// Line errors (negative results) the layer and its users answer.
inline constexpr std::uint32_t LINEERR_INVALAPPHANDLE = 0x80000014;
inline constexpr std::uint32_t LINEERR_INVALCOUNTRYCODE = 0x80000022;
inline constexpr std::uint32_t LINEERR_INVALADDRESS = 0x80000010;
inline constexpr std::uint32_t LINEERR_INVALCALLHANDLE = 0x80000018;
inline constexpr std::uint32_t LINEERR_INVALLINEHANDLE = 0x8000002B;
inline constexpr std::uint32_t LINEERR_INVALPARAM = 0x80000032;
inline constexpr std::uint32_t LINEERR_INVALPOINTER = 0x80000035;
inline constexpr std::uint32_t LINEERR_NODEVICE = 0x80000042;
inline constexpr std::uint32_t LINEERR_BADDEVICEID = 0x80000002;
inline constexpr std::uint32_t LINEERR_INCOMPATIBLEAPIVERSION = 0x8000000C;
inline constexpr std::uint32_t LINEERR_OPERATIONFAILED = 0x80000048;
inline constexpr std::uint32_t LINEERR_OPERATIONUNAVAIL = 0x80000049;
inline constexpr std::uint32_t LINEERR_RESOURCEUNAVAIL = 0x80000047;

// Messages.
inline constexpr std::uint32_t LINE_CALLSTATE = 2;
inline constexpr std::uint32_t LINE_CLOSE = 3;
inline constexpr std::uint32_t LINE_REPLY = 12;

// Call states and disconnect modes.
inline constexpr std::uint32_t LINECALLSTATE_IDLE = 0x0001;
inline constexpr std::uint32_t LINECALLSTATE_DIALING = 0x0010;
inline constexpr std::uint32_t LINECALLSTATE_BUSY = 0x0040;
inline constexpr std::uint32_t LINECALLSTATE_CONNECTED = 0x0100;
inline constexpr std::uint32_t LINECALLSTATE_DISCONNECTED = 0x4000;
inline constexpr std::uint32_t LINEDISCONNECTMODE_NORMAL = 0x0001;
inline constexpr std::uint32_t LINEDISCONNECTMODE_UNKNOWN = 0x0002;
inline constexpr std::uint32_t LINEDISCONNECTMODE_BUSY = 0x0020;
inline constexpr std::uint32_t LINEDISCONNECTMODE_NOANSWER = 0x0040;
inline constexpr std::uint32_t LINEDISCONNECTMODE_CONGESTION = 0x0200;
inline constexpr std::uint32_t LINEDISCONNECTMODE_UNAVAIL = 0x0800;
inline constexpr std::uint32_t LINEDISCONNECTMODE_NODIALTONE = 0x1000;

// Capabilities, modes and options.
inline constexpr std::uint32_t kApiVersion = 0x00010004;
inline constexpr std::uint32_t LINEBEARERMODE_VOICE = 0x01;
inline constexpr std::uint32_t LINEBEARERMODE_PASSTHROUGH = 0x40;
inline constexpr std::uint32_t LINEMEDIAMODE_DATAMODEM = 0x10;
inline constexpr std::uint32_t LINEFEATURE_MAKECALL = 0x08;
inline constexpr std::uint32_t STRINGFORMAT_ASCII = 1;
inline constexpr std::uint32_t LINEADDRFEATURE_MAKECALL = 0x02;
inline constexpr std::uint32_t LINECALLPRIVILEGE_NONE = 1;
inline constexpr std::uint32_t LINETRANSLATEOPTION_CANCELCALLWAITING = 2;
inline constexpr std::uint32_t LINECALLSELECT_CALL = 4;

/// A provider's answer: 0, a positive request identifier (the outcome comes
/// later as LINE_REPLY), or a LINEERR_ value.
using LineResult = std::uint32_t;
constexpr bool IsLineError(LineResult result) { return (result & 0x80000000u) != 0; }

/// One message a provider posts: LINE_REPLY (param1 the request, param2 its
/// result), LINE_CALLSTATE (param1 the state, param2 its detail) or LINE_CLOSE.
struct LineMessage {
  std::uint32_t device = 0;
  std::uint32_t messageId = 0;
  std::uintptr_t instance = 0;
  std::uint32_t param1 = 0, param2 = 0, param3 = 0;
};
using LineMessageSink = std::function<void(const LineMessage& message)>;

struct LineDevCaps {
  std::uint32_t permanentLineId = 0;
  std::string name;
  std::uint32_t bearerModes = 0, mediaModes = 0, lineFeatures = 0, stringFormat = 0, numAddresses = 0;
};

struct CountryEntry {
  std::uint32_t countryId = 0;
  std::uint32_t countryCode = 0;
  std::string name;
};

struct LocationEntry {
  std::uint32_t permanentLocationId = 0;
  std::uint32_t countryId = 0;
  std::string areaCode;
};

struct TranslateCaps {
  std::vector<LocationEntry> locations;
  std::uint32_t currentLocationId = 0;
};

struct TranslateOutput {
  std::string dialable, displayable;
  std::uint32_t destCountry = 0;
};

struct CallParams {
  std::uint32_t bearerMode = LINEBEARERMODE_VOICE;
  std::uint32_t mediaMode = LINEMEDIAMODE_DATAMODEM;
  std::uint32_t flags = 0;
  std::uint32_t addressMode = 1;
  std::uint32_t addressId = 0;
  std::string displayable;
};

using Handle = std::uint32_t;  // line-application, line and call handles; 0 none

/// The telephony operations a modem connector needs, typed. A provider posts
/// its messages to the sink given to Initialize, from any thread.
class KORVANE_API ILineProvider {
 public:
  virtual ~ILineProvider();
  virtual LineResult Initialize(LineMessageSink sink, Handle& application, std::uint32_t& deviceCount) = 0;
  virtual LineResult Shutdown(Handle application) = 0;
  virtual LineResult NegotiateAPIVersion(Handle application, std::uint32_t device, std::uint32_t low,
                                         std::uint32_t high, std::uint32_t& version) = 0;
  virtual LineResult GetDevCaps(Handle application, std::uint32_t device, std::uint32_t version, LineDevCaps& caps) = 0;
  /// The provider's own configuration block of a device, opaque to callers.
  virtual LineResult GetDevConfig(std::uint32_t device, const std::string& deviceClass, std::string& config) = 0;
  virtual LineResult SetDevConfig(std::uint32_t device, const std::string& config, const std::string& deviceClass) = 0;
  /// The data port of a connected call ("comm/datamodem").
  virtual LineResult GetID(Handle call, const std::string& deviceClass, std::shared_ptr<win::SerialPort>& port) = 0;
  virtual LineResult GetIcon(std::uint32_t device, const std::string& deviceClass, std::uintptr_t& icon) = 0;
  /// The configuration after the user edited it; where no dialog exists the
  /// block comes back unchanged.
  virtual LineResult ConfigDialogEdit(std::uint32_t device, std::uintptr_t owner, const std::string& deviceClass,
                                      const std::string& config, std::string& edited) = 0;
  virtual LineResult GetAddressStatus(Handle line, std::uint32_t address, std::uint32_t& addressFeatures) = 0;
  virtual LineResult Open(Handle application, std::uint32_t device, Handle& line, std::uint32_t version,
                          std::uintptr_t instance, std::uint32_t privileges, std::uint32_t mediaModes) = 0;
  virtual LineResult Close(Handle line) = 0;
  virtual LineResult TranslateAddress(Handle application, std::uint32_t device, std::uint32_t version,
                                      const std::string& address, std::uint32_t options, TranslateOutput& output) = 0;
  virtual LineResult GetTranslateCaps(Handle application, std::uint32_t version, TranslateCaps& caps) = 0;
  virtual LineResult MakeCall(Handle line, Handle& call, const std::string& destination, std::uint32_t countryCode,
                              const CallParams& params) = 0;
  virtual LineResult Drop(Handle call) = 0;
  virtual LineResult DeallocateCall(Handle call) = 0;
  /// One country (0: all) of the dialing rules.
  virtual LineResult GetCountry(std::uint32_t countryId, std::uint32_t version, std::vector<CountryEntry>& countries) = 0;
};

/// Makes the provider of a new user; null stands for no telephony at all.
using LineProviderFactory = std::function<std::shared_ptr<ILineProvider>()>;
/// The provider a new user gets: by default the AT-modem provider.
KORVANE_API std::shared_ptr<ILineProvider> MakeLineProvider();
/// Replaces the factory (an empty function restores the default); answers the
/// previous one. A factory answering null makes telephony unavailable.
KORVANE_API LineProviderFactory SetLineProviderFactory(LineProviderFactory factory);

/// The countries of the dialing rules (identifier 0: all).
KORVANE_API std::vector<CountryEntry> Countries(std::uint32_t countryId);

}  // namespace korvane::telephony
