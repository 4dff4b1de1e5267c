/*
 * Places the battle camera and projects world points into its view. The camera is stored as a
 * look-at point, a yaw and a distance; EyePosition derives the eye from these whenever a point is
 * projected, so a change takes effect at once. FrameSoldier works on the global Camera and reads
 * its look-at point and yaw, so PlaceCameraOnSoldier has to set those first. The other functions
 * work on the record they are given.
 */
#include "view/camera.h"

#include <algorithm>
#include <limits>

#include "battle/battle_state.h"
#include "terrain/angle_tables.h"
#include "terrain/terrain_maps.h"

CameraRecord Camera;

namespace {
// Half the view's spread, 15 angle steps: CosTable[15] is 955, SinTable[15] 368.
constexpr int kHalfSpread = 15;
// FrameSoldier looks for ground over the 24000 world units behind the soldier.
constexpr int32_t kScanLength = 24000;
constexpr int kScanSamples = 33;
constexpr int32_t kFramedBackDistance = 6000;  // 4 * 6000: the eye stands over the last sample
constexpr int32_t kHighestTilt = 50;
constexpr int32_t kLowestTilt = -200;
constexpr int32_t kFeetRow = 160;
constexpr int kFramingPasses = 5;
// FollowProjectiles keeps the look-at point inside this open range.
constexpr int32_t kFollowLimit = 130816;
constexpr int32_t kFollowBackDistance = 8000;

// Products are taken in 64 bits; positions far off the map (a projectile that
// flew away, a damaged save) then saturate instead of wrapping around.
int32_t Saturate(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// The mask wraps any angle into the table's 256 steps, negative ones too: -4 reads entry 252.
int64_t CosOf(int32_t angle) { return CosTable[angle & 255]; }
int64_t SinOf(int32_t angle) { return SinTable[angle & 255]; }
}  // namespace

void SetCameraStartValues(CameraRecord* camera, uint16_t* pixels, uint32_t* depthBuffer) {
  camera->lookX = 78240;
  camera->lookY = 18176;
  camera->eyeHeight = 7500;
  camera->backDistance = 7500;
  camera->yaw = 60;
  camera->horizon = -50;
  camera->viewWidth = kViewSize;
  camera->viewHeight = kViewSize;
  camera->depthBuffer = depthBuffer;
  camera->pixels = pixels;
}

void EyePosition(const CameraRecord& camera, int32_t* eyeX, int32_t* eyeY) {
  // The eye lies four times backDistance behind the look-at point: 7500 means 30000 world units.
  const int64_t back = static_cast<int64_t>(camera.backDistance) * 4;
  *eyeX = Saturate(camera.lookX - ((back * CosOf(camera.yaw)) >> 10));
  *eyeY = Saturate(camera.lookY - ((back * SinOf(camera.yaw)) >> 10));
}

void ProjectPoint(const CameraRecord& camera, const Point3& point, ProjectedPoint* result) {
  result->visible = 0;
  const int64_t cy = CosOf(camera.yaw), sy = SinOf(camera.yaw);
  int32_t eyeX = 0, eyeY = 0;
  EyePosition(camera, &eyeX, &eyeY);
  const int64_t dx = static_cast<int64_t>(point.x) - eyeX, dy = static_cast<int64_t>(point.y) - eyeY;
  const int64_t forward = dx * cy + dy * sy;
  const int64_t lateral = (dy * cy - dx * sy) >> 10;
  if (forward <= 0) return;
  // The forward distance still carries the table's factor 1024; dividing by 955 gives the length
  // along the view's edge. A point 10000 units ahead has depth 10722 and a half width of 3853.
  const int64_t depth = forward / CosTable[kHalfSpread];
  result->depth = Saturate(depth);
  const int64_t half = (depth * SinTable[kHalfSpread]) >> 10;
  // Depths below 3 give a half width of 0; leaving here protects the divisions by half and by
  // depth.
  if (half == 0) return;
  result->screenX = Saturate(((half + lateral) * camera.viewWidth) / (2 * half));
  // One unit of z weighs as much as 32 of eyeHeight. With eyeHeight 7500, depth 32000, z 100 and
  // horizon -50 the row is 240 - 102 + 50 - 120 = 68.
  const int64_t screenY = (static_cast<int64_t>(camera.eyeHeight) * 1024) / depth -
                          (static_cast<int64_t>(point.z) * 32768) / depth - camera.horizon - 120;
  result->screenY = Saturate(screenY);
  result->visible = -half - 10 <= lateral && lateral <= half + 10 && screenY >= 0 && screenY < camera.viewHeight;
}

void PlaceCameraOnSoldier(CameraRecord* camera, int32_t soldier) {
  if (soldier < 0 || soldier >= kSoldierSlots) return;
  const Soldier& s = BattleState.soldiers[soldier];
  camera->lookX = s.x;
  camera->lookY = s.y;
  camera->yaw = s.aimHeading;
}

namespace {
// The rise the eye needs to see over the highest ground on the 33 samples
// from the look-at cell toward the eye, or 0 when none of them is on the map.
int64_t RiseOverGround(const CameraRecord& camera, int64_t soldierZ) {
  const int64_t cy = CosOf(camera.yaw), sy = SinOf(camera.yaw);
  const int64_t lookX = camera.lookX, lookY = camera.lookY;
  // The factor 8 is 256 units per cell over 32 steps. At yaw 0 from x = 51200 the scan spans -94
  // cells, so each step is -752 units.
  const int64_t stepX = 8 * (((lookX - ((kScanLength * cy) >> 10)) >> 8) - (lookX >> 8));
  const int64_t stepY = 8 * (((lookY - ((kScanLength * sy) >> 10)) >> 8) - (lookY >> 8));
  int64_t x = lookX & ~int64_t{255}, y = lookY & ~int64_t{255};
  int highest = -1, first = 0;
  for (int i = 0; i < kScanSamples; ++i, x += stepX, y += stepY) {
    const int64_t cellX = x >> 8, cellY = y >> 8;
    if (cellX < 0 || cellX >= kMapSize || cellY < 0 || cellY >= kMapSize) break;
    const int h = HeightMap[cellX + kMapSize * cellY];
    // Among equal heights the nearest sample stays, which asks for the steepest rise.
    if (h > highest) {
      highest = h;
      first = i;
    }
  }
  if (highest < 0) return 0;
  // Avoids a division by zero when the look-at cell itself is the highest.
  if (first == 0) first = 32;
  // Extends the line from the head over that ground to sample 32, where the eye stands: ground 105
  // at sample 8 with z = 40 gives 40 * 32 / 8 = 160.
  return ((highest - soldierZ - 25) * 32) / first;
}
}  // namespace

void FrameSoldier(int32_t soldier) {
  if (soldier < 0 || soldier >= kSoldierSlots) return;
  const Soldier& s = BattleState.soldiers[soldier];
  const int64_t z = s.z;
  const int64_t q = RiseOverGround(Camera, z);
  Camera.eyeHeight = Saturate(32 * std::max(z + q + 95, z + 70));
  Camera.backDistance = kFramedBackDistance;
  Camera.horizon = kLowestTilt;
  ProjectedPoint feet = {};
  for (int pass = 0; pass < kFramingPasses; ++pass) {
    ProjectPoint(Camera, {s.x, s.y, s.z}, &feet);
    // Raising the horizon by 1 moves the feet up one row, so one unclamped correction is exact:
    // row 230 at horizon -200 gives -130 and ends the loop.
    const int64_t wanted = static_cast<int64_t>(Camera.horizon) + feet.screenY - kFeetRow;
    Camera.horizon = static_cast<int32_t>(std::clamp<int64_t>(wanted, kLowestTilt, kHighestTilt));
    if (Camera.horizon == wanted) break;
  }
}

void FollowProjectiles(CameraRecord* camera) {
  int64_t sumX = 0, sumY = 0, sumZ = 0;
  int count = 0;
  for (const Projectile& p : BattleState.projectiles) {
    if (!p.active) continue;
    sumX += p.x >> 8;
    sumY += p.y >> 8;
    sumZ += p.z >> 8;
    ++count;
  }
  if (count == 0) return;
  const int64_t meanX = sumX / count, meanY = sumY / count, meanZ = sumZ / count;
  if (meanX <= 0 || meanX >= kFollowLimit || meanY <= 0 || meanY >= kFollowLimit) return;
  camera->lookX = static_cast<int32_t>(meanX);
  camera->lookY = static_cast<int32_t>(meanY);
  // Moves a quarter of the way to the new height on each call: a mean z of 100 takes 7500 to 1675
  // + 5625 = 7300.
  camera->eyeHeight = Saturate(((meanZ * 32 + 3500) >> 2) + ((3 * static_cast<int64_t>(camera->eyeHeight)) >> 2));
  // Repeated calls draw the horizon toward -100, where -75 - 25 leaves it unchanged.
  camera->horizon = Saturate(((3 * static_cast<int64_t>(camera->horizon)) >> 2) - 25);
  camera->backDistance = kFollowBackDistance;
}
