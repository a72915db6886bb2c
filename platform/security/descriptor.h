#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/security/win_error.h"

namespace korvane::win {

/// Descriptor control bits.
enum DescriptorControl : std::uint16_t {
  kOwnerDefaulted = 0x0001,
  kGroupDefaulted = 0x0002,
  kDaclPresent = 0x0004,
  kDaclDefaulted = 0x0008,
  kSaclPresent = 0x0010,
  kSaclDefaulted = 0x0020,
  kDaclAutoInherited = 0x0400,
  kSaclAutoInherited = 0x0800,
  kDaclProtected = 0x1000,
  kSaclProtected = 0x2000,
  kSelfRelative = 0x8000,
};

/// Security-information bits naming the parts of a descriptor.
enum SecurityInformation : std::uint32_t {
  kOwnerSecurityInformation = 1,
  kGroupSecurityInformation = 2,
  kDaclSecurityInformation = 4,
  kSaclSecurityInformation = 8,
};

/// A descriptor in absolute form. The platform's absolute layout holds pointers
/// to its parts; here it is this in-memory structure, never a byte image. A
/// present DACL without a list (`dacl` empty, kDaclPresent set) is a null DACL.
struct Descriptor {
  std::uint8_t revision = 1;
  std::uint16_t control = 0;  // never carries kSelfRelative here
  std::optional<Bytes> owner;
  std::optional<Bytes> group;
  std::optional<Bytes> sacl;
  std::optional<Bytes> dacl;
};

/// The self-relative form: a 20-byte header (revision, 0, control with
/// kSelfRelative, then the offsets of owner, group, SACL and DACL, 0 for a
/// missing part) followed by the SACL, the DACL, the owner and the group.
KORVANE_API Bytes EncodeSelfRelative(const Descriptor& descriptor);
/// Reads a self-relative descriptor. Every offset and size is checked against
/// the buffer and every part must parse; anything else raises 1338, so a
/// damaged descriptor can never read as one without a DACL.
KORVANE_API Descriptor DecodeSelfRelative(ByteView raw);
/// The length of a valid self-relative descriptor: the end of its last part.
KORVANE_API std::size_t SelfRelativeLength(ByteView raw);

/// The descriptor text form of our own: "O:" owner, "G:" group and "D:" a DACL
/// ("P" protected, "AI" auto-inherited, "NO_ACCESS_CONTROL" for a null list) of
/// "(A;flags;mask;;;sid)" and "(D;...)" entries; SIDs as "S-1-..." or aliases,
/// masks in hexadecimal, flags from OI, CI, NP, IO and ID. Any other text
/// raises 87.
KORVANE_API Descriptor DescriptorFromSddl(std::string_view text);
/// The parts named by `information` (owner 1, group 2, DACL 4) in that text form;
/// a SACL cannot be written (50).
KORVANE_API std::string DescriptorToSddl(const Descriptor& descriptor, std::uint32_t information);

}  // namespace korvane::win
