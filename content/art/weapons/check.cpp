// The weapons' check sheet, read back from the written archives through the
// game's loaders: the flight pictures flat and as the 3D view shows them
// among the landscape, the blast sheets frame by frame and playing in the
// view, and each crater mask cut into a real map by the game's crater code,
// seen in the game's renderer before, during and after the blast.
//
// The view's billboards go through the game's own blits: a flight picture
// stretched onto a square standing on the shell's point over its half-height
// shadow, a blast frame on a square reaching from 0.6 of its lift above the
// landing point down to 1.4 of it below, so a landing shows the part of its
// burst above the ground.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "art/maps/design.h"
#include "art/weapons/paint.h"
#include "art/weapons/weapons.h"
#include "battle/blasts.h"
#include "battle/weapon_catalogue.h"
#include "cairo_canvas.h"
#include "core/frame_clock.h"
#include "core/settings.h"
#include "resources/image.h"
#include "terrain/angle_tables.h"
#include "terrain/build_landscape.h"
#include "terrain/landscape_images.h"
#include "terrain/map_record.h"
#include "terrain/terrain_maps.h"
#include "view/billboards.h"
#include "view/camera.h"
#include "view/panel_cache.h"
#include "view/renderer.h"

using weapon_art::Gradient;
using weapon_art::Mix;
using weapon_art::Rgb;

