// Renders every editor and every open drop-down to PNG files, for a person to
// look at: basecomps_gallery <output directory>.
#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>
#include <cstdio>
#include <functional>

#include "components/base/application.h"
#include "components/editors/editor_controller.h"
#include "components/editors/popup_calculator.h"
#include "components/editors/popup_calendar.h"
#include "components/editors/popup_clock.h"
#include "components/editors/custom_button_editor.h"
#include "components/editors/typed_editors.h"
#include "components/editors/workgroup_editor.h"
#include "components/gallery/layout_gallery.h"
#include "foundation/time/datetime.h"

using namespace korvane;
using namespace korvane::components;

namespace korvane::components {

// Saves the widget as name.png in dir and prints the path.
bool SaveShot(QWidget& widget, const QDir& dir, const QString& name) {
  const QString path = dir.filePath(name + ".png");
  if (!widget.grab().save(path)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}
}  // namespace korvane::components

namespace {

// A sheet of every editor kind: framed and flat, empty with its cue, disabled and read-only.
bool EditorSheet(const QDir& dir) {
  QWidget sheet;
  sheet.setAutoFillBackground(true);
  auto* grid = new QGridLayout(&sheet);
  TWBEditorController* flatController = new TWBEditorController(&sheet);
  flatController->SetFlat(true);
  const QStringList columns{"framed", "flat", "cue", "disabled", "read-only"};
  for (int c = 0; c < columns.size(); ++c) grid->addWidget(new QLabel(columns[c]), 0, c + 1);
  struct Row {
    const char* name;
    std::function<TWBCustomComboEditor*()> make;
    const char* value;
  };
  const Row rows[] = {
      {"Float", [] { return new TWBFloatEditor; }, "1234.5"},
      {"Currency", [] { return new TWBCurrencyEditor; }, "99.95"},
      {"Integer", [] { return new TWBIntegerEditor; }, "42"},
      {"Int64", [] { return new TWBInt64Editor; }, "9000000000"},
      {"Duration", [] { return new TWBDurationEditor; }, "7:30"},
      {"Date", [] { return new TWBDateEditor; }, "3/15/2021"},
      {"Time", [] { return new TWBTimeEditor; }, "9:45 AM"},
  };
  int r = 1;
  auto addRow = [&](const char* name, const std::function<TWBCustomComboEditor*()>& make, const char* value) {
    grid->addWidget(new QLabel(name), r, 0);
    for (int c = 0; c < 5; ++c) {
      TWBCustomComboEditor* editor = make();
      editor->setFixedWidth(130);
      if (c == 1) editor->SetController(flatController);
      if (c == 2)
        editor->SetCaption("enter a value");
      else
        editor->AssignText(value);
      if (c == 3) editor->setEnabled(false);
      if (c == 4) editor->setReadOnly(true);
      grid->addWidget(editor, r, c + 1);
    }
    ++r;
  };
  for (const Row& row : rows) addRow(row.name, row.make, row.value);
  static const TWBCustomBitmapImage glyphs[] = {TWBCustomBitmapImage::wbcbiEllipsis, TWBCustomBitmapImage::wbcbiCalendar,
                                                TWBCustomBitmapImage::wbcbiDropDown, TWBCustomBitmapImage::wbcbiMagnify,
                                                TWBCustomBitmapImage::wbcbiFolder, TWBCustomBitmapImage::wbcbiBinoculars};
  int glyph = 0;
  addRow("Button", [&] {
    auto* editor = new TWBCustomButtonEditor;
    editor->SetButtonImage(glyphs[glyph++ % 6]);
    return editor;
  }, "C:/reports");
  addRow("Workgroup", [] {
    auto* editor = new TWBWorkgroupEditor;
    editor->Mask = "lll-ddd";
    return editor;
  }, "001-002");
  sheet.adjustSize();
  return SaveShot(sheet, dir, "editors");
}

// Opens an editor's drop-down over a backdrop and saves the editor with its popup.
bool PopupShot(const QDir& dir, const QString& name, TWBCustomComboEditor* editor, QWidget& host,
               const std::function<void(TPopupControl&)>& prepare = {}) {
  host.show();
  QApplication::processEvents();
  editor->ActivateDropDown(false, 0);
  TPopupControl* popup = editor->Popup();
  if (!popup) {
    std::fprintf(stderr, "%s: no popup\n", qPrintable(name));
    return false;
  }
  if (prepare) prepare(*popup);
  QApplication::processEvents();
  bool ok = SaveShot(*popup->Window(), dir, name);
  popup->CloseDropDown(true);
  QApplication::processEvents();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  auto app = CreateApplication(argc, argv);
  ApplyClassicLook();
  ScopedClock clock(EncodeDate(2021, 3, 15) + EncodeTime(9, 45, 0, 0));
  const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery"));
  QDir().mkpath(dir.path());
  bool ok = EditorSheet(dir);
  ok &= DesktopSheet(dir);
  ok &= LayoutSheets(dir);
  ok &= ControlSheets(dir);

  QWidget host;
  host.resize(400, 60);
  auto* date = new TWBDateEditor(&host);
  date->setGeometry(10, 10, 140, 22);
  date->ShowWeeks = TWBBooleanType::btTrue;
  date->AssignText("3/15/2021");
  date->OnGetDayDrawState = [](TWBEditor*, TDateTime d, TWBDayType, unsigned& state, TColor&) {
    if (DayOfWeek(d) == 2) state |= ddtBold;  // Mondays in bold
  };
  ok &= PopupShot(dir, "calendar", date, host);

  auto* time = new TWBTimeEditor(&host);
  time->setGeometry(160, 10, 120, 22);
  time->AssignText("9:45 AM");
  ok &= PopupShot(dir, "clock-200", time, host);
  auto* controller = new TWBEditorController(&host);
  controller->MutableSettings().ClockWidth = controller->MutableSettings().ClockHeight = 300;
  time->SetController(controller);
  ok &= PopupShot(dir, "clock-300", time, host);

  auto* number = new TWBFloatEditor(&host);
  number->setGeometry(290, 10, 100, 22);
  number->AssignText("12.5");
  ok &= PopupShot(dir, "calculator", number, host);
  auto* integer = new TWBIntegerEditor(&host);
  integer->setGeometry(290, 34, 100, 22);
  integer->AssignText("12");
  ok &= PopupShot(dir, "calculator-integer", integer, host);

  auto* duration = new TWBDurationEditor(&host);
  duration->setGeometry(10, 34, 100, 22);
  duration->AssignText("1:30");
  ok &= PopupShot(dir, "clockulator", duration, host);

  // A small company for the workgroup pickers: 3 locations x 4 departments.
  WorkgroupEvents company;
  company.OnGetWorkgroupList = [](std::uint32_t parent, std::uint32_t level, const TWorkgroupListCallback& add) {
    for (std::uint32_t n = 1; n <= (level == 0 ? 3u : 4u); ++n) add(level == 0 ? n : (parent == WorkgroupIdNone ? 1 : parent) * 10 + n);
  };
  company.OnGetWorkgroupInfo = [](std::uint32_t id, TWBWorkgroupInfo info, std::string& text) {
    static const char* const places[] = {"", "Harbour", "Hillside", "Airport"};
    static const char* const units[] = {"", "Kitchen", "Front desk", "Cleaning", "Maintenance"};
    if (info != TWBWorkgroupInfo::wiName)
      text = std::to_string(id % 10);
    else
      text = id < 10 ? places[id] : units[id % 10];
  };
  company.OnGetWorkgroupLevel = [](std::uint32_t id, std::uint32_t& level) { level = id < 10 ? 0 : 1; };
  company.OnGetWorkgroupID = [](std::uint32_t parent, std::uint32_t type, const std::string& text, std::uint32_t& id) {
    const int n = std::atoi(text.c_str());
    if (n < 1 || n > 4) return;
    id = (type & 0x1F) == 0 ? n : (parent == WorkgroupIdNone ? 1 : parent) * 10 + n;
  };
  company.OnGetWorkgroupCapability = [](std::uint32_t capability, bool& enabled) { enabled = capability != 2; };
  auto* workgroup = new TWBWorkgroupEditor(&host);
  workgroup->setGeometry(10, 34, 200, 22);
  workgroup->Mask = "l-d";
  workgroup->Workgroup = company;
  workgroup->SetText("2-3");
  ok &= PopupShot(dir, "workgroup-tree", workgroup, host);
  workgroup->WorkgroupType = TWBWorkgroupType::wbwtList;
  ok &= PopupShot(dir, "workgroup-list", workgroup, host);
  ok &= GridGallery(dir);
  return ok ? 0 : 1;
}
