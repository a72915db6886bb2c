// RTF and HTML output: the documents' own cases, whole documents against
// golden files, and the outputs read back by a tokenizer and by libxml2.
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/tests/test_data.h"
#include "foundation/time/datetime.h"
#include "reports/html_document.h"
#include "reports/rtf_document.h"
#include "reports/tests/report_test_support.h"
#include "reports/tests/viewer_report_samples.h"
#include "reports/viewer_report.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using namespace VqViewerReport;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A two-row group with a title and a footer, built at 5 Mar 2014 14:30.
void BuildSmallReport(int format, const std::string& name) {
  ScopedClock clock(EncodeDate(2014, 3, 5) + EncodeTime(14, 30, 0, 0));
  CReport report(nullptr, format, name);
  const int sans = report.AddFont("Helvetica", 0, 2, 2);
  report.AddFont("Times New Roman", 0, 1, 2);
  report.AddTitle("Golden <b>", sans, 12);
  report.AddFooter("Left", "Right", sans, 8);
  auto table = report.NewGroupTable(true, false, 0.5, 0.1, false);
  CRowEntry* row = table->AddRow(0.25);
  CColEntry* a = row->AddCell("Name {1}", 2.0);
  a->SetBorders(kBorderBox);
  a->SetBorderStyle(1);
  a->SetShading(10);
  CColEntry* b = row->AddCell("Caf\xC3\xA9 & \\", 1.5);
  b->SetHorzAlignment(kAlignRight);
  b->SetStyle(kStyleBold | kStyleItalic);
  b->SetTextColour(0x0000FF);
  b->BackColour = 0x00FF00;
  table->AddRow(0)->AddCell("", 3.5)->SetFontIndex(0);
  report.AddGroup(table);
  report.Build(nullptr, false, 0, 0);
  ASSERT_EQ(report.GetStatus(), 0);
}

// ---- RTF ---------------------------------------------------------------------

