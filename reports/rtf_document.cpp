#include "reports/rtf_document.h"

#include <cerrno>
#include <cmath>
#include <cstdio>

#include "foundation/time/datetime.h"
#include "reports/atomic_file.h"
#include "reports/report_text_internal.h"

namespace korvane {

long long InchesToTwips(double inches) { return static_cast<long long>(std::trunc(inches * 1440.0 + 1e-7)); }

namespace {

const char* FamilyWord(int family) {
  switch (family) {
    case 1: return "froman";
    case 2: return "fswiss";
    case 3: return "fscript";
    case 4:
    case 5: return "fdecor";
    case 6: return "ftech";
    case 7: return "fbidi";
    default: return "fnil";
  }
}

const char* StyleWord(int style) {
  switch (style) {
    case 2: return "brdrdb";
    case 3: return "brdrsh";
    case 4: return "brdrdot";
    case 5: return "brdrth";
    case 6: return "brdrhair";
    default: return "brdrs";
  }
}

}  // namespace

CRTFDocument::CRTFDocument(std::string fileName) : fileName_(std::move(fileName)) {}
CRTFDocument::~CRTFDocument() = default;

int CRTFDocument::AddFont(const std::string& name, int charset, int family, int pitch) {
  fonts_.push_back({name, charset, family, pitch});
  return static_cast<int>(fonts_.size()) - 1;
}

void CRTFDocument::Raw(std::string_view text) {
  out_.append(text);
  lastWasControlWord_ = false;
}

void CRTFDocument::Word(std::string_view word) {
  out_ += '\\';
  out_.append(word);
  lastWasControlWord_ = word.empty() || word.back() != ' ';
}

void CRTFDocument::Word(std::string_view word, long long number) {
  Word(word);
  out_ += std::to_string(number);
  lastWasControlWord_ = true;
}

void CRTFDocument::BorderStyleWord(int style, bool paragraph) {
  Word(StyleWord(style));
  if (paragraph || std::string_view(StyleWord(style)) == "brdrs") Word("brdrw", 15);
}

void CRTFDocument::SideWords(int borderSides, int borderStyle, const SideWord (&sides)[4], bool paragraph) {
  for (const auto& [bit, word] : sides) {
    if (borderSides & bit) {
      Word(word);
      BorderStyleWord(borderStyle, paragraph);
    }
  }
}

void CRTFDocument::Text(std::string_view text) {
  if (text.empty()) return;
  if (lastWasControlWord_) out_ += ' ';
  char hex[8];
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t c = report_text::NextCodePoint(text, pos);
    if (c == '\\' || c == '{' || c == '}') {
      out_ += '\\';
      out_ += static_cast<char>(c);
    } else if (c < 0x80) {
      out_ += static_cast<char>(c);
    } else if (const unsigned char b = report_text::Windows1252Byte(c)) {
      std::snprintf(hex, sizeof hex, "\\'%02x", b);
      out_ += hex;
    } else if (c > 0xFFFF) {
      const char32_t v = c - 0x10000;
      out_ += "\\u" + std::to_string(static_cast<std::int16_t>(0xD800 + (v >> 10))) + "?";
      out_ += "\\u" + std::to_string(static_cast<std::int16_t>(0xDC00 + (v & 0x3FF))) + "?";
    } else {
      out_ += "\\u" + std::to_string(static_cast<std::int16_t>(c)) + "?";
    }
  }
  lastWasControlWord_ = false;
}

