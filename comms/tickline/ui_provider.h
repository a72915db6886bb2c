#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "comms/tickline/interfaces.h"
#include "foundation/core/api.h"

namespace korvane::tickline {

class CConnectorStatus;
class ConfigurationPages;

/// What the library needs of a user interface: windows, an event loop, the
/// progress dialog over its model and the settings pages. A views-level
/// library registers one; without it sessions run without windows.
class KORVANE_API IConnectorUiProvider {
 public:
  virtual ~IConnectorUiProvider();
  /// True when the window exists and belongs to the calling thread.
  virtual bool IsWindowOfCallingThread(WindowHandle window) = 0;
  /// Runs the provider's event loop on the calling thread until the event
  /// (the end of a session thread, an eventfd it watches) is set.
  virtual void RunUntil(const win::Event& end) = 0;
  /// Makes and shows a progress dialog over the model on the calling thread;
  /// the dialog drains the model's messages and calls Tick every 50 ms. False
  /// when it cannot be made.
  virtual bool ShowProgressDialog(WindowHandle parent, CConnectorStatus& model) = 0;
  virtual void CloseProgressDialog(CConnectorStatus& model) = 0;
  /// Shows a message box; answers the button chosen.
  virtual int MessageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                         std::uint32_t flags) = 0;
  /// Shows the pages of a property sheet (kind 0) or a wizard (kind 1):
  /// S_OK after OK or Finish, S_FALSE when cancelled, a failure otherwise.
  virtual HRESULT ShowPages(std::uint32_t kind, WindowHandle parent, ConfigurationPages& pages) = 0;
};

/// Registers the provider (null removes it); answers the previous one.
KORVANE_API std::shared_ptr<IConnectorUiProvider> RegisterConnectorUiProvider(
    std::shared_ptr<IConnectorUiProvider> provider);
KORVANE_API std::shared_ptr<IConnectorUiProvider> ConnectorUiProvider();

}  // namespace korvane::tickline
