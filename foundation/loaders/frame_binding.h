#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/core/guid.h"
#include "foundation/core/hresult.h"
#include "foundation/core/interface.h"

namespace korvane {

// Binding to the frame library and the key and focus routing of a form hosted
// inside a frame view. Nothing here depends on a widget toolkit: the frame's
// adapter presents its windows and controls through IHostWindow and
// IHostedControl and feeds key messages in the numbering below.

/// Key message numbers and dialog codes of the hosting protocol.
namespace hostkeys {
inline constexpr std::uint32_t WM_KEYFIRST = 0x0100;
inline constexpr std::uint32_t WM_KEYDOWN = 0x0100;
inline constexpr std::uint32_t WM_KEYUP = 0x0101;
inline constexpr std::uint32_t WM_CHAR = 0x0102;
inline constexpr std::uint32_t WM_DEADCHAR = 0x0103;
inline constexpr std::uint32_t WM_SYSKEYDOWN = 0x0104;
inline constexpr std::uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr std::uint32_t WM_SYSCHAR = 0x0106;
inline constexpr std::uint32_t WM_SYSDEADCHAR = 0x0107;
inline constexpr std::uint32_t WM_KEYLAST = 0x0108;

inline constexpr std::uint32_t DLGC_WANTARROWS = 0x0001;
inline constexpr std::uint32_t DLGC_WANTTAB = 0x0002;
inline constexpr std::uint32_t DLGC_WANTALLKEYS = 0x0004;
inline constexpr std::uint32_t DLGC_WANTCHARS = 0x0080;

inline constexpr std::uint32_t VK_CANCEL = 3;
inline constexpr std::uint32_t VK_TAB = 9;
inline constexpr std::uint32_t VK_RETURN = 13;
inline constexpr std::uint32_t VK_ESCAPE = 27;
inline constexpr std::uint32_t VK_SPACE = 32;
inline constexpr std::uint32_t VK_PRIOR = 33;
inline constexpr std::uint32_t VK_LEFT = 37;
inline constexpr std::uint32_t VK_UP = 38;
inline constexpr std::uint32_t VK_RIGHT = 39;
inline constexpr std::uint32_t VK_DOWN = 40;
inline constexpr std::uint32_t VK_EXECUTE = 43;
}  // namespace hostkeys

// ---- Frame library entries and clipboard formats -------------------------

/// An entry point of the frame library; callers cast it to its real type and
/// test it for null before calling.
using FrameEntryPoint = void (*)();

struct FrameEntries {
  FrameEntryPoint FrmSetApplication = nullptr;
  FrameEntryPoint FrmGetToolProviders = nullptr;
  FrameEntryPoint FrmCleanup = nullptr;
  FrameEntryPoint FrmGetNamespaceParent = nullptr;
  FrameEntryPoint FrmOnIdle = nullptr;
};

/// The clipboard formats the frame and its views exchange.
enum class FrameClipboardFormat {
  FileContents,         // "FileContents"
  FileGroupDescriptor,  // "FileGroupDescriptor"
  IDListArray,          // "Tervash IDList Array"
  DragImage,            // "FrameShell Drag Image"
  IDListOffsets,        // "Tervash IDList Offsets"
};

/// Binds the frame's entries when the frame library is already in the process
/// (it is never loaded here; otherwise every entry stays null) and registers
/// the clipboard formats. Counted: only the first of several calls works.
KORVANE_API void InitializeFrameShellInternal();
/// The last call matching the initialisations clears the entries.
KORVANE_API void FinalizeFrameShellInternal();

KORVANE_API FrameEntries BoundFrameEntries();
/// The number registered for the format; 0 before initialisation.
KORVANE_API std::uint32_t FrameClipboardFormatNumber(FrameClipboardFormat format);

/// The process's clipboard format registry: a name (exact bytes: case and
/// blanks matter) gets a number from 0xC000 up, the same number every time.
/// 0 for an empty name or when the numbers are used up.
KORVANE_API std::uint32_t RegisterClipboardFormat(std::string_view name);

// ---- The frame browser ---------------------------------------------------

/// The browser interface of the frame that hosts a view; implemented by the
/// host program.
class KORVANE_API IFrameBrowser : public IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{B10EE589-CC1E-46ED-950C-DE402E004394}");
  ~IFrameBrowser() override;
  /// Tells the browser whether the view leaves modal state (*enable 1) or
  /// enters it (0); reserved is null.
  virtual HRESULT EnableModeless(const std::int32_t* enable, void* reserved) = 0;
};

