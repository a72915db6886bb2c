// The embedded lists and long texts of hyper-query employee filters.
#include "foundation/core/exception.h"
#include "settings/multi_value.h"
#include "settings/workgroup_bags.h"
#include "system/config/hyper_queries_intf.h"
#include "system/config/tests/config_test_support.h"

namespace korvane {
namespace {

using config::BagPtr;
using config::NewBag;
using testing::Dword;
using testing::Make;
using testing::Nested;
using testing::Stored;

std::shared_ptr<IQelHyperEmpFilterQuery> Filter(const BagPtr& bag = nullptr) {
  return Make<IQelHyperEmpFilterQuery>(GetQelHyperEmpFilterQueryObj, bag);
}

TEST(HyperEmpFilter, MissingElementsAreSkipped) {
  BagPtr bag = NewBag();
  bag->WriteDWORD("PayClasses", 3);
  bag->WriteDWORD("PayClass0", 7);
  bag->WriteDWORD("PayClass2", 9);
  bag->WriteDWORD("Incidents", 0x7FFFFFFF);  // a huge count over one present element
  bag->WriteDWORD("Incident5", 4);
  TWorkgroupLevels home{1, 2, 3, 4, 5, 6, 7};
  BagPtr wg = WorkgroupToMultiValue(home, WorkgroupLevelCount);
  wg->DeleteValue("WG3");
  bag->WriteDWORD("PrimaryWGs", 1);
  bag->WriteMultiValue("PrimaryWG0", wg);
  auto filter = Filter(bag);
  ASSERT_EQ(filter->GetPayClassCount(), 2);
  EXPECT_EQ(filter->GetPayClass(0), 7);
  EXPECT_EQ(filter->GetPayClass(1), 9);
  ASSERT_EQ(filter->GetIncidentCount(), 1);
  EXPECT_EQ(filter->GetIncident(0), 4);
  ASSERT_EQ(filter->GetPrimaryWGCount(), 1);
  EXPECT_EQ(filter->GetPrimaryWG(0), (TWorkgroupLevels{1, 2, 3, 0, 5, 6, 7}));
}

TEST(HyperEmpFilter, ListsRoundTripAndReloadReplaces) {
  auto filter = Filter();
  std::shared_ptr<IQelHyperExFilterQuery> ex;
  filter->CreateException(nullptr, ex);
  ex->SetException(12);
  ex->SetReviewStatus(2);
  filter->AddException(ex);
  std::shared_ptr<IQelHyperPDFilterQuery> pd;
  filter->CreatePayDes(nullptr, pd);
  pd->SetPayDes(30);
  filter->AddPayDes(pd);
  filter->AddSecondaryWG(TWorkgroupLevels{9, 0, 1, 0, 0, 0, 2});
  filter->AddClkGroup(-5);
  filter->AddTriggerAction(3);
  const BagPtr bag = Stored(*filter);
  EXPECT_EQ(Dword(bag, "Exceptions"), 1);
  EXPECT_EQ(Dword(Nested(bag, "Exception0"), "ReviewStatus"), 2);
  EXPECT_EQ(Dword(Nested(bag, "SecondaryWG0"), "WG6"), 2);

  filter->AddTriggerAction(4);  // a load replaces what the lists held
  filter->PopulateFromMultiValue(bag);
  ASSERT_EQ(filter->GetExceptionCount(), 1);
  EXPECT_EQ(filter->GetException(0)->GetException(), 12);
  EXPECT_EQ(filter->GetPayDes(0)->GetPayDes(), 30);
  EXPECT_EQ(filter->GetSecondaryWG(0), (TWorkgroupLevels{9, 0, 1, 0, 0, 0, 2}));
  EXPECT_EQ(filter->GetClkGroup(0), -5);
  EXPECT_EQ(filter->GetTriggerActionCount(), 1);
  EXPECT_EQ(testing::Image(Stored(*filter)), testing::Image(bag));
}

TEST(HyperEmpFilter, IndexRules) {
  auto filter = Filter();
  filter->DeleteIncident(0);  // empty: nothing happens
  EXPECT_EQ(filter->GetIncidentCount(), 0);
  for (std::int32_t n : {1, 2, 3}) filter->AddIncident(n);
  filter->DeleteIncident(3);  // at the count: the last goes
  filter->DeleteIncident(99);
  ASSERT_EQ(filter->GetIncidentCount(), 1);
  EXPECT_EQ(filter->GetIncident(0), 1);
  EXPECT_THROW(filter->GetIncident(1), ERangeError);
  EXPECT_THROW(filter->SetIncident(-1, 5), ERangeError);
  EXPECT_THROW(filter->DeleteIncident(-1), ERangeError);
  EXPECT_THROW(filter->SetIncidentCount(-1), ERangeError);

  filter->SetExceptionCount(1);  // an empty slot cannot be stored
  EXPECT_EQ(filter->GetException(0), nullptr);
  EXPECT_THROW(Stored(*filter), Exception);
}

TEST(HyperEmpFilter, LongTextsReadThroughTheirBuffer) {
  for (const char* key : {"CustomSQL", "StaticCustomFieldValue"}) {
    for (std::size_t length : {4095u, 4096u}) {
      BagPtr bag = NewBag();
      bag->WriteString(key, std::string(length, 'q'));
      auto filter = Filter(bag);
      const std::string read = std::string(key) == "CustomSQL" ? filter->GetCustomSQL()
                                                                 : filter->GetStaticCustomFieldValue();
      EXPECT_EQ(read.size(), length == 4095 ? 4095u : 0u) << key << " " << length;
    }
  }
}

TEST(HyperEmpFilter, QualifierListsAlwaysBuiltAndStored) {
  const BagPtr bag = Stored(*Filter());
  for (const char* key : {"SupEditQualifiers", "BenefitQualifiers", "NoticeConditionQualifiers",
                          "TimeCardTriggerQualifiers"}) {
    ASSERT_TRUE(Nested(bag, key)) << key;
    EXPECT_EQ(Dword(Nested(bag, key), "Count"), 0) << key;
  }
  EXPECT_EQ(Dword(bag, "PayClasses"), 0);
}

std::shared_ptr<IQelHyperQuery> Query(std::string_view name) {
  auto query = Make<IQelHyperQuery>(GetQelHyperQueryObj);
  query->SetName(name);
  return query;
}

TEST(HyperQueries, NamesDuplicatesAndDeletes) {
  auto queries = Make<IQelHyperQueries>(GetQelHyperQueriesObj);
  auto weekly = Query("Weekly");
  std::shared_ptr<IQelHyperEmpFilterQuery> filter;
  weekly->CreateEmpFilter(nullptr, filter);
  filter->SetFilterType(28);
  weekly->AddEmpFilter(filter);
  weekly->AddOrderField(8);
  queries->Add(weekly);
  queries->Add(Query("Night"));
  EXPECT_EQ(queries->IndexOfName("Night"), 1);
  EXPECT_EQ(queries->IndexOfName("night"), -1);
  std::shared_ptr<IQelHyperQuery> found = weekly;
  queries->FindByName("WEEKLY", found);
  EXPECT_EQ(found, nullptr);

  std::shared_ptr<IQelHyperQuery> copy;
  queries->Duplicate(0, copy);
  ASSERT_EQ(queries->GetCount(), 3);
  EXPECT_EQ(copy->GetName(), "Copy of Weekly");
  EXPECT_EQ(weekly->GetName(), "Weekly");
  ASSERT_EQ(copy->GetEmpFilterCount(), 1);
  copy->GetEmpFilter(0, filter);
  EXPECT_EQ(filter->GetFilterType(), 28);
  copy->SetOrderField(0, 3);
  EXPECT_EQ(weekly->GetOrderField(0), 8);  // the copy holds its own lists

  queries->Delete(3);  // at the count: nothing
  EXPECT_EQ(queries->GetCount(), 3);
  weekly->AddEmpFilter(filter);
  weekly->DeleteEmpFilter(2);  // past the end: the last filter goes
  EXPECT_EQ(weekly->GetEmpFilterCount(), 1);
}

TEST(HyperQueries, QueryListReloadsWhileContainerListAppends) {
  auto queries = Make<IQelHyperQueries>(GetQelHyperQueriesObj);
  queries->Add(Query("Only"));
  const BagPtr queryBag = Stored(*queries);
  EXPECT_EQ(Dword(queryBag, "HyperQueries"), 1);
  queries->PopulateFromMultiValue(queryBag);
  queries->PopulateFromMultiValue(queryBag);
  EXPECT_EQ(queries->GetCount(), 1);

  auto containers = Make<IQelHyperQueryContainers>(GetQelHyperQueryContainersObj);
  containers->Add(Make<IQelHyperQueryContainer>(GetQelHyperQueryContainerObj));
  const BagPtr containerBag = Stored(*containers);
  EXPECT_EQ(Dword(containerBag, "HyperQueryContainers"), 1);
  auto loaded = Make<IQelHyperQueryContainers>(GetQelHyperQueryContainersObj, containerBag);
  loaded->PopulateFromMultiValue(containerBag);
  EXPECT_EQ(loaded->GetCount(), 2);
}

TEST(HyperQueries, ContainerStoresItsColumnListsAlways) {
  auto container = Make<IQelHyperQueryContainer>(GetQelHyperQueryContainerObj);
  BagPtr bag = Stored(*container);
  for (const char* key : {"DataColumns", "SchDataColumns", "GroupColumns", "AltDataColumns"}) {
    ASSERT_TRUE(Nested(bag, key)) << key;
    EXPECT_EQ(Dword(Nested(bag, key), "Count"), 0) << key;
  }
  // A schedule column stores its own entries beside the plain column's.
  auto columns = container->GetSchDataColumns();
  for (std::int32_t type : {0, 16}) {
    std::shared_ptr<IQelHyperQuerySchDataColumn> column;
    columns->CreateItem(nullptr, column);
    column->SetDataColumnType(type);
    column->SetEditing(1);
    columns->Add(column);
  }
  EXPECT_EQ(columns->IndexOfDataColumnType(16), 1);
  EXPECT_EQ(columns->IndexOfDataColumnType(5), -1);
  bag = Stored(*container);
  const BagPtr second = Nested(Nested(bag, "SchDataColumns"), "SchDataColumn1");
  EXPECT_EQ(Dword(second, "DataColumnType"), 16);
  EXPECT_EQ(Dword(second, "Editing"), 1);
}

}  // namespace
}  // namespace korvane
