#include "view/cast_columns.h"

#include <cstring>

#include "terrain/terrain_maps.h"
#include "view/renderer.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define DRAVLENS_COLUMN_CAST 1
#include <immintrin.h>
#define VECTOR_CODE __attribute__((target("avx2")))
#endif

#ifdef DRAVLENS_COLUMN_CAST

bool ColumnCastAvailable() { return __builtin_cpu_supports("avx2"); }

// Everything below runs only after ColumnCastAvailable(); it calls no inline
// function of any header, so no AVX2 copy of one can stand in for the plain
// copy other files use.
namespace {
constexpr int32_t kNoCell = -1;
constexpr uint32_t kMapEdge = 130816u * 1024u;  // samples beyond this (in 1/1024 world units) are off the map

// One row of a ray's columns in one colour and depth: the fewest stores the
// width allows.
template <int W>
VECTOR_CODE inline void StoreRow(uint16_t* pixels, uint32_t* depths, uint64_t colours, uint64_t ds) {
  std::memcpy(pixels, &colours, W == 2 ? 4 : 8);
  if (W == 6) std::memcpy(pixels + 4, &colours, 4);
  for (int c = 0; c < W; c += 2) std::memcpy(depths + c, &ds, 8);
}

// Where a ray stands: the lowest row it drew so far (its bottom), the row it
// writes next, and the cell of its last sample.
struct Ray {
  int32_t bottom;
  int32_t writeRow;
  int32_t lastCell;
};

// What one ray needs besides its own state.
struct Column {
  uint16_t* pixels;  // its first column, row 0
  uint32_t* depths;
  const uint16_t* colourMap;
  int rows;
};

// The ray's sample rose above its bottom to row t at distance d: the span
// between is drawn in the colour of the cell sampled before, unless this
// sample is sea (left empty) or the first on the map (it only marks the row).
template <int W>
VECTOR_CODE inline void Rise(const Column& column, Ray* ray, int32_t t, int32_t previousCell, int32_t h, int32_t d) {
  if (previousCell == kNoCell) {
    ray->writeRow = t;
  } else {
    if (h != 0) {
      const uint64_t colours = uint64_t{column.colourMap[previousCell]} * 0x0001000100010001u;
      const uint64_t ds = uint64_t{static_cast<uint32_t>(d)} * 0x0000000100000001u;
      uint16_t* pixels = column.pixels + ray->writeRow * kViewSize;
      uint32_t* depths = column.depths + ray->writeRow * kViewSize;
      for (int n = ray->bottom - t; n > 0; --n, pixels -= kViewSize, depths -= kViewSize) {
        StoreRow<W>(pixels, depths, colours, ds);
      }
    }
    ray->writeRow -= ray->bottom - t;
  }
  ray->bottom = t;
}

// One block of eight steps as lanes: the top each sample would draw to
// (clamped at row 0), its cell (kNoCell off the map), the cell before it, and
// its height.
struct alignas(32) BlockLanes {
  int32_t top[kColumnBlock];
  int32_t cell[kColumnBlock];
  int32_t previous[kColumnBlock];
  int32_t height[kColumnBlock];
};

// The block one sample at a time, exactly as the cast by distance takes it;
// for blocks where the ray leaves the map. Returns whether the ray goes on.
template <int W>
VECTOR_CODE bool TakeBlockInTurn(const Column& column, const ColumnSteps& steps, int k0, const BlockLanes& lanes,
                                 Ray* ray) {
  for (int j = 0; j < kColumnBlock && k0 + j < steps.count; ++j) {
    const int32_t cell = lanes.cell[j];
    if (cell == kNoCell) {
      if (ray->bottom < column.rows) return false;  // it met the map and has left it
      ray->lastCell = kNoCell;
      continue;
    }
    if (cell == ray->lastCell) continue;
    if (lanes.top[j] < ray->bottom) Rise<W>(column, ray, lanes.top[j], ray->lastCell, lanes.height[j], steps.d[k0 + j]);
    ray->lastCell = cell;
  }
  return true;
}

// Lane k takes lane k - 1 (lane 0 keeps its own).
VECTOR_CODE inline __m256i FromLaneBefore(__m256i v, int by) {
  const __m256i index = by == 1   ? _mm256_setr_epi32(0, 0, 1, 2, 3, 4, 5, 6)
                        : by == 2 ? _mm256_setr_epi32(0, 0, 0, 1, 2, 3, 4, 5)
                                  : _mm256_setr_epi32(0, 0, 0, 0, 0, 1, 2, 3);
  return _mm256_permutevar8x32_epi32(v, index);
}

VECTOR_CODE inline __m256i Load(const int32_t* p) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(p)); }

// The heights of eight cells, read as the aligned 32-bit words that hold
// them, so that no read passes the map's last cell.
VECTOR_CODE inline __m256i HeightsOf(const uint8_t* heightMap, __m256i cell) {
  const __m256i three = _mm256_set1_epi32(3);
  const __m256i words =
      _mm256_i32gather_epi32(reinterpret_cast<const int*>(heightMap), _mm256_andnot_si256(three, cell), 1);
  const __m256i shift = _mm256_slli_epi32(_mm256_and_si256(cell, three), 3);
  return _mm256_and_si256(_mm256_srlv_epi32(words, shift), _mm256_set1_epi32(255));
}

