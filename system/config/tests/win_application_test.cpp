// A Win-Application clock's settings beyond their plain entries: key
// identities and operation settings, feedback and badge-source look-ups,
// default review tiles, badge descriptions, the reader codes exchanged with
// the clock, and the PINs that default to the installation's settings.
#include <string>
#include <vector>

#include "foundation/core/format.h"
#include "foundation/core/trace.h"
#include "foundation/tests/temp_directory.h"
#include "platform/registry/registry_store.h"
#include "settings/bag_helpers.h"
#include "system/config/tests/config_test_support.h"
#include "system/config/win_application_intf.h"
#include "system/config/win_application_keys.h"

namespace korvane {
namespace {

using config::BagPtr;
using config::NewBag;
using testing::Dword;
using testing::EntryCount;
using testing::Make;
using testing::Nested;
using testing::Stored;
using testing::TypeOf;

TEST(WinApplicationKeys, IdentitiesAndLookUps) {
  auto first = Make<IQelWinAPPFKeySequence>(GetQelWinAPPFKeySequenceObj);
  auto second = Make<IQelWinAPPFKeySequence>(GetQelWinAPPFKeySequenceObj);
  EXPECT_NE(first->GetGUID(), second->GetGUID());
  EXPECT_EQ(Make<IQelWinAPPFKeySequence>(GetQelWinAPPFKeySequenceObj, Stored(*first))->GetGUID(), first->GetGUID());

  auto keys = Make<IQelWinAPPFKeySequences>(GetQelWinAPPFKeySequencesObj);
  std::shared_ptr<IQelWinAPPFKeySequence> added;
  keys->Add(second, added);
  keys->Add(first, added);
  std::shared_ptr<IQelWinAPPFKeySequence> found;
  keys->FindByGUID(first->GetGUID(), found);
  EXPECT_EQ(found, first);
  std::string lower = first->GetGUID();
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(keys->IndexOfGUID(lower), -1);
  keys->FindByGUID(lower, found);
  EXPECT_FALSE(found);

  auto feedbacks = Make<IQelWinAPPFFeedbacks>(GetQelWinAPPFFeedbacksObj);
  EXPECT_EQ(feedbacks->IndexOfErrorID(3), -1);
  for (const std::int32_t error : {1, 3, 3}) {
    auto feedback = Make<IQelWinAPPFFeedback>(GetQelWinAPPFFeedbackObj);
    feedback->SetErrorID(error);
    feedbacks->Add(feedback);
  }
  EXPECT_EQ(feedbacks->IndexOfErrorID(3), 1);
}

TEST(WinApplicationKeys, OperationSettingsComeFromUserDataByOperation) {
  struct Case {
    std::int32_t operation;
    const char* settings;
  };
  const Case cases[] = {{0, nullptr},          {1, "WinAPPFKeyXfer"},    {2, "WinAPPFKeyEmpRev"},
                        {3, "WinAPPFKeySupvsr"}, {4, "WinAPPFKeyTips"},  {5, "WinAPPFKeyCallback"},
                        {6, nullptr},          {7, nullptr},             {8, "WinAPPFKeyRTO"},
                        {9, "WinAPPFKeyBrowser"}, {10, nullptr},         {-1, nullptr}};
  for (const Case& c : cases) {
    const char* word = WinAPPKeySettingsClass(c.operation);
    EXPECT_EQ(word ? std::string(word) : "", c.settings ? std::string(c.settings) : "") << c.operation;
  }
  // A key stored without "UserData" gives its operation's defaults.
  const BagPtr bag = NewBag();
  bag->WriteDWORD("Operation", 1);
  auto key = Make<IQelWinAPPFKeySequence>(GetQelWinAPPFKeySequenceObj, bag);
  const auto transfer = std::dynamic_pointer_cast<IQelWinAPPFKeyXfer>(WinAPPKeySettings(*key));
  ASSERT_TRUE(transfer);
  EXPECT_EQ(transfer->GetTimeout(), 120);
  transfer->SetTimeout(30);
  key->SetUserData(Stored(*transfer));
  const auto reloaded = Make<IQelWinAPPFKeySequence>(GetQelWinAPPFKeySequenceObj, Stored(*key));
  EXPECT_EQ(std::dynamic_pointer_cast<IQelWinAPPFKeyXfer>(WinAPPKeySettings(*reloaded))->GetTimeout(), 30);
}

TEST(WinApplicationKeys, SupervisorKeyCarriesValuesWithoutAccessors) {
  const BagPtr bag = NewBag();
  bag->WriteString("Tip1Caption", "Tips please");
  bag->WriteBoolean("UseTip2Prompt", 1);
  const BagPtr stored = Stored(*Make<IQelWinAPPFKeySupvsr>(GetQelWinAPPFKeySupvsrObj, bag));
  std::string caption;
  ReadMultiValueString(stored, "Tip1Caption", "", caption);
  EXPECT_EQ(caption, "Tips please");
  std::uint8_t flag = 0;
  stored->ReadBoolean("UseTip2Prompt", 0, flag);
  EXPECT_EQ(flag, 1);
}

TEST(WinApplicationTiles, DefaultTilesUseTheClocksPreset) {
  auto tiles = Make<IQelWinAppReviewTiles>(GetQelWinAppReviewTilesObj);
  std::shared_ptr<IQelWinAppReviewTile> tile;
  tiles->NewTile(0, tile);
  EXPECT_EQ(tile->GetCaption() + "|" + tile->GetHint() + "|" + tile->GetIcon(), "N/A||");
  tiles->NewTile(6, tile);
  EXPECT_EQ(tile->GetCaption() + tile->GetHint() + tile->GetIcon(), "?6?6?6");
  tiles->NewDefaultTile(0, tile);
  EXPECT_EQ(tile->GetPeriodSel(), 0);
  EXPECT_EQ(EntryCount(tile->GetUserData()), 0u);

  for (int i = 0; i < 3; ++i) tiles->Add(Make<IQelWinAppReviewTile>(GetQelWinAppReviewTileObj));
  tiles->BuildDefaultTiles();
  ASSERT_EQ(tiles->Count(), 5);
  std::vector<std::string> captions;
  for (std::int32_t i = 0; i < 5; ++i) {
    tiles->GetItem(i, tile);
    captions.push_back(tile->GetCaption());
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"Punches", "Schedules", "Hours", "Benefit Balances", "Leave Requests"}));
  tiles->GetItem(0, tile);
  const BagPtr grid = Nested(tile->GetUserData(), "UserData");
  std::uint8_t flag = 0;
  grid->ReadBoolean("WGCentricIncludeSupEdits", 0, flag);
  EXPECT_EQ(flag, 1);
  grid->ReadBoolean("ShowOnlyUnaddressedSupEdits", 0, flag);
  EXPECT_EQ(flag, 1);
  tiles->GetItem(1, tile);
  EXPECT_EQ(Dword(tile->GetUserData(), "SectionID"), 27);
  EXPECT_EQ(Dword(Nested(tile->GetUserData(), "UserData"), "Weeks"), 5);
  tiles->GetItem(4, tile);
  EXPECT_EQ(Dword(tile->GetUserData(), "SectionID"), 36);
  EXPECT_EQ(TypeOf(tile->GetUserData(), "UserData"), 0);

