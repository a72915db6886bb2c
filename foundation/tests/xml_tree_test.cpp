#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/codecs/xml_tree.h"
#include "foundation/tests/temp_directory.h"
#include "foundation/tests/test_data.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

// A fresh directory per test: ctest runs the cases of this file side by side.
class XmlFiles : public ::testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return dir_.PathOf(name); }
  std::string Write(const std::string& name, const std::string& content) const { return dir_.Write(name, content); }
  static std::string Read(const std::string& path) { return testing::TempDirectory::Read(path); }

  testing::TempDirectory dir_{"korvane-xml"};
};

std::shared_ptr<IQelXMLCollection> Element(std::string_view value) {
  auto element = std::make_shared<TQelXMLCollection>();
  element->SetValue(value);
  return element;
}

// Names, values and structure of a tree as one line, for whole-tree comparisons.
std::string Outline(const IQelXMLCollection& element) {
  std::string text = element.GetName();
  if (element.ChildCount() == 0) return text + "=" + element.GetValue();
  text += "(";
  for (int i = 0; i < element.ChildCount(); ++i) text += (i ? " " : "") + Outline(*element.GetChild(i));
  return text + ")";
}

TEST_F(XmlFiles, WriterLaysOutLinesIndentsAndEscapesExactly) {
  const std::string path = PathOf("out.xml");
  {
    auto writer = MakeQelXMLWriterObj();
    writer->SetFileName(path);
    writer->StartDocument("R");
    writer->OpenElement("A");
    writer->WriteElement("B", "x & <y> \"z\" 'q'");
    writer->OpenElementWithAttributes("C", {{"k", "1"}, {"l", "a\"b<&"}});
    writer->WriteElementWithAttribute("D", "v", "t", "\"s\"");
    writer->WriteIndent();
    writer->WriteLine("<raw & unescaped>");
    writer->CloseElement("C");
    writer->OpenElementWithAttribute("E", "n", "m");
    writer->CloseElement("E");
    writer->CloseElement("A");
    writer->EndDocument("R");
    writer->CloseElement("X");  // more closes than opens: no indent
    writer->CloseElement("Y");
    EXPECT_EQ(writer->GetFileName(), path);
  }
  EXPECT_EQ(Read(path),
            "<?xml version=\"1.0\"?>\r\n"
            "<R>\r\n"
            " <A>\r\n"
            "  <B>x &amp; &lt;y&gt; &quot;z&quot; 'q'</B>\r\n"
            "  <C k=\"1\" l=\"a&quot;b&lt;&amp;\">\r\n"
            "   <D t=\"&quot;s&quot;\">v</D>\r\n"
            "   <raw & unescaped>\r\n"
            "  </C>\r\n"
            "  <E n=\"m\">\r\n"
            "  </E>\r\n"
            " </A>\r\n"
            "</R>\r\n"
            "</X>\r\n"
            "</Y>\r\n");
}

TEST_F(XmlFiles, ClosedWriterIgnoresElementsButFailsRawWrites) {
  auto writer = MakeQelXMLWriterObj();
  writer->StartDocument("R");
  writer->WriteElement("A", "1");
  writer->CloseElement("R");
  EXPECT_THROW(writer->WriteLine("x"), EInOutError);
  EXPECT_THROW(writer->WriteIndent(), EInOutError);

  const std::string bad = PathOf("missing-dir/out.xml");
  try {
    writer->SetFileName(bad);
    FAIL() << "created a file in a missing directory";
  } catch (const EInOutError&) {
    FAIL() << "a create failure is a general error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Unable to Create " + bad);
  }
  writer->WriteElement("A", "1");  // still closed: nothing happens
  EXPECT_THROW(writer->WriteLine("x"), EInOutError);
}

TEST_F(XmlFiles, WriterFailuresReachTheCaller) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  auto writer = MakeQelXMLWriterObj();
  writer->SetFileName("/dev/full");
  EXPECT_THROW(writer->StartDocument("R"), EInOutError);
}

