// The descriptor text form of our own: owner, group and a DACL of allow and
// deny entries. Nothing else is read or written.
#include <charconv>

#include "foundation/core/format.h"
#include "foundation/collections/str_arrays.h"
#include "platform/security/acl.h"
#include "platform/security/descriptor.h"
#include "platform/security/sid.h"

namespace korvane::win {
namespace {

struct FlagRow {
  const char* text;
  std::uint8_t flag;
};
constexpr FlagRow kAceFlags[] = {
    {"OI", kObjectInheritAce}, {"CI", kContainerInheritAce}, {"NP", kNoPropagateInheritAce},
    {"IO", kInheritOnlyAce},   {"ID", kInheritedAce},
};

[[noreturn]] void Reject() { ThrowWinError(kErrorInvalidParameter); }

Bytes ReadSid(std::string_view text) {
  auto sid = SidFromText(text);
  if (!sid) Reject();
  return *sid;
}

std::uint8_t ReadAceFlags(std::string_view text) {
  if (text.size() % 2) Reject();
  std::uint8_t flags = 0;
  for (std::size_t at = 0; at < text.size(); at += 2) {
    bool found = false;
    for (const auto& row : kAceFlags)
      if (text.substr(at, 2) == row.text) flags |= row.flag, found = true;
    if (!found) Reject();
  }
  return flags;
}

std::uint32_t ReadMask(std::string_view text) {
  if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) Reject();
  std::uint32_t mask = 0;
  const auto [end, error] = std::from_chars(text.data() + 2, text.data() + text.size(), mask, 16);
  if (error != std::errc() || end != text.data() + text.size()) Reject();
  return mask;
}

// "(A;flags;mask;;;sid)" without the parentheses.
Ace ReadAce(std::string_view text) {
  TSTRINGARRAY fields;
  SplitString(text, ";", -1, 2, fields);
  if (fields.size() != 6 || !fields[3].empty() || !fields[4].empty()) Reject();
  Ace ace;
  if (fields[0] == "A") ace.type = kAccessAllowedAce;
  else if (fields[0] == "D") ace.type = kAccessDeniedAce;
  else Reject();
  ace.flags = ReadAceFlags(fields[1]);
  ace.mask = ReadMask(fields[2]);
  ace.sid = ReadSid(fields[5]);
  return ace;
}

void ReadDacl(std::string_view text, Descriptor& d) {
  d.control |= kDaclPresent;
  if (text == "NO_ACCESS_CONTROL") return;
  std::size_t at = 0;
  while (at < text.size() && text[at] != '(') {
    if (text.substr(at, 1) == "P") d.control |= kDaclProtected, at += 1;
    else if (text.substr(at, 2) == "AI") d.control |= kDaclAutoInherited, at += 2;
    else Reject();
  }
  std::vector<Ace> aces;
  while (at < text.size()) {
    if (text[at] != '(') Reject();
    const auto close = text.find(')', at);
    if (close == std::string_view::npos) Reject();
    aces.push_back(ReadAce(text.substr(at + 1, close - at - 1)));
    at = close + 1;
  }
  d.dacl = EncodeAcl(kAclRevision, aces);
}

std::string SidText(ByteView sid) {
  std::string alias = SidAlias(sid);
  return alias.empty() ? SidToText(sid) : alias;
}

}  // namespace

Descriptor DescriptorFromSddl(std::string_view text) {
  Descriptor d;
  bool seen[3] = {false, false, false};
  std::size_t at = 0;
  while (at < text.size()) {
    if (at + 2 > text.size() || text[at + 1] != ':') Reject();
    const char part = text[at];
    const int index = part == 'O' ? 0 : part == 'G' ? 1 : part == 'D' ? 2 : -1;
    if (index < 0 || seen[index]) Reject();
    seen[index] = true;
    // The part runs to the next "X:" that starts another part.
    std::size_t end = at + 2;
    int depth = 0;
    while (end < text.size()) {
      const char c = text[end];
      if (c == '(') ++depth;
      else if (c == ')') --depth;
      else if (depth == 0 && end + 1 < text.size() && text[end + 1] == ':' && (c == 'O' || c == 'G' || c == 'D' || c == 'S'))
        break;
      ++end;
    }
    const std::string_view body = text.substr(at + 2, end - at - 2);
    if (index == 0) d.owner = ReadSid(body);
    else if (index == 1) d.group = ReadSid(body);
    else ReadDacl(body, d);
    at = end;
  }
  return d;
}

std::string DescriptorToSddl(const Descriptor& d, std::uint32_t information) {
  if (information & kSaclSecurityInformation && d.control & kSaclPresent) ThrowWinError(kErrorNotSupported);
  std::string text;
  if (information & kOwnerSecurityInformation && d.owner) text += "O:" + SidText(*d.owner);
  if (information & kGroupSecurityInformation && d.group) text += "G:" + SidText(*d.group);
  if (information & kDaclSecurityInformation && d.control & kDaclPresent) {
    text += "D:";
    if (!d.dacl) return text + "NO_ACCESS_CONTROL";
    if (d.control & kDaclProtected) text += "P";
    if (d.control & kDaclAutoInherited) text += "AI";
    for (const Ace& ace : DecodeAcl(*d.dacl)) {
      if (ace.type != kAccessAllowedAce && ace.type != kAccessDeniedAce) ThrowWinError(kErrorNotSupported);
      std::string flags;
      for (const auto& row : kAceFlags)
        if (ace.flags & row.flag) flags += row.text;
      text += Format("(%s;%s;0x%x;;;%s)", ace.type == kAccessAllowedAce ? "A" : "D", flags.c_str(), ace.mask,
                     SidText(ace.sid).c_str());
    }
  }
  return text;
}

}  // namespace korvane::win
