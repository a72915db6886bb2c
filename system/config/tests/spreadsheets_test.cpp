// Persistent spreadsheets beyond their plain entries: the cell's typed value,
// rows filled cell by cell, sub-sheets of rows, sorting and text rendering.
#include <string>
#include <vector>

#include "foundation/core/exception.h"
#include "foundation/core/variant.h"
#include "system/config/spreadsheet_flatten.h"
#include "system/config/spreadsheets_intf.h"
#include "system/config/tests/config_test_support.h"

namespace korvane {
namespace {

using config::BagPtr;
using testing::Make;
using testing::Stored;

using Cell = std::shared_ptr<IQelSpreadSheetCell>;
using Row = std::shared_ptr<IQelSpreadSheetRow>;
using Sheet = std::shared_ptr<IQelPersistentSpreadSheet>;

Sheet NewSheet(const BagPtr& bag = nullptr) { return Make<IQelPersistentSpreadSheet>(GetQelPersistentSpreadSheetObj, bag); }
Row NewRow(const BagPtr& bag = nullptr) { return Make<IQelSpreadSheetRow>(GetQelSpreadSheetRowObj, bag); }

std::string CellText(IQelSpreadSheetRow& row, std::int32_t index) {
  Cell cell;
  row.GetCells()->GetItem(index, cell);
  return cell->GetRenderData();
}

// A sheet of one column per caption and one row per key in column 0.
Sheet SheetOf(const std::vector<std::string>& captions, const std::vector<std::string>& keys) {
  auto sheet = NewSheet();
  for (const auto& c : captions) sheet->AddColumn(60, c, 0, 0, "");
  for (const auto& k : keys) {
    Row row;
    sheet->AddRow(row);
    Cell cell;
    sheet->SetLastRowCell(0, k, "", cell);
  }
  return sheet;
}

std::string Order(IQelPersistentSpreadSheet& sheet) {
  std::string out;
  Row row;
  for (std::int32_t i = 0; i < sheet.GetRows()->GetCount(); ++i) {
    sheet.GetRows()->GetItem(i, row);
    out += CellText(*row, 0);
  }
  return out;
}

TEST(SpreadSheetCells, TypedValuesSurviveStoringAsTheirOwnKind) {
  struct Case {
    Variant value;
    Variant loaded;
  };
  const std::vector<Case> cases = {
      {Variant(std::int32_t{7}), Variant(std::int32_t{7})},
      {Variant(std::int16_t{-3}), Variant(std::int32_t{-3})},
      {Variant(1.5f), Variant(1.5f)},
      {Variant(41000.25), Variant(41000.25)},
      {Variant::FromDate(41000.75), Variant(41000.75)},  // a date comes back a plain double
      {Variant(true), Variant(true)},
      {Variant("text"), Variant("0")},  // only its type code is kept
      {Variant(), Variant("0")},
  };
  for (const auto& c : cases) {
    auto cell = Make<IQelSpreadSheetCell>(GetQelSpreadSheetCellObj);
    cell->SetValue(c.value);
    EXPECT_EQ(cell->GetValue(), c.value);
    const BagPtr bag = Stored(*cell);
    EXPECT_EQ(testing::Dword(bag, "VariantType"), static_cast<std::int32_t>(c.value.Type()));
    EXPECT_EQ(Make<IQelSpreadSheetCell>(GetQelSpreadSheetCellObj, bag)->GetValue(), c.loaded)
        << VarTypeName(c.value.Type());
  }
}

TEST(SpreadSheetCells, RenderTextAlsoSetsTheRawText) {
  auto cell = Make<IQelSpreadSheetCell>(GetQelSpreadSheetCellObj);
  cell->SetRenderData("shown");
  EXPECT_EQ(cell->GetRawData(), "shown");
  cell->SetRawData("raw");
  EXPECT_EQ(cell->GetRenderData(), "shown");
  std::shared_ptr<IQelSpreadSheetColumn> column;
  NewSheet()->AddColumnEx(50, "Old", 0, 0, "", 1, column);
  column->SetCaption("Total");
  EXPECT_EQ(column->GetRawCaption(), "Total");
}

TEST(SpreadSheetRows, CellsAreAddedUpToAnIndexAndTypedSettersStoreTheirKinds) {
  auto row = NewRow();
  Cell cell;
  row->FillCellsUpTo(0, "first", cell);
  row->CellUpTo(3, "-", cell);
  ASSERT_EQ(row->GetCells()->GetCount(), 4);
  EXPECT_EQ(CellText(*row, 0), "first");
  EXPECT_EQ(cell->GetRenderData(), "-");
  EXPECT_EQ(cell->GetRawData(), "");

  row->SetFieldAsDate(5, "d", 41000.75, cell);
  EXPECT_EQ(row->GetCells()->GetCount(), 6);
  EXPECT_EQ(cell->GetValue(), Variant(41000.0));
  EXPECT_EQ(cell->GetDataType(), 3);
  row->SetFieldAsTime(5, "t", 41000.75, cell);
  EXPECT_EQ(cell->GetValue(), Variant(0.75));
  EXPECT_EQ(cell->GetDataType(), 4);
  row->SetFieldAsHours(1, "h", std::int32_t{90}, cell);
  EXPECT_EQ(cell->GetValue(), Variant(std::int32_t{90}));
  EXPECT_EQ(cell->GetDataType(), 2);
  row->SetFieldAsHours(1, "h", 1.5, cell);
  EXPECT_EQ(cell->GetValue(), Variant(1.5));
  EXPECT_EQ(cell->GetDataType(), 11);
  EXPECT_EQ(cell->GetRawData(), "h");
}

TEST(SpreadSheetRows, AnIndexBeforeTheFirstCellRaises) {
  auto row = NewRow();
  Cell cell;
  try {
    row->CellUpTo(-1, "", cell);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()).rfind("CellUpTo [", 0), 0u) << e.what();
  }
  EXPECT_THROW(row->SetFieldAsDollars(-2, "", 1, cell), Exception);
  auto rows = NewSheet()->GetRows();
  Row added;
  EXPECT_THROW(rows->AddNewWithCells(0, "", added), ERangeError);
  rows->AddNewWithCells(4, "", added);
  EXPECT_EQ(added->GetCells()->GetCount(), 4);
}