TEST_F(XmlFiles, WrittenTreeReadsBackTheSame) {
  const std::string path = PathOf("round.xml");
  const std::vector<std::uint8_t> key{0x00, 0x7F, 0xA5, 0xFF};
  const std::string tricky = " & < > \" ' &amp;lt; tab\there ünï ";
  {
    auto writer = MakeQelXMLWriterObj();
    writer->SetFileName(path);
    writer->StartDocument("Setup");
    writer->OpenElementWithAttribute("Employee", "id", "7");
    writer->WriteElement("Name", tricky);
    writer->WriteElement("Key", writer->VariantToHex(Variant::FromBytes(key)));
    writer->WriteElement("Empty", "");
    writer->CloseElement("Employee");
    writer->EndDocument("Setup");
  }
  TQelXMLCollection root;
  root.SetFileName(path);
  EXPECT_EQ(root.GetName(), "ROOT");
  EXPECT_EQ(root.GetFileName(), path);
  ASSERT_EQ(root.ChildCount(), 1);
  const auto setup = root.GetChild(0);
  EXPECT_EQ(setup->GetName(), "SETUP");
  EXPECT_TRUE(setup->GetClosed());
  const auto employee = setup->FindChild("employee");
  ASSERT_NE(employee, nullptr);
  EXPECT_EQ(Outline(*employee), "EMPLOYEE(NAME=" + tricky + " KEY=0x007FA5FF EMPTY=)");
  EXPECT_EQ(employee->FindChild("Key")->ValueAsBinary(), Variant::FromBytes(key));
  EXPECT_EQ(employee->PropertyCount(), 0);  // attributes are not read
}

TEST_F(XmlFiles, ReadsAFixtureMatchingNamesInAnyCase) {
  TQelXMLCollection root;
  root.SetFileName(korvane::testing::TestData("xml/station_update.xml"));
  EXPECT_EQ(Outline(root), "ROOT(STATIONUPDATE(STATION(NAME=Dock & Gate 3 ENABLED=Yes KEY=0x0A0B) STATION(NAME=Lobby)))");
  const auto update = root.FindChild("StationUpdate");
  EXPECT_EQ(update->IndexOfChild("sTaTiOn"), 0);
  EXPECT_FALSE(update->HasChild("Gate"));
  EXPECT_EQ(update->FindChild("Gate"), nullptr);
  EXPECT_TRUE(update->GetChild(1)->GetClosed());  // </STATION> closed <station>

  TQelXMLCollection minimal;
  minimal.SetFileName(Write("min.xml", "<?xml version=\"1.0\"?>\r\n<Root>\r\n</Root>\r\n"));
  ASSERT_EQ(minimal.ChildCount(), 1);
  EXPECT_EQ(minimal.GetChild(0)->GetName(), "ROOT");
  EXPECT_EQ(minimal.GetChild(0)->ChildCount(), 0);
}

TEST_F(XmlFiles, ParsingTwiceAppends) {
  const std::string path = Write("a.xml", "<A><B>1</B></A>");
  TQelXMLCollection root;
  root.SetFileName(path);
  root.SetFileName(path);
  EXPECT_EQ(Outline(root), "ROOT(A(B=1) A(B=1))");
}

TEST_F(XmlFiles, MalformedDocumentsFailAndKeepWhatWasRead) {
  struct Case {
    const char* name;
    std::string text;
    std::string reason;
    std::string kept;
  };
  const Case cases[] = {
      {"self-closing", "<A><B>1</B><C/><D>2</D></A>", "Self-closing tag <C/> is not supported at byte 11", "ROOT(A(B=1))"},
      {"self-closing with blank", "<A><C x=\"1\" /></A>", "Self-closing tag <C/> is not supported at byte 3", "ROOT(A=)"},
      {"mismatched end tag", "<A><B>1</C></A>", "End tag </C> does not match <B> at byte 7", "ROOT(A(B=1))"},
      {"stray end tag", "<A></A></A>", "Unexpected end tag </A> at byte 7", "ROOT(A=)"},
      {"unclosed element", "<A><B>1</B>", "Unexpected end of file inside <A> at byte 11", "ROOT(A(B=1))"},
      {"end of file in a tag", "<A><B", "Unexpected end of file in a tag at byte 5", "ROOT(A=)"},
      {"nameless element", "<A><>x</></A>", "Element without a name at byte 3", "ROOT(A=)"},
      {"comment", "<A><!-- c --></A>", "End tag </A> does not match <!--> at byte 13", "ROOT(A(!--=))"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write("bad.xml", c.text);
    TQelXMLCollection root;
    try {
      root.SetFileName(path);
      ADD_FAILURE() << "accepted a malformed document";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "XMLParseFile " + c.reason + " on " + path);
    }
    EXPECT_EQ(Outline(root), c.kept);
  }
}

