#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/core/guid.h"
#include "foundation/core/hresult.h"
#include "foundation/core/interface.h"

namespace korvane {
class IDataRegistryMultiValue;
namespace win {
class Event;
}
}  // namespace korvane

namespace korvane::tickline {

/// A window of the UI provider (0 = none); only the provider knows what it is.
using WindowHandle = std::uintptr_t;
using EventHandle = std::shared_ptr<win::Event>;
using Bag = std::shared_ptr<IDataRegistryMultiValue>;

/// A text argument that may be a string number of the library's table: a
/// value whose high 16 bits are 0 is a number (0 = empty), anything else a text.
struct ResText {
  std::uint32_t id = 0;
  const char* text = nullptr;
  ResText(std::uint32_t stringId) : id(stringId) {}  // NOLINT: a string number converts
  ResText(const char* t) : text(t) {}                // NOLINT: a text converts
  bool IsId() const { return text == nullptr && id <= 0xFFFF; }
};

/// One terminator of a packet read: kind 0 a byte sequence, 1 the end of a
/// datagram.
struct TerminatorDescriptor {
  std::uint8_t kind = 0;
  const std::uint8_t* bytes = nullptr;
  std::uint32_t length = 0;
};

class IConnectorProgressWindow : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{673F61D7-4AFB-4857-939A-4FFE65E9A221}");
  virtual HRESULT Show(WindowHandle parent, ResText caption, std::uint32_t reserved1, std::uint32_t reserved2) = 0;
  virtual HRESULT Close() = 0;
  /// Offers a message of the caller's loop; with a dialog the toolkit handles
  /// keyboard navigation itself, so the answer is S_FALSE.
  virtual HRESULT PreTranslateMessage(const void* message) = 0;
  virtual HRESULT SetConnectorIcon(std::uint32_t icon) = 0;
  virtual HRESULT SetText(std::uint32_t line, ResText text) = 0;
  virtual HRESULT Reserved(std::uint32_t value) = 0;
  virtual HRESULT AddDetail(const char* text) = 0;
  virtual HRESULT SetCancelEvent(const EventHandle& event) = 0;
  virtual HRESULT CountTraffic(std::uint32_t kind, std::uint32_t count) = 0;
  virtual HRESULT SetState(std::uint32_t state) = 0;
  virtual HRESULT IsCancelled() = 0;
  virtual HRESULT Cancel() = 0;
  virtual HRESULT GetCancelEvent(EventHandle& event) = 0;
};

/// The same methods under a second identity.
class IConnectorStatus : public virtual IConnectorProgressWindow {
 public:
  static constexpr Guid IID = Guid::Parse("{F9975A1E-9A4A-4779-8E3E-5FB3C74183C0}");
};

/// The identity that asks CreateProgressWindow for the do-nothing window.
inline constexpr Guid IID_IConnectorStatusStub = Guid::Parse("{62BB41A0-A164-4766-8DEA-79C573CB171F}");

class ISupportErrorInfo : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{DF0B3D60-548F-101B-8E65-08002B2BD119}");
  virtual HRESULT InterfaceSupportsErrorInfo(const Guid& iid) = 0;
};

/// A byte stream to a clock. All timed reads of one connector share its one
/// read timer: reading from two threads at once is not supported.
class IConnector : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{E7BA848B-4B53-40AE-B353-66171D5CDC09}");
  virtual HRESULT SetConfiguration(const Bag& bag) = 0;
  virtual HRESULT GetConfiguration(const Bag& bag) = 0;
  virtual HRESULT Configure(std::uint32_t kind, WindowHandle parent) = 0;
  virtual HRESULT OpenStream(const EventHandle& cancelEvent,
                             const std::shared_ptr<IConnectorProgressWindow>& window) = 0;
  virtual HRESULT WriteStream(const void* buffer, std::uint32_t& count, std::uint32_t timeoutMs) = 0;
  virtual HRESULT ReadStream(void* buffer, std::uint32_t& count, std::uint16_t* status, std::uint32_t timeoutMs) = 0;
  virtual HRESULT ReadStreamPacket(void* buffer, std::uint32_t& count, const TerminatorDescriptor* terminators,
                                   std::uint32_t& terminatorCount, std::uint16_t* status,
                                   std::uint32_t timeoutMs) = 0;
  virtual HRESULT FlushStream(std::uint32_t reserved) = 0;
  virtual HRESULT CloseStream() = 0;
  virtual HRESULT GetConnectorType(char* buffer, std::uint32_t* size) = 0;
};

/// The two further identities a connector answers with IConnector's table.
inline constexpr Guid IID_IConnectorAlias1 = Guid::Parse("{978C63E6-7C84-4D4E-B3D6-5B11C90EFEFB}");
inline constexpr Guid IID_IConnectorAlias2 = Guid::Parse("{9375E961-0D83-4D92-A1AA-556A260860D5}");

/// The local end of a transport connector.
class IConnectorAddress : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{C1C8E214-F63A-4867-9C55-13CB478B280C}");
  virtual HRESULT GetAddress(char* buffer, std::uint32_t* size) = 0;
};

/// What the callback of a session sees: the last step that completed and the
/// result carried from step to step.
struct SessionState {
  std::uint32_t Step = 0;
  HRESULT Result = S_OK;
};

using SessionCallback = HRESULT (*)(std::uint32_t step, IConnector* connector, IConnectorProgressWindow* window,
                                    SessionState* state, void* data);

/// One row of EnumConnectors: 96 bytes.
struct ConnectorInfo {
  std::uint32_t type;
  char name[11];
  char description[81];
};
static_assert(sizeof(ConnectorInfo) == 96);
static_assert(offsetof(ConnectorInfo, name) == 4 && offsetof(ConnectorInfo, description) == 15);

}  // namespace korvane::tickline
