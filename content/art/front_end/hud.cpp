// The battle panel's pictures: the five tabs the gauges are drawn into, the
// options tick, the fallen soldier's marker and the two turn arrows.
//
// The tabs share one console look: a gunmetal header strip (icon badge, a
// label plate in the tab's own colour, five numbered lamps with this tab's
// lit) over an olive steel plate whose recessed dark fields and bars sit
// exactly where the panel code draws its text and gauges.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "art/modules.h"
#include "picture.h"
#include "registry.h"
#include "resources/font.h"
#include "resources/image.h"

namespace {

using Rgb = uint32_t;  // 0xRRGGBB

constexpr int kTabW = 132;
constexpr int kTabH = 44;
constexpr int kTabCount = 5;

// ---- colours -----------------------------------------------------------------

constexpr Rgb kInk = 0x0C0F0C;        // outlines
constexpr Rgb kOlive = 0x5C6A38;      // the steel plate
constexpr Rgb kOliveLight = 0x9AA866;
constexpr Rgb kOliveDark = 0x2C341A;
constexpr Rgb kGunmetal = 0x343B45;   // header strip
constexpr Rgb kGunLight = 0x5E6874;
constexpr Rgb kScreen = 0x0A1612;     // dark fields the text and gauges go on
constexpr Rgb kDialFace = 0x0E2A1C;
constexpr Rgb kDialLine = 0x2E7A4C;
constexpr Rgb kDialTick = 0x7CF0A0;

// Each tab's colour, in tab order: weapon, fire, walk, look, options.
constexpr Rgb kAccent[kTabCount] = {0xFF9A1E, 0xFF4030, 0x5EE040, 0x38C8FF, 0xFFD836};

Rgb Channel(Rgb c, int shift) { return (c >> shift) & 255; }

Rgb MakeRgb(double r, double g, double b) {
  auto clamp = [](double v) { return static_cast<Rgb>(v < 0 ? 0 : v > 255 ? 255 : std::lround(v)); };
  return clamp(r) << 16 | clamp(g) << 8 | clamp(b);
}

Rgb Lerp(Rgb a, Rgb b, double t) {
  return MakeRgb(Channel(a, 16) + (Channel(b, 16) - double(Channel(a, 16))) * t,
                 Channel(a, 8) + (Channel(b, 8) - double(Channel(a, 8))) * t,
                 Channel(a, 0) + (Channel(b, 0) - double(Channel(a, 0))) * t);
}

Rgb Scale(Rgb c, double f) { return MakeRgb(Channel(c, 16) * f, Channel(c, 8) * f, Channel(c, 0) * f); }

Rgb Add(Rgb c, double d) { return MakeRgb(Channel(c, 16) + d, Channel(c, 8) + d, Channel(c, 0) + d); }

// Fixed-seed hash noise in -1 ... 1.
double Noise(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFF) / 32767.5 - 1.0;
}

// ---- pixel painting ----------------------------------------------------------

bool Inside(const Picture& p, int x, int y) { return x >= 0 && y >= 0 && x < p.width && y < p.height; }

void Put(Picture& p, int x, int y, Rgb c) {
  if (Inside(p, x, y)) p.At(x, y) = 0xFF000000u | c;
}

Rgb Get(const Picture& p, int x, int y) { return p.At(x, y) & 0xFFFFFF; }

void Blend(Picture& p, int x, int y, Rgb c, double a) {
  if (!Inside(p, x, y) || a <= 0) return;
  Put(p, x, y, Lerp(Get(p, x, y), c, a > 1 ? 1 : a));
}

void Fill(Picture& p, int x0, int y0, int x1, int y1, Rgb c) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) Put(p, x, y, c);
}

void HLine(Picture& p, int x0, int x1, int y, Rgb c) { Fill(p, x0, y, x1, y, c); }
void VLine(Picture& p, int x, int y0, int y1, Rgb c) { Fill(p, x, y0, x, y1, c); }

// Paints `c` where the shape covers a pixel, anti-aliased by 4 x 4 samples.
template <typename Shape>
void Cover(Picture& p, int x0, int y0, int x1, int y1, Rgb c, Shape inside, double alpha = 1.0) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4) ? 1 : 0;
      Blend(p, x, y, c, alpha * hits / 16.0);
    }
}

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  double dx = bx - ax, dy = by - ay;
  double t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  double ex = ax + t * dx - px, ey = ay + t * dy - py;
  return std::sqrt(ex * ex + ey * ey);
}

void Stroke(Picture& p, double ax, double ay, double bx, double by, double width, Rgb c) {
  int x0 = static_cast<int>(std::floor(std::fmin(ax, bx) - width)), x1 = static_cast<int>(std::ceil(std::fmax(ax, bx) + width));
  int y0 = static_cast<int>(std::floor(std::fmin(ay, by) - width)), y1 = static_cast<int>(std::ceil(std::fmax(ay, by) + width));
  Cover(p, x0, y0, x1, y1, c,
        [&](double x, double y) { return SegmentDistance(x, y, ax, ay, bx, by) <= width / 2; });
}

// A raised edge: light on the top and left, dark on the bottom and right.
void Raised(Picture& p, int x0, int y0, int x1, int y1, Rgb light, Rgb dark) {
  HLine(p, x0, x1, y0, light);
  VLine(p, x0, y0, y1, light);
  HLine(p, x0, x1, y1, dark);
  VLine(p, x1, y0 + 1, y1, dark);
}

// A sunk field: an outer shadow ring (dark above and left, lit below and
// right) around the inner box x0 ... x1, y0 ... y1, which gets `fill`.
void Recess(Picture& p, int x0, int y0, int x1, int y1, Rgb fill) {
  Raised(p, x0 - 1, y0 - 1, x1 + 1, y1 + 1, kOliveDark, kOliveLight);
  Put(p, x1 + 1, y0 - 1, Lerp(kOliveDark, kOliveLight, 0.5));
  Put(p, x0 - 1, y1 + 1, Lerp(kOliveDark, kOliveLight, 0.5));
  Fill(p, x0, y0, x1, y1, fill);
}