TEST_F(XmlFiles, SelfClosingFixtureIsReportedWithItsPosition) {
  const std::string path = korvane::testing::TestData("xml/self_closing.xml");
  TQelXMLCollection root;
  EXPECT_THROW(root.SetFileName(path), Exception);
  EXPECT_EQ(Outline(root), "ROOT(EXPORT(EMPLOYEE(ID=17)))");
}

TEST_F(XmlFiles, BoundsOfDepthAndSizeAreEnforced) {
  std::string deep;
  for (int i = 0; i <= XmlMaxDepth; ++i) deep += "<A>";
  TQelXMLCollection root;
  try {
    root.SetFileName(Write("deep.xml", deep));
    ADD_FAILURE() << "accepted nesting deeper than the bound";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find("Elements nested deeper than 256"), std::string::npos) << e.Message();
  }

  const std::string huge = PathOf("huge.xml");
  std::ofstream(huge).close();
  fs::resize_file(huge, XmlMaxFileBytes + 1);  // sparse: costs no disk
  TQelXMLCollection other;
  try {
    other.SetFileName(huge);
    ADD_FAILURE() << "accepted an oversized file";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "XMLParseFile File is larger than 67108864 bytes on " + huge);
  }
}

TEST_F(XmlFiles, FileNameErrorsFollowTheirMessages) {
  for (const char* blank : {"", "   "}) {
    TQelXMLCollection root;
    try {
      root.SetFileName(blank);
      ADD_FAILURE() << "accepted a blank name";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.Message(), "XMLParseFile Filename not provided.");
    }
  }
  const std::string missing = PathOf("nothere.xml");
  TQelXMLCollection root;
  try {
    root.SetFileName(missing);
    ADD_FAILURE() << "opened a missing file";
  } catch (const EInOutError&) {
    ADD_FAILURE() << "a missing file is a general error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "XMLParseFile File [" + missing + "] does not exist. on " + missing);
  }
}

TEST(XmlElement, SetValueDecodesTheFourReferencesOnce) {
  const std::pair<const char*, const char*> cases[] = {
      {"a &amp; b", "a & b"},
      {"&LT;x&Gt;", "<x>"},
      {"&quot;q&QUOT;", "\"q\""},
      {"&amp;lt;", "&lt;"},
      {"&apos; &nbsp; & &amp", "&apos; &nbsp; & &amp"},
      {"no references", "no references"},
  };
  for (const auto& [raw, decoded] : cases) {
    SCOPED_TRACE(raw);
    EXPECT_EQ(Element(raw)->GetValue(), decoded);
  }
}

TEST(XmlElement, ChildAndPropertySlotsResizeAndCheckIndexes) {
  TQelXMLCollection element;
  element.SetName("mixed Case");
  EXPECT_EQ(element.GetName(), "MIXED CASE");
  auto first = element.AddChild();
  first->SetName("one");
  element.SetChildCount(3);
  EXPECT_EQ(element.GetChild(2), nullptr);
  EXPECT_EQ(element.IndexOfChild("ONE"), 0);
  EXPECT_EQ(element.IndexOfChild("two"), -1);  // null slots are passed over
  element.SetChild(2, Element("v"));
  element.SetChildCount(1);
  EXPECT_EQ(element.ChildCount(), 1);
  try {
    element.GetChild(1);
    ADD_FAILURE() << "read past the end";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (1)");
  }
  EXPECT_THROW(element.SetChild(-1, nullptr), Exception);
  EXPECT_THROW(element.SetChildCount(-1), Exception);
  element.SetPropertyCount(2);
  EXPECT_EQ(element.GetProperty(1), nullptr);
  EXPECT_THROW(element.GetProperty(2), Exception);
}

