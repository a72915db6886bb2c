#pragma once
// A UI provider for tests: windows are numbers owned by threads, the event
// loop drains the progress models, and the pages are filled by a function.
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "comms/tickline/connector_status.h"
#include "comms/tickline/pages.h"
#include "comms/tickline/ui_provider.h"
#include "platform/sync/sync.h"

namespace korvane::tickline::testing {

class FakeUiProvider : public IConnectorUiProvider {
 public:
  std::map<WindowHandle, std::thread::id> windows;
  std::vector<CConnectorStatus*> dialogs;
  std::function<HRESULT(std::uint32_t kind, ConfigurationPages& pages)> pages;
  std::vector<std::string> messages;
  std::vector<std::string> captions;
  int answer = 1;  // the button every message box answers
  bool loopRan = false;
  std::thread::id loopThread;

  bool IsWindowOfCallingThread(WindowHandle window) override {
    auto it = windows.find(window);
    return it != windows.end() && it->second == std::this_thread::get_id();
  }
  void RunUntil(const win::Event& end) override {
    loopRan = true;
    loopThread = std::this_thread::get_id();
    const win::WaitItem items[] = {win::WaitItem::Of(end)};
    while (win::WaitAny(items, 10) != 0)
      for (CConnectorStatus* dialog : dialogs) dialog->DrainMessages();
  }
  bool ShowProgressDialog(WindowHandle, CConnectorStatus& model) override {
    dialogs.push_back(&model);
    return true;
  }
  void CloseProgressDialog(CConnectorStatus& model) override { std::erase(dialogs, &model); }
  int MessageBox(WindowHandle, const std::string& text, const std::string& caption, std::uint32_t) override {
    messages.push_back(text);
    captions.push_back(caption);
    return answer;
  }
  HRESULT ShowPages(std::uint32_t kind, WindowHandle, ConfigurationPages& p) override {
    return pages ? pages(kind, p) : S_FALSE;
  }
};

/// Registers a fake provider for the life of the object.
struct ProviderScope {
  std::shared_ptr<FakeUiProvider> provider = std::make_shared<FakeUiProvider>();
  ProviderScope() { RegisterConnectorUiProvider(provider); }
  ~ProviderScope() { RegisterConnectorUiProvider(nullptr); }
};

}  // namespace korvane::tickline::testing
