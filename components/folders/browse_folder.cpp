#include "components/folders/browse_folder.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace korvane::components {

KORVANE_DEFINE_EXCEPTION(EBrowseFolder);

// ---- identifiers ----

PItemIDList GetPIDLFromPath(const QString& path) {
  QString p = path;
  if (p.endsWith("/.")) p.chop(2);
  if (p.isEmpty() || !QFileInfo(p).isDir()) return {};
  return QDir::cleanPath(QFileInfo(p).absoluteFilePath());
}

QString GetPathFromPIDL(const PItemIDList& pidl) { return pidl; }
PItemIDList DuplicatePIDL(const PItemIDList& pidl) { return pidl; }
void ReleasePIDL(PItemIDList& pidl) { pidl.clear(); }

QString GetShellFolderPath(TSHELLFOLDER folder) {
  using S = QStandardPaths;
  auto first = [](S::StandardLocation location) {
    const QStringList paths = S::standardLocations(location);
    return paths.isEmpty() ? QString() : paths.front();
  };
  switch (folder) {
    case TSHELLFOLDER::sfDesktop:
    case TSHELLFOLDER::sfDesktopDirectory: return first(S::DesktopLocation);
    case TSHELLFOLDER::sfPersonal: return first(S::DocumentsLocation);
    case TSHELLFOLDER::sfMyPictures: return first(S::PicturesLocation);
    case TSHELLFOLDER::sfFonts: return first(S::FontsLocation);
    case TSHELLFOLDER::sfAppData: return first(S::GenericConfigLocation);
    case TSHELLFOLDER::sfLocalAppData: return first(S::GenericDataLocation);
    case TSHELLFOLDER::sfCommonAppData: {
      const QStringList paths = S::standardLocations(S::GenericDataLocation);
      return paths.size() > 1 ? paths.back() : QString();
    }
    case TSHELLFOLDER::sfInternetCache: return first(S::GenericCacheLocation);
    case TSHELLFOLDER::sfProfile: return first(S::HomeLocation);
    case TSHELLFOLDER::sfPrograms:
    case TSHELLFOLDER::sfStartMenu: return first(S::ApplicationsLocation);
    case TSHELLFOLDER::sfTemplates: return QDir::home().filePath("Templates");
    case TSHELLFOLDER::sfDrives: return QDir::rootPath();
    default: return {};
  }
}

PItemIDList GetShellFolderPIDL(TSHELLFOLDER folder) {
  return folder == TSHELLFOLDER::sfDefault ? PItemIDList() : GetPIDLFromPath(GetShellFolderPath(folder));
}

QString ShortenStatusText(const QString& text, const QFontMetrics& metrics, int width, bool path) {
  return metrics.elidedText(text, path ? Qt::ElideMiddle : Qt::ElideRight, width);
}

// ---- component ----

// Counts a callback for its duration, also when it raises.
class TWBBrowseFolder::Callback {
 public:
  explicit Callback(TWBBrowseFolder& owner) : owner_(owner) { ++owner_.callbackDepth_; }
  ~Callback() { --owner_.callbackDepth_; }
  Callback(const Callback&) = delete;
  Callback& operator=(const Callback&) = delete;

 private:
  TWBBrowseFolder& owner_;
};

TWBBrowseFolder::TWBBrowseFolder(QObject* owner)
    : QObject(owner), caption_(DefaultCaption()), message_(DefaultMessage()) {}

TWBBrowseFolder::~TWBBrowseFolder() = default;

QString TWBBrowseFolder::DefaultCaption() { return QStringLiteral("Browse for folder"); }
QString TWBBrowseFolder::DefaultMessage() { return QStringLiteral("Choose a folder from the following list."); }

bool TWBBrowseFolder::IsCaptionStored() const {
  return caption_.compare(DefaultCaption(), Qt::CaseInsensitive) != 0;
}
bool TWBBrowseFolder::IsMessageStored() const {
  return message_.compare(DefaultMessage(), Qt::CaseInsensitive) != 0;
}

void TWBBrowseFolder::RequireCallback(const char* operation) const {
  if (callbackDepth_ == 0) throw EBrowseFolder(std::string("TBrowseFolder.") + operation + " cannot be called at this time.");
}

void TWBBrowseFolder::BrowseEnableOK(bool value) {
  RequireCallback("BrowseEnableOK");
  if (!dialog_) return;
  if (auto* box = dialog_->findChild<QDialogButtonBox*>())
    for (QAbstractButton* b : box->buttons())
      if (box->buttonRole(b) == QDialogButtonBox::AcceptRole) b->setEnabled(value);
}

void TWBBrowseFolder::BrowseSetSelection(const QString& path) {
  RequireCallback("BrowseSetSelection");
  if (!dialog_) return;
  dialog_->setDirectory(path);
  // As the user's own choice would: the selection-changed callback follows.
  Callback in(*this);
  BrowserSelectionChanged(GetPIDLFromPath(path));
}