// A field in the style of a dark screen: faint scan lines.
void Screen(Picture& p, int x0, int y0, int x1, int y1) {
  Recess(p, x0, y0, x1, y1, kScreen);
  for (int y = y0; y <= y1; ++y)
    if ((y & 1) == 0) HLine(p, x0, x1, y, 0x0D1C17);
  HLine(p, x0, x1, y0, 0x050A08);  // inner shadow under the top edge
}

void Rivet(Picture& p, int x, int y) {
  Put(p, x, y, kOliveLight);
  Put(p, x + 1, y, Lerp(kOliveLight, kOlive, 0.4));
  Put(p, x, y + 1, Lerp(kOliveLight, kOlive, 0.4));
  Put(p, x + 1, y + 1, kOliveDark);
  Put(p, x + 2, y + 1, Lerp(kOliveDark, kOlive, 0.5));
  Put(p, x + 1, y + 2, Lerp(kOliveDark, kOlive, 0.5));
}

// ---- lettering -----------------------------------------------------------------

// A 5 x 7 stencil-like capital font for labels, '#' lit.
struct Glyph {
  char character;
  const char* rows[7];
};

constexpr Glyph kLetters[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
};

const Glyph* FindGlyph(char c) {
  for (const Glyph& g : kLetters)
    if (g.character == c) return &g;
  return nullptr;
}

// A 3 x 5 digit for the small numbers.
constexpr const char* kDigits[10][5] = {
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"}, {"###", "..#", "###", "#..", "###"},
    {"###", "..#", ".##", "..#", "###"}, {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", ".#.", ".#.", ".#."}, {"###", "#.#", "###", "#.#", "###"},
    {"###", "#.#", "###", "..#", "###"}};

constexpr int kLetterAdvance = 6;

int TextWidth(const char* text) { return static_cast<int>(std::strlen(text)) * kLetterAdvance - 1; }

// Label text with a one-pixel shadow below and right (none when `shadow` is
// the text colour).
void Letters(Picture& p, const char* text, int x, int y, Rgb ink, Rgb shadow) {
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; text[i] != 0; ++i) {
      const Glyph* g = FindGlyph(text[i]);
      if (!g) continue;
      for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c) {
          if (g->rows[r][c] != '#') continue;
          int px = x + i * kLetterAdvance + c, py = y + r;
          if (pass == 0 && shadow != ink) Put(p, px + 1, py + 1, shadow);
          if (pass == 1) Put(p, px, py, ink);
        }
    }
  }
}

void Digit(Picture& p, int digit, int x, int y, Rgb ink) {
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 3; ++c)
      if (kDigits[digit][r][c] == '#') Put(p, x + c, y + r, ink);
}

// ---- small pixel icons for the header badges --------------------------------

// Icon maps: '.' leaves the badge, 'K' outline, letters index the palette.
struct Icon {
  const char* rows[9];
  Rgb palette[5];  // 'a' ... 'e'
};

constexpr Icon kIcons[kTabCount] = {
    // weapon: a cartridge, point to the right
    {{"...........", ".KKKKKKK...", "KeaaaaaKKK.", "KebbbbbKddK", "KebbbbbKddK", "KecccccKKK.", ".KKKKKKK...",
      "...........", "..........."},
     {0xFFF0B0, 0xE8B03C, 0x9C6A18, 0xE86A3C, 0xB07820}},
    // fire: cross-hairs
    {{"...aaa...", ".aa.a.aa.", ".a..a..a.", "a.......a", "aaa.b.aaa", "a.......a", ".a..a..a.", ".aa.a.aa.",
      "...aaa..."},
     {0xFF5A40, 0xFFFFFF, 0, 0, 0}},
    // walk: a boot
    {{"..aaaa....", "..abba....", "..abba....", "..abba....", "..abbaa...", ".aabbbaaa.", ".abbbbbbba",
      ".cccccccca", ".........."},
     {0xE0A868, 0x9A6430, 0x8A9298, 0, 0}},
    // look: an eye
    {{"..........", "...KKKK...", ".KKaaaaKK.", "KaaabbaaaK", "KaabccbaaK", "KaaabbaaaK", ".KKaaaaKK.",
      "...KKKK...", ".........."},
     {0xF0F4F8, 0x38C8FF, 0x101418, 0}},
    // options: two sliders
    {{"..........", "..KKK.....", "bbKaKbbbbb", "ccKaKccccc", "..KKK.....", "......KKK.", "bbbbbbKaKb",
      "ccccccKaKc", "......KKK."},
     {0xFFE060, 0xB8C0C8, 0x50585E, 0, 0}},
};

// Centred in the 11 columns of the badge from `x` on.
void DrawIcon(Picture& p, const Icon& icon, int x, int y) {
  x += (11 - static_cast<int>(std::strlen(icon.rows[0]))) / 2;
  for (int r = 0; r < 9; ++r)
    for (int c = 0; icon.rows[r][c] != 0; ++c) {
      char ch = icon.rows[r][c];
      if (ch == 'K') Put(p, x + c, y + r, kInk);
      if (ch >= 'a' && ch <= 'e') Put(p, x + c, y + r, icon.palette[ch - 'a']);
    }
}

// ---- the tab frame ---------------------------------------------------------------

constexpr const char* kTabLabels[kTabCount] = {"WEAPON", "FIRE", "WALK", "LOOK", "OPTIONS"};
constexpr int kHeaderBottom = 11;  // the dark line under the header strip
constexpr int kLampX = 92;         // first of the five lamps
constexpr int kLampStep = 8;