TEST(SpreadSheetRows, SubSheetsGoBothWaysOnlyForRowsThatRepresentSomething) {
  for (const std::int32_t type : {0, 1}) {
    auto row = NewRow();
    row->SetRepresentsType(type);
    row->SetRepresentID(0);
    std::shared_ptr<IQelPersistentSpreadSheet> added;
    row->GetPersistentSpreadSheets()->Add(NewSheet(), added);
    const BagPtr bag = Stored(*row);
    EXPECT_EQ(testing::TypeOf(bag, "PersistentSpreadSheets") != 0, type != 0);
    // A bag that holds sub-sheets of a row that represents nothing is not read.
    const BagPtr forced = Stored(*row);
    BagPtr sheets;
    row->GetPersistentSpreadSheets()->AsMultiValue(sheets);
    forced->WriteMultiValue("PersistentSpreadSheets", sheets);
    EXPECT_EQ(NewRow(forced)->GetPersistentSpreadSheets()->GetCount(), type != 0 ? 1 : 0);
  }
}

TEST(SpreadSheetRows, SheetsNestedInRowsLoadWithinTheDepthLimit) {
  // A sheet whose one row represents an employee and nests the sheet before.
  const auto wrap = [](const BagPtr& inner) {
    const auto list = [](const char* item, const BagPtr& held) {
      BagPtr bag = config::NewBag();
      bag->WriteDWORD("Count", 1);
      bag->WriteMultiValue(item, held);
      return bag;
    };
    BagPtr row = config::NewBag();
    row->WriteDWORD("RepresentsType", 1);
    row->WriteMultiValue("PersistentSpreadSheets", list("PersistentSpreadsheet0", inner));
    BagPtr sheet = config::NewBag();
    sheet->WriteMultiValue("Rows", list("Row0", row));
    return sheet;
  };
  BagPtr bag = config::NewBag();
  for (int depth = 0; depth < 10; ++depth) bag = wrap(bag);
  auto sheet = NewSheet(bag);
  Row row;
  sheet->GetRows()->GetItem(0, row);
  EXPECT_EQ(row->GetPersistentSpreadSheets()->GetCount(), 1);
  for (int depth = 0; depth < 30; ++depth) bag = wrap(bag);
  EXPECT_THROW(NewSheet(bag), Exception);
}

