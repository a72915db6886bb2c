#include <strings.h>

#include <cstring>
#include <mutex>
#include <string>

#include "comms/tickline/connector.h"
#include "comms/tickline/connector_status.h"
#include "comms/tickline/guarded.h"
#include "comms/tickline/novell_connector.h"
#include "comms/tickline/ras_connector.h"
#include "comms/tickline/tapi_connector.h"
#include "comms/tickline/result_codes.h"
#include "comms/tickline/socket_connector.h"
#include "comms/tickline/serial_connector.h"
#include "comms/tickline/texts.h"
#include "comms/tickline/tickline.h"
#include "comms/tickline/ui_provider.h"
#include "platform/sync/sync.h"
#include "settings/multi_value.h"

namespace korvane::tickline {

namespace {

using Factory = std::shared_ptr<CConnector> (*)();

template <class T>
std::shared_ptr<CConnector> Make() {
  return std::make_shared<T>();
}

struct ConnectorRow {
  const char* name;
  Factory factory;
  std::uint32_t description;
  std::uint32_t icon;  // 0 serial, 1 telephone, 2 network
  std::uint32_t type;
};

constexpr ConnectorRow kConnectorTable[] = {
    {"IPX", &Make<CIPXConnector>, 1000, 2, 2},
    {"SPX", &Make<CSPXConnector>, 1001, 2, 2},
    {"UDP", &Make<CUDPConnector>, 1002, 2, 2},
    {"TCP", &Make<CTCPConnector>, 1003, 2, 2},
    {"RS232", &Make<CRS232Connector>, 1005, 0, 1},
    {"RS485", &Make<CRS485Connector>, 1006, 0, 1},
    {"RAS", &Make<CRASConnector>, 1004, 1, 6},
    {"TAPI", &Make<CTAPIConnector>, 1004, 1, 5},
    {"NULL", &Make<CNullConnector>, 1025, 2, 8},
};
constexpr std::uint32_t kConnectorCount = std::size(kConnectorTable);

const ConnectorRow* FindRow(const char* name) {
  for (const ConnectorRow& row : kConnectorTable)
    if (strcasecmp(row.name, name) == 0) return &row;
  return nullptr;
}

// The identifiers an object is asked for, and the C++ interface each means.
using Cast = std::shared_ptr<IInterface> (*)(const std::shared_ptr<IInterface>&);
template <class T>
std::shared_ptr<IInterface> CastTo(const std::shared_ptr<IInterface>& object) {
  auto cast = std::dynamic_pointer_cast<T>(object);
  return cast ? std::shared_ptr<IInterface>(object) : nullptr;
}
struct InterfaceRow {
  Guid iid;
  Cast cast;
};
constexpr Guid kIUnknown = Guid::Parse("{00000000-0000-0000-C000-000000000046}");
const InterfaceRow kInterfaces[] = {
    {kIUnknown, &CastTo<IInterface>},
    {IConnector::IID, &CastTo<IConnector>},
    {IID_IConnectorAlias1, &CastTo<IConnector>},
    {IID_IConnectorAlias2, &CastTo<IConnector>},
    {IConnectorAddress::IID, &CastTo<IConnectorAddress>},
    {ISupportErrorInfo::IID, &CastTo<ISupportErrorInfo>},
    {IConnectorProgressWindow::IID, &CastTo<IConnectorProgressWindow>},
    {IConnectorStatus::IID, &CastTo<IConnectorStatus>},
    {IID_IConnectorStatusStub, &CastTo<CConnectorStatusStub>},
};

HRESULT QueryInterface(const std::shared_ptr<IInterface>& object, const Guid& iid, std::shared_ptr<IInterface>& out) {
  for (const InterfaceRow& row : kInterfaces) {
    if (row.iid != iid) continue;
    out = row.cast(object);
    return out ? S_OK : E_NOINTERFACE;
  }
  return E_NOINTERFACE;
}

// The bag's "Connector" text, or TL_E_INVALIDCONFIG.
HRESULT ReadConnectorName(const Bag& bag, std::string& name) {
  std::uint8_t type = 0;
  std::uint32_t size = 0;
  if (!bag->QueryInfoValue("Connector", &type, &size) || type != 1 || size == 0) return TL_E_INVALIDCONFIG;
  if (!bag->ReadString("Connector", "", size + 1, name)) return TL_E_INVALIDCONFIG;
  return S_OK;
}

std::mutex providerLock;
std::shared_ptr<IConnectorUiProvider> provider;

struct SessionRecord {
  Bag config;
  std::shared_ptr<IConnectorProgressWindow> window;
  EventHandle cancelEvent;
  std::uint32_t flags = 0;
  SessionCallback callback = nullptr;
  void* callbackData = nullptr;
  HRESULT result = S_OK;
};

HRESULT Call(SessionRecord& record, std::uint32_t step, IConnector* connector, SessionState& state) {
  return Guarded([&] { return record.callback(step, connector, record.window.get(), &state, record.callbackData); });
}

void SessionThread(SessionRecord& record) {
  std::shared_ptr<IInterface> object;
  record.result = CreateConnector(nullptr, record.config, IConnector::IID, object);
  if (Failed(record.result)) return;
  auto connector = std::dynamic_pointer_cast<IConnector>(object);
  SessionState state;
  record.result = Call(record, 1, nullptr, state);
  if (Failed(record.result)) return;
  state.Step = 1;
  state.Result = record.result;
  record.window->SetText(1, 4002);
  record.window->SetText(2, 0u);
  const HRESULT opened = connector->OpenStream(record.cancelEvent, record.window);
  if (Succeeded(opened)) {
    state.Result = Call(record, 2, connector.get(), state);
    state.Step = 2;
    connector->CloseStream();
  }
  state.Result = Call(record, 3, nullptr, state);
  if (Failed(opened)) state.Result = opened;
  record.result = state.Result;
}

}  // namespace

std::shared_ptr<IConnectorUiProvider> RegisterConnectorUiProvider(std::shared_ptr<IConnectorUiProvider> next) {
  std::lock_guard guard(providerLock);
  std::swap(provider, next);
  return next;
}

std::shared_ptr<IConnectorUiProvider> ConnectorUiProvider() {
  std::lock_guard guard(providerLock);
  return provider;
}

}  // namespace korvane::tickline

