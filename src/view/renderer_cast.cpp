// The landscape cast. Two edge points walk away from the eye along the view's
// left and right edges; at every distance step each ray samples the map on
// the line between them and draws the span its sample rises above the
// previous top, in the colour of the cell sampled before it.
//
// CastLandscapePlain is the cast as the game was written. The cast by
// distance gives the same pixels and depths faster: the distance steps are
// worked out once into a table, neighbouring rays step from one sample to the
// next by one addition, and a ray is dropped as soon as no height the map can
// hold would show on it any more (which changes nothing: it would never draw
// again). Only the rays between the first and the last such ray are visited.
// CastLandscape runs the column cast (view/cast_columns.h) where the
// processor has AVX2, and the cast by distance elsewhere. Each cast gives
// every depth no span reaches kNoDepth.
#include <algorithm>
#include <climits>
#include <cstring>

#include "terrain/angle_tables.h"
#include "terrain/terrain_maps.h"
#include "view/cast_columns.h"
#include "view/renderer.h"

namespace {
constexpr int kMaxRays = kViewSize / 2;
constexpr int64_t kMapEdge = int64_t{130816} * 1024;  // samples beyond this (in 1/1024 world units) are off the map
constexpr int32_t kNoCell = -1;
constexpr int kHighestGround = 255;
// Distance steps up to kLongestFarLimit: 17 of 64, 188 of 128, 49 of 512, 263 of 1024.
constexpr int kMaxSteps = 520;
static_assert(kMaxSteps == kMaxColumnSteps);

constexpr int32_t DistanceStep(int32_t d) { return d < 1000 ? 64 : d < 25000 ? 128 : d < 50000 ? 512 : 1024; }

int32_t CellOf(int64_t x, int64_t y) {
  return static_cast<int32_t>(((x >> 18) & 511) + kMapSize * ((y >> 18) & 511));
}

// The frustum's edge points, 63 world units behind the eye, in 1/1024 world units.
struct Edges {
  int64_t cosL, sinL, cosR, sinR;
  int64_t leftX, leftY, rightX, rightY;
};

Edges StartEdges(const CameraRecord& camera) {
  const int yaw = camera.yaw & 255;
  const int left = (yaw + 241) & 255, right = (yaw + 271) & 255;
  int32_t eyeX = 0, eyeY = 0;
  EyePosition(camera, &eyeX, &eyeY);
  Edges e;
  e.cosL = CosTable[left];
  e.sinL = SinTable[left];
  e.cosR = CosTable[right];
  e.sinR = SinTable[right];
  e.leftX = int64_t{eyeX} * 1024 - 63 * e.cosL;
  e.leftY = int64_t{eyeY} * 1024 - 63 * e.sinL;
  e.rightX = int64_t{eyeX} * 1024 - 63 * e.cosR;
  e.rightY = int64_t{eyeY} * 1024 - 63 * e.sinR;
  return e;
}

void Advance(Edges* e, int32_t step) {
  e->leftX += step * e->cosL;
  e->leftY += step * e->sinL;
  e->rightX += step * e->cosR;
  e->rightY += step * e->sinR;
}

// The distance of every step a cast may take, the same for every camera,
// with what follows from it alone.
struct StepDistances {
  int32_t at[kMaxSteps];     // the distance step k reaches
  int32_t from[kMaxSteps];   // the distance it starts from
  int32_t scale[kMaxSteps];  // ReciprocalTable[at >> 6], as BuildReciprocalTable makes it
  int32_t rise[kMaxSteps];   // how many rows the highest ground stands above height 0 there
};

constexpr StepDistances MakeStepDistances() {
  StepDistances steps = {};
  int32_t d = -63;
  for (int k = 0; k < kMaxSteps; ++k) {
    steps.from[k] = d;
    d += DistanceStep(d);
    steps.at[k] = d;
    const int32_t entry = d >> 6;
    steps.scale[k] = entry == 0 ? 0 : 16777216 / (entry * 64);
    steps.rise[k] = (kHighestGround * steps.scale[k]) >> 9;
  }
  return steps;
}

constexpr StepDistances kStepDistances = MakeStepDistances();

// How many steps a cast within farLimit takes: each whose starting distance lies within it.
int StepCount(int32_t farLimit) {
  const int32_t* from = kStepDistances.from;
  return static_cast<int>(std::upper_bound(from, from + kMaxSteps, farLimit) - from);
}
}  // namespace

