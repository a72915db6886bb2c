// The live factories of the engine definitions, walked through the table by
// name: stable round trips, nested objects present after a nil load, foreign
// bags, failed loads, and the interfaces that share an identifier.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/definitions/factory_table.h"
#include "engine/definitions/bank_balances_intf.h"
#include "engine/definitions/day_records_intf.h"
#include "engine/definitions/pay_lines_intf.h"
#include "engine/definitions/items_intf.h"
#include "engine/definitions/shift_events_intf.h"
#include "foundation/core/exception.h"
#include "system/config/config_engine.h"
#include "system/config/tests/config_test_support.h"
#include "system/config/tests/refusing_bag.h"
#include "system/config/tagged_contents_intf.h"

namespace korvane {
namespace {

using config::BagPtr;
using definitions::FactoryRow;
using definitions::FactoryTable;
using testing::Image;
using testing::Stored;

std::vector<const FactoryRow*> LiveRows() {
  std::vector<const FactoryRow*> rows;
  for (const FactoryRow& row : FactoryTable())
    if (row.create) rows.push_back(&row);
  return rows;
}

// The class word of a row: its class name less "TQel".
std::string WordOf(const FactoryRow& row) { return std::string(row.className).substr(4); }

TEST(EngineFactories, TableListsEveryFactoryOnceWithItsClass) {
  std::set<std::string> names;
  for (const FactoryRow& row : FactoryTable()) {
    SCOPED_TRACE(row.factory);
    EXPECT_TRUE(names.insert(row.factory).second);
    EXPECT_EQ(std::string(row.factory), "GetQel" + WordOf(row) + "Obj");
    // Every factory is built now: none may be left without its creator.
    ASSERT_NE(row.create, nullptr);
    const config::ClassRecord* record = config::FindClass(WordOf(row));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(std::string(record->exportName), row.factory);
    EXPECT_EQ(record->info->list != nullptr, row.itemFormat != nullptr);
  }
  EXPECT_EQ(names.size(), 132u);
  EXPECT_NE(definitions::FindFactory("GetQelGenRangeObj"), nullptr);
  EXPECT_EQ(definitions::FindFactory("getqelgenrangeobj"), nullptr);
  EXPECT_THROW(definitions::CreateByFactory("GetQelNothingObj", nullptr), Exception);
}

TEST(EngineFactories, EveryLiveFactoryRoundTripsAndNestsObjects) {
  const auto rows = LiveRows();
  ASSERT_EQ(rows.size(), 132u);  // every exported factory has its class
  for (const FactoryRow* row : rows) {
    SCOPED_TRACE(row->factory);
    testing::FixedGuids guids;
    const auto first = definitions::CreateByFactory(row->factory, nullptr);
    const BagPtr bag = Stored(*first);
    const BagPtr again = Stored(*definitions::CreateByFactory(row->factory, bag));
    EXPECT_EQ(Image(bag), Image(again));
    // Every nested object exists after a nil load, so each is stored.
    const config::ClassInfo& info = *config::FindClass(WordOf(*row))->info;
    for (std::uint32_t i = 0; i < info.entryCount; ++i) {
      const config::Entry& e = info.entries[i];
      if (e.kind == config::Kind::Object && !(e.flags & config::kTransient) && e.write != config::WriteRule::NotEmpty) {
        EXPECT_NE(testing::Nested(bag, e.storeKey ? e.storeKey : e.key), nullptr) << e.key;
      }
    }
  }
}

// Whether two classes name an entry alike (many parameter classes have a
// "Caption"); such a bag is not foreign to the other class.
bool ShareAKey(const FactoryRow& a, const FactoryRow& b) {
  const config::ClassInfo& left = *config::FindClass(WordOf(a))->info;
  const config::ClassInfo& right = *config::FindClass(WordOf(b))->info;
  auto keyOf = [](const config::Entry& e) { return std::string(e.storeKey ? e.storeKey : e.key); };
  for (std::uint32_t i = 0; i < left.entryCount; ++i)
    for (std::uint32_t j = 0; j < right.entryCount; ++j)
      if (keyOf(left.entries[i]) == keyOf(right.entries[j])) return true;
  return false;
}

TEST(EngineFactories, BagOfAnotherClassLoadsAsDefaults) {
  const auto rows = LiveRows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const FactoryRow& row = *rows[i];
    std::size_t next = (i + 1) % rows.size();
    while (next != i && ShareAKey(row, *rows[next])) next = (next + 1) % rows.size();
    if (next == i) continue;
    const FactoryRow& other = *rows[next];
    SCOPED_TRACE(std::string(row.factory) + " from " + other.factory);
    BagPtr foreign;
    {
      testing::FixedGuids guids;
      foreign = Stored(*definitions::CreateByFactory(other.factory, nullptr));
    }
    testing::FixedGuids guids;
    const BagPtr defaults = Stored(*definitions::CreateByFactory(row.factory, nullptr));
    testing::FixedGuids same;
    EXPECT_EQ(Image(defaults), Image(Stored(*definitions::CreateByFactory(row.factory, foreign))));
  }
}

// A bag whose reads raise: a load from it fails part-way.
class ExplodingBag final : public testing::RefusingBag {
 public:
  RegBool ReadDWORD(std::string_view, std::uint32_t, std::uint32_t&) override { throw Exception("bag fault"); }
  RegBool ReadBoolean(std::string_view, std::uint8_t, std::uint8_t&) override { throw Exception("bag fault"); }
};

TEST(EngineFactories, FailedLoadLeavesTheOutParameterAlone) {
  std::shared_ptr<IQelGenRange> range;
  GetQelGenRangeObj(range, nullptr);
  const auto before = range;
  EXPECT_THROW(GetQelGenRangeObj(range, std::make_shared<ExplodingBag>()), Exception);
  EXPECT_EQ(range, before);
  std::shared_ptr<IQelGenRanges> list;
  EXPECT_THROW(GetQelGenRangesObj(list, std::make_shared<ExplodingBag>()), Exception);
  EXPECT_EQ(list, nullptr);
}

// Two interfaces that share one identifier: each object answers its own
// interface, found by C++ type, and not the other.
template <typename A, typename B, typename MakeA, typename MakeB>
void ExpectSharedIdentifier(MakeA makeA, MakeB makeB) {
  EXPECT_EQ(A::IID, B::IID);
  std::shared_ptr<A> a;
  std::shared_ptr<B> b;
  makeA(a, nullptr);
  makeB(b, nullptr);
  EXPECT_NE(IntfCast<A>(std::shared_ptr<IQelConfigObject>(a)), nullptr);
  EXPECT_NE(IntfCast<B>(std::shared_ptr<IQelConfigObject>(b)), nullptr);
  EXPECT_THROW(IntfCast<B>(std::shared_ptr<IQelConfigObject>(a)), EIntfCastError);
  EXPECT_THROW(IntfCast<A>(std::shared_ptr<IQelConfigObject>(b)), EIntfCastError);
}

TEST(EngineFactories, SharedIdentifiersCastByType) {
  ExpectSharedIdentifier<IQelBenefitDateActions, IQelTaggedContents>(&GetQelBenefitDateActionsObj,
                                                                     &GetQelTaggedContentsObj);
  ExpectSharedIdentifier<IQelTimeCardNWrkEvents, IQelTimeCardPDXferEvents>(&GetQelTimeCardNWrkEventsObj,
                                                                           &GetQelTimeCardPDXferEventsObj);
  ExpectSharedIdentifier<IQelTimeCardPayLines, IQelTimeCardBenefitActions>(&GetQelTimeCardPayLinesObj,
                                                                           &GetQelTimeCardBenefitActionsObj);
  ExpectSharedIdentifier<IQelTimeCardNotes, IQelTimeCardCalcAreas>(&GetQelTimeCardNotesObj,
                                                                   &GetQelTimeCardCalcAreasObj);
}

}  // namespace
}  // namespace korvane