namespace {

constexpr uint32_t kSheetBack = 0xFF1E2026;
constexpr uint32_t kFieldBack = 0xFF2A2D35;
constexpr uint32_t kMidGrey = 0xFF808080;
constexpr uint16_t kSpriteKey = 0x001F;
constexpr int kGap = 8;
constexpr int kLabel = 16;
constexpr int kBig = 4;  // the flight pictures' enlargement
constexpr int kFlightCellW = 84 + 2 * (kBig * kFlightSize + 4);
constexpr int kFlightPanelH = kBig * kFlightSize + 8;
constexpr int kFlightCellH = kLabel + 2 * kFlightPanelH;
constexpr int kFramePitch = kBlastFrameSize + 4;
constexpr int kMaskView = 128;

using Labels = std::vector<std::pair<std::string, std::pair<int, int>>>;

struct Sheet {
  Picture picture;
  Labels labels;
};

// ---- putting pixels on the sheet ---------------------------------------------------

uint32_t Argb(uint16_t c) {
  uint8_t r, g, b;
  Expand565(c, &r, &g, &b);
  return 0xFF000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
}

void Fill(Picture* p, int x0, int y0, int w, int h, uint32_t argb) {
  for (int y = std::max(0, y0); y < std::min(p->height, y0 + h); ++y) {
    for (int x = std::max(0, x0); x < std::min(p->width, x0 + w); ++x) p->At(x, y) = argb;
  }
}

// w x h RGB565 pixels (row stride `stride`) stretched onto a bw x bh box,
// nearest texel; `key` pixels are skipped when `keyed`.
void PutStretched(Picture* p, const uint16_t* pixels, int w, int h, int stride, int x0, int y0, int bw, int bh,
                  bool keyed, uint16_t key) {
  for (int y = 0; y < bh; ++y) {
    for (int x = 0; x < bw; ++x) {
      const uint16_t c = pixels[(y * h / bh) * stride + x * w / bw];
      const int sx = x0 + x, sy = y0 + y;
      if ((keyed && c == key) || sx < 0 || sy < 0 || sx >= p->width || sy >= p->height) continue;
      p->At(sx, sy) = Argb(c);
    }
  }
}

void PutView(Sheet* sheet, const std::vector<uint16_t>& view, int x0, int y0, int scale) {
  PutStretched(&sheet->picture, view.data(), kViewSize, kViewSize, kViewSize, x0, y0, kViewSize * scale,
               kViewSize * scale, false, 0);
}

void Lettering(Picture* sheet, const Labels& labels) {
  CairoCanvas canvas(sheet->width, sheet->height);
  cairo_select_font_face(canvas.cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(canvas.cr, 11);
  for (const auto& [text, at] : labels) {
    for (int shadow = 1; shadow >= 0; --shadow) {
      SetColour(canvas.cr, shadow ? 0x000000 : 0xE8E8E0);
      cairo_move_to(canvas.cr, at.first + shadow, at.second + 12 + shadow);
      cairo_show_text(canvas.cr, text.c_str());
    }
  }
  const Picture letters = canvas.ToPicture();
  for (size_t i = 0; i < letters.argb.size(); ++i) {
    const uint32_t a = letters.argb[i] >> 24;
    if (a == 0) continue;
    const Rgb under = sheet->argb[i] & 0xFFFFFF, over = letters.argb[i] & 0xFFFFFF;
    sheet->argb[i] = 0xFF000000u | Mix(under, over, a / 255.0);
  }
}

// ---- the entries, as the game loads them -------------------------------------------

std::vector<uint16_t> LoadPicture(const char* name, int w, int h) {
  std::vector<uint16_t> pixels(static_cast<size_t>(w) * h, 0xF81F);  // magenta where nothing loaded
  LoadImage(name, w, h, pixels.data());
  return pixels;
}

std::vector<uint8_t> LoadCraterMask(const char* name, int size) {
  std::vector<uint8_t> cells(static_cast<size_t>(size) * size, 0);
  LoadMask(name, cells.data(), cells.size());
  return cells;
}

// ---- the flight pictures, flat -----------------------------------------------------

constexpr int kGameSizes[] = {25, 18, 12};

void FlightPanel(Sheet* sheet, const std::vector<uint16_t> frames[2], const std::vector<uint16_t>& ground, int x0,
                 int y0) {
  Picture* p = &sheet->picture;
  const int w = kFlightCellW, h = kFlightPanelH;
  if (ground.empty()) {
    Fill(p, x0, y0, w, h, kMidGrey);
  } else {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) p->At(x0 + x, y0 + y) = Argb(ground[(y % kTileSize) * kTileSize + x % kTileSize]);
    }
  }
  for (int f = 0; f < 2; ++f) {
    const uint16_t* image = frames[f].data();
    PutStretched(p, image, kFlightSize, kFlightSize, kFlightSize, x0 + 4 + 38 * f, y0 + 4, kFlightSize, kFlightSize,
                 true, kSpriteKey);
    int x = x0 + 4 + 38 * f, y = y0 + 44;
    for (int size : kGameSizes) {
      PutStretched(p, image, kFlightSize, kFlightSize, kFlightSize, x, y, size, size, true, kSpriteKey);
      y += size + 4;
    }
    PutStretched(p, image, kFlightSize, kFlightSize, kFlightSize, x0 + 84 + f * (kBig * kFlightSize + 4), y0 + 4,
                 kBig * kFlightSize, kBig * kFlightSize, true, kSpriteKey);
  }
}

int FlightSection(Sheet* sheet, int top) {
  sheet->labels.push_back(
      {"Flight pictures: both frames at 1x, at 25, 18 and 12 pixels, and at 4x; on grey and on "
       "meadow (tile2)",
       {kGap, top}});
  top += kLabel;
  const std::vector<uint16_t> ground = LoadPicture("tile2.tga", kTileSize, kTileSize);
  for (int set = 0; set < kFlightSetCount; ++set) {
    const FlightSet& flight = kFlightSets[set];
    const int x0 = kGap + (set % 3) * (kFlightCellW + kGap), y0 = top + (set / 3) * (kFlightCellH + kGap);
    const std::vector<uint16_t> frames[2] = {
        LoadPicture(flight.first, kFlightSize, kFlightSize),
        LoadPicture(flight.second ? flight.second : flight.first, kFlightSize, kFlightSize)};
    const std::string names = std::string(flight.first) + (flight.second ? std::string(", ") + flight.second : "");
    sheet->labels.push_back({names + ": " + flight.what, {x0, y0}});
    FlightPanel(sheet, frames, {}, x0, y0 + kLabel);
    FlightPanel(sheet, frames, ground, x0, y0 + kLabel + kFlightPanelH);
  }
  return top + 3 * (kFlightCellH + kGap);
}

