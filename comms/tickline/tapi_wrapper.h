#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/core/api.h"
#include "platform/telephony/telephony.h"

namespace korvane::win {
class Event;
class Thread;
class SerialPort;
}  // namespace korvane::win

namespace korvane::tickline {

/// One telephony user: every provider call runs on the object's own call
/// thread, one at a time in the order queued, and every message the provider
/// posts is queued as an event that any thread can take. Constructing it
/// without a telephony provider raises (win::EOSError 126).
class KORVANE_API CTAPIClass {
 public:
  CTAPIClass();
  ~CTAPIClass();
  CTAPIClass(const CTAPIClass&) = delete;
  CTAPIClass& operator=(const CTAPIClass&) = delete;

  using LineResult = telephony::LineResult;
  using Handle = telephony::Handle;

  /// Also hands out the event signal: set while events are queued.
  LineResult lineInitialize(Handle& application, std::uint32_t& deviceCount, std::shared_ptr<win::Event>* signal);
  LineResult lineShutdown(Handle application);
  LineResult lineNegotiateAPIVersion(Handle application, std::uint32_t device, std::uint32_t low, std::uint32_t high,
                                     std::uint32_t& version);
  LineResult lineGetDevCaps(Handle application, std::uint32_t device, std::uint32_t version,
                            telephony::LineDevCaps& caps);
  LineResult lineGetDevConfig(std::uint32_t device, std::string& config, const std::string& deviceClass);
  LineResult lineSetDevConfig(std::uint32_t device, const std::string& config, const std::string& deviceClass);
  LineResult lineGetID(Handle call, const std::string& deviceClass, std::shared_ptr<win::SerialPort>& port);
  LineResult lineGetIcon(std::uint32_t device, const std::string& deviceClass, std::uintptr_t& icon);
  LineResult lineConfigDialogEdit(std::uint32_t device, std::uintptr_t owner, const std::string& deviceClass,
                                  const std::string& config, std::string& edited);
  LineResult lineGetAddressStatus(Handle line, std::uint32_t address, std::uint32_t& features);
  LineResult lineOpen(Handle application, std::uint32_t device, Handle& line, std::uint32_t version,
                      std::uintptr_t instance, std::uint32_t privileges, std::uint32_t mediaModes);
  LineResult lineClose(Handle line);
  LineResult lineTranslateAddress(Handle application, std::uint32_t device, std::uint32_t version,
                                  const std::string& address, std::uint32_t options,
                                  telephony::TranslateOutput& output);
  LineResult lineGetTranslateCaps(Handle application, std::uint32_t version, telephony::TranslateCaps& caps);
  LineResult lineMakeCall(Handle line, Handle& call, const std::string& destination, std::uint32_t countryCode,
                          const telephony::CallParams& params);
  LineResult lineDrop(Handle call);
  LineResult lineDeallocateCall(Handle call);
  LineResult lineGetCountry(std::uint32_t countryId, std::uint32_t version,
                            std::vector<telephony::CountryEntry>& countries);

  /// Takes the oldest event: 0; LINEERR_INVALPOINTER for no record;
  /// LINEERR_OPERATIONFAILED when the time (milliseconds) runs out or the
  /// queue is empty; LINEERR_INVALAPPHANDLE when the wait fails.
  LineResult GetEvent(telephony::LineMessage* record, std::uint32_t timeoutMs);
  const std::shared_ptr<win::Event>& EventSignal() const;

  /// Runs a call on the call thread and answers its result.
  LineResult Invoke(std::function<LineResult()> call);

  struct Events;
  struct Calls;

 private:
  std::shared_ptr<telephony::ILineProvider> provider_;
  std::shared_ptr<Events> events_;
  std::unique_ptr<Calls> calls_;
  std::shared_ptr<win::Event> stop_;
  std::shared_ptr<win::Thread> thread_;
};

/// The trace line of a message: the device, and for identifiers below 21
/// the message's name with what it carries.
KORVANE_API std::string DumpTapiMessage(const telephony::LineMessage& message);

}  // namespace korvane::tickline
