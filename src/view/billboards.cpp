/*
 * Draws the battle's moving things over a landscape already rendered into the camera's pixels and
 * depth buffer. Each drawer projects a foot and a head point, takes the size on screen from their
 * distance, and hands a box to a routine that scales and clips the picture. Soldiers, shells and
 * beams write their depth, so the order of drawing matters only where depths are equal; shadows
 * and blasts write none. DrawProjectiles lends its camera to the beam handler for the length of
 * one call. Drawing also changes state: marker phases, a shell's age and the random sequence.
 */
#include "view/billboards.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "battle/battle_state.h"
#include "battle/projectile_flight.h"
#include "battle/weapon_catalogue.h"
#include "core/frame_clock.h"
#include "core/random.h"
#include "resources/blit.h"
#include "resources/image.h"
#include "resources/pictures.h"
#include "terrain/angle_tables.h"
#include "terrain/terrain_maps.h"
#include "view/panel.h"

int32_t arrowPhase = 0;
int32_t lockPulse = 0;

namespace {
constexpr uint16_t kSpriteKey = 31;
constexpr int32_t kSoldierHeight = 25;  // feet to the top of the head
constexpr int32_t kCrossWidth = 39, kCrossHeight = 55;
constexpr int32_t kArrowSize = 32;
constexpr int32_t kBlastSheetSide = 256;
constexpr int32_t kBlastFrameSide = 64;
constexpr uint32_t kBlastInFront = 256;
constexpr uint16_t kLockColour = 0xFFE0;
constexpr int kFrameRows = 220;  // the minimap sits in rows 176 ... 219 under the view

struct SideColours {
  uint16_t centre, edge;
};
const SideColours kHealthColours[kTeamCount] = {{0xF800, 0xA000}, {0x001F, 0x0014}};

ProjectedPoint Project(const CameraRecord& camera, int32_t x, int32_t y, int32_t z) {
  // Cleared first because ProjectPoint returns early for a point at or behind the eye and then
  // leaves the screen fields unwritten. The depth it gives depends on x and y alone, so the foot
  // and head of one object share the same depth.
  ProjectedPoint p{};
  ProjectPoint(camera, Point3{x, y, z}, &p);
  return p;
}

// Any value other than Red counts as Blue, so tables indexed by the result are asked for those two
// entries only.
int TeamOf(const Soldier& s) { return s.team == Team::Red ? Team::Red : Team::Blue; }

// The stepping and clipping both sprite blits share; `plot` draws a texel.
template <class Plot>
void ForEachSpriteTexel(const uint32_t* depths, const uint16_t* image, uint32_t depth, int32_t w, int32_t h,
                        int64_t x0, int64_t y0, int64_t x1, int64_t y1, Plot plot) {
  if (!image || w <= 0 || h <= 0) return;
  const int64_t columns = x1 - x0 + 1, rows = y1 - y0 + 1;
  // Guards the divisions below. A box turned inside out gives negative counts and passes, but its
  // loops then run zero times.
  if (columns == 0 || rows == 0) return;
  // Texture steps in 1/256 texel, taken from the whole box before it is clipped, so that clipping
  // does not change the scale. A picture 39 wide on 20 columns steps by 499; the last column reads
  // 19 * 499 >> 8 = 37. Rounding down keeps the index inside the picture.
  const int64_t stepU = (int64_t{w} * 256) / columns, stepV = (int64_t{h} * 256) / rows;
  x1 = std::min<int64_t>(x1, kViewSize - 1);
  y1 = std::min<int64_t>(y1, kViewSize - 1);
  // Skips the texels of the hidden columns: a box starting at -4 begins four steps into the
  // picture. This has to be worked out before x0 is raised to 0.
  const int64_t u0 = x0 < 0 ? -x0 * stepU : 0;
  int64_t v = y0 < 0 ? -y0 * stepV : 0;
  x0 = std::max<int64_t>(x0, 0);
  y0 = std::max<int64_t>(y0, 0);
  for (int64_t y = y0; y <= y1; ++y, v += stepV) {
    int64_t u = u0;
    for (int64_t x = x0; x <= x1; ++x, u += stepU) {
      const int64_t at = y * kViewSize + x;
      // An equal depth also counts as hidden, so of two sprites at the same depth the one drawn
      // first stays.
      if (depth >= depths[at]) continue;
      const uint16_t texel = image[(v >> 8) * w + (u >> 8)];
      if (texel != kSpriteKey) plot(at, texel);
    }
  }
}

// The box of a DrawFrame brought near the surface: what lies outside is not
// drawn either way, and the loops stay short.
int Near(int64_t v, int limit) { return static_cast<int>(std::clamp<int64_t>(v, -4, limit + 4)); }

void DrawOutline(uint16_t* surface, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int rows) {
  DrawFrame(surface, Near(x0, kViewSize), Near(y0, rows), Near(x1, kViewSize), Near(y1, rows), rows, kLockColour);
}

void DrawDeadSoldier(const CameraRecord& camera, const Soldier& s) {
  const int32_t cx = s.x >> 8, cy = s.y >> 8;
  if (cx < 0 || cx >= kMapSize || cy < 0 || cy >= kMapSize) return;
  // The foot of the cross stands on the ground as it is now, which a crater may have lowered,
  // while its top is measured from the soldier's own z.
  const int32_t ground = HeightMap[cx + kMapSize * cy];
  if (ground == 0) return;
  const ProjectedPoint a = Project(camera, s.x, s.y, ground);
  const ProjectedPoint b = Project(camera, s.x, s.y, s.z + kSoldierHeight);
  // The cross is two thirds as wide as it is tall, near the picture's 39 to 55: a height of 30
  // gives a width of 20, starting 10 left of the centre.
  const int64_t h = std::abs(int64_t{b.screenY} - a.screenY), w = (2 * h) / 3;
  const int64_t x0 = b.screenX - (w >> 1);
  if (!a.visible && !b.visible) return;
  DrawSpriteScaled(camera.pixels, camera.depthBuffer, CrossImage, static_cast<uint32_t>(a.depth), kCrossWidth,
                   kCrossHeight, x0, b.screenY, x0 + w, int64_t{a.screenY} + 1);
}

void DrawHealthBar(const CameraRecord& camera, const Soldier& s, const ProjectedPoint& a, const ProjectedPoint& b,
                   int64_t left, int64_t right) {
  const int64_t top = int64_t{b.screenY} - 5;
  if (top < 0 || top >= kViewSize || !b.visible) return;
  const uint32_t depth = static_cast<uint32_t>(a.depth);
  // The first column that is painted black instead of coloured. For a bar 25 columns wide and
  // health 60 it is left + 15.
  const int64_t filled = left + ((right - left + 1) * s.health) / 100;
  const SideColours side = kHealthColours[TeamOf(s)];
  auto paint = [&](int64_t x, int64_t row, uint16_t colour) {
    if (row >= kViewSize) return;  // below the view: no depth row there
    camera.pixels[row * kViewSize + x] = colour;
    camera.depthBuffer[row * kViewSize + x] = depth;
  };
  for (int64_t x = std::max<int64_t>(left, 0); x <= right && x < kViewSize; ++x) {
    // The top row's depth decides for all three rows of a column, so the bar is cut in whole
    // columns by a hill in front.
    if (camera.depthBuffer[top * kViewSize + x] < depth) continue;
    const bool coloured = x < filled;
    paint(x, top + 1, coloured ? side.centre : 0);
    // The outer rows leave out two columns at each end, which rounds the corners of the bar.
    if (left + 1 < x && x < right - 1) {
      paint(x, top, coloured ? side.edge : 0);
      paint(x, top + 2, coloured ? side.edge : 0);
    }
  }
}

void DrawTurnArrow(const CameraRecord& camera, const Soldier& s, const ProjectedPoint& a, const ProjectedPoint& b,
                   int64_t left, int64_t right) {
  const int64_t k = int64_t{a.screenY} + 1 - b.screenY;
  // The sine table is scaled by 1024, so the shift by 12 makes the swing a quarter of the
  // soldier's height. For k = 40 the arrow is 20 tall and its top moves between 50 and 30 rows
  // above the head.
  const int64_t bob = (SinTable[arrowPhase & 255] * k) >> 12;
  const int64_t y0 = b.screenY - k + bob, y1 = y0 + (k >> 1);
  const int64_t q = (right - left) / 4;
  DrawSpriteScaled(camera.pixels, camera.depthBuffer, TurnArrowImages[TeamOf(s)], static_cast<uint32_t>(a.depth),
                   kArrowSize, kArrowSize, left + q, y0, right - q, y1);
  arrowPhase = (arrowPhase + FrameMillis / 2) & 255;
}

bool LockOnShown(int32_t s) {
  // The range test on currentWeapon has to come before the catalogue lookup, since the value may
  // name no weapon.
  const BattleStateRecord& b = BattleState;
  return s == b.lockedSoldier && b.currentWeapon >= 0 && b.currentWeapon < kWeaponCount &&
         b.phase == BattlePhase::FireTab && WeaponCatalogue[b.currentWeapon].kind == WeaponKind::LockOn;
}

void DrawLockOnSquares(const CameraRecord& camera, const Soldier& s, const ProjectedPoint& a, const ProjectedPoint& b,
                       int64_t left, int64_t right) {
  // The pulse of 0 ... 255 becomes a margin of 0 ... 7 pixels, so the square grows and then snaps
  // back. The phase advances between the two squares, so the minimap one already uses the new
  // margin.
  int32_t p = lockPulse >> 5;
  DrawOutline(camera.pixels, left - p, int64_t{b.screenY} - p, right + p, int64_t{a.screenY} + 1 + p, kViewSize);
  lockPulse = (lockPulse + FrameMillis / 2) & 255;
  p = lockPulse >> 5;
  const int32_t mx = MinimapCoordinate(s.x >> 8), my = MinimapCoordinate(s.y >> 8);
  DrawOutline(camera.pixels, kMinimapLeft + mx - p, kMinimapTop + my - p, kMinimapLeft + mx + p,
              kMinimapTop + my + p, kFrameRows);
}

void DrawBody(const CameraRecord& camera, const Soldier& s, int64_t entry, const ProjectedPoint& a,
              const ProjectedPoint& b, int64_t left, int64_t h) {
  const SpriteSet& set = TeamOf(s) == Team::Red ? RedSprites : BlueSprites;
  // A damaged save's walkFrame may name no frame at all.
  if (entry < 0 || entry >= kSpriteIndexSlots) return;
  if (!set.pixels || !SpriteFrameDrawable(set, static_cast<int>(entry))) return;
  const SoldierFrame& f = set.frames[entry];
  // The picture is placed in a square of side h: anchor 60 starts at its left edge, an anchor unit
  // is h / 120 and a picture column h / 60. With anchor 60 and width 60 the picture reaches from
  // left to left + h.
  const int64_t x0 = left + ((int64_t{f.anchor} - 60) * 2 * h) / 240;
  const int64_t x1 = left + ((int64_t{f.anchor} + 2 * f.width - 60) * 2 * h) / 240;
  DrawSpriteScaled(camera.pixels, camera.depthBuffer, set.pixels + f.pixelOffset, static_cast<uint32_t>(a.depth),
                   f.width, f.height, x0, b.screenY, x1, int64_t{a.screenY} + 1);
}

void DrawLivingSoldier(const CameraRecord& camera, int32_t index, const Soldier& s) {
  const int32_t d = (s.facing - camera.yaw) & 255;
  // Sorts the heading relative to the camera into twelve sectors of 21 angle steps; the modulo
  // folds the leftover 252 ... 255 into the first. Walk frame 2 with d = 40 gives 40 / 21 = 1,
  // slot 0 and entry 24 + 11 = 35.
  const int32_t slot = (d / 21 + 11) % 12;
  const int64_t entry = int64_t{s.walkFrame} * 12 + 11 - slot;
  const ProjectedPoint a = Project(camera, s.x, s.y, s.z);
  const ProjectedPoint b = Project(camera, s.x, s.y, s.z + kSoldierHeight);
  const int64_t h = std::abs(int64_t{b.screenY} - a.screenY);
  const int64_t left = b.screenX - (h >> 1), right = left + h;
  DrawHealthBar(camera, s, a, b, left, right);
  const BattleStateRecord& battle = BattleState;
  if (index == battle.currentSoldier && b.visible && !battle.shotInFlight && !battle.turnOver) {
    DrawTurnArrow(camera, s, a, b, left, right);
  }
  // Comes before the visibility test because the locked soldier is also marked on the minimap,
  // even when the view does not show him.
  if (LockOnShown(index)) DrawLockOnSquares(camera, s, a, b, left, right);
  if (!a.visible && !b.visible) return;
  DrawBody(camera, s, entry, a, b, left, h);
}

// The sprite of a shell flipped to its other picture, as each drawing does.
const uint16_t* NextFlightImage(Projectile& p) {
  // An age above 1 restarts at 0, then the flip picks the picture: 0 becomes 1 and shows
  // flightImage2, 1 becomes 0 and shows flightImage1.
  if (p.age > 1) p.age = 0;
  p.age = 1 - p.age;
  return p.age == 0 ? p.weapon->flightImage1 : p.weapon->flightImage2;
}

void DrawShell(const CameraRecord& camera, Projectile& p) {
  const WeaponDef& w = *p.weapon;
  // Projectile positions are in 1/256 world unit, so a second shift is needed for the cell:
  // 20000000 is world position 78125 and cell 305.
  const int32_t x = p.x >> 8, y = p.y >> 8, z = p.z >> 8;
  const ProjectedPoint a = Project(camera, x, y, z);
  const ProjectedPoint b = Project(camera, x, y, z + w.spriteHeight);
  if (a.visible || b.visible) {
    const int64_t h = std::abs(int64_t{b.screenY} - a.screenY);
    const int64_t x0 = b.screenX - (h >> 1);
    DrawSpriteScaled(camera.pixels, camera.depthBuffer, NextFlightImage(p), static_cast<uint32_t>(b.depth), w.imageW,
                     w.imageH, x0, b.screenY, x0 + h, a.screenY);
  }
  const int32_t cx = x >> 8, cy = y >> 8;
  if (cx < 0 || cx >= kMapSize || cy < 0 || cy >= kMapSize) return;
  const int32_t ground = HeightMap[cx + kMapSize * cy] + 1;
  const ProjectedPoint sa = Project(camera, x, y, ground);
  const ProjectedPoint sb = Project(camera, x, y, ground + w.spriteHeight);
  if (!sa.visible && !sb.visible) return;
  const int64_t h = std::abs(int64_t{sb.screenY} - sa.screenY);
  const int64_t x0 = sb.screenX - (h >> 1);
  // The shadow keeps the full width but starts halfway up: with its foot at row 100 and its head
  // at row 80 it begins at row 90.
  const int64_t top = sa.screenY - ((int64_t{sa.screenY} - sb.screenY) >> 1);
  DrawSpriteShadow(camera.pixels, camera.depthBuffer, NextFlightImage(p), static_cast<uint32_t>(sb.depth), w.imageW,
                   w.imageH, x0, top, x0 + h, sa.screenY);
}

// The segment handler's arguments carry no camera, so it is passed through this pointer, which is
// null outside DrawProjectiles.
const CameraRecord* gBeamCamera = nullptr;

// The start point is ignored; each segment is shown as one picture at its end.
void DrawHandedSegment(int32_t slot, int32_t, int32_t, int32_t, int32_t toX, int32_t toY, int32_t toZ) {
  if (gBeamCamera) DrawBeamSegment(*gBeamCamera, slot, toX, toY, toZ);
}
}  // namespace