// ---- the blast sheets, flat --------------------------------------------------------

int BlastSection(Sheet* sheet, int top) {
  sheet->labels.push_back(
      {"Blast sheets: frames 0 ... 15 at 1x on a dark field, the frame's square outlined", {kGap, top}});
  top += kLabel;
  const int sheetW = 4 * kFramePitch;
  for (int s = 0; s < kBlastSheetKinds; ++s) {
    const int x0 = kGap + s * (sheetW + kGap);
    sheet->labels.push_back({std::string(kBlastSheetArt[s].name) + ": " + kBlastSheetArt[s].what, {x0, top}});
    const std::vector<uint16_t> art = LoadPicture(kBlastSheetArt[s].name, kBlastSheetSide, kBlastSheetSide);
    for (int f = 0; f < kBlastFrames; ++f) {
      const int fx = x0 + (f % 4) * kFramePitch, fy = top + kLabel + (f / 4) * kFramePitch;
      Fill(&sheet->picture, fx - 1, fy - 1, kBlastFrameSize + 2, kBlastFrameSize + 2, 0xFF4A4E58);
      Fill(&sheet->picture, fx, fy, kBlastFrameSize, kBlastFrameSize, 0xFF121419);
      const uint16_t* frame = art.data() + (f / 4) * kBlastFrameSize * kBlastSheetSide + (f % 4) * kBlastFrameSize;
      PutStretched(&sheet->picture, frame, kBlastFrameSize, kBlastFrameSize, kBlastSheetSide, fx, fy, kBlastFrameSize,
                   kBlastFrameSize, true, 0);
    }
  }
  return top + kLabel + 4 * kFramePitch + kGap;
}

// ---- the game's view -------------------------------------------------------------------

// The game's buffers, tables, settings and weapons for the sheet's views,
// given back (and the settings restored) when it ends.
class GameWorld {
 public:
  GameWorld() : settings_(GameSettings) {
    LowMemory = 0;
    borrowed_ = BorrowGameBuffers();
    BuildAngleTables();
    BuildReciprocalTable();
    SetDefaultSettings();
    CountLibraryMaps();
    BuildWeaponCatalogue();
    SetCameraStartValues(&Camera, pixels_.data(), DepthBuffer);
  }
  ~GameWorld() {
    ReleaseWeaponCatalogue();
    ReleaseTileImages();
    ReturnGameBuffers(borrowed_);
    ResetRenderer();
    GameSettings = settings_;
  }
  GameWorld(const GameWorld&) = delete;
  GameWorld& operator=(const GameWorld&) = delete;

  bool Ready() const { return !LowMemory && HeightMap && DepthBuffer; }

  // Builds the catalogue's map called `name` (map 0 when there is none).
  bool BuildMap(const char* name) {
    const std::vector<MapDesign>& catalogue = MapCatalogue();
    int number = 0;
    for (size_t i = 0; i < catalogue.size(); ++i) {
      if (std::strcmp(catalogue[i].name, name) == 0) number = static_cast<int>(i);
    }
    static MapRecord record;
    if (!LoadMapRecord(number, &record)) return false;
    BuildLandscape(record, PanelCache);
    return true;
  }

  // Casts the view anew, as after a crater, and returns its pixels.
  std::vector<uint16_t> Render() {
    viewDirty = 1;
    RenderView();
    return pixels_;
  }
  uint16_t* Pixels() { return pixels_.data(); }

 private:
  GameSettingsRecord settings_;
  int borrowed_ = 0;
  std::vector<uint16_t> pixels_ = std::vector<uint16_t>(kViewPixels);
};

int Ground(int cx, int cy) { return HeightMap[cx + kMapSize * cy]; }

