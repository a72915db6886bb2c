#include "foundation/loaders/frame_binding.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "foundation/tests/library_test_support.h"

namespace korvane {
namespace {

using namespace hostkeys;
using testing::kPlainEntriesLibrary;
using testing::LibraryDirectory;

constexpr const char* kFormatNames[] = {"FileContents", "FileGroupDescriptor", "Tervash IDList Array",
                                        "FrameShell Drag Image", "Tervash IDList Offsets"};

TEST(FrameShellInternal, WithoutTheFrameBindsNothingButRegistersTheFormats) {
  InitializeFrameShellInternal();
  const FrameEntries entries = BoundFrameEntries();
  EXPECT_EQ(entries.FrmSetApplication, nullptr);
  EXPECT_EQ(entries.FrmOnIdle, nullptr);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(kFormatNames[i]);
    const std::uint32_t number = FrameClipboardFormatNumber(static_cast<FrameClipboardFormat>(i));
    EXPECT_GE(number, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat(kFormatNames[i]), number) << "every module gets the same number";
  }
  EXPECT_NE(RegisterClipboardFormat("filecontents"), RegisterClipboardFormat("FileContents")) << "case matters";
  EXPECT_EQ(RegisterClipboardFormat(""), 0u);
  FinalizeFrameShellInternal();
}

TEST(FrameShellInternal, BindsAFrameAlreadyLoadedUntilTheLastFinalisation) {
  LibraryDirectory directory;
  DynamicLibrary frame = DynamicLibrary::Open(directory.Install(kPlainEntriesLibrary, "FrameHost"));
  ASSERT_TRUE(frame);

  InitializeFrameShellInternal();
  InitializeFrameShellInternal();
  const FrameEntries entries = BoundFrameEntries();
  EXPECT_EQ(reinterpret_cast<void*>(entries.FrmSetApplication), frame.Symbol("FrmSetApplication"));
  EXPECT_EQ(reinterpret_cast<void*>(entries.FrmGetToolProviders), frame.Symbol("FrmGetToolProviders"));
  EXPECT_EQ(reinterpret_cast<void*>(entries.FrmCleanup), frame.Symbol("FrmCleanup"));
  EXPECT_EQ(reinterpret_cast<void*>(entries.FrmGetNamespaceParent), frame.Symbol("FrmGetNamespaceParent"));
  EXPECT_EQ(reinterpret_cast<void*>(entries.FrmOnIdle), frame.Symbol("FrmOnIdle"));

  FinalizeFrameShellInternal();
  EXPECT_NE(BoundFrameEntries().FrmOnIdle, nullptr) << "one initialisation is still open";
  FinalizeFrameShellInternal();
  EXPECT_EQ(BoundFrameEntries().FrmOnIdle, nullptr);
}

class FakeBrowser final : public IFrameBrowser {
 public:
  HRESULT answer = S_OK;
  std::int32_t received = -1;
  HRESULT EnableModeless(const std::int32_t* enable, void* reserved) override {
    received = reserved == nullptr ? *enable : -2;
    return answer;
  }
};

TEST(NotifyFrameSite, PassesTheFlagAndTellsWhetherTheBrowserAccepted) {
  FakeBrowser browser;
  EXPECT_TRUE(NotifyFrameSite(&browser, 1));
  EXPECT_EQ(browser.received, 1);
  browser.answer = E_FAIL;
  EXPECT_FALSE(NotifyFrameSite(&browser, 0));
  EXPECT_EQ(browser.received, 0);
  EXPECT_FALSE(NotifyFrameSite(nullptr, 1));
}

// ---- A hosted form made of fakes -------------------------------------------

class FakeControl : public IHostedControl {
 public:
  FakeControl(std::string name, FakeControl* parent, bool tabStop = true) : name(std::move(name)), parent(parent) {
    this->tabStop = tabStop;
    if (parent != nullptr) parent->children.push_back(this);
  }
  std::string name;
  FakeControl* parent;
  std::vector<IHostedControl*> children;
  bool isForm = false;
  bool canFocus = true;
  bool tabStop = true;
  std::intptr_t childKeyAnswer = 0;
  bool wantsSpecial = false;
  std::uint32_t dialogCode = 0;
  std::uint32_t handlesDialogKey = 0;  // the key it answers nonzero for
  IHostedControl* active = nullptr;
  std::vector<std::string>* log = nullptr;

