// One 60-field property form laid out by the layout area and by nested form
// layouts in group boxes; prints the time of one full layout for each.
// Run offscreen: QT_QPA_PLATFORM=offscreen layout_bench
#include <QtWidgets/QApplication>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "components/base/application.h"
#include "components/layout/layout_area.h"

using namespace korvane::components;

namespace {

constexpr int kRounds = 400;

// Three groups of two groups of ten captioned fields: 60 fields, three groups deep.
void BuildArea(TWBLayoutArea& area) {
  int n = 0;
  for (int a = 0; a < 3; ++a) {
    auto* outer = new TWBLayoutGroup;
    outer->SetParent(area.Root());
    outer->SetCaption("Section " + std::to_string(a + 1));
    for (int b = 0; b < 2; ++b) {
      auto* middle = new TWBLayoutGroup;
      middle->SetParent(outer);
      middle->SetCaption("Part " + std::to_string(b + 1));
      auto* inner = new TWBLayoutGroup;
      inner->SetParent(middle);
      inner->SetCaption("Fields");
      for (int i = 0; i < 10; ++i) {
        auto* edit = new QLineEdit(area.Surface());
        area.AdoptControls();
        TWBLayoutCustomItem* item = area.FindControlItem(edit);
        item->SetParent(inner);
        item->SetCaption("Field number " + std::to_string(++n));
      }
    }
  }
}

void BuildForms(QWidget& top) {
  auto* column = new QVBoxLayout(&top);
  int n = 0;
  for (int a = 0; a < 3; ++a) {
    auto* outer = new QGroupBox(QString("Section %1").arg(a + 1));
    auto* outerBox = new QVBoxLayout(outer);
    for (int b = 0; b < 2; ++b) {
      auto* middle = new QGroupBox(QString("Part %1").arg(b + 1));
      auto* middleBox = new QVBoxLayout(middle);
      auto* inner = new QGroupBox("Fields");
      auto* form = new QFormLayout(inner);
      for (int i = 0; i < 10; ++i) form->addRow(QString("Field number %1").arg(++n), new QLineEdit);
      middleBox->addWidget(inner);
      outerBox->addWidget(middle);
    }
    column->addWidget(outer);
  }
}

// Microseconds per full layout: the window is resized by one pixel each round.
double Time(QWidget& window) {
  window.resize(420, 900);
  window.show();
  QApplication::processEvents();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRounds; ++i) {
    window.resize(420 + (i & 1), 900);
    QApplication::sendPostedEvents();
  }
  const auto spent = std::chrono::steady_clock::now() - start;
  return std::chrono::duration<double, std::micro>(spent).count() / kRounds;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  auto app = CreateApplication(argc, argv);
  ApplyClassicLook();

  QWidget areaWindow;
  auto* box = new QVBoxLayout(&areaWindow);
  box->setContentsMargins(0, 0, 0, 0);
  auto* area = new TWBLayoutArea(&areaWindow);
  box->addWidget(area);
  BuildArea(*area);
  const double areaTime = Time(areaWindow);

  // The tree alone: one positioning pass, no window resize around it.
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRounds; ++i) area->AlignControls();
  const double treeTime =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / kRounds;

  QWidget formWindow;
  BuildForms(formWindow);
  const double formTime = Time(formWindow);

  std::printf("layout area, 60 fields 3 groups deep: %.1f us per resize layout, %.1f us per tree pass\n", areaTime,
              treeTime);
  std::printf("nested form layouts, same fields:     %.1f us per resize layout\n", formTime);
  std::printf("ratio area / form layouts: %.2f\n", areaTime / formTime);
  return 0;
}