// A cell near the map's centre whose size x size square stands at least
// `above` over the sea everywhere (else the one standing highest), on ground
// as level as there is nearby.
void FindSpot(int size, int above, int* cx, int* cy) {
  constexpr int kStep = 16;
  double best = -1e18;
  for (int y = size; y + size < kMapSize; y += kStep) {
    for (int x = size; x + size < kMapSize; x += kStep) {
      int lowest = 255, highest = 0;
      for (int j = -size / 2; j < size / 2; j += 2) {
        for (int i = -size / 2; i < size / 2; i += 2) {
          lowest = std::min(lowest, Ground(x + i, y + j));
          highest = std::max(highest, Ground(x + i, y + j));
        }
      }
      const double score = 4096.0 * std::min(0, lowest - above) - std::hypot(x - kMapSize / 2, y - kMapSize / 2) -
                           4.0 * (highest - lowest);
      if (score > best) {
        best = score;
        *cx = x;
        *cy = y;
      }
    }
  }
}

// The heading from which the eye, 4 `back` world units behind cell (cx, cy),
// sees it over the lowest ground: nothing between hides the blast.
int ClearHeading(int cx, int cy, int32_t back) {
  constexpr int kSamples = 24;
  int best = 0;
  double lowest = 1e9;
  for (int yaw = 0; yaw < kAngleSteps; yaw += 8) {
    double steepest = -1e9;  // the ground's rise over the spot, per cell toward the eye
    for (int k = 1; k <= kSamples; ++k) {
      const int64_t along = 4LL * back * k / kSamples;
      const int x = cx - static_cast<int>((along * CosTable[yaw] >> 10) / kWorldUnitsPerCell);
      const int y = cy - static_cast<int>((along * SinTable[yaw] >> 10) / kWorldUnitsPerCell);
      if (x < 0 || y < 0 || x >= kMapSize || y >= kMapSize) continue;
      steepest = std::max(steepest, (Ground(x, y) - Ground(cx, cy)) * double(kWorldUnitsPerCell) / along);
    }
    if (steepest < lowest) lowest = steepest, best = yaw;
  }
  return best;
}

Point3 CellPoint(int cx, int cy, int z) {
  return {cx * kWorldUnitsPerCell + kWorldUnitsPerCell / 2, cy * kWorldUnitsPerCell + kWorldUnitsPerCell / 2, z};
}

// Looks along `yaw` at the point `over` height units above cell (cx, cy)
// from 4 `back` world units behind and `rise` height units over it, tilted so
// the point lies on view row `row`.
void AimCamera(int cx, int cy, int over, int yaw, int32_t back, int32_t rise, int row) {
  const Point3 spot = CellPoint(cx, cy, Ground(cx, cy) + over);
  Camera.lookX = spot.x;
  Camera.lookY = spot.y;
  Camera.yaw = yaw;
  Camera.backDistance = back;
  Camera.eyeHeight = 32 * (spot.z + rise);
  Camera.horizon = 0;
  ProjectedPoint at = {};
  ProjectPoint(Camera, spot, &at);
  Camera.horizon += at.screenY - row;
}

// A shell at `p` showing `image` as the battle draws one in flight, with the
// game's own blits: stretched onto a square standing on its point, then its
// half-height black shadow on the ground under it.
void DrawFlying(const uint16_t* image, int spriteHeight, const Point3& p) {
  ProjectedPoint a = {}, b = {};
  ProjectPoint(Camera, p, &a);
  ProjectPoint(Camera, {p.x, p.y, p.z + spriteHeight}, &b);
  if (a.visible || b.visible) {
    const int h = std::abs(b.screenY - a.screenY), x0 = b.screenX - (h >> 1);
    DrawSpriteScaled(Camera.pixels, DepthBuffer, image, static_cast<uint32_t>(b.depth), kFlightSize, kFlightSize, x0,
                     b.screenY, x0 + h, a.screenY);
  }
  const int ground = HeightMap[CellIndex(p.x, p.y)] + 1;
  ProjectPoint(Camera, {p.x, p.y, ground}, &a);
  ProjectPoint(Camera, {p.x, p.y, ground + spriteHeight}, &b);
  if (!a.visible && !b.visible) return;
  const int h = std::abs(b.screenY - a.screenY), x0 = b.screenX - (h >> 1);
  DrawSpriteShadow(Camera.pixels, DepthBuffer, image, static_cast<uint32_t>(b.depth), kFlightSize, kFlightSize, x0,
                   a.screenY - ((a.screenY - b.screenY) >> 1), x0 + h, a.screenY);
}

