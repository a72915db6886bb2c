#pragma once
#include <QtCore/QObject>
#include <functional>
#include <string>
#include <vector>

#include "foundation/core/api.h"

class QWidget;
class QFileDialog;

// Open and save dialogs over the toolkit's file dialog. The options that
// have a meaning here are mapped (multi-select, must exist, overwrite
// prompt, hidden files); those without one on this platform (old-style
// dialog, places bar, recent documents, changing directory) are accepted and
// change nothing.

namespace korvane::components {

enum TWBOpenOption : unsigned {
  wbofReadOnly = 1u << 0,
  wbofOverwritePrompt = 1u << 1,
  wbofHideReadOnly = 1u << 2,
  wbofNoChangeDir = 1u << 3,
  wbofShowHelp = 1u << 4,
  wbofNoValidate = 1u << 5,
  wbofAllowMultiSelect = 1u << 6,
  wbofExtensionDifferent = 1u << 7,
  wbofPathMustExist = 1u << 8,
  wbofFileMustExist = 1u << 9,
  wbofCreatePrompt = 1u << 10,
  wbofShareAware = 1u << 11,
  wbofNoReadOnlyReturn = 1u << 12,
  wbofNoTestFileCreate = 1u << 13,
  wbofNoNetworkButton = 1u << 14,
  wbofNoLongNames = 1u << 15,
  wbofOldStyleDialog = 1u << 16,
  wbofNoDereferenceLinks = 1u << 17,
  wbofEnableIncludeNotify = 1u << 18,
  wbofEnableSizing = 1u << 19,
  wbofDontAddToRecent = 1u << 20,
  wbofForceShowHidden = 1u << 21,
  wbofUserFilter = 1u << 22,
};
using TWBOpenOptions = unsigned;
enum TWBOpenOptionEx : unsigned { wbofNoPlacesBar = 1 };
using TWBOpenOptionsEx = unsigned;

class KORVANE_API TWBOpenDialog : public QObject {
  Q_OBJECT
 public:
  explicit TWBOpenDialog(QObject* parent = nullptr);
  ~TWBOpenDialog() override;

  std::string Filter;  ///< "desc|pattern|desc|pattern"
  std::string FileName;
  std::vector<std::string> Files;
  std::string InitialDir;
  std::string Title;
  std::string DefaultExt;
  std::string UserFilter = "User defined";
  TWBOpenOptions Options = wbofHideReadOnly | wbofEnableSizing;
  TWBOpenOptionsEx OptionsEx = 0;
  /// The toolkit's own dialog is the platform's; tests and pictures use the drawn one.
  bool UseNativeDialog = true;

  /// 1-based; while the dialog is open, the type the user has chosen.
  int FilterIndex() const;
  void SetFilterIndex(int index) { filterIndex_ = index; }

  std::function<void(TWBOpenDialog*)> OnTypeChange;
  std::function<void(TWBOpenDialog*, bool& canClose)> OnCanClose;
  /// Called with the dialog just before it is shown (a subclass's last word).
  std::function<void(TWBOpenDialog*, QFileDialog&)> PreExecute;

  bool Execute();
  bool ExecuteEx(QWidget* owner);

 protected:
  virtual bool IsSave() const { return false; }

 private:
  friend class WBFileDialog;
  bool CanClose(const std::vector<std::string>& names);
  void TypeChosen(int index);
  int filterIndex_ = 1;
  int currentIndex_ = 0;  ///< 0 while closed
};

class KORVANE_API TWBSaveDialog : public TWBOpenDialog {
  Q_OBJECT
 public:
  using TWBOpenDialog::TWBOpenDialog;

 protected:
  bool IsSave() const override { return true; }
};

}  // namespace korvane::components
