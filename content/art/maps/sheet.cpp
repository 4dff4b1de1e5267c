// The maps sheet: the library's pages as the map selection shows them, then
// every map built from the written archives and seen from above, with the
// soldiers of a full battle where the game placed them.
#include <cairo.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "art/maps/design.h"
#include "battle/battle_state.h"
#include "battle/build_terrain.h"
#include "cairo_canvas.h"
#include "core/random.h"
#include "core/settings.h"
#include "registry.h"
#include "terrain/landscape_images.h"
#include "terrain/map_record.h"
#include "terrain/rgb565.h"
#include "terrain/terrain_maps.h"
#include "view/panel_cache.h"

namespace {

constexpr uint32_t kBack = 0xFF202228;
constexpr int kGap = 10;
constexpr int kLabel = 18;
constexpr int kMapLabel = 32;  // name, then kind and pictures
constexpr int kPageScale = 2;
constexpr int kScreenWidth = 176, kScreenHeight = 220;
constexpr int kMapView = 256;  // the 512 x 512 landscape at half size
constexpr int kMapColumns = 6;

using Labels = std::vector<std::pair<std::string, std::pair<int, int>>>;

uint32_t Argb(uint16_t c) {
  uint8_t r, g, b;
  Expand565(c, &r, &g, &b);
  return 0xFF000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
}

void Fill(Picture* sheet, int x0, int y0, int w, int h, uint32_t colour) {
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) sheet->At(x, y) = colour;
  }
}

// One page of the map selection (previews scaled nearest-neighbour into their
// cells, the key colour skipped, black frames), drawn kPageScale times.
void DrawPage(Picture* sheet, int left, int top, int firstMap, int total, Labels* labels) {
  std::vector<uint16_t> screen(kScreenWidth * kScreenHeight, 0x18E3);
  static MapRecord record;
  for (int cell = 0; cell < 9 && firstMap + cell < total; ++cell) {
    // Cells are laid out 76 units apart and then scaled down to the 176 x 220 screen. Cell 0
    // covers x 8 ... 53 and y 34 ... 76.
    const int u = 76 * (cell % 3), w = 76 * (cell / 3);
    const int x0 = static_cast<int>((u + 11) * 0.73), x1 = static_cast<int>((u + 73) * 0.73);
    const int y0 = static_cast<int>((w + 51) * 0.68), y1 = static_cast<int>((w + 113) * 0.68);
    if (!LoadMapRecord(firstMap + cell, &record)) continue;
    // Steps through the 64-pixel preview are in 1/256 pixel. A cell 46 wide steps by 356, so its
    // last column reads preview column 62; rounding down keeps the index below 64.
    const int stepX = 64 * 256 / (x1 - x0 + 1), stepY = 64 * 256 / (y1 - y0 + 1);
    for (int y = y0, fy = 0; y <= y1; ++y, fy += stepY) {
      for (int x = x0, fx = 0; x <= x1; ++x, fx += stepX) {
        const uint16_t c = record.preview[((fx >> 8) & 63) + 64 * ((fy >> 8) & 63)];
        if (c != 0x001F) screen[x + kScreenWidth * y] = c;
      }
    }
    for (int y = y0 - 1; y <= y1 + 1; ++y) {
      for (int x = x0 - 2; x <= x1 + 1; ++x) {
        // Only pixels outside the picture are blackened. The frame is two pixels wide on the left
        // and one on the other sides.
        if (y < y0 || y > y1 || x < x0 || x > x1) screen[x + kScreenWidth * y] = 0;
      }
    }
    // Numbers are only collected here, in sheet pixels, and lettered at the end at full resolution
    // rather than enlarged with the page.
    labels->push_back({std::to_string(firstMap + cell), {left + kPageScale * x0 + 3, top + kPageScale * y0 + 1}});
  }
  for (int y = 0; y < kScreenHeight * kPageScale; ++y) {
    for (int x = 0; x < kScreenWidth * kPageScale; ++x) {
      sheet->At(left + x, top + y) = Argb(screen[x / kPageScale + kScreenWidth * (y / kPageScale)]);
    }
  }
}

