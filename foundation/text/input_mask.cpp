#include "foundation/text/input_mask.h"

#include <algorithm>
#include <vector>

#include "foundation/text/locale_settings.h"

namespace korvane {
namespace {

constexpr char kFieldSeparator = ';';
constexpr char kNoSaveMarker = '0';
constexpr char kDefaultBlank = '_';

bool IsLiteralType(TWBMASKCHARTYPE t) { return t == mcLiteral || t == mcIntlLiteral; }
bool IsMaskType(TWBMASKCHARTYPE t) { return t == mcMask || t == mcMaskOpt; }

// Types of every mask position in one pass (index 0 is position 1).
std::vector<TWBMASKCHARTYPE> Classify(const std::string& mask) {
  const std::size_t length = mask.size();
  std::vector<TWBMASKCHARTYPE> types(length, mcLiteral);
  bool escaped = false;
  for (std::size_t i = 0; i < length; ++i) {
    const char c = mask[i];
    const std::size_t position = i + 1;
    if (escaped) {
      escaped = false;  // types[i] stays a literal
      continue;
    }
    if (static_cast<unsigned char>(c) >= 0x80) continue;  // bytes of multi-byte characters are literals
    if (i > 0 && types[i - 1] == mcFieldSeparator) {
      types[i] = mcField;
      continue;
    }
    const bool inTail = length >= 4 && position + 3 >= length;
    if (inTail && c == kFieldSeparator) {
      types[i] = mcFieldSeparator;
      continue;
    }
    switch (c) {
      case '/':
      case ':':
        types[i] = mcIntlLiteral;
        break;
      case '\\':
        escaped = true;
        types[i] = mcDirective;
        break;
      case '!':
      case '<':
      case '>':
        types[i] = mcDirective;
        break;
      case '0':
      case 'A':
      case 'C':
      case 'L':
        types[i] = mcMask;
        break;
      case '9':
      case '#':
      case 'a':
      case 'c':
      case 'l':
        types[i] = mcMaskOpt;
        break;
      default:
        break;
    }
  }
  return types;
}

bool FillsFromRight(const std::string& mask, const std::vector<TWBMASKCHARTYPE>& types) {
  for (std::size_t i = 0; i < mask.size(); ++i)
    if (mask[i] == '!' && types[i] == mcDirective) return true;
  return false;
}

bool IsValueType(TWBMASKCHARTYPE t) { return IsLiteralType(t) || IsMaskType(t); }

}  // namespace

CMask::CMask(std::string mask) : mask_(std::move(mask)) {}

TWBMASKCHARTYPE CMask::GetCharType(int maskPos) const {
  if (maskPos < 1 || static_cast<std::size_t>(maskPos) > mask_.size()) return mcNone;
  return Classify(mask_)[static_cast<std::size_t>(maskPos) - 1];
}

TWBMASKDIRECTIVES CMask::GetCurrentDirectives(int maskPos) const {
  const auto types = Classify(mask_);
  TWBMASKDIRECTIVES directives = FillsFromRight(mask_, types) ? mdReverseDir : 0u;
  const std::size_t before = maskPos < 1 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(maskPos) - 1, mask_.size());
  for (std::size_t i = 0; i < before; ++i) {
    if (types[i] != mcDirective) continue;
    if (mask_[i] == '>') {
      directives &= ~static_cast<unsigned>(mdLowerCase);
      const bool afterLower = i > 0 && mask_[i - 1] == '<' && types[i - 1] == mcDirective;
      if (!afterLower) directives |= mdUpperCase;  // "<>" switches case conversion off
    } else if (mask_[i] == '<') {
      directives &= ~static_cast<unsigned>(mdUpperCase);
      directives |= mdLowerCase;
    }
  }
  if (IsLiteralType(GetCharType(maskPos))) directives |= mdLiteralChar;
  return directives;
}

std::string CMask::LiteralAt(int maskPos) const {
  const char c = mask_[static_cast<std::size_t>(maskPos) - 1];
  if (GetCharType(maskPos) == mcIntlLiteral) {
    const auto locale = CurrentLocale();
    return std::string(1, c == '/' ? locale->DateSeparator : locale->TimeSeparator);
  }
  return std::string(1, c);
}

