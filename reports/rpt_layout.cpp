// Pagination and drawing of an opened report file.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "foundation/imaging/image_codec.h"
#include "foundation/core/trace.h"
#include "reports/bar_codes.h"
#include "reports/report_canvas.h"
#include "reports/report_support.h"
#include "reports/rpt_file.h"
#include "reports/rpt_file_internal.h"

namespace korvane::RptFile {

namespace {

// Device lengths are kept far below the int range whatever a file says.
constexpr int kMaxDevice = 1 << 24;
constexpr TColour kWhite = 0xFFFFFF;
// Pictures are measured at 96 dots per inch.
constexpr int kPictureDpi = 96;
// Largest picture decoded for drawing, in pixels.
constexpr std::int64_t kMaxPicturePixels = 64ll << 20;

int Clamp(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::lround(std::clamp(v, -double(kMaxDevice), double(kMaxDevice))));
}

int ToDevice(double inches, int res) { return Clamp(inches * res); }

// A length in inches cut to whole hundredths (with room for the float's own error).
double Hundredths(float v) {
  if (!std::isfinite(v)) return 0;
  const double d = static_cast<double>(v) * 100;
  return (d >= 0 ? std::floor(d + 1e-3) : std::ceil(d - 1e-3)) / 100;
}

// A fraction of the row height; nonsense values count as none.
double Fraction(float v) { return std::isfinite(v) && v > 0 ? std::min<double>(v, 10) : 0; }

// Line width class w in bits 4 to 7: (w + 1) / 288 inch.
int BorderWidth(const TCellRecord& cell, int res) { return Clamp((((cell.BorderStyle >> 4) & 0xF) + 1) * res / 288.0); }

int PointSizeOf(const TTextFormat& f) { return std::clamp<int>(f.PointSize, 0, 1000); }

bool IsText(const TReportEntry& e) { return e.Type() <= kEntryGroupEnd; }

std::string SubstitutePageFields(std::string_view text, int pageNumber, int pageCount) {
  std::string out(text);
  if (auto at = out.find("%pn"); at != std::string::npos) out.replace(at, 3, std::to_string(pageNumber));
  if (auto at = out.find("%pt"); at != std::string::npos) out.replace(at, 3, std::to_string(pageCount));
  return out;
}

}  // namespace

bool CReport::Marginate(const TPageSetup& setup, TPageSetup& body) const {
  body = setup;
  const int top = std::max(ToDevice(layout_.Top, setup.VertRes), setup.MinTop);
  const int left = std::max(ToDevice(layout_.Left, setup.HorzRes), setup.MinLeft);
  const int right = std::max(ToDevice(layout_.Right, setup.HorzRes), setup.MinRight);
  const int bottom = std::max(ToDevice(layout_.Bottom, setup.VertRes), setup.MinBottom);
  body.Body = {left, top, setup.PageWidth - right, setup.PageHeight - bottom};
  return setup.HorzRes > 0 && setup.VertRes > 0 && body.Body.Width() > 0 && body.Body.Height() > 0;
}

// ---- Rows --------------------------------------------------------------------

// The entry after the row that starts at first: the next entry with mark 1 or
// 2 outside a subsection, or end.
int CReport::RowEnd(TSection section, int first, int end) const {
  const auto& entries = entries_[static_cast<int>(section)];
  const auto& subEnd = subEnd_[static_cast<int>(section)];
  int i = first;
  while (i < end) {
    i = MarkKind(cells_[entries[i].Cell()].Mark) == kMarkSubStart ? std::min(subEnd[i], end) + 1 : i + 1;
    if (i < end) {
      const int mark = MarkKind(cells_[entries[i].Cell()].Mark);
      if (mark == kMarkRow || mark == kMarkPageRow) return i;
    }
  }
  return end;
}

