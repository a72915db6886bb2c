// Finding a vendor operation by name and the settings class of each vendor type.
#include "system/config/payroll_vendors_classes.h"

#include <array>

#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/text/text.h"
#include "system/config/list_search.h"
#include "system/config/vendor_settings.h"

namespace korvane {

std::int32_t TQelBrowserVendors::IndexOfName(std::string_view name) {
  return config::IndexWhere<IQelBrowserVendor>(
      *this, [&](IQelBrowserVendor& v) { return AsciiSameText(v.GetVendorName(), name); });
}

namespace {

struct VendorType {
  std::int32_t type;
  const char* settingsClass;
};

// Vendor types and the settings class each selects.
constexpr std::array<VendorType, 17> kVendorTypes{{
    {0, "BrowserVendorHolvekProps"},       {1, "BrowserVendorGenericProps"},
    {2, "BrowserVendorShiftDetailProps"},  {3, "BrowserVendorMillenniumProps"},
    {4, "BrowserVendorJobActivityProps"},  {5, "BrowserVendorAdvantecProps"},
    {6, "BrowserVendorMangroveProps"},     {7, "BrowserVendorTimebankProps"},
    {8, "BrowserVendorPayrollOneProps"},   {9, "BrowserVendorEvolutionProps"},
    {10, "BrowserVendorLibertyProps"},     {11, "BrowserVendorADPProps"},
    {12, "BrowserVendorExecupayProps"},    {13, "BrowserVendorAdaptasoftProps"},
    {14, "BrowserVendorPaychexProps"},     {15, "BrowserVendorMeritProps"},
    {16, "BrowserVendorEvolution2Props"},
}};

}  // namespace

std::string_view VendorSettingsClass(std::int32_t vendorType) {
  for (const auto& row : kVendorTypes)
    if (row.type == vendorType) return row.settingsClass;
  return {};
}

std::shared_ptr<IQelConfigObject> VendorSettingsOf(IQelBrowserVendor& vendor) {
  const std::string_view word = VendorSettingsClass(vendor.GetVendorOperation());
  if (word.empty()) throw Exception(Format("Vendor type %d has no settings", vendor.GetVendorOperation()));
  return config::CreateObject(word, vendor.GetUserData());
}

}  // namespace korvane
