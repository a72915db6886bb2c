#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "comms/tickline/result_codes.h"
#include "comms/tickline/tickline.h"

using namespace korvane;
using namespace korvane::tickline;

namespace {
struct Message {
  HRESULT hr;
  std::string text;
  std::uint32_t size;
};
Message Read(HRESULT code) {
  std::uint32_t size = 0;
  GetConnectorMessage(code, nullptr, &size);
  std::string buffer(size, '\0');
  Message m;
  m.hr = GetConnectorMessage(code, buffer.data(), &size);
  m.size = size;
  m.text = buffer.c_str();
  return m;
}
const char* kUnknown = "The result code is unknown.\n\nSeverity: %s\nFacility: %d\nCode: %d\n";
std::string Unknown(const char* severity, int facility, int code) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, kUnknown, severity, facility, code);
  return buffer;
}
}  // namespace

TEST(ConnectorMessages, TextsByFacility) {
  struct Case {
    std::uint32_t code;
    HRESULT hr;
    std::string text;
  } cases[] = {
      {0x80220003, S_OK, "The connection has not been configured."},
      {0x80220006, S_OK, "An unexpected error occured."},
      {0x00220005, S_OK, "The connector is not in a connected state."},
      {0x80220007, S_FALSE, Unknown("SEVERITY_ERROR", 34, 7)},
      {0x00220008, S_FALSE, Unknown("SEVERITY_SUCCESS", 34, 8)},
      {0x8025E001, S_OK, "The line device is already in use\n"},
      {0x8024FFF5, S_OK, "The called number is busy\n"},
      {0x80070005, S_OK, "Access is denied."},
      {0x80070000u | 1234, S_FALSE, Unknown("SEVERITY_ERROR", 7, 1234)},
      {0x80290001, S_FALSE, Unknown("SEVERITY_ERROR", 41, 1)},
      {0x80280002, S_FALSE, Unknown("SEVERITY_ERROR", 40, 2)},
  };
  for (const Case& c : cases) {
    const Message m = Read(static_cast<HRESULT>(c.code));
    EXPECT_EQ(m.hr, c.hr) << std::hex << c.code;
    EXPECT_EQ(m.text, c.text) << std::hex << c.code;
    EXPECT_EQ(m.size, c.text.size() + 1) << std::hex << c.code;
  }
  EXPECT_EQ(Read(TL_E_NOTCONFIGURED).size, 40u);
}

TEST(ConnectorMessages, WinSockAndCallStateTexts) {
  EXPECT_EQ(Read(HResultFromWinSock(10061)).text.rfind("WSAECONNREFUSED (10061) \nConnection refused. \n", 0), 0u);
  const HRESULT busyDisconnect = HResultFromCallState(0x4000, 0x20);
  EXPECT_EQ(static_cast<std::uint32_t>(busyDisconnect), 0x80270F06u);
  const std::string text = Read(busyDisconnect).text;
  const std::string heading = "The TAPI connection transitioned into an unexpected state.\n";
  ASSERT_EQ(text.rfind(heading, 0), 0u);
  const auto second = text.find('\n', heading.size());
  EXPECT_EQ(text.substr(heading.size(), second - heading.size()), "LINECALLSTATE_DISCONNECTED");
  EXPECT_NE(text.find("\nLINEDISCONNECTMODE_BUSY\n"), std::string::npos);
  // A high byte beyond the 32 call states reads as the heading alone (a fuzz finding).
  EXPECT_EQ(Read(static_cast<HRESULT>(0x8027230Fu)).text, heading.substr(0, heading.size() - 1));
  EXPECT_EQ(static_cast<std::uint32_t>(HResultFromTapi(0x80000001u)), 0x8025E001u);
  EXPECT_EQ(static_cast<std::uint32_t>(HResultFromTapi(0x90000006u)), 0x8026F006u);
  EXPECT_EQ(static_cast<std::uint32_t>(HResultFromTapi(0xFFFFFFF5u)), 0x8024FFF5u);
}

TEST(ConnectorMessages, NilAndShortBuffers) {
  std::uint32_t size = 0;
  EXPECT_EQ(GetConnectorMessage(TL_E_NOTCONFIGURED, nullptr, &size), TL_S_TRUNCATED);
  EXPECT_EQ(size, 40u);
  char buffer[8];
  std::memset(buffer, 'x', sizeof buffer);
  size = 6;
  EXPECT_EQ(GetConnectorMessage(TL_E_NOTCONFIGURED, buffer, &size), TL_S_TRUNCATED);
  EXPECT_EQ(size, 40u);
  EXPECT_STREQ(buffer, "The c");
  EXPECT_EQ(buffer[6], 'x');
  EXPECT_EQ(GetConnectorMessage(0x12345678, buffer, nullptr), E_POINTER);
}