int CReport::RowHeight(TSection section, int entry, const TPageSetup& setup) const {
  const TReportEntry& e = entries_[static_cast<int>(section)][entry];
  const TCellRecord& cell = cells_[e.Cell()];
  const double explicitHeight = Hundredths(cell.RowHeight);
  if (explicitHeight > 0) return ToDevice(explicitHeight, setup.VertRes);
  if (!IsText(e)) return 1;
  const int border = BorderWidth(cell, setup.VertRes);
  return Clamp(1.2 * PointSizeOf(TextFormatOf(cell)) * setup.VertRes / 72.0) + ((cell.BorderSides & 1) ? border : 0) +
         ((cell.BorderSides & 2) ? border : 0);
}

bool CReport::PictureSize(int number, int& width, int& height) const {
  const TCanvasPicture* picture = Picture(number, false);
  if (!picture) return false;
  width = picture->Width;
  height = picture->Height;
  return true;
}

int CReport::RowHeightOf(const TPageSetup& setup, TSection section, int first, int end) const {
  const auto& entries = entries_[static_cast<int>(section)];
  const auto& subEnd = subEnd_[static_cast<int>(section)];
  int height = RowHeight(section, first, setup);
  for (int i = first; i < end;) {
    const TReportEntry& e = entries[i];
    const TCellRecord& cell = cells_[e.Cell()];
    if (MarkKind(cell.Mark) == kMarkSubStart) {
      // The row takes the height of the subsection inside the cell before it.
      const int outer = i > first ? i - 1 : i;
      const TCellRecord& holder = cells_[entries[outer].Cell()];
      const TTextFormat format = TextFormatOf(holder);
      const double insets = IsText(entries[outer]) ? Fraction(format.TopInset) + Fraction(format.BottomInset) : 0;
      const int stop = std::min(subEnd[i], end);
      const int inner = RangeHeight(setup, section, i + 1, stop);
      const int border = BorderWidth(holder, setup.VertRes);
      const int borders = ((holder.BorderSides & 1) ? border : 0) + ((holder.BorderSides & 2) ? border : 0);
      const int own = RowHeight(section, outer, setup);
      height = std::max({height, Clamp(own * (1 + insets)), Clamp((double(inner) + borders) * (1 + insets))});
      i = stop + 1;
      continue;
    }
    if (e.Type() == kEntryPicture) {
      int w = 0, h = 0;
      const TPictureInfo info = PictureInfoOf(cell);
      if ((info.Flags & kPictureOwnSize) && PictureSize(e.Data, w, h)) {
        height = std::max(height, Clamp(double(h) * setup.VertRes / kPictureDpi));
      } else {
        const double rowHeight = Hundredths(cell.RowHeight);
        height = std::max(height, rowHeight > 0 ? ToDevice(rowHeight, setup.VertRes) : 1);
      }
    }
    ++i;
  }
  return height;
}

int CReport::RangeHeight(const TPageSetup& setup, TSection section, int first, int end) const {
  std::int64_t total = 0;
  for (int i = first; i < end;) {
    const int next = RowEnd(section, i, end);
    total = std::min<std::int64_t>(total + RowHeightOf(setup, section, i, next), kMaxDevice);
    i = next;
  }
  return static_cast<int>(total);
}

// ---- Pagination ----------------------------------------------------------------

bool CReport::PaginateRange(const TPageSetup& setup, TSection section, int first, int end, CPages& pages) const {
  pages.Setup = setup;
  pages.Ends = {-1};
  pages.Heights.clear();
  const std::int64_t body = setup.Body.Height();
  if (first >= end) {
    pages.Ends.push_back(-1);
    pages.Heights.push_back(0);
    pages.LastHeight = 0;
    return true;
  }
  const auto& entries = entries_[static_cast<int>(section)];
  struct Row {
    int first, end, height;
    bool keep, newPage;
  };
  std::vector<Row> rows;
  for (int i = first; i < end;) {
    const int next = RowEnd(section, i, end);
    const int mark = cells_[entries[i].Cell()].Mark;
    rows.push_back({i, next, RowHeightOf(setup, section, i, next), (mark & kMarkKeepWithPrevious) != 0,
                    MarkKind(mark) == kMarkPageRow});
    i = next;
  }
  std::size_t pageFirst = 0;    // first row of the open page
  std::size_t breakRow = 0;     // latest row the page may end before
  std::int64_t used = 0, usedAtBreak = 0;
  auto close = [&](std::size_t before, std::int64_t height) {
    pages.Ends.push_back(rows[before - 1].end - 1);
    pages.Heights.push_back(static_cast<int>(std::min<std::int64_t>(height, kMaxDevice)));
    pageFirst = before;
  };
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::int64_t h = rows[r].height;
    const bool pageHasRows = r > pageFirst;
    if (rows[r].newPage && pageHasRows) {
      close(r, used);
      used = 0;
    } else if (pageHasRows && used + h >= body) {
      const std::int64_t sinceBreak = used - usedAtBreak;
      if (rows[r].keep && breakRow > pageFirst && sinceBreak + h < body) {
        // The rows kept together move whole to the next page.
        close(breakRow, usedAtBreak);
        used = sinceBreak;
      } else {
        close(r, used);
        used = 0;
      }
    }
    // A row that does not fit even on an empty page stays alone on it.
    if (!rows[r].keep || r == pageFirst) {
      breakRow = r;
      usedAtBreak = used;
    }
    used += h;
  }
  close(rows.size(), used);
  pages.LastHeight = pages.Heights.back();
  return true;
}

