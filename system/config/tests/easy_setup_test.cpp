// The setup profile: its 26 parts, its tagged-content operations, a store
// that names the failing part and stops there, and the trip through the
// settings store; the small settings kept beside it.
#include <string>

#include "settings/cdata_registry.h"
#include "settings/tests/settings_db_support.h"
#include "system/config/easy_setup_intf.h"
#include "system/config/kiosk_settings_intf.h"
#include "system/config/pay_rules_intf.h"
#include "system/config/tagged_contents_intf.h"
#include "system/config/tests/config_test_support.h"
#include "system/config/zones_intf.h"

namespace korvane {
namespace {

using config::BagPtr;
using config::NewBag;
using testing::EntryCount;
using testing::Image;
using testing::Make;
using testing::Nested;
using testing::Stored;
using testing::TypeOf;

const char* const kParts[] = {
    "BrowserProfiles", "PayRules", "SystemTopDefinition", "KioskSettings", "RateDiffPayRules", "TaggedContents",
    "BenefitRules", "CommonSchedules", "HolidayRules", "HolidayPaymentRules", "SetOfTaggedContents", "ESSProfiles",
    "ESS2Profiles", "BuiltProfiles", "EMailNotificationEnv", "BadgeLabelTemplates", "BrowserImport",
    "CalcTestingEmployee", "UserSecurityRules", "IncompleteAbsencesProps", "EnhAutoPayRules", "EmpTimeCardTriggers",
    "AHCAPeriod", "AuxDataCalcRules", "MobileNotificationProps", "ResponseRequests"};

TEST(EasySetup, AProfileFromNoBagStoresEveryPart) {
  const BagPtr bag = Stored(*Make<IQelEasySetup>(GetQelEasySetupObj));
  EXPECT_EQ(EntryCount(bag), std::size(kParts));
  for (const char* part : kParts) EXPECT_EQ(TypeOf(bag, part), HD_MULTIVALUE) << part;

  const BagPtr odd = NewBag();
  odd->WriteDWORD("PayRules", 3);
  auto setup = Make<IQelEasySetup>(GetQelEasySetupObj, odd);
  ASSERT_NE(setup->GetPayRules(), nullptr) << "a part that is not a bag loads with its defaults";
  EXPECT_EQ(setup->GetPayRules()->GetCount(), 0);
}

TEST(EasySetup, TaggedContentsAreAddedAndSetsMadeOnce) {
  auto setup = Make<IQelEasySetup>(GetQelEasySetupObj);
  for (int tag : {4, 2, 9}) setup->AddTaggedContent(tag, "item " + std::to_string(tag), 40000.0 + tag);
  const auto contents = setup->GetTaggedContents();
  ASSERT_EQ(contents->GetCount(), 3);
  std::shared_ptr<IQelTaggedContent> item;
  contents->GetItem(2, item);
  EXPECT_EQ(item->GetTag(), 9);
  EXPECT_EQ(item->GetContent(), "item 9");
  EXPECT_EQ(item->GetDate(), 40009.0);

  std::shared_ptr<IQelTaggedContents> first, second;
  setup->GetTagSetContents(9, first);
  setup->GetTagSetContents(9, second);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second) << "the set's own list, the same both times";
  EXPECT_EQ(setup->GetSetOfTaggedContents()->GetCount(), 1);
  first->AddTag(12, item);
  setup->GetTagSetContents(3, second);
  EXPECT_EQ(setup->GetSetOfTaggedContents()->GetCount(), 2);
  EXPECT_EQ(setup->GetSetOfTaggedContents()->IndexOfTag(9), 0);