  IHostedControl* Parent() const override { return parent; }
  std::vector<IHostedControl*> Children() const override { return children; }
  bool IsForm() const override { return isForm; }
  bool CanFocus() const override { return canFocus; }
  bool TabStop() const override { return tabStop; }
  void SetFocus() override {
    FakeControl* top = this;
    while (top->parent != nullptr) top = top->parent;
    top->active = this;
    Log("focus " + name);
  }
  std::intptr_t ChildKey(std::uint32_t, IHostedControl*) override { return childKeyAnswer; }
  bool WantsSpecialKey(const HostedKeyMessage&) override { return wantsSpecial; }
  std::uint32_t DialogCode(const HostedKeyMessage*) override { return dialogCode; }
  std::intptr_t DialogKey(DialogKeyKind kind, std::uint32_t key, std::int64_t) override {
    Log((kind == DialogKeyKind::Key ? "dialog key " : "dialog char ") + std::to_string(key) + " to " + name);
    return handlesDialogKey != 0 && key == handlesDialogKey ? 1 : 0;
  }
  IHostedControl* ActiveControl() const override { return active; }
  void SetActiveControl(IHostedControl* control) override { active = control; }

 private:
  void Log(const std::string& line) {
    FakeControl* top = this;
    while (top->parent != nullptr) top = top->parent;
    if (top->log != nullptr) top->log->push_back(line);
  }
};

class FakeWindow final : public IHostWindow {
 public:
  FakeWindow(IHostedControl* control, IHostWindow* parent, std::vector<std::string>& log)
      : control_(control), parent_(parent), log_(log) {}
  IHostedControl* Control() const override { return control_; }
  IHostWindow* ParentWindow() const override { return parent_; }
  void Dispatch(const HostedKeyMessage& message) override { log_.push_back("dispatch " + std::to_string(message.key)); }