bool CReport::Paginate(const TPageSetup& setup, CPages& pages) const {
  std::uint32_t flags = 0;
  if (!GetLayoutFlags(flags)) {
    DebugOut("CReport::Paginate: GetLayoutFlags failed.");
    return false;
  }
  TPageSetup body;
  if (!Marginate(setup, body)) {
    DebugOut("CReport::Paginate: Marginate failed.");
    return false;
  }
  auto header = std::make_unique<CPages>();
  auto footer = std::make_unique<CPages>();
  if (!PaginateRange(body, TSection::Header, 0, static_cast<int>(Entries(TSection::Header).size()), *header)) {
    DebugOut("CReport::Paginate: PaginateRange(SECTION_HEADER) failed.");
    return false;
  }
  if (!PaginateRange(body, TSection::Footer, 0, static_cast<int>(Entries(TSection::Footer).size()), *footer)) {
    DebugOut("CReport::Paginate: PaginateRange(SECTION_FOOTER) failed.");
    return false;
  }
  TPageSetup rest = body;
  if (!(flags & kLayoutNoHeader)) rest.Body.Top += header->Heights.front();
  if (!(flags & kLayoutNoFooter)) rest.Body.Bottom -= footer->Heights.front();
  if (!PaginateRange(rest, TSection::Body, 0, static_cast<int>(Entries(TSection::Body).size()), pages)) {
    DebugOut("CReport::Paginate: PaginateRange(SECTION_BODY) failed.");
    return false;
  }
  pages.Header = std::move(header);
  pages.Footer = std::move(footer);
  return true;
}

// ---- Pictures ------------------------------------------------------------------

const TCanvasPicture* CReport::Picture(int number, bool withJpeg) const {
  if (number < 1 || static_cast<std::size_t>(number) > pictures_.size()) return nullptr;
  auto [it, added] = pictureCache_->items.try_emplace(number);
  if (added) {
    const auto [offset, size] = pictures_[number - 1];
    PictureCache::Item item;
    BitmapInfoHeader header;
    std::uint32_t headerSize = 0, imageSize = 0;
    if (ReadImageStreamToDib(image_.subspan(offset, size), 24, 0, item.dib, 0) == 1 &&
        DecodeBitmapInfoHeader(item.dib, header) && GetDibSizes(item.dib, headerSize, imageSize) &&
        header.biBitCount == 24 && header.biWidth > 0 && header.biHeight != 0 &&
        std::int64_t{header.biWidth} * std::abs(std::int64_t{header.biHeight}) <= kMaxPicturePixels) {
      TCanvasPicture& p = item.picture;
      p.Id = number;
      p.Width = header.biWidth;
      p.Height = std::abs(header.biHeight);
      const std::size_t stride = (static_cast<std::size_t>(p.Width) * 3 + 3) / 4 * 4;
      if (headerSize + stride * p.Height <= item.dib.size()) {
        p.Pixels.resize(static_cast<std::size_t>(p.Width) * p.Height * 3);
        for (int y = 0; y < p.Height; ++y) {
          const int sourceRow = header.biHeight > 0 ? p.Height - 1 - y : y;
          const std::uint8_t* src = item.dib.data() + headerSize + stride * sourceRow;
          std::uint8_t* dst = p.Pixels.data() + static_cast<std::size_t>(y) * p.Width * 3;
          for (int x = 0; x < p.Width; ++x) {  // the bitmap holds blue, green, red
            dst[3 * x] = src[3 * x + 2];
            dst[3 * x + 1] = src[3 * x + 1];
            dst[3 * x + 2] = src[3 * x];
          }
        }
        it->second = std::move(item);
      }
    }
  }
  if (!it->second) return nullptr;
  PictureCache::Item& item = *it->second;
  if (withJpeg && item.picture.Jpeg.empty()) {
    TImageWriteOptions jpeg;
    jpeg.format = 0;
    jpeg.firstOption = 75;
    const std::uint32_t size = WriteDibToImageBuffer(item.dib, jpeg, {});
    if (size > 0) {
      item.picture.Jpeg.resize(size);
      if (WriteDibToImageBuffer(item.dib, jpeg, item.picture.Jpeg) != size) item.picture.Jpeg.clear();
    }
  }
  return &item.picture;
}