TEST(RtfDocument, WritesTheControlWordsOfEachCall) {
  const struct {
    const char* name;
    std::function<void(CRTFDocument&)> write;
    const char* expected;
  } cases[] = {
      {"boxed paragraph", [](CRTFDocument& d) { d.CellParagraph(0, 15, 1, 0); }, "\\ql\\box\\brdrs\\brdrw15"},
      {"paragraph sides", [](CRTFDocument& d) { d.CellParagraph(1, 9, 2, 5); },
       "\\qr\\brdrt\\brdrdb\\brdrw15\\brdrr\\brdrdb\\brdrw15\\shading500"},
      {"cell edges", [](CRTFDocument& d) {
         d.BeginRow(0, 0, 0.5, 0, 0);
         d.DefineCell(0, 0, 0, 1.0);
         d.DefineCell(5, 4, 20, 2.5);
       },
       "\\trowd \\trleft720\\trgaph0\\cellx2160\\clbrdrt\\brdrdot\\clbrdrl\\brdrdot\\clshdng2000\\cellx5760"},
      {"gap and frame", [](CRTFDocument& d) { d.BeginRow(15, 1, 0, 0.01, 14 / 72.0); },
       "\\trowd \\trrh-280\\trleft0\\trgaph7\\trbrdrt\\brdrs\\brdrw15\\trbrdrl\\brdrs\\brdrw15\\trbrdrb\\brdrs\\brdrw15"
       "\\trbrdrr\\brdrs\\brdrw15"},
      {"escaped text", [](CRTFDocument& d) { d.WriteCellText("a{b}c\\d", 0, 0, 0); },
       "{\\f0 a\\{b\\}c\\\\d}{\\cell}"},
      {"bold ten points", [](CRTFDocument& d) { d.WriteCellText("x", 1, 10, kStyleBold); },
       "{\\b\\fs20\\f1 x\\b0}{\\cell}"},
      {"every style", [](CRTFDocument& d) { d.WriteCellText("", 0, 8, 127); },
       "{\\b\\i\\ul\\sub\\super\\scaps\\shad\\fs16\\f0\\b0\\i0\\ulnone\\plain\\plain\\plain\\plain}{\\cell}"},
      {"row end", [](CRTFDocument& d) { d.BeginRowText(false), d.EndRow(); }, "\\pard \\intbl {\\row }"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CRTFDocument doc("unused.rtf");
    c.write(doc);
    EXPECT_EQ(doc.Pending(), c.expected);
  }
}

TEST(RtfDocument, AWholeDocumentIsByteForByteTheGoldenOne) {
  BuildSmallReport(kFormatRtf, "small.rtf");
  EXPECT_EQ(ReadText("small.rtf"), ReadText(testing::TestData("small_report.rtf")));
}

// Reads RTF back: groups, control words with their numbers, and the text of
// each cell (escapes, \'hh of Windows-1252 and \uN? undone).
struct RtfReading {
  int maxDepth = 0;
  bool balanced = true;
  std::vector<std::pair<std::string, long>> words;
  std::vector<std::string> cellTexts;
};

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

RtfReading ReadRtf(const std::string& rtf) {
  RtfReading r;
  int depth = 0;
  std::string text;
  char16_t highSurrogate = 0;
  for (std::size_t i = 0; i < rtf.size();) {
    const char c = rtf[i];
    if (c == '{' || c == '}') {
      depth += c == '{' ? 1 : -1;
      r.maxDepth = std::max(r.maxDepth, depth);
      if (depth < 0) r.balanced = false;
      ++i;
    } else if (c == '\\' && i + 1 < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[i + 1]))) {
      std::size_t j = i + 1;
      while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
      const std::string word = rtf.substr(i + 1, j - i - 1);
      std::size_t k = j;
      if (k < rtf.size() && (rtf[k] == '-' || std::isdigit(static_cast<unsigned char>(rtf[k])))) ++k;
      while (k < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[k]))) ++k;
      const long number = k > j && rtf.substr(j, k - j) != "-" ? std::stol(rtf.substr(j, k - j)) : -1;
      if (k < rtf.size() && rtf[k] == ' ') ++k;  // the delimiter
      r.words.emplace_back(word, number);
      if (word == "u") {
        const auto unit = static_cast<char16_t>(static_cast<std::int16_t>(number));
        if (unit >= 0xD800 && unit < 0xDC00) {
          highSurrogate = unit;
        } else if (unit >= 0xDC00 && unit < 0xE000) {
          AppendUtf8(text, 0x10000 + ((highSurrogate - 0xD800) << 10) + (unit - 0xDC00));
        } else {
          AppendUtf8(text, unit);
        }
        if (k < rtf.size() && rtf[k] == '?') ++k;  // the fallback character
      } else if (word == "f") {
        text.clear();
      } else if (word == "cell") {
        r.cellTexts.push_back(text);
        text.clear();
      }
      i = k;
    } else if (c == '\\' && i + 1 < rtf.size() && rtf[i + 1] == '\'') {
      const int byte = std::stoi(rtf.substr(i + 2, 2), nullptr, 16);
      AppendUtf8(text, byte == 0x80 ? 0x20AC : static_cast<char32_t>(byte));
      i += 4;
    } else if (c == '\\' && i + 1 < rtf.size()) {
      text += rtf[i + 1];
      i += 2;
    } else {
      if (c != '\r' && c != '\n') text += c;
      ++i;
    }
  }
  r.balanced = r.balanced && depth == 0;
  return r;
}

