#pragma once
#include <bitset>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/core/api.h"

namespace korvane {

/// A wildcard pattern over section names: '*' matches any run of characters,
/// '?' any one, "[set]" one character of the set and "[!set]" one not in it,
/// where a set lists characters and ranges such as "a-z". Letter case is
/// ignored (ASCII letters). Every other character stands for itself.
class KORVANE_API WildcardMask {
 public:
  /// The compiled pattern, or nullopt when it is malformed (a set without its
  /// closing ']').
  static std::optional<WildcardMask> Compile(std::string_view pattern);
  bool Matches(std::string_view text) const;

 private:
  struct Token {
    enum class Kind { AnyRun, AnyOne, OneOf };
    Kind kind;
    std::bitset<256> accepted;  // OneOf: the characters it takes, both cases
  };
  static bool Accepts(const Token& token, char c);

  std::vector<Token> tokens_;
};

}  // namespace korvane