void CastLandscapePlain(const CameraRecord& camera, int columnsPerRay, int32_t farLimit, const uint16_t* colourMap,
                        const uint8_t* heightMap) {
  std::fill_n(camera.depthBuffer, kViewPixels, kNoDepth);
  farLimit = std::min(farLimit, kLongestFarLimit);
  const int w = std::clamp(columnsPerRay, 2, 6);
  const int rows = ViewRows(camera);
  const int rays = ViewColumns(camera) / w;
  const int64_t spread = 1024 / rays;
  int bottom[kMaxRays], writeRow[kMaxRays];
  int32_t lastCell[kMaxRays];
  for (int i = 0; i < rays; ++i) {
    bottom[i] = rows;
    writeRow[i] = rows - 1;
    lastCell[i] = kNoCell;
  }
  Edges edges = StartEdges(camera);
  const int64_t eyeTerm = int64_t{camera.eyeHeight} * 1024;
  int32_t d = -63;
  while (d <= farLimit) {
    if (std::none_of(bottom, bottom + rays, [](int b) { return b > 0; })) break;
    const int32_t step = DistanceStep(d);
    Advance(&edges, step);
    d += step;
    const int64_t base = eyeTerm / d - camera.horizon - 120;
    const int64_t scale = ReciprocalTable[d >> 6];
    const int64_t dx = (spread * (edges.rightX - edges.leftX)) >> 10;
    const int64_t dy = (spread * (edges.rightY - edges.leftY)) >> 10;
    for (int i = 0; i < rays; ++i) {
      if (bottom[i] <= 0) continue;
      const int64_t x = edges.leftX + i * dx, y = edges.leftY + i * dy;
      if (x < 0 || y < 0 || x > kMapEdge || y > kMapEdge) {
        if (bottom[i] < rows) bottom[i] = 0;  // it met the map and has left it
        lastCell[i] = kNoCell;
        continue;
      }
      const int32_t cell = CellOf(x, y);
      if (cell == lastCell[i]) continue;
      const int h = heightMap[cell];
      const int64_t t = std::max<int64_t>(base - ((h * scale) >> 9), 0);
      if (t < bottom[i]) {
        if (lastCell[i] == kNoCell) {
          writeRow[i] = static_cast<int>(t);
        } else if (h == 0) {
          writeRow[i] -= bottom[i] - static_cast<int>(t);
        } else {
          const uint16_t colour = colourMap[lastCell[i]];
          for (int n = bottom[i] - static_cast<int>(t); n > 0; --n, --writeRow[i]) {
            for (int c = 0; c < w; ++c) {
              camera.pixels[writeRow[i] * kViewSize + w * i + c] = colour;
              camera.depthBuffer[writeRow[i] * kViewSize + w * i + c] = static_cast<uint32_t>(d);
            }
          }
        }
        bottom[i] = static_cast<int>(t);
      }
      lastCell[i] = cell;
    }
  }
}