TEST(RtfDocument, TheComposedReportReadsBack) {
  {
    CReport report(nullptr, kFormatRtf, "sample.rtf");
    testing::ComposeSampleReport(report);
    report.Build(nullptr, true, 0, 0);
  }
  const RtfReading r = ReadRtf(ReadText("sample.rtf"));
  EXPECT_TRUE(r.balanced);
  // Each row has as many cells as cell edges, and the edges step by the widths.
  int edges = 0, cells = 0, rows = 0;
  std::vector<long> rowEdges, firstRowEdges;
  for (const auto& [word, number] : r.words) {
    if (word == "trowd") edges = cells = 0, rowEdges.clear();
    if (word == "cellx") ++edges, rowEdges.push_back(number);
    if (word == "cell") ++cells;
    if (word == "row") {
      EXPECT_EQ(cells, edges);
      if (++rows == 4) firstRowEdges = rowEdges;  // title, two footer rows, then the first group
    }
    if (word == "paperw") {
      EXPECT_EQ(number, 15840);  // landscape letter
    }
  }
  EXPECT_EQ(rows, 3 + 3 * 4);
  EXPECT_EQ(firstRowEdges, (std::vector<long>{360 + 2880, 360 + 5760, 360 + 7200, 360 + 9360}));
  ASSERT_GE(r.cellTexts.size(), 8u);
  EXPECT_EQ(r.cellTexts[0], "Weekly Attendance <Summary> & Totals");
  EXPECT_EQ(r.cellTexts[4], "Employee");
  const auto has = [&](const std::string& t) {
    return std::find(r.cellTexts.begin(), r.cellTexts.end(), t) != r.cellTexts.end();
  };
  EXPECT_TRUE(has("Bob {Brace} \\ Smith"));
  EXPECT_TRUE(has("Ana \xC3\x81lvarez"));
  EXPECT_TRUE(has("Zo\xC3\xAB Chen"));
}