void SteelPlate(Picture& p) {
  for (int y = kHeaderBottom + 1; y < kTabH; ++y)
    for (int x = 0; x < kTabW; ++x) {
      // a few steps of brushed grain, so the plate needs few colours
      double brush = 5 * Noise(x / 7, y, 11) + 2 * Noise(x, y, 12);
      double light = 8 - (y - 12) * 0.45;
      Put(p, x, y, Add(kOlive, 4 * std::round((brush + light) / 4)));
    }
  HLine(p, 0, kTabW - 1, kHeaderBottom + 1, kOliveLight);
  VLine(p, 0, kHeaderBottom + 1, kTabH - 1, kInk);
  VLine(p, kTabW - 1, kHeaderBottom + 1, kTabH - 1, kInk);
  VLine(p, 1, kHeaderBottom + 2, kTabH - 1, Lerp(kOlive, kOliveLight, 0.6));
  VLine(p, kTabW - 2, kHeaderBottom + 2, kTabH - 1, kOliveDark);
}

void Lamp(Picture& p, int index, bool lit, int x) {
  Rgb accent = kAccent[index];
  if (lit) {
    // a glowing ring round a white number
    Fill(p, x - 1, 1, x + 7, 9, Scale(accent, 0.45));
    Fill(p, x, 2, x + 6, 8, Lerp(accent, 0xFFFFFF, 0.3));
    Fill(p, x + 1, 3, x + 5, 7, Scale(accent, 0.3));
    Digit(p, index + 1, x + 2, 3, 0xFFFFFF);
    return;
  }
  Fill(p, x, 2, x + 6, 8, kInk);
  Fill(p, x + 1, 3, x + 5, 7, Scale(accent, 0.16));
  Digit(p, index + 1, x + 2, 3, Scale(accent, 0.62));
  HLine(p, x, x + 6, 9, kGunLight);
}

void Header(Picture& p, int tab) {
  Rgb accent = kAccent[tab];
  HLine(p, 0, kTabW - 1, 0, kInk);
  for (int y = 1; y < kHeaderBottom; ++y) {
    Rgb row = Lerp(Add(kGunmetal, 10), Add(kGunmetal, -10), (y - 1) / 9.0);
    for (int x = 0; x < kTabW; ++x) Put(p, x, y, Add(row, Noise(x, y, 21) > 0.6 ? 4 : 0));
  }
  HLine(p, 0, kTabW - 1, 1, kGunLight);
  HLine(p, 0, kTabW - 1, kHeaderBottom, kInk);
  VLine(p, 0, 0, kHeaderBottom, kInk);
  VLine(p, kTabW - 1, 0, kHeaderBottom, kInk);

  // icon badge
  VLine(p, 1, 1, 10, kInk);
  VLine(p, 13, 1, 10, kInk);
  Fill(p, 2, 1, 12, 10, 0x171B20);
  DrawIcon(p, kIcons[tab], 2, 1);

  // label plate with a slanted end
  const char* label = kTabLabels[tab];
  int plateEnd = 16 + TextWidth(label) + 4;
  for (int y = 1; y <= kHeaderBottom - 1; ++y) {
    int end = plateEnd + (kHeaderBottom - 1 - y);
    for (int x = 14; x <= end + 1; ++x) {
      bool edge = y == 1 || y == kHeaderBottom - 1 || x == 14 || x >= end;
      Rgb c = edge ? kInk : Lerp(Lerp(accent, 0xFFFFFF, 0.35), Scale(accent, 0.8), (y - 2) / 7.0);
      Put(p, x, y, c);
    }
  }
  Letters(p, label, 17, 3, 0x121410, 0x121410);

  // vent slots between the plate and the lamps
  int ventStart = plateEnd + 14;
  for (int x = ventStart; x + 1 < kLampX - 3; x += 3) {
    VLine(p, x, 3, 8, 0x14181C);
    VLine(p, x + 1, 3, 8, Add(kGunmetal, 22));
  }
  for (int i = 0; i < kTabCount; ++i) Lamp(p, i, i == tab, kLampX + kLampStep * i);
}

// ---- tab bodies ------------------------------------------------------------------

void WeaponBody(Picture& p) {
  // name at (5, 19) and "%4d" count at (102, 19): 16-row text, 6 a character
  Screen(p, 3, 16, 95, 37);
  Screen(p, 100, 16, 129, 37);
  // dim left / right arrows at the name field's far end: the keys that step
  Rgb arrow = Scale(kAccent[0], 0.55);
  for (int i = 0; i < 4; ++i) {
    VLine(p, 81 + i, 26 - i, 27 + i, arrow);
    VLine(p, 92 - i, 26 - i, 27 + i, arrow);
  }
  // hazard stripes along the bottom
  for (int y = 39; y <= 42; ++y)
    for (int x = 3; x <= 128; ++x) Put(p, x, y, ((x + y) / 4) % 2 ? 0x1A1A14 : 0xF0C020);
  HLine(p, 3, 128, 38, kOliveDark);
  HLine(p, 3, 128, 43, kOliveLight);
  Rivet(p, 97, 18);
  Rivet(p, 97, 33);
}

// The aim dial's needles pivot on a 2 x 2 block, so the true centre of the
// dial at pixel (47, 28) lies at (48, 29) in continuous coordinates.
constexpr double kDialX = 48, kDialY = 29;
constexpr double kElevX = 86, kElevY = 42;

