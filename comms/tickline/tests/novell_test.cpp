#include <gtest/gtest.h>

#include <cstring>

#include "comms/tickline/novell_connector.h"
#include "comms/tickline/pages.h"
#include "comms/tickline/result_codes.h"
#include "comms/tickline/tests/fake_ui_provider.h"
#include "comms/tickline/tests/test_support.h"

namespace korvane::tickline {
namespace {

using testing::NewBag;

Bag IpxBag(const char* type, std::uint32_t network, std::uint64_t node, std::uint16_t socket,
           std::uint32_t nodeBytes = 8) {
  Bag bag = NewBag();
  bag->WriteString("Connector", type);
  bag->WriteDWORD("Network", network);
  std::uint8_t stored[8];
  std::memcpy(stored, &node, 8);
  bag->WriteBinary("Address", stored, nodeBytes);
  bag->WriteWord("Socket", socket);
  return bag;
}

TEST(IpxAddress, EncodesMostSignificantFirstAndDecodesBack) {
  const IpxAddress address{1, 255, 0x4000};
  const auto bytes = EncodeIpxAddress(address);
  const std::uint8_t expected[] = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0xFF, 0x40, 0x00};
  EXPECT_EQ(std::memcmp(bytes.data() + 2, expected, sizeof expected), 0);
  const auto back = DecodeIpxAddress(bytes.data(), bytes.size());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->network, 1u);
  EXPECT_EQ(back->node, 255u);
  EXPECT_EQ(back->socket, 0x4000);
  EXPECT_FALSE(DecodeIpxAddress(bytes.data(), 13));
  auto foreign = bytes;
  foreign[0] ^= 0xFF;
  EXPECT_FALSE(DecodeIpxAddress(foreign.data(), foreign.size()));
  EXPECT_EQ(FormatIpxAddress({0x80000000u, 0xFFFFFFFFFFFFull, 0x4000}), "\\\\-2147483648\\281474976710655\\16384");
}

TEST(NovellConnector, SettingsRoundTripAndRefuseAShortNode) {
  CIPXConnector connector;
  EXPECT_EQ(connector.SetConfiguration(IpxBag("IPX", 7, 0x0000123456789ABCull, 0x4000, 6)), TL_E_INVALIDCONFIG);
  EXPECT_FALSE(connector.TestState(csConfigured));
  ASSERT_EQ(connector.SetConfiguration(IpxBag("IPX", 7, 0x0000123456789ABCull, 0x4000)), S_OK);
  Bag out = NewBag();
  ASSERT_EQ(connector.GetConfiguration(out), S_OK);
  CIPXConnector copy;
  ASSERT_EQ(copy.SetConfiguration(out), S_OK);
  EXPECT_EQ(copy.Address().network, 7u);
  EXPECT_EQ(copy.Address().node, 0x123456789ABCull);
  EXPECT_EQ(copy.Address().socket, 0x4000);
  EXPECT_EQ(CSPXConnector().SetConfiguration(IpxBag("IPX", 7, 1, 1)), TL_E_INVALIDCONFIG);
}

TEST(NovellConnector, OpeningFailsWithoutTheAddressFamily) {
  for (const char* type : {"IPX", "SPX"}) {
    testing::OpenConnector open(IpxBag(type, 1, 255, 0x4000));
    ASSERT_TRUE(open.connector) << type;
    EXPECT_EQ(open.opened, static_cast<HRESULT>(0x8023273Fu)) << type;
    std::uint32_t count = 1;
    char byte = 0;
    EXPECT_EQ(open.connector->WriteStream(&byte, count, 10), TL_E_NOTCONNECTED) << type;
    auto address = std::dynamic_pointer_cast<IConnectorAddress>(open.connector);
    ASSERT_TRUE(address);
    std::uint32_t size = 64;
    char text[64];
    EXPECT_EQ(address->GetAddress(text, &size), TL_E_NOTCONNECTED) << type;
  }
}

TEST(NovellPages, HexEditsAndSpinners) {
  IpxFields fields;
  fields.Show({1, 255, 0x4000});
  EXPECT_EQ(fields.network, "00000001");
  EXPECT_EQ(fields.node, "0000000000ff");
  EXPECT_EQ(fields.socket, "4000");
  std::string edit = "ab";
  EXPECT_FALSE(IpxFields::Type(edit, 4, 'G'));
  EXPECT_FALSE(IpxFields::Type(edit, 4, 'c', true));
  EXPECT_TRUE(IpxFields::Type(edit, 4, 'F'));
  EXPECT_EQ(edit, "abF");
  fields.socket = "fffe";
  fields.SpinSocket(5);
  EXPECT_EQ(fields.socket, "ffff");
  EXPECT_EQ(fields.node, "0000000000ff") << "a spinner changes only its own field";
  fields.network = "zz";
  fields.SpinNetwork(-3);
  EXPECT_EQ(fields.network, "00000000");
}

TEST(NovellPages, ApplyStoresInOrderAndStopsAtTheFirstBadField) {
  testing::ProviderScope scope;
  struct Case {
    const char* network;
    const char* node;
    const char* socket;
    std::uint32_t message;
    NovellPages::Field focus;
    bool networkStored, nodeStored;
  };
  const Case cases[] = {
      {"100000000", "1", "1", 2710, NovellPages::Field::Network, false, false},
      {"1", "1000000000000", "1", 2709, NovellPages::Field::Node, true, false},
      {"1", "2", "10000", 2708, NovellPages::Field::Socket, true, true},
      {"1", "2", "", 2708, NovellPages::Field::Socket, true, true},
      {"ffffffff", "ffffffffffff", "ffff", 0, NovellPages::Field::None, true, true},
  };
  for (const auto& k : cases) {
    NovellPages pages;
    pages.fields.network = k.network;
    pages.fields.node = k.node;
    pages.fields.socket = k.socket;
    EXPECT_EQ(pages.Apply(), k.message == 0) << k.network << "/" << k.node << "/" << k.socket;
    EXPECT_EQ(pages.lastMessage, k.message);
    EXPECT_EQ(pages.focus, k.focus);
    EXPECT_EQ(pages.fields.networkStored, k.networkStored);
    EXPECT_EQ(pages.fields.nodeStored, k.nodeStored);
  }
  // Through the connector: the wizard's pages store what they accepted.
  scope.provider->pages = [](std::uint32_t kind, ConfigurationPages& p) {
    auto& pages = static_cast<NovellPages&>(p);
    EXPECT_EQ(kind, 1u);
    EXPECT_EQ(pages.fields.socket, "4000");
    pages.fields.network = "2a";
    if (!pages.Next()) return E_FAIL;
    pages.fields.node = "1";
    return pages.Finish() ? S_OK : E_FAIL;
  };
  CIPXConnector connector;
  ASSERT_EQ(connector.Configure(1, 0), S_OK);
  EXPECT_TRUE(connector.TestState(csConfigured));
  EXPECT_EQ(connector.Address().network, 0x2Au);
  EXPECT_EQ(connector.Address().socket, 0x4000);
}

}  // namespace
}  // namespace korvane::tickline
