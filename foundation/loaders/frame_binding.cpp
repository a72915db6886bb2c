#include "foundation/loaders/frame_binding.h"

#include <array>
#include <map>
#include <mutex>
#include <new>
#include <string>

#include "foundation/loaders/dynamic_library.h"

namespace korvane {

IFrameBrowser::~IFrameBrowser() = default;
IHostWindow::~IHostWindow() = default;
IHostedControl::~IHostedControl() = default;

namespace {

using namespace hostkeys;

constexpr std::array<const char*, 5> kFormatNames = {"FileContents", "FileGroupDescriptor", "Tervash IDList Array",
                                                     "FrameShell Drag Image", "Tervash IDList Offsets"};

struct FrameBindingState {
  std::mutex mutex;
  int initialisations = 0;
  FrameEntries entries;
  std::array<std::uint32_t, kFormatNames.size()> formats{};
};

// Never destroyed: view libraries finalise the binding while statics are destroyed.
FrameBindingState& FrameState() {
  static auto* state = new FrameBindingState;
  return *state;
}

struct ClipboardRegistry {
  std::mutex mutex;
  std::map<std::string, std::uint32_t, std::less<>> numbers;
};

ClipboardRegistry& Clipboard() {
  static auto* registry = new ClipboardRegistry;
  return *registry;
}

constexpr std::uint32_t kFirstClipboardFormat = 0xC000;
constexpr std::uint32_t kLastClipboardFormat = 0xFFFF;

FrameEntries BindFrameEntries() {
  FrameEntries entries;
  // Only a frame that is already in the process is bound. The handle is let go
  // at once: the frame's own lifetime is its host's business.
  DynamicLibrary frame = DynamicLibrary::FindLoaded("FrameHost");
  if (!frame) return entries;
  entries.FrmSetApplication = frame.Entry<void()>("FrmSetApplication");
  entries.FrmGetToolProviders = frame.Entry<void()>("FrmGetToolProviders");
  entries.FrmCleanup = frame.Entry<void()>("FrmCleanup");
  entries.FrmGetNamespaceParent = frame.Entry<void()>("FrmGetNamespaceParent");
  entries.FrmOnIdle = frame.Entry<void()>("FrmOnIdle");
  return entries;
}

// Every control below parent in tab order: each child, then its own controls.
void CollectTabOrder(const IHostedControl& parent, std::vector<IHostedControl*>& list) {
  for (IHostedControl* child : parent.Children()) {
    if (child == nullptr) continue;
    list.push_back(child);
    CollectTabOrder(*child, list);
  }
}


std::uint32_t NeededDialogCode(std::uint32_t key) {
  switch (key) {
    case VK_CANCEL:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_EXECUTE:
      return DLGC_WANTALLKEYS;
    case VK_TAB:
      return DLGC_WANTTAB;
    default:
      return key >= VK_PRIOR && key <= VK_DOWN ? DLGC_WANTARROWS : 0;
  }
}

IHostedControl* ControlOfWindow(IHostWindow* window) {
  for (; window != nullptr; window = window->ParentWindow())
    if (IHostedControl* control = window->Control()) return control;
  return nullptr;
}

IHostedControl* TopMostParent(IHostedControl* control) {
  while (control->Parent() != nullptr) control = control->Parent();
  return control;
}

// The form and then each of its controls until one answers nonzero.
int BroadcastDialogKey(IHostedControl& form, DialogKeyKind kind, const HostedKeyMessage& message) {
  if (form.DialogKey(kind, message.key, message.keyData) != 0) return 0;
  for (IHostedControl* control : form.Children())
    if (control != nullptr && control->DialogKey(kind, message.key, message.keyData) != 0) return 0;
  return 1;
}

void FocusIfFound(HRESULT result, IHostedControl* found) {
  if (result == S_OK && found != nullptr) found->SetFocus();
}

// Tab and arrow keys within the form; true when the key was consumed.
bool MoveFocusWithinForm(IHostedControl& form, const HostedKeyMessage& message) {
  if (message.key == VK_TAB && !message.ctrl) {
    IHostedControl* found = nullptr;
    const HRESULT result = FindNextTabControl(&form, form.ActiveControl(), !message.shift, found, false, false, true);
    FocusIfFound(result, found);
    // Past the last or before the first tab stop the key goes on, so the host
    // can move the focus out of the view.
    return result == S_OK && found != nullptr;
  }
  if (message.key >= VK_LEFT && message.key <= VK_DOWN) {
    IHostedControl* active = form.ActiveControl();
    if (active == nullptr) return true;
    const bool forward = message.key == VK_RIGHT || message.key == VK_DOWN;
    IHostedControl* found = nullptr;
    const HRESULT result = FindNextTabControl(active->Parent(), active, forward, found, true, true, false);
    FocusIfFound(result, found);
    return true;
  }
  return false;
}

int RouteDialogKey(IHostedControl& control, const HostedKeyMessage& message) {
  IHostedControl* form = TopMostParent(&control);
  if (!form->IsForm()) return 1;
  switch (message.message) {
    case WM_KEYDOWN:
      if (!message.alt && MoveFocusWithinForm(*form, message)) return 0;
      return BroadcastDialogKey(*form, DialogKeyKind::Key, message);
    case WM_SYSKEYDOWN:
      return BroadcastDialogKey(*form, DialogKeyKind::Key, message);
    case WM_SYSCHAR:
      if (message.key == VK_SPACE) return 1;  // the system menu keeps Alt+Space
      return BroadcastDialogKey(*form, DialogKeyKind::Char, message);
    case WM_CHAR:
      return BroadcastDialogKey(*form, DialogKeyKind::Char, message);
    default:
      return 1;
  }
}

int RouteKeyMessage(const HostedKeyMessage& message) {
  if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST) return 1;
  IHostedControl* control = ControlOfWindow(message.window);
  if (control == nullptr) return 1;
  if (message.message == WM_KEYDOWN && control->ChildKey(message.key, control) != 0) return 0;
  if (control->WantsSpecialKey(message)) {
    message.window->Dispatch(message);
    return 0;
  }
  const bool passMessage =
      message.message == WM_KEYDOWN || message.message == WM_CHAR || message.message == WM_SYSCHAR;
  const std::uint32_t code = control->DialogCode(passMessage ? &message : nullptr);
  const std::uint32_t needed = NeededDialogCode(message.key);
  if ((code != 0 && (code & needed) != 0) || (message.message == WM_CHAR && (code & DLGC_WANTCHARS) != 0)) {
    message.window->Dispatch(message);
    return 0;
  }
  return RouteDialogKey(*control, message);
}

}  // namespace