void TWBBrowseFolder::BrowseSetSelectionPIDL(const PItemIDList& pidl) {
  RequireCallback("BrowseSetSelectionPIDL");
  if (!dialog_) return;
  dialog_->setDirectory(GetPathFromPIDL(pidl));
  Callback in(*this);
  BrowserSelectionChanged(pidl);
}

void TWBBrowseFolder::BrowseSetStatusText(const QString& text) {
  RequireCallback("BrowseSetStatusText");
  if (!status_) return;
  const int width = std::max(1, status_->contentsRect().width());
  status_->setText(ShortenStatusText(text, status_->fontMetrics(), width, (options_ & bifShowPath) != 0));
}

QString TWBBrowseFolder::StatusText() const { return status_ ? status_->text() : QString(); }

void TWBBrowseFolder::SetCaption(const QString& caption) {
  if (executing_) {
    RequireCallback("SetCaption");
    if (dialog_) dialog_->setWindowTitle(caption);
  }
  caption_ = caption;
}

void TWBBrowseFolder::SetMessage(const QString& message) {
  if (executing_) RequireCallback("SetMessage");
  message_ = message;
}

void TWBBrowseFolder::SetBrowseOptions(TBROWSEOPTIONS options) {
  if (executing_) throw EBrowseFolder("TBrowseFolder.SetBrowseOptions cannot be called at this time.");
  options_ = options;
}

void TWBBrowseFolder::BrowserInitialized() {
  if (dialog_) dialog_->setWindowTitle(caption_);
  if (status_) {
    status_->setWordWrap(false);
    status_->setTextFormat(Qt::PlainText);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
  if (OnInitialized) OnInitialized(this);
}

void TWBBrowseFolder::BrowserSelectionChanged(const PItemIDList& pidl) {
  const QString folder = GetPathFromPIDL(pidl);
  TBOOLEANTYPE enableOK = (options_ & bifFileSystemOnly) && folder.isEmpty() ? TBOOLEANTYPE::btFalse
                                                                            : TBOOLEANTYPE::btDefault;
  if (OnChange) OnChange(this, folder, pidl, enableOK);
  if (enableOK != TBOOLEANTYPE::btDefault) BrowseEnableOK(enableOK == TBOOLEANTYPE::btTrue);
  if (options_ & bifShowPath) BrowseSetStatusText(folder);
}

bool TWBBrowseFolder::BrowserValidateFailed(const QString& text) {
  bool allow = false;
  if (OnValidate) OnValidate(this, text, allow);
  return allow;
}

PItemIDList TWBBrowseFolder::Execute(const PItemIDList& root) {
  executing_ = true;
  struct Done {
    TWBBrowseFolder& self;
    ~Done() {
      self.executing_ = false;
      self.status_ = nullptr;
    }
  } done{*this};
  QFileDialog dialog(qobject_cast<QWidget*>(parent()));
  dialog_ = &dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode((options_ & bifIncludeFiles) ? QFileDialog::ExistingFile : QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, !(options_ & bifIncludeFiles));
  if (!message_.isEmpty()) dialog.setLabelText(QFileDialog::LookIn, message_);
  const QString start = !root.isEmpty() ? root : GetShellFolderPIDL(Root);
  dialog.setDirectory(start.isEmpty() ? GetShellFolderPath(TSHELLFOLDER::sfDesktop) : start);
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    status_ = new QLabel(&dialog);
    status_->setObjectName("BrowseStatus");
    grid->addWidget(status_, grid->rowCount(), 0, 1, grid->columnCount());
    status_->setVisible((options_ & (bifStatusText | bifShowPath)) != 0);
  }
  connect(&dialog, &QFileDialog::currentChanged, this, [this](const QString& path) {
    Callback in(*this);
    BrowserSelectionChanged(GetPIDLFromPath(path));
  });
  connect(&dialog, &QFileDialog::directoryEntered, this, [this](const QString& path) {
    Callback in(*this);
    BrowserSelectionChanged(GetPIDLFromPath(path));
  });
  QTimer::singleShot(0, &dialog, [this] {
    Callback in(*this);
    BrowserInitialized();
  });
  PItemIDList result;
  while (dialog.exec() == QDialog::Accepted) {
    const QStringList chosen = dialog.selectedFiles();
    const QString path = chosen.isEmpty() ? QString() : chosen.front();
    result = GetPIDLFromPath(path);
    if (!result.isEmpty() || !(options_ & bifValidate)) break;
    // A typed name that names no folder: the owner decides whether the dialog closes.
    bool allow = false;
    {
      Callback in(*this);
      allow = BrowserValidateFailed(path);
    }
    if (allow) break;
  }
  dialog_ = nullptr;
  return result;
}

}  // namespace korvane::components