void HeadingDial(Picture& p) {
  auto ellipse = [](double a, double b) {
    return [a, b](double x, double y) {
      double u = (x - kDialX) / a, v = (y - kDialY) / b;
      return u * u + v * v <= 1;
    };
  };
  Cover(p, 24, 10, 72, 43, kInk, ellipse(23, 17.5));
  Cover(p, 24, 10, 72, 43, 0xA8B0B8, ellipse(22, 16.5));
  Cover(p, 24, 10, 72, 43, 0x5A626C, [&](double x, double y) { return ellipse(22, 16.5)(x, y) && y > kDialY + 3; });
  Cover(p, 24, 10, 72, 43, kInk, ellipse(20.8, 15.4));
  for (int y = 12; y <= 43; ++y)
    for (int x = 26; x <= 70; ++x) {
      double u = (x + 0.5 - kDialX) / 20, v = (y + 0.5 - kDialY) / 14.6;
      double d = u * u + v * v;
      if (d <= 1) Put(p, x, y, Lerp(Add(kDialFace, 16), kDialFace, d));
    }
  // a ring at half size and the two axes
  Cover(p, 26, 12, 70, 43, kDialLine, [](double x, double y) {
    double u = (x - kDialX) / 10, v = (y - kDialY) / 7.3;
    double d = std::sqrt(u * u + v * v);
    return d > 0.9 && d < 1.08;
  });
  HLine(p, 30, 66, 28, kDialLine);
  VLine(p, 47, 16, 41, kDialLine);
  // sixteen ticks round the rim, longer on the axes
  for (int i = 0; i < 16; ++i) {
    double a = i * M_PI / 8;
    double inner = i % 4 == 0 ? 0.78 : 0.88;
    Stroke(p, kDialX + 19.5 * inner * std::cos(a), kDialY + 14.2 * inner * std::sin(a), kDialX + 19.5 * std::cos(a),
           kDialY + 14.2 * std::sin(a), 1.1, kDialTick);
  }
  Cover(p, 45, 26, 50, 31, 0xC8D0D8, [](double x, double y) { return std::hypot(x - kDialX, y - kDialY) <= 2; });
}

void ElevationDial(Picture& p) {
  auto inArc = [](double r) {
    return [r](double x, double y) { return x >= kElevX - 2 && y <= 44 && std::hypot(x - kElevX, y - kElevY) <= r; };
  };
  Cover(p, 82, 10, 118, 43, kInk, inArc(30.6));
  Cover(p, 82, 10, 118, 43, 0xA8B0B8, inArc(29.8));
  Cover(p, 82, 10, 118, 43, kInk, inArc(28.8));
  for (int y = 13; y <= 43; ++y)
    for (int x = 84; x <= 116; ++x) {
      double d = std::hypot(x + 0.5 - kElevX, y + 0.5 - kElevY) / 28;
      if (d <= 1) Put(p, x, y, Lerp(Add(kDialFace, 16), kDialFace, d));
    }
  // the usable range 0 ... 50 lit green, the rest up to the vertical dim red
  for (int e = 0; e < 64; ++e) {
    double a0 = e * 2 * M_PI / 256, a1 = (e + 1) * 2 * M_PI / 256;
    Rgb band = e < 50 ? 0x48C070 : 0xA83828;
    Stroke(p, kElevX + 29.3 * std::cos(a0), kElevY - 29.3 * std::sin(a0), kElevX + 29.3 * std::cos(a1),
           kElevY - 29.3 * std::sin(a1), 1.2, band);
  }
  Cover(p, 84, 13, 116, 43, kDialLine, [](double x, double y) {
    double d = std::hypot(x - kElevX, y - kElevY);
    return d > 13.4 && d < 14.4 && x >= 84;
  });
  for (int e = 0; e <= 64; e += 8) {
    double a = e * 2 * M_PI / 256;
    double inner = e % 32 == 0 ? 21.5 : 24.5;
    Stroke(p, kElevX + inner * std::cos(a), kElevY - inner * std::sin(a), kElevX + 28 * std::cos(a),
           kElevY - 28 * std::sin(a), 1.1, kDialTick);
  }
  // the dial's straight edge up the vertical
  VLine(p, 82, 12, 43, kInk);
  VLine(p, 83, 12, 43, 0xA8B0B8);
  Cover(p, 83, 39, 89, 44, 0xC8D0D8, [](double x, double y) { return std::hypot(x - kElevX, y - kElevY) <= 2.2; });
}

void PowerGauge(Picture& p) {
  Recess(p, 4, 14, 13, 41, kScreen);
  for (int y = 38; y >= 14; y -= 4) HLine(p, 4, 13, y, 0x14241E);
  // a scale beside the tube, cool at the bottom, hot at the top
  for (int y = 14; y <= 41; ++y) {
    double t = (41 - y) / 27.0;
    Rgb c = t < 0.5 ? Lerp(0x40D040, 0xF0E030, t * 2) : Lerp(0xF0E030, 0xF03020, (t - 0.5) * 2);
    Put(p, 16, y, c);
    Put(p, 17, y, Scale(c, 0.7));
  }
  VLine(p, 18, 14, 41, kOliveDark);
  for (int y = 41; y >= 14; y -= 9) HLine(p, 19, 20, y, kInk);
}

void FireBody(Picture& p) {
  PowerGauge(p);
  HeadingDial(p);
  ElevationDial(p);
  Rivet(p, 124, 15);
  Rivet(p, 124, 38);
  Rivet(p, 74, 15);
}

void WalkBody(Picture& p) {
  // steps bar: the picture shows it full, the panel blacks out what is spent
  Recess(p, 65, 22, 127, 35, 0);
  for (int x = 65; x <= 127; ++x) {
    double t = ((x - 65) / 4) / 15.0;
    Rgb c = t < 0.5 ? Lerp(0xF04020, 0xF8D830, t * 2) : Lerp(0xF8D830, 0x48E040, (t - 0.5) * 2);
    for (int y = 22; y <= 35; ++y) {
      double shade = y == 22 ? 1.45 : y == 23 ? 1.2 : y >= 33 ? 0.62 : 1.0 - (y - 24) * 0.03;
      Rgb s = y <= 23 ? Lerp(c, 0xFFFFFF, y == 22 ? 0.5 : 0.25) : Scale(c, shade);
      Put(p, x, y, (x - 65) % 4 == 3 ? Scale(s, 0.55) : s);
    }
  }
  Fill(p, 63, 20, 63, 37, kOliveDark);
  // a tick every ten steps under the bar
  for (int s = 0; s <= 60; s += 10) VLine(p, 65 + s, 38, s % 30 == 0 ? 41 : 40, kInk);
  Letters(p, "STEPS", 30, 25, 0xF4F0D8, kInk);
  // boot prints walking up the left side: a sole and a heel, pressed in
  auto foot = [&](double cx, double cy) {
    auto sole = [cx, cy](double x, double y) { return std::hypot((x - cx) / 2.7, (y - cy + 1.5) / 3.6) <= 1; };
    auto heel = [cx, cy](double x, double y) { return std::hypot((x - cx) / 2.3, (y - cy - 4.2) / 1.6) <= 1; };
    auto print = [&](double x, double y) { return sole(x, y) || heel(x, y); };
    int x0 = static_cast<int>(cx) - 4, y0 = static_cast<int>(cy) - 7;
    Cover(p, x0, y0, x0 + 8, y0 + 14, kOliveLight, [&](double x, double y) { return print(x - 0.8, y - 0.8); });
    Cover(p, x0, y0, x0 + 8, y0 + 14, 0x1C2210, print);
  };
  foot(8, 33);
  foot(15, 22);
  foot(22, 33);
  Rivet(p, 4, 15);
  Rivet(p, 4, 39);
  Rivet(p, 56, 15);
  Rivet(p, 56, 39);
}