void InitializeFrameShellInternal() {
  FrameBindingState& state = FrameState();
  std::lock_guard<std::mutex> guard(state.mutex);
  if (state.initialisations++ > 0) return;
  state.entries = BindFrameEntries();
  for (std::size_t i = 0; i < kFormatNames.size(); ++i) state.formats[i] = RegisterClipboardFormat(kFormatNames[i]);
}

void FinalizeFrameShellInternal() {
  FrameBindingState& state = FrameState();
  std::lock_guard<std::mutex> guard(state.mutex);
  if (state.initialisations == 0 || --state.initialisations > 0) return;
  state.entries = FrameEntries{};
}

FrameEntries BoundFrameEntries() {
  FrameBindingState& state = FrameState();
  std::lock_guard<std::mutex> guard(state.mutex);
  return state.entries;
}

std::uint32_t FrameClipboardFormatNumber(FrameClipboardFormat format) {
  FrameBindingState& state = FrameState();
  std::lock_guard<std::mutex> guard(state.mutex);
  return state.formats[static_cast<std::size_t>(format)];
}

std::uint32_t RegisterClipboardFormat(std::string_view name) {
  if (name.empty()) return 0;
  ClipboardRegistry& registry = Clipboard();
  std::lock_guard<std::mutex> guard(registry.mutex);
  if (auto it = registry.numbers.find(name); it != registry.numbers.end()) return it->second;
  const std::uint32_t next = kFirstClipboardFormat + static_cast<std::uint32_t>(registry.numbers.size());
  if (next > kLastClipboardFormat) return 0;
  registry.numbers.emplace(std::string(name), next);
  return next;
}

bool NotifyFrameSite(IFrameBrowser* browser, std::int32_t flag) {
  if (browser == nullptr) return false;
  try {
    const std::int32_t value = flag;
    return Succeeded(browser->EnableModeless(&value, nullptr));
  } catch (...) {
    return false;
  }
}

int TranslateHostedFormMessage([[maybe_unused]] IHostedControl* form, const HostedKeyMessage& message) {
  try {
    return RouteKeyMessage(message);
  } catch (...) {
    return 1;  // the host's own handling is the safe fallback
  }
}

HRESULT ActivateHostedForm(IHostedControl* form, int state) {
  if (form == nullptr) return 1;
  try {
    switch (state) {
      case 3:
      case 7:
        form->SetActiveControl(nullptr);
        return S_OK;
      case 5:
      case 6: {
        IHostedControl* found = nullptr;
        const HRESULT result = FindNextTabControl(form, nullptr, state == 5, found, false, false, true);
        FocusIfFound(result, found);
        return result;
      }
      default:
        return 1;
    }
  } catch (...) {
    return CurrentExceptionResult();
  }
}

HRESULT FindNextTabControl(IHostedControl* parent, IHostedControl* current, bool forward, IHostedControl*& found,
                           bool wrap, bool sameParent, bool tabStopOnly) {
  found = nullptr;
  if (parent == nullptr) return E_INVALIDARG;
  try {
    std::vector<IHostedControl*> list;
    CollectTabOrder(*parent, list);
    if (list.empty()) return 1;
    const auto count = static_cast<std::ptrdiff_t>(list.size());
    std::ptrdiff_t start = -1;
    for (std::ptrdiff_t i = 0; i < count && current != nullptr; ++i)
      if (list[static_cast<std::size_t>(i)] == current) start = i;
    if (start < 0) {
      if (wrap) start = forward ? count - 1 : 0;
      else start = forward ? -1 : count;
    }
    std::ptrdiff_t i = start;
    do {
      i += forward ? 1 : -1;
      if (i >= count || i < 0) {
        if (!wrap) return 1;
        i = forward ? 0 : count - 1;
      }
      IHostedControl* candidate = list[static_cast<std::size_t>(i)];
      if (candidate->CanFocus() && (!tabStopOnly || candidate->TabStop()) &&
          (!sameParent || candidate->Parent() == parent)) {
        found = candidate;
        return S_OK;
      }
    } while (i != start);
    return 1;
  } catch (...) {
    return CurrentExceptionResult();
  }
}

}  // namespace korvane
