#pragma once
// The settings class that reads a payroll-vendor operation's open bag,
// chosen by the operation's vendor type.
#include <memory>
#include <string_view>

#include "foundation/core/api.h"

namespace korvane {

class IQelConfigObject;
class IQelBrowserVendor;

/// The class word of a vendor type's settings ("BrowserVendorHolvekProps" for
/// type 0); empty for a type that has none.
KORVANE_API std::string_view VendorSettingsClass(std::int32_t vendorType);

/// The operation's settings, read from its "UserData"; a vendor type without a
/// settings class, or whose class is not built, raises.
KORVANE_API std::shared_ptr<IQelConfigObject> VendorSettingsOf(IQelBrowserVendor& vendor);

}  // namespace korvane