// ---- Drawing ---------------------------------------------------------------------

void CReport::DrawCell(ICanvas& canvas, const TPageSetup& setup, TSection section, int entry, const TRect& rect,
                       int rowHeight, int pageNumber, int pageCount, bool pageFields) const {
  const TReportEntry& e = entries_[static_cast<int>(section)][entry];
  const TCellRecord& cell = cells_[e.Cell()];
  const int border = BorderWidth(cell, setup.HorzRes);
  TRect content = rect;
  if (cell.BorderSides & 1) content.Top += border;
  if (cell.BorderSides & 2) content.Bottom -= border;
  if (cell.BorderSides & 4) content.Left += border;
  if (cell.BorderSides & 8) content.Right -= border;

  const TColour back = static_cast<TColour>(cell.BackColour) & kWhite;
  const TColour fill = cell.Shading > 0 ? ShadeColour(back, cell.Shading) : back;
  if (fill != kWhite) canvas.FillRect(rect, fill);
  const TColour borderColour = static_cast<TColour>(cell.BorderColour) & kWhite;
  if (cell.BorderSides & 1) canvas.FillRect({rect.Left, rect.Top, rect.Right, rect.Top + border}, borderColour);
  if (cell.BorderSides & 2) canvas.FillRect({rect.Left, rect.Bottom - border, rect.Right, rect.Bottom}, borderColour);
  if (cell.BorderSides & 4) canvas.FillRect({rect.Left, rect.Top, rect.Left + border, rect.Bottom}, borderColour);
  if (cell.BorderSides & 8) canvas.FillRect({rect.Right - border, rect.Top, rect.Right, rect.Bottom}, borderColour);

  const int gap = std::max(0, ToDevice(Hundredths(cell.CellGap), setup.HorzRes));
  if (e.Type() == kEntryPicture) {
    const TCanvasPicture* picture = Picture(e.Data, true);
    if (!picture) return;  // an unreadable picture draws nothing
    const TPictureInfo info = PictureInfoOf(cell);
    const int pw = Clamp(double(picture->Width) * setup.HorzRes / kPictureDpi);
    const int ph = Clamp(double(picture->Height) * setup.VertRes / kPictureDpi);
    const bool own = info.Flags & kPictureOwnSize;
    TRect dest{content.Left + gap, content.Top, content.Left + gap + pw, content.Top + ph};
    if (!own && (info.Flags & kPictureFit) == kPictureFit && pw > 0 && ph > 0) {
      const double scale = std::min(double(content.Width() - 2 * gap) / pw, double(content.Height()) / ph);
      dest.Right = dest.Left + std::max(0, Clamp(pw * scale));
      dest.Bottom = dest.Top + std::max(0, Clamp(ph * scale));
    } else if (!own) {
      if (info.Flags & kPictureStretchWidth) dest.Right = content.Right - gap;
      if (info.Flags & kPictureStretchHeight) dest.Bottom = content.Bottom;
    }
    if (!own && info.HorzAlign == 1) {
      const int w = dest.Width();
      dest.Right = content.Right - gap;
      dest.Left = dest.Right - w;
    } else if (!own && info.HorzAlign == 2) {
      const int shift = (content.Width() - dest.Width()) / 2;
      dest.Left += shift;
      dest.Right += shift;
    }
    if (info.VertAlign == 1) {
      const int h = dest.Height();
      dest.Bottom = content.Bottom;
      dest.Top = dest.Bottom - h;
    } else if (info.VertAlign == 2) {
      const int shift = (content.Height() - dest.Height()) / 2;
      dest.Top += shift;
      dest.Bottom += shift;
    }
    canvas.PushClip(content);
    canvas.DrawPicture(*picture, dest);
    canvas.PopClip();
    return;
  }

  const std::string_view text = EntryText(section, entry);
  if (e.Type() == kEntryBarCode) {
    const TBarCodeInfo info = BarCodeInfoOf(cell);
    TBarCodeParams params;
    params.Symbology = info.Symbology;
    params.Flags = info.Flags;
    params.HorzRes = setup.HorzRes;
    params.VertRes = setup.VertRes;
    params.MinHeight = info.MinHeight;
    params.NarrowWidth = info.NarrowWidth;
    params.Ratio = info.Ratio;
    params.BackColour = info.BackColour;
    params.BarColour = info.BarColour;
    DrawBarCode(canvas, {content.Left + gap, content.Top, content.Right - gap, content.Bottom}, params, text);
    return;
  }

  const TTextFormat format = TextFormatOf(cell);
  if (format.BarShading != 0) {
    const int extent = std::clamp<int>(format.BarExtent, -100, 100);
    TRect bar = content;
    if (extent < 0) bar.Right = bar.Left + Clamp(double(content.Width()) * -extent / 100);
    if (extent > 0) bar.Left = bar.Right - Clamp(double(content.Width()) * extent / 100);
    const TColour colour = ShadeColour(static_cast<TColour>(format.BarColour), format.BarShading);
    if (colour != kWhite) canvas.FillRect(bar, colour);
  }
  const int pointSize = PointSizeOf(format);
  if (text.empty() || pointSize == 0) return;
  const TRect inner{content.Left + gap, content.Top + Clamp(rowHeight * Fraction(format.TopInset)), content.Right - gap,
                    content.Bottom - Clamp(rowHeight * Fraction(format.BottomInset))};
  const std::string shown = pageFields ? SubstitutePageFields(text, pageNumber, pageCount) : std::string(text);
  canvas.SetFont(FaceOf(format.FontIndex), pointSize,
                 format.Style & (kStyleBold | kStyleItalic | kStyleUnderline | kStyleStrikeOut));
  const TPoint size = canvas.MeasureText(shown);
  const int x = format.HorzAlign == 1   ? inner.Right - size.X
                : format.HorzAlign == 2 ? inner.Left + (inner.Width() - size.X) / 2
                                        : inner.Left;
  const int y = format.VertAlign == 0   ? inner.Top
                : format.VertAlign == 2 ? (inner.Top + inner.Bottom) / 2 - Clamp(pointSize * setup.VertRes / 72.0) / 2
                                        : inner.Bottom - size.Y;
  if (!format.NoClip) canvas.PushClip(inner);
  canvas.DrawText(x, y, shown, static_cast<TColour>(format.TextColour) & kWhite);
  if (!format.NoClip) canvas.PopClip();
}