TEST(PersistentSpreadSheets, DefaultsOfAnEmptyBag) {
  auto sheet = NewSheet(config::NewBag());
  EXPECT_EQ(sheet->GetName(), "Spreadsheet");
  EXPECT_EQ(sheet->GetSortOnColumn(), -1);
  EXPECT_EQ(sheet->GetHeaderHeight(), 42);
  EXPECT_FLOAT_EQ(sheet->GetXMLSSShrinkRatio(), 0.6f);
  EXPECT_EQ(sheet->GetRows()->GetCount(), 0);
  ASSERT_NE(sheet->GetSummaryRow(), nullptr);
  ASSERT_NE(sheet->GetUserData(), nullptr);
  std::shared_ptr<IQelSpreadSheetColumn> column;
  sheet->AddColumnEx(10, "A", 0, 0, "", 7, column);
  sheet->AddColumn(10, "B", 0, 0, "");
  sheet->GetColumns()->GetItem(1, column);
  EXPECT_EQ(column->GetSourceFieldName(), "col1");
  EXPECT_EQ(column->GetDataType(), 1);
  Cell cell;
  sheet->SetLastRowCell(0, "x", "", cell);  // no rows: nothing happens
  EXPECT_EQ(cell, nullptr);
}

TEST(PersistentSpreadSheets, ColumnClicksSortStablyByBytes) {
  auto sheet = SheetOf({"K", "L", "M"}, {"b", "a", "c"});
  sheet->SetSortOnColumn(0);
  EXPECT_EQ(Order(*sheet), "cba");
  sheet->SetSortOnColumn(0);  // a second click inverts once
  EXPECT_EQ(Order(*sheet), "abc");
  sheet->SetSortOnColumn(0);
  EXPECT_EQ(Order(*sheet), "cba");

  sheet = SheetOf({"K"}, {"a", "B", "a", "c"});
  Row row;
  sheet->GetRows()->GetItem(0, row);
  Cell cell;
  row->CellUpTo(1, "first", cell);  // marks the first of the equal keys
  sheet->SetSortOnColumnEx(0, true);
  EXPECT_EQ(Order(*sheet), "Baac");
  sheet->GetRows()->GetItem(1, row);
  EXPECT_EQ(CellText(*row, 1), "first");
  sheet->SetSortOnColumnEx(-1, false);  // out of range: nothing changes
  EXPECT_EQ(sheet->GetSortOnColumn(), 0);

  sheet = SheetOf({"K", "L", "M"}, {"b", "a", "c"});
  sheet->SetSortOnColumn(7);
  EXPECT_EQ(sheet->GetSortOnColumn(), 7);
  EXPECT_EQ(Order(*sheet), "bac");
}

TEST(PersistentSpreadSheets, RendersExactTextInBothModes) {
  auto sheet = SheetOf({"A", "B"}, {"x,y", "say \"hi\""});
  Cell cell;
  Row row;
  sheet->GetRows()->GetItem(0, row);
  row->CellUpTo(1, "", cell);
  cell->SetRawData("z");
  sheet->SetMakeSummaryRow(false);
  std::string text;
  sheet->RenderAsSimpleCSV(1, text);
  EXPECT_EQ(text, "A,B\r\n\"x,y\",z\r\n\"say \"\"hi\"\"\"\r\n");
  sheet->RenderAsSimpleCSV(0, text);
  EXPECT_EQ(text, "A\tB\r\nx,y\tz\r\nsay \"hi\"\r\n");

  sheet->SetMakeSummaryRow(true);
  sheet->GetSummaryRow()->FillCellsUpTo(0, "sum", cell);
  sheet->RenderAsSimpleCSV(0, text);
  EXPECT_EQ(text, "A\tB\r\nsum\r\nx,y\tz\r\nsay \"hi\"\r\n");
  sheet->SetSummaryInHeader(false);
  sheet->RenderAsSimpleCSV(0, text);
  EXPECT_EQ(text, "A\tB\r\nx,y\tz\r\nsay \"hi\"\r\nsum\r\n");
  sheet->SetSummaryRow(nullptr);
  EXPECT_THROW(sheet->RenderAsSimpleCSV(0, text), Exception);
}