/// Calls the browser's EnableModeless with flag (0 or 1); true when the call
/// succeeded. False for a null browser or when the call raised.
KORVANE_API bool NotifyFrameSite(IFrameBrowser* browser, std::int32_t flag);

// ---- Hosted form routing -------------------------------------------------

class IHostWindow;
class IHostedControl;

/// A key message taken from the host's loop.
struct HostedKeyMessage {
  IHostWindow* window = nullptr;  // the window the message is for
  std::uint32_t message = 0;      // hostkeys::WM_...
  std::uint32_t key = 0;          // key code, or the character of WM_CHAR / WM_SYSCHAR
  std::int64_t keyData = 0;       // repeat count and flags, passed along
  bool shift = false;             // modifier keys down when the message was taken
  bool ctrl = false;
  bool alt = false;
};

enum class DialogKeyKind { Key, Char };

/// A window of the host, as the routing sees it.
class KORVANE_API IHostWindow {
 public:
  virtual ~IHostWindow();
  /// The control object of this window, or null when it has none.
  virtual IHostedControl* Control() const = 0;
  virtual IHostWindow* ParentWindow() const = 0;
  /// Translates and dispatches the message to this window.
  virtual void Dispatch(const HostedKeyMessage& message) = 0;
};

/// A control (or form) of a hosted form, as the routing sees it.
class KORVANE_API IHostedControl {
 public:
  virtual ~IHostedControl();
  virtual IHostedControl* Parent() const = 0;
  /// The direct child controls in tab order.
  virtual std::vector<IHostedControl*> Children() const = 0;
  virtual bool IsForm() const = 0;
  virtual bool CanFocus() const = 0;
  virtual bool TabStop() const = 0;
  virtual void SetFocus() = 0;
  /// The child-key notification; nonzero when the key was taken.
  virtual std::intptr_t ChildKey(std::uint32_t key, IHostedControl* control) = 0;
  /// Whether the control takes the message's key itself as a special key.
  virtual bool WantsSpecialKey(const HostedKeyMessage& message) = 0;
  /// The control's dialog code (hostkeys::DLGC_ bits); message may be null.
  virtual std::uint32_t DialogCode(const HostedKeyMessage* message) = 0;
  /// The dialog-key or dialog-char notification; nonzero when handled.
  virtual std::intptr_t DialogKey(DialogKeyKind kind, std::uint32_t key, std::int64_t keyData) = 0;
  /// Of a form: the control that has the focus within it, or null.
  virtual IHostedControl* ActiveControl() const = 0;
  virtual void SetActiveControl(IHostedControl* control) = 0;
};

/// Routes a key message of a hosted form: 0 when it was handled here (the host
/// must not dispatch it again), 1 when the host should treat it. The form the
/// decisions use is the one the message's control belongs to. Never throws:
/// a failure inside answers 1.
KORVANE_API int TranslateHostedFormMessage(IHostedControl* form, const HostedKeyMessage& message);

/// Moves the focus when the frame activates or deactivates the form's view:
/// state 3 or 7 clears the active control (0); 5 focuses the first tab stop
/// and 6 the last (0 when one was found, 1 when none); any other state and a
/// null form answer 1. Failures answer E_OUTOFMEMORY or E_UNEXPECTED.
KORVANE_API HRESULT ActivateHostedForm(IHostedControl* form, int state);

/// The next control after current among parent's controls in tab order (every
/// descendant, depth first): 0 with found set, 1 when there is none,
/// E_INVALIDARG for a null parent, E_OUTOFMEMORY or E_UNEXPECTED on failure.
KORVANE_API HRESULT FindNextTabControl(IHostedControl* parent, IHostedControl* current, bool forward,
                                       IHostedControl*& found, bool wrap, bool sameParent, bool tabStopOnly);

}  // namespace korvane