int CReport::PrintRange(ICanvas& canvas, const TPageSetup& setup, TSection section, int first, int end,
                        const TRect& area, int pageNumber, int pageCount, bool pageFields,
                        const TEntryPlaced& placed) const {
  const auto& entries = entries_[static_cast<int>(section)];
  const auto& subEnd = subEnd_[static_cast<int>(section)];
  int y = area.Top;
  for (int i = first; i < end;) {
    const int next = RowEnd(section, i, end);
    const int height = RowHeightOf(setup, section, i, next);
    const int indent = ToDevice(Hundredths(cells_[entries[i].Cell()].LeftIndent), setup.HorzRes);
    int x = area.Left + indent;
    int holder = -1;
    TRect holderRect;
    for (int j = i; j < next;) {
      const TReportEntry& e = entries[j];
      const TCellRecord& cell = cells_[e.Cell()];
      const int mark = MarkKind(cell.Mark);
      if (mark == kMarkSubStart) {
        // The subsection is drawn inside the content of the cell before it.
        TRect inner{x, y, area.Right, y + height};
        if (holder >= 0) {
          const TCellRecord& h = cells_[entries[holder].Cell()];
          const int border = BorderWidth(h, setup.HorzRes);
          const TTextFormat format = TextFormatOf(h);
          const bool text = IsText(entries[holder]);
          inner = holderRect;
          if (h.BorderSides & 1) inner.Top += border;
          if (h.BorderSides & 2) inner.Bottom -= border;
          if (h.BorderSides & 4) inner.Left += border;
          if (h.BorderSides & 8) inner.Right -= border;
          if (text) inner.Top += Clamp(height * Fraction(format.TopInset));
        }
        const int stop = std::min(subEnd[j], next);
        PrintRange(canvas, setup, section, j + 1, stop, inner, pageNumber, pageCount, pageFields, placed);
        j = stop + 1;
        continue;
      }
      if (mark == kMarkSubEnd) {
        ++j;
        continue;
      }
      int width;
      const double w = Hundredths(cell.Width);
      int picW = 0, picH = 0;
      if (e.Type() == kEntryPicture && (PictureInfoOf(cell).Flags & kPictureOwnSize) && PictureSize(e.Data, picW, picH)) {
        const int border = BorderWidth(cell, setup.HorzRes);
        width = Clamp(double(picW) * setup.HorzRes / kPictureDpi) +
                2 * std::max(0, ToDevice(Hundredths(cell.CellGap), setup.HorzRes)) +
                ((cell.BorderSides & 4) ? border : 0) + ((cell.BorderSides & 8) ? border : 0);
      } else if (w > 0) {
        width = ToDevice(w, setup.HorzRes);
      } else if (w <= -1 && w >= -100) {
        width = Clamp(double(area.Width() - indent) * -w / 100);
      } else {
        width = area.Right - x;  // 0, and the widths without a meaning, run to the right edge
      }
      const TRect rect{x, y, x + std::max(0, width), y + height};
      DrawCell(canvas, setup, section, j, rect, height, pageNumber, pageCount, pageFields);
      if (placed) placed(section, j, rect);
      holder = j;
      holderRect = rect;
      x = rect.Right;
      ++j;
    }
    y = Clamp(double(y) + height);
    i = next;
  }
  return y - area.Top;
}

