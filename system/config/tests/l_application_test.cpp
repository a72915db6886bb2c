// An L-Application terminal's settings beyond their plain entries: quick
// workgroup transfers and their stored record, the Wiegand pattern of a known
// platform, name-value pairs, and the indexed lists' delete.
#include <set>

#include "foundation/core/exception.h"
#include "foundation/time/datetime.h"
#include "system/config/l_application_intf.h"
#include "system/config/tests/config_test_support.h"

namespace korvane {
namespace {

using config::BagPtr;
using config::NewBag;
using testing::Make;
using testing::Nested;
using testing::Stored;
using testing::TypeOf;

std::vector<std::uint8_t> Binary(const BagPtr& bag, std::string_view name) {
  std::vector<std::uint8_t> bytes(100);
  std::uint32_t got = 0;
  bag->ReadBinary(name, nullptr, 0, bytes.data(), static_cast<std::uint32_t>(bytes.size()), &got);
  bytes.resize(got);
  return bytes;
}

TEST(LApplication, QuickTransfersKeepTheirRecordAndCheckTheirIndex) {
  auto key = Make<IQelLUAAPPFKeySequence>(GetQelLUAAPPFKeySequenceObj);
  const TWorkgroupLevels workgroup{1, 0x0203, 0, 0, 0, 0, 7};
  key->SetQuickWGTransferWG(12, workgroup);
  key->SetQuickWGTransferPrompt(12, "Hash key");
  const BagPtr stored = Stored(*key);
  const std::vector<std::uint8_t> record = Binary(stored, "QuickWGTransfers_WG_12");
  ASSERT_EQ(record.size(), 56u);
  std::vector<std::uint8_t> expected(56, 0);
  expected[0] = 7;                                  // the count of levels, then 16-bit codes
  expected[4] = 1;
  expected[6] = 0x03;
  expected[7] = 0x02;
  expected[16] = 7;
  EXPECT_EQ(record, expected);
  const auto copy = Make<IQelLUAAPPFKeySequence>(GetQelLUAAPPFKeySequenceObj, stored);
  EXPECT_EQ(copy->GetQuickWGTransferWG(12), workgroup);
  EXPECT_EQ(copy->GetQuickWGTransferPrompt(12), "Hash key");
  EXPECT_EQ(copy->GetQuickWGTransferWG(3), TWorkgroupLevels{});

  for (const std::int32_t index : {0, 13}) {
    try {
      key->SetQuickWGTransferPrompt(index, "x");
      ADD_FAILURE() << index;
    } catch (const ERangeError& e) {
      EXPECT_STREQ(e.what(), "Index out of range in TQelLUAAPPFKeySequence.SetQuickWGTransferPrompt");
    }
    EXPECT_THROW(key->GetQuickWGTransferWG(index), ERangeError);
  }
  EXPECT_EQ(key->GetQuickWGTransferPrompt(12), "Hash key");
}

TEST(LApplication, AKnownPlatformImpliesItsWiegandPattern) {
  struct Case {
    const char* platform;
    const char* stored;  // null: no "wiegandBits" in the bag
    std::string expected;
  };
  for (const Case& c : {Case{"cx20", nullptr, "PSSSSSSSSEEEEEEEEEEEEEEEEP"}, Case{"ZEM300", nullptr, std::string(32, 'E')},
                        Case{"ZEM300", "PE", "PE"}, Case{"Other", nullptr, ""}}) {
    const BagPtr bag = NewBag();
    bag->WriteString("Platform", c.platform);
    if (c.stored) bag->WriteString("wiegandBits", c.stored);
    EXPECT_EQ(Make<IQelLUAAPPProperties>(GetQelLUAAPPPropertiesObj, bag)->GetwiegandBits(), c.expected) << c.platform;
  }
}

TEST(LApplication, NameValuePairs) {
  ScopedClock clock(46020.5);
  auto unit = Make<IQelLUAAPPProperties>(GetQelLUAAPPPropertiesObj);
  EXPECT_EQ(unit->GetReflashTime(), 46020.5);
  EXPECT_EQ(TypeOf(Stored(*unit), "NameValue"), 0);
  unit->AddNameValue(" ", "blank");
  unit->AddNameValue("Mode", "fast");
  std::string name, value;
  EXPECT_FALSE(unit->GetNameValue(1, name, value));
  EXPECT_EQ(name + "=" + value, "Mode=fast");
  EXPECT_FALSE(unit->GetNameValue(2, name, value));
  EXPECT_EQ(name + value, "");
  EXPECT_EQ(unit->SetNameValue(0, "  ", "x"), 0);
  unit->GetNameValue(0, name, value);
  EXPECT_EQ(value, "blank");
  unit->SetNameValue(0, " Speed ", "9");
  unit->GetNameValue(0, name, value);
  EXPECT_EQ(name, "Speed");
  unit->SetNameValue(0, " ", "x");
  unit->AddNameValue(" ", "dropped");

  BagPtr stored = Stored(*unit);
  const BagPtr pairs = Nested(stored, "NameValue");
  ASSERT_NE(pairs, nullptr);
  pairs->WriteDWORD("Number", 5);
  stored->WriteMultiValue("NameValue", pairs);
  clock.Clock().Set(46021.0);
  unit = Make<IQelLUAAPPProperties>(GetQelLUAAPPPropertiesObj, stored);
  EXPECT_EQ(unit->GetReflashTime(), 46020.5);
  ASSERT_EQ(unit->GetNameValueCount(), 2);  // the number is left out
  std::set<std::string> loaded;
  for (std::int32_t i = 0; i < 2; ++i) {
    unit->GetNameValue(i, name, value);
    loaded.insert(name + "=" + value);
  }
  EXPECT_EQ(loaded, (std::set<std::string>{"Mode=fast", "Speed=9"}));
  unit->ClearNameValues();
  EXPECT_EQ(TypeOf(Stored(*unit), "NameValue"), 0);
}

TEST(LApplication, DeletingAtTheCountRemovesTheLastRule) {
  auto rules = Make<IQelLUAAPPAuxPrompts>(GetQelLUAAPPAuxPromptsObj);
  for (const std::int32_t set : {1000, 1001}) {
    auto rule = Make<IQelLUAAPPAuxPrompt>(GetQelLUAAPPAuxPromptObj);
    rule->SetPromptSet(set);
    rules->Add(rule);
  }
  rules->Delete(2);
  ASSERT_EQ(rules->Count(), 1);
  std::shared_ptr<IQelLUAAPPAuxPrompt> rule;
  rules->GetItem(0, rule);
  EXPECT_EQ(rule->GetPromptSet(), 1000);
}

}  // namespace
}  // namespace korvane
