// "dravlen3": the landscape tiles, the water tiles and the skies.
//
// Tile numbers, as map records name them. Each material is a ramp of five
// tiles for the key heights 0, 64, 128, 192 and 256, followed by its water:
//
//   material     0    64   128  192  256   water
//   temperate    1    2    3    4    5     6 deep ocean, 7 stormy sea
//                beach, meadow, forest, rock with snow patches, snow
//   desert      11   12   13   14   15    16 sand-bottom shallows
//                pale sand, dunes, sandstone strata, mesa rock, bleached rock
//   volcanic    21   22   23   24   25    26 lava-lit dark sea, 27 lava lake
//                ash, basalt columns, glowing lava crust, obsidian, snowy ash
//   arctic      31   32   33   34   35    36 icy water with floes
//                ice shore, tundra, snow, glacier, ice cap
//   highland    41   42   43   44   45    46 peaty loch
//                shingle, heather moor, bracken and boulders, crags, snowy crags
//   autumn      51   52   53   54   55    56 leaf-strewn pond
//                mud bank, golden grass, autumn wood, bare rock, frost
//   tropical    61   62   63   64   65    66 lagoon
//                coral sand, palm grass, jungle, mossy rock, misty peak
//   swamp       71   72   73   74   75    76 murky swamp
//                mud flats, reeds, bog wood, mossy stones, fog-bound tops
//
// Skies "sky1.tga" ... "sky9.tga": 1 clear day, 2 dusk, 3 overcast, 4 night
// with moon, 5 storm, 6 desert haze, 7 polar night with aurora, 8 volcanic
// ash, 9 tropical dawn.
//
// The landscape's heights come from the record's coarse heights times 49/64,
// so the tallest peaks reach about 195: the tile at 192 is what summits wear
// and the one at 256 only tints them.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "art/landscape/noise.h"
#include "art/landscape/painters.h"
#include "art/modules.h"
#include "cairo_canvas.h"
#include "core/frame_clock.h"
#include "registry.h"
#include "resources/image.h"
#include "shell/buffers.h"
#include "terrain/build_landscape.h"
#include "terrain/landscape_images.h"
#include "terrain/map_record.h"
#include "terrain/terrain_maps.h"
#include "view/panel_cache.h"

namespace {

constexpr int kSkyFirstSeenRow = 47;

// A material's tiles, as map records name them.
struct Ramp {
  const char* name;
  int tiles[kKeyHeightCount];  // key heights 0, 64, 128, 192, 256
  int waters[2];               // 0: none
};

constexpr Ramp kRamps[] = {
    {"temperate", {1, 2, 3, 4, 5}, {6, 7}},       {"desert", {11, 12, 13, 14, 15}, {16, 0}},
    {"volcanic", {21, 22, 23, 24, 25}, {26, 27}}, {"arctic", {31, 32, 33, 34, 35}, {36, 0}},
    {"highland", {41, 42, 43, 44, 45}, {46, 0}},  {"autumn", {51, 52, 53, 54, 55}, {56, 0}},
    {"tropical", {61, 62, 63, 64, 65}, {66, 0}},  {"swamp", {71, 72, 73, 74, 75}, {76, 0}},
};
constexpr int kRampCount = sizeof kRamps / sizeof kRamps[0];

constexpr const char* kSkyNames[] = {"clear day",   "dusk",        "overcast",     "night",        "storm",
                                     "desert haze", "polar night", "volcanic ash", "tropical dawn"};
constexpr int kSkyCount = sizeof kSkyNames / sizeof kSkyNames[0];

std::string TileName(int number) { return "tile" + std::to_string(number) + ".tga"; }
std::string SkyName(int number) { return "sky" + std::to_string(number) + ".tga"; }

// ---- the check sheet ----------------------------------------------------------
// Every tile as the game loads it, laid 2 x 2 so a seam would show; a hillside
// per material made by the game's own synthesis (height blend, corner
// weights, shadows, smoothing); each sky's seen rows twice side by side.

constexpr int kGap = 8;
constexpr int kLabel = 16;
constexpr uint32_t kSheetBack = 0xFF26282E;

std::vector<uint16_t> Load(const std::string& name, int w, int h) {
  std::vector<uint16_t> pixels(static_cast<size_t>(w) * h, 0xF81F);
  LoadImage(name.c_str(), w, h, pixels.data());
  return pixels;
}

uint32_t Argb(uint16_t c) {
  uint8_t r, g, b;
  Expand565(c, &r, &g, &b);
  return 0xFF000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
}

void PutTiled(Picture* sheet, const std::vector<uint16_t>& image, int w, int h, int copiesX, int copiesY, int ox,
              int oy) {
  for (int y = 0; y < h * copiesY; ++y) {
    for (int x = 0; x < w * copiesX; ++x) sheet->At(ox + x, oy + y) = Argb(image[(y % h) * w + x % w]);
  }
}

// A map of one material: a ridge rising out of the sea and falling back in,
// roughened, built by the game's own synthesis (the buffers reserved); the
// middle 256 x 256 cells, sea cells showing the water texture as the minimap
// does.
std::vector<uint16_t> Hillside(const Ramp& ramp) {
  MapRecord record{};
  for (int cy = 0; cy < kRecordSize; ++cy) {
    for (int cx = 0; cx < kRecordSize; ++cx) {
      double ridge = 0.5 - 0.5 * std::cos(2 * M_PI * (cx - 16) / 32.0);
      double n = LandscapeNoise(cx / 8.0, cy / 8.0, 8, 8, 901) + 0.5 * LandscapeNoise(cx / 4.0, cy / 4.0, 16, 16, 902);
      record.heights[cx + kRecordSize * cy] = static_cast<uint8_t>(std::clamp(330 * ridge + 160 * n - 40, 0.0, 255.0));
    }
  }
  for (int k = 0; k < kKeyHeightCount; ++k) record.tileIds[kMaterialCount * k] = static_cast<uint16_t>(ramp.tiles[k]);
  record.skyId = 1;
  record.waterTileId = static_cast<uint16_t>(ramp.waters[0]);
  constexpr int kSide = 2 * kTileSize, kFrom = (kMapSize - kSide) / 2;
  BuildLandscape(record, PanelCache);
  std::vector<uint16_t> view(kSide * kSide);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      int cell = (kFrom + x) + kMapSize * (kFrom + y);
      view[x + kSide * y] = HeightMap[cell] ? ColourMap[cell] : WaterTexture[(x & 127) + kTileSize * (y & 127)];
    }
  }
  return view;
}

