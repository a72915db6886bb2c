#pragma once
// Parts of RptFile::CReport shared by its source files.
#include <map>
#include <optional>

#include "foundation/imaging/image_codec.h"
#include "reports/report_canvas.h"
#include "reports/rpt_file.h"

namespace korvane::RptFile {

// Pictures decoded on first use; an unreadable one is remembered as empty.
struct CReport::PictureCache {
  struct Item {
    DibBitmap dib;
    TCanvasPicture picture;
  };
  std::map<int, std::optional<Item>> items;
};

}  // namespace korvane::RptFile