void LookBody(Picture& p) {
  // the rack of five health rows (rows 13 + 6k ... 17 + 6k, columns 14 ... 117)
  Fill(p, 11, 11, 120, 43, kInk);
  Fill(p, 12, 12, 119, 42, 0x262A2C);
  for (int k = 0; k < 5; ++k) {
    int top = 13 + 6 * k;
    for (int y = top; y <= top + 4; ++y)
      for (int x = 14; x <= 117; ++x) Put(p, x, y, ((x + y) % 5) < 2 ? 0x464C4E : 0x34393B);
    HLine(p, 14, 117, top, 0x202426);
    // slot number plate on the left
    Fill(p, 3, top - 1, 9, top + 5, kInk);
    Fill(p, 4, top, 8, top + 4, Lerp(kAccent[3], 0x000000, 0.55));
    Digit(p, k + 1, 5, top, 0xE8F8FF);
  }
  // a medic badge on the right
  Fill(p, 120, 13, 130, 23, kInk);
  Fill(p, 121, 14, 129, 22, 0xF4F4F0);
  Fill(p, 124, 15, 126, 21, 0xE02828);
  Fill(p, 122, 17, 128, 19, 0xE02828);
  Rivet(p, 124, 38);
}

void OptionsBody(Picture& p) {
  // detail bar 52 ... 121 x 14 ... 24: a segment per 5 detail
  Recess(p, 52, 14, 121, 24, 0);
  for (int x = 52; x <= 121; ++x) {
    double t = ((x - 52) / 5) / 13.0;
    Rgb c = Lerp(0x2A5CFF, 0x60F0FF, t);
    for (int y = 14; y <= 24; ++y) {
      Rgb s = y == 14 ? Lerp(c, 0xFFFFFF, 0.55) : y == 15 ? Lerp(c, 0xFFFFFF, 0.25) : Scale(c, 1.0 - (y - 16) * 0.05);
      Put(p, x, y, (x - 52) % 5 == 4 ? Scale(s, 0.3) : s);
    }
  }
  Letters(p, "DETAIL", 6, 16, 0xF4F0D8, kInk);
  // the follow box: the tick goes at (90, 27), 12 x 12
  Recess(p, 90, 27, 101, 38, kScreen);
  VLine(p, 88, 26, 40, kInk);
  VLine(p, 103, 26, 40, kInk);
  HLine(p, 88, 103, 40, kInk);
  Letters(p, "FOLLOW SHOT", 6, 30, 0xF4F0D8, kInk);
  Rivet(p, 124, 15);
  Rivet(p, 124, 38);
  Rivet(p, 112, 31);
}

Picture DrawTab(int tab) {
  Picture p(kTabW, kTabH, 0xFF000000u);
  SteelPlate(p);
  Header(p, tab);
  switch (tab) {
    case 0: WeaponBody(p); break;
    case 1: FireBody(p); break;
    case 2: WalkBody(p); break;
    case 3: LookBody(p); break;
    default: OptionsBody(p); break;
  }
  return p;
}

// ---- keyed sprites -------------------------------------------------------------

// A sprite is built as a solid mask, then outlined and shaded: no pixel is
// half transparent, so the keyed edges stay crisp.
struct Mask {
  int width, height;
  std::vector<uint8_t> solid;
  Mask(int w, int h) : width(w), height(h), solid(static_cast<size_t>(w) * h, 0) {}
  bool At(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && solid[y * width + x]; }
  void Set(int x, int y) {
    if (x >= 0 && y >= 0 && x < width && y < height) solid[y * width + x] = 1;
  }
};

// Distance in pixels to the nearest pixel outside the mask (1 on the border).
int EdgeDepth(const Mask& m, int x, int y, int limit) {
  if (!m.At(x, y)) return 0;
  for (int d = 1; d <= limit; ++d)
    for (int dy = -d; dy <= d; ++dy)
      for (int dx = -d; dx <= d; ++dx)
        if (!m.At(x + dx, y + dy)) return d;
  return limit + 1;
}

bool InPolygon(const std::vector<std::pair<double, double>>& poly, double x, double y) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    double xi = poly[i].first, yi = poly[i].second, xj = poly[j].first, yj = poly[j].second;
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

