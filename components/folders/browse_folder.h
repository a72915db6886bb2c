#pragma once
#include <QtCore/QObject>
#include <QtCore/QString>
#include <functional>

#include "foundation/core/api.h"
#include "foundation/core/exception.h"

class QFileDialog;
class QFontMetrics;
class QLabel;

// Folder selection with a caption, an instruction, options and a root, and
// callbacks while the dialog is open. A folder is named by its path: the
// item-identifier helpers of the interface work on paths.

namespace korvane::components {

KORVANE_DECLARE_EXCEPTION(EBrowseFolder, Exception);

enum TBROWSEOPTION : unsigned {
  bifComputer = 1u << 0,
  bifPrinters = 1u << 1,
  bifIncludeFiles = 1u << 2,
  bifIncludeURLS = 1u << 3,
  bifDomainOnly = 1u << 4,
  bifEditBox = 1u << 5,
  bifNewDialogStyle = 1u << 6,
  bifFileSystemAncestorsOnly = 1u << 7,
  bifFileSystemOnly = 1u << 8,
  bifShareable = 1u << 9,
  bifStatusText = 1u << 10,
  bifValidate = 1u << 11,
  bifShowPath = 1u << 12,
};
using TBROWSEOPTIONS = unsigned;

/// The special folders; those without a counterpart here have no path.
enum class TSHELLFOLDER {
  sfDefault, sfAdminTools, sfAltStartup, sfAppData, sfBitBucket, sfCommonAdminTools, sfCommonAltStartup,
  sfCommonAppData, sfCommonDesktopDirectory, sfCommonDocuments, sfCommonFavorites, sfCommonPrograms,
  sfCommonStartMenu, sfCommonStartup, sfCommonTemplates, sfControls, sfCookies, sfDesktop, sfDesktopDirectory,
  sfDrives, sfFavorites, sfFonts, sfHistory, sfInternet, sfInternetCache, sfLocalAppData, sfMyPictures,
  sfNetHood, sfNetwork, sfPersonal, sfPrinters, sfPrintHood, sfProfile, sfProgramFiles, sfProgramFilesCommon,
  sfProgramFilesCommonX86, sfProgramFilesX86, sfPrograms, sfRecent, sfSendTo, sfStartMenu, sfStartup, sfSystem,
  sfSystemX86, sfTemplates, sfWindows
};

enum class TBOOLEANTYPE { btDefault, btFalse, btTrue };

/// A folder identifier: its path ("" for none).
using PItemIDList = QString;

KORVANE_API PItemIDList GetPIDLFromPath(const QString& path);
KORVANE_API QString GetPathFromPIDL(const PItemIDList& pidl);
KORVANE_API PItemIDList DuplicatePIDL(const PItemIDList& pidl);
KORVANE_API void ReleasePIDL(PItemIDList& pidl);
KORVANE_API PItemIDList GetShellFolderPIDL(TSHELLFOLDER folder);
KORVANE_API QString GetShellFolderPath(TSHELLFOLDER folder);

/// The status line's text shortened to `width`: in the middle of a path
/// with `path`, at the end otherwise.
KORVANE_API QString ShortenStatusText(const QString& text, const QFontMetrics& metrics, int width, bool path);

class TWBBrowseFolder;
using TOnBrowserInitialized = std::function<void(TWBBrowseFolder*)>;
using TOnBrowserSelectionChanged =
    std::function<void(TWBBrowseFolder*, const QString& folder, const PItemIDList& pidl, TBOOLEANTYPE& enableOK)>;
using TOnBrowserValidateFailed = std::function<void(TWBBrowseFolder*, const QString& text, bool& allow)>;

class KORVANE_API TWBBrowseFolder : public QObject {
  Q_OBJECT
 public:
  explicit TWBBrowseFolder(QObject* owner = nullptr);
  ~TWBBrowseFolder() override;

  static QString DefaultCaption();
  static QString DefaultMessage();

  /// Shows the dialog modally; the chosen folder, or "" when cancelled.
  PItemIDList Execute(const PItemIDList& root = {});
  bool Executing() const { return executing_; }

  // Only inside a callback.
  void BrowseEnableOK(bool value);
  void BrowseSetSelection(const QString& path);
  void BrowseSetSelectionPIDL(const PItemIDList& pidl);
  void BrowseSetStatusText(const QString& text);

  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  QString Message() const { return message_; }
  void SetMessage(const QString& message);
  TBROWSEOPTIONS Options() const { return options_; }
  void SetBrowseOptions(TBROWSEOPTIONS options);
  TSHELLFOLDER Root = TSHELLFOLDER::sfDefault;
  bool IsCaptionStored() const;
  bool IsMessageStored() const;

  TOnBrowserInitialized OnInitialized;
  TOnBrowserSelectionChanged OnChange;
  TOnBrowserValidateFailed OnValidate;

  /// The dialog while it is open (tests drive it).
  QFileDialog* Dialog() const { return dialog_; }
  /// The status line's text as last set.
  QString StatusText() const;

  // The dialog's callbacks.
  virtual void BrowserInitialized();
  virtual void BrowserSelectionChanged(const PItemIDList& pidl);
  /// Answers whether the dialog may close.
  virtual bool BrowserValidateFailed(const QString& text);

 private:
  class Callback;
  void RequireCallback(const char* operation) const;
  bool executing_ = false;
  int callbackDepth_ = 0;
  TBROWSEOPTIONS options_ = 0;
  QString caption_;
  QString message_;
  QFileDialog* dialog_ = nullptr;
  QLabel* status_ = nullptr;
};

}  // namespace korvane::components
