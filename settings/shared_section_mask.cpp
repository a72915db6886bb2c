#include "settings/shared_section_mask.h"

namespace korvane {
namespace {

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

// Adds c in both ASCII cases.
void AcceptBothCases(std::bitset<256>& set, unsigned char c) {
  set.set(c);
  if (c >= 'a' && c <= 'z') set.set(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') set.set(c - 'A' + 'a');
}

}  // namespace

std::optional<WildcardMask> WildcardMask::Compile(std::string_view pattern) {
  WildcardMask mask;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '*') {
      mask.tokens_.push_back({Token::Kind::AnyRun, {}});
    } else if (c == '?') {
      mask.tokens_.push_back({Token::Kind::AnyOne, {}});
    } else if (c == '[') {
      const std::size_t close = pattern.find(']', i + 1);
      if (close == std::string_view::npos) return std::nullopt;
      std::string_view body = pattern.substr(i + 1, close - i - 1);
      const bool negate = !body.empty() && body.front() == '!';
      if (negate) body.remove_prefix(1);
      Token token{Token::Kind::OneOf, {}};
      for (std::size_t j = 0; j < body.size(); ++j) {
        if (j + 2 < body.size() && body[j + 1] == '-') {
          for (unsigned c2 = Byte(body[j]); c2 <= Byte(body[j + 2]); ++c2)
            AcceptBothCases(token.accepted, static_cast<unsigned char>(c2));
          j += 2;
        } else {
          AcceptBothCases(token.accepted, Byte(body[j]));
        }
      }
      if (negate) token.accepted.flip();
      mask.tokens_.push_back(token);
      i = close;
    } else {
      Token token{Token::Kind::OneOf, {}};
      AcceptBothCases(token.accepted, Byte(c));
      mask.tokens_.push_back(token);
    }
  }
  return mask;
}

bool WildcardMask::Accepts(const Token& token, char c) {
  return token.kind == Token::Kind::AnyOne || (token.kind == Token::Kind::OneOf && token.accepted.test(Byte(c)));
}

bool WildcardMask::Matches(std::string_view text) const {
  // Greedy with one point to come back to: the latest '*' takes one more
  // character whenever the rest fails.
  constexpr std::size_t none = static_cast<std::size_t>(-1);
  std::size_t t = 0, s = 0, star = none, starText = 0;
  while (s < text.size()) {
    if (t < tokens_.size() && tokens_[t].kind == Token::Kind::AnyRun) {
      star = t++;
      starText = s;
    } else if (t < tokens_.size() && Accepts(tokens_[t], text[s])) {
      ++t;
      ++s;
    } else if (star != none) {
      t = star + 1;
      s = ++starText;
    } else {
      return false;
    }
  }
  while (t < tokens_.size() && tokens_[t].kind == Token::Kind::AnyRun) ++t;
  return t == tokens_.size();
}

}  // namespace korvane
