#include <gtest/gtest.h>

#include <thread>

#include "foundation/time/datetime.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/core/guid.h"
#include "foundation/core/host_identity.h"
#include "foundation/core/hresult.h"
#include "foundation/text/locale_settings.h"
#include "foundation/text/text.h"
#include "foundation/core/trace.h"

namespace korvane {
namespace {

TEST(Guid, ParsesAndFormatsInBothDirections) {
  static constexpr Guid iid = Guid::Parse("{40cb1484-2D9E-432E-8BFE-DCF42F0D4F2A}");
  static_assert(iid.Data1 == 0x40CB1484u && iid.Data2 == 0x2D9E && iid.Data4[7] == 0x2A);
  EXPECT_EQ(iid.ToString(), "{40CB1484-2D9E-432E-8BFE-DCF42F0D4F2A}");
  const auto bytes = iid.ToBytes();
  EXPECT_EQ(bytes[0], 0x84);  // first field little-endian
  EXPECT_EQ(bytes[8], 0x8B);  // last eight bytes in order
  EXPECT_EQ(Guid::FromBytes(bytes), iid);
}

TEST(Guid, RejectsMalformedText) {
  for (const char* text : {"", "40CB1484-2D9E-432E-8BFE-DCF42F0D4F2A", "{40CB1484-2D9E-432E-8BFE-DCF42F0D4F2}",
                           "{40CB1484-2D9E-432E-8BFEDDCF42F0D4F2A}", "{40CB1484-2D9E-432E-8BFE-DCF42F0D4FZA}"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(Guid::TryParse(text).has_value());
    EXPECT_THROW(Guid::Parse(text), EConvertError);
  }
}

TEST(HostIdentity, ComputerNameIsTheHostNameUpToItsFirstDotAndAtMost15Bytes) {
  struct Case {
    const char* host;
    const char* computer;
  } cases[] = {
      {"clock-room", "clock-room"},
      {"payroll.example.com", "payroll"},
      {"a-forty-character-host-name-for-testing1", "a-forty-charact"},
      {"exactly15bytes1.lan", "exactly15bytes1"},
      {"", ""},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(CutComputerName(c.host), c.computer);
  }
  const std::string here = ComputerName();
  EXPECT_FALSE(here.empty());
  EXPECT_LE(here.size(), kComputerNameMax);
  EXPECT_EQ(here.find('.'), std::string::npos);
  EXPECT_FALSE(EffectiveUserName().empty());
}

TEST(HostIdentity, NewGuidTextsAreDistinctUpperCaseVersion4) {
  const std::string first = NewGuidText();
  const std::string second = NewGuidText();
  EXPECT_NE(first, second);
  for (const std::string& text : {first, second}) {
    ASSERT_EQ(text.size(), 38u);
    EXPECT_TRUE(Guid::TryParse(text).has_value()) << text;
    EXPECT_EQ(text[15], '4') << text;
    EXPECT_NE(std::string("89AB").find(text[20]), std::string::npos) << text;
    for (char c : text) EXPECT_FALSE(c >= 'a' && c <= 'z') << text;
  }
}

TEST(Guid, NewIdentifiersAreRandomVersion4) {
  const Guid a = Guid::New(), b = Guid::New();
  EXPECT_NE(a, b);
  for (const Guid& g : {a, b}) {
    const std::string text = g.ToString();
    EXPECT_EQ(text[15], '4') << text;  // version
    EXPECT_NE(std::string("89AB").find(text[20]), std::string::npos) << text;  // variant
  }
  // A replaced source gives its bytes with the version and variant bits set.
  const auto previous = Guid::SetRandomSource([](std::array<std::uint8_t, 16>& bytes) { bytes.fill(0xFF); });
  EXPECT_EQ(Guid::New().ToString(), "{FFFFFFFF-FFFF-4FFF-BFFF-FFFFFFFFFFFF}");
  Guid::SetRandomSource(previous);
  EXPECT_NE(Guid::New().ToString(), "{FFFFFFFF-FFFF-4FFF-BFFF-FFFFFFFFFFFF}");
}

TEST(Exception, ChainsOperationNamesAroundTheInnerMessage) {
  try {
    try {
      throw EConvertError("'x' is not a valid integer value");
    } catch (const std::exception& e) {
      throw Exception(ChainMessage("TQelDBConnection.Execute", e.what()));
    }
  } catch (const Exception& outer) {
    EXPECT_EQ(outer.Message(), "TQelDBConnection.Execute ['x' is not a valid integer value]");
  }
  try {
    throw 42;
  } catch (...) {
    EXPECT_EQ(CurrentExceptionMessage(), "Unknown exception");
  }
  EInOutError io("File not found", 2);
  EXPECT_EQ(io.ErrorCode(), 2);
}

TEST(Format, GrowsBeyondTheStackBuffer) {
  EXPECT_EQ(Format("%s [%s]", "Op", "inner"), "Op [inner]");
  EXPECT_EQ(Format("?%d", -7), "?-7");
  const std::string big(1000, 'x');
  EXPECT_EQ(Format("<%s>", big.c_str()).size(), 1002u);
}

TEST(HResult, KeepsThePlatformValues) {
  EXPECT_EQ(static_cast<std::uint32_t>(E_FAIL), 0x80004005u);
  EXPECT_EQ(static_cast<std::uint32_t>(E_INVALIDARG), 0x80070057u);
  EXPECT_TRUE(Failed(E_OUTOFMEMORY));
  EXPECT_TRUE(Succeeded(S_FALSE));
}

TEST(Trace, CapturesLinesWithTheThreadId) {
  TraceCapture capture;
  DebugOut("TQelComplete.Create RefCount 1 Allocated 1");
  long otherId = 0;
  std::thread([&] {
    otherId = CurrentThreadId();
    DebugOut("x");
  }).join();
  const auto lines = capture.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], Format("(%ld) TQelComplete.Create RefCount 1 Allocated 1", CurrentThreadId()));
  EXPECT_EQ(lines[1], Format("(%ld) x", otherId));
  EXPECT_TRUE(capture.Contains("RefCount 1"));
}

TEST(Trace, IsSilentWithoutASink) {
  const TraceSink previous = SetTraceSink({});
  EXPECT_FALSE(TraceEnabled());
  DebugOut("nobody hears this");
  SetTraceSink(previous);
}

TEST(Text, CutsOnlyAtUtf8Boundaries) {
  const std::string text = "ab\xC3\xA9\xE2\x82\xAC";  // a b é €
  struct Case {
    size_t max;
    size_t expected;
  } cases[] = {{0, 0}, {2, 2}, {3, 2}, {4, 4}, {5, 4}, {6, 4}, {7, 7}, {100, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.max);
    EXPECT_EQ(Utf8Cut(text, c.max).size(), c.expected);
  }
}

TEST(Text, Utf8BecomesUtf16WithSurrogatesAndAStandInForBadBytes) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"ab\xC3\xA9\xE2\x82\xAC", u"ab\u00E9\u20AC"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},     // beyond 16 bits: a surrogate pair
      {"a\xFF" "b", u"a\uFFFDb"},                // a byte that starts no character
      {"\xED\xA0\x80", u"\uFFFD"},              // an encoded surrogate
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
    if (c.utf16.find(u'\uFFFD') == std::u16string::npos) {
      EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
    }
  }
}

