/*
 * Draws the 3D view in layers: sky, landscape, then sea in the pixels still empty. Sky and
 * landscape are costly and depend on the camera, so RenderView keeps their pixels and depths in
 * ViewCache and DepthCache and redoes them only when the camera moved or viewDirty is set. The sea
 * drifts with each rendered frame, so it is drawn anew over either the fresh or the restored
 * picture and must stay out of the cache.
 */
#include "view/renderer.h"

#include <algorithm>
#include <cstring>

#include "core/settings.h"
#include "terrain/angle_tables.h"
#include "terrain/landscape_images.h"
#include "terrain/terrain_maps.h"

uint16_t* ViewCache = nullptr;
uint32_t* DepthCache = nullptr;
uint32_t* DepthBuffer = nullptr;
int32_t ReciprocalTable[kReciprocalEntries];
CameraRecord lastCamera = {};
int32_t seaDriftX = 0;
int32_t seaDriftY = 0;

namespace {
constexpr int kLeastColumns = 6;    // one ray of the lowest detail
constexpr int32_t kSeaDriftStepX = 102;
constexpr int32_t kSeaDriftStepY = 174;
constexpr int kSkyPairs = kViewSize / 2;

// The sea works in the phone's 32-bit registers: sums and products wrap,
// shifts right are arithmetic. Only the bits the texture masks pick matter.
uint32_t Wrapped(int64_t value) { return static_cast<uint32_t>(value); }
int32_t ShiftRight(uint32_t value, int bits) { return static_cast<int32_t>(value) >> bits; }

// Detail, view range and view size are not compared; a change to one of them alone redraws nothing
// until viewDirty is set.
int CameraMoved(const CameraRecord& a, const CameraRecord& b) {
  return a.lookX != b.lookX || a.lookY != b.lookY || a.eyeHeight != b.eyeHeight || a.backDistance != b.backDistance ||
         a.yaw != b.yaw || a.horizon != b.horizon;
}

// Copies the bytes because a pixel pointer need not be aligned for a 32-bit read.
uint32_t PairAt(const uint16_t* pixels) {
  uint32_t pair;
  std::memcpy(&pair, pixels, sizeof pair);
  return pair;
}
}  // namespace

void BuildReciprocalTable() {
  ReciprocalTable[0] = 0;
  // Equals 262144 / i, so DrawSea gets a distance by multiplying: entry 64 is 4096, and eye height
  // 100 gives 100 * 4096 >> 8 = 1600. Entry 0 is set apart to avoid dividing by zero.
  for (int i = 1; i < kReciprocalEntries; ++i) ReciprocalTable[i] = 16777216 / (i * 64);
}

void ResetRenderer() {
  lastCamera = {};
  // Needed besides the cleared camera, since a new camera of all zeros would otherwise count as
  // unmoved.
  viewDirty = 1;
  seaDriftX = 0;
  seaDriftY = 0;
}

// The lower bound also keeps the pair count in DrawSea at 3 or more, so its division by it cannot
// fail.
int ViewColumns(const CameraRecord& camera) { return std::clamp(camera.viewWidth, kLeastColumns, kViewSize); }
int ViewRows(const CameraRecord& camera) { return std::clamp(camera.viewHeight, kLeastColumns, kViewSize); }

// Higher detail means narrower rays: 19 gives 6 columns, 20 gives 4 and 50 gives 2.
int ColumnsPerRay(int32_t detail) { return detail < 20 ? 6 : detail < 50 ? 4 : 2; }

int32_t FarLimit(int32_t viewRange) {
  // Worked out in 64 bits so that an extreme setting is clamped and not wrapped; a range of -11
  // gives -20000 and ends as 0.
  const int64_t far = 25000 * static_cast<int64_t>(viewRange) + 255000;
  return static_cast<int32_t>(std::clamp<int64_t>(far, 0, kLongestFarLimit));
}

void DrawSky(const CameraRecord& camera, const uint16_t* skyImage) {
  // With horizon -200 this is row 80: it shows the image's bottom row, and the sky runs upwards
  // from there. A negative row means the horizon lies above the screen.
  const int64_t horizonRow = -120 - static_cast<int64_t>(camera.horizon);
  if (horizonRow < 0) return;
  // Screen row horizonRow - j shows image row 127 - j; rows past either
  // picture's edge (a tilt the game never uses) are left out.
  const int64_t firstJ = std::max<int64_t>(0, horizonRow - (kViewSize - 1));
  const int64_t lastJ = std::min<int64_t>(horizonRow, kSkyHeight - 1);
  const int start = 8 * (camera.yaw & 31);  // the panorama repeats every 32 angle steps
  // Columns left before the image's right edge; the second copy goes on from column 0 of the same
  // image row. Yaw 35 starts at column 24.
  const int beforeWrap = std::min(kSkyWidth - start, 2 * kSkyPairs);
  for (int64_t j = firstJ; j <= lastJ; ++j) {
    uint16_t* row = camera.pixels + (horizonRow - j) * kViewSize;
    const uint16_t* image = skyImage + (kSkyHeight - 1 - j) * kSkyWidth;
    std::memcpy(row, image + start, beforeWrap * sizeof(uint16_t));
    std::memcpy(row + beforeWrap, image, (2 * kSkyPairs - beforeWrap) * sizeof(uint16_t));
  }
}

