// The desktop controls on one sheet: bars, choices, panes, the tree view and
// the favorites bar, saved as PNG files.
#include <QtCore/QDir>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>
#include <cmath>
#include <cstdio>

#include "components/bars/menu_bar.h"
#include "components/bars/status_bar.h"
#include "components/choices/options_list.h"
#include "components/choices/radio_group.h"
#include "components/favorites/favorites_bar.h"
#include "components/favorites/favorites_editor.h"
#include "components/gallery/layout_gallery.h"
#include "components/panes/interval_graph.h"
#include "components/panes/splitter.h"
#include "components/tree/tree_view.h"

namespace korvane::components {


namespace {

// A small picture: a folder (yellow tab) or a page (white, folded corner).
QIcon Picture(bool folder) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(Qt::black);
  if (folder) {
    p.setBrush(QColor(240, 200, 80));
    p.drawRect(1, 4, 13, 9);
    p.drawRect(1, 2, 5, 2);
  } else {
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygon({QPoint(3, 1), QPoint(10, 1), QPoint(13, 4), QPoint(13, 14), QPoint(3, 14)}));
    p.drawLine(10, 1, 10, 4);
    p.drawLine(10, 4, 13, 4);
  }
  return QIcon(pixmap);
}

QWidget* Labelled(const QString& text, QWidget* control) {
  auto* box = new QWidget;
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(new QLabel(text));
  layout->addWidget(control, 1);
  return box;
}

}  // namespace

bool DesktopSheet(const QDir& dir) {
  QWidget sheet;
  sheet.setAutoFillBackground(true);
  sheet.resize(860, 620);
  auto* outer = new QVBoxLayout(&sheet);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  auto* menu = new QMenu(&sheet);
  for (const char* title : {"&File", "&Edit", "&View", "&Help"}) menu->addMenu(title)->addAction("Entry");
  auto* menuBar = new TWBMenuBar(&sheet);
  menuBar->SetMenu(menu);
  outer->addWidget(menuBar);

  auto* middle = new QHBoxLayout;
  outer->addLayout(middle, 1);
  auto* favorites = new TWBFavoritesBar;
  favorites->setFixedWidth(96);
  for (const char* caption : {"Daily", "Reports", "Setup"}) {
    TWBFavoritesGroup* group = favorites->Groups().Add();
    group->SetCaption(caption);
  }
  TWBFavoritesGroup* reports = favorites->Groups().Groups(1);
  for (const char* caption : {"Time cards", "Exceptions", "Hours by department"})
    reports->Items().Add()->SetCaption(caption);
  reports->Items().Items(0)->SetUserCaption("My time cards");
  favorites->SelectGroup(reports);
  middle->addWidget(favorites);
  auto* grid = new QGridLayout;
  middle->addLayout(grid, 1);

  auto* radio = new TWBRadioGroup;
  radio->SetCaption("&Rounding");
  radio->SetColumns(2);
  radio->SetItems({"None", "Quarter hour", "Tenth", "Half hour", "Hour"});
  radio->SetItemIndex(1);
  radio->setMinimumSize(220, 105);
  grid->addWidget(Labelled("Radio group", radio), 0, 0);

  auto* options = new TWbOptionsList;
  options->AddOption("&Fast", "");
  TWbOption* safe = options->AddOption("&Safe", "Checks every record before it is written and once more after.");
  options->AddOption("&Manual", "Asks before each step.");
  options->SetSelected(safe);
  options->setMinimumSize(240, 150);
  grid->addWidget(Labelled("Options list", options), 0, 1);

  auto* graph = new TWBIntervalGraph;
  graph->setFixedSize(200, 120);
  graph->SetLines(2);
  graph->OnGetLineColor = [](QObject*, int line, TColor& color) {
    if (line == 1) color = RGBColor(255, 255, 0);
  };
  grid->addWidget(Labelled("Interval graph", graph), 0, 2);

  auto* panes = new QWidget;
  panes->setMinimumSize(300, 140);
  auto* split = new QHBoxLayout(panes);
  split->setContentsMargins(0, 0, 0, 0);
  split->setSpacing(0);
  auto* left = new QLabel("left panel");
  left->setAutoFillBackground(true);
  left->setBackgroundRole(QPalette::Base);
  left->setFixedWidth(120);
  SetAlignment(left, TAlign::alLeft);
  auto* splitter = new TWBSplitter;
  splitter->SetBeveled(true);
  auto* right = new QLabel("client panel");
  right->setAutoFillBackground(true);
  right->setBackgroundRole(QPalette::Base);
  split->addWidget(left);
  split->addWidget(splitter);
  split->addWidget(right, 1);
  grid->addWidget(Labelled("Splitter", panes), 1, 0);

  auto* tree = new TWBTreeView;
  tree->setMinimumSize(240, 180);
  tree->Images = {Picture(true), Picture(false)};
  tree->Caption().SetHeight(20);
  tree->Caption().SetCaption("Departments");
  tree->Caption().SetImages(&tree->Images);
  tree->Caption().SetButton(true);
  tree->Caption().SetVisible(true);
  TWBTreeNodes& nodes = tree->Items();
  const char* const places[] = {"Harbour", "Hillside", "Airport"};
  const char* const units[] = {"Kitchen", "Front desk", "Cleaning"};
  TWBTreeNode* first = nullptr;
  for (const char* place : places) {
    TWBTreeNode* node = nodes.Add(nullptr, place);
    if (!first) first = node;
    for (const char* unit : units) {
      TWBTreeNode* child = nodes.AddChild(node, unit);
      child->SetImageIndex(1);
      child->SetSelectedIndex(1);
    }
  }
  first->SetStateBit(wbnsBold, true);
  grid->addWidget(Labelled("Tree view", tree), 1, 1, 1, 2);

  auto* status = new TWBStatusBar(&sheet);
  status->AddPanel()->SetText("Ready");
  status->Panel(0)->SetWidth(150);
  TWBStatusPanel* centred = status->AddPanel();
  centred->SetWidth(120);
  centred->SetText("12 records");
  centred->SetAlignment(TAlignment::taCenter);
  status->AddPanel()->SetText("NUM");
  outer->addWidget(status);

  sheet.show();
  QApplication::processEvents();
  first->Expand(false);
  tree->SetSelected(first->getFirstChild());
  for (int i = 0; i < 60; ++i) {
    graph->OnGetSample = [i](QObject*, int line, double& v) {
      v = line == 0 ? 50 + 40 * std::sin(i / 6.0) : 20 + (i % 10) * 3;
    };
    graph->OnTimer();
  }
  tree->EditText(first->getFirstChild()->getNextSibling());
  favorites->SetDropTarget(reports->Items().Items(1));
  favorites->ShowInsertBar(reports->Items().Items(2), TWBFavoritesInsertBarStyle::wbibsAbove);
  QApplication::processEvents();
  bool ok = SaveShot(sheet, dir, "desktop");

  TWBFavoritesBarEditor editor(favorites);
  TWBFavoritesBarEditorDialog* dialog = editor.Edit();
  dialog->View()->setCurrentItem(dialog->View()->topLevelItem(1)->child(1));
  QApplication::processEvents();
  ok &= SaveShot(*dialog, dir, "favorites-editor");
  dialog->close();
  return ok;
}

}  // namespace korvane::components
