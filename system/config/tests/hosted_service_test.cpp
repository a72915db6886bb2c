// The hosted service's account records beyond their plain entries: nested
// lists written only with items, clock-dated defaults, the dealer's value
// that is never stored, and lists built from hostile reply bags.
#include <chrono>

#include "foundation/time/datetime.h"
#include "system/config/hosted_service_intf.h"
#include "system/config/tests/config_test_support.h"

namespace korvane {
namespace {

using config::BagPtr;
using config::NewBag;
using testing::Dword;
using testing::Make;
using testing::Nested;
using testing::Stored;
using testing::TypeOf;

TEST(HostedService, NestedListsAreWrittenOnlyWithItems) {
  auto client = Make<IQelXuvdClient>(GetQelXuvdClientObj);
  EXPECT_EQ(client->GetDealerID(), 1);
  EXPECT_EQ(client->GetClientID(), 0);
  ASSERT_NE(client->GetXuvdContacts(), nullptr);
  ASSERT_NE(client->GetXuvdAddresss(), nullptr);
  BagPtr stored = Stored(*client);
  EXPECT_EQ(TypeOf(stored, "XuvdContacts"), 0);
  EXPECT_EQ(TypeOf(stored, "XuvdAddresss"), 0);

  // A contact without its number takes 1, and the client's list now stores.
  const BagPtr contacts = NewBag();
  contacts->WriteDWORD("Count", 1);
  contacts->WriteMultiValue("XuvdContact0", NewBag());
  const BagPtr bag = NewBag();
  bag->WriteMultiValue("XuvdContacts", contacts);
  client = Make<IQelXuvdClient>(GetQelXuvdClientObj, bag);
  ASSERT_EQ(client->GetXuvdContacts()->GetCount(), 1);
  std::shared_ptr<IQelXuvdContact> contact;
  client->GetXuvdContacts()->GetItem(0, contact);
  EXPECT_EQ(contact->GetContactID(), 1);
  stored = Stored(*client);
  EXPECT_EQ(Dword(Nested(stored, "XuvdContacts"), "Count"), 1);
  EXPECT_EQ(TypeOf(stored, "XuvdAddresss"), 0);

  // A cleared list is left out and loads back empty, never null.
  client->SetXuvdContacts(nullptr);
  stored = Stored(*client);
  EXPECT_EQ(TypeOf(stored, "XuvdContacts"), 0);
  client->PopulateFromMultiValue(stored);
  ASSERT_NE(client->GetXuvdContacts(), nullptr);
  EXPECT_EQ(client->GetXuvdContacts()->GetCount(), 0);

  auto plot = Make<IQelXuvdPlot>(GetQelXuvdPlotObj);
  EXPECT_EQ(plot->GetPlotID(), 1);
  std::shared_ptr<IQelXuvdSQLServer> server;
  plot->GetXuvdSQLServers()->CreateItem(nullptr, server);
  EXPECT_EQ(server->GetSQLServerID(), 1);
  EXPECT_EQ(TypeOf(Stored(*plot), "XuvdSQLServers"), 0);
  server->SetName("second");
  std::shared_ptr<IQelXuvdSQLServer> added;
  plot->GetXuvdSQLServers()->Add(Make<IQelXuvdSQLServer>(GetQelXuvdSQLServerObj), added);
  plot->GetXuvdSQLServers()->Add(server, added);
  EXPECT_EQ(added, server);
  auto copy = Make<IQelXuvdPlot>(GetQelXuvdPlotObj, Stored(*plot));
  ASSERT_EQ(copy->GetXuvdSQLServers()->GetCount(), 2);
  copy->GetXuvdSQLServers()->GetItem(1, server);
  EXPECT_EQ(server->GetName(), "second");
}

TEST(HostedService, CreationDatesDefaultToTheClockWhenLoaded) {
  ScopedClock clock(46000.5);
  auto address = Make<IQelXuvdAddress>(GetQelXuvdAddressObj);
  auto image = Make<IQelXuvdDBImage>(GetQelXuvdDBImageObj);
  EXPECT_EQ(address->GetCreated(), 46000.5);
  EXPECT_EQ(image->GetCreated(), 46000.5);
  EXPECT_EQ(Make<IQelXuvdBackup>(GetQelXuvdBackupObj)->GetCreated(), 0);
  EXPECT_EQ(Make<IQelXuvdContact>(GetQelXuvdContactObj)->GetCreated(), 0);

  const BagPtr stored = Stored(*address);
  const BagPtr textDate = NewBag();
  textDate->WriteString("Created", "2020-01-01");
  clock.Clock().Set(46100.25);
  EXPECT_EQ(Make<IQelXuvdAddress>(GetQelXuvdAddressObj, stored)->GetCreated(), 46000.5);
  EXPECT_EQ(Make<IQelXuvdDBImage>(GetQelXuvdDBImageObj, textDate)->GetCreated(), 46100.25);
}

TEST(HostedService, TheDealersTransientValueIsNeverStoredOrLoaded) {
  auto dealer = Make<IQelXuvdDealer>(GetQelXuvdDealerObj);
  EXPECT_EQ(dealer->GetTransientValue(), 0);
  dealer->SetTransientValue(7);
  const BagPtr stored = Stored(*dealer);
  EXPECT_EQ(TypeOf(stored, "TransientValue"), 0);
  const BagPtr odd = NewBag();
  odd->WriteDWORD("TransientValue", 9);
  dealer->PopulateFromMultiValue(odd);
  EXPECT_EQ(dealer->GetTransientValue(), 7);
  EXPECT_EQ(Make<IQelXuvdDealer>(GetQelXuvdDealerObj, odd)->GetTransientValue(), 0);
}

TEST(HostedService, AnInvoiceItemsCountSitsInsideItsOwnBag) {
  auto items = Make<IQelXuvdInvoiceItems>(GetQelXuvdInvoiceItemsObj);
  auto item = Make<IQelXuvdInvoiceItem>(GetQelXuvdInvoiceItemObj);
  item->SetCount(3);
  item->SetLineCost(12.5);
  items->Add(item, item);
  items->Add(Make<IQelXuvdInvoiceItem>(GetQelXuvdInvoiceItemObj), item);
  const BagPtr stored = Stored(*items);
  EXPECT_EQ(Dword(stored, "Count"), 2);
  EXPECT_EQ(Dword(Nested(stored, "XuvdInvoiceItem0"), "Count"), 3);
  EXPECT_EQ(Make<IQelXuvdInvoiceItem>(GetQelXuvdInvoiceItemObj, Nested(stored, "XuvdInvoiceItem0"))->GetCount(), 3);

  const BagPtr single = NewBag();
  single->WriteFloat("LineCost", 4.5F);
  EXPECT_EQ(Make<IQelXuvdInvoiceItem>(GetQelXuvdInvoiceItemObj, single)->GetLineCost(), 0);

  items->Delete(5);
  EXPECT_EQ(items->GetCount(), 2);
  items->Delete(1);
  EXPECT_EQ(items->GetCount(), 1);
}

TEST(HostedService, ReplyListsWithHostileCountsLoadOnlyWhatIsThere) {
  const auto start = std::chrono::steady_clock::now();
  for (const std::uint32_t count : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u}) {
    const BagPtr reply = NewBag();
    reply->WriteDWORD("Count", count);
    reply->WriteMultiValue("XuvdDealer1", NewBag());
    reply->WriteMultiValue("XuvdDealer5000", NewBag());
    const auto dealers = Make<IQelXuvdDealers>(GetQelXuvdDealersObj, reply);
    EXPECT_EQ(dealers->GetCount(), count == 0x7FFFFFFFu ? 2 : 0) << count;
  }
  const BagPtr textCount = NewBag();
  textCount->WriteString("Count", "2");
  textCount->WriteMultiValue("XuvdTerminal0", NewBag());
  EXPECT_EQ(Make<IQelXuvdTerminals>(GetQelXuvdTerminalsObj, textCount)->GetCount(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

  // A gap in the numbering closes up on the next store.
  const BagPtr gap = NewBag();
  gap->WriteDWORD("Count", 2);
  gap->WriteMultiValue("XuvdDealer1", NewBag());
  const BagPtr stored = Stored(*Make<IQelXuvdDealers>(GetQelXuvdDealersObj, gap));
  EXPECT_EQ(Dword(stored, "Count"), 1);
  EXPECT_NE(Nested(stored, "XuvdDealer0"), nullptr);
}

}  // namespace
}  // namespace korvane
