// "soldiers-check": both sprite sets read back from the written archive with
// the game's LoadSpriteSets, then shown four ways: every frame enlarged
// (columns 3x, rows 6x, so they keep the shape the game gives them), each
// pose turning through its twelve directions on open ground, the portraits
// where the damage tally and the shop put them, and soldiers from far to
// close in a 176 x 176 view, scaled by the game's own DrawSpriteScaled
// exactly as the battle view places a soldier.
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "art/soldiers/soldiers.h"
#include "cairo_canvas.h"
#include "resources/image.h"
#include "view/billboards.h"

namespace {

constexpr uint32_t kBack = 0xFF1C1E24;
constexpr int kGap = 12;
constexpr int kLabel = 20;
constexpr int kView = 176;  // the battle view is 176 x 176
constexpr int kCellScale = 3;
constexpr int kCellW = kSoldierMaxColumns * kCellScale + 6;
constexpr int kCellH = kSoldierRows * 2 * kCellScale + 6;
constexpr const char* kTeamNames[2] = {"Red", "Blue"};

using Labels = std::vector<std::pair<std::string, std::pair<int, int>>>;

// ---- the sets as the game loads them ------------------------------------------

struct LoadedSet {
  std::vector<uint16_t> pixels = std::vector<uint16_t>(kSpritePixelCapacity, 0);
  SpriteSet set{};
};

// Loads both sets into buffers of our own, leaving the game's as they were.
void ReadSets(LoadedSet sets[2]) {
  const SpriteSet red = RedSprites, blue = BlueSprites;
  RedSprites = SpriteSet{};
  BlueSprites = SpriteSet{};
  RedSprites.pixels = sets[0].pixels.data();
  BlueSprites.pixels = sets[1].pixels.data();
  LoadSpriteSets();
  sets[0].set = RedSprites;
  sets[1].set = BlueSprites;
  RedSprites = red;
  BlueSprites = blue;
}

// The frame's pixels, or null when the game would not draw it.
const uint16_t* FramePixels(const LoadedSet& loaded, int entry) {
  if (!SpriteFrameDrawable(loaded.set, entry)) return nullptr;
  return loaded.set.pixels + loaded.set.frames[entry].pixelOffset;
}

uint32_t Argb(uint16_t c) {
  uint8_t r, g, b;
  Expand565(c, &r, &g, &b);
  return 0xFF000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
}

void Fill(Picture* sheet, int x0, int y0, int w, int h, uint32_t colour) {
  for (int y = std::max(0, y0); y < std::min(sheet->height, y0 + h); ++y) {
    for (int x = std::max(0, x0); x < std::min(sheet->width, x0 + w); ++x) sheet->At(x, y) = colour;
  }
}

// ---- every frame enlarged ------------------------------------------------------

// A cell: a checker shows what is transparent, a yellow tick under the
// frame marks the body axis its anchor names.
void DrawCell(Picture* sheet, const LoadedSet& loaded, int entry, int left, int top) {
  for (int y = 0; y < kCellH; ++y) {
    for (int x = 0; x < kCellW; ++x) sheet->At(left + x, top + y) = ((x / 9 + y / 9) & 1) ? 0xFF3A3E48 : 0xFF30343C;
  }
  const uint16_t* pixels = FramePixels(loaded, entry);
  if (!pixels) {
    Fill(sheet, left, top, kCellW, kCellH, 0xFFFF00FF);
    return;
  }
  const SoldierFrame& f = loaded.set.frames[entry];
  const int x0 = left + 3 + (kSoldierMaxColumns - f.width) * kCellScale / 2, y0 = top + 3;
  for (int y = 0; y < f.height * 2 * kCellScale; ++y) {
    for (int x = 0; x < f.width * kCellScale; ++x) {
      uint16_t c = pixels[(y / (2 * kCellScale)) * f.width + x / kCellScale];
      if (c != 0x001F) sheet->At(x0 + x, y0 + y) = Argb(c);
    }
  }
  const int axis = x0 + (120 - f.anchor) / 2 * kCellScale;
  Fill(sheet, axis - 1, top + kCellH - 3, 2, 3, 0xFFFFE040);
}

int DrawGrid(Picture* sheet, const LoadedSet& loaded, int team, int top, Labels* labels) {
  const std::string title =
      std::string(kTeamNames[team]) + ": walk frames 0 (standing) ... 5 down, directions 0 ... 11 across";
  labels->push_back({title, {kGap, top}});
  top += kLabel;
  for (int pose = 0; pose < 6; ++pose) {
    for (int j = 0; j < kSoldierDirections; ++j) {
      DrawCell(sheet, loaded, pose * kSoldierDirections + j, kGap + j * (kCellW + 2), top + pose * (kCellH + 2));
    }
  }
  return top + 6 * (kCellH + 2) + kGap;
}

// ---- the battle view -------------------------------------------------------------

// A 176 x 176 battle view with its depth buffer, nothing drawn yet.
struct View {
  std::vector<uint16_t> pixels = std::vector<uint16_t>(kView * kView, 0);
  std::vector<uint32_t> depths = std::vector<uint32_t>(kView * kView, 0xFFFFFFFFu);
};

// a blended towards b by t256 / 256 (the haze over far ground).
uint16_t Mix565(uint16_t a, uint16_t b, int t256) {
  uint8_t ar, ag, ab, br, bg, bb;
  Expand565(a, &ar, &ag, &ab);
  Expand565(b, &br, &bg, &bb);
  auto mix = [t256](int x, int y) { return static_cast<uint8_t>((x * (256 - t256) + y * t256) >> 8); };
  return Rgb565(mix(ar, br), mix(ag, bg), mix(ab, bb));
}

// Sky from the archive's first sky picture, ground from a landscape tile
// laid out in perspective; flat colours where the archives lack them.
struct Scenery {
  std::vector<uint16_t> sky = std::vector<uint16_t>(256 * 128, 0x867F);
  std::vector<uint16_t> ground = std::vector<uint16_t>(128 * 128, 0x3C66);
};

Scenery LoadScenery(const char* tile) {
  Scenery s;
  LoadImage("sky1.tga", 256, 128, s.sky.data());
  LoadImage(tile, 128, 128, s.ground.data());
  return s;
}

void PaintLandscape(View* view, const Scenery& scenery, int horizon) {
  for (int y = 0; y < kView; ++y) {
    for (int x = 0; x < kView; ++x) {
      uint16_t& p = view->pixels[y * kView + x];
      if (y < horizon) {
        p = scenery.sky[std::clamp(127 - (horizon - 1 - y), 0, 127) * 256 + x];
        continue;
      }
      const int distance = 4096 / (y - horizon + 4);  // nearer rows are lower on the screen
      const int u = ((x - kView / 2) * distance / 48 + 4096) & 127, v = distance & 127;
      p = Mix565(scenery.ground[v * 128 + u], 0xB6BF, std::clamp(distance / 6, 0, 150));
    }
  }
}

// A soldier standing at (footX, footY) of the view, H pixels tall: the same
// arithmetic as the battle view's DrawSoldier, then DrawSpriteScaled.
void PlaceSoldier(View* view, const LoadedSet& loaded, int entry, int footX, int footY, int h) {
  const uint16_t* pixels = FramePixels(loaded, entry);
  if (!pixels) return;
  const SoldierFrame& f = loaded.set.frames[entry];
  const int64_t headY = footY - h, left = footX - (h >> 1);
  const int64_t x0 = left + ((int64_t{f.anchor} - 60) * 2 * h) / 240;
  const int64_t x1 = left + ((int64_t{f.anchor} + 2 * f.width - 60) * 2 * h) / 240;
  DrawSpriteScaled(view->pixels.data(), view->depths.data(), pixels, static_cast<uint32_t>(100000 - footY), f.width,
                   f.height, x0, headY, x1, int64_t{footY} + 1);
}

// The view's w x h pixels from (sx, sy), `scale` times enlarged, onto the
// sheet at (left, top).
void Paste(Picture* sheet, const View& view, int sx, int sy, int w, int h, int left, int top, int scale) {
  for (int y = 0; y < h * scale; ++y) {
    for (int x = 0; x < w * scale; ++x) {
      sheet->At(left + x, top + y) = Argb(view.pixels[(sy + y / scale) * kView + sx + x / scale]);
    }
  }
}

// ---- turntables ----------------------------------------------------------------

constexpr int kTurnH = 48;       // soldier height on the turntables
constexpr int kTurnSpacing = 28;  // six soldiers to a view
constexpr int kTurnStrip = kTurnH + 14;
constexpr int kTurnScale = 2;

// One pose of one team turning through its twelve directions (two views of
// six soldiers, side by side), on the meadow tile.
void DrawTurntable(Picture* sheet, const LoadedSet& loaded, const Scenery& meadow, int pose, int left, int top) {
  for (int half = 0; half < 2; ++half) {
    View view;
    for (int y = 0; y < kTurnStrip; ++y) {
      for (int x = 0; x < kView; ++x) {
        view.pixels[y * kView + x] = meadow.ground[(y & 127) * 128 + ((x + 61 * half) & 127)];
      }
    }
    for (int k = 0; k < 6; ++k) {
      const int j = half * 6 + k;
      PlaceSoldier(&view, loaded, pose * kSoldierDirections + j, kTurnSpacing / 2 + k * kTurnSpacing + 3,
                   kTurnStrip - 6, kTurnH);
    }
    Paste(sheet, view, 0, 0, 6 * kTurnSpacing + 6, kTurnStrip, left + half * (6 * kTurnSpacing + 6) * kTurnScale, top,
          kTurnScale);
  }
}

int DrawTurntables(Picture* sheet, const LoadedSet sets[2], int top, Labels* labels) {
  const Scenery meadow = LoadScenery("tile2.tga");
  const int stripW = 2 * (6 * kTurnSpacing + 6) * kTurnScale;
  labels->push_back({"turntables: each walk frame through directions 0 ... 11 (soldiers 48 pixels tall, shown 2x)",
                     {kGap, top}});
  top += kLabel;
  for (int pose = 0; pose < 6; ++pose) {
    for (int team = 0; team < 2; ++team) {
      DrawTurntable(sheet, sets[team], meadow, pose, kGap + team * (stripW + kGap), top);
    }
    top += kTurnStrip * kTurnScale + 4;
  }
  return top + kGap;
}

// ---- portraits and the battle view -----------------------------------------------

// The tally (portraits on x 21 ... 43, y 44 ... 68 and y 78 ... 102) and the
// shop's icon box (0, 5) ... (14, 18), as the game stretches frame 5; the
// shop icons stand side by side here, right of the tally's.
constexpr int kTallyColumns = 112, kTallyRows = 110;

View TallyView(const LoadedSet sets[2]) {
  View view;
  std::fill(view.pixels.begin(), view.pixels.end(), 0x2124);
  const int tops[2] = {44, 78};
  for (int team = 0; team < 2; ++team) {
    const uint16_t* pixels = FramePixels(sets[team], kPortraitEntry);
    if (!pixels) continue;
    const SoldierFrame& f = sets[team].set.frames[kPortraitEntry];
    DrawSpriteScaled(view.pixels.data(), view.depths.data(), pixels, 0, f.width, f.height, 21, tops[team], 43,
                     tops[team] + 24);
    DrawSpriteScaled(view.pixels.data(), view.depths.data(), pixels, 0, f.width, f.height, 60 + 30 * team, 5,
                     74 + 30 * team, 18);
  }
  return view;
}

// Soldiers from far (12 pixels) to close (90 pixels) in the battle view.
struct Placement {
  int team, entry, footX, footY, h;
};

constexpr Placement kMeadowScene[] = {
    {0, 2, 22, 70, 12},  {1, 31, 44, 72, 12},  {1, 9, 150, 84, 20},  {0, 18, 120, 88, 20},
    {0, 6, 42, 122, 40}, {1, 27, 86, 120, 40}, {0, 5, 128, 174, 90},
};
constexpr Placement kDuneScene[] = {
    {1, 0, 140, 70, 12}, {0, 45, 116, 70, 12}, {1, 66, 24, 86, 20}, {0, 3, 60, 90, 20},
    {1, 6, 140, 124, 40}, {0, 52, 96, 126, 40}, {1, 17, 50, 174, 90},
};

template <size_t N>
View BattleView(const LoadedSet sets[2], const char* tile, const Placement (&soldiers)[N]) {
  View view;
  PaintLandscape(&view, LoadScenery(tile), 58);
  for (const Placement& p : soldiers) PlaceSoldier(&view, sets[p.team], p.entry, p.footX, p.footY, p.h);
  return view;
}

// ---- lettering ---------------------------------------------------------------------

void Lettering(Picture* sheet, const Labels& labels, double size) {
  CairoCanvas canvas(sheet->width, sheet->height);
  cairo_select_font_face(canvas.cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(canvas.cr, size);
  for (const auto& [text, at] : labels) {
    SetColour(canvas.cr, 0xF0F0E8);
    cairo_move_to(canvas.cr, at.first, at.second + size);
    cairo_show_text(canvas.cr, text.c_str());
  }
  BlendOnto(sheet, canvas.ToPicture());
}

}  // namespace

Picture DrawSoldiersCheck() {
  LoadedSet sets[2];
  ReadSets(sets);
  const int gridW = kGap + kSoldierDirections * (kCellW + 2);
  const int turnW = kGap + 2 * (2 * (6 * kTurnSpacing + 6) * kTurnScale + kGap);
  const int width = std::max(gridW, turnW) + kGap;
  const int gridH = kLabel + 6 * (kCellH + 2) + kGap;
  const int turnH = kLabel + 6 * (kTurnStrip * kTurnScale + 4) + kGap;
  const int viewH = kLabel + kView * 3 + kGap;
  const int tallyH = kLabel + kTallyRows * 3 + kGap;
  Picture sheet(width, kGap + 2 * gridH + turnH + viewH + tallyH, kBack);
  Labels labels;
  int top = kGap;
  for (int team = 0; team < 2; ++team) top = DrawGrid(&sheet, sets[team], team, top, &labels);
  top = DrawTurntables(&sheet, sets, top, &labels);

  labels.push_back({"the battle view at 3x: soldiers 12, 20, 40 and 90 pixels tall", {kGap, top}});
  top += kLabel;
  View meadow = BattleView(sets, "tile2.tga", kMeadowScene), dunes = BattleView(sets, "tile12.tga", kDuneScene);
  Paste(&sheet, meadow, 0, 0, kView, kView, kGap, top, 3);
  Paste(&sheet, dunes, 0, 0, kView, kView, 2 * kGap + 3 * kView, top, 3);
  top += kView * 3 + kGap;

  labels.push_back({"portraits: the damage tally (23 x 25) and the shop (15 x 14), 1x and 3x", {kGap, top}});
  top += kLabel;
  View tally = TallyView(sets);
  Paste(&sheet, tally, 0, 0, kTallyColumns, kTallyRows, kGap, top, 1);
  Paste(&sheet, tally, 0, 0, kTallyColumns, kTallyRows, 2 * kGap + kTallyColumns, top, 3);
  Lettering(&sheet, labels, 13);
  return sheet;
}
