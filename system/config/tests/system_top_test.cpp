// The system top definition: badge-number forms, and the values it works out
// while it loads.
#include <string>

#include "foundation/core/exception.h"
#include "system/config/system_top_intf.h"
#include "system/config/tests/config_test_support.h"
#include "system/config/time_periods_intf.h"

namespace korvane {
namespace {

using config::BagPtr;
using config::NewBag;
using testing::Make;
using testing::Stored;
using testing::TypeOf;

std::shared_ptr<IQelSystemTopDefinition> Top(const BagPtr& bag = nullptr) {
  return Make<IQelSystemTopDefinition>(GetQelSystemTopDefinitionObj, bag);
}

TEST(SystemTop, BadgeNumbersShowInTheChosenForm) {
  struct Case {
    std::int32_t format, badge;
    const char* text;
  } cases[] = {
      {1, 0, "0"},          {1, 100000, "001,00000"}, {1, 99999, "000,99999"}, {1, 12345678, "123,45678"},
      {1, 5, "000,00005"},  {2, 0, "000000000"},      {2, 12345, "000012345"}, {0, 0, "0"},
      {0, 1234567, "1234567"}, {7, 42, "42"},
  };
  auto top = Top();
  for (const Case& c : cases) {
    top->SetBadgeIDFormat(c.format);
    std::string text;
    top->BadgeToText(c.badge, text);
    EXPECT_EQ(text, c.text) << "format " << c.format << ", badge " << c.badge;
  }
}

TEST(SystemTop, BadgeTextsKeepTheirDigits) {
  auto top = Top();
  struct Case {
    const char* text;
    std::int32_t badge;
  } cases[] = {{"123,45678", 12345678}, {"000012345", 12345}, {" id 4-2 x", 42}, {"2147483647", 2147483647}};
  for (const Case& c : cases) EXPECT_EQ(top->TextToBadge(c.text), c.badge) << c.text;
  for (const char* bad : {"", "no digits", "2147483648", "99999999999999999999"})
    EXPECT_THROW(top->TextToBadge(bad), EConvertError) << bad;
}

TEST(SystemTop, LoadWorksOutTheTemplatesFlagAndTheDaylightTable) {
  struct Case {
    const char* what;
    std::int32_t environment;  // -1: not stored
    int stored;                // -1: not stored, 2: stored with another type
    bool expected;
  } cases[] = {
      {"nothing stored", -1, -1, false},
      {"five-digit recorders", 3, -1, true},
      {"stored false wins", 3, 0, false},
      {"stored as a number", 3, 2, true},
      {"other recorders", 2, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BagPtr bag = NewBag();
    if (c.environment >= 0) bag->WriteDWORD("PunchEnvironnment", static_cast<std::uint32_t>(c.environment));
    if (c.stored == 2) bag->WriteDWORD("MaintainBioTemplates", 0);
    else if (c.stored >= 0) bag->WriteBoolean("MaintainBioTemplates", c.stored);
    EXPECT_EQ(Top(bag)->GetMaintainBioTemplates(), c.expected);
  }

  EXPECT_EQ(Top()->GetTimePeriods()->Count(), 10);
  auto periods = Make<IQelTimePeriods>(GetQelTimePeriodsObj);
  std::shared_ptr<IQelTimePeriod> period;
  for (int i = 0; i < 2; ++i) {
    periods->CreateItem(nullptr, period);
    periods->Add(period, period);
  }
  const BagPtr bag = NewBag();
  bag->WriteMultiValue("TimePeriods", Stored(*periods));
  EXPECT_EQ(Top(bag)->GetTimePeriods()->Count(), 2) << "a stored table is kept as it is";
}

TEST(SystemTop, TheCompanyTimeZoneIsASignedByte) {
  auto top = Top();
  EXPECT_EQ(static_cast<std::int8_t>(top->GetCorporateTimeZone()), -5);
  const BagPtr bag = Stored(*top);
  EXPECT_EQ(TypeOf(bag, "CorporateTimeZone"), HD_BYTE);
  top->SetCorporateTimeZone(static_cast<std::uint8_t>(std::int8_t{-8}));
  EXPECT_EQ(static_cast<std::int8_t>(Top(Stored(*top))->GetCorporateTimeZone()), -8);
}

}  // namespace
}  // namespace korvane
