#include "comms/tickline/ras_connector.h"

#include <strings.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

#include "comms/tickline/cipher_keys.h"
#include "comms/tickline/guarded.h"
#include "comms/tickline/ras_pages.h"
#include "comms/tickline/result_codes.h"
#include "comms/tickline/stored_password.h"
#include "comms/tickline/tickline.h"
#include "foundation/core/trace.h"
#include "platform/dialup/dialup.h"
#include "platform/ipc/ipc_names.h"
#include "platform/ipc/named_mutex.h"
#include "platform/ipc/shared_memory.h"
#include "platform/ipc/shared_users.h"
#include "platform/sync/sync.h"
#include "settings/multi_value.h"

namespace korvane::tickline {

using win::Event;
using win::WaitItem;

namespace {

constexpr std::uint32_t kEntryLength = 257, kNumberLength = 129, kUserLength = 257, kPasswordTextLength = 677,
                        kDomainLength = 16, kAddressLength = 261;
constexpr std::size_t kMarkerSize = 8;
constexpr auto kHangUpPollLimit = std::chrono::seconds(30);

constexpr const char* kProtocolNames[] = {"IPX", "SPX", "TCP", "UDP"};

std::string ObjectName(const char* kind, const std::string& entry) { return std::string("RASCONNECTOR_") + kind + "_" + entry; }

Bag NewBag() {
  Bag bag;
  GetRegistryMultiValue(nullptr, 0, bag);
  return bag;
}

/// The progress text of a dial state.
std::uint32_t DialStateText(std::uint32_t state) {
  static constexpr std::uint32_t kFirst[] = {4028, 4029, 4030, 4031, 4032};
  if (state < 5) return kFirst[state];
  if (state <= 13) return 4033;
  static constexpr std::uint32_t kLater[] = {4034, 4035, 4036, 4037, 4045, 4038, 4039, 4040, 4041, 4042};
  if (state <= 23) return kLater[state - 14];
  if (state >= dialup::kStatePausedFirst && state <= dialup::kStatePausedLast) return 4046;
  if (state == dialup::kStateConnected) return 4043;
  if (state == dialup::kStateDisconnected) return 4044;
  return 0;
}

}  // namespace

/// What this connector holds of its entry while open.
struct CRASConnector::Entry {
  std::shared_ptr<dialup::IDialUpProvider> provider;
  std::unique_ptr<ipc::NamedMutex> mutex;
  bool locked = false;
  std::unique_ptr<ipc::SharedUsers> users;
  std::optional<ipc::SharedMemory> marker;  // the connection this library dialled
  dialup::ConnectionHandle handle = 0;
  std::shared_ptr<Event> dialDone;

