// Restriction zones by time, and the defaults of eligibility rules that go
// beyond plain values (the load time, fresh names, text limits).
#include "foundation/time/datetime.h"
#include "system/config/processes_intf.h"
#include "system/config/eligibility_rules_intf.h"
#include "system/config/schedules_rates_intf.h"
#include "system/config/tagged_contents_intf.h"
#include "system/config/tests/config_test_support.h"
#include "system/config/workgroup_sets_intf.h"
#include "system/config/zones_intf.h"

namespace korvane {
namespace {

using config::BagPtr;
using config::NewBag;
using testing::EntryCount;
using testing::Make;
using testing::Stored;

double Hours(int h, int m = 0) { return 45000 + (h * 60 + m) / 1440.0; }

std::shared_ptr<IQelRestrZone> Zone(std::int32_t area, double start, double end, double frameStart, double frameEnd) {
  auto zone = Make<IQelRestrZone>(GetQelRestrZoneObj);
  zone->SetArea(area);
  zone->SetStartTime(start);
  zone->SetEndTime(end);
  zone->SetFrameStart(frameStart);
  zone->SetFrameEnd(frameEnd);
  return zone;
}

TEST(RestrZones, FramesAndAreasIncludeBothEnds) {
  auto zones = Make<IQelRestrZones>(GetQelRestrZonesObj);
  EXPECT_FALSE(zones->IsInFrame(Hours(9)));
  std::shared_ptr<IQelRestrZone> added;
  zones->Add(Zone(3, Hours(8), Hours(17), Hours(7), Hours(18)), added);
  zones->Add(Zone(5, Hours(12), Hours(20), Hours(12), Hours(20)), added);
  EXPECT_TRUE(zones->IsInFrame(Hours(7)));
  EXPECT_TRUE(zones->IsInFrame(Hours(18)));
  EXPECT_TRUE(zones->IsInFrame(Hours(18) + 0.4 / 86400000)) << "below a millisecond counts as the bound";
  EXPECT_FALSE(zones->IsInFrame(Hours(20, 1)));
  EXPECT_TRUE(zones->IsInFrame(Hours(18, 1))) << "the second zone's frame";
  EXPECT_EQ(zones->GetAreaAt(Hours(17)), 3);
  EXPECT_EQ(zones->GetAreaAt(Hours(13)), 3) << "the first zone in list order wins the overlap";
  EXPECT_EQ(zones->GetAreaAt(Hours(19)), 5);
  EXPECT_EQ(zones->GetAreaAt(Hours(21)), 0);

  const auto single = Make<IQelReplacementRate>(GetQelReplacementRateObj);
  single->SetRate(12.34f);
  EXPECT_EQ(Make<IQelReplacementRate>(GetQelReplacementRateObj, Stored(*single))->GetRate(), 12.34f);
}

TEST(EligibilityRules, DefaultsBeyondPlainValues) {
  {
    ScopedClock clock(46000.25);
    const auto rule = Make<IQelEmpEligQualRule>(GetQelEmpEligQualRuleObj);
    EXPECT_EQ(rule->GetAsDateTime(), 46000.25);
    EXPECT_EQ(rule->GetWorkgroupSets()->GetCount(), 0);
    EXPECT_EQ(rule->GetZoneSpecs()->Count(), 0);
    EXPECT_EQ(rule->GetTaggedContents()->GetCount(), 0);
    EXPECT_EQ(EntryCount(Stored(*rule)), 15u);
  }
  const BagPtr longText = NewBag();
  longText->WriteString("AsString", std::string(300, 's'));
  EXPECT_EQ(Make<IQelEmpEligQualRule>(GetQelEmpEligQualRuleObj, longText)->GetAsString(), "");
  EXPECT_EQ(Make<IQelShiftEligQualRule>(GetQelShiftEligQualRuleObj, longText)->GetAsString().size(), 300u);

  const auto a = Make<IQelShiftEligQualRule>(GetQelShiftEligQualRuleObj);
  const auto b = Make<IQelShiftEligQualRule>(GetQelShiftEligQualRuleObj);
  EXPECT_EQ(a->GetName().size(), 38u);
  EXPECT_NE(a->GetName(), b->GetName());
  EXPECT_EQ(a->GetDescr(), "New Shift Eligibility Rule");
  EXPECT_EQ(a->GetGUID(), "");
  EXPECT_EQ(Make<IQelShiftEligQualRule>(GetQelShiftEligQualRuleObj, Stored(*a))->GetName(), a->GetName());

  const auto aux = Make<IQelAuxDataCalcRule>(GetQelAuxDataCalcRuleObj);
  EXPECT_EQ(aux->GetSourceName(), "ESS");
  EXPECT_EQ(aux->GetValidOn(), 29221.0);
  EXPECT_EQ(aux->GetExpires(), 73050.0);
  EXPECT_EQ(aux->GetFloatFactor(), 1.0);
  EXPECT_TRUE(aux->GetEnabled());

  const auto rate = Make<IQelRegionalRate>(GetQelRegionalRateObj);
  ASSERT_NE(rate->GetEmpEligQualRules(), nullptr);
  EXPECT_EQ(rate->GetEmpEligQualRules()->Count(), 0);
}

TEST(BrowserProfiles, ANewProfileAndTheKeysItSharesWithARemoteOperation) {
  const auto profile = Make<IQelBrowserProfile>(GetQelBrowserProfileObj);
  EXPECT_EQ(profile->GetCaption(), "New Operation");
  EXPECT_EQ(profile->GetProfileType(), 0);
  EXPECT_NE(profile->GetWorkgroupMonitors(), nullptr);
  EXPECT_NE(profile->GetListOfStations(), nullptr);
  // The shared keys read and write as the remote operation's do.
  const BagPtr fromProfile = Stored(*profile);
  const auto operation = Make<IQelRemoteSyncOperation>(GetQelRemoteSyncOperationObj, fromProfile);
  EXPECT_EQ(operation->GetExportName(), "Simple Employee Export");
  EXPECT_EQ(operation->GetSeverity(), 2);
  operation->SetHiredInDays(45);
  operation->SetEnabled(false);
  const auto back = Make<IQelBrowserProfile>(GetQelBrowserProfileObj, Stored(*operation));
  EXPECT_EQ(back->GetHiredInDays(), 45);
  EXPECT_FALSE(back->GetEnabled());
  EXPECT_EQ(back->GetImportName(), "Import Employees");
}

}  // namespace
}  // namespace korvane