bool CReport::PrintPage(ICanvas& canvas, int pageNumber, const CPages& pages, const TEntryPlaced& placed) const {
  if (pageNumber < 1 || pageNumber > pages.Count()) return false;
  const int count = pages.Count();
  std::uint32_t flags = layout_.Flags;
  if (pages.Header && !(flags & kLayoutNoHeader)) {
    const CPages& h = *pages.Header;
    PrintRange(canvas, h.Setup, TSection::Header, h.Ends[0] + 1, h.Ends[1] + 1, h.Setup.Body, pageNumber, count, true,
               placed);
  }
  if (pages.Footer && !(flags & kLayoutNoFooter)) {
    const CPages& f = *pages.Footer;
    TRect area = f.Setup.Body;
    area.Top = area.Bottom - f.Heights.front();
    PrintRange(canvas, f.Setup, TSection::Footer, f.Ends[0] + 1, f.Ends[1] + 1, area, pageNumber, count, true, placed);
  }
  PrintRange(canvas, pages.Setup, TSection::Body, pages.Ends[pageNumber - 1] + 1, pages.Ends[pageNumber] + 1,
             pages.Setup.Body, pageNumber, count, false, placed);
  return true;
}

bool CReport::Print(ICanvas& canvas, int, int, int pageNumber, const CPages& pages) const {
  return PrintPage(canvas, pageNumber, pages, {});
}

}  // namespace korvane::RptFile