TEST(RtfDocument, CharactersBeyondAsciiComeBackAsWritten) {
  const struct {
    const char* text;
    const char* written;
  } cases[] = {
      {"caf\xC3\xA9", "caf\\'e9"},
      {"\xE2\x82\xAC" "5", "\\'805"},
      {"\xE4\xB8\xAD", "\\u20013?"},
      {"\xF0\x9F\x98\x80", "\\u-10179?\\u-8704?"},
      {"plain", "plain"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    CRTFDocument doc("unused.rtf");
    doc.WriteCellText(c.text, 0, 0, 0);
    EXPECT_EQ(doc.Pending(), std::string("{\\f0 ") + c.written + "}{\\cell}");
    const RtfReading r = ReadRtf(doc.Pending());
    ASSERT_EQ(r.cellTexts.size(), 1u);
    EXPECT_EQ(r.cellTexts[0], c.text);
  }
}

// ---- HTML --------------------------------------------------------------------

TEST(HtmlDocument, WritesWidthsColoursAndStyles) {
  CHTMLDocument doc("page.html");
  doc.AddFont("Helvetica", 0, 2, 2);
  doc.AddFont("Courier", 0, 0, 0);
  ASSERT_TRUE(doc.Open({}, false, 8.5, 11));
  doc.ClearColumns();
  doc.AddColumn(5.0);
  doc.AddColumn(2.5);
  doc.BeginTable(0, 0, 0, 0);
  TCellFormat plain;
  plain.BackColour = 0x123456;
  doc.BeginCell(plain, 5.0);
  TCellFormat shaded = plain;
  shaded.Shading = 10;
  doc.BeginCell(shaded, 2.5);
  TCellFormat bold;
  bold.FontIndex = 1;
  bold.PointSize = 12;
  bold.Style = kStyleBold;
  doc.WriteCellText("a<b", bold);
  doc.WriteCellText("\xE4\xB8\xAD\xF0\x9F\x98\x80\"'", plain);
  ASSERT_TRUE(doc.Close());
  const std::string page = ReadText("page.html");
  for (const char* part : {
           "P.STYL1 {font-family: Arial; text-align: left}\r\nP.STYL2 {font-family: Courier; text-align: left}",
           "<TABLE WIDTH=\"100%\" CELLPADDING=\"0\" CELLSPACING=\"0\" >",
           "<TD WIDTH=\"67%\" HEIGHT=\"12pt\" BGCOLOR=\"#563412\" BORDERCOLOR=\"#563412\">",
           "<TD WIDTH=\"33%\" HEIGHT=\"12pt\" BGCOLOR=\"#C0C0C0\" BORDERCOLOR=\"#C0C0C0\">",
           "<P CLASS=STYL2 STYLE=\"font-size: 12pt\"><B>a&lt;b</B></P>",
           "<P CLASS=STYL2 STYLE=\"font-size: 12pt\">&#20013;&#128512;\"'</P>",
       }) {
    EXPECT_NE(page.find(part), std::string::npos) << part;
  }
}

TEST(HtmlDocument, ALeadingPercentSignBecomesThePathSeparator) {
  EXPECT_EQ(CHTMLDocument("%reports%a.html").FileName(), "/reports%a.html");
  EXPECT_EQ(CHTMLDocument("a%.html").FileName(), "a%.html");
}

TEST(HtmlDocument, AWholePageIsByteForByteTheGoldenOne) {
  BuildSmallReport(kFormatHtml, "small.html");
  EXPECT_EQ(ReadText("small.html"), ReadText(testing::TestData("small_report.html")));
}

struct XmlDocFree {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

std::string Attribute(xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  std::string text = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

std::string Content(xmlNode* node) {
  xmlChar* value = xmlNodeGetContent(node);
  std::string text = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

void Collect(xmlNode* node, std::vector<xmlNode*>& elements) {
  for (; node; node = node->next) {
    if (node->type == XML_ELEMENT_NODE) elements.push_back(node);
    Collect(node->children, elements);
  }
}

TEST(HtmlDocument, TheComposedReportReadsBackThroughAnHtmlParser) {
  {
    CReport report(nullptr, kFormatHtml, "sample.html");
    testing::ComposeSampleReport(report);
    report.Build(nullptr, false, 0, 0);
  }
  const std::string page = ReadText("sample.html");
  std::unique_ptr<xmlDoc, XmlDocFree> doc(htmlReadMemory(page.data(), static_cast<int>(page.size()), "sample.html",
                                                         nullptr, HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING));
  ASSERT_TRUE(doc);
  std::vector<xmlNode*> elements;
  Collect(xmlDocGetRootElement(doc.get()), elements);
  std::vector<xmlNode*> tables;
  int rulesBeforeTables = 0;
  std::size_t ruleAt = 0;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const std::string name = reinterpret_cast<const char*>(elements[i]->name);
    if (name == "table") tables.push_back(elements[i]);
    if (name == "hr") ruleAt = tables.size(), ++rulesBeforeTables;
  }
  // The page table, then one table per report row: the title and 3 groups of 4 rows.
  ASSERT_EQ(tables.size(), 1u + 1 + 12);
  EXPECT_EQ(Attribute(tables[0], "width"), "100%");
  EXPECT_EQ(rulesBeforeTables, 1);
  EXPECT_EQ(ruleAt, 1u + 1 + 8);  // just before the last group's first row
  EXPECT_EQ(Attribute(tables[2], "width"), "87%");  // 6.5 of 7.5 inches
  std::vector<xmlNode*> cells;
  Collect(tables[3]->children, cells);
  std::vector<std::string> widths, colours, texts;
  for (xmlNode* n : cells) {
    if (std::string(reinterpret_cast<const char*>(n->name)) != "td") continue;
    widths.push_back(Attribute(n, "width"));
    colours.push_back(Attribute(n, "bgcolor") + "/" + Attribute(n, "bordercolor"));
    texts.push_back(Content(n));
  }
  EXPECT_EQ(widths, (std::vector<std::string>{"27%", "27%", "13%", "20%"}));
  EXPECT_EQ(colours[0], "#FFFFFF/#FFFFFF");
  EXPECT_EQ(texts[0], "Ana \xC3\x81lvarez");
  const std::string all = Content(xmlDocGetRootElement(doc.get()));
  EXPECT_NE(all.find("Weekly Attendance <Summary> & Totals"), std::string::npos);
  EXPECT_NE(all.find("Zo\xC3\xAB Chen"), std::string::npos);
  EXPECT_NE(all.find("Assembly \xE2\x82\xAC"), std::string::npos);
  EXPECT_EQ(all.find("Korvane sample report"), std::string::npos);  // no page footer
  // Pure ASCII on the page: the non-ASCII texts travel as character references.
  EXPECT_TRUE(std::all_of(page.begin(), page.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
}

}  // namespace
}  // namespace korvane