// The turn arrow: a fat arrow pointing down, lit from the top left.
Picture DrawArrow(Rgb colour) {
  const std::vector<std::pair<double, double>> shape = {
      {9.5, 1}, {22.5, 1}, {22.5, 13}, {30.5, 13}, {16, 30.5}, {1.5, 13}, {9.5, 13}};
  Mask m(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (InPolygon(shape, x + 0.5, y + 0.5)) m.Set(x, y);
  Picture p(32, 32, 0);
  Rgb light = Lerp(colour, 0xFFFFFF, 0.6), dark = Scale(colour, 0.5);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      int depth = EdgeDepth(m, x, y, 4);
      if (depth == 0) continue;
      if (depth <= 2) {
        Put(p, x, y, kInk);
        continue;
      }
      // a light rim on the upper left faces, a dark one on the lower right
      bool upperLeft = !m.At(x - 3, y) || !m.At(x, y - 3) || !m.At(x - 3, y - 3);
      bool lowerRight = !m.At(x + 3, y) || !m.At(x, y + 3) || !m.At(x + 3, y + 3);
      Rgb c = Lerp(colour, Scale(colour, 0.72), (x + y) / 62.0);
      if (depth == 3 && upperLeft) c = light;
      else if (depth == 3 && lowerRight) c = dark;
      Put(p, x, y, c);
    }
  // a glint on the shaft
  VLine(p, 12, 4, 11, Lerp(colour, 0xFFFFFF, 0.85));
  return p;
}

// The fallen soldier's marker: a wooden cross on a mound of earth with the
// soldier's helmet hung on top.
Picture DrawCross() {
  constexpr int w = 39, h = 55;
  Picture p(w, h, 0);
  Mask m(w, h);
  enum Part : uint8_t { kNone, kWood, kEarth, kHelmet };
  std::vector<uint8_t> part(static_cast<size_t>(w) * h, kNone);
  auto mark = [&](int x, int y, Part what) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    m.Set(x, y);
    part[y * w + x] = what;
  };
  // earth mound on the bottom rows
  for (int y = 44; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double u = (x + 0.5 - 19.5) / 19.5, v = (y + 0.5 - 55) / 10.5;
      if (u * u + v * v <= 1) mark(x, y, kEarth);
    }
  // the cross: post and bar
  for (int y = 9; y <= 48; ++y)
    for (int x = 16; x <= 22; ++x) mark(x, y, kWood);
  for (int y = 18; y <= 24; ++y)
    for (int x = 5; x <= 33; ++x) mark(x, y, kWood);
  // helmet on the post top
  for (int y = 2; y <= 13; ++y)
    for (int x = 6; x <= 32; ++x) {
      double u = (x + 0.5 - 19.5) / 11.5, v = (y + 0.5 - 11) / 9.5;
      bool dome = u * u + v * v <= 1 && y <= 10;
      bool rim = y >= 10 && y <= 12 && x >= 7 && x <= 31;
      if (dome || rim) mark(x, y, kHelmet);
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int depth = EdgeDepth(m, x, y, 2);
      if (depth == 0) continue;
      if (depth <= 1 || (depth == 2 && y >= 44 && part[y * w + x] == kEarth && !m.At(x, y - 2))) {
        Put(p, x, y, kInk);
        continue;
      }
      Rgb c = 0;
      switch (part[y * w + x]) {
        case kWood: {
          bool bar = y >= 18 && y <= 24 && (x < 16 || x > 22);
          double grain = bar ? Noise(x / 5, y, 41) : Noise(x, y / 6, 42);
          c = Add(0xA8763C, 14 * grain);
          if ((bar && y == 19) || (!bar && x == 17)) c = Lerp(c, 0xF0C888, 0.5);
          if ((bar && y == 23) || (!bar && x == 21)) c = Scale(c, 0.7);
          break;
        }
        case kEarth: c = Add(Lerp(0x7A5A34, 0x4A3420, (y - 44) / 10.0), 12 * Noise(x, y, 43)); break;
        case kHelmet: {
          double u = (x - 15.0) / 12, v = (y - 4.0) / 8;
          double lit = 1 - std::fmin(1.0, u * u + v * v);
          c = Lerp(0x3E5226, 0x8AA460, lit);
          if (y >= 10) c = y == 10 ? 0x9CB070 : 0x34441E;
          break;
        }
        default: break;
      }
      Put(p, x, y, c);
    }
  // a nail in the crossing and a grass tuft on the mound
  Put(p, 19, 21, 0x303030);
  for (int x : {6, 9, 28, 32})
    for (int k = 0; k < 3; ++k) Put(p, x + (k == 1 ? 1 : 0), 49 - k, 0x5EA030);
  return p;
}

// The options tick, blitted keyed into the follow box.
Picture DrawTick() {
  Mask m(12, 12);
  auto stroke = [&](double ax, double ay, double bx, double by, double width) {
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x)
        if (SegmentDistance(x + 0.5, y + 0.5, ax, ay, bx, by) <= width / 2) m.Set(x, y);
  };
  stroke(2.0, 6.4, 4.6, 9.2, 3.8);
  stroke(4.6, 9.2, 10.0, 2.2, 3.8);
  Picture p(12, 12, 0);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      int depth = EdgeDepth(m, x, y, 1);
      if (depth == 0) continue;
      bool lit = !m.At(x, y - 2) || !m.At(x - 2, y);
      Put(p, x, y, depth == 1 ? kInk : lit ? 0xD0FFA0 : 0x50E030);
    }
  return p;
}

// ---- the check sheet -------------------------------------------------------------

// 1024 x cos and sin truncated, as the game's angle tables hold them.
int CosOf(int a) { return static_cast<int>(1024 * std::cos((a & 255) * 0.02454369260617026)); }
int SinOf(int a) { return static_cast<int>(1024 * std::sin((a & 255) * 0.02454369260617026)); }

constexpr int kPanelW = 176;

struct Panel {
  uint16_t pixels[kPanelW * kTabH];
};

void PanelPlot(Panel& panel, int x, int y, uint16_t colour) {
  if (x >= 0 && x < kPanelW && y >= 0 && y < kTabH) panel.pixels[y * kPanelW + x] = colour;
}

