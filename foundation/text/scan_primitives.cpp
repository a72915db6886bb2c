#include "foundation/text/scan_primitives.h"

#include "foundation/text/text.h"

namespace korvane::scan {

void SkipBlanks(std::string_view text, int& pos) {
  while (HasChar(text, pos) && CharAt(text, pos) == ' ') ++pos;
}

bool MatchAt(std::string_view text, int pos, std::string_view word) {
  if (word.empty() || !HasChar(text, pos)) return false;
  return text.substr(static_cast<std::size_t>(pos) - 1, word.size()) == word;
}

bool ScanNumber(std::string_view text, int& pos, int& value, int& digits) {
  int p = pos;
  SkipBlanks(text, p);
  value = 0;
  digits = 0;
  while (HasChar(text, p) && IsDigitChar(CharAt(text, p)) && value < 10000) {
    value = value * 10 + (CharAt(text, p) - '0');
    ++digits;
    ++p;
  }
  if (digits == 0) return false;
  pos = p;
  return true;
}

bool ScanWord(std::string_view text, int& pos, std::string_view word) {
  if (word.empty()) return false;
  int p = pos;
  SkipBlanks(text, p);
  if (!HasChar(text, p)) return false;
  const std::string_view candidate = text.substr(static_cast<std::size_t>(p) - 1, word.size());
  if (candidate.size() != word.size() || !LocaleSameText(candidate, word)) return false;
  pos = p + static_cast<int>(word.size());
  return true;
}

bool ScanChar(std::string_view text, int& pos, char c) {
  int p = pos;
  SkipBlanks(text, p);
  if (!HasChar(text, p) || CharAt(text, p) != c) return false;
  pos = p + 1;
  return true;
}

}  // namespace korvane::scan
