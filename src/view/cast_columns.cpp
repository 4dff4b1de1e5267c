// The column cast over all rays: which lanes the processor has, and the
// groups of rays walked (cast_columns_walk.cpp), drawn into their own columns
// (cast_columns_draw.h) and put into the view (cast_columns_put.h), over the
// steps placed by cast_columns_place.cpp.
#include "view/cast_columns.h"

#include <cstdint>

#include "view/cast_columns_draw.h"
#include "view/cast_columns_internal.h"
#include "view/cast_columns_put.h"

#ifdef DRAVLENS_COLUMN_CAST

namespace {
int LaneLimit = 16;

int LanesOfProcessor() {
  const bool wide = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                    __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512bw");
  return wide ? 16 : __builtin_cpu_supports("avx2") ? 8 : 0;
}
}  // namespace

int ColumnCastLanes() { return LanesOfProcessor() < LaneLimit ? LanesOfProcessor() : LaneLimit; }

void LimitColumnCast(int lanes) { LaneLimit = lanes; }

using namespace ColumnCast;

namespace {
// Draws rays first ... first + count - 1 (at most eight) from `record` over
// `taken` steps, and gives the rows above what they drew no depth. The first
// `drawn` of them are the last ones the group before drew: their columns,
// and in `highest` the highest row each drew, are taken over from it.
template <int W, bool kWide>
VECTOR_CODE void PutRays(const CameraRecord& camera, const ColumnSteps& steps, const uint16_t* colourMap,
                         const GroupRecord& record, int first, int count, int taken, int drawn, OwnColumn* columns,
                         int highest[kLanes]) {
  const int rows = ViewRows(camera);
  int from = rows;
  for (int l = 0; l < kLanes; ++l) {
    if (l < drawn) {
      columns[l] = columns[l + kLanes - drawn];
      highest[l] = highest[l + kLanes - drawn];
    } else {
      ClearColumn(&columns[l]);
      if (l >= count) continue;
      highest[l] = (kWide ? DrawWideLane : DrawLane)(steps, colourMap, record, l, taken, rows, &columns[l]);
      Store(columns[l].depth + highest[l] + kSpill - kLanes, _mm256_set1_epi32(-1));  // wipe what spilt above
    }
    from = highest[l] < from ? highest[l] : from;
  }
  uint16_t* pixels = camera.pixels + W * first;
  uint32_t* depths = camera.depthBuffer + W * first;
  if (rows < kLanes) {
    for (int r = 0; r < from; ++r) {
      for (int c = 0; c < W * count; ++c) depths[r * kViewSize + c] = kNoDepth;
    }
    for (int l = 0; l < count; ++l) PutColumn<W>(columns[l], from, rows, pixels + W * l, depths + W * l);
  } else if (kWide) {
    PutWideGroup<W>(columns, count, from, rows, pixels, depths);
  } else if (count == kLanes) {
    PutGroup<W, false>(columns, count, from, rows, pixels, depths);
  } else {
    PutGroup<W, true>(columns, count, from, rows, pixels, depths);
  }
}

// The cast in groups of G rays (8, or 16 with AVX-512).
template <int W, int G>
VECTOR_CODE void CastAllRays(const CameraRecord& camera, const ColumnSteps& steps, const uint16_t* colourMap,
                             const uint8_t* heightMap) {
  const int rays = ViewColumns(camera) / W;
  const int rows = ViewRows(camera);
  OwnColumn columns[kLanes];
  int highest[kLanes];
  ForgetBlockHeights();
  for (int next = 0; next < rays; next += G) {
    // AVX2 would put a group of fewer than eight rays with masked stores,
    // which cost more than walking rays again: the last group takes the last
    // eight, and puts again what the group before put for the ones it shares
    // (their columns as that group drew them).
    const int g = G == 8 && rays - next < G && rays >= G ? rays - G : next;
    const int count = rays - g < G ? rays - g : G;
    const int taken =
        G == 16 ? TakeWideSteps(steps, heightMap, g, count, rows) : TakeSteps(steps, heightMap, g, count, rows);
    for (int half = 0; half * kLanes < count; ++half) {
      const int n = count - half * kLanes < kLanes ? count - half * kLanes : kLanes;
      PutRays<W, G == 16>(camera, steps, colourMap, Records[half], g + half * kLanes, n, taken, next - g, columns,
                          highest);
    }
  }
}
}  // namespace

VECTOR_CODE void CastColumns(const CameraRecord& camera, int columnsPerRay, const ColumnSteps& steps,
                             const uint16_t* colourMap, const uint8_t* heightMap) {
  using Cast = void (*)(const CameraRecord&, const ColumnSteps&, const uint16_t*, const uint8_t*);
  const bool wide = ColumnCastLanes() == 16;
  const Cast cast = columnsPerRay == 2   ? (wide ? CastAllRays<2, 16> : CastAllRays<2, 8>)
                    : columnsPerRay == 4 ? (wide ? CastAllRays<4, 16> : CastAllRays<4, 8>)
                                         : (wide ? CastAllRays<6, 16> : CastAllRays<6, 8>);
  cast(camera, steps, colourMap, heightMap);
}

#else

int ColumnCastLanes() { return 0; }

void LimitColumnCast(int) {}

void CastColumns(const CameraRecord&, int, const ColumnSteps&, const uint16_t*, const uint8_t*) {}

#endif
