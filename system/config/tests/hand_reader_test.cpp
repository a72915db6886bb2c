// A hand reader's unit properties beyond their plain entries: the decision
// menu kept at the size the bag holds, and access codes that default to the
// installation's settings.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "foundation/core/exception.h"
#include "foundation/core/variant.h"
#include "platform/registry/registry_store.h"
#include "system/config/hand_reader_intf.h"
#include "foundation/tests/temp_directory.h"
#include "system/config/tests/config_test_support.h"

namespace korvane {
namespace {

using config::BagPtr;
using config::NewBag;
using testing::Make;
using testing::Stored;
using testing::TypeOf;

std::vector<std::uint8_t> Menu(IQelHGUUnitProperties& unit) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(unit.GetDecisionMenuSize()));
  unit.GetDecisionMenuBytes(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  return bytes;
}

TEST(HandReader, TheDecisionMenuKeepsTheStoredSize) {
  auto unit = Make<IQelHGUUnitProperties>(GetQelHGUUnitPropertiesObj);
  EXPECT_EQ(Menu(*unit), std::vector<std::uint8_t>(1024, 0xFF));
  EXPECT_EQ(unit->GetModelID(), 99);
  EXPECT_EQ(unit->GetStatusFlag(), 50);
  EXPECT_EQ(unit->GetForcedFlashVer(), "RSIZEMV100");
  std::uint8_t ten[10] = {};
  EXPECT_EQ(unit->GetDecisionMenuBytes(ten, 10), 1024);
  EXPECT_EQ(ten[9], 0xFF);

  std::vector<std::uint8_t> menu(300);
  for (std::size_t i = 0; i < menu.size(); ++i) menu[i] = static_cast<std::uint8_t>(i * 7);
  unit->SetDecisionMenuBytes(menu.data(), static_cast<std::int32_t>(menu.size()));
  const BagPtr stored = Stored(*unit);
  EXPECT_EQ(Menu(*Make<IQelHGUUnitProperties>(GetQelHGUUnitPropertiesObj, stored)), menu);

  // An empty stored menu loads as no menu, is left out, and comes back as the default.
  const BagPtr empty = NewBag();
  empty->WriteBinary("DecisionMenu", nullptr, 0);
  unit = Make<IQelHGUUnitProperties>(GetQelHGUUnitPropertiesObj, empty);
  EXPECT_EQ(unit->GetDecisionMenuSize(), 0);
  EXPECT_THROW(unit->GetDecisionMenuBytes(ten, 10), EConvertError);
  const BagPtr resaved = Stored(*unit);
  EXPECT_EQ(TypeOf(resaved, "DecisionMenu"), 0);
  EXPECT_EQ(Make<IQelHGUUnitProperties>(GetQelHGUUnitPropertiesObj, resaved)->GetDecisionMenuSize(), 1024);
  unit->SetDecisionMenuBytes(menu.data(), 0);
  EXPECT_EQ(unit->GetDecisionMenuSize(), 0);
}

TEST(HandReader, AccessCodesDefaultToTheInstallationsSettings) {
  const testing::ScopedHome home("korvane-handreader");
  auto unit = Make<IQelHGUUnitProperties>(GetQelHGUUnitPropertiesObj);
  const std::string builtIn = unit->GetPassword3();
  EXPECT_EQ(builtIn.size(), 2u);
  win::MachineRegistry::ReadOrCreateString("SOFTWARE\\Korvane\\HandReader", "Password3", [] { return "Q7"; });
  unit = Make<IQelHGUUnitProperties>(GetQelHGUUnitPropertiesObj);
  EXPECT_EQ(unit->GetPassword3(), "Q7");
  EXPECT_NE(unit->GetPassword2(), "Q7");
  // A stored code is kept whatever the setting says.
  const BagPtr bag = NewBag();
  bag->WriteString("Password3", "ZZ");
  EXPECT_EQ(Make<IQelHGUUnitProperties>(GetQelHGUUnitPropertiesObj, bag)->GetPassword3(), "ZZ");
}

}  // namespace
}  // namespace korvane
