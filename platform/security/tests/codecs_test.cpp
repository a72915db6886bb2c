#include <gtest/gtest.h>

#include <vector>

#include "platform/security/acl.h"
#include "platform/security/descriptor.h"
#include "platform/security/sid.h"

namespace korvane::win {
namespace {

Bytes Sid(const char* text) { return *SidFromText(text); }

// O:BA G:SY and a DACL granting 0x1F01FF to Everyone, self-relative.
const Bytes kKnownDescriptor = {
    0x01, 0x00, 0x04, 0x80, 0x30, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // header
    0x14, 0x00, 0x00, 0x00,                                                                          // DACL at 20
    0x02, 0x00, 0x1C, 0x00, 0x01, 0x00, 0x00, 0x00,                                                  // ACL header
    0x00, 0x00, 0x14, 0x00, 0xFF, 0x01, 0x1F, 0x00,                                                  // allow entry
    0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00,                          // S-1-1-0
    0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x20, 0x00, 0x00, 0x00, 0x20, 0x02, 0x00, 0x00,  // S-1-5-32-544
    0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x12, 0x00, 0x00, 0x00,                          // S-1-5-18
};

TEST(SidCodec, TextAndBytesRoundTrip) {
  struct Case {
    const char* text;
    Bytes bytes;
  };
  const Case cases[] = {
      {"S-1-5-32-544", {1, 2, 0, 0, 0, 0, 0, 5, 0x20, 0, 0, 0, 0x20, 0x02, 0, 0}},
      {"S-1-0x1234567890AB-7", {1, 1, 0x12, 0x34, 0x56, 0x78, 0x90, 0xAB, 7, 0, 0, 0}},
      {"S-1-4294967295", {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"S-1-22-1-4294967295", {1, 2, 0, 0, 0, 0, 0, 22, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SidFromText(c.text), c.bytes);
    EXPECT_EQ(SidToText(c.bytes), c.text);
  }
  EXPECT_EQ(SidFromText("BA"), Sid("S-1-5-32-544"));
  EXPECT_EQ(SidToText(*SidFromText("S-1-0x0000000000FF-1")), "S-1-255-1");
}

TEST(SidCodec, MalformedTextsAndShortBuffersAreRefused) {
  for (const char* text : {"", "S-1", "S-1-", "S-2-5-32", "S-1-5-", "S-1-5--1", "S-1-x", "S-1-5-4294967296",
                           "S-1-0x1000000000000", "S-1-5-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16", "ZZ", "S-1-5 "}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(SidFromText(text));
  }
  EXPECT_TRUE(SidFromText("S-1-5-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15"));
  const Bytes sid = Sid("S-1-5-32-544");
  EXPECT_FALSE(IsValidSid(ByteView(sid).first(15)));
  EXPECT_EQ(SidLength(sid), 16u);
  const std::vector<std::uint32_t> sixteen(16, 1);
  try {
    MakeSid(kNtAuthority, sixteen);
    FAIL();
  } catch (const WinError& e) {
    EXPECT_EQ(e.ErrorCode(), 87u);
  }
}

TEST(DescriptorCodec, AKnownDescriptorEncodesToItsBytesAndBack) {
  Descriptor d;
  d.control = kDaclPresent;
  d.owner = Sid("S-1-5-32-544");
  d.group = Sid("S-1-5-18");
  d.dacl = EncodeAcl(kAclRevision, {{kAccessAllowedAce, 0, 0x1F01FF, Sid("S-1-1-0"), {}, {}}});
  EXPECT_EQ(EncodeSelfRelative(d), kKnownDescriptor);
  const Descriptor back = DecodeSelfRelative(kKnownDescriptor);
  EXPECT_EQ(back.control, kDaclPresent);
  EXPECT_EQ(back.owner, d.owner);
  EXPECT_EQ(back.group, d.group);
  EXPECT_EQ(back.dacl, d.dacl);
  EXPECT_FALSE(back.sacl);
  EXPECT_EQ(SelfRelativeLength(kKnownDescriptor), kKnownDescriptor.size());
  EXPECT_EQ(DescriptorToSddl(back, 7), "O:BAG:SYD:(A;;0x1f01ff;;;WD)");
  EXPECT_EQ(EncodeSelfRelative(DescriptorFromSddl("O:BAG:SYD:(A;;0x1f01ff;;;WD)")), kKnownDescriptor);
}

TEST(DescriptorCodec, EveryLyingCountOffsetOrSizeIsRefused) {
  struct Case {
    const char* what;
    std::size_t at;
    std::uint8_t value;
  };
  const Case cases[] = {
      {"owner offset past the end", 4, 0x50},
      {"owner offset inside the header", 4, 0x08},
      {"group offset cutting the SID", 8, 0x48},
      {"DACL offset past the end", 16, 0xF0},
      {"ACL size above the buffer", 22, 0xF0},
      {"ACL size below its header", 22, 0x04},
      {"entry count above the list", 24, 0x02},
      {"entry size above the list", 30, 0x40},
      {"entry size not a multiple of four", 30, 0x13},
      {"SID count above the entry", 37, 0x05},
      {"ACL revision unknown", 20, 0x07},
      {"descriptor revision", 0, 0x02},
      {"absolute form", 3, 0x00},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes raw = kKnownDescriptor;
    raw[c.at] = c.value;
    try {
      DecodeSelfRelative(raw);
      ADD_FAILURE() << "accepted";
    } catch (const WinError& e) {
      EXPECT_EQ(e.ErrorCode(), 1338u);
    }
  }
  for (std::size_t size : {0u, 19u, 47u, 75u}) {
    SCOPED_TRACE(size);
    EXPECT_THROW(DecodeSelfRelative(ByteView(kKnownDescriptor).first(size)), WinError);
  }
}

TEST(AclCodec, ObjectEntriesCarryTheirGuidsAndEntriesOfOtherTypesAreKeptApart) {
  const Guid type = Guid::Parse("{00112233-4455-6677-8899-AABBCCDDEEFF}");
  Ace ace{kAccessDeniedObjectAce, kInheritedAce, 0x10, Sid("S-1-1-0"), std::nullopt, type};
  const Bytes raw = EncodeAce(ace);
  ASSERT_EQ(raw.size(), 12u + 16u + 12u);
  EXPECT_EQ(raw[8], 2);  // only the inherited object type is present
  const Ace back = DecodeAce(raw);
  EXPECT_EQ(back.type, kAccessDeniedObjectAce);
  EXPECT_EQ(back.inheritedObjectType, type);
  EXPECT_FALSE(back.objectType);
  EXPECT_EQ(back.sid, ace.sid);
  Ace alarm = ace;
  alarm.type = kSystemAlarmAce;
  try {
    EncodeAce(alarm);
    FAIL();
  } catch (const WinError& e) {
    EXPECT_EQ(e.ErrorCode(), 1305u);
  }
}

TEST(Sddl, TextsOutsideTheFormAreRefusedWith87) {
  for (const char* text : {"S:(AU;SA;0x1;;;WD)", "D:(OA;;0x1;;;WD)", "O:XX", "D:(A;;GA;;;WD)", "D:(A;;0x1;;;WD",
                           "D:(A;XX;0x1;;;WD)", "O:BAO:BA", "D:(A;;0x1;guid;;WD)", "Q:BA", "D:X(A;;0x1;;;WD)"}) {
    SCOPED_TRACE(text);
    try {
      DescriptorFromSddl(text);
      ADD_FAILURE() << "accepted";
    } catch (const WinError& e) {
      EXPECT_EQ(e.ErrorCode(), 87u);
    }
  }
  const Descriptor d = DescriptorFromSddl("D:PAI(D;OICI;0x2;;;S-1-22-1-1000)(A;ID;0x1;;;AU)");
  EXPECT_EQ(d.control, kDaclPresent | kDaclProtected | kDaclAutoInherited);
  EXPECT_EQ(DescriptorToSddl(d, 15), "D:PAI(D;OICI;0x2;;;S-1-22-1-1000)(A;ID;0x1;;;AU)");
  const Descriptor null = DescriptorFromSddl("D:NO_ACCESS_CONTROL");
  EXPECT_TRUE(null.control & kDaclPresent);
  EXPECT_FALSE(null.dacl);
  EXPECT_EQ(DescriptorToSddl(null, 4), "D:NO_ACCESS_CONTROL");
}

}  // namespace
}  // namespace korvane::win