// The panel's two-pixel line, as the game draws its needles.
void PanelLine(Panel& panel, int x0, int y0, int x1, int y1, uint16_t colour) {
  if (x1 < x0) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  int stepY = 1;
  if (y1 < y0) {
    y1 = 2 * y0 - y1;
    stepY = -1;
  }
  int dx = x1 - x0, dy = y1 - y0, x = x0, y = y0;
  bool xMajor = dx >= dy;
  int steps = (xMajor ? dx : dy) + 1;
  int error = xMajor ? 2 * dy - dx : 2 * dx - dy;
  for (int i = 0; i < steps; ++i) {
    if (x >= 0 && x < kPanelW && y >= 0 && y < 43) {
      PanelPlot(panel, x, y, colour);
      PanelPlot(panel, x + 1, y, colour);
      PanelPlot(panel, x, y + 1, colour);
      PanelPlot(panel, x + 1, y + 1, colour);
    }
    if (error < 0) {
      error += xMajor ? 2 * dy : 2 * dx;
      (xMajor ? x : y) += xMajor ? 1 : stepY;
    } else {
      error += xMajor ? 2 * (dy - dx) : 2 * (dx - dy);
      x += 1;
      y += stepY;
    }
  }
}

// Small text as the game writes it, or, while the font is not in the
// archives yet, the label font in the same white with a black right edge.
void PanelText(Panel& panel, const char* text, int x, int y, uint16_t colour) {
  bool fontLoaded = false;
  for (uint8_t b : SmallFont) fontLoaded = fontLoaded || b != 0;
  if (fontLoaded) {
    DrawSmallText(text, x, y, colour, panel.pixels);
    return;
  }
  for (int i = 0; text[i] != 0; ++i) {
    const Glyph* g = FindGlyph(static_cast<char>(std::toupper(static_cast<unsigned char>(text[i]))));
    if (!g) continue;
    for (int r = 0; r < 7; ++r)
      for (int c = 0; c < 5; ++c)
        if (g->rows[r][c] == '#') {
          PanelPlot(panel, x + i * 6 + c + 1, y + 5 + r, 0);
          PanelPlot(panel, x + i * 6 + c, y + 5 + r, colour);
        }
  }
}

void FakeMinimap(Panel& panel) {
  for (int y = 0; y < kTabH; ++y)
    for (int x = 132; x < kPanelW; ++x) {
      double d = std::hypot(x - 154.0, y - 22.0) + 4 * Noise(x / 4, y / 4, 51);
      uint16_t c = d < 12 ? 0x4C62 : d < 17 ? 0x3CE7 : d < 19 ? 0xCE6D : 0x1B5B;
      PanelPlot(panel, x, y, c);
    }
}

void SimulateFire(Panel& panel) {
  const uint16_t yellow = 0xFFE0, red = 0xF800;
  int a = 200, s = 12;
  int tx = (s * CosOf(a) >> 10) + 47, ty = (s * SinOf(a) >> 10) + 28;
  PanelLine(panel, 47, 28, tx, ty, yellow);
  PanelLine(panel, ((s - 4) * CosOf(a - 12) >> 10) + 47, ((s - 4) * SinOf(a - 12) >> 10) + 28, tx, ty, yellow);
  PanelLine(panel, ((s - 4) * CosOf(a + 12) >> 10) + 47, ((s - 4) * SinOf(a + 12) >> 10) + 28, tx, ty, yellow);
  int hd = 40;
  tx = (18 * CosOf(hd) >> 10) + 47, ty = (14 * SinOf(hd) >> 10) + 28;
  PanelLine(panel, 47, 28, tx, ty, red);
  PanelLine(panel, (12 * CosOf(hd - 10) >> 10) + 47, (10 * SinOf(hd - 10) >> 10) + 28, tx, ty, red);
  PanelLine(panel, (12 * CosOf(hd + 10) >> 10) + 47, (10 * SinOf(hd + 10) >> 10) + 28, tx, ty, red);
  int e = 32;
  tx = (26 * CosOf(e) >> 10) + 85, ty = 41 - (26 * SinOf(e) >> 10);
  PanelLine(panel, 85, 41, tx, ty, red);
  PanelLine(panel, (20 * CosOf(e - 8) >> 10) + 85, 41 - (20 * SinOf(e - 8) >> 10), tx, ty, red);
  PanelLine(panel, (20 * CosOf(e + 8) >> 10) + 85, 41 - (20 * SinOf(e + 8) >> 10), tx, ty, red);
  int charge = 520;
  for (int r = 0; r < (charge >> 5) + 2; ++r)
    for (int x = 4; x <= 13; ++x) PanelPlot(panel, x, 41 - r, red);
}

void SimulateLook(Panel& panel) {
  const int health[5] = {100, 63, -1, 24, 1};  // -1: fallen
  int b = 10;
  for (int hp : health) {
    if (hp >= 0) {
      for (int y = b + 3; y <= b + 7; ++y)
        for (int x = 14; x <= 117; ++x) PanelPlot(panel, x, y, 0);
      if (hp > 1)
        for (int k = 16; k <= hp + 14; ++k) {
          PanelPlot(panel, k, b + 4, 0xF800);
          PanelPlot(panel, k, b + 5, 0xA000);
          if (k > 16 && k < hp + 14) PanelPlot(panel, k, b + 6, 0xA000);
        }
    }
    b += 6;
  }
}

// One battle panel as the game builds it for `tab`, with sample values.
void BuildSamplePanel(int tab, Panel& panel) {
  std::memset(panel.pixels, 0, sizeof panel.pixels);
  FakeMinimap(panel);
  uint16_t image[kTabW * kTabH] = {};
  char name[24];
  std::snprintf(name, sizeof name, "tab%d.tga", tab + 1);
  LoadImage(name, kTabW, kTabH, image);
  for (int y = 0; y < kTabH; ++y) std::memcpy(panel.pixels + y * kPanelW, image + y * kTabW, sizeof(uint16_t) * kTabW);
  switch (tab) {
    case 0: {
      PanelText(panel, "Cluster X12", 5, 19, 0xFFFF);
      char count[8];
      std::snprintf(count, sizeof count, "%4d", 9999);
      PanelText(panel, count, 102, 19, 0xFFFF);
      break;
    }
    case 1: SimulateFire(panel); break;
    case 2:
      for (int y = 22; y <= 35; ++y)
        for (int x = 65 + 40; x <= 127; ++x) PanelPlot(panel, x, y, 0);
      break;
    case 3: SimulateLook(panel); break;
    default: {
      for (int y = 14; y <= 24; ++y)
        for (int x = 52 + 45; x <= 121; ++x) PanelPlot(panel, x, y, 0);
      uint16_t tick[12 * 12] = {};
      if (LoadImage("tick.tga", 12, 12, tick))
        for (int y = 0; y < 12; ++y)
          for (int x = 0; x < 12; ++x)
            if (tick[y * 12 + x] != 0x001F) PanelPlot(panel, 90 + x, 27 + y, tick[y * 12 + x]);
      break;
    }
  }
}