  const BagPtr stored = Stored(*Make<IQelWinAppReviewTile>(GetQelWinAppReviewTileObj, NewBag()));
  EXPECT_EQ(TypeOf(stored, "UserData"), HD_MULTIVALUE);

  const auto prompt = Make<IQelWinAPPCustomCollectPrompt>(GetQelWinAPPCustomCollectPromptObj);
  EXPECT_EQ(prompt->GetPosition(), 1);
  EXPECT_EQ(prompt->GetTileRows(), 2);
  EXPECT_DOUBLE_EQ(prompt->GetMaxTime(), (23 * 60 + 59) / 1440.0);
}

TEST(WinApplicationBadges, DescriptionsFollowTheDecoding) {
  auto source = Make<IQelWinAppBadgeSource>(GetQelWinAppBadgeSourceObj);
  std::string text;
  source->GetDescription(text);
  EXPECT_EQ(text, "Read all supplied data as employee identifier");
  source->SetReadWhole(false);
  source->SetStPos(3);
  source->SetStLen(6);
  source->SetHasSiteCode(true);
  source->SetSiteCode("77");
  source->SetSiteStPos(1);
  source->SetSiteStLen(2);
  source->GetDescription(text);
  EXPECT_EQ(text, "Emp id at pos 3 for 6 chars, Site code 77 at pos 1 for 2 chars");
  source->SetTechnology(3);
  source->SetReadWhole(true);
  source->GetDescription(text);
  EXPECT_EQ(text, "Use bit matching pattern PSSSSSSSSEEEEEEEEEEEEEEEEP");
}

TEST(WinApplicationReaders, ReaderCodesFromHost) {
  auto unit = Make<IQelWinAPPProperties>(GetQelWinAPPPropertiesObj);
  struct Case {
    std::int32_t setup, readerType;
    const char* typeCode;
  };
  for (const Case& c : {Case{0, 3, ""}, Case{1, 3, "wiegand"}, Case{1, 1, "barcode"}, Case{1, 5, ""},
                        Case{1, 0, "serial"}, Case{1, 9, "?-1"}}) {
    unit->SetSwipeReaderSetup(c.setup);
    unit->SetSwipeReaderType(c.readerType);
    std::string code = "x";
    unit->GetReaderTypeCode(code);
    EXPECT_EQ(code, c.typeCode) << c.setup << "/" << c.readerType;
  }
  unit->SetSwipeReaderType(3);
  std::string decoder;
  unit->GetReaderDecoderCode(decoder);
  EXPECT_EQ(decoder, "0");
  auto source = Make<IQelWinAppBadgeSource>(GetQelWinAppBadgeSourceObj);
  source->SetTechnology(3);
  source->SetZC44ReaderDecoderCode("101");
  unit->GetWinAppBadgeSources()->Add(source);
  unit->GetReaderDecoderCode(decoder);
  EXPECT_EQ(decoder, "101");
  unit->SetSwipeReaderSetup(0);
  unit->GetReaderDecoderCode(decoder);
  EXPECT_EQ(decoder, "0");
}