void DrawSpriteScaled(uint16_t* pixels, uint32_t* depths, const uint16_t* image, uint32_t depth, int32_t w, int32_t h,
                      int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  ForEachSpriteTexel(depths, image, depth, w, h, x0, y0, x1, y1, [&](int64_t at, uint16_t texel) {
    pixels[at] = texel;
    depths[at] = depth;
  });
}

void DrawSpriteShadow(uint16_t* pixels, uint32_t* depths, const uint16_t* image, uint32_t depth, int32_t w,
                      int32_t h, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  // With the depths left alone, whatever is drawn afterwards is tested against the ground and not
  // against the shadow.
  ForEachSpriteTexel(depths, image, depth, w, h, x0, y0, x1, y1, [&](int64_t at, uint16_t) { pixels[at] = 0; });
}

void DrawSoldier(const CameraRecord& camera, int32_t s) {
  if (s < 0 || s >= kSoldierSlots) return;
  const Soldier& soldier = BattleState.soldiers[s];
  if (soldier.alive) {
    DrawLivingSoldier(camera, s, soldier);
  } else {
    DrawDeadSoldier(camera, soldier);
  }
}

void DrawProjectiles(const CameraRecord& camera) {
  bool anyActive = false;
  gBeamCamera = &camera;
  SetBeamSegmentHandler(DrawHandedSegment);
  for (int32_t slot = 0; slot < kProjectileSlots; ++slot) {
    Projectile& p = BattleState.projectiles[slot];
    if (p.active != 1) continue;
    anyActive = true;
    const WeaponDef& w = *p.weapon;
    if (w.kind == WeaponKind::LongBeam || w.kind == WeaponKind::ShortBeam) {
      // Stands before the test for trial shots, because a beam has to advance even when nothing is
      // drawn.
      BeamTick(slot);
      continue;
    }
    if (BattleState.simulating) continue;
    if (p.exploding == 1) {
      // Raises the blast's first point above the shell by 0.6 of its lift, cut to a whole number.
      // A blastLift of 21 gives lift -12, so the point lies 12 above the shell and DrawBlast's
      // second point 9 below it.
      const int32_t lift = static_cast<int32_t>(std::trunc(w.blastLift * -0.6));
      DrawBlast(camera, Point3{p.x >> 8, p.y >> 8, (p.z >> 8) - lift}, w.blastImage, w.blastLift, p.blastFrame);
    } else {
      DrawShell(camera, p);
    }
  }
  SetBeamSegmentHandler(nullptr);
  gBeamCamera = nullptr;
  if (anyActive && !BattleState.simulating) DrawMinimapProjectiles(camera);
}

