#include "reports/html_document.h"

#include <cerrno>
#include <cmath>
#include <cstdio>

#include "reports/atomic_file.h"
#include "reports/report_text_internal.h"
#include "reports/viewer_report.h"

namespace korvane {

std::string HtmlColour(std::int32_t colour) {
  const auto c = static_cast<TColour>(colour);
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", RedOf(c), GreenOf(c), BlueOf(c));
  return text;
}

CHTMLDocument::CHTMLDocument(std::string fileName) : fileName_(std::move(fileName)) {
  if (!fileName_.empty() && fileName_[0] == '%') fileName_[0] = '/';
}

CHTMLDocument::~CHTMLDocument() = default;

int CHTMLDocument::AddFont(const std::string& name, int charset, int family, int pitch) {
  std::string stored = name == "Helvetica" ? "Arial" : name == "Times Roman" ? "Times New Roman" : name;
  fonts_.push_back({std::move(stored), charset, family, pitch});
  return static_cast<int>(fonts_.size()) - 1;
}

void CHTMLDocument::Tag(std::string_view text) {
  out_ += '<';
  out_.append(text);
  out_ += '>';
}

void CHTMLDocument::LineBreak() { out_ += "\r\n"; }

void CHTMLDocument::Text(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t c = report_text::NextCodePoint(text, pos);
    switch (c) {
      case '&': out_ += "&amp;"; break;
      case '<': out_ += "&lt;"; break;
      case '>': out_ += "&gt;"; break;
      default:
        if (c < 0x80) {
          out_ += static_cast<char>(c);
        } else {
          out_ += "&#" + std::to_string(static_cast<unsigned long>(c)) + ";";
        }
    }
  }
}

std::string CHTMLDocument::Percent(double inches) const {
  const double percent = usableWidth_ > 0 ? std::nearbyint(inches * 100.0 / usableWidth_) : 0;
  return std::to_string(static_cast<long long>(percent)) + "%";
}

bool CHTMLDocument::Open(const TReportMargins& margins, bool, double pageWidth, double pageHeight) {
  pageWidth_ = pageWidth;
  pageHeight_ = pageHeight;
  usableWidth_ = pageWidth - margins.Left - margins.Right;
  auto file = std::make_unique<CAtomicFile>();
  if (!file->Open(fileName_)) return false;
  file_ = std::move(file);
  Tag("!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 //EN\"");
  LineBreak();
  Tag("HTML");
  LineBreak();
  Tag("HEAD");
  Tag("STYLE TYPE=\"text/css\"");
  LineBreak();
  out_ += "<!--";
  LineBreak();
  out_ += "BODY {font-family: Times New Roman}";
  LineBreak();
  for (std::size_t i = 0; i < fonts_.size(); ++i) {
    out_ += "P.STYL" + std::to_string(i + 1) + " {font-family: " + fonts_[i].Name + "; text-align: left}";
    LineBreak();
  }
  out_ += "P {text-align: left}";
  LineBreak();
  out_ += "-->";
  LineBreak();
  Tag("/STYLE");
  Tag("/HEAD");
  LineBreak();
  Tag("BODY BGCOLOR=#FFFFFF TEXT=#000000");
  LineBreak();
  Tag("TABLE WIDTH=100% BGCOLOR=\"#FFFFFF\" BORDERCOLOR=\"#C0C0C0\" FRAME=\"VOID\" CELLPADDING=\"0\" "
      "CELLSPACING=\"0\" RULES=\"NONE\" ");
  Tag("TR");
  Tag("TD");
  LineBreak();
  return true;
}

bool CHTMLDocument::Close() {
  if (!file_) return CommitText(file_, out_);
  Tag("/TD");
  Tag("/TR");
  Tag("/TABLE");
  Tag("/BODY");
  LineBreak();
  Tag("/HTML");
  LineBreak();
  return CommitText(file_, out_);
}

void CHTMLDocument::Separator() {
  Tag("BR");
  Tag("HR WIDTH=\"100%\" COLOR=\"#000000\"");
  Tag("BR");
}

void CHTMLDocument::BeginTable(int borderSides, int borderStyle, double, double) {
  if (!inCell_) {
    Tag("TABLE WIDTH=\"" + Percent(rowWidth_) + "\" CELLPADDING=\"0\" CELLSPACING=\"0\" ");
  } else {
    std::string tag = "TABLE WIDTH=\"100%\"";
    if (borderStyle > 0) {
      const bool top = borderSides & 1, bottom = borderSides & 2, left = borderSides & 4, right = borderSides & 8;
      const char* frame = (top && bottom && left && right) ? "BORDER"
                          : (top && bottom)                ? "HSIDES"
                          : (left && right)                ? "VSIDES"
                          : top                            ? "ABOVE"
                          : bottom                         ? "BELOW"
                          : left                           ? "LHS"
                          : right                          ? "RHS"
                                                           : "VOID";
      tag += std::string(" BORDERCOLOR=\"#000000\" BORDER=\"1\" FRAME=\"") + frame + "\"";
    }
    Tag(tag);
  }
  inTable_ = true;
}

void CHTMLDocument::EndTable() {
  Tag("/TABLE");
  LineBreak();
  inTable_ = false;
}

void CHTMLDocument::BeginRow(std::uint8_t mark) {
  rowMark_ = mark;
  Tag("TR");
}

void CHTMLDocument::EndRow() {
  Tag("/TR");
  LineBreak();
  rowMark_ = 0;
}

void CHTMLDocument::BeginCell(const VqViewerReport::TCellFormat& format, double width) {
  inCell_ = true;
  const std::string colour = format.Shading <= 0 ? HtmlColour(format.BackColour) : "#C0C0C0";
  Tag("TD WIDTH=\"" + Percent(width) + "\" HEIGHT=\"" + std::to_string(format.PointSize) + "pt\" BGCOLOR=\"" +
      colour + "\" BORDERCOLOR=\"" + colour + "\"");
}

void CHTMLDocument::WriteCellText(std::string_view text, const VqViewerReport::TCellFormat& format) {
  if (text.empty()) text = " ";
  Tag("P CLASS=STYL" + std::to_string(format.FontIndex + 1) + " STYLE=\"font-size: " +
      std::to_string(format.PointSize) + "pt\"");
  static constexpr const char* kTags[] = {"B", "I", "U", "SUB", "SUP", "SMALL", "CODE"};
  for (int bit = 0; bit < 7; ++bit) {
    if (format.Style & (1 << bit)) Tag(kTags[bit]);
  }
  if (format.TextColour != 0) Tag("FONT COLOR=\"" + HtmlColour(format.TextColour) + "\"");
  Text(text);
  if (format.TextColour != 0) Tag("/FONT");
  for (int bit = 0; bit < 7; ++bit) {
    if (format.Style & (1 << bit)) Tag(std::string("/") + kTags[bit]);
  }
  Tag("/P");
}

void CHTMLDocument::EndCell() {
  Tag("/TD");
  inCell_ = false;
}

}  // namespace korvane
