#include "components/controls/file_dialogs.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>

#include "components/core/control_texts.h"

namespace korvane::components {

// The toolkit's dialog, asking the owner before it closes on a choice.
class WBFileDialog : public QFileDialog {
 public:
  WBFileDialog(TWBOpenDialog& owner, QWidget* parent) : QFileDialog(parent), owner_(owner) {}
  void accept() override {
    std::vector<std::string> names;
    for (const QString& name : selectedFiles()) names.push_back(name.toStdString());
    if (!owner_.CanClose(names)) return;
    QFileDialog::accept();
  }

 private:
  TWBOpenDialog& owner_;
};

TWBOpenDialog::TWBOpenDialog(QObject* parent) : QObject(parent) {}
TWBOpenDialog::~TWBOpenDialog() = default;

int TWBOpenDialog::FilterIndex() const { return currentIndex_ != 0 ? currentIndex_ : filterIndex_; }

bool TWBOpenDialog::CanClose(const std::vector<std::string>& names) {
  Files = names;
  FileName = Files.empty() ? std::string() : Files.front();
  bool canClose = true;
  if (OnCanClose) OnCanClose(this, canClose);
  Files.clear();
  return canClose;
}

void TWBOpenDialog::TypeChosen(int index) {
  if (index == currentIndex_) return;
  currentIndex_ = index;
  if (OnTypeChange) OnTypeChange(this);
}

bool TWBOpenDialog::Execute() { return ExecuteEx(QApplication::activeWindow()); }

bool TWBOpenDialog::ExecuteEx(QWidget* owner) {
  Files.clear();
  WBFileDialog dialog(*this, owner);
  dialog.setOption(QFileDialog::DontUseNativeDialog, !UseNativeDialog);
  dialog.setAcceptMode(IsSave() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (IsSave()) {
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(Options & wbofOverwritePrompt));
  } else if (Options & wbofAllowMultiSelect) {
    dialog.setFileMode(QFileDialog::ExistingFiles);
  } else {
    dialog.setFileMode(Options & wbofFileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  }
  if (Options & wbofForceShowHidden) dialog.setFilter(dialog.filter() | QDir::Hidden);
  if (!Title.empty()) dialog.setWindowTitle(QString::fromStdString(Title));
  if (!InitialDir.empty()) dialog.setDirectory(QString::fromStdString(InitialDir));
  if (!DefaultExt.empty()) dialog.setDefaultSuffix(QString::fromStdString(DefaultExt));
  QStringList filters;
  for (const std::string& f : FilterToNameFilters(Filter)) filters << QString::fromStdString(f);
  if (Options & wbofUserFilter && !UserFilter.empty()) filters << QString::fromStdString(UserFilter) + " (*)";
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    const int chosen = filterIndex_ >= 1 && filterIndex_ <= filters.size() ? filterIndex_ : 1;
    dialog.selectNameFilter(filters[chosen - 1]);
  }
  if (!FileName.empty()) dialog.selectFile(QString::fromStdString(FileName));
  currentIndex_ = filterIndex_;
  connect(&dialog, &QFileDialog::filterSelected, this,
          [this, filters](const QString& filter) { TypeChosen(static_cast<int>(filters.indexOf(filter)) + 1); });
  if (PreExecute) PreExecute(this, dialog);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  const int last = currentIndex_;
  currentIndex_ = 0;
  if (!accepted) return false;
  for (const QString& name : dialog.selectedFiles()) Files.push_back(name.toStdString());
  FileName = Files.empty() ? std::string() : Files.front();
  filterIndex_ = last;
  return true;
}

}  // namespace korvane::components