 private:
  IHostedControl* control_;
  IHostWindow* parent_;
  std::vector<std::string>& log_;
};

// form
//   name (edit)    panel (no tab stop)    ok (Return)    cancel (Escape)
//                    a  b  c (radio buttons, only a is a tab stop)
struct HostedForm {
  std::vector<std::string> log;
  FakeControl form{"form", nullptr};
  FakeControl name{"name", &form};
  FakeControl panel{"panel", &form, false};
  FakeControl a{"a", &panel};
  FakeControl b{"b", &panel, false};
  FakeControl c{"c", &panel, false};
  FakeControl ok{"ok", &form};
  FakeControl cancel{"cancel", &form};
  HostedForm() {
    form.isForm = true;
    form.log = &log;
    ok.handlesDialogKey = VK_RETURN;
    cancel.handlesDialogKey = VK_ESCAPE;
  }
  FakeControl* ByName(const std::string& n) {
    for (FakeControl* x : {&form, &name, &panel, &a, &b, &c, &ok, &cancel})
      if (x->name == n) return x;
    return nullptr;
  }
};

TEST(TranslateHostedFormMessage, RoutesKeysByTheDecisionTable) {
  struct Case {
    const char* name;
    const char* control;  // the control of the message's window, "" for none
    std::uint32_t message;
    std::uint32_t key;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    std::function<void(HostedForm&)> setUp = nullptr;
    int result;
    std::vector<std::string> log;  // what happened, in order
  };
  const Case cases[] = {
      {"not a key message", "name", 0x0200, 0, false, false, false, nullptr, 1, {}},
      {"window without a control", "", WM_KEYDOWN, 'A', false, false, false, nullptr, 1, {}},
      {"child-key notification takes the key", "name", WM_KEYDOWN, VK_RETURN, false, false, false,
       [](HostedForm& f) { f.name.childKeyAnswer = 1; }, 0, {}},
      {"special key goes to the control", "name", WM_KEYDOWN, VK_RETURN, false, false, false,
       [](HostedForm& f) { f.name.wantsSpecial = true; }, 0, {"dispatch 13"}},
      {"an edit asking for all keys gets Return", "name", WM_KEYDOWN, VK_RETURN, false, false, false,
       [](HostedForm& f) { f.name.dialogCode = DLGC_WANTALLKEYS; }, 0, {"dispatch 13"}},
      {"an edit asking for all keys gets Escape", "name", WM_KEYDOWN, VK_ESCAPE, false, false, false,
       [](HostedForm& f) { f.name.dialogCode = DLGC_WANTALLKEYS; }, 0, {"dispatch 27"}},
      {"an edit asking for arrows does not get Return", "name", WM_KEYDOWN, VK_RETURN, false, false, false,
       [](HostedForm& f) { f.name.dialogCode = DLGC_WANTARROWS; }, 0,
       {"dialog key 13 to form", "dialog key 13 to name", "dialog key 13 to panel", "dialog key 13 to ok"}},
      {"Escape reaches the cancel button", "name", WM_KEYDOWN, VK_ESCAPE, false, false, false, nullptr, 0,
       {"dialog key 27 to form", "dialog key 27 to name", "dialog key 27 to panel", "dialog key 27 to ok",
        "dialog key 27 to cancel"}},
      {"characters go to a control that wants them", "name", WM_CHAR, 'x', false, false, false,
       [](HostedForm& f) { f.name.dialogCode = DLGC_WANTCHARS; }, 0, {"dispatch 120"}},
      {"other characters are dialog characters", "ok", WM_CHAR, 'x', false, false, false, nullptr, 1,
       {"dialog char 120 to form", "dialog char 120 to name", "dialog char 120 to panel", "dialog char 120 to ok",
        "dialog char 120 to cancel"}},
      {"Tab moves to the next tab stop", "name", WM_KEYDOWN, VK_TAB, false, false, false,
       [](HostedForm& f) { f.form.active = &f.name; }, 0, {"focus a"}},
      {"Shift+Tab moves back", "a", WM_KEYDOWN, VK_TAB, true, false, false,
       [](HostedForm& f) { f.form.active = &f.a; }, 0, {"focus name"}},
      {"Tab on the last tab stop goes on to the host", "cancel", WM_KEYDOWN, VK_TAB, false, false, false,
       [](HostedForm& f) { f.form.active = &f.cancel; }, 1,
       {"dialog key 9 to form", "dialog key 9 to name", "dialog key 9 to panel", "dialog key 9 to ok",
        "dialog key 9 to cancel"}},
      {"Ctrl+Tab is a dialog key", "name", WM_KEYDOWN, VK_TAB, false, true, false,
       [](HostedForm& f) { f.form.active = &f.name; }, 1,
       {"dialog key 9 to form", "dialog key 9 to name", "dialog key 9 to panel", "dialog key 9 to ok",
        "dialog key 9 to cancel"}},
      {"an arrow with no active control is consumed", "name", WM_KEYDOWN, VK_DOWN, false, false, false, nullptr, 0,
       {}},
      {"Down moves within the parent, tab stop or not", "a", WM_KEYDOWN, VK_DOWN, false, false, false,
       [](HostedForm& f) { f.form.active = &f.a; }, 0, {"focus b"}},
      {"Up wraps within the parent", "a", WM_KEYDOWN, VK_UP, false, false, false,
       [](HostedForm& f) { f.form.active = &f.a; }, 0, {"focus c"}},
      {"Alt+Space stays with the host", "name", WM_SYSCHAR, VK_SPACE, false, false, true, nullptr, 1, {}},
      {"other system characters are dialog characters", "name", WM_SYSCHAR, 'o', false, false, true,
       [](HostedForm& f) { f.ok.handlesDialogKey = 'o'; }, 0,
       {"dialog char 111 to form", "dialog char 111 to name", "dialog char 111 to panel",
        "dialog char 111 to ok"}},
      {"key up is left to the host", "name", WM_KEYUP, VK_RETURN, false, false, false, nullptr, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostedForm f;
    if (c.setUp) c.setUp(f);
    FakeWindow formWindow(&f.form, nullptr, f.log);
    FakeWindow controlWindow(f.ByName(c.control), &formWindow, f.log);
    FakeWindow inner(nullptr, std::string(c.control).empty() ? nullptr : &controlWindow, f.log);
    HostedKeyMessage message{&inner, c.message, c.key, 0, c.shift, c.ctrl, c.alt};
    EXPECT_EQ(TranslateHostedFormMessage(&f.form, message), c.result);
    EXPECT_EQ(f.log, c.log);
  }
}

TEST(TranslateHostedFormMessage, LeavesControlsOutsideAFormToTheHost) {
  std::vector<std::string> log;
  FakeControl loose("loose", nullptr);
  loose.log = &log;
  FakeWindow window(&loose, nullptr, log);
  EXPECT_EQ(TranslateHostedFormMessage(nullptr, {&window, WM_KEYDOWN, VK_RETURN, 0, false, false, false}), 1);
  EXPECT_TRUE(log.empty());
}

TEST(FindNextTabControl, WalksEveryControlInTabOrder) {
  HostedForm f;
  f.name.canFocus = false;
  struct Case {
    const char* name;
    FakeControl* parent;
    FakeControl* current;
    bool forward, wrap, sameParent, tabStopOnly;
    HRESULT result;
    FakeControl* found;
  };
  const Case cases[] = {
      {"first tab stop from nowhere", &f.form, nullptr, true, false, false, true, S_OK, &f.a},
      {"last tab stop from nowhere", &f.form, nullptr, false, false, false, true, S_OK, &f.cancel},
      {"past the end without wrap", &f.form, &f.cancel, true, false, false, true, 1, nullptr},
      {"past the end with wrap", &f.form, &f.cancel, true, true, false, true, S_OK, &f.a},
      {"any focusable control", &f.form, &f.a, true, false, false, false, S_OK, &f.b},
      {"children of the parent only", &f.form, &f.panel, true, false, true, false, S_OK, &f.ok},
      {"the only candidate is the current one", &f.panel, &f.a, true, true, false, true, S_OK, &f.a},
      {"a parent without controls", &f.c, nullptr, true, true, false, false, 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IHostedControl* found = &f.form;
    EXPECT_EQ(FindNextTabControl(c.parent, c.current, c.forward, found, c.wrap, c.sameParent, c.tabStopOnly),
              c.result);
    EXPECT_EQ(found, c.found);
  }
  IHostedControl* found = &f.form;
  EXPECT_EQ(FindNextTabControl(nullptr, nullptr, true, found, true, false, false), E_INVALIDARG);
  EXPECT_EQ(found, nullptr);
}

class ThrowingControl final : public FakeControl {
 public:
  explicit ThrowingControl(bool outOfMemory) : FakeControl("throwing", nullptr), outOfMemory_(outOfMemory) {}
  std::vector<IHostedControl*> Children() const override {
    if (outOfMemory_) throw std::bad_alloc();
    throw std::runtime_error("broken");
  }

 private:
  bool outOfMemory_;
};

TEST(FindNextTabControl, TurnsFailuresIntoCodes) {
  IHostedControl* found = nullptr;
  ThrowingControl outOfMemory(true);
  ThrowingControl broken(false);
  EXPECT_EQ(FindNextTabControl(&outOfMemory, nullptr, true, found, true, false, false), E_OUTOFMEMORY);
  EXPECT_EQ(FindNextTabControl(&broken, nullptr, true, found, true, false, false), E_UNEXPECTED);
  EXPECT_EQ(ActivateHostedForm(&broken, 5), E_UNEXPECTED);
}

TEST(ActivateHostedForm, MovesTheFocusByState) {
  const struct {
    int state;
    HRESULT result;
    const char* active;  // afterwards, "" for none
  } cases[] = {
      {3, S_OK, ""}, {7, S_OK, ""}, {5, S_OK, "name"}, {6, S_OK, "cancel"}, {4, 1, "ok"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    HostedForm f;
    f.form.active = &f.ok;
    EXPECT_EQ(ActivateHostedForm(&f.form, c.state), c.result);
    const auto* active = static_cast<const FakeControl*>(f.form.active);
    EXPECT_EQ(active != nullptr ? active->name : std::string(), c.active);
  }
  EXPECT_EQ(ActivateHostedForm(nullptr, 5), 1);
}

}  // namespace
}  // namespace korvane