namespace {
// One distance step: its distance, the row of height 0, the height scale, and
// where ray i samples (left + i * delta).
struct CastStep {
  int32_t d;
  int32_t base;  // held within +-2^30: beyond that every top lies off the screen either way
  int32_t scale;
  int32_t reach;  // no ground at this step or later can have its top above this row
  int64_t leftX, leftY, deltaX, deltaY;
};

CastStep Steps[kMaxSteps];

int MakeSteps(const CameraRecord& camera, int rays, int32_t farLimit) {
  const int64_t spread = 1024 / rays;
  const int64_t eyeTerm = int64_t{camera.eyeHeight} * 1024;
  // The one division of each step, in 32 bits whenever the eye's term fits (it always does in a battle).
  const bool narrow = eyeTerm >= INT32_MIN && eyeTerm <= INT32_MAX;
  Edges edges = StartEdges(camera);
  const int count = StepCount(farLimit);
  for (int k = 0; k < count; ++k) {
    const int32_t d = kStepDistances.at[k];
    Advance(&edges, d - kStepDistances.from[k]);
    CastStep& s = Steps[k];
    s.d = d;
    const int64_t eyeRow = narrow ? static_cast<int32_t>(eyeTerm) / d : eyeTerm / d;
    s.base = static_cast<int32_t>(std::clamp<int64_t>(eyeRow - camera.horizon - 120, -(1 << 30), 1 << 30));
    s.scale = ReciprocalTable[d >> 6];
    s.leftX = edges.leftX;
    s.leftY = edges.leftY;
    s.deltaX = (spread * (edges.rightX - edges.leftX)) >> 10;
    s.deltaY = (spread * (edges.rightY - edges.leftY)) >> 10;
  }
  int32_t reach = 1 << 30;
  for (int k = count - 1; k >= 0; --k) {
    const int32_t highestTop = std::max(Steps[k].base - ((kHighestGround * Steps[k].scale) >> 9), 0);
    reach = std::min(reach, highestTop);
    Steps[k].reach = reach;
  }
  return count;
}

template <int W>
void PaintSpan(uint16_t* pixels, uint32_t* depths, int fromRow, int rowCount, uint16_t colour, uint32_t d) {
  for (int r = fromRow; r > fromRow - rowCount; --r) {
    for (int c = 0; c < W; ++c) {
      pixels[r * kViewSize + c] = colour;
      depths[r * kViewSize + c] = d;
    }
  }
}

struct RayState {
  int32_t bottom;
  int32_t writeRow;
  int32_t lastCell;
};

template <int W>
void CastRays(const CameraRecord& camera, int stepCount, const uint16_t* colourMap, const uint8_t* heightMap) {
  const int rays = ViewColumns(camera) / W;
  const int rows = ViewRows(camera);
  RayState state[kMaxRays];
  for (int i = 0; i < rays; ++i) state[i] = {rows, rows - 1, kNoCell};
  int first = 0, last = rays - 1;  // the rays still able to draw lie between these
  for (int k = 0; k < stepCount; ++k) {
    const CastStep& s = Steps[k];
    while (first <= last && state[first].bottom <= s.reach) ++first;
    while (last >= first && state[last].bottom <= s.reach) --last;
    if (first > last) return;
    int64_t x = s.leftX + first * s.deltaX, y = s.leftY + first * s.deltaY;
    for (int i = first; i <= last; ++i, x += s.deltaX, y += s.deltaY) {
      RayState& r = state[i];
      if (r.bottom <= s.reach) continue;
      if (static_cast<uint64_t>(x) > static_cast<uint64_t>(kMapEdge) ||
          static_cast<uint64_t>(y) > static_cast<uint64_t>(kMapEdge)) {
        if (r.bottom < rows) r.bottom = 0;
        r.lastCell = kNoCell;
        continue;
      }
      const int32_t cell = CellOf(x, y);
      const int h = heightMap[cell];
      const int32_t top = s.base - ((h * s.scale) >> 9);
      // One test for "rises above the last top" and "a new cell": both are
      // rarely true, and a same-cell sample changes nothing else.
      if ((top < r.bottom) & (cell != r.lastCell)) {
        const int t = std::max(top, 0);
        if (r.lastCell == kNoCell) {
          r.writeRow = t;
        } else if (h == 0) {
          r.writeRow -= r.bottom - t;
        } else {
          PaintSpan<W>(camera.pixels + W * i, camera.depthBuffer + W * i, r.writeRow, r.bottom - t,
                       colourMap[r.lastCell], static_cast<uint32_t>(s.d));
          r.writeRow -= r.bottom - t;
        }
        r.bottom = t;
      }
      r.lastCell = cell;
    }
  }
}

// The steps in 32 bits (but their reach) for the cast ray by ray, worked out
// as MakeSteps does; false when some sample of some ray lies beyond 32 bits
// (an eye millions of world units off the map).
bool PlaceColumnSteps(const CameraRecord& camera, int rays, int32_t farLimit, ColumnSteps* columns) {
  const int64_t spread = 1024 / rays;
  const int64_t eyeTerm = int64_t{camera.eyeHeight} * 1024;
  const bool narrow = eyeTerm >= INT32_MIN && eyeTerm <= INT32_MAX;
  auto fits = [](int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; };
  Edges edges = StartEdges(camera);
  const int count = StepCount(farLimit);
  for (int k = 0; k < count; ++k) {
    const int32_t d = kStepDistances.at[k];
    Advance(&edges, d - kStepDistances.from[k]);
    const int64_t deltaX = (spread * (edges.rightX - edges.leftX)) >> 10;
    const int64_t deltaY = (spread * (edges.rightY - edges.leftY)) >> 10;
    // Samples lie on a line: when both ends fit, every one between does.
    if (!fits(edges.leftX) || !fits(edges.leftY) || !fits(edges.leftX + (rays - 1) * deltaX) ||
        !fits(edges.leftY + (rays - 1) * deltaY)) {
      return false;
    }
    // In double the quotient of two 32-bit integers truncates to the integer one.
    const int64_t eyeRow = narrow ? static_cast<int64_t>(static_cast<double>(eyeTerm) / d) : eyeTerm / d;
    columns->d[k] = d;
    columns->base[k] = static_cast<int32_t>(std::clamp<int64_t>(eyeRow - camera.horizon - 120, -(1 << 30), 1 << 30));
    columns->scale[k] = ReciprocalTable[d >> 6];
    columns->leftX[k] = static_cast<int32_t>(edges.leftX);
    columns->leftY[k] = static_cast<int32_t>(edges.leftY);
    // 32-bit products may wrap on the way: the samples themselves come out exact.
    columns->deltaX[k] = static_cast<int32_t>(static_cast<uint64_t>(deltaX));
    columns->deltaY[k] = static_cast<int32_t>(static_cast<uint64_t>(deltaY));
  }
  columns->count = count;
  return true;
}

// PlaceColumnSteps with the vector unit, for an eye's term within 32 bits.
bool PlaceColumnStepsVector(const CameraRecord& camera, int rays, int32_t farLimit, ColumnSteps* columns) {
  const int count = StepCount(farLimit);
  std::copy_n(kStepDistances.at, count, columns->d);
  std::copy_n(kStepDistances.scale, count, columns->scale);
  columns->count = count;
  const Edges e = StartEdges(camera);
  const CastEdges edges = {e.leftX,
                           e.leftY,
                           e.rightX,
                           e.rightY,
                           static_cast<int32_t>(e.cosL),
                           static_cast<int32_t>(e.sinL),
                           static_cast<int32_t>(e.cosR),
                           static_cast<int32_t>(e.sinR)};
  return PlaceSteps(edges, rays, static_cast<int32_t>(int64_t{camera.eyeHeight} * 1024), camera.horizon, columns);
}

// The steps in 32 bits for the cast ray by ray, and how high their ground
// may reach; false as PlaceColumnSteps.
bool MakeColumnSteps(const CameraRecord& camera, int rays, int32_t farLimit, ColumnSteps* columns) {
  const int64_t eyeTerm = int64_t{camera.eyeHeight} * 1024;
  const bool vector = eyeTerm >= INT32_MIN && eyeTerm <= INT32_MAX;
  if (!(vector ? PlaceColumnStepsVector : PlaceColumnSteps)(camera, rays, farLimit, columns)) return false;
  const int count = columns->count;
  int32_t reach = 1 << 30;
  for (int k = count - 1; k >= 0; --k) {
    reach = std::min(reach, std::max(columns->base[k] - kStepDistances.rise[k], 0));
    columns->reach[k] = reach;
  }
  const int padded = (count + kColumnBlock - 1) / kColumnBlock * kColumnBlock;
  for (int k = count; k < padded; ++k) {
    columns->leftX[k] = columns->leftY[k] = columns->deltaX[k] = columns->deltaY[k] = 0;
    columns->base[k] = 1 << 30;
    columns->scale[k] = 0;
    columns->d[k] = 0;
    columns->reach[k] = 1 << 30;
  }
  return true;
}

ColumnSteps TheColumnSteps;

template <int W>
void CastByDistance(const CameraRecord& camera, int32_t farLimit, const uint16_t* colourMap, const uint8_t* heightMap) {
  std::fill_n(camera.depthBuffer, kViewPixels, kNoDepth);
  CastRays<W>(camera, MakeSteps(camera, ViewColumns(camera) / W, farLimit), colourMap, heightMap);
}

// kNoDepth wherever the column cast writes no depth: right of the rays and
// below the rows it casts.
void ClearBesideColumns(const CameraRecord& camera, int castColumns) {
  const int rows = ViewRows(camera);
  const int rest = kViewSize - castColumns;  // even: the rays' widths and the view's are
  const uint64_t none = uint64_t{kNoDepth} << 32 | kNoDepth;
  for (int r = 0; r < rows && rest > 0; ++r) {
    uint32_t* beside = camera.depthBuffer + r * kViewSize + castColumns;
    if (rest <= 4) {
      // The widest rays leave two columns of a whole view: stored as they
      // stand, since the compiler makes a fill of any length a call, which
      // costs more than the filling.
      std::memcpy(beside, &none, sizeof none);
      if (rest > 2) std::memcpy(beside + 2, &none, sizeof none);
    } else {
      std::fill_n(beside, rest, kNoDepth);
    }
  }
  std::fill(camera.depthBuffer + rows * kViewSize, camera.depthBuffer + kViewPixels, kNoDepth);
}

template <int W>
void CastFast(const CameraRecord& camera, int32_t farLimit, const uint16_t* colourMap, const uint8_t* heightMap) {
  const int rays = ViewColumns(camera) / W;
  if (ColumnCastLanes() > 0 && MakeColumnSteps(camera, rays, farLimit, &TheColumnSteps)) {
    ClearBesideColumns(camera, rays * W);
    CastColumns(camera, W, TheColumnSteps, colourMap, heightMap);
  } else {
    CastByDistance<W>(camera, farLimit, colourMap, heightMap);
  }
}

using FastCast = void (*)(const CameraRecord&, int32_t, const uint16_t*, const uint8_t*);

// The cast for 2, 4 or 6 columns per ray, or null for any other width.
FastCast CastFor(int columnsPerRay, FastCast two, FastCast four, FastCast six) {
  return columnsPerRay == 2 ? two : columnsPerRay == 4 ? four : columnsPerRay == 6 ? six : nullptr;
}

void CastWith(FastCast cast, const CameraRecord& camera, int columnsPerRay, int32_t farLimit,
              const uint16_t* colourMap, const uint8_t* heightMap) {
  farLimit = std::min(farLimit, kLongestFarLimit);
  if (cast) {
    cast(camera, farLimit, colourMap, heightMap);
  } else {
    CastLandscapePlain(camera, columnsPerRay, farLimit, colourMap, heightMap);
  }
}
}  // namespace

void CastLandscape(const CameraRecord& camera, int columnsPerRay, int32_t farLimit, const uint16_t* colourMap,
                   const uint8_t* heightMap) {
  CastWith(CastFor(columnsPerRay, CastFast<2>, CastFast<4>, CastFast<6>), camera, columnsPerRay, farLimit, colourMap,
           heightMap);
}

void CastLandscapeByDistance(const CameraRecord& camera, int columnsPerRay, int32_t farLimit,
                             const uint16_t* colourMap, const uint8_t* heightMap) {
  CastWith(CastFor(columnsPerRay, CastByDistance<2>, CastByDistance<4>, CastByDistance<6>), camera, columnsPerRay,
           farLimit, colourMap, heightMap);
}