void DrawBeamSegment(const CameraRecord& camera, int32_t slot, int32_t x, int32_t y, int32_t z) {
  if (BattleState.simulating) return;
  const WeaponDef& w = *BattleState.projectiles[slot].weapon;
  const ProjectedPoint a = Project(camera, x >> 8, y >> 8, z >> 8);
  const ProjectedPoint b = Project(camera, x >> 8, y >> 8, (z >> 8) + w.spriteHeight);
  if (!a.visible && !b.visible) return;
  const int64_t h = std::abs(int64_t{b.screenY} - a.screenY);
  const int64_t x0 = b.screenX - (h >> 1);
  // Reached only for a segment on view outside trial shots, so hidden segments use up no random
  // number.
  const uint16_t* image = NextRandom() % 2 == 0 ? w.flightImage1 : w.flightImage2;
  DrawSpriteScaled(camera.pixels, camera.depthBuffer, image, static_cast<uint32_t>(b.depth), w.imageW, w.imageH, x0,
                   b.screenY, x0 + h, a.screenY);
}

void DrawBlast(const CameraRecord& camera, const Point3& point, const uint16_t* image, int32_t lift, int32_t frame) {
  const ProjectedPoint a = Project(camera, point.x, point.y, point.z);
  const ProjectedPoint b = Project(camera, point.x, point.y, point.z - lift);
  if ((!a.visible && !b.visible) || !image) return;
  // Brings the blast 256 depth units nearer, so the ground and sprites just in front of its spot
  // do not cut into it.
  const uint32_t depth = static_cast<uint32_t>(a.depth) - kBlastInFront;
  // Positive when the second point is lower on the screen. The square is 2 * h wide and tall, with
  // its top at the first point and its centre at the second; a zero or negative h draws nothing.
  const int64_t h = int64_t{b.screenY} - a.screenY;
  const int64_t x0 = a.screenX - h, x1 = a.screenX + h;
  const int64_t y0 = a.screenY, y1 = b.screenY + h;
  if (x1 <= x0 || y1 <= y0) return;
  // The steps spread 64 texels over the square in 1/1024 texel: a side of 100 gives 655, and the
  // last pixel reads 99 * 655 >> 10 = 63.
  const int64_t stepU = 65536 / (x1 - x0), stepV = 65536 / (y1 - y0);
  // The sheet has four frames in each of four rows: frame 6 is column 2, row 1, so it starts 128
  // texels right and 64 rows down.
  const uint16_t* sheet = image + kBlastFrameSide * (frame & 3) + kBlastSheetSide * kBlastFrameSide * ((frame >> 2) & 3);
  // Only the part of the square on the view is visited; u and v are those
  // its first pixel would have had.
  for (int64_t y = std::max<int64_t>(y0, 0); y < std::min<int64_t>(y1, kViewSize); ++y) {
    const int64_t v = ((y - y0) * stepV >> 10) & 63;
    for (int64_t x = std::max<int64_t>(x0, 0); x < std::min<int64_t>(x1, kViewSize); ++x) {
      const int64_t at = y * kViewSize + x;
      if (camera.depthBuffer[at] <= depth) continue;
      const uint16_t texel = sheet[v * kBlastSheetSide + (((x - x0) * stepU >> 10) & 63)];
      if (texel != 0) camera.pixels[at] = texel;
    }
  }
}
