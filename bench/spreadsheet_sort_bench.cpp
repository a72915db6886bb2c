// Sorting a sheet of 10,000 rows by a column click (ReSort: keys read through
// the row and cell objects, a stable sort, the rows put back) against
// std::stable_sort of the same keys already extracted; prints both and the ratio.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "system/config/spreadsheets_intf.h"

namespace {

constexpr int kRows = 10000;
constexpr int kRounds = 20;

std::vector<std::string> Keys() {
  std::mt19937 random(7);
  std::vector<std::string> keys;
  for (int i = 0; i < kRows; ++i) keys.push_back("employee " + std::to_string(random() % 5000));
  return keys;
}

template <typename Body>
double Milliseconds(Body&& body) {
  const auto start = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  using namespace korvane;
  const auto keys = Keys();
  double sheetTime = 0, plainTime = 0;
  for (int round = 0; round < kRounds; ++round) {
    std::shared_ptr<IQelPersistentSpreadSheet> sheet;
    GetQelPersistentSpreadSheetObj(sheet, nullptr);
    sheet->AddColumn(50, "Name", 0, 0, "");
    for (const auto& key : keys) {
      std::shared_ptr<IQelSpreadSheetRow> row;
      sheet->AddRow(row);
      std::shared_ptr<IQelSpreadSheetCell> cell;
      row->FillCellsUpTo(0, key, cell);
    }
    sheetTime += Milliseconds([&] { sheet->SetSortOnColumnEx(0, round % 2 == 0); });

    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const bool ascending = round % 2 == 0;
    plainTime += Milliseconds([&] {
      std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return ascending ? keys[a] < keys[b] : keys[b] < keys[a];
      });
    });
  }
  std::printf("ReSort of %d rows: %.3f ms; std::stable_sort of the extracted keys: %.3f ms; ratio %.2f\n", kRows,
              sheetTime / kRounds, plainTime / kRounds, sheetTime / plainTime);
  return 0;
}
