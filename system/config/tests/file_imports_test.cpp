// Import definitions and import filters beyond their plain entries.
#include <string>
#include <vector>

#include "system/config/file_imports_intf.h"
#include "system/config/tagged_contents_intf.h"
#include "system/config/tests/config_test_support.h"

namespace korvane {
namespace {

using config::BagPtr;
using testing::Make;
using testing::Stored;

std::shared_ptr<IQelImportFilter> RangeFilter(std::int32_t dataType) {
  auto filter = Make<IQelImportFilter>(GetQelImportFilterObj);
  filter->SetFilterFormula(1);
  filter->SetDataType(dataType);
  filter->SetNumberMin(10), filter->SetNumberMax(20);
  filter->SetDurationMin(60), filter->SetDurationMax(120);
  filter->SetFloatMin(1.25f), filter->SetFloatMax(2.5f);
  filter->SetTimeMin(0.25), filter->SetTimeMax(0.5);     // 06:00 to 12:00
  filter->SetDateMin(45000), filter->SetDateMax(45010);  // 2023-03-15 to 2023-03-25
  return filter;
}

TEST(ImportFilters, MatchesValueByFormulaAndDataType) {
  struct Case {
    std::int32_t dataType;
    const char* value;
    bool matches;
  };
  const Case cases[] = {
      {0, "10", true},         {0, "15", true},       {0, "20", true},      {0, "21", false},
      {0, "abc", false},       {0, "", false},        {0, "15x", false},    {0, "99999999999", false},
      {4, "1:30", true},       {4, "1.5", true},      {4, "2:01", false},   {4, "", false},
      {3, "1.25", true},       {3, "2.5", true},      {3, "2.51", false},   {3, "1e999", false},
      {3, "nan", false},       {2, "9:00", true},     {2, "13:00", false},  {2, "noon", false},
      {1, "3/20/2023", true},  {1, "4/1/2023", false}, {1, "someday", false}, {9, "15", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RangeFilter(c.dataType)->MatchesValue(c.value), c.matches) << c.dataType << " " << c.value;
  }
  auto other = RangeFilter(0);
  other->SetFilterFormula(2);
  EXPECT_FALSE(other->MatchesValue("15"));
  other->SetFilterFormula(1);
  other->SetEnableFilter(false);
  EXPECT_FALSE(other->MatchesValue("15"));
}

TEST(ImportFilters, LookupTableMatchesExactly) {
  auto filter = Make<IQelImportFilter>(GetQelImportFilterObj);
  EXPECT_TRUE(filter->GetEnableFilter());
  EXPECT_FALSE(filter->MatchesValue(""));
  auto table = std::dynamic_pointer_cast<IQelTaggedContents>(filter->GetMatchingValues());
  std::shared_ptr<IQelTaggedContent> item;
  table->AddContentTag("ABC", 0, item);
  EXPECT_TRUE(filter->MatchesValue("ABC"));
  EXPECT_FALSE(filter->MatchesValue("abc"));
  EXPECT_FALSE(filter->MatchesValue("ABC "));
  filter->SetEnableFilter(false);
  EXPECT_FALSE(filter->MatchesValue("ABC"));
}

TEST(BrowserImports, SettingsComeFromTheOpenBagAndTitlesFoldCase) {
  auto definition = Make<IQelBrowserImport>(GetQelBrowserImportObj);
  ASSERT_NE(definition->GetUserData(), nullptr);
  auto settings = Make<IQelBrowserImportTransactionsProps>(GetQelBrowserImportTransactionsPropsObj,
                                                          definition->GetUserData());
  EXPECT_EQ(settings->GetEmployeeKeyField(), 2);
  definition->SetUserData(nullptr);  // stored as an empty bag
  EXPECT_NE(testing::Nested(Stored(*definition), "UserData"), nullptr);

  auto imports = Make<IQelBrowserImports>(GetQelBrowserImportsObj);
  EXPECT_EQ(imports->IndexOfTitle("x"), -1);
  std::shared_ptr<IQelBrowserImport> added;
  imports->Add(definition, added);
  EXPECT_EQ(imports->IndexOfTitle("NEW import"), 0);
}

}  // namespace
}  // namespace korvane