// Blast frame `frame` of `sheet` for a landing at `landing`: the battle
// raises the burst 0.6 of its lift over the spot it hit.
void DrawBurst(const uint16_t* sheet, int lift, int frame, const Point3& landing) {
  DrawBlast(Camera, {landing.x, landing.y, landing.z + static_cast<int>(lift * 0.6)}, sheet, lift, frame);
}

// ---- the craters ---------------------------------------------------------------------

struct CraterScene {
  int mask;    // kCraterMasks index
  int weapon;  // the catalogue record that cuts it
  const char* weaponName;
  const char* map;  // catalogue name
};
constexpr CraterScene kCraterScenes[kCraterMaskCount] = {
    {0, Weapon::Rocket, "Rocket", "Green Isles"},
    {1, Weapon::Grenade, "Grenade", "Mesa Country"},
    {2, Weapon::Suicide, "Suicide", "Dune Sea"},
    {3, Weapon::Nuke, "Nuke", "Rolling Downs"},
};
constexpr int kDuringFrames[] = {2, 6};

void MaskPictures(Sheet* sheet, const CraterMask& mask, const std::vector<uint8_t>& hole,
                  const std::vector<uint8_t>& burn, int x0, int y0) {
  constexpr Rgb kDepths[] = {0xE8D8B0, 0xB07A40, 0x5A2A10, 0x200806};
  const int scale = kMaskView / mask.size;
  for (int y = 0; y < kMaskView; ++y) {
    for (int x = 0; x < kMaskView; ++x) {
      const size_t at = static_cast<size_t>(y / scale) * mask.size + x / scale;
      const uint32_t depth = hole[at] ? 0xFF000000u | Gradient(kDepths, 4, hole[at] / double(mask.depth)) : kFieldBack;
      sheet->picture.At(x0 + x, y0 + y) = depth;
      sheet->picture.At(x0 + kMaskView + kGap + x, y0 + y) = 0xFF000000u | 0x010101u * burn[at];
    }
  }
}