using namespace korvane;
using namespace korvane::tickline;

extern "C" {

HRESULT CreateSession(WindowHandle owner, const Bag& config, ResText caption, SessionCallback callback,
                      void* callbackData) {
  return CreateSessionEx(owner, config, caption, callback, callbackData, nullptr, 3);
}

HRESULT CreateSessionEx(WindowHandle owner, const Bag& config, ResText caption, SessionCallback callback,
                        void* callbackData, const std::shared_ptr<IConnectorProgressWindow>& window,
                        std::uint32_t options) {
  return Guarded([&]() -> HRESULT {
    auto ui = ConnectorUiProvider();
    if (!window && owner != 0 && (!ui || !ui->IsWindowOfCallingThread(owner))) return E_INVALIDARG;
    if (!config || !callback) return E_INVALIDARG;
    SessionRecord record;
    std::shared_ptr<IConnectorProgressWindow> own;
    if (!window) {
      record.cancelEvent = win::Event::Create(win::Event::Kind::ManualReset);
      std::shared_ptr<IInterface> created;
      if (const HRESULT hr = CreateProgressWindow(IConnectorProgressWindow::IID, created); Failed(hr)) return hr;
      own = std::dynamic_pointer_cast<IConnectorProgressWindow>(created);
      if (const HRESULT hr = own->SetCancelEvent(record.cancelEvent); Failed(hr)) return hr;
      record.window = own;
    } else {
      auto status = std::dynamic_pointer_cast<IConnectorStatus>(window);
      if (!status) return E_NOINTERFACE;
      status->GetCancelEvent(record.cancelEvent);
      if (!record.cancelEvent) return E_INVALIDARG;
      record.window = window;
    }
    // The window made here is closed on every way out.
    struct Closer {
      std::shared_ptr<IConnectorProgressWindow>& window;
      bool shown = false;
      ~Closer() {
        if (window && shown) window->Close();
      }
    } closer{own};
    if (own) {
      if (const HRESULT hr = own->Show(owner, caption, 0, 0); Failed(hr)) return hr;
      closer.shown = true;
    }
    record.window->SetText(1, 4000);
    record.window->SetText(2, 4001);
    std::string name;
    if (const HRESULT hr = ReadConnectorName(config, name); Failed(hr)) return hr;
    if (const ConnectorRow* row = FindRow(name.c_str())) record.window->SetConnectorIcon(row->icon);
    record.config = config;
    record.flags = options | (owner == 0 ? 4u : 0u);
    record.callback = callback;
    record.callbackData = callbackData;
    if (owner == 0 || !ui) {
      SessionThread(record);
    } else {
      auto thread = win::Thread::Start([&record] { SessionThread(record); });
      ui->RunUntil(*thread->EndEvent());
      thread->Join();
    }
    return record.result;
  });
}

HRESULT CreateConnector(const char* typeName, const Bag& config, const Guid& iid,
                        std::shared_ptr<IInterface>& connector) {
  return Guarded([&]() -> HRESULT {
    connector.reset();
    if (!typeName && !config) return E_INVALIDARG;
    std::string name = typeName ? typeName : "";
    if (config)
      if (const HRESULT hr = ReadConnectorName(config, name); Failed(hr)) return hr;
    const ConnectorRow* row = FindRow(name.c_str());
    if (!row || !row->factory) return TL_E_UNKNOWNCONNECTOR;
    std::shared_ptr<CConnector> object = row->factory();
    // A refused configuration still hands the connector out, unconfigured.
    if (config) object->SetConfiguration(config);
    return QueryInterface(object, iid, connector);
  });
}

HRESULT EnumConnectors(ConnectorInfo* buffer, std::uint32_t* count) {
  return Guarded([&]() -> HRESULT {
    if (!count) return E_POINTER;
    const bool fits = *count >= kConnectorCount;
    *count = kConnectorCount;
    if (!fits) return S_FALSE;
    if (!buffer) return S_OK;
    for (std::uint32_t i = 0; i < kConnectorCount; ++i) {
      ConnectorInfo& info = buffer[i];
      std::memset(&info, 0, sizeof info);
      info.type = kConnectorTable[i].type;
      std::strncpy(info.name, kConnectorTable[i].name, sizeof info.name - 1);
      const std::string description = TicklineString(kConnectorTable[i].description);
      std::strncpy(info.description, description.c_str(), 79);
    }
    return S_OK;
  });
}

HRESULT CreateProgressWindow(const Guid& iid, std::shared_ptr<IInterface>& window) {
  return Guarded([&]() -> HRESULT {
    window.reset();
    std::shared_ptr<IInterface> object;
    if (iid == IID_IConnectorStatusStub) object = std::make_shared<CConnectorStatusStub>();
    else object = std::make_shared<CConnectorStatus>();
    return QueryInterface(object, iid, window);
  });
}

HRESULT GetConnectorMessage(HRESULT result, char* buffer, std::uint32_t* size) {
  return Guarded([&] { return CopyResultText(result, buffer, size); });
}
}
