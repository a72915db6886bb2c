#pragma once
// The library's exports, found by name (dlsym) as well as linked.
#include <cstdint>
#include <memory>

#include "comms/tickline/interfaces.h"
#include "foundation/core/api.h"

extern "C" {

/// CreateSessionEx without a window of the caller's and with options 3.
KORVANE_API korvane::HRESULT CreateSession(korvane::tickline::WindowHandle owner, const korvane::tickline::Bag& config,
                                           korvane::tickline::ResText caption,
                                           korvane::tickline::SessionCallback callback, void* callbackData);
/// Runs one session: creates the bag's connector, calls the callback (step 1),
/// opens the stream, calls it again with the connector (step 2), closes, and
/// calls it a last time (step 3). Without an owner window everything runs on
/// the calling thread with a silent window; with one (a UI provider must be
/// registered) the session runs on a thread of its own while the provider's
/// loop runs. Options 1 and 2 are accepted and have no effect here.
KORVANE_API korvane::HRESULT CreateSessionEx(korvane::tickline::WindowHandle owner,
                                             const korvane::tickline::Bag& config, korvane::tickline::ResText caption,
                                             korvane::tickline::SessionCallback callback, void* callbackData,
                                             const std::shared_ptr<korvane::tickline::IConnectorProgressWindow>& window,
                                             std::uint32_t options);
/// A connector by type name, or by the bag's "Connector" (then configured
/// from the bag), answered as the interface of the identifier.
KORVANE_API korvane::HRESULT CreateConnector(const char* typeName, const korvane::tickline::Bag& config,
                                             const korvane::Guid& iid,
                                             std::shared_ptr<korvane::IInterface>& connector);
/// The nine connector rows; count below 9 answers S_FALSE and 9.
KORVANE_API korvane::HRESULT EnumConnectors(korvane::tickline::ConnectorInfo* buffer, std::uint32_t* count);
KORVANE_API korvane::HRESULT CreateProgressWindow(const korvane::Guid& iid, std::shared_ptr<korvane::IInterface>& window);
/// The text of a result; see the string and message tables.
KORVANE_API korvane::HRESULT GetConnectorMessage(korvane::HRESULT result, char* buffer, std::uint32_t* size);
}
