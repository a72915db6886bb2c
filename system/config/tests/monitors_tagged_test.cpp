// Workgroup monitors and items, performance monitors, tagged contents and
// employee tasks beyond their plain entries.
#include "foundation/core/exception.h"
#include "system/config/employee_tasks_intf.h"
#include "system/config/tagged_contents_intf.h"
#include "system/config/tests/config_test_support.h"
#include "system/config/workgroup_monitors_intf.h"
#include "system/config/workgroup_sets_intf.h"

namespace korvane {
namespace {

using config::BagPtr;
using config::NewBag;
using testing::Dword;
using testing::EntryCount;
using testing::Make;
using testing::Nested;
using testing::Stored;

TEST(WorkgroupMonitors, LevelPresentations) {
  auto monitors = Make<IQelWorkgroupMonitors>(GetQelWorkgroupMonitorsObj);
  EXPECT_EQ(monitors->GetLevelPresentations(), TWorkgroupLevels{});
  std::shared_ptr<IQelWorkgroupMonitor> m;
  monitors->AddWGLevel(2, m);  // presentation 1 by default
  monitors->AddWGLevel(4, m);
  m->SetPresentation(2);
  monitors->AddWGLevel(9, m);  // outside the seven levels: skipped
  m->SetPresentation(5);
  monitors->AddWGLevel(0, m);
  EXPECT_EQ(monitors->GetLevelPresentations(), (TWorkgroupLevels{0, 1, 0, 2, 0, 0, 0}));
  EXPECT_EQ(monitors->GetWGLevelPresentation(4), 2);
  EXPECT_EQ(monitors->GetWGLevelPresentation(3), 0);
  EXPECT_EQ(monitors->IndexOfWGLevel(9), 2);
  monitors->GetByWGLevel(5, m);
  EXPECT_EQ(m, nullptr);

  auto monitor = Make<IQelWorkgroupMonitor>(GetQelWorkgroupMonitorObj);
  EXPECT_EQ(monitor->GetWGLevel(), 1);
  EXPECT_EQ(monitor->GetPresentation(), 1);
  EXPECT_DOUBLE_EQ(monitor->GetEndTime(), 17.0 / 24);
  EXPECT_TRUE(monitor->GetBuildName());
}

TEST(WorkgroupMonitors, APerformanceMonitorGroupsByLevel2UnlessToldOtherwise) {
  auto perf = Make<IQelEmpPerfMonitor>(GetQelEmpPerfMonitorObj);
  EXPECT_EQ(perf->GetCaption(), "New Employee Performance Monitor");
  EXPECT_EQ(perf->GetDescr(), "Place Description Here");
  EXPECT_EQ(perf->GetHint(), "Place Hint Here");
  EXPECT_EQ(perf->GetException(), 1);
  EXPECT_EQ(perf->GetPayDes(), 2);
  EXPECT_EQ(perf->GetPeriodSel(), 2);
  EXPECT_EQ(perf->GetWeekBegins(), 1);
  EXPECT_EQ(perf->GetBiWeekBegins(), 29221.0);
  EXPECT_TRUE(perf->GetMyEmployees());
  EXPECT_TRUE(perf->GetStartCollapsed());
  EXPECT_EQ(perf->GetExceptionReviewedStatus(), 1);
  EXPECT_NE(perf->GetUserData(), nullptr);
  ASSERT_EQ(perf->GetWorkgroupMonitors()->GetCount(), 1);
  std::shared_ptr<IQelWorkgroupMonitor> level2;
  perf->GetWorkgroupMonitors()->GetItem(0, level2);
  EXPECT_EQ(level2->GetWGLevel(), 2);
  EXPECT_EQ(level2->GetName(), "Level 2");

  const auto reloaded = Make<IQelEmpPerfMonitor>(GetQelEmpPerfMonitorObj, Stored(*perf));
  EXPECT_EQ(reloaded->GetWorkgroupMonitors()->GetCount(), 1);
  reloaded->GetWorkgroupMonitors()->SetCount(0);
  EXPECT_EQ(Make<IQelEmpPerfMonitor>(GetQelEmpPerfMonitorObj, Stored(*reloaded))->GetWorkgroupMonitors()->GetCount(),
            0)
      << "a stored empty list stays empty";

  auto list = Make<IQelEmpPerfMonitors>(GetQelEmpPerfMonitorsObj);
  std::shared_ptr<IQelEmpPerfMonitor> added;
  perf->SetCommand(6);
  list->Add(reloaded, added);
  list->Add(perf, added);
  EXPECT_EQ(list->IndexOfCommand(6), 1);
}

std::shared_ptr<IQelWorkgroupItem> Item(std::int32_t level, std::int32_t number, std::string_view name = "") {
  auto item = Make<IQelWorkgroupItem>(GetQelWorkgroupItemObj);
  item->SetWGLevel(level);
  item->SetWGNum(number);
  item->SetName(name);
  return item;
}

TEST(WorkgroupItems, UniqueAndEnsuredWorkgroups) {
  auto items = Make<IQelWorkgroupItems>(GetQelWorkgroupItemsObj);
  std::shared_ptr<IQelWorkgroupItem> added;
  items->AddUnique(Item(2, 5, "five"), added);
  ASSERT_NE(added, nullptr);
  std::shared_ptr<IQelWorkgroupItem> again;
  items->AddUnique(Item(2, 5), again);
  EXPECT_EQ(again, nullptr) << "the pair is present: nothing handed back";
  items->Add(Item(2, 5), again);
  EXPECT_EQ(items->GetCount(), 2) << "Add does not check";
  items->EnsureNamedWorkgroup(2, 5, "other", "X");
  items->EnsureNamedWorkgroup(3, 0, "three", "C3");
  items->EnsureWorkgroup(3, 1);
  EXPECT_EQ(items->GetCount(), 4);
  std::shared_ptr<IQelWorkgroupItem> found;
  items->FindWorkgroup(2, 5, found);
  EXPECT_EQ(found->GetName(), "five");
  items->FindWorkgroup(3, 0, found);
  EXPECT_EQ(found->GetCode(), "C3");
  EXPECT_EQ(items->CountWGLevel(3), 2);
  EXPECT_TRUE(items->HasOneUnnumbered(3));
  items->EnsureNamedWorkgroup(3, 0, "dup", "");
  items->Add(Item(3, 0), again);
  EXPECT_FALSE(items->HasOneUnnumbered(3));
  items->DeleteWGLevel(3);
  EXPECT_EQ(items->GetCount(), 2);
  EXPECT_EQ(items->IndexOfWorkgroup(3, 1), -1);
  EXPECT_THROW(items->AddUnique(nullptr, again), Exception);

  auto item = Item(1, 1, std::string(300, 'n'));
  EXPECT_EQ(Make<IQelWorkgroupItem>(GetQelWorkgroupItemObj, Stored(*item))->GetName().size(), 300u);
}

std::shared_ptr<IQelTaggedContents> Tagged() { return Make<IQelTaggedContents>(GetQelTaggedContentsObj); }

std::vector<std::string> Contents(IQelTaggedContents& list) {
  std::vector<std::string> out;
  for (std::int32_t i = 0; i < list.GetCount(); ++i) {
    std::shared_ptr<IQelTaggedContent> item;
    list.GetItem(i, item);
    out.push_back(item->GetContent());
  }
  return out;
}

TEST(TaggedContents, AnEntryStoresOnlyWhatIsSet) {
  auto item = Make<IQelTaggedContent>(GetQelTaggedContentObj);
  item->SetTag(5);
  BagPtr bag;
  item->RetrieveAsMultiValue(bag);
  EXPECT_EQ(EntryCount(bag), 1u);
  EXPECT_EQ(Dword(bag, "Tag"), 5);
  auto set = Make<IQelSetOfTaggedContent>(GetQelSetOfTaggedContentObj);
  ASSERT_NE(set->GetTaggedContents(), nullptr);
  EXPECT_EQ(set->GetTaggedContents()->GetCount(), 0);
}

TEST(TaggedContents, TagTextsAndSorts) {
  auto list = Tagged();
  list->SetTagsText("3,1,2");
  EXPECT_EQ(list->GetTagsText(), "3,1,2");
  list->SortByTag(false);
  EXPECT_EQ(list->GetTagsText(), "1,2,3");
  list->SortByTag(true);
  EXPECT_EQ(list->GetTagsText(), "3,2,1");
  list->SetTagsText("");
  EXPECT_EQ(list->GetCount(), 0);

  struct Case {
    const char* field;
    std::int32_t tag;
  };
  const Case cases[] = {{"7", 7},       {"  12", 12},     {"-5", -5},      {"+5", 5},        {"x", 0},
                        {"0x10", 0},    {"$10", 0},       {"12 ", 0},      {"", 0},          {"2147483647", 2147483647},
                        {"2147483648", 0}, {"-2147483648", -2147483648LL}, {"1e3", 0},       {"+-1", 0}};
  for (const Case& c : cases) {
    list->SetTagsText(std::string(c.field) + ",9");
    std::shared_ptr<IQelTaggedContent> first;
    list->GetItem(0, first);
    EXPECT_EQ(first->GetTag(), c.tag) << '"' << c.field << '"';
  }
  list->SetTagsText("7,x,9,");
  EXPECT_EQ(list->GetTagsText(), "7,0,9,0");
}

TEST(TaggedContents, ContentTextsAndStableSorts) {
  auto list = Tagged();
  list->SetContentsText("b,a,b");
  std::shared_ptr<IQelTaggedContent> item;
  list->GetItem(0, item);
  item->SetTag(1);
  list->GetItem(2, item);
  item->SetTag(2);
  list->SortByContent(false);
  EXPECT_EQ(Contents(*list), (std::vector<std::string>{"a", "b", "b"}));
  EXPECT_EQ(list->GetTagsText(), "0,1,2") << "equal contents keep their order";
  EXPECT_EQ(list->IndexOfContent("b"), 1);
  EXPECT_EQ(list->IndexOfContent("B"), -1);
  EXPECT_TRUE(list->HasContent("a"));
  list->SortByContent(true);
  EXPECT_EQ(list->GetTagsText(), "1,2,0");
  list->SortByTag(false);
  EXPECT_EQ(Contents(*list), (std::vector<std::string>{"a", "b", "b"}));

  list->SetContentsText(",x");
  EXPECT_EQ(list->GetContentsText(), "x");
  list->SetContentsText("a,,c");
  EXPECT_EQ(list->GetContentsText(), "a,,c");
  list->SetContentsText("ab,a,Ab");
  list->SortByContent(false);
  EXPECT_EQ(Contents(*list), (std::vector<std::string>{"Ab", "a", "ab"})) << "ordinal, a prefix first";
}

TEST(TaggedContents, AddersLookUpsAndDeleteTag) {
  auto list = Tagged();
  std::shared_ptr<IQelTaggedContent> a, b, c, found;
  list->AddTag(4, a);
  list->AddTagDate(4, 45000.5, b);
  list->AddContentTag("text", 8, c);
  EXPECT_EQ(b->GetDate(), 45000.5);
  EXPECT_EQ(c->GetContent(), "text");
  EXPECT_TRUE(list->HasTag(8));
  EXPECT_EQ(list->IndexOfTag(4), 0);
  list->FindByTag(4, found);
  EXPECT_EQ(found, a);
  list->FindByContent("text", found);
  EXPECT_EQ(found, c);
  list->FindByContent("none", found);
  EXPECT_EQ(found, nullptr);
  list->DeleteTag(4);
  list->DeleteTag(99);
  EXPECT_EQ(list->GetCount(), 2);
  list->GetItem(0, found);
  EXPECT_EQ(found, b) << "only the first of two equal tags goes";

  auto sets = Make<IQelSetOfTaggedContents>(GetQelSetOfTaggedContentsObj);
  EXPECT_EQ(sets->IndexOfTag(0), -1);
  std::shared_ptr<IQelSetOfTaggedContent> set, added;
  sets->CreateItem(nullptr, set);
  set->SetTag(3);
  sets->Add(set, added);
  EXPECT_EQ(sets->IndexOfTag(3), 0);
}

TEST(EmployeeTasks, DefaultsAndTheTaskList) {
  auto task = Make<IQelEmployeeTask>(GetQelEmployeeTaskObj);
  EXPECT_EQ(task->GetDuration(), 300);
  ASSERT_NE(task->GetQelWorkgroupSet(), nullptr);
  const BagPtr odd = NewBag();
  odd->WriteString("Duration", "10");
  odd->WriteString("Content", std::string(261, 'c'));
  const auto read = Make<IQelEmployeeTask>(GetQelEmployeeTaskObj, odd);
  EXPECT_EQ(read->GetDuration(), 300);
  EXPECT_EQ(read->GetContent(), "");
  task->SetQelWorkgroupSet(nullptr);
  const BagPtr bag = Stored(*task);
  EXPECT_EQ(Nested(bag, "QelWorkgroupSet"), nullptr);
  EXPECT_EQ(Make<IQelEmployeeTask>(GetQelEmployeeTaskObj, bag)->GetQelWorkgroupSet()->GetWorkgroup(),
            TWorkgroupLevels{});

  auto tasks = Make<IQelEmployeeTasks>(GetQelEmployeeTasksObj);
  std::shared_ptr<IQelEmployeeTask> added;
  tasks->AddNewTask("T", "C", added);
  tasks->AddNewTask("U", "D", added);
  EXPECT_EQ(added->GetTag(), "U");
  EXPECT_EQ(added->GetContent(), "D");
  EXPECT_EQ(added->GetDuration(), 300);
  tasks->Delete(2);
  EXPECT_EQ(tasks->GetCount(), 2) << "an index at the count changes nothing";
  tasks->Delete(1);
  EXPECT_EQ(tasks->GetCount(), 1);
}

}  // namespace
}  // namespace korvane
