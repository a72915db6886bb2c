#pragma once
// Character-level readers shared by the text scanners of this library (not
// exported). Positions are 1-based; a position outside the text means no
// character. Every reader leaves the position unchanged when it fails.
#include <string_view>

namespace korvane::scan {

inline bool HasChar(std::string_view text, int pos) {
  return pos >= 1 && static_cast<std::size_t>(pos) <= text.size();
}
inline char CharAt(std::string_view text, int pos) { return text[static_cast<std::size_t>(pos) - 1]; }
inline bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

/// Steps over spaces (the only blank).
void SkipBlanks(std::string_view text, int& pos);
/// True when `word` (non-empty) stands exactly at pos; does not move.
bool MatchAt(std::string_view text, int pos, std::string_view word);
/// Skips blanks, then reads digits while the value so far is below 10000
/// (at most five digits). False when no digit follows.
bool ScanNumber(std::string_view text, int& pos, int& value, int& digits);
/// Skips blanks, then matches a non-empty word without case (locale compare).
bool ScanWord(std::string_view text, int& pos, std::string_view word);
/// Skips blanks, then matches one exact character.
bool ScanChar(std::string_view text, int& pos, char c);

}  // namespace korvane::scan
