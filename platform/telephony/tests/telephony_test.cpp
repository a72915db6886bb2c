#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/telephony/at_modem_provider.h"
#include "platform/telephony/modem_lines.h"
#include "platform/telephony/telephony.h"

namespace korvane::telephony {
namespace {

std::vector<std::string> FeedAll(ModemLineReader& reader, const std::string& bytes) {
  return reader.Feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

TEST(ModemLines, SplitsAndBoundsLines) {
  ModemLineReader reader;
  EXPECT_EQ(FeedAll(reader, "ATDT5551234\r\r\nCONN"), (std::vector<std::string>{"ATDT5551234"}));
  EXPECT_EQ(FeedAll(reader, "ECT 9600\r\n"), (std::vector<std::string>{"CONNECT 9600"}));
  // A line that never ends in time is dropped whole; the next one counts.
  EXPECT_TRUE(FeedAll(reader, std::string(10000, 'x')).empty());
  EXPECT_EQ(FeedAll(reader, "tail\r\nBUSY\r\n"), (std::vector<std::string>{"BUSY"}));
  EXPECT_EQ(FeedAll(reader, std::string(256, 'y') + "\n").size(), 1u);
}

TEST(ModemLines, ResultsAndDialStrings) {
  const std::pair<const char*, ModemResult> results[] = {
      {"OK", ModemResult::Ok},           {"CONNECT", ModemResult::Connect},
      {"CONNECT 9600", ModemResult::Connect}, {"BUSY", ModemResult::Busy},
      {"NO CARRIER", ModemResult::NoCarrier}, {"NO ANSWER", ModemResult::NoAnswer},
      {"NO DIALTONE", ModemResult::NoDialTone}, {"ERROR", ModemResult::Error},
      {"RING", ModemResult::Unknown},     {"CONNECTED", ModemResult::Unknown},
  };
  for (const auto& [line, result] : results) EXPECT_EQ(ClassifyModemLine(line), result) << line;
  EXPECT_TRUE(IsDialString("9,1 (206) 555-1234*70#WPT+"));
  for (const char* bad : {"555;ATH", "555\r", "555\nATZ", "55a"}) EXPECT_FALSE(IsDialString(bad)) << bad;
  EXPECT_TRUE(IsInitString("AT&F E0 V1"));
  EXPECT_FALSE(IsInitString("ATZ\rATDT1"));
  EXPECT_FALSE(IsInitString(std::string(65, 'A')));
}

TEST(ModemLines, DialableStringsFollowTheLocation) {
  DialingLocation home;
  home.countryId = 1;
  home.areaCode = "206";
  home.outsideLine = "9,";
  home.nationalPrefix = "1";
  home.internationalPrefix = "011";
  home.cancelCallWaiting = "*70,";
  struct Case {
    const char* address;
    bool cancel;
    const char* dialable;
    std::uint32_t country;
  };
  const Case cases[] = {
      {"+1 (206) 5551234", false, "9,5551234", 1},
      {"+1 (425) 5551234", false, "9,14255551234", 1},
      {"+44 (20) 79460000", false, "9,011442079460000", 44},
      {"+1 (206) 5551234", true, "9,*70,5551234", 1},
      {"5551234", false, "9,5551234", 1},
  };
  for (const auto& k : cases) {
    std::uint32_t country = 0;
    const auto dialable = TranslateAddress(k.address, home, k.cancel, &country);
    ASSERT_TRUE(dialable) << k.address;
    EXPECT_EQ(*dialable, k.dialable) << k.address;
    EXPECT_EQ(country, k.country) << k.address;
  }
  EXPECT_FALSE(TranslateAddress("+1 (206) 555;ATH", home, false));
  EXPECT_FALSE(TranslateAddress("+999 (1) 2", home, false));
}

TEST(AtModemProvider, ReadsItsFileAndRefusesUnsafeInitStrings) {
  const std::string path = "modems_" + std::to_string(getpid());
  std::ofstream(path) << "[provider]\ndial_timeout_ms = 1500\n"
                         "[modem]\ndevice = /dev/ttyS0\nname = Desk modem\nline_id = 7\ninit = AT&F\n"
                         "[modem]\ndevice = /dev/ttyS1\ninit = ATZ\x01\n"
                         "[location]\ncountry = 44\narea_code = 20\n";
  const ModemConfiguration config = ReadModemConfiguration(path);
  std::filesystem::remove(path);
  ASSERT_EQ(config.modems.size(), 1u);
  EXPECT_EQ(config.modems[0].lineId, 7u);
  EXPECT_EQ(config.modems[0].init, "AT&F");
  EXPECT_EQ(config.dialTimeoutMs, 1500u);
  EXPECT_EQ(config.location.countryId, 44u);
  std::string init;
  EXPECT_TRUE(AtModemProvider::InitOfConfigBlock(AtModemProvider::ConfigBlock("ATZ"), init));
  EXPECT_EQ(init, "ATZ");
  EXPECT_FALSE(AtModemProvider::InitOfConfigBlock("init=ATZ\rATDT911\n", init));
  EXPECT_EQ(Countries(0).size(), 40u);
  EXPECT_TRUE(Countries(4242).empty());
}

}  // namespace
}  // namespace korvane::telephony