std::vector<std::int32_t> Widths(IQelPersistentSpreadSheet& sheet) {
  std::vector<std::int32_t> widths;
  std::shared_ptr<IQelSpreadSheetColumn> column;
  for (std::int32_t i = 0; i < sheet.GetColumns()->GetCount(); ++i) {
    sheet.GetColumns()->GetItem(i, column);
    widths.push_back(column->GetWidth());
  }
  return widths;
}

// A sub-sheet of one 40-wide column and one row per text, under the row.
Sheet AddSubSheet(IQelSpreadSheetRow& row, const std::vector<std::string>& texts, std::int32_t identifier = 0) {
  auto sub = SheetOf({"S"}, texts);
  std::shared_ptr<IQelSpreadSheetColumn> column;
  sub->GetColumns()->GetItem(0, column);
  column->SetWidth(40);
  sub->SetSubSheetIdentifier(identifier);
  Sheet added;
  row.GetPersistentSpreadSheets()->Add(sub, added);
  return sub;
}

TEST(PersistentSpreadSheets, FlatteningPutsSubSheetRowsBesideTheirRow) {
  auto source = SheetOf({"A", "Hidden"}, {"top"});
  source->SetXMLSSShrinkRatio(0.5f);
  std::shared_ptr<IQelSpreadSheetColumn> column;
  source->GetColumns()->GetItem(0, column);
  column->SetWidth(100);
  source->GetColumns()->GetItem(1, column);
  column->SetWidth(80);
  column->SetGroupingAttribute(2);
  Row row;
  source->GetRows()->GetItem(0, row);
  Cell cell;
  row->FillCellsUpTo(1, "dropped", cell);
  AddSubSheet(*row, {"s1", "s2"});
  AddSubSheet(*row, {"total"}, 1);  // group totals vanish

  Sheet flat;
  ReOrg3DPersistentSpreadSheet(flat, source);
  EXPECT_EQ(Widths(*flat), (std::vector<std::int32_t>{50, 20}));
  EXPECT_EQ(flat->GetHeaderHeight(), 21);
  ASSERT_EQ(flat->GetRows()->GetCount(), 2);
  flat->GetRows()->GetItem(0, row);
  ASSERT_EQ(row->GetCells()->GetCount(), 2);
  EXPECT_EQ(CellText(*row, 0), "top");
  EXPECT_EQ(CellText(*row, 1), "s1");
  flat->GetRows()->GetItem(1, row);
  ASSERT_EQ(row->GetCells()->GetCount(), 2);
  EXPECT_EQ(CellText(*row, 0), "");
  EXPECT_EQ(CellText(*row, 1), "s2");
  row->GetCells()->GetItem(0, cell);
  EXPECT_EQ(cell->GetBorderMask(), 15);
  EXPECT_EQ(source->GetRows()->GetCount(), 1);  // the source keeps its rows
}

TEST(PersistentSpreadSheets, FlatteningScalesByWholeHundredthsAndToleratesNoColumns) {
  auto source = SheetOf({}, {});
  source->SetXMLSSShrinkRatio(0.7f);
  source->SetHeaderHeight(100);
  Row row;
  source->AddRow(row);
  AddSubSheet(*row, {"a", "b"});  // a second sub-sheet row under a sheet without columns
  Sheet flat;
  ReOrg3DPersistentSpreadSheet(flat, source);
  EXPECT_EQ(flat->GetHeaderHeight(), 69);
  EXPECT_EQ(Widths(*flat), (std::vector<std::int32_t>{27}));  // 69 * 40 / 100
  EXPECT_EQ(flat->GetRows()->GetCount(), 2);
  try {
    ReOrg3DPersistentSpreadSheet(flat, nullptr);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "ReOrg3DPersistentSpreadSheet [no source sheet]");
  }
}

}  // namespace
}  // namespace korvane