void DrawSea(const CameraRecord& camera, const uint16_t* texture) {
  seaDriftX = static_cast<int32_t>(Wrapped(static_cast<int64_t>(seaDriftX) + kSeaDriftStepX));
  seaDriftY = static_cast<int32_t>(Wrapped(static_cast<int64_t>(seaDriftY) + kSeaDriftStepY));
  const int yaw = camera.yaw & 255;
  const uint32_t back4 = Wrapped(camera.backDistance) * 4u;
  const uint32_t bx = Wrapped(ShiftRight(back4 * Wrapped(CosTable[yaw]), 10));
  const uint32_t by = Wrapped(ShiftRight(back4 * Wrapped(SinTable[yaw]), 10));
  // The point behind the look point where the eye stands, moved by the drift, in 1/1024 units.
  const uint32_t a0 = (Wrapped(camera.lookX) - bx + Wrapped(seaDriftX)) * 1024u;
  const uint32_t b0 = (Wrapped(camera.lookY) - by + Wrapped(seaDriftY)) * 1024u;
  // The view's edges lie 15 angle steps either side of the yaw; 241 is -15 modulo 256.
  const int left = (yaw + 241) & 255, right = (yaw + 271) & 255;
  const uint32_t cosL = Wrapped(CosTable[left]), sinL = Wrapped(SinTable[left]);
  const uint32_t cosR = Wrapped(CosTable[right]), sinR = Wrapped(SinTable[right]);
  const int pairs = ViewColumns(camera) / 2;
  // The share of the row's width that one pair covers, in 1/256: 64 pairs give 4.
  const uint32_t f = static_cast<uint32_t>(256 / pairs);
  for (int n = ViewRows(camera) - 1; n >= 0; --n) {
    // Rows below the horizon row that DrawSky uses. It falls as n does, so the first row at or
    // above the horizon ends the loop.
    const int64_t k = n + static_cast<int64_t>(camera.horizon) + 120;
    if (k <= 0) break;  // the horizon row and everything above belong to the sky
    if (k >= kReciprocalEntries) continue;  // only a tilt the game never uses gets here
    const uint32_t t = Wrapped(ShiftRight(Wrapped(camera.eyeHeight) * Wrapped(ReciprocalTable[k]), 8));
    uint32_t a = a0 + cosL * t, b = b0 + sinL * t;
    const uint32_t da = Wrapped(ShiftRight((cosR * t - cosL * t) * f, 8));
    const uint32_t db = Wrapped(ShiftRight((sinR * t - sinL * t) * f, 8));
    uint16_t* row = camera.pixels + n * kViewSize;
    for (int p = 0; p < pairs; ++p, a += da, b += db) {
      // Only a pair with both pixels still 0xFFFF is sea. The loop header advances a and b, so
      // skipped pairs keep the texture in place.
      if (PairAt(row + 2 * p) != 0xFFFFFFFFu) continue;
      // The texture is 64 pairs wide and 128 rows high, and the masks repeat it endlessly.
      const int index = (ShiftRight(b, 18) & 127) * 64 + (ShiftRight(a, 19) & 63);
      row[2 * p] = texture[2 * index];
      row[2 * p + 1] = texture[2 * index + 1];
    }
  }
}

void RenderView() {
  CameraRecord& camera = Camera;
  if (!camera.pixels || !camera.depthBuffer || !ViewCache || !DepthCache || !HeightMap || !ColourMap || !SkyImage ||
      !WaterTexture) {
    return;
  }
  if (CameraMoved(camera, lastCamera)) viewDirty = 1;
  if (viewDirty) {
    // Marks every pixel as empty first, so that DrawSea can tell what sky and landscape left open.
    std::fill_n(camera.pixels, kViewPixels, kEmptyPixel);
    DrawSky(camera, SkyImage);
    CastLandscape(camera, ColumnsPerRay(GameSettings.detail), FarLimit(GameSettings.viewRange), ColourMap, HeightMap);
    // Must come before DrawSea: a cached sea would leave no empty pixels for the next frame's
    // waves.
    std::memcpy(ViewCache, camera.pixels, kViewPixels * sizeof(uint16_t));
    std::memcpy(DepthCache, camera.depthBuffer, kViewPixels * sizeof(uint32_t));
    DrawSea(camera, WaterTexture);
    viewDirty = 0;
  } else {
    std::memcpy(camera.pixels, ViewCache, kViewPixels * sizeof(uint16_t));
    std::memcpy(camera.depthBuffer, DepthCache, kViewPixels * sizeof(uint32_t));
    DrawSea(camera, WaterTexture);
  }
  lastCamera = camera;
}