int CraterSection(Sheet* sheet, GameWorld* world, int top) {
  sheet->labels.push_back(
      {"Crater masks: depth (pale shallow ... dark deep) and brightness left, then the game's "
       "view before, during the blast (frames 2, 6) and after CutCrater",
       {kGap, top}});
  top += kLabel;
  for (const CraterScene& scene : kCraterScenes) {
    const CraterMask& mask = kCraterMasks[scene.mask];
    const std::vector<uint8_t> hole = LoadCraterMask(mask.hole, mask.size), burn = LoadCraterMask(mask.burn, mask.size);
    const int deepest = *std::max_element(hole.begin(), hole.end());
    const int darkest = *std::min_element(burn.begin(), burn.end());
    sheet->labels.push_back({std::string(mask.hole) + ", " + mask.burn + " (" + std::to_string(mask.size) + " x " +
                                 std::to_string(mask.size) + "): " + scene.weaponName + " on " + scene.map +
                                 ", digs up to " + std::to_string(deepest) + ", leaves " + std::to_string(darkest) +
                                 "/256 of the colour",
                             {kGap, top}});
    MaskPictures(sheet, mask, hole, burn, kGap, top + kLabel);
    const int viewsLeft = kGap + 2 * (kMaskView + kGap);
    if (world->Ready() && world->BuildMap(scene.map)) {
      int cx = kMapSize / 2, cy = kMapSize / 2;
      FindSpot(mask.size, mask.depth + 6, &cx, &cy);
      const Point3 landing = CellPoint(cx, cy, Ground(cx, cy));
      const int32_t back = 150 * mask.size;
      AimCamera(cx, cy, 0, ClearHeading(cx, cy, back), back, mask.size * 31 / 10, 104);
      PutView(sheet, world->Render(), viewsLeft, top + kLabel, 1);
      CutCrater(hole.data(), burn.data(), mask.size, mask.size, cx, cy);
      const std::vector<uint16_t> after = world->Render();
      const WeaponDef& weapon = WeaponCatalogue[scene.weapon];
      for (size_t k = 0; k < std::size(kDuringFrames); ++k) {
        if (weapon.blastImage) DrawBurst(weapon.blastImage, weapon.blastLift, kDuringFrames[k], landing);
        PutView(sheet, std::vector<uint16_t>(world->Pixels(), world->Pixels() + kViewPixels),
                viewsLeft + static_cast<int>(k + 1) * (kViewSize + kGap), top + kLabel, 1);
        std::copy(after.begin(), after.end(), world->Pixels());
      }
      PutView(sheet, after, viewsLeft + 3 * (kViewSize + kGap), top + kLabel, 1);
    }
    top += kLabel + kViewSize + kGap;
  }
  return top;
}

// ---- the flight pictures and blasts in the view ------------------------------------------

// The flying shells in a row across the view and who shows each.
struct Flier {
  int set;
  int weapon;
};
constexpr Flier kShells[] = {{0, Weapon::Rocket}, {2, Weapon::Grenade},  {3, Weapon::Bouncer},   {4, Weapon::ClusterX3},
                             {5, Weapon::Zapper}, {7, Weapon::Teleport}, {8, Weapon::HeatSeeker}};

// A point `side` world units right of and `ahead` beyond the look-at point.
Point3 Offset(int side, int ahead, int z) {
  const int c = CosTable[Camera.yaw & 255], s = SinTable[Camera.yaw & 255];
  return {Camera.lookX + ((ahead * c - side * s) >> 10), Camera.lookY + ((ahead * s + side * c) >> 10), z};
}

// A beam's segments from `from`, one step apart, the pictures in turn.
void DrawBeam(const WeaponDef& w, Point3 from, const Point3& step, int segments) {
  for (int k = 0; k < segments; ++k, from = {from.x + step.x, from.y + step.y, from.z + step.z}) {
    DrawFlying(weapon_art::Hash01(k, 0, 901) < 0.5 ? w.flightImage1 : w.flightImage2, w.spriteHeight, from);
  }
}

int FlightViewSection(Sheet* sheet, GameWorld* world, int top) {
  sheet->labels.push_back(
      {"In the view, at 2x: the shells' first frames, their second frames (rocket, grenade, "
       "bouncer, cluster, zapper, teleport, heat seeker), then a Lazer and a Shot gun beam",
       {kGap, top}});
  top += kLabel;
  if (!world->Ready() || !world->BuildMap("Green Isles")) return top + 2 * kViewSize + kGap;
  int cx = kMapSize / 2, cy = kMapSize / 2;
  FindSpot(32, 20, &cx, &cy);
  const int z = Ground(cx, cy);
  for (int view = 0; view < 3; ++view) {
    AimCamera(cx, cy, 0, 40, 6000, 70, 150);
    world->Render();
    if (view < 2) {
      const int count = static_cast<int>(std::size(kShells));
      for (int i = 0; i < count; ++i) {
        const WeaponDef& w = WeaponCatalogue[kShells[i].weapon];
        const Point3 p = Offset((2 * i - (count - 1)) * 1100, 0, z + 40 + 12 * (i % 2));
        DrawFlying(view == 0 ? w.flightImage1 : w.flightImage2, w.spriteHeight, p);
      }
    } else {
      DrawBeam(WeaponCatalogue[Weapon::Lazer], Offset(-7000, -6000, z + 30), {500, 700, 1}, 21);
      DrawBeam(WeaponCatalogue[Weapon::ShotGun], Offset(5000, -4000, z + 50), {-300, 500, 0}, 6);
    }
    PutView(sheet, std::vector<uint16_t>(world->Pixels(), world->Pixels() + kViewPixels),
            kGap + view * (2 * kViewSize + kGap), top, 2);
  }
  return top + 2 * kViewSize + kGap;
}