// Steps k0 ... k0 + 7 of ray i. Fills `lanes` and returns the mask of the
// steps where the ray rises above its bottom, or -1 when the block has to be
// taken in turn (the ray leaves the map in it).
VECTOR_CODE int SampleBlock(const ColumnSteps& steps, const uint8_t* heightMap, int k0, int i, const Ray& ray, int rows,
                            BlockLanes* lanes) {
  const __m256i ray32 = _mm256_set1_epi32(i);
  const __m256i x = _mm256_add_epi32(Load(steps.leftX + k0), _mm256_mullo_epi32(ray32, Load(steps.deltaX + k0)));
  const __m256i y = _mm256_add_epi32(Load(steps.leftY + k0), _mm256_mullo_epi32(ray32, Load(steps.deltaY + k0)));
  const __m256i farther = _mm256_max_epu32(x, y);
  const __m256i onMap = _mm256_cmpeq_epi32(_mm256_min_epu32(farther, _mm256_set1_epi32(kMapEdge)), farther);
  const __m256i cellOnMap =
      _mm256_and_si256(_mm256_add_epi32(_mm256_srli_epi32(x, 18), _mm256_slli_epi32(_mm256_srli_epi32(y, 18), 9)), onMap);
  const __m256i h = HeightsOf(heightMap, cellOnMap);
  const __m256i scaled = _mm256_srai_epi32(_mm256_mullo_epi32(h, Load(steps.scale + k0)), 9);
  const __m256i top = _mm256_max_epi32(_mm256_sub_epi32(Load(steps.base + k0), scaled), _mm256_setzero_si256());
  const __m256i cell = _mm256_or_si256(cellOnMap, _mm256_xor_si256(onMap, _mm256_set1_epi32(-1)));
  const __m256i previous = _mm256_blend_epi32(FromLaneBefore(cell, 1), _mm256_set1_epi32(ray.lastCell), 1);
  const __m256i fresh = _mm256_andnot_si256(_mm256_cmpeq_epi32(cell, previous), onMap);
  // A sample can rise only on a new cell; its top joins the running lowest.
  const __m256i candidate = _mm256_blendv_epi8(_mm256_set1_epi32(INT32_MAX), top, fresh);
  __m256i lowest = _mm256_min_epi32(candidate, FromLaneBefore(candidate, 1));
  lowest = _mm256_min_epi32(lowest, FromLaneBefore(lowest, 2));
  lowest = _mm256_min_epi32(lowest, FromLaneBefore(lowest, 4));
  const __m256i bottom = _mm256_set1_epi32(ray.bottom);
  const __m256i before = _mm256_blend_epi32(FromLaneBefore(_mm256_min_epi32(lowest, bottom), 1), bottom, 1);
  const int rises = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(before, candidate)));
  const int offMap = ~_mm256_movemask_ps(_mm256_castsi256_ps(onMap)) & 0xFF;
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes->cell), cell);
  if (offMap != 0 && (ray.bottom < rows || rises != 0)) {
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes->top), top);
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes->height), h);
    return -1;
  }
  if (rises != 0) {
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes->top), top);
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes->previous), previous);
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes->height), h);
  }
  return rises;
}

template <int W>
VECTOR_CODE void CastRay(const Column& column, const ColumnSteps& steps, const uint8_t* heightMap, int i) {
  Ray ray = {column.rows, column.rows - 1, kNoCell};
  BlockLanes lanes;
  for (int k0 = 0; k0 < steps.count; k0 += kColumnBlock) {
    if (ray.bottom <= steps.reach[k0]) return;  // nothing the map holds would show on it any more
    const int rises = SampleBlock(steps, heightMap, k0, i, ray, column.rows, &lanes);
    if (rises < 0) {
      if (!TakeBlockInTurn<W>(column, steps, k0, lanes, &ray)) return;
      continue;
    }
    for (int left = rises; left != 0; left &= left - 1) {
      const int j = __builtin_ctz(left);
      Rise<W>(column, &ray, lanes.top[j], lanes.previous[j], lanes.height[j], steps.d[k0 + j]);
    }
    ray.lastCell = lanes.cell[kColumnBlock - 1];
  }
}

template <int W>
VECTOR_CODE void CastAllRays(const CameraRecord& camera, const ColumnSteps& steps, const uint16_t* colourMap,
                             const uint8_t* heightMap) {
  const int rays = ViewColumns(camera) / W;
  for (int i = 0; i < rays; ++i) {
    const Column column = {camera.pixels + W * i, camera.depthBuffer + W * i, colourMap, ViewRows(camera)};
    CastRay<W>(column, steps, heightMap, i);
  }
}
}  // namespace

VECTOR_CODE void CastColumns(const CameraRecord& camera, int columnsPerRay, const ColumnSteps& steps,
                             const uint16_t* colourMap, const uint8_t* heightMap) {
  if (columnsPerRay == 2) CastAllRays<2>(camera, steps, colourMap, heightMap);
  if (columnsPerRay == 4) CastAllRays<4>(camera, steps, colourMap, heightMap);
  if (columnsPerRay == 6) CastAllRays<6>(camera, steps, colourMap, heightMap);
}

#else

bool ColumnCastAvailable() { return false; }

void CastColumns(const CameraRecord&, int, const ColumnSteps&, const uint16_t*, const uint8_t*) {}

#endif