void Lettering(Picture* sheet, const std::vector<std::pair<std::string, std::pair<int, int>>>& labels) {
  CairoCanvas canvas(sheet->width, sheet->height);
  cairo_select_font_face(canvas.cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(canvas.cr, 11);
  SetColour(canvas.cr, 0xE8E8E0);
  for (const auto& [text, at] : labels) {
    cairo_move_to(canvas.cr, at.first, at.second + 12);
    cairo_show_text(canvas.cr, text.c_str());
  }
  BlendOnto(sheet, canvas.ToPicture());
}

Picture DrawCheckSheet() {
  constexpr int kCell = 2 * kTileSize;
  constexpr int kColumns = 8;  // five tiles, two waters, the hillside
  constexpr int kRowHeight = kLabel + kCell + kGap;
  constexpr int kSkyBand = kSkyHeight - kSkyFirstSeenRow;
  constexpr int kSkyColumns = 3;
  constexpr int kSkyRowHeight = kLabel + kSkyBand + kGap;
  const int skyRows = (kSkyCount + kSkyColumns - 1) / kSkyColumns;
  const int width = kGap + kColumns * (kCell + kGap);
  Picture sheet(width, kGap + kRampCount * kRowHeight + skyRows * kSkyRowHeight, kSheetBack);
  std::vector<std::pair<std::string, std::pair<int, int>>> labels;
  const char* keyNames[] = {"0", "64", "128", "192", "256"};
  LowMemory = 0;
  ReserveBuffers();
  for (int m = 0; m < kRampCount; ++m) {
    const Ramp& ramp = kRamps[m];
    const int top = kGap + m * kRowHeight;
    for (int k = 0; k < kKeyHeightCount; ++k) {
      int ox = kGap + k * (kCell + kGap);
      PutTiled(&sheet, Load(TileName(ramp.tiles[k]), kTileSize, kTileSize), kTileSize, kTileSize, 2, 2, ox,
               top + kLabel);
      labels.push_back(
          {std::string(ramp.name) + " " + keyNames[k] + ": tile" + std::to_string(ramp.tiles[k]), {ox, top}});
    }
    for (int w = 0; w < 2 && ramp.waters[w]; ++w) {
      int ox = kGap + (5 + w) * (kCell + kGap);
      PutTiled(&sheet, Load(TileName(ramp.waters[w]), kTileSize, kTileSize), kTileSize, kTileSize, 2, 2, ox,
               top + kLabel);
      labels.push_back({"water: tile" + std::to_string(ramp.waters[w]), {ox, top}});
    }
    if (LowMemory) continue;
    int ox = kGap + 7 * (kCell + kGap);
    PutTiled(&sheet, Hillside(ramp), kCell, kCell, 1, 1, ox, top + kLabel);
    labels.push_back({"as a map shows it", {ox, top}});
  }
  ReleaseBuffers();
  const int skyTop = kGap + kRampCount * kRowHeight;
  for (int s = 0; s < kSkyCount; ++s) {
    std::vector<uint16_t> sky = Load(SkyName(s + 1), kSkyWidth, kSkyHeight);
    std::vector<uint16_t> band(sky.begin() + kSkyFirstSeenRow * kSkyWidth, sky.end());
    int ox = kGap + (s % kSkyColumns) * (2 * kSkyWidth + kGap), oy = skyTop + (s / kSkyColumns) * kSkyRowHeight;
    PutTiled(&sheet, band, kSkyWidth, kSkyBand, 2, 1, ox, oy + kLabel);
    labels.push_back({"sky" + std::to_string(s + 1) + ": " + kSkyNames[s] + " (rows 47-127, twice)", {ox, oy}});
  }
  Lettering(&sheet, labels);
  return sheet;
}

}  // namespace

void RegisterLandscapeTextures(ContentRegistry* registry) {
  PictureFormat opaque;
  opaque.keyed = false;
  opaque.dither = true;
  for (int m = 0; m < kRampCount; ++m) {
    for (int k = 0; k < kKeyHeightCount; ++k) {
      AddPicture(registry, "dravlen3", TileName(kRamps[m].tiles[k]), opaque, [m, k] { return DrawRampTile(m, k); });
    }
  }
  for (int m = 0; m < kRampCount; ++m) {
    for (int w = 0; w < 2 && kRamps[m].waters[w]; ++w) {
      AddPicture(registry, "dravlen3", TileName(kRamps[m].waters[w]), opaque, [m, w] { return DrawWaterTile(m, w); });
    }
  }
  for (int s = 0; s < kSkyCount; ++s) {
    AddPicture(registry, "dravlen3", SkyName(s + 1), opaque, [s] { return DrawSkyPicture(s); });
  }
  AddPreview(registry, "landscape-check", DrawCheckSheet);
}