struct BurstScene {
  int weapon;
  const char* weaponName;
  const char* map;
  int air;  // height units over the ground it bursts at: 0 a landing
};
constexpr BurstScene kBurstScenes[] = {{Weapon::Rocket, "Rocket", "Rolling Downs", 0},
                                       {Weapon::ClusterX3, "Cluster X3 bursting at its apex", "Rolling Downs", 90},
                                       {Weapon::Nuke, "Nuke", "Rolling Downs", 0},
                                       {Weapon::Zapper, "Zapper", "Dune Sea", 0},
                                       {Weapon::Teleport, "Teleport", "Sheltered Bay", 0}};
constexpr int kStripFrames[] = {0, 3, 6, 9, 12, 15};

int BurstViewSection(Sheet* sheet, GameWorld* world, int top) {
  sheet->labels.push_back(
      {"Blasts in the view: frames 0, 3, 6, 9, 12, 15, framed to hold the whole square; a "
       "landing shows the part above the ground",
       {kGap, top}});
  top += kLabel;
  for (const BurstScene& scene : kBurstScenes) {
    const WeaponDef& w = WeaponCatalogue[scene.weapon];
    sheet->labels.push_back(
        {std::string(scene.weaponName) + " (lift " + std::to_string(w.blastLift) + ") on " + scene.map, {kGap, top}});
    if (world->Ready() && w.blastImage && world->BuildMap(scene.map)) {
      int cx = kMapSize / 2, cy = kMapSize / 2;
      FindSpot(32, 10, &cx, &cy);
      // The blast's square, 2 lift tall, fills about 120 rows.
      const int32_t back = w.blastLift * 32768 / 60 / 4;
      // A landing is seen from above; a burst in the air from beside, against the sky.
      AimCamera(cx, cy, scene.air, ClearHeading(cx, cy, back), back, scene.air ? w.blastLift / 4 : w.blastLift * 2, 96);
      const std::vector<uint16_t> view = world->Render();
      for (size_t k = 0; k < std::size(kStripFrames); ++k) {
        std::copy(view.begin(), view.end(), world->Pixels());
        DrawBurst(w.blastImage, w.blastLift, kStripFrames[k], CellPoint(cx, cy, Ground(cx, cy) + scene.air));
        PutView(sheet, std::vector<uint16_t>(world->Pixels(), world->Pixels() + kViewPixels),
                kGap + static_cast<int>(k) * (kViewSize + kGap), top + kLabel, 1);
      }
    }
    top += kLabel + kViewSize + kGap;
  }
  return top;
}

}  // namespace

Picture DrawWeaponsCheck() {
  const int width = kGap + std::max({3 * (kFlightCellW + kGap), 4 * (4 * kFramePitch + kGap), 6 * (kViewSize + kGap)});
  Sheet sheet{Picture(width, 4000, kSheetBack), {}};
  int top = kGap;
  top = FlightSection(&sheet, top);
  top = BlastSection(&sheet, top);
  {
    GameWorld world;
    top = CraterSection(&sheet, &world, top);
    top = FlightViewSection(&sheet, &world, top);
    top = BurstViewSection(&sheet, &world, top);
  }
  Picture trimmed(width, top, kSheetBack);
  std::copy(sheet.picture.argb.begin(), sheet.picture.argb.begin() + static_cast<long>(trimmed.argb.size()),
            trimmed.argb.begin());
  Lettering(&trimmed, sheet.labels);
  return trimmed;
}
