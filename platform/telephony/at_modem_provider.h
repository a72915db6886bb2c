#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/core/api.h"
#include "platform/telephony/modem_lines.h"
#include "platform/telephony/telephony.h"

namespace korvane::telephony {

/// One modem of the provider's file.
struct ModemEntry {
  std::string device;  // the serial device path
  std::string name;
  std::uint32_t lineId = 0;  // permanent line identifier
  std::string init;
};

/// What the provider reads from "modems" in KORVANE_HOME:
///
///   [provider]                  dial_timeout_ms = 60000, escape_guard_ms = 1000
///   [modem]  (one per modem)    device, name, line_id, init
///   [location]                  country, area_code, outside_line,
///                               national_prefix, international_prefix,
///                               cancel_call_waiting
///
/// A modem whose init string holds anything but printable characters is left
/// out (traced); dial-string prefixes of the location are checked when used.
struct ModemConfiguration {
  std::vector<ModemEntry> modems;
  DialingLocation location;
  std::uint32_t dialTimeoutMs = 60000;
  std::uint32_t escapeGuardMs = 1000;
};
KORVANE_API ModemConfiguration ReadModemConfiguration(const std::string& path);
/// "modems" in KORVANE_HOME (else ~/.korvane).
KORVANE_API std::string ModemConfigurationPath();

/// Line devices over AT modems on serial ports. Every listed modem is a data
/// modem with one address. A call sends the init string, then "ATDT" and the
/// dialable string, and turns the modem's result line into call states; once
/// connected, the port is the call's data port and a lost carrier (where the
/// port reports it) or a hang-up of the device disconnects the call. Drop
/// lowers DTR where the port has it, else sends "+++" between guard times and
/// "ATH0".
class KORVANE_API AtModemProvider : public ILineProvider {
 public:
  AtModemProvider();
  ~AtModemProvider() override;

  LineResult Initialize(LineMessageSink sink, Handle& application, std::uint32_t& deviceCount) override;
  LineResult Shutdown(Handle application) override;
  LineResult NegotiateAPIVersion(Handle application, std::uint32_t device, std::uint32_t low, std::uint32_t high,
                                 std::uint32_t& version) override;
  LineResult GetDevCaps(Handle application, std::uint32_t device, std::uint32_t version, LineDevCaps& caps) override;
  LineResult GetDevConfig(std::uint32_t device, const std::string& deviceClass, std::string& config) override;
  LineResult SetDevConfig(std::uint32_t device, const std::string& config, const std::string& deviceClass) override;
  LineResult GetID(Handle call, const std::string& deviceClass, std::shared_ptr<win::SerialPort>& port) override;
  LineResult GetIcon(std::uint32_t device, const std::string& deviceClass, std::uintptr_t& icon) override;
  LineResult ConfigDialogEdit(std::uint32_t device, std::uintptr_t owner, const std::string& deviceClass,
                              const std::string& config, std::string& edited) override;
  LineResult GetAddressStatus(Handle line, std::uint32_t address, std::uint32_t& addressFeatures) override;
  LineResult Open(Handle application, std::uint32_t device, Handle& line, std::uint32_t version,
                  std::uintptr_t instance, std::uint32_t privileges, std::uint32_t mediaModes) override;
  LineResult Close(Handle line) override;
  LineResult TranslateAddress(Handle application, std::uint32_t device, std::uint32_t version,
                              const std::string& address, std::uint32_t options, TranslateOutput& output) override;
  LineResult GetTranslateCaps(Handle application, std::uint32_t version, TranslateCaps& caps) override;
  LineResult MakeCall(Handle line, Handle& call, const std::string& destination, std::uint32_t countryCode,
                      const CallParams& params) override;
  LineResult Drop(Handle call) override;
  LineResult DeallocateCall(Handle call) override;
  LineResult GetCountry(std::uint32_t countryId, std::uint32_t version, std::vector<CountryEntry>& countries) override;

  /// The configuration block of an init string, and back (false: not one).
  static std::string ConfigBlock(const std::string& init);
  static bool InitOfConfigBlock(const std::string& block, std::string& init);

 private:
  struct Call;
  struct LineOpen {
    std::uint32_t device;
    std::uintptr_t instance;
  };
  void Post(std::uint32_t device, std::uintptr_t instance, std::uint32_t message, std::uint32_t p1, std::uint32_t p2);
  void RunDial(std::shared_ptr<Call> call, std::uint32_t request, std::string init, std::string dialable);
  void Monitor(const std::shared_ptr<Call>& call);
  std::uint32_t NextRequest();
  bool ValidDevice(std::uint32_t device) const { return device < config_.modems.size(); }

  std::mutex lock_;
  LineMessageSink sink_;
  ModemConfiguration config_;
  Handle application_ = 0;
  Handle nextHandle_ = 1;
  std::uint32_t nextRequest_ = 1;
  std::map<Handle, LineOpen> lines_;
  std::map<Handle, std::shared_ptr<Call>> calls_;
};

}  // namespace korvane::telephony