TEST(Text, FoldsAsciiOnlyOrByLocale) {
  EXPECT_EQ(AsciiUpperCase("hd_keys \xC3\xA9"), "HD_KEYS \xC3\xA9");
  EXPECT_EQ(AsciiCompareNoCase("Count", "COUNT"), 0);
  EXPECT_LT(AsciiCompareNoCase("A", "AB"), 0);
  EXPECT_GT(AsciiCompareNoCase("b", "A"), 0);
  EXPECT_NE(AsciiCompareNoCase("\xC3\xA9", "\xC3\x89"), 0);  // é vs É: not folded
  EXPECT_EQ(LocaleCompareText("f\xC3\xA9vrier", "F\xC3\x89VRIER", true), 0);
  EXPECT_NE(LocaleCompareText("f\xC3\xA9vrier", "F\xC3\x89VRIER", false), 0);
  EXPECT_EQ(LocaleUpperCase("d\xC3\xA9" "c"), "D\xC3\x89" "C");
}

TEST(Calendar, EncodesAndDecodesKnownDays) {
  struct Case {
    int y, m, d;
    double serial;
    int dayOfWeek;
  } cases[] = {
      {1899, 12, 30, 0, 7},     {1900, 1, 1, 2, 2},        {2000, 2, 29, 36585, 3},
      {2007, 3, 11, 39152, 1},  {1, 1, 1, -693593, 2},     {9999, 12, 31, 2958465, 6},
      {1600, 12, 31, -109206, 1}, {2024, 12, 31, 45657, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.serial);
    EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.serial);
    int y, m, d;
    // A time of day moves a negative value further below zero.
    ASSERT_TRUE(DecodeDate(c.serial < 0 ? c.serial - 0.75 : c.serial + 0.75, y, m, d));
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(m, c.m);
    EXPECT_EQ(d, c.d);
    EXPECT_EQ(DayOfWeek(c.serial), c.dayOfWeek);
  }
  EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
  EXPECT_THROW(EncodeDate(0, 1, 1), EConvertError);
  TDateTime out = 0;
  EXPECT_FALSE(TryEncodeDate(2024, 13, 1, out));
}

