// Payroll-vendor operations beyond their plain entries.
#include "foundation/core/exception.h"
#include "system/config/payroll_vendors_intf.h"
#include "system/config/tests/config_test_support.h"
#include "system/config/vendor_settings.h"

namespace korvane {
namespace {

using config::BagPtr;
using testing::Make;
using testing::Stored;

TEST(PayrollVendors, TheVendorTypeChoosesTheSettingsOfTheOpenBag) {
  auto vendor = Make<IQelBrowserVendor>(GetQelBrowserVendorObj);
  auto settings = std::dynamic_pointer_cast<IQelBrowserVendorHolvekProps>(VendorSettingsOf(*vendor));
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->GetFilename(), "holvek.txt");

  settings->SetFilename("out.txt");
  BagPtr bag;
  settings->RetrieveAsMultiValue(bag);
  vendor->SetUserData(bag);
  vendor->SetVendorOperation(8);
  auto loaded = Make<IQelBrowserVendor>(GetQelBrowserVendorObj, Stored(*vendor));
  auto payrollOne = std::dynamic_pointer_cast<IQelBrowserVendorPayrollOneProps>(VendorSettingsOf(*loaded));
  ASSERT_NE(payrollOne, nullptr);
  EXPECT_EQ(payrollOne->GetFilename(), "out.txt");
  EXPECT_EQ(payrollOne->GetCheckNumber(), 1);

  vendor->SetVendorOperation(99);
  EXPECT_THROW(VendorSettingsOf(*vendor), Exception);
  vendor->SetUserData(nullptr);  // stored as an empty bag
  EXPECT_NE(testing::Nested(Stored(*vendor), "UserData"), nullptr);
}

TEST(PayrollVendors, TheListFindsOperationsByNameInAnyCase) {
  auto vendors = Make<IQelBrowserVendors>(GetQelBrowserVendorsObj);
  std::shared_ptr<IQelBrowserVendor> added;
  vendors->Add(Make<IQelBrowserVendor>(GetQelBrowserVendorObj), added);
  EXPECT_EQ(vendors->IndexOfName("NEW VENDOR"), 0);
  EXPECT_EQ(vendors->IndexOfName("New"), -1);
}

}  // namespace
}  // namespace korvane