std::string CMask::FormatText(std::string_view text, char blank) const {
  const auto types = Classify(mask_);
  std::string result(text);
  const int length = static_cast<int>(mask_.size());
  if (!FillsFromRight(mask_, types)) {
    std::size_t index = 0;
    for (int p = 1; p <= length; ++p) {
      const TWBMASKCHARTYPE t = types[static_cast<std::size_t>(p) - 1];
      if (IsLiteralType(t)) {
        result.insert(index, LiteralAt(p));
        ++index;
      } else if (IsMaskType(t)) {
        if (index >= result.size()) result.push_back(blank);
        ++index;
      }
    }
    return result;
  }
  std::size_t consumed = 0;  // characters at the end already laid over the mask
  for (int p = length; p >= 1; --p) {
    const TWBMASKCHARTYPE t = types[static_cast<std::size_t>(p) - 1];
    if (IsLiteralType(t)) {
      result.insert(result.size() - consumed, LiteralAt(p));
      ++consumed;
    } else if (IsMaskType(t)) {
      if (consumed >= result.size()) result.insert(result.begin(), blank);
      ++consumed;
    }
  }
  return result;
}

bool CMask::GetSave() const {
  const std::size_t length = mask_.size();
  if (length <= 3) return true;
  const auto types = Classify(mask_);
  for (std::size_t i = length - 4; i < length; ++i) {
    if (types[i] == mcFieldSeparator) return !(i + 1 < length && mask_[i + 1] == kNoSaveMarker);
  }
  return true;
}

char CMask::GetBlank() const {
  const std::size_t length = mask_.size();
  if (length < 4) return kDefaultBlank;
  const auto types = Classify(mask_);
  if (types[length - 2] == mcFieldSeparator &&
      (types[length - 3] == mcFieldSeparator || types[length - 4] == mcFieldSeparator))
    return mask_[length - 1];
  return kDefaultBlank;
}

int CMask::MaskToOffset(int maskPos) const {
  const auto types = Classify(mask_);
  int count = 0;
  for (int p = 1; p <= maskPos && static_cast<std::size_t>(p) <= mask_.size(); ++p)
    if (IsValueType(types[static_cast<std::size_t>(p) - 1])) ++count;
  return count;
}

int CMask::OffsetToMask(int offset) const {
  if (offset < 0) return -1;
  const auto types = Classify(mask_);
  int count = 0;
  for (std::size_t i = 0; i < types.size(); ++i) {
    if (!IsValueType(types[i])) continue;
    if (count == offset) return static_cast<int>(i) + 1;
    ++count;
  }
  return -1;
}

bool CMask::IsLiteral(int offset) const {
  const int p = OffsetToMask(offset);
  return p > 0 && IsLiteralType(GetCharType(p));
}

int CMask::ValueLength() const { return MaskToOffset(static_cast<int>(mask_.size())); }

std::string CMask::PadSubField(std::string_view text, int start, char pad, int width, int end) const {
  const int size = static_cast<int>(text.size());
  start = std::clamp(start, 0, size);
  end = std::clamp(end, start, size);
  const std::size_t wanted = width < 0 ? 0 : static_cast<std::size_t>(width);
  const bool fromRight = FillsFromRight(mask_, Classify(mask_));
  std::string field(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
  if (field.size() < wanted) {
    const std::string padding(wanted - field.size(), pad);
    field = fromRight ? padding + field : field + padding;
  } else if (field.size() > wanted) {
    field = fromRight ? field.substr(field.size() - wanted) : field.substr(0, wanted);
  }
  return std::string(text.substr(0, static_cast<std::size_t>(start))) + field +
         std::string(text.substr(static_cast<std::size_t>(end)));
}

std::string CMask::PadInputLiterals(std::string_view text, char pad) const {
  const auto types = Classify(mask_);
  std::string result(text);
  std::size_t fieldStart = 0;
  int width = 0;
  for (int p = 1; p <= static_cast<int>(mask_.size()); ++p) {
    const TWBMASKCHARTYPE t = types[static_cast<std::size_t>(p) - 1];
    if (IsMaskType(t)) {
      ++width;
    } else if (IsLiteralType(t)) {
      const std::string literal = LiteralAt(p);
      std::size_t at = result.find(literal, fieldStart);
      if (at == std::string::npos) {
        at = result.size();
        result += literal;
      }
      result = PadSubField(result, static_cast<int>(fieldStart), pad, width, static_cast<int>(at));
      fieldStart += static_cast<std::size_t>(width) + literal.size();
      width = 0;
    }
  }
  result = PadSubField(result, static_cast<int>(fieldStart), pad, width, static_cast<int>(result.size()));
  const int valueLength = ValueLength();
  for (int n = 0; n < valueLength && static_cast<std::size_t>(n) < result.size(); ++n)
    if (result[static_cast<std::size_t>(n)] == ' ' && !IsLiteral(n)) result[static_cast<std::size_t>(n)] = pad;
  return result;
}

}  // namespace korvane