TEST(Calendar, ReadsNegativeValuesAsDayAndTimeOfDay) {
  int y, m, d, h, mi, s, ms;
  ASSERT_TRUE(DecodeDate(-1.25, y, m, d));
  EXPECT_EQ(d, 29);
  DecodeTime(-1.25, h, mi, s, ms);
  EXPECT_EQ(h, 6);
}

TEST(Calendar, TimeRoundsToTheMillisecond) {
  const TDateTime t = EncodeTime(23, 59, 59, 999);
  int h, m, s, ms;
  DecodeTime(t, h, m, s, ms);
  EXPECT_EQ(h * 10000000 + m * 100000 + s * 1000 + ms, 23 * 10000000 + 59 * 100000 + 59 * 1000 + 999);
  DecodeTime(EncodeTime(8, 30, 0, 0), h, m, s, ms);
  EXPECT_EQ(h * 60 + m, 510);
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  // Just short of midnight rounds into the next day.
  int y, mo, d;
  DecodeDate(1.0 - 1e-10, y, mo, d);
  EXPECT_EQ(d, 31);
}

TEST(Clock, IsInjectable) {
  ScopedClock clock(EncodeDate(2026, 12, 17) + EncodeTime(9, 0, 0, 0));
  EXPECT_EQ(Today(), EncodeDate(2026, 12, 17));
  EXPECT_EQ(CurrentYear(), 2026);
  clock.Clock().Advance(15);
  EXPECT_EQ(CurrentYear(), 2027);
}

TEST(Locale, SnapshotsAreReplacedAndRestored) {
  EXPECT_EQ(CurrentLocale()->ShortDateFormat, "M/d/yyyy");
  {
    LocaleSettings german;
    german.ShortDateFormat = "dd.MM.yyyy";
    german.DecimalSeparator = ',';
    ScopedLocale scoped(german);
    EXPECT_EQ(CurrentLocale()->DecimalSeparator, ',');
  }
  EXPECT_EQ(CurrentLocale()->DecimalSeparator, '.');
}

}  // namespace
}  // namespace korvane

#include "foundation/core/interface.h"

namespace korvane {
namespace {

struct IAlpha : virtual IInterface {};
struct IBeta : virtual IInterface {};
struct AlphaOnly : IAlpha {};
struct AlphaBeta : IAlpha, IBeta {};

TEST(Interface, CastsByTypeAndRaisesTheCastError) {
  std::shared_ptr<IInterface> object = std::make_shared<AlphaOnly>();
  EXPECT_NE(Supports<IAlpha>(object), nullptr);
  EXPECT_EQ(Supports<IBeta>(object), nullptr);
  try {
    IntfCast<IBeta>(object);
    FAIL() << "cast succeeded";
  } catch (const EIntfCastError& e) {
    EXPECT_STREQ(e.what(), "Interface not supported");
  }
  // One IInterface however many interfaces an object implements.
  std::shared_ptr<IInterface> both = std::make_shared<AlphaBeta>();
  EXPECT_NE(Supports<IBeta>(Supports<IAlpha>(both)), nullptr);
}

}  // namespace
}  // namespace korvane

#include "foundation/sql/canonical_date.h"

namespace korvane {
namespace {

TEST(CanonicalDate, WritesAndReadsTheDatabaseForm) {
  struct Case {
    TDateTime value;
    const char* text;
  } cases[] = {
      {EncodeDate(2026, 12, 17) + EncodeTime(9, 5, 7, 42), "2026-12-17 09:05:07.042"},
      {-1.25, "1899-12-29 06:00:00.000"},  // before day zero the fraction is still the time of day
      {EncodeTime(23, 59, 59, 999), "1899-12-30 23:59:59.999"},
      {EncodeDate(1, 1, 1), "0001-01-01 00:00:00.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatCanonicalDate(c.value), c.text);
    TDateTime back = 0;
    ASSERT_TRUE(ParseCanonicalDate(c.text, back));
    EXPECT_EQ(LinearMSecs(back), LinearMSecs(c.value));
  }
  TDateTime out = 0;
  for (const char* bad : {"2026-02-29", "2026-12-17 24:00", "2026-12-17 09:05:07.0421", "26-12-17", "2026/12/17"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseCanonicalDate(bad, out));
  }
  EXPECT_TRUE(ParseCanonicalDate("2026-12-17T09:05", out));
  EXPECT_THROW(FormatCanonicalDate(3.0e6), EConvertError);
}

}  // namespace
}  // namespace korvane
