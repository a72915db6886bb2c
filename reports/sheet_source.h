#pragma once
// A persistent spreadsheet as the spreadsheet-style report reads it: the few
// properties it prints. SheetSourceOf (sheet_source_adapter.h) reads a stored
// sheet through these; defaults are those of a saved sheet that lacks the key.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/core/interface.h"
#include "foundation/core/variant.h"

namespace korvane {

class ISheetSourceRow;
class ISheetSource;

class ISheetSourceColumn : public virtual IInterface {
 public:
  ~ISheetSourceColumn() override = default;
  /// Heading lines separated by tab characters.
  virtual std::string RawCaption() = 0;
  virtual std::int32_t Width() = 0;     // sheet units, default 50
  virtual std::int32_t HAlign() = 0;    // 0 left, 1 centre, 2 right
  virtual std::int32_t GroupingAttribute() = 0;        // 2 not printed, 3 summed
  virtual std::int32_t GroupingSummaryDataType() = 0;  // the summary kind
};

class ISheetSourceCell : public virtual IInterface {
 public:
  ~ISheetSourceCell() override = default;
  /// Lines separated by tab characters.
  virtual std::string RawData() = 0;
  virtual std::string RenderData() = 0;
  virtual std::int32_t GroupingAttribute() = 0;  // 1 group caption, 2 group label, 3 summary value
  virtual std::int32_t GroupingSummaryDataType() = 0;
  virtual Variant Value() = 0;
  virtual std::int32_t TextColor() = 0;       // platform colour, 0 = none
  virtual std::int32_t BGColor() = 0;         // platform colour, $FFFFFF = none
  virtual std::int32_t TextAttributes() = 0;  // 1 = bold
  virtual std::int32_t BorderMask() = 0;      // border sides to remove
  virtual std::int32_t OverrideFontSize() = 0;
};

class ISheetSourceRow : public virtual IInterface {
 public:
  ~ISheetSourceRow() override = default;
  virtual std::int32_t CellCount() = 0;
  virtual std::shared_ptr<ISheetSourceCell> Cell(std::int32_t index) = 0;
  /// Bits: 1 the row starts a group, 2 a group summary follows, 4 headings repeat before it.
  virtual std::int32_t GroupingPosition() = 0;
  virtual bool ForceNewPage() = 0;
  /// The sheets nested under the row.
  virtual std::int32_t PersistentSpreadSheetCount() = 0;
  virtual std::shared_ptr<ISheetSource> PersistentSpreadSheet(std::int32_t index) = 0;
};

class ISheetSource : public virtual IInterface {
 public:
  ~ISheetSource() override = default;
  virtual std::string Name() = 0;
  virtual std::string Caption() = 0;
  virtual std::int32_t ColumnCount() = 0;
  virtual std::shared_ptr<ISheetSourceColumn> Column(std::int32_t index) = 0;
  virtual std::int32_t RowCount() = 0;
  virtual std::shared_ptr<ISheetSourceRow> Row(std::int32_t index) = 0;
  virtual std::shared_ptr<ISheetSourceRow> SummaryRow() = 0;
  virtual bool SummaryInHeader() = 0;      // default true
  virtual bool MakeSummaryRow() = 0;       // default true
  virtual bool RepeatHeader() = 0;         // default false
  virtual bool Landscape() = 0;            // default false
  virtual bool RepeatHeaderNewPage() = 0;  // default true
  virtual bool NewGroupNewPage() = 0;      // default false
  virtual bool CompressDuplicates() = 0;   // default true
  virtual bool EndingSpacer() = 0;         // default true
  virtual bool IncludeGrandTotals() = 0;   // default false
  virtual std::int32_t RepeatHeaderNewPageFrequency() = 0;  // default 1
  virtual std::int32_t HeaderHeight() = 0;                  // default 42
  virtual std::int32_t PaperSize() = 0;                     // default 0
  virtual std::int32_t HeaderFontSize() = 0;                // default 8
  virtual std::int32_t BodyFontSize() = 0;                  // default 8
  virtual std::int32_t HeaderShading() = 0;                 // default 60
  virtual std::int32_t SubHeaderShading() = 0;              // default 10
  virtual double ExtraMarginWidth() = 0;                    // default 0
};

}  // namespace korvane
