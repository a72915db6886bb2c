// Proves that a test run asked for an unusual time zone and locale
// (scripts/run_tests.sh) really ran under them: a locale whose data is missing,
// or a zone the machine does not know, silently falls back to C and UTC.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <cwctype>
#include <string>

namespace {

const char* Expected(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

TEST(RunEnvironment, TheRequestedLocaleIsInForce) {
  const char* expected = Expected("KORVANE_EXPECT_LOCALE");
  if (!expected) GTEST_SKIP() << "not a run under a chosen locale";
  const char* active = std::setlocale(LC_ALL, "");
  ASSERT_NE(active, nullptr) << "the environment's locale " << expected << " is not installed";
  const std::string name = active;
  // Turkish capitalises the dotted i as U+0130; C and English give plain I.
  const bool turkish = std::towupper(L'i') == static_cast<wint_t>(0x130);
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(name, expected);
  if (name.rfind("tr_TR", 0) == 0) {
    EXPECT_TRUE(turkish) << "the Turkish case rules are not loaded";
  }
}

TEST(RunEnvironment, TheRequestedTimeZoneIsInForce) {
  const char* expected = Expected("KORVANE_EXPECT_TZ");
  if (!expected) GTEST_SKIP() << "not a run under a chosen time zone";
  const char* tz = std::getenv("TZ");
  ASSERT_NE(tz, nullptr);
  EXPECT_STREQ(tz, expected);
  ::tzset();
  // 2026-01-15 00:00 UTC and 2026-07-15 00:00 UTC: a zone missing from the
  // machine's data reads as UTC, with no offset in either.
  std::tm summer{}, winter{};
  const std::time_t january = 1768435200, july = 1784073600;
  ::localtime_r(&january, &summer);
  ::localtime_r(&july, &winter);
  if (std::string(expected) == "Pacific/Chatham") {
    EXPECT_EQ(summer.tm_gmtoff, 13 * 3600 + 45 * 60);
    EXPECT_EQ(winter.tm_gmtoff, 12 * 3600 + 45 * 60);
  } else {
    EXPECT_TRUE(summer.tm_gmtoff != 0 || winter.tm_gmtoff != 0) << expected << " reads as UTC";
  }
}

}  // namespace