  void Unlock() {
    if (locked) mutex->Unlock();
    locked = false;
  }
  dialup::ConnectionHandle Marked() const {
    return static_cast<dialup::ConnectionHandle>(marker->ReadU32(4)) << 32 | marker->ReadU32(0);
  }
  void Mark(dialup::ConnectionHandle value) {
    marker->WriteU32(0, static_cast<std::uint32_t>(value));
    marker->WriteU32(4, static_cast<std::uint32_t>(value >> 32));
  }
};

CRASConnector::CRASConnector() { SetState(csNoQueues | csNoTimer, csNoQueues | csNoTimer); }

CRASConnector::~CRASConnector() {
  if (TestState(csConnected) || entry_) Guarded([&] { return CRASConnector::DoCloseStream(); });
}

HRESULT CRASConnector::DoSetConfiguration(const Bag& bag) {
  SetState(csConfigured, 0);
  settings_ = {};
  sub_.reset();
  if (const HRESULT hr = CConnector::DoSetConfiguration(bag); hr != S_OK) return hr;
  bool ok = bag->ReadString("Phonebook", "", kEntryLength, settings_.entry) != 0;
  ok = bag->ReadString("Phone", "", kNumberLength, settings_.phone) != 0 && ok;
  ok = bag->ReadString("Callback", "", kNumberLength, settings_.callback) != 0 && ok;
  ok = bag->ReadString("User", "", kUserLength, settings_.user) != 0 && ok;
  ok = bag->ReadString("Password", "", kPasswordTextLength, settings_.password) != 0 && ok;
  ok = bag->ReadString("Domain", "", kDomainLength, settings_.domain) != 0 && ok;
  ok = bag->ReadDWORD("NetworkProtocol", 0, settings_.protocol) != 0 && ok;
  Bag nested;
  if (!bag->ReadMultiValue("SubConnector", nested) || !nested || !ok) return TL_E_INVALIDCONFIG;
  std::shared_ptr<IInterface> object;
  if (const HRESULT hr = CreateConnector(nullptr, nested, IConnector::IID, object); Failed(hr)) return hr;
  auto sub = std::dynamic_pointer_cast<IConnector>(object);
  if (!sub) return TL_E_INVALIDCONFIG;
  // The factory hands out a connector whose settings were refused: that refusal is ours.
  if (const HRESULT hr = sub->SetConfiguration(nested); Failed(hr)) return hr;
  sub_ = std::move(sub);
  SetState(csConfigured, csConfigured);
  return S_OK;
}

HRESULT CRASConnector::DoGetConfiguration(const Bag& bag) {
  if (const HRESULT hr = CConnector::DoGetConfiguration(bag); hr != S_OK) return hr;
  if (!sub_) return TL_E_NOTCONFIGURED;
  if (!bag->WriteString("Phonebook", settings_.entry) || !bag->WriteString("Phone", settings_.phone) ||
      !bag->WriteString("Callback", settings_.callback) || !bag->WriteString("User", settings_.user) ||
      !bag->WriteString("Password", settings_.password) || !bag->WriteString("Domain", settings_.domain) ||
      !bag->WriteDWORD("NetworkProtocol", settings_.protocol))
    return BagError(bag);
  Bag nested = NewBag();
  if (!nested) return E_OUTOFMEMORY;
  if (const HRESULT hr = sub_->GetConfiguration(nested); Failed(hr)) return hr;
  if (!bag->WriteMultiValue("SubConnector", nested)) return BagError(bag);
  return S_OK;
}

HRESULT CRASConnector::ConnectorSettingsToRasSettings(const Bag& bag, RasSettings& settings) {
  if (!bag) return E_INVALIDARG;
  std::string type;
  if (!bag->ReadString("Connector", "", 16, type) || type.empty()) return TL_E_INVALIDCONFIG;
  std::uint32_t protocol = 0;
  while (protocol < 4 && strcasecmp(kProtocolNames[protocol], type.c_str()) != 0) ++protocol;
  if (protocol == 4) return TL_E_INVALIDCONFIG;
  settings.protocol = protocol;
  if (protocol <= kRasSpx) {
    std::uint8_t node[8] = {};
    std::uint32_t size = 0;
    const bool ok = bag->ReadDWORD("Network", 0, settings.ipx.network) &&
                    bag->ReadBinary("Address", nullptr, 0, node, sizeof node, &size) && size == sizeof node &&
                    bag->ReadWord("Socket", 0, settings.ipx.socket);
    std::memcpy(&settings.ipx.node, node, sizeof node);
    settings.ipx.node &= kIpxNodeMask;
    return ok ? S_OK : TL_E_INVALIDCONFIG;
  }
  const bool ok = bag->ReadString("Address", "", kAddressLength, settings.address) &&
                  bag->ReadWord("Socket", 12, settings.port);
  return ok ? S_OK : TL_E_INVALIDCONFIG;
}

HRESULT CRASConnector::RasSettingsToConnectorSettings(const RasSettings& settings, Bag& bag) {
  bag.reset();
  if (settings.protocol > kRasUdp) return TL_E_INVALIDCONFIG;
  Bag made = NewBag();
  if (!made) return E_OUTOFMEMORY;
  bool ok = made->WriteString("Connector", kProtocolNames[settings.protocol]) != 0;
  if (settings.protocol <= kRasSpx) {
    std::uint8_t node[8];
    std::memcpy(node, &settings.ipx.node, sizeof node);
    ok = ok && made->WriteDWORD("Network", settings.ipx.network) && made->WriteBinary("Address", node, sizeof node) &&
         made->WriteWord("Socket", settings.ipx.socket);
  } else {
    ok = ok && made->WriteString("Address", settings.address) && made->WriteWord("Socket", settings.port);
  }
  if (!ok) return BagError(made);
  bag = std::move(made);
  return S_OK;
}

HRESULT CRASConnector::GetConnectorSettings() {
  if (!sub_) return TL_E_NOTCONFIGURED;
  Bag bag = NewBag();
  if (!bag) return E_OUTOFMEMORY;
  if (const HRESULT hr = sub_->GetConfiguration(bag); Failed(hr)) return hr;
  return ConnectorSettingsToRasSettings(bag, settings_);
}

HRESULT CRASConnector::SetConnectorSettings() {
  Bag bag;
  if (const HRESULT hr = RasSettingsToConnectorSettings(settings_, bag); Failed(hr)) return hr;
  std::shared_ptr<IInterface> object;
  if (const HRESULT hr = CreateConnector(nullptr, bag, IConnector::IID, object); Failed(hr)) return hr;
  auto sub = std::dynamic_pointer_cast<IConnector>(object);
  if (!sub) return TL_E_INVALIDCONFIG;
  if (const HRESULT hr = sub->SetConfiguration(bag); Failed(hr)) return hr;
  sub_ = std::move(sub);
  return S_OK;
}

HRESULT CRASConnector::DoOpenStream(const EventHandle& cancelEvent,
                                    const std::shared_ptr<IConnectorProgressWindow>& window) {
  if (const HRESULT hr = CConnector::DoOpenStream(cancelEvent, window); Failed(hr)) return hr;
  if (!sub_) {
    DoCloseStream();
    return TL_E_NOTCONFIGURED;
  }
  entry_ = std::make_unique<Entry>();
  if (const std::uint32_t error = dialup::LoadDialUpProvider(entry_->provider)) {
    entry_.reset();
    DoCloseStream();
    return HResultFromWin32(error);
  }
  entry_->dialDone = Event::Create(Event::Kind::ManualReset);
  try {
    entry_->mutex = std::make_unique<ipc::NamedMutex>(ObjectName("MUTEX", settings_.entry));
    entry_->mutex->Lock();
    entry_->locked = true;
    entry_->users = std::make_unique<ipc::SharedUsers>(ObjectName("SEMAPHORE", settings_.entry));
    bool created = false;
    entry_->marker.emplace(ipc::SharedMemory::OpenOrCreate(ObjectName("MARKER", settings_.entry), kMarkerSize, created));
  } catch (const ipc::EIpcError& e) {
    return Abandon(HResultFromWin32(static_cast<std::uint32_t>(e.ErrorCode())));
  }
  // A connection that is up already is taken over; the marker tells whether
  // this library dialled it.
  entry_->handle = entry_->provider->ActiveConnection(settings_.entry);
  if (entry_->handle == 0)
    if (const HRESULT hr = Dial(cancelEvent); Failed(hr)) return hr;
  entry_->Unlock();
  if (const HRESULT hr = sub_->OpenStream(cancelEvent, window); Failed(hr)) {
    DoCloseStream();
    return hr;
  }
  SetState(csConnected, csConnected);
  return S_OK;
}

HRESULT CRASConnector::Dial(const EventHandle& cancelEvent) {
  dialup::DialParams params{settings_.entry, settings_.phone, settings_.callback, settings_.user, "",
                            settings_.domain};
  if (!settings_.password.empty()) {
    try {
      const CipherKeys keys = LoadCipherKeys();
      if (!DecipherStoredPassword(keys, settings_.password, params.password)) return Abandon(TL_E_INVALIDCONFIG);
    } catch (const EKeyFile& e) {
      DebugOut(e.Message());  // names the file and the fault, never a key
      return Abandon(TL_E_INVALIDCONFIG);
    }
  }
  // The notifier outlives nothing of ours: it holds the window and the event.
  auto window = window_;
  auto done = entry_->dialDone;
  const std::uint32_t error = entry_->provider->Dial(
      params,
      [window, done](std::uint32_t state, std::uint32_t failure) {
        if (failure == 0) {
          if (const std::uint32_t text = DialStateText(state)) window->SetText(2, text);
          if (state != dialup::kStateConnected && state != dialup::kStateDisconnected) return;
        }
        done->Set();  // paused states wait here until cancelled: they are never resumed
      },
      entry_->handle);
  WipeSecret(params.password);
  if (error != 0) {
    entry_->handle = 0;
    return Abandon(HResultFromDialUp(error));
  }
  const WaitItem items[] = {WaitItem::Of(*cancelEvent), WaitItem::Of(*entry_->dialDone)};
  const int woke = win::WaitAny(items, win::kInfinite);
  HRESULT failure = S_OK;
  if (woke == 0) {
    failure = E_ABORT;
  } else if (woke != 1) {
    failure = HResultFromWin32(win::GetLastError());
  } else {
    dialup::ConnectionStatus status;
    const std::uint32_t statusError = entry_->provider->GetConnectStatus(entry_->handle, status);
    if (statusError != 0 || status.state != dialup::kStateConnected)
      failure = HResultFromDialUp(statusError != 0 ? statusError : status.error);
  }
  if (failure != S_OK) {
    entry_->provider->HangUp(entry_->handle);
    entry_->handle = 0;
    return Abandon(failure);
  }
  entry_->Mark(entry_->handle);
  return S_OK;
}

HRESULT CRASConnector::Abandon(HRESULT hr) {
  if (entry_) {
    entry_->users.reset();
    entry_->Unlock();
    entry_.reset();
  }
  DoCloseStream();
  return hr;
}

HRESULT CRASConnector::DoCloseStream() {
  const HRESULT subResult = sub_ && TestState(csConnected | csConfigured) ? sub_->CloseStream() : S_OK;
  if (entry_) {
    std::unique_ptr<Entry> entry = std::move(entry_);
    try {
      if (entry->mutex && !entry->locked) {
        entry->mutex->Lock();
        entry->locked = true;
      }
      if (entry->users) {
        const bool last = entry->users->IsOnlyUser();
        if (last && entry->handle != 0 && entry->Marked() == entry->handle) {
          if (const std::uint32_t error = entry->provider->HangUp(entry->handle)) {
            entry->users.reset();
            entry->Unlock();
            return HResultFromDialUp(error);
          }
          // The line is down once its handle no longer answers.
          const auto until = std::chrono::steady_clock::now() + kHangUpPollLimit;
          for (dialup::ConnectionStatus status;
               entry->provider->GetConnectStatus(entry->handle, status) == 0 &&
               status.error != dialup::kErrorInvalidHandle && std::chrono::steady_clock::now() < until;)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
          entry->Mark(0);
        }
        entry->handle = 0;
        if (last) {
          ipc::SharedMemory::Unlink(entry->marker->Name());
          entry->users->LeaveAndUnlink();
        }
        entry->users.reset();
      }
    } catch (const ipc::EIpcError& e) {
      entry->users.reset();
      entry->Unlock();
      return HResultFromWin32(static_cast<std::uint32_t>(e.ErrorCode()));
    }
    entry->Unlock();
  }
  const HRESULT hr = CConnector::DoCloseStream();
  return Failed(subResult) && subResult != TL_E_NOTCONNECTED ? subResult : hr;
}

HRESULT CRASConnector::WriteStream(const void* buffer, std::uint32_t& count, std::uint32_t timeoutMs) {
  return Guarded([&]() -> HRESULT {
    if (!TestState(csConnected) || !sub_) {
      count = 0;
      return TL_E_NOTCONNECTED;
    }
    return sub_->WriteStream(buffer, count, timeoutMs);
  });
}

HRESULT CRASConnector::ReadStream(void* buffer, std::uint32_t& count, std::uint16_t* status, std::uint32_t timeoutMs) {
  return Guarded([&]() -> HRESULT {
    if (!TestState(csConnected) || !sub_) {
      count = 0;
      return TL_E_NOTCONNECTED;
    }
    return sub_->ReadStream(buffer, count, status, timeoutMs);
  });
}

HRESULT CRASConnector::ReadStreamPacket(void* buffer, std::uint32_t& count, const TerminatorDescriptor* terminators,
                                        std::uint32_t& terminatorCount, std::uint16_t* status,
                                        std::uint32_t timeoutMs) {
  return Guarded([&]() -> HRESULT {
    if (!TestState(csConnected) || !sub_) {
      count = 0;
      return TL_E_NOTCONNECTED;
    }
    return sub_->ReadStreamPacket(buffer, count, terminators, terminatorCount, status, timeoutMs);
  });
}

HRESULT CRASConnector::FlushStream(std::uint32_t reserved) {
  return Guarded([&]() -> HRESULT {
    if (!TestState(csConnected) || !sub_) return TL_E_NOTCONNECTED;
    return sub_->FlushStream(reserved);
  });
}

HRESULT CRASConnector::GetAddress(char* buffer, std::uint32_t* size) {
  return Guarded([&]() -> HRESULT {
    auto address = std::dynamic_pointer_cast<IConnectorAddress>(sub_);
    if (!address) return sub_ ? E_NOINTERFACE : TL_E_NOTCONNECTED;
    return address->GetAddress(buffer, size);
  });
}

HRESULT CRASConnector::RunPages(std::uint32_t kind, WindowHandle parent) {
  std::shared_ptr<dialup::IDialUpProvider> provider;
  if (const std::uint32_t error = dialup::LoadDialUpProvider(provider)) return HResultFromWin32(error);
  RasPages pages;
  if (kind == 0) {
    GetConnectorSettings();
    pages.Load(settings_);
  } else {
    pages.Load(RasSettings{});
  }
  if (const std::uint32_t error = provider->EnumEntries(pages.entries)) return HResultFromDialUp(error);
  pages.SelectStoredEntry();
  const HRESULT hr = ShowPages(kind, parent, pages);
  if (hr != S_OK) return hr;
  const RasSettings before = settings_;
  settings_ = pages.stored;
  if (const HRESULT set = SetConnectorSettings(); Failed(set)) {
    settings_ = before;
    return set;
  }
  SetState(csConfigured, csConfigured);
  return S_OK;
}

HRESULT CRASConnector::ConfigureProperties(WindowHandle parent) { return RunPages(0, parent); }
HRESULT CRASConnector::ConfigureWizard(WindowHandle parent) { return RunPages(1, parent); }

}  // namespace korvane::tickline
