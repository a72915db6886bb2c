#include "components/gallery/layout_gallery.h"

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>
#include <cstdio>

#include "components/layout/edge.h"
#include "components/layout/layout_area.h"

namespace korvane::components {

namespace {

template <typename W>
W* Control(TWBLayoutArea& area, TWBLayoutContainer* parent, const char* caption, int width = 120, int height = 21,
           bool fixedHeight = false) {
  auto* w = new W(area.Surface());
  w->resize(width, height);
  if (fixedHeight) w->setSizePolicy(w->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
  area.AdoptControls();
  TWBLayoutCustomItem* item = area.FindControlItem(w);
  item->SetParent(parent);
  item->SetCaption(caption);
  return w;
}

TWBLayoutGroup* Group(TWBLayoutContainer* parent, const char* caption, TWBLayoutDirection direction = wbldVertical,
                      bool border = true) {
  auto* g = new TWBLayoutGroup;
  g->SetParent(parent);
  g->SetCaption(caption);
  g->SetLayoutDirection(direction);
  g->SetShowBorder(border);
  return g;
}

// An employee property page: nested groups, captions beside and above, a disabled group.
void BuildForm(TWBLayoutArea& area) {
  TWBLayoutGroup* root = area.Root();
  TWBLayoutGroup* person = Group(root, "&Employee");
  Control<QLineEdit>(area, person, "&Name", 180)->setText("Avery Lindqvist");
  Control<QLineEdit>(area, person, "Badge")->setText("004512");
  TWBLayoutGroup* schedule = Group(person, "Schedule");
  TWBLayoutGroup* row = Group(schedule, "", wbldHorizontal, false);
  Control<QLineEdit>(area, row, "From", 60)->setText("8:00 AM");
  Control<QLineEdit>(area, row, "To", 60)->setText("4:30 PM");
  auto* check = Control<QCheckBox>(area, schedule, "");
  check->setText("Rotating shifts");
  auto* combo = Control<QComboBox>(area, schedule, "Pattern", 140, 22, true);
  combo->addItem("Five-day week");

  TWBLayoutGroup* notes = Group(root, "Notes");
  notes->CaptionOptions().SetLayout(wblclTop);
  auto* memo = Control<QPlainTextEdit>(area, notes, "Remarks for the supervisor", 200, 48, true);
  memo->setPlainText("Prefers the early shift.");

  TWBLayoutGroup* pay = Group(root, "Payroll (locked)");
  Control<QLineEdit>(area, pay, "Pay class")->setText("Hourly");
  Control<QLineEdit>(area, pay, "Rate")->setText("18.25");
  pay->SetEnabled(false);

  TWBLayoutGroup* buttons = Group(root, "", wbldHorizontal, false);
  buttons->SetHorizontalAlign(wblhaRight);
  Control<QPushButton>(area, buttons, "", 75, 25)->setText("OK");
  Control<QPushButton>(area, buttons, "", 75, 25)->setText("Cancel");
}

bool FormInLook(const QDir& dir, TWBLayoutStyle style, const char* name) {
  QWidget form;
  form.setObjectName("PropertyForm");
  form.resize(340, 430);
  auto* box = new QVBoxLayout(&form);
  box->setContentsMargins(0, 0, 0, 0);
  auto* edge = new TWBEdge(&form);
  edge->SetOuter(wbetNone);
  edge->SetInner(wbetNone);
  for (int i = 0; i < 4; ++i) edge->SetSpace(i, 6);
  box->addWidget(edge);
  auto* inner = new QVBoxLayout(edge);
  inner->setContentsMargins(0, 0, 0, 0);
  auto* area = new TWBLayoutArea(edge);
  inner->addWidget(area);
  area->Style().SetStyle(style);
  BuildForm(*area);
  form.show();
  QApplication::processEvents();
  return SaveShot(form, dir, QString("layout-") + name);
}

bool EdgeSheet(const QDir& dir) {
  QWidget sheet;
  sheet.setAutoFillBackground(true);
  sheet.resize(420, 190);
  struct Look {
    const char* text;
    TWBEdgeType outer, inner;
    TWBSides sides;
    bool fill;
  };
  const Look looks[] = {
      {"sunken/raised, all", wbetSunken, wbetRaised, wbsAll, true},
      {"raised/raised", wbetRaised, wbetRaised, wbsAll, true},
      {"sunken only", wbetSunken, wbetNone, wbsAll, true},
      {"bottom line", wbetSunken, wbetRaised, wbsBottom, false},
      {"spaces 6, no edge", wbetNone, wbetNone, wbsAll, false},
      {"no sides", wbetSunken, wbetRaised, 0, true},
  };
  int i = 0;
  for (const Look& l : looks) {
    auto* edge = new TWBEdge(&sheet);
    edge->setGeometry(10 + (i % 3) * 135, 10 + (i / 3) * 60, 125, 50);
    edge->SetOuter(l.outer);
    edge->SetInner(l.inner);
    edge->SetSides(l.sides);
    edge->SetFill(l.fill);
    if (l.outer == wbetNone)
      for (int s = 0; s < 4; ++s) edge->SetSpace(s, 6);
    auto* label = new QLabel(l.text, edge);
    auto* box = new QVBoxLayout(edge);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(label);
    if (l.outer == wbetNone) label->setAutoFillBackground(true);
    ++i;
  }
  auto* separator = new TWBGraphicEdge(&sheet);
  separator->SetSides(wbsTop);
  separator->setGeometry(10, 140, 400, 2);
  auto* painted = new TWBGraphicEdge(&sheet);
  painted->setGeometry(10, 150, 125, 30);
  painted->OnPaint = [](TWBGraphicEdge* e, QPainter& p) {
    p.drawText(QRect(0, 0, e->width(), e->height()), Qt::AlignCenter, "OnPaint");
  };
  sheet.show();
  QApplication::processEvents();
  return SaveShot(sheet, dir, "edges");
}

}  // namespace

bool LayoutSheets(const QDir& dir) {
  bool ok = true;
  const std::pair<TWBLayoutStyle, const char*> looks[] = {
      {wblsStandard, "standard"}, {wblsTight, "tight"}, {wblsOffice, "office"}, {wblsPanel, "panel"}, {wblsSmooth, "smooth"}};
  for (auto [style, name] : looks) ok &= FormInLook(dir, style, name);
  ok &= EdgeSheet(dir);
  return ok;
}

}  // namespace korvane::components
