#include "foundation/core/variant.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/core/exception.h"
#include "foundation/text/locale_settings.h"

namespace korvane {
namespace {

TEST(Variant, KeepsThePlatformKindCodes) {
  EXPECT_EQ(Variant().Type(), VarType::Empty);
  EXPECT_EQ(Variant::Null().Type(), VarType::Null);
  EXPECT_EQ(Variant(std::int16_t{1}).Type(), VarType::SmallInt);
  EXPECT_EQ(Variant(1).Type(), VarType::Integer);
  EXPECT_EQ(Variant(std::uint8_t{1}).Type(), VarType::Byte);
  EXPECT_EQ(Variant(1.0f).Type(), VarType::Single);
  EXPECT_EQ(Variant(1.0).Type(), VarType::Double);
  EXPECT_EQ(Variant(Currency{10000}).Type(), VarType::Currency);
  EXPECT_EQ(Variant::FromDate(1.0).Type(), VarType::Date);
  EXPECT_EQ(Variant("x").Type(), VarType::String);
  EXPECT_EQ(Variant(true).Type(), VarType::Boolean);
  EXPECT_EQ(static_cast<int>(VarType::Date), 7);
  EXPECT_EQ(static_cast<int>(VarType::String), 0x100);
  EXPECT_EQ(static_cast<int>(VarType::ByteArray), 0x2011);
}

TEST(Variant, MissingParameterIsAnErrorValueThatConvertsToNothing) {
  const Variant missing = Variant::MissingParam();
  EXPECT_EQ(static_cast<int>(missing.Type()), 10);
  EXPECT_TRUE(missing.IsMissingParam());
  EXPECT_FALSE(missing.IsEmptyOrNull());
  EXPECT_FALSE(missing.IsArray());
  EXPECT_EQ(missing, Variant::MissingParam());
  for (const Variant& other : {Variant(), Variant::Null(), Variant(static_cast<std::int32_t>(0x80020004u))})
    EXPECT_FALSE(other.IsMissingParam());
  try {
    (void)missing.AsInteger();
    ADD_FAILURE() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Could not convert variant of type (Error) into type (Integer)");
  }
  EXPECT_THROW((void)missing.AsString(), EConvertError);
  EXPECT_THROW((void)missing.AsBytes(), EConvertError);
  EXPECT_THROW((void)VarToStr(missing), EConvertError);
}

TEST(Variant, ConvertsToIntegerRoundingHalfToEven) {
  struct Case {
    const char* name;
    Variant value;
    std::int32_t expected;
  } cases[] = {
      {"empty", Variant(), 0},
      {"double 2.5", Variant(2.5), 2},
      {"double 3.5", Variant(3.5), 4},
      {"double -2.5", Variant(-2.5), -2},
      {"currency 1.5", Variant(Currency{15000}), 2},
      {"currency 2.5", Variant(Currency{25000}), 2},
      {"currency -0.6", Variant(Currency{-6000}), -1},
      {"true", Variant(true), -1},
      {"text", Variant(" 42 "), 42},
      {"text with fraction", Variant("2.5"), 2},
      {"date", Variant::FromDate(36526.75), 36527},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value.AsInteger(), c.expected);
  }
}

TEST(Variant, FailedConversionsNameBothKinds) {
  struct Case {
    const char* name;
    Variant value;
    const char* message;
  } cases[] = {
      {"null", Variant::Null(), "Could not convert variant of type (Null) into type (Integer)"},
      {"text", Variant("12a"), "Could not convert variant of type (String) into type (Integer)"},
      {"too big", Variant(3e9), "Overflow while converting variant of type (Double) into type (Integer)"},
      {"bytes", Variant::FromBytes({1}), "Could not convert variant of type (Array Byte) into type (Integer)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      (void)c.value.AsInteger();
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  EXPECT_THROW((void)Variant(70000).AsSmallInt(), EConvertError);
  EXPECT_THROW((void)Variant(-1).AsByte(), EConvertError);
  EXPECT_THROW((void)Variant("yes").AsBoolean(), EConvertError);
  EXPECT_THROW((void)Variant("2004-02-30").AsDate(), EConvertError);
  EXPECT_THROW((void)Variant::Null().AsString(), EConvertError);
}

TEST(Variant, WritesTextAsThePlatformDoes) {
  struct Case {
    const char* name;
    Variant value;
    const char* text;
  } cases[] = {
      {"empty", Variant(), ""},
      {"integer", Variant(-17), "-17"},
      {"double", Variant(3.5), "3.5"},
      {"third", Variant(1.0 / 3), "0.333333333333333"},
      {"large", Variant(1e20), "1E20"},
      {"small", Variant(1.5e-10), "1.5E-10"},
      {"single", Variant(0.1f), "0.1"},
      {"currency", Variant(Currency{-12345}), "-1.2345"},
      {"currency whole", Variant(Currency{1000000}), "100"},
      {"true", Variant(true), "True"},
      {"date", Variant::FromDate(38051.58830150463), "2004-03-05 14:07:09.250"},
      {"time only", Variant::FromDate(0.5), "1899-12-30 12:00:00.000"},
      {"before day zero", Variant::FromDate(-1.25), "1899-12-29 06:00:00.000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value.AsString(), c.text);
  }
  EXPECT_EQ(VarToStr(Variant::Null()), "");
}

TEST(Variant, UsesTheLocaleDecimalSeparator) {
  LocaleSettings german;
  german.DecimalSeparator = ',';
  ScopedLocale scoped(german);
  EXPECT_EQ(Variant(3.5).AsString(), "3,5");
  EXPECT_EQ(Variant(Currency{15000}).AsString(), "1,5");
  EXPECT_DOUBLE_EQ(Variant("3,25").AsDouble(), 3.25);
  EXPECT_THROW((void)Variant("3.25").AsDouble(), EConvertError);
}

TEST(Variant, ReadsDatesFromCanonicalText) {
  struct Case {
    const char* text;
    int hour, minute, second, msec;
  } cases[] = {
      {"2004-03-05", 0, 0, 0, 0},
      {"2004-03-05 14:07", 14, 7, 0, 0},
      {"2004-03-05 14:07:09", 14, 7, 9, 0},
      {"2004-03-05 14:07:09.25", 14, 7, 9, 250},
      {"2004-03-05T14:07:09.250", 14, 7, 9, 250},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const TDateTime value = Variant(c.text).AsDate();
    EXPECT_EQ(DateTimeToMSecs(value),
              DateTimeToMSecs(EncodeDate(2004, 3, 5)) + ((c.hour * 60 + c.minute) * 60 + c.second) * 1000 + c.msec);
  }
  // Round trip to the millisecond through the text form.
  const TDateTime original = EncodeDate(1999, 12, 31) + EncodeTime(23, 59, 59, 999);
  EXPECT_EQ(DateTimeToMSecs(Variant(Variant::FromDate(original).AsString()).AsDate()), DateTimeToMSecs(original));
}

TEST(Variant, ConvertsBetweenMoneyBooleanAndNumbers) {
  EXPECT_EQ(Variant(1.23456).AsCurrency().Scaled, 12346);
  EXPECT_EQ(Variant(7).AsCurrency().Scaled, 70000);
  EXPECT_DOUBLE_EQ(Variant(Currency{12345}).AsDouble(), 1.2345);
  EXPECT_TRUE(Variant("TRUE").AsBoolean());
  EXPECT_FALSE(Variant(" false").AsBoolean());
  EXPECT_TRUE(Variant("-1").AsBoolean());
  EXPECT_FALSE(Variant(0.0).AsBoolean());
  EXPECT_DOUBLE_EQ(Variant(true).AsDouble(), -1);
  EXPECT_EQ(Variant(std::int64_t{1} << 40).AsInt64(), std::int64_t{1} << 40);
  EXPECT_THROW((void)Variant(std::int64_t{1} << 40).AsInteger(), EConvertError);
}

TEST(Variant, ComparesKindAndValueAndSharesArrays) {
  EXPECT_EQ(Variant(1), Variant(1));
  EXPECT_NE(Variant(1), Variant(std::int16_t{1}));
  EXPECT_NE(Variant(), Variant::Null());
  const Variant bytes = Variant::FromBytes({0x0A, 0x00});
  const Variant copy = bytes;
  EXPECT_EQ(copy, bytes);
  EXPECT_EQ(copy.AsBytes(), (std::vector<std::uint8_t>{0x0A, 0x00}));
  const Variant array = Variant::FromArray({Variant(1), Variant("a"), Variant::Null()});
  ASSERT_EQ(array.Elements().size(), 3u);
  EXPECT_EQ(array.Elements()[1], Variant("a"));
  EXPECT_THROW((void)array.AsString(), EConvertError);
  Variant moved = std::move(Variant("text"));
  EXPECT_EQ(moved.AsString(), "text");
}

TEST(Variant, TypedArraysKeepTheirElementKind) {
  const Variant ints = Variant::FromTypedArray(VarType::Integer, {Variant(1), Variant("4"), Variant(2.5)});
  EXPECT_EQ(static_cast<int>(ints.Type()), 0x2003);
  EXPECT_TRUE(ints.IsArray());
  EXPECT_EQ(ints.ElementType(), VarType::Integer);
  ASSERT_EQ(ints.Elements().size(), 3u);
  EXPECT_EQ(ints.Elements()[1], Variant(4)) << "each element converted to the array's kind";
  EXPECT_EQ(ints.Elements()[2], Variant(2)) << "rounded half to even";
  EXPECT_STREQ(VarTypeName(ints.Type()), "Array Integer");

  const Variant texts = Variant::FromTypedArray(kVarOleStr, {Variant("PC-1"), Variant(7)});
  EXPECT_EQ(static_cast<int>(texts.Type()), 0x2008);
  EXPECT_EQ(texts.Elements()[1], Variant("7"));

  const Variant variants = Variant::FromTypedArray(kVarVariant, {Variant(1)});
  EXPECT_EQ(variants.Type(), VarType::Array);
  EXPECT_EQ(variants.ElementType(), kVarVariant);
  EXPECT_EQ(Variant::FromTypedArray(VarType::Byte, {Variant(255)}).Type(), VarType::ByteArray);

  EXPECT_NE(ints, Variant::FromArray({Variant(1), Variant(4), Variant(2)})) << "same elements, other kind";
  EXPECT_EQ(ints, Variant::FromTypedArray(VarType::Integer, {Variant(1), Variant(4), Variant(2)}));
  EXPECT_THROW((void)Variant::FromTypedArray(VarType::Integer, {Variant("x")}), EConvertError);
  EXPECT_THROW((void)ints.AsInteger(), EConvertError);
  EXPECT_EQ(Variant(3).ElementType(), VarType::Empty);
}

}  // namespace
}  // namespace korvane
