// Query definitions and search filters beyond their plain entries: the
// stored spelling of the file keys, the long-text limits and the session
// identifier.
#include <algorithm>
#include <string>

#include "settings/data_enumerator.h"
#include "settings/multi_value.h"
#include "system/config/query_definitions_intf.h"
#include "system/config/system_fields_intf.h"
#include "system/config/tagged_contents_intf.h"
#include "system/config/tests/config_test_support.h"

namespace korvane {
namespace {

using config::BagPtr;
using config::NewBag;
using testing::Make;
using testing::Stored;

/// The names the bag holds, as stored.
std::vector<std::string> Names(const BagPtr& bag) {
  std::vector<std::string> names;
  std::shared_ptr<IDataRegistryEnumerator> values;
  if (!bag->EnumValues(values) || !values) return names;
  char name[64];
  for (std::uint32_t i = 0; i < values->GetCount(); ++i)
    if (values->GetName(i, name, sizeof name)) names.emplace_back(name);
  return names;
}

TEST(FlexiQueryDef, FileKeysAreStoredAsFilekeysAndReadBack) {
  auto def = Make<IQelFlexiQueryDef>(GetQelFlexiQueryDefObj);
  std::shared_ptr<IQelTaggedContent> key;
  def->GetFileKeys()->AddTag(4711, key);
  const BagPtr bag = Stored(*def);
  const auto names = Names(bag);
  EXPECT_NE(std::find(names.begin(), names.end(), "Filekeys"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "FileKeys"), names.end());
  auto loaded = Make<IQelFlexiQueryDef>(GetQelFlexiQueryDefObj, bag);
  ASSERT_EQ(loaded->GetFileKeys()->GetCount(), 1);
}

TEST(FlexiQueryDef, TextsReadThroughTheirBuffer) {
  for (std::size_t length : {16384u, 16385u}) {
    BagPtr bag = NewBag();
    bag->WriteString("ReplacementSQL", std::string(length, 's'));
    EXPECT_EQ(Make<IQelFlexiQueryDef>(GetQelFlexiQueryDefObj, bag)->GetReplacementSQL().size(),
              length == 16384 ? 16384u : 0u);
  }
}

TEST(SearchFilter, SessionIdentifierIsNewUntilStored) {
  BagPtr bag = NewBag();
  bag->WriteString("HyperQueryName", std::string(5000, 'h'));
  auto first = Make<IQelSearchFilter>(GetQelSearchFilterObj, bag);
  auto second = Make<IQelSearchFilter>(GetQelSearchFilterObj, bag);
  EXPECT_EQ(first->GetHyperQueryName().size(), 5000u);
  EXPECT_EQ(first->GetSessionID().size(), 38u);
  EXPECT_NE(first->GetSessionID(), second->GetSessionID());
  const auto kept = Make<IQelSearchFilter>(GetQelSearchFilterObj, Stored(*first));
  EXPECT_EQ(kept->GetSessionID(), first->GetSessionID());
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

TEST(SystemDataFields, SourceLookupsAndCollectionGaps) {
  auto fields = testing::Make<IQelSystemDataFields>(GetQelSystemDataFieldsObj);
  for (std::int32_t source : {-1, 4, 4}) {
    std::shared_ptr<IQelSystemDataField> field, added;
    fields->CreateItem(nullptr, field);
    field->SetSourceIdentifierIndex(source);
    field->SetCaption(std::to_string(fields->GetCount()));
    fields->Add(field, added);
  }
  EXPECT_EQ(fields->IndexOfSourceIdentifier(-1), 0);
  EXPECT_EQ(fields->IndexOfSourceIdentifier(4), 1);
  EXPECT_EQ(fields->IndexOfSourceIdentifier(7), -1);
  std::shared_ptr<IQelSystemDataField> found;
  fields->FindBySourceIdentifier(4, found);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->GetCaption(), "1");
  fields->FindBySourceIdentifier(7, found);
  EXPECT_EQ(found, nullptr);

  config::BagPtr bag = config::NewBag();
  bag->WriteDWORD("Count", 2);
  bag->WriteMultiValue("SystemDataFieldColls1", testing::Stored(*fields));
  auto collection = testing::Make<IQelSystemDataFieldsCollection>(GetQelSystemDataFieldsCollectionObj, bag);
  ASSERT_EQ(collection->Count(), 1);
  const config::BagPtr stored = testing::Stored(*collection);
  ASSERT_TRUE(testing::Nested(stored, "SystemDataFieldColls0"));
  EXPECT_EQ(testing::Dword(testing::Nested(stored, "SystemDataFieldColls0"), "Count"), 3);
}

}  // namespace
}  // namespace korvane
