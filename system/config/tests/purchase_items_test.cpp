// Purchase items: address keys written only when set, and costs kept as
// single-precision floats.
#include <memory>

#include "system/config/purchase_items_intf.h"
#include "system/config/tests/config_test_support.h"

namespace korvane {
namespace {

using testing::Make;
using testing::Stored;
using testing::TypeOf;

TEST(PurchaseItem, AddressKeysOnlyWhenSet) {
  auto item = Make<IQelPurchaseItem>(GetQelPurchaseItemObj);
  item->SetAddrCity("Springfield");
  item->SetQelTaggedContents(nullptr);
  const auto bag = Stored(*item);
  for (const char* key : {"Addr1", "AddrState", "AddrZIP", "QelTaggedContents"})
    EXPECT_EQ(TypeOf(bag, key), 0) << key;
  EXPECT_NE(TypeOf(bag, "AddrCity"), 0);
  EXPECT_NE(TypeOf(bag, "GLAccount"), 0) << "other texts are written even when empty";
  auto again = Make<IQelPurchaseItem>(GetQelPurchaseItemObj, bag);
  EXPECT_EQ(again->GetAddrCity(), "Springfield");
  EXPECT_EQ(again->GetQelTaggedContents()->GetCount(), 0);

  const auto wrongType = config::NewBag();
  wrongType->WriteDouble("ItemCost", 12.5);
  EXPECT_EQ(Make<IQelPurchaseItem>(GetQelPurchaseItemObj, wrongType)->GetItemCost(), 0.0f);
}

}  // namespace
}  // namespace korvane