  // A cleared list is made again rather than dereferenced.
  setup->SetTaggedContents(nullptr);
  setup->AddTaggedContent(1, "again", 0);
  EXPECT_EQ(setup->GetTaggedContents()->GetCount(), 1);
}

TEST(EasySetup, AFailingPartIsNamedAndStopsTheStore) {
  auto setup = Make<IQelEasySetup>(GetQelEasySetupObj);
  setup->GetKioskSettings()->GetKioskButtons()->SetCount(1);  // an empty slot: its store fails
  setup->SetBrowserProfiles(nullptr);                         // a part not held is passed over
  BagPtr bag;
  try {
    setup->AsMultiValue(bag);
    FAIL() << "the store passed";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message().rfind("QelEasySetup.RetrieveAsMultiValue [KioskSettings [", 0), 0u) << e.Message();
    EXPECT_EQ(e.Message().substr(e.Message().size() - 2), "]]") << e.Message();
  }
  ASSERT_NE(bag, nullptr) << "the bag written so far";
  EXPECT_EQ(TypeOf(bag, "BrowserProfiles"), 0);
  EXPECT_EQ(TypeOf(bag, "SystemTopDefinition"), HD_MULTIVALUE);
  for (const char* later : {"KioskSettings", "RateDiffPayRules", "ResponseRequests"})
    EXPECT_EQ(TypeOf(bag, later), 0) << later << " must not be written after the failure";
}

class HeldSetup : public ::testing::Test {
 protected:
  BagPtr ThroughStore(const BagPtr& bag, const char* key, const char* name) {
    auto registry = CDataRegistry::Create("", database_.Connect());
    EXPECT_TRUE(registry->WriteMultiValue(registry->CreateKey(HDKEY_ROOT, key), name, bag));
    auto again = CDataRegistry::Create("", database_.Connect());
    BagPtr back;
    EXPECT_TRUE(again->ReadMultiValue(again->OpenKey(HDKEY_ROOT, key), name, back));
    return back;
  }
  testing::SettingsDatabase database_;
};

TEST_F(HeldSetup, TheProfileAndTheSmallSettingsComeBackFromTheStore) {
  auto setup = Make<IQelEasySetup>(GetQelEasySetupObj);
  setup->AddTaggedContent(9, "Unresolved", 41000.0);
  const BagPtr bag = Stored(*setup);
  const BagPtr back = ThroughStore(bag, "Korvane\\System\\EasySetup", "SetupProfile");
  EXPECT_EQ(Image(Stored(*Make<IQelEasySetup>(GetQelEasySetupObj, back))), Image(bag));

  // Address filters carry addresses above 127.x.x.x as negative numbers.
  auto switches = Make<IQelDBPerfProps>(GetQelDBPerfPropsObj);
  std::shared_ptr<IQelZoneSpec> filter;
  switches->GetESSIPFilters()->CreateItem(nullptr, filter);
  filter->SetBeginZone(static_cast<std::int32_t>(0xC0A80001u));  // 192.168.0.1
  filter->SetEndZone(-256);                                       // 255.255.255.0
  filter->SetDayOffset(1);
  switches->GetESSIPFilters()->Add(filter, filter);
  switches->SetUndefinedOp(0);
  const BagPtr held = ThroughStore(Stored(*switches), "Korvane\\System\\DBPerfProps", "DBPerfProp");
  auto reloaded = Make<IQelDBPerfProps>(GetQelDBPerfPropsObj, held);
  reloaded->GetESSIPFilters()->GetItem(0, filter);
  EXPECT_EQ(static_cast<std::uint32_t>(filter->GetBeginZone()), 0xC0A80001u);
  EXPECT_EQ(filter->GetEndZone(), -256);
  EXPECT_EQ(reloaded->GetUndefinedOp(), 0);
  EXPECT_TRUE(reloaded->GetTestMode());

  auto globals = Make<IQelESSMGlobals>(GetQelESSMGlobalsObj);
  globals->SetEnableESSM2(true);
  const BagPtr globalsBag = ThroughStore(Stored(*globals), "Korvane\\System\\ESSMGlobals", "ESSMGlobals");
  EXPECT_EQ(Image(Stored(*Make<IQelESSMGlobals>(GetQelESSMGlobalsObj, globalsBag))), Image(Stored(*globals)));
  const BagPtr partner = ThroughStore(Stored(*Make<IQelChannelPartner>(GetQelChannelPartnerObj)),
                                      "Deruriv\\System\\Setup", "SetupProfile");
  EXPECT_EQ(TypeOf(partner, "PurchaseItems"), HD_MULTIVALUE);
}

}  // namespace
}  // namespace korvane
