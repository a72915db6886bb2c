#include "reports/bar_codes.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>

#include "reports/report_canvas.h"

namespace korvane {

namespace {

// ---- Pattern tables --------------------------------------------------------

// Interleaved 2 of 5: wide (1) or narrow (0) for the five elements of each digit.
constexpr std::array<const char*, 10> kI25 = {"00110", "10001", "01001", "11000", "00101",
                                              "10100", "01100", "00011", "10010", "01010"};

// Code 39: bar, space, bar ... (nine elements), 1 = wide.
constexpr std::string_view kCode39Chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
constexpr std::array<const char*, 43> kCode39Patterns = {
    "000110100", "100100001", "001100001", "101100000", "000110001", "100110000", "001110000", "000100101",
    "100100100", "001100100", "100001001", "001001001", "101001000", "000011001", "100011000", "001011000",
    "000001101", "100001100", "001001100", "000011100", "100000011", "001000011", "101000010", "000010011",
    "100010010", "001010010", "000000111", "100000110", "001000110", "000010110", "110000001", "011000001",
    "111000000", "010010001", "110010000", "011010000", "010000101", "110000100", "011000100", "010101000",
    "010100010", "010001010", "000101010"};
constexpr const char* kCode39StartStop = "515060605";

// Code 128: module widths of bar, space, bar ... for the values 0..106 (106 is the stop).
constexpr std::array<const char*, 107> kCode128 = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112", "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};
constexpr int kCode128Fnc1 = 102, kCode128StartA = 103, kCode128Stop = 106;

// POSTNET: tall (1) or short (0) for the five bars of each digit.
constexpr std::array<const char*, 10> kPostnet = {"11000", "00011", "00101", "00110", "01001",
                                                  "01010", "01100", "10001", "10010", "10100"};

// Codabar: bar, space, bar ... (seven elements), 1 = wide.
constexpr std::string_view kCodabarChars = "0123456789-$:/.+";
constexpr std::array<const char*, 16> kCodabar = {"0000011", "0000110", "0001001", "1100000", "0010010", "1000010",
                                                  "0100001", "0100100", "0110000", "1001000", "0001100", "0011000",
                                                  "1000101", "1010001", "1010100", "0010101"};
constexpr const char* kCodabarStart = "5061515";
constexpr const char* kCodabarStop = "5151506";

// EAN/UPC: module widths of the left-hand odd-parity (L) digits, space first.
constexpr std::array<const char*, 10> kEanL = {"3211", "2221", "2122", "1411", "1132",
                                               "1231", "1114", "1312", "1213", "3112"};
// Parity of digits 2 to 7 of EAN-13 by the first digit: 1 = even (G).
constexpr std::array<const char*, 10> kEanParity = {"000000", "001011", "001101", "001110", "010011",
                                                    "011001", "011100", "010101", "010110", "011010"};
constexpr const char* kEanGuard = "505";
constexpr const char* kEanCentre = "05050";

enum Symbology {
  kI2of5 = 0, kCode39 = 1, kCode128A = 2, kCode128C = 4, kPostnetCode = 5, kCodabarCode = 6,
  kEan8 = 7, kEan13 = 8, kUpcA = 9, kCode128FncA = 10, kCode128FncC = 12, kCode39Bearer = 13
};

bool AllDigits(std::string_view t) {
  return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Mod-10 check digit with weights 3 and 1 from the right.
char Mod10Check(std::string_view digits) {
  int sum = 0, weight = 3;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it, weight = 4 - weight) sum += (*it - '0') * weight;
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// Wide/narrow bits to elements, alternating bar and space from a bar.
void AppendWideNarrow(std::string& out, const char* bits) {
  for (int i = 0; bits[i]; ++i) {
    const bool wide = bits[i] == '1';
    out += (i % 2 == 0) ? (wide ? '6' : '5') : (wide ? '1' : '0');
  }
}

// Module widths to elements: bars (even positions) add 4, spaces subtract 1.
void AppendModules(std::string& out, const char* modules, bool barFirst) {
  for (int i = 0; modules[i]; ++i) {
    const bool bar = (i % 2 == 0) == barFirst;
    out += static_cast<char>(bar ? modules[i] + 4 : modules[i] - 1);
  }
}

std::string PadLeft(std::string_view text, std::size_t width) {
  std::string t(text.substr(0, width));
  return std::string(width - t.size(), '0') + t;
}

bool Interleaved2of5(std::string_view text, std::string& out) {
  if (!AllDigits(text)) return false;
  std::string t(text);
  if (t.size() % 2 == 0) t.insert(t.begin(), '0');
  t += Mod10Check(t);
  out = "5050";
  for (std::size_t i = 0; i < t.size(); i += 2) {
    const char* bars = kI25[t[i] - '0'];
    const char* spaces = kI25[t[i + 1] - '0'];
    for (int k = 0; k < 5; ++k) {
      out += bars[k] == '1' ? '6' : '5';
      out += spaces[k] == '1' ? '1' : '0';
    }
  }
  out += "605";
  return true;
}

bool Code39(std::string_view text, int flags, std::string& out) {
  out = kCode39StartStop;
  out += 'I';
  int sum = 0;
  for (char c : text) {
    const std::size_t value = kCode39Chars.find(c);
    if (value == std::string_view::npos) return false;
    sum += static_cast<int>(value);
    AppendWideNarrow(out, kCode39Patterns[value]);
    out += 'I';
  }
  if (!(flags & kBarCodeNoCheck)) {
    AppendWideNarrow(out, kCode39Patterns[sum % 43]);
    out += 'I';
  }
  out += kCode39StartStop;
  return true;
}

bool Code128(int set, bool fnc1, std::string_view text, int flags, std::string& out) {
  std::vector<int> values;
  if (set == 2) {
    if (!AllDigits(text)) return false;
    std::string t(text);
    if (t.size() % 2) t.insert(t.begin(), '0');
    for (std::size_t i = 0; i < t.size(); i += 2) values.push_back((t[i] - '0') * 10 + (t[i + 1] - '0'));
  } else {
    for (unsigned char c : text) {
      if (set == 0 && c < 32) values.push_back(c + 64);
      else if (c >= 32 && c <= (set == 0 ? 95 : 127)) values.push_back(c - 32);
      else return false;
    }
  }
  const int start = kCode128StartA + set;
  out.clear();
  AppendModules(out, kCode128[start], true);
  int sum = start, position = 1;
  if (fnc1) {
    AppendModules(out, kCode128[kCode128Fnc1], true);
    sum += kCode128Fnc1 * position++;
  }
  for (int v : values) {
    AppendModules(out, kCode128[v], true);
    sum += v * position++;
  }
  if (!(flags & kBarCodeNoCheck)) AppendModules(out, kCode128[sum % 103], true);
  AppendModules(out, kCode128[kCode128Stop], true);
  return true;
}

bool Postnet(std::string_view text, std::string& out) {
  out = "5";
  for (char c : text) {
    if (c < '0' || c > '9') continue;
    for (const char* b = kPostnet[c - '0']; *b; ++b) {
      out += '0';
      out += *b == '1' ? '5' : 'A';
    }
  }
  out += "05";
  return true;
}

bool Codabar(std::string_view text, std::string& out) {
  out = kCodabarStart;
  out += 'I';
  for (char c : text) {
    const std::size_t value = kCodabarChars.find(c);
    if (value == std::string_view::npos) return false;
    AppendWideNarrow(out, kCodabar[value]);
    out += 'I';
  }
  out += kCodabarStop;
  return true;
}

void AppendEanDigit(std::string& out, char digit, char code) {
  const char* l = kEanL[digit - '0'];
  if (code == 'L') {
    AppendModules(out, l, false);
  } else if (code == 'R') {
    AppendModules(out, l, true);
  } else {  // G: the L widths reversed, space first
    const char g[5] = {l[3], l[2], l[1], l[0], 0};
    AppendModules(out, g, false);
  }
}

bool Ean8(std::string_view text, std::string& out) {
  std::string t = PadLeft(text, 7);
  if (!AllDigits(t)) return false;
  t += Mod10Check(t);
  out = kEanGuard;
  for (int i = 0; i < 4; ++i) AppendEanDigit(out, t[i], 'L');
  out += kEanCentre;
  for (int i = 4; i < 8; ++i) AppendEanDigit(out, t[i], 'R');
  out += kEanGuard;
  return true;
}

bool Ean13(std::string t, std::string& out) {
  if (!AllDigits(t)) return false;
  const char* parity = kEanParity[t[0] - '0'];
  out = kEanGuard;
  for (int i = 1; i < 7; ++i) AppendEanDigit(out, t[i], parity[i - 1] == '1' ? 'G' : 'L');
  out += kEanCentre;
  for (int i = 7; i < 13; ++i) AppendEanDigit(out, t[i], 'R');
  out += kEanGuard;
  return true;
}

bool EanUpc(int symbology, std::string_view text, int flags, std::string& out) {
  const std::size_t dataDigits = symbology == kEan13 ? 12 : 11;
  std::string t;
  if (flags & kBarCodeNoCheck) {
    t = PadLeft(text, dataDigits + 1);
  } else {
    t = PadLeft(text, dataDigits);
    if (!AllDigits(t)) return false;
    t += Mod10Check(t);
  }
  if (symbology == kUpcA) t.insert(t.begin(), '0');
  return Ean13(std::move(t), out);
}

// Width of one element in 1/10000 inch.
std::int64_t ElementWidth(char e, const TBarCodeParams& p) {
  const std::int64_t narrow = p.NarrowWidth;
  const std::int64_t wide = narrow * p.Ratio / 1000;
  if (e == 'I') return narrow;
  int cls = 0;
  if (e >= '0' && e <= '3') cls = e - '0';
  else if (e >= '5' && e <= '8') cls = e - '5';
  else if (e >= 'A' && e <= 'D') cls = e - 'A';
  switch (cls) {
    case 0: return narrow;
    case 1: return wide;
    case 2: return wide * 3 / 2;
    default: return wide * 2;
  }
}

bool ValidFlags(int flags) {
  const int direction = flags & 0xF, orientation = flags & 0xF0;
  const int horizontal = flags & 0xF00, vertical = flags & 0xF000;
  return direction <= 1 && (orientation == 0 || orientation == 0x10) &&
         (horizontal == 0 || horizontal == 0x100 || horizontal == 0x200) &&
         (vertical == 0 || vertical == 0x1000 || vertical == 0x2000);
}

}  // namespace

bool BarCodeElements(int symbology, int flags, std::string_view text, std::string& elements) {
  if (text.size() > kMaxBarCodeText) return false;
  std::string out;
  bool ok = false;
  switch (symbology) {
    case kI2of5: ok = Interleaved2of5(text, out); break;
    case kCode39: case kCode39Bearer: ok = Code39(text, flags, out); break;
    case 2: case 3: case 4: ok = Code128(symbology - kCode128A, false, text, flags, out); break;
    case kPostnetCode: ok = Postnet(text, out); break;
    case kCodabarCode: ok = Codabar(text, out); break;
    case kEan8: ok = Ean8(text, out); break;
    case kEan13: case kUpcA: ok = EanUpc(symbology, text, flags, out); break;
    case 10: case 11: case 12: ok = Code128(symbology - kCode128FncA, true, text, flags, out); break;
    default: return false;
  }
  if (ok) elements = std::move(out);
  return ok;
}

bool GetBarCodeRects(const TRect& target, const TBarCodeParams& p, std::string_view text, std::vector<TRect>& list) {
  // Sizes beyond these bounds come only from damaged files; they would overflow the layout.
  if (!ValidFlags(p.Flags) || p.NarrowWidth <= 0 || p.NarrowWidth > 10000 || p.Ratio <= 0 || p.Ratio > 10000 ||
      p.MinHeight > 1000000 || p.HorzRes <= 0 || p.HorzRes > 10000 || p.VertRes <= 0 || p.VertRes > 10000) {
    return false;
  }
  std::string elements;
  if (!BarCodeElements(p.Symbology, p.Flags, text, elements)) return false;

  // Lengths along the symbol and across it, in 1/10000 inch.
  std::int64_t length = 0;
  for (char e : elements) length += ElementWidth(e, p);
  std::int64_t height;
  if (p.Symbology == kPostnetCode) height = std::max<std::int64_t>(p.MinHeight, 1200);
  else if (p.Symbology >= kEan8 && p.Symbology <= kUpcA) height = std::max<std::int64_t>(p.MinHeight, length / 2);
  else height = std::max<std::int64_t>({p.MinHeight, 2500, length * 15 / 100});
  const std::int64_t quiet =
      p.Symbology == kPostnetCode ? 0 : std::max<std::int64_t>(1000, std::int64_t{10} * p.NarrowWidth);
  const bool bearer = p.Symbology == kCode39Bearer || (p.Flags & kBarCodeBearer);
  const std::int64_t narrow = p.NarrowWidth;
  const std::int64_t across = height + (bearer ? 2 * narrow : 0);
  const std::int64_t along = length + 2 * quiet;

  const bool vertical = (p.Flags & 0xF0) == 0x10;
  const bool backward = (p.Flags & 0xF) == 1;
  const int alongRes = vertical ? p.VertRes : p.HorzRes, acrossRes = vertical ? p.HorzRes : p.VertRes;
  auto alongDev = [&](std::int64_t v) { return static_cast<int>(v * alongRes / 10000); };
  auto acrossDev = [&](std::int64_t v) { return static_cast<int>(v * acrossRes / 10000); };
  const int width = vertical ? acrossDev(across) : alongDev(along);
  const int tall = vertical ? alongDev(along) : acrossDev(across);

  TRect box;
  const int hPlace = p.Flags & 0xF00, vPlace = p.Flags & 0xF000;
  box.Left = hPlace == 0x100 ? target.Left : hPlace == 0x200 ? target.Right - width
                                                             : target.Left + (target.Width() - width) / 2;
  box.Top = vPlace == 0x1000 ? target.Top : vPlace == 0x2000 ? target.Bottom - tall
                                                             : target.Top + (target.Height() - tall) / 2;
  box.Right = box.Left + width;
  box.Bottom = box.Top + tall;

  // A piece of the symbol given along [a0, a1) and across [c0, c1) in symbol
  // coordinates (forward, short bars at the far side across) onto the page.
  auto place = [&](std::int64_t a0, std::int64_t a1, std::int64_t c0, std::int64_t c1) {
    if (backward) {
      std::tie(a0, a1) = std::make_pair(along - a1, along - a0);
      std::tie(c0, c1) = std::make_pair(across - c1, across - c0);
    }
    if (!vertical) return TRect{box.Left + alongDev(a0), box.Top + acrossDev(c0), box.Left + alongDev(a1),
                                box.Top + acrossDev(c1)};
    // Vertical: the forward symbol turned a quarter clockwise; the far side across is the left.
    return TRect{box.Left + acrossDev(across - c1), box.Top + alongDev(a0), box.Left + acrossDev(across - c0),
                 box.Top + alongDev(a1)};
  };

  list.clear();
  list.push_back(box);
  const std::int64_t barTop = bearer ? narrow : 0;
  std::int64_t at = quiet;
  for (char e : elements) {
    const std::int64_t w = ElementWidth(e, p);
    if (e >= '5' && e <= '8') list.push_back(place(at, at + w, barTop, barTop + height));
    else if (e >= 'A' && e <= 'D') list.push_back(place(at, at + w, barTop + height - height * 2 / 5, barTop + height));
    at += w;
  }
  if (bearer) {
    list.push_back(place(quiet, quiet + length, 0, narrow));
    list.push_back(place(quiet, quiet + length, barTop + height, barTop + height + narrow));
  }
  return true;
}

bool DrawBarCode(ICanvas& canvas, const TRect& target, const TBarCodeParams& params, std::string_view text) {
  std::vector<TRect> list;
  if (!GetBarCodeRects(target, params, text, list)) return false;
  canvas.PushClip(target);
  if (params.BackColour != -1) canvas.FillRect(list[0], static_cast<TColour>(params.BackColour) & 0xFFFFFF);
  for (std::size_t i = 1; i < list.size(); ++i) {
    const TRect& r = list[i];
    const TPoint corners[] = {{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}};
    canvas.FillPolygon(corners, static_cast<TColour>(params.BarColour) & 0xFFFFFF);
  }
  canvas.PopClip();
  return true;
}

}  // namespace korvane