TEST(XmlElement, IntegerFloatBooleanAndMinutesValues) {
  struct Case {
    const char* value;
    std::int32_t integer;
    double number;
    bool boolean;
    std::int32_t minutes;
  };
  const Case cases[] = {
      {"42", 42, 42, false, 2520},
      {"  -17abc", -17, 0, false, -1020},  // a bare signed number is whole hours
      {"1", 1, 1, true, 60},
      {"TrUe", 0, 0, true, 0},
      {"yes", 0, 0, true, 0},
      {"no", 0, 0, false, 0},
      {"", 0, 0, false, 0},
      {"2.5", 2, 2.5, false, 150},
      {" +1e3 ", 1, 1000, false, 780},
      {"99999999999", 999999999, 99999999999.0, false, 600000039},  // digits stop before overflow
      {"8:30p", 8, 0, false, 1230},
      {"12:15a", 12, 0, false, 15},
      {"1o:oo", 1, 0, false, 600},
      {"inf", 0, 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const auto element = Element(c.value);
    EXPECT_EQ(element->ValueAsInteger(), c.integer);
    EXPECT_DOUBLE_EQ(element->ValueAsFloat(), c.number);
    EXPECT_EQ(element->ValueAsBoolean(), c.boolean);
    EXPECT_EQ(element->ValueAsMinutes(), c.minutes);
    EXPECT_EQ(element->ValueAsString(), c.value);
  }
}

TEST(XmlElement, BinaryValuesReadHexPairs) {
  using Bytes = std::vector<std::uint8_t>;
  const std::pair<const char*, Variant> cases[] = {
      {"0x0A0B", Variant::FromBytes(Bytes{10, 11})},
      {"0xff00e", Variant::FromBytes(Bytes{255, 0})},      // odd last digit ignored
      {"0x0AZZ0B", Variant::FromBytes(Bytes{10, 0, 11})},  // a bad pair is 0 and the rest still reads
      {"0x1", Variant::FromBytes(Bytes{})},
      {"0x", Variant::Null()},
      {"0X0A", Variant::Null()},
      {"0A0B", Variant::Null()},
  };
  for (const auto& [value, expected] : cases) {
    SCOPED_TRACE(value);
    EXPECT_EQ(Element(value)->ValueAsBinary(), expected);
  }
  auto writer = MakeQelXMLWriterObj();
  EXPECT_EQ(writer->BytesToHex(Bytes{0x00, 0xAB, 0x0F}), "0x00AB0F");
  EXPECT_EQ(writer->VariantToHex(Variant::FromBytes(Bytes{})), "0x");
  EXPECT_EQ(writer->VariantToHex(Variant::Null()), "");
  EXPECT_EQ(writer->VariantToHex(Variant("0A0B")), "");
}

TEST(XmlElement, DatesAndTimesReadInTheLocaleFormsOrFallBackToNow) {
  const TDateTime now = EncodeDate(2024, 3, 9) + EncodeTime(14, 45, 0, 0);
  ScopedClock clock(now);
  ScopedLocale usa{LocaleSettings{}};
  struct Case {
    const char* value;
    TDateTime date, time, dateTime;
  };
  const TDateTime july4 = EncodeDate(2011, 7, 4);
  const TDateTime half8 = EncodeTime(8, 30, 0, 0);
  const TDateTime today = EncodeDate(2024, 3, 9);
  const TDateTime nowTime = EncodeTime(14, 45, 0, 0);
  const Case cases[] = {
      {"7/4/2011", july4, nowTime, july4},
      {"7/4/11", july4, nowTime, july4},
      {"7/4/2011 8:30 PM", july4, EncodeTime(20, 30, 0, 0), july4 + EncodeTime(20, 30, 0, 0)},
      {"8:30", today, half8, half8},
      {"12:00 am", today, 0, 0},
      {"7/4", EncodeDate(2024, 7, 4), nowTime, EncodeDate(2024, 7, 4)},
      {"2/30/2011", today, nowTime, today},
      {"13:00 PM", today, nowTime, today},
      {"soon", today, nowTime, today},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const auto element = Element(c.value);
    EXPECT_DOUBLE_EQ(element->ValueAsDate(), c.date);
    EXPECT_NEAR(element->ValueAsTime(), c.time, 1e-9);
    EXPECT_NEAR(element->ValueAsDateTime(), c.dateTime, 1e-9);
  }

  LocaleSettings german;
  german.ShortDateFormat = "dd.MM.yyyy";
  german.DateSeparator = '.';
  ScopedLocale day_first(german);
  EXPECT_DOUBLE_EQ(Element("4.7.2011")->ValueAsDate(), july4);
}

}  // namespace
}  // namespace korvane