void PutScaled(Picture& sheet, const uint16_t* pixels, int w, int h, int stride, int x0, int y0, int scale,
               bool keyed) {
  for (int y = 0; y < h * scale; ++y)
    for (int x = 0; x < w * scale; ++x) {
      uint16_t v = pixels[(y / scale) * stride + x / scale];
      if (keyed && v == 0x001F) continue;
      uint8_t r, g, b;
      Expand565(v, &r, &g, &b);
      Put(sheet, x0 + x, y0 + y, Rgb(r) << 16 | Rgb(g) << 8 | b);
    }
}

// A strip of landscape to stand the markers on.
void Backdrop(Picture& sheet, int x0, int y0, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double ground = h * 0.62 + 6 * std::sin(x * 0.05) + 3 * Noise(x / 6, 0, 61);
      Rgb c = y < ground ? Lerp(0x6AA8E8, 0xCDE6F8, double(y) / ground)
                         : Add(Lerp(0x5E9A3A, 0x3E6A24, (y - ground) / (h - ground)), 6 * Noise(x, y, 62));
      Put(sheet, x0 + x, y0 + y, c);
    }
}

// Stretches a keyed sprite onto a box, as the view draws markers.
void PutSprite(Picture& sheet, const uint16_t* image, int w, int h, int x0, int y0, int bw, int bh) {
  for (int y = 0; y < bh; ++y)
    for (int x = 0; x < bw; ++x) {
      uint16_t v = image[(y * h / bh) * w + x * w / bw];
      if (v == 0x001F) continue;
      uint8_t r, g, b;
      Expand565(v, &r, &g, &b);
      Put(sheet, x0 + x, y0 + y, Rgb(r) << 16 | Rgb(g) << 8 | b);
    }
}

Picture DrawHudCheck() {
  constexpr int scale = 3, margin = 8, gap = 8;
  constexpr int panelH = kTabH * scale;
  constexpr int markerH = 120;
  Picture sheet(kPanelW * scale + 2 * margin, margin + kTabCount * (panelH + gap) + markerH + margin, 0xFF202428u);
  bool fontsWereLoaded = LargeFont != nullptr;
  LoadFonts("font.tga", "antique.fnt");
  static Panel panel;
  for (int tab = 0; tab < kTabCount; ++tab) {
    BuildSamplePanel(tab, panel);
    PutScaled(sheet, panel.pixels, kPanelW, kTabH, kPanelW, margin, margin + tab * (panelH + gap), scale, false);
  }
  // the markers over a bit of landscape, at full size and at soldier sizes
  int top = margin + kTabCount * (panelH + gap);
  Backdrop(sheet, margin, top, kPanelW * scale, markerH);
  static uint16_t red[32 * 32], blue[32 * 32], cross[39 * 55], tick[12 * 12];
  LoadImage("arrowred.tga", 32, 32, red);
  LoadImage("arrowblue.tga", 32, 32, blue);
  LoadImage("cross.tga", 39, 55, cross);
  LoadImage("tick.tga", 12, 12, tick);
  int x = margin + 10;
  PutSprite(sheet, red, 32, 32, x, top + 8, 32 * scale, 32 * scale);
  x += 32 * scale + 12;
  PutSprite(sheet, blue, 32, 32, x, top + 8, 32 * scale, 32 * scale);
  x += 32 * scale + 12;
  PutSprite(sheet, cross, 39, 55, x, top + 4, 26 * 3 / 2 * 2, 110);
  x += 90;
  PutSprite(sheet, cross, 39, 55, x, top + 60, 20, 30);
  PutSprite(sheet, cross, 39, 55, x + 28, top + 70, 13, 20);
  PutSprite(sheet, red, 32, 32, x + 60, top + 50, 16, 16);
  PutSprite(sheet, blue, 32, 32, x + 84, top + 56, 10, 10);
  PutSprite(sheet, red, 32, 32, x + 100, top + 60, 7, 7);
  PutSprite(sheet, tick, 12, 12, x + 120, top + 40, 36, 36);
  PutSprite(sheet, tick, 12, 12, x + 170, top + 52, 12, 12);
  if (!fontsWereLoaded) FreeFonts();
  return sheet;
}

}  // namespace

void RegisterHudPictures(ContentRegistry* registry) {
  // Flat console art in few colours: nearest colours, no error diffusion,
  // so the dark fields stay clean.
  PictureFormat opaque;
  opaque.keyed = false;
  opaque.dither = false;
  for (int tab = 0; tab < kTabCount; ++tab) {
    AddPicture(registry, "dravlen1", "tab" + std::to_string(tab + 1) + ".tga", opaque, [tab] { return DrawTab(tab); });
  }
  PictureFormat keyed;
  keyed.key = 0x001F;
  keyed.keyed = true;
  keyed.dither = false;
  AddPicture(registry, "dravlen1", "tick.tga", keyed, DrawTick);
  AddPicture(registry, "dravlen1", "cross.tga", keyed, DrawCross);
  AddPicture(registry, "dravlen1", "arrowred.tga", keyed, [] { return DrawArrow(0xF03828); });
  AddPicture(registry, "dravlen1", "arrowblue.tga", keyed, [] { return DrawArrow(0x2C6CFF); });
  AddPreview(registry, "hud-check", DrawHudCheck);
}