bool CRTFDocument::Open(const TReportMargins& margins, bool landscape, double pageWidth, double pageHeight) {
  auto file = std::make_unique<CAtomicFile>();
  if (!file->Open(fileName_)) return false;
  file_ = std::move(file);
  pageWidth_ = pageWidth;
  pageHeight_ = pageHeight;
  Raw("{");
  Word("rtf1");
  Word("ansi");
  Raw("{");
  Word("fonttbl");
  for (std::size_t i = 0; i < fonts_.size(); ++i) {
    const auto& f = fonts_[i];
    Raw("{");
    Word("f", static_cast<long long>(i));
    Word(FamilyWord(f.Family));
    Word("fcharset", f.Charset);
    Word("fprq", f.Pitch);
    Raw(" ");
    Text(f.Name);
    Raw(";}");
  }
  Raw("}");
  Word("paperw", InchesToTwips(pageWidth));
  Word("paperh", InchesToTwips(pageHeight));
  Word("margl", InchesToTwips(margins.Left));
  Word("margr", InchesToTwips(margins.Right));
  Word("margt", InchesToTwips(margins.Top));
  Word("margb", InchesToTwips(margins.Bottom));
  if (landscape) Word("landscape");
  int year, month, day, hour, minute, second, msec;
  const TDateTime now = Now();
  DecodeDate(now, year, month, day);
  DecodeTime(now, hour, minute, second, msec);
  Raw("{");
  Word("info");
  Raw("{");
  Word("author");
  Raw(" V85}{");
  Word("creatim");
  Word("yr", year);
  Word("mo", month);
  Word("dy", day);
  Word("hr", hour);
  Word("min", minute);
  Raw("}{");
  Word("version", 1);
  Raw("}}");
  Word("pgnstart", 1);
  return true;
}

void CRTFDocument::BeginHeader() {
  Raw("{");
  Word("header");
}
void CRTFDocument::EndHeader() { Raw("}"); }
void CRTFDocument::BeginFooter() {
  Raw("{");
  Word("footer");
}
void CRTFDocument::EndFooter() { Raw("}"); }

void CRTFDocument::BeginRow(int borderSides, int borderStyle, double leftIndent, double cellGap, double height) {
  Word("trowd ");
  rowPosition_ = InchesToTwips(leftIndent);
  if (height > 0) Word("trrh-", InchesToTwips(height));
  Word("trleft", InchesToTwips(leftIndent));
  Word("trgaph", InchesToTwips(cellGap) / 2);
  if (borderStyle >= 1) SideWords(borderSides, borderStyle, {{1, "trbrdrt"}, {4, "trbrdrl"}, {2, "trbrdrb"}, {8, "trbrdrr"}}, false);
}

void CRTFDocument::DefineCell(int borderSides, int borderStyle, int shading, double width) {
  SideWords(borderSides, borderStyle, {{1, "clbrdrt"}, {4, "clbrdrl"}, {2, "clbrdrb"}, {8, "clbrdrr"}}, false);
  if (shading > 0) Word("clshdng", static_cast<long long>(shading) * 100);
  rowPosition_ += InchesToTwips(width);
  Word("cellx", rowPosition_);
}

void CRTFDocument::BeginRowText(bool headerRow) {
  Word("pard ");
  Word("intbl ");
  if (headerRow) Word("trhdr");
}

void CRTFDocument::CellParagraph(int horzAlign, int borderSides, int borderStyle, int shading) {
  Word(horzAlign == 1 ? "qr" : horzAlign == 2 ? "qc" : "ql");
  if (borderSides > 0) {
    if (borderSides == 15) {
      Word("box");
      BorderStyleWord(borderStyle, true);
    } else {
      SideWords(borderSides, borderStyle, {{1, "brdrt"}, {2, "brdrb"}, {4, "brdrl"}, {8, "brdrr"}}, true);
    }
  }
  if (shading > 0) Word("shading", static_cast<long long>(shading) * 100);
}

void CRTFDocument::WriteCellText(std::string_view text, int fontIndex, int pointSize, int style) {
  Raw("{");
  const char* on[] = {"b", "i", "ul", "sub", "super", "scaps", "shad"};
  for (int bit = 0; bit < 7; ++bit) {
    if (style & (1 << bit)) Word(on[bit]);
  }
  if (pointSize > 0) Word("fs", static_cast<long long>(pointSize) * 2);
  Word("f", fontIndex);
  Text(text);
  if (style & 1) Word("b0");
  if (style & 2) Word("i0");
  if (style & 4) Word("ulnone");
  for (int bit = 3; bit < 7; ++bit) {
    if (style & (1 << bit)) Word("plain");
  }
  Raw("}{");
  Word("cell");
  Raw("}");
}

void CRTFDocument::EndRow() {
  Raw("{");
  Word("row ");
  Raw("}");
}

bool CRTFDocument::Close() {
  if (!file_) return CommitText(file_, out_);
  Raw("}\r\n");
  return CommitText(file_, out_);
}

}  // namespace korvane
