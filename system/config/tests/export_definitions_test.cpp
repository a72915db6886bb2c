// Generic images, export definitions and bulk group edits beyond their plain
// entries.
#include <array>
#include <vector>

#include "foundation/core/exception.h"
#include "foundation/core/variant.h"
#include "system/config/export_definitions_intf.h"
#include "system/config/tests/config_test_support.h"
#include "system/config/workgroup_monitors_intf.h"

namespace korvane {
namespace {

using config::BagPtr;
using testing::Make;
using testing::Stored;

std::shared_ptr<IQelGenericImage> NewImage(const BagPtr& bag = nullptr) {
  return Make<IQelGenericImage>(GetQelGenericImageObj, bag);
}

TEST(GenericImages, BytesDefaultToSixteenFFAndCopyOutWhole) {
  auto image = NewImage();
  EXPECT_EQ(image->GetUserDataSize(), 16);
  std::array<std::uint8_t, 4> buffer{};
  EXPECT_EQ(image->GetUserDataToBuffer(buffer.data(), 4), 16);
  EXPECT_EQ(buffer, (std::array<std::uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF}));

  const std::uint8_t bytes[] = {1, 2, 3};
  image->SetUserDataFromBuffer(bytes, 3);
  auto loaded = NewImage(Stored(*image));
  Variant data;
  loaded->GetUserData(data);
  EXPECT_EQ(data, Variant::FromBytes({1, 2, 3}));

  image->SetUserDataFromBuffer(bytes, 0);  // no image: Null, nothing stored
  EXPECT_EQ(image->GetUserDataSize(), 0);
  EXPECT_EQ(testing::TypeOf(Stored(*image), "UserData"), 0);
  EXPECT_EQ(NewImage(Stored(*image))->GetUserDataSize(), 16);

  image->SetUserData(Variant(std::int32_t{5}));  // not an image: refused, not dropped
  BagPtr bag;
  EXPECT_THROW(image->AsMultiValue(bag), Exception);
}

TEST(BrowserExports, DefaultLevelAndTitleLookUp) {
  auto made = Make<IQelBrowserExport>(GetQelBrowserExportObj);
  auto monitors = std::dynamic_pointer_cast<IQelWorkgroupMonitors>(made->GetWorkgroupMonitors());
  ASSERT_EQ(monitors->GetCount(), 1);
  std::shared_ptr<IQelWorkgroupMonitor> monitor;
  monitors->GetItem(0, monitor);
  EXPECT_EQ(monitor->GetWGLevel(), 2);
  EXPECT_EQ(monitor->GetName(), "Level 2");
  EXPECT_EQ(monitor->GetColWidth(), 90);

  monitors->SetCount(0);  // a stored empty list stays empty
  auto loaded = Make<IQelBrowserExport>(GetQelBrowserExportObj, Stored(*made));
  EXPECT_EQ(std::dynamic_pointer_cast<IQelWorkgroupMonitors>(loaded->GetWorkgroupMonitors())->GetCount(), 0);

  auto exports = Make<IQelBrowserExports>(GetQelBrowserExportsObj);
  for (const char* title : {"Daily", "Weekly Hours"}) {
    std::shared_ptr<IQelBrowserExport> item, added;
    exports->CreateItem(nullptr, item);
    item->SetExportTitle(title);
    exports->Add(item, added);
  }
  EXPECT_EQ(exports->IndexOfTitle("WEEKLY hours"), 1);
  EXPECT_EQ(exports->IndexOfTitle("Weekly"), -1);
}

TEST(BulkGroupEdits, WorkgroupTextAndDefaults) {
  BagPtr bag = config::NewBag();
  bag->WriteString("WG", "12-0-x");
  auto edit = Make<IQelBulkGroupEditProp>(GetQelBulkGroupEditPropObj, bag);
  EXPECT_EQ(edit->GetWG(), (TWorkgroupLevels{12, 0, 0, 0, 0, 0, 0}));
  std::string text;
  Stored(*edit)->ReadString("WG", "", 261, text);
  EXPECT_EQ(text, "12-0-0-0-0-0-0");
  EXPECT_EQ(edit->GetHours(), 480);
  EXPECT_EQ(edit->GetCommPref(), 8);
  EXPECT_TRUE(edit->GetLocked());
  EXPECT_GT(edit->GetEffDate(), 40000.0);  // the moment of the load
}

}  // namespace
}  // namespace korvane
