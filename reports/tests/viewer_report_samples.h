#pragma once
// A composed viewer report that exercises every renderer: two fonts, a title,
// a footer, group tables with borders, shading, alignments and colours, a
// table kept together and a table that starts a new page.
#include <string>

#include "reports/viewer_report.h"

namespace korvane::testing {

inline void ComposeSampleReport(VqViewerReport::CReport& report, int groups = 3) {
  using namespace VqViewerReport;
  const int serif = report.AddFont("Times New Roman", 0, 1, 2);
  const int sans = report.AddFont("Arial", 0, 2, 2);
  report.AddTitle("Weekly Attendance <Summary> & Totals", sans, 14);
  report.AddFooter("Korvane sample report", "Page %pn of %pt", sans, 8);
  for (int g = 0; g < groups; ++g) {
    auto table = report.NewGroupTable(true, g == 1, 0.25, 0.05, g == groups - 1);
    CRowEntry* heading = table->AddRow(0);
    const char* names[] = {"Employee", "Department", "Hours", "Status"};
    const double widths[] = {2.0, 2.0, 1.0, 1.5};
    for (int c = 0; c < 4; ++c) {
      CColEntry* cell = heading->AddCell(names[c], widths[c]);
      cell->SetFontIndex(sans);
      cell->SetFontSize(10);
      cell->SetStyle(kStyleBold);
      cell->SetBorders(kBorderBox);
      cell->SetBorderStyle(1);
      cell->SetShading(20);
      cell->SetHorzAlignment(c == 2 ? kAlignRight : kAlignLeft);
    }
    const char* rows[][4] = {{"Ana Álvarez", "Shipping", "38.50", "On time"},
                             {"Bob {Brace} \\ Smith", "Receiving", "41.25", "Late"},
                             {"Zoë Chen", "Assembly €", "40.00", "Absent"}};
    for (const auto& values : rows) {
      CRowEntry* row = table->AddRow(0);
      for (int c = 0; c < 4; ++c) {
        CColEntry* cell = row->AddCell(values[c], widths[c]);
        cell->SetFontIndex(c == 0 ? serif : sans);
        cell->SetFontSize(10);
        cell->SetBorders(kBorderBottom);
        cell->SetBorderStyle(1);
        cell->SetHorzAlignment(c == 2 ? kAlignRight : c == 3 ? kAlignCentre : kAlignLeft);
        cell->SetVertAlignment(kAlignMiddle);
        if (c == 3 && std::string(values[3]) == "Late") cell->SetTextColour(0x0000FF);  // red
        if (c == 3 && std::string(values[3]) == "Absent") cell->BackColour = 0xCCFFFF;  // light yellow
      }
    }
    report.AddGroup(table);
  }
}

}  // namespace korvane::testing