std::shared_ptr<IQelWinAppBadgeSource> SourceOf(IQelWinAPPProperties& unit, std::int32_t technology) {
  std::shared_ptr<IQelWinAppBadgeSource> source;
  const auto sources = unit.GetWinAppBadgeSources();
  const std::int32_t index = sources->IndexOfTechnology(technology);
  if (index >= 0) sources->GetItem(index, source);
  return source;
}

TEST(WinApplicationReaders, DeviceReaderSettingsAreTakenAtTheUnit) {
  auto unit = Make<IQelWinAPPProperties>(GetQelWinAPPPropertiesObj);
  {
    TraceCapture trace;
    unit->ApplyDeviceReaderSettings("barcode", "302");
    ASSERT_EQ(trace.Lines().size(), 1u);
    EXPECT_NE(trace.Lines()[0].find("barcode;302; SwipeReaderType 1; Technology:1 "), std::string::npos);
  }
  auto barcode = SourceOf(*unit, 1);
  ASSERT_TRUE(barcode);
  EXPECT_EQ(unit->GetWinAppBadgeSources()->Count(), 1);
  EXPECT_EQ(barcode->GetZC44ReaderTypeCode(), "barcode");
  EXPECT_EQ(barcode->GetZC44ReaderDecoderCode(), "302");
  EXPECT_EQ(barcode->GetDecoderID(), 3);
  EXPECT_EQ(unit->GetSwipeReaderType(), 1);

  unit->ApplyDeviceReaderSettings("BARCODE", "302");
  EXPECT_EQ(unit->GetSwipeReaderType(), 0);
  EXPECT_EQ(unit->GetWinAppBadgeSources()->Count(), 1);

  auto wiegand = Make<IQelWinAppBadgeSource>(GetQelWinAppBadgeSourceObj);
  wiegand->SetTechnology(3);
  wiegand->SetZC44ReaderTypeCode("own");
  wiegand->SetDecoderID(2);
  unit->GetWinAppBadgeSources()->Add(wiegand);
  unit->ApplyDeviceReaderSettings("wiegand", "999");
  EXPECT_EQ(wiegand->GetZC44ReaderTypeCode(), "own");
  EXPECT_EQ(wiegand->GetZC44ReaderDecoderCode(), "999");
  EXPECT_EQ(wiegand->GetDecoderID(), 0);
  EXPECT_EQ(unit->GetSwipeReaderType(), 3);

  unit->SetSwipeReaderSetup(1);
  TraceCapture trace;
  unit->ApplyDeviceReaderSettings("barcode", "300");
  EXPECT_TRUE(trace.Lines().empty());
  EXPECT_EQ(unit->GetSwipeReaderType(), 3);
  EXPECT_EQ(barcode->GetZC44ReaderDecoderCode(), "302");
}

TEST(WinApplicationUnit, PinsDefaultToTheInstallationsSettingsAndTheAddressIsNotKept) {
  const testing::ScopedHome home("korvane-winapp");
  auto pin = Make<IQelWinAppSupPin>(GetQelWinAppSupPinObj);
  const std::int32_t builtIn = pin->GetPIN();
  EXPECT_GT(builtIn, 0);
  EXPECT_EQ(pin->GetClkSup(), 1);
  EXPECT_DOUBLE_EQ(pin->GetExpires() - pin->GetEffDate(), 73050 - 29221);
  win::MachineRegistry::ReadOrCreateString("SOFTWARE\\Korvane\\WinApplication", "SupervisorPIN", [] { return "4711"; });
  win::MachineRegistry::ReadOrCreateString("SOFTWARE\\Korvane\\WinApplication", "SystemSetupPIN", [] { return "x1"; });
  EXPECT_EQ(Make<IQelWinAppSupPin>(GetQelWinAppSupPinObj)->GetPIN(), 4711);
  const BagPtr bag = NewBag();
  bag->WriteDWORD("PIN", 1234);
  EXPECT_EQ(Make<IQelWinAppSupPin>(GetQelWinAppSupPinObj, bag)->GetPIN(), 1234);

  auto unit = Make<IQelWinAPPProperties>(GetQelWinAPPPropertiesObj);
  EXPECT_GT(unit->GetSystemSetupPwd(), 0);  // a setting that is no number leaves the built-in PIN
  unit->SetSelfHostedAddr("10.0.0.9");
  EXPECT_EQ(unit->GetSelfHostedAddr(), "10.0.0.9");
  EXPECT_EQ(Make<IQelWinAPPProperties>(GetQelWinAPPPropertiesObj, Stored(*unit))->GetSelfHostedAddr(), "");
}

}  // namespace
}  // namespace korvane
