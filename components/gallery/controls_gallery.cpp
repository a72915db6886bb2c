#include <QtGui/QStandardItemModel>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "components/controls/button_ex.h"
#include "components/controls/color_combo.h"
#include "components/controls/list_view.h"
#include "components/controls/panels.h"
#include "components/controls/up_down.h"
#include "components/gallery/layout_gallery.h"

namespace korvane::components {

namespace {

// Buddy buttons, grouped radio buttons, the up-down control, drop panels and the list view.
bool SmallControlsSheet(const QDir& dir) {
  QWidget sheet;
  sheet.setAutoFillBackground(true);
  sheet.resize(460, 330);
  auto label = [&](const char* text, int x, int y) { (new QLabel(text, &sheet))->move(x, y); };

  label("Buddy buttons", 10, 8);
  for (int i = 0; i < 2; ++i) {
    auto* edit = new QLineEdit(&sheet);
    edit->setObjectName(QString("edit%1").arg(i));
    edit->setGeometry(10, 28 + 28 * i, 150, 22);
    edit->setText(i == 0 ? "C:/logos/company.bmp" : "Harbour-Kitchen");
    auto* button = new TButtonEx(&sheet);
    button->setText("...");
    button->resize(22, 22);
    button->SetBuddy(edit);
  }
  auto* wrapped = new TButtonEx(&sheet);
  wrapped->setGeometry(10, 88, 170, 40);
  wrapped->setText("A long caption that wraps, left aligned");
  wrapped->SetWordWrap(true);
  wrapped->SetAlignment(TAlignment::taLeftJustify);

  label("Radio groups 1 and 2 (push-like)", 220, 8);
  const char* names[] = {"Daily", "Weekly", "Monthly", "Paper", "E-mail"};
  for (int i = 0; i < 5; ++i) {
    auto* radio = new TRadioButtonEx(&sheet);
    radio->setText(names[i]);
    radio->SetGroup(i < 3 ? 1 : 2);
    radio->setGeometry(i < 3 ? 220 : 330, 28 + 22 * (i < 3 ? i : i - 3), 100, 20);
    if (i == 1 || i == 4) radio->SetChecked(true);
    if (i >= 3) radio->SetPushLike(true);
  }

  label("Up-down", 220, 100);
  auto* count = new QLineEdit(&sheet);
  count->setGeometry(220, 120, 80, 22);
  auto* updown = new TUpDownEx(&sheet);
  updown->SetMax(30000);
  updown->SetAssociate(count);
  updown->SetPosition(12500);
  auto* drop = new TWBDropPanel(&sheet);
  drop->setGeometry(330, 120, 110, 22);
  drop->SetCaption("Drop panel");
  auto* left = new TWBDropPanel(&sheet);
  left->setGeometry(330, 148, 22, 22);
  left->SetStyle(wbdsLeft);
  auto* right = new TWBDropPanel(&sheet);
  right->setGeometry(356, 148, 22, 22);
  right->SetStyle(wbdsRight);

  label("List view sorted by Hours, descending", 10, 180);
  auto* list = new TWBListView(&sheet);
  list->setGeometry(10, 200, 440, 120);
  auto* model = new QStandardItemModel(0, 3, list);
  model->setHorizontalHeaderLabels({"Employee", "Department", "Hours"});
  const char* rows[][3] = {{"Avery Lindqvist", "Kitchen", "41.5"}, {"Noor Haddad", "Front desk", "38.0"},
                           {"Tomas Brenner", "Cleaning", "36.25"}};
  for (auto& r : rows) model->appendRow({new QStandardItem(r[0]), new QStandardItem(r[1]), new QStandardItem(r[2])});
  list->setModel(model);
  list->setColumnWidth(0, 160);
  list->setColumnWidth(1, 120);
  list->SetSortColumn(2);
  list->SetSortDirection(sdDescending);

  sheet.show();
  QApplication::processEvents();
  return SaveShot(sheet, dir, "small-controls");
}

bool OpenColourCombo(const QDir& dir) {
  QWidget host;
  host.resize(240, 60);
  auto* combo = new TWBColorCombo(&host);
  combo->setGeometry(10, 10, 200, 22);
  combo->SetValue(0x0000D7FF);  // Gold
  host.show();
  QApplication::processEvents();
  bool ok = SaveShot(host, dir, "colour-combo");
  combo->showPopup();
  QApplication::processEvents();
  QWidget* popup = combo->view()->window();
  ok &= SaveShot(*popup, dir, "colour-combo-open");
  combo->hidePopup();
  return ok;
}

}  // namespace

bool ControlSheets(const QDir& dir) {
  bool ok = SmallControlsSheet(dir);
  ok &= OpenColourCombo(dir);
  return ok;
}

}  // namespace korvane::components