// The built landscape at half size; the sea shows the water texture.
void DrawLandscape(Picture* sheet, int left, int top) {
  for (int y = 0; y < kMapView; ++y) {
    for (int x = 0; x < kMapView; ++x) {
      int red = 0, green = 0, blue = 0;
      for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
          const int cx = 2 * x + i, cy = 2 * y + j, at = cx + kMapSize * cy;
          // Height 0 is sea. The masks repeat the water texture every 128 pixels across the
          // landscape.
          const uint16_t c = HeightMap[at] ? ColourMap[at] : WaterTexture[(cx & 127) + kTileSize * (cy & 127)];
          red += RedOf(c);
          green += GreenOf(c);
          blue += BlueOf(c);
        }
      }
      // Each channel is summed over the 2 x 2 block on its own, since adding packed colours would
      // carry from one channel into the next; the shift by 2 divides by four.
      sheet->At(left + x, top + y) = Argb(PackRgb(red >> 2, green >> 2, blue >> 2));
    }
  }
  for (int s = 0; s < BattleState.soldierCount; ++s) {
    const Soldier& soldier = BattleState.soldiers[s];
    // Positions are in 1/256 of a landscape pixel. A shift of 8 gives the pixel and one more
    // halves it for this view: 25600 is pixel 100, drawn at 50.
    const int sx = left + (soldier.x >> 9), sy = top + (soldier.y >> 9);
    const uint32_t colour = soldier.team == Team::Red ? 0xFFE02020 : 0xFF2060F0;
    // The black square is drawn first and is one pixel larger on each side, leaving an outline
    // that shows on any ground.
    Fill(sheet, sx - 3, sy - 3, 7, 7, 0xFF000000);
    Fill(sheet, sx - 2, sy - 2, 5, 5, colour);
  }
}

void Lettering(Picture* sheet, const Labels& labels, double size) {
  CairoCanvas canvas(sheet->width, sheet->height);
  cairo_select_font_face(canvas.cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(canvas.cr, size);
  for (const auto& [text, at] : labels) {
    for (int shadow = 1; shadow >= 0; --shadow) {
      SetColour(canvas.cr, shadow ? 0x000000 : 0xF0F0E8);
      // Labels hold the top of the text, but cairo places text by its baseline, so the font size
      // is added to y. The shadow pass comes first, one pixel down and right, so the light letters
      // lie over it.
      cairo_move_to(canvas.cr, at.first + shadow, at.second + size + shadow);
      cairo_show_text(canvas.cr, text.c_str());
    }
  }
  BlendOnto(sheet, canvas.ToPicture());
}

}  // namespace

Picture DrawMapsSheet() {
  const int borrowed = BorrowGameBuffers();
  const int total = CountLibraryMaps();
  // Rounded up, so a part-filled page or row still gets its space: 28 maps take 4 pages of nine
  // and 5 rows of six.
  const int pages = (total + 8) / 9;
  const int mapRows = (total + kMapColumns - 1) / kMapColumns;
  const int pageWidth = kScreenWidth * kPageScale, pageHeight = kScreenHeight * kPageScale;
  const int width = std::max(kGap + pages * (pageWidth + kGap), kGap + kMapColumns * (kMapView + kGap));
  const int mapsTop = kGap + kLabel + pageHeight + kGap;
  Picture sheet(width, mapsTop + mapRows * (kMapLabel + kMapView + kGap), kBack);
  Labels titles, details, numbers;
  for (int page = 0; page < pages; ++page) {
    const int left = kGap + page * (pageWidth + kGap);
    titles.push_back({"page " + std::to_string(page + 1) + " of the map selection", {left, kGap}});
    DrawPage(&sheet, left, kGap + kLabel, 9 * page, total, &numbers);
  }
  const std::vector<MapDesign>& catalogue = MapCatalogue();
  const int32_t teamSize = GameSettings.teamSizeIndex;
  // Index 4 is five soldiers a team, the full battle CheckPlacement tries. The player's setting
  // returns after the loop, which has no early return.
  GameSettings.teamSizeIndex = 4;
  for (int n = 0; n < total; ++n) {
    const int left = kGap + (n % kMapColumns) * (kMapView + kGap);
    const int top = mapsTop + (n / kMapColumns) * (kMapLabel + kMapView + kGap);
    static MapRecord record;
    // Seeding anew for each map keeps its draws independent of the maps built before it.
    SeedRandom(static_cast<uint32_t>(n + 1));
    // A map that fails to load or build leaves its place blank and unlabelled. The record is
    // loaded here for its sky and water numbers; the landscape itself comes from BuildTerrain by
    // map number.
    if (!LoadMapRecord(n, &record) || !BuildTerrain(n, PanelCache)) continue;
    // DrawLandscape reads the shared maps and BattleState, so it must run before the next map is
    // built over them.
    DrawLandscape(&sheet, left, top + kMapLabel);
    // The archives may hold more maps than the catalogue; those are titled with a question mark.
    const bool known = n < static_cast<int>(catalogue.size());
    titles.push_back({std::to_string(n) + "  " + (known ? catalogue[n].name : "?"), {left, top}});
    details.push_back({std::string(known ? catalogue[n].kind : "") + " - sky " + std::to_string(record.skyId) +
                           ", water tile " + std::to_string(record.waterTileId),
                       {left, top + 15}});
  }
  GameSettings.teamSizeIndex = teamSize;
  ReleaseTileImages();
  ReturnGameBuffers(borrowed);
  // Lettering goes on last because the pages and landscapes overwrite the pixels under them. It
  // needs only the sheet, so the buffers are already given back.
  Lettering(&sheet, titles, 12);
  Lettering(&sheet, numbers, 10);
  Lettering(&sheet, details, 10);
  return sheet;
}
