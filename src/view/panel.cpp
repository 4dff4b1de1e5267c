/*
 * Paints the instruments drawn over the battle view as 16-bit pixels. DrawPanel builds its picture
 * in PanelCache in layers: the minimap, then the tab's picture, then the live values, which a
 * table of functions indexed by tab number reads from BattleState and GameSettings. The minimap
 * markers and the dimming work on the frame's own pixels instead, so they have to be repeated for
 * each new frame. Drawing leaves the battle's state unchanged; minimapPulse alone is carried from
 * one call to the next.
 */
#include "view/panel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "battle/battle_state.h"
#include "battle/weapon_catalogue.h"
#include "core/frame_clock.h"
#include "core/settings.h"
#include "resources/blit.h"
#include "resources/font.h"
#include "resources/pictures.h"
#include "terrain/angle_tables.h"
#include "terrain/minimap.h"
#include "view/panel_cache.h"

// Runs from 0 to 255 and wraps; its top three bits give the size of the frame around the current
// soldier.
int32_t minimapPulse = 0;

namespace {
// Minimap pixels per map cell: cell 511 comes to 43.9 and so lands on pixel 43.
constexpr double kMinimapFactor = 0.08598452278589853;
constexpr int kFramePixels = 176 * 220;
constexpr int kLineRows = 43;  // blocks start on rows 0 ... 42
constexpr uint16_t kWhite = 0xFFFF, kRed = 0xF800, kYellow = 0xFFE0;
// From these values upwards a bar is left as the tab's picture shows it.
constexpr int32_t kFullDetail = 70;
constexpr int32_t kFullSteps = 63;

struct SideColours {
  uint16_t bright, dark;
};
const SideColours kSides[kTeamCount] = {{0xF800, 0xA000}, {0x001F, 0x0014}};

// Offsets of a soldier's dot (4 x 4 without its corners) and of a
// projectile's black ring around its 2 x 2 yellow core.
struct Offset {
  int dx, dy;
};
const Offset kCore[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
// Shares no pixel with kCore, so the two can be painted in either order.
const Offset kRing[] = {{-1, 0}, {2, 0}, {-1, 1}, {2, 1}, {0, -1}, {1, -1}, {0, 2}, {1, 2}};

// A turn has 256 steps; the mask wraps angles below 0 or past 255, so -12 reads entry 244.
int32_t Cos(int32_t a) { return CosTable[a & 255]; }
int32_t Sin(int32_t a) { return SinTable[a & 255]; }

void Plot(uint16_t* buffer, int x, int y, uint16_t colour) {
  if (x >= 0 && x < kPanelWidth && y >= 0 && y < kPanelHeight) buffer[x + kPanelWidth * y] = colour;
}

// Columns left of the panel are skipped without being visited.
void FillRect(int64_t x0, int x1, int y0, int y1, uint16_t colour) {
  // Both ends are included, and a rectangle whose start lies past its end paints nothing.
  for (int y = y0; y <= y1; ++y) {
    for (int x = static_cast<int>(std::max<int64_t>(x0, 0)); x <= x1; ++x) Plot(PanelCache, x, y, colour);
  }
}

// A dial's needle: a line from the centre to the tip and two from the
// points beside it to the tip, an arrow head.
struct Needle {
  int32_t angle;
  int32_t tipX, tipY;      // half-axes of the tip's ellipse
  int32_t sideX, sideY;    // half-axes of the two side points
  int32_t sideAngle;       // how far round the side points lie
  int32_t yDown;           // 1: screen y grows with the sine (dials seen from above)
  int32_t centreX, centreY;
  uint16_t colour;
};

// The tables' values are scaled by 1024, hence the shifts by 10. The sign is applied after the
// shift, so both kinds of dial round the sine's product alike.
void DrawNeedle(const Needle& n) {
  const int32_t sign = n.yDown ? 1 : -1;
  const int32_t tx = ((n.tipX * Cos(n.angle)) >> 10) + n.centreX;
  const int32_t ty = n.centreY + sign * ((n.tipY * Sin(n.angle)) >> 10);
  DrawPanelLine(PanelCache, n.centreX, n.centreY, tx, ty, n.colour);
  for (int32_t side : {-n.sideAngle, n.sideAngle}) {
    const int32_t sx = ((n.sideX * Cos(n.angle + side)) >> 10) + n.centreX;
    const int32_t sy = n.centreY + sign * ((n.sideY * Sin(n.angle + side)) >> 10);
    DrawPanelLine(PanelCache, sx, sy, tx, ty, n.colour);
  }
}

void DrawWeaponTab() {
  const BattleStateRecord& b = BattleState;
  if (b.currentWeapon < 0 || b.currentWeapon >= kWeaponCount) return;
  DrawSmallText(WeaponCatalogue[b.currentWeapon].name, 5, 19, kWhite, PanelCache, kPanelHeight);
  char count[16];
  // Sixteen bytes hold any 32-bit number with its sign and closing zero.
  std::snprintf(count, sizeof count, "%4d", b.ammo[b.currentTeam][b.currentWeapon]);
  DrawSmallText(count, 102, 19, kWhite, PanelCache, kPanelHeight);
}

void DrawFireTab() {
  const BattleStateRecord& b = BattleState;
  if (GameSettings.windOn == 1) {
    const int32_t s = b.windStrength;
    // The wind's needle is as long as the wind is strong, and is drawn first so that the red
    // heading needle on the same centre stays on top.
    DrawNeedle({b.windAngle, s, s, s - 4, s - 4, 12, 1, 47, 28, kYellow});
  }
  DrawNeedle({b.shownHeading, 18, 14, 12, 10, 10, 1, 47, 28, kRed});
  DrawNeedle({b.shownElevation, 26, 26, 20, 20, 8, 0, 85, 41, kRed});
  if (b.shotCharge > 0) {
    // The bar grows upwards from row 41: a charge of 1 gives 2 rows (40 and 41), a charge of 320
    // gives 12 (30 to 41).
    const int rows = (b.shotCharge >> 5) + 2;
    FillRect(4, 13, 41 - rows + 1, 41, kRed);
  }
}

void DrawWalkTab() {
  const BattleStateRecord& b = BattleState;
  const int32_t steps = b.soldiers[b.currentSoldier].stepsLeft;
  // Blacks out the spent part of the bar: with 40 steps left, columns 105 to 127.
  if (steps < kFullSteps) FillRect(int64_t{65} + steps, 127, 22, 35, 0);
}

void DrawLookTab() {
  const BattleStateRecord& b = BattleState;
  const int32_t team = b.soldiers[b.currentSoldier].team;
  int base = 10;
  for (int32_t i = 0; i < b.soldierCount; ++i) {
    const Soldier& s = b.soldiers[i];
    if (s.team != team) continue;
    if (s.alive) {
      FillRect(14, 117, base + 3, base + 7, 0);
      const SideColours side = kSides[s.team == Team::Red ? 0 : 1];
      // The bar starts at column 16 and ends at health + 14, so a health of 1 has no column to
      // show; 100 fills columns 16 to 114.
      if (s.health > 1) {
        // Past the panel's width nothing would be painted: the loop stops there.
        const int64_t last = std::min<int64_t>(int64_t{s.health} + 14, kPanelWidth);
        for (int k = 16; k <= last; ++k) {
          Plot(PanelCache, k, base + 4, side.bright);
          Plot(PanelCache, k, base + 5, side.dark);
          // The lowest row leaves out the bar's first and last columns, which rounds its corners.
          if (16 < k && k < int64_t{s.health} + 14) Plot(PanelCache, k, base + 6, side.dark);
        }
      }
    }
    // A dead soldier of the team still takes up a row, so the others keep their places.
    base += 6;
  }
}

void DrawOptionsTab() {
  if (GameSettings.detail < kFullDetail) FillRect(int64_t{52} + GameSettings.detail, 121, 14, 24, 0);
  if (GameSettings.followProjectiles > 0 && TickImage) Blit(PanelCache, TickImage, 12, 12, 90, 27, 1);
}

using TabDrawer = void (*)();
// In the order of the tab numbers, which also index TabImages.
const TabDrawer kTabDrawers[] = {DrawWeaponTab, DrawFireTab, DrawWalkTab, DrawLookTab, DrawOptionsTab};

// Writes a minimap marker pixel; past the frame's last pixel nothing is written.
void PlotMinimap(uint16_t* frame, int32_t mx, int32_t my, Offset o, uint16_t colour) {
  const int64_t at = int64_t{kMinimapTop + my + o.dy} * kPanelWidth + kMinimapLeft + mx + o.dx;
  if (at >= 0 && at < kFramePixels) frame[at] = colour;
}
}  // namespace

int32_t MinimapCoordinate(int32_t cell) { return static_cast<int32_t>(cell * kMinimapFactor); }

void DrawPanel(int32_t tab) {
  // This check bounds the index into both TabImages and kTabDrawers.
  if (!PanelCache || tab < 0 || tab >= static_cast<int32_t>(std::size(kTabDrawers))) return;
  BuildMinimap(PanelCache);
  if (TabImages[tab]) Blit(PanelCache, TabImages[tab], kTabWidth, kTabHeight, 0, 0, 0);
  // Has to come after the picture, which would otherwise cover the values.
  kTabDrawers[tab]();
}

void DrawPanelLine(uint16_t* buffer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour) {
  // Walking from left to right leaves only y with two possible directions.
  if (x1 < x0) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  int32_t yStep = 1;
  if (y1 < y0) {
    // Mirrors the end about the start so that dy is positive: from 10 to 4 becomes 10 to 16,
    // walked with a step of -1.
    y1 = 2 * y0 - y1;
    yStep = -1;
  }
  const int32_t dx = x1 - x0, dy = y1 - y0;
  const bool xMajor = dx >= dy;
  const int32_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  // Bresenham's error term: its sign tells whether the minor axis moves too. From (0, 0) to (4, 2)
  // it starts at 0 and the blocks fall on (0, 0), (1, 1), (2, 1), (3, 2) and (4, 2).
  int32_t error = 2 * minor - major;
  int32_t x = x0, y = y0;
  // Both ends are drawn, so a line of no length still gives one block.
  for (int32_t step = 0; step <= major; ++step) {
    if (x >= 0 && x < kPanelWidth && y >= 0 && y < kLineRows) {
      // A block on the last column spills into the next row, as the buffer
      // runs on; only the very last block would pass the buffer's end.
      for (int at : {x + kPanelWidth * y, x + 1 + kPanelWidth * y, x + kPanelWidth * (y + 1),
                     x + 1 + kPanelWidth * (y + 1)}) {
        if (at < kPanelWidth * kPanelHeight) buffer[at] = colour;
      }
    }
    if (error < 0) {
      error += 2 * minor;
      if (xMajor) x += 1; else y += yStep;
    } else {
      error += 2 * (minor - major);
      x += 1;
      y += yStep;
    }
  }
}

void DrawMinimapSoldiers(const CameraRecord& camera, int32_t current) {
  const BattleStateRecord& b = BattleState;
  for (int32_t i = 0; i < b.soldierCount && i < kSoldierSlots; ++i) {
    const Soldier& s = b.soldiers[i];
    if (s.alive != 1) continue;
    // Soldiers' positions carry 8 fractional bits below the cell, projectiles' 16.
    const int32_t mx = MinimapCoordinate(s.x >> 8), my = MinimapCoordinate(s.y >> 8);
    const uint16_t colour = s.team == Team::Blue ? 0x001F : 0xF800;
    for (Offset o : kCore) PlotMinimap(camera.pixels, mx, my, o, colour);
    for (Offset o : kRing) PlotMinimap(camera.pixels, mx, my, o, colour);
  }
  if (current < 0 || current >= kSoldierSlots) return;
  const Soldier& s = b.soldiers[current];
  // Half the frame's side, 0 to 7 pixels.
  const int32_t mx = MinimapCoordinate(s.x >> 8), my = MinimapCoordinate(s.y >> 8), p = minimapPulse >> 5;
  DrawFrame(camera.pixels, kMinimapLeft + mx - p, kMinimapTop + my - p, kMinimapLeft + mx + p, kMinimapTop + my + p,
            220, kWhite);
  // A FrameMillis of 40 adds 20, so the frame grows and snaps back about every 13 calls.
  minimapPulse = (minimapPulse + FrameMillis / 2) & 255;
}

void DrawMinimapProjectiles(const CameraRecord& camera) {
  for (const Projectile& p : BattleState.projectiles) {
    if (p.active != 1) continue;
    const int32_t mx = MinimapCoordinate(p.x >> 16), my = MinimapCoordinate(p.y >> 16);
    for (Offset o : kCore) PlotMinimap(camera.pixels, mx, my, o, kYellow);
    for (Offset o : kRing) PlotMinimap(camera.pixels, mx, my, o, 0);
  }
}

void DimFrameBuffer(uint16_t* frame) {
  // Halves red, green and blue at once; the mask clears the bit each channel would shift into the
  // top of the next, so white 0xFFFF becomes 0x7BEF.
  for (int i = 0; i < kFramePixels; ++i) frame[i] = static_cast<uint16_t>((frame[i] >> 1) & 0x7BEF);
}
