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
constexpr int kLanes = 8;
constexpr int kSpill = 8;  // rows a span is drawn with at once; the column holds as many below row 0

// A ray's own column: row r at r + kSpill. A depth of kNoDepth leaves the
// view's pixel as it was (sea, or nothing drawn yet).
struct alignas(32) OwnColumn {
  uint32_t colour[kSpill + kViewSize];
  uint32_t depth[kSpill + kViewSize];
};

// Where a ray stands: the lowest row it drew so far (its bottom), the row it
// writes next, and the cell of its last sample.
struct Ray {
  int32_t bottom;
  int32_t writeRow;
  int32_t lastCell;
};

// One block of steps as lanes: the top each sample draws to (clamped at row
// 0) where it is on a new cell of the map, else INT32_MAX; its cell
// (kNoCell off the map), after the cell before the block; its height.
struct alignas(32) BlockLanes {
  int32_t top[kColumnBlock];
  int32_t cells[kLanes + kColumnBlock];  // step k at kLanes + k, the cell before the block just before it
  int32_t height[kColumnBlock];
  uint32_t offMap;  // a bit for each step off the map
  int32_t* cell() { return cells + kLanes; }
  const int32_t* cell() const { return cells + kLanes; }
};

VECTOR_CODE inline __m256i Load(const int32_t* p) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(p)); }
VECTOR_CODE inline void Store(void* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// The span between the ray's bottom and row t: the colour of the cell
// sampled before (or, on sea, nothing), eight rows at a time downward from
// writeRow, spilling over the rows above.
VECTOR_CODE inline void Rise(OwnColumn* column, int32_t previousColour, Ray* ray, int32_t t, int32_t previousCell,
                             int32_t h, int32_t d) {
  if (previousCell == kNoCell) {
    ray->writeRow = t;  // the first sample on the map only marks the row
  } else {
    const int rows = ray->bottom - t;
    const __m256i colour = _mm256_set1_epi32(previousColour);
    const __m256i depth = _mm256_set1_epi32(h != 0 ? d : static_cast<int32_t>(kNoDepth));
    int row = ray->writeRow + kSpill - (kLanes - 1);
    Store(column->colour + row, colour);
    Store(column->depth + row, depth);
    for (int n = kLanes; n < rows; n += kLanes) {
      row -= kLanes;
      Store(column->colour + row, colour);
      Store(column->depth + row, depth);
    }
    ray->writeRow -= rows;
  }
  ray->bottom = t;
}

// The block one sample at a time, exactly as the cast by distance takes it;
// for blocks where the ray leaves the map. Returns whether the ray goes on.
VECTOR_CODE bool TakeBlockInTurn(OwnColumn* column, const uint16_t* colourMap, const ColumnSteps& steps, int k0,
                                 const BlockLanes& lanes, int rows, Ray* ray) {
  for (int j = 0; j < kColumnBlock && k0 + j < steps.count; ++j) {
    const int32_t cell = lanes.cell()[j];
    if (cell == kNoCell) {
      if (ray->bottom < rows) return false;  // it met the map and has left it
      ray->lastCell = kNoCell;
      continue;
    }
    if (cell == ray->lastCell) continue;
    if (lanes.top[j] < ray->bottom) {
      const int32_t colour = ray->lastCell == kNoCell ? 0 : colourMap[ray->lastCell];
      Rise(column, colour, ray, lanes.top[j], ray->lastCell, lanes.height[j], steps.d[k0 + j]);
    }
    ray->lastCell = cell;
  }
  return true;
}

// Lane k takes lane k - by (lanes below by keep lane 0).
VECTOR_CODE inline __m256i FromLaneBefore(__m256i v, int by) {
  const __m256i index = by == 1   ? _mm256_setr_epi32(0, 0, 1, 2, 3, 4, 5, 6)
                        : by == 2 ? _mm256_setr_epi32(0, 0, 0, 1, 2, 3, 4, 5)
                                  : _mm256_setr_epi32(0, 0, 0, 0, 0, 1, 2, 3);
  return _mm256_permutevar8x32_epi32(v, index);
}

// The heights of eight cells, read as the aligned 32-bit words that hold
// them, so that no read passes the map's last cell.
VECTOR_CODE inline __m256i HeightsOf(const uint8_t* heightMap, __m256i cell) {
  const __m256i three = _mm256_set1_epi32(3);
  const __m256i words =
      _mm256_i32gather_epi32(reinterpret_cast<const int*>(heightMap), _mm256_andnot_si256(three, cell), 1);
  const __m256i shift = _mm256_slli_epi32(_mm256_and_si256(cell, three), 3);
  return _mm256_and_si256(_mm256_srlv_epi32(words, shift), _mm256_set1_epi32(255));
}

// Samples steps k ... k + 7 of ray i into the lanes at `at`, where `cells`
// holds the cells of the eight steps before (and then these); returns the
// mask of those off the map.
VECTOR_CODE inline int SampleLanes(const ColumnSteps& steps, const uint8_t* heightMap, int k, __m256i ray32,
                                   BlockLanes* lanes, int at, __m256i* cells) {
  const __m256i x = _mm256_add_epi32(Load(steps.leftX + k), _mm256_mullo_epi32(ray32, Load(steps.deltaX + k)));
  const __m256i y = _mm256_add_epi32(Load(steps.leftY + k), _mm256_mullo_epi32(ray32, Load(steps.deltaY + k)));
  const __m256i farther = _mm256_max_epu32(x, y);
  const __m256i onMap = _mm256_cmpeq_epi32(_mm256_min_epu32(farther, _mm256_set1_epi32(kMapEdge)), farther);
  const __m256i cellOnMap =
      _mm256_and_si256(_mm256_add_epi32(_mm256_srli_epi32(x, 18), _mm256_slli_epi32(_mm256_srli_epi32(y, 18), 9)), onMap);
  const __m256i h = HeightsOf(heightMap, cellOnMap);
  const __m256i scaled = _mm256_srai_epi32(_mm256_mullo_epi32(h, Load(steps.scale + k)), 9);
  const __m256i top = _mm256_max_epi32(_mm256_sub_epi32(Load(steps.base + k), scaled), _mm256_setzero_si256());
  const __m256i cell = _mm256_or_si256(cellOnMap, _mm256_xor_si256(onMap, _mm256_set1_epi32(-1)));
  const __m256i rotate = _mm256_setr_epi32(7, 0, 1, 2, 3, 4, 5, 6);
  const __m256i previous = _mm256_blend_epi32(_mm256_permutevar8x32_epi32(cell, rotate),
                                              _mm256_permutevar8x32_epi32(*cells, rotate), 1);
  *cells = cell;
  Store(lanes->cell() + at, cell);
  Store(lanes->height + at, h);
  const __m256i fresh = _mm256_andnot_si256(_mm256_cmpeq_epi32(cell, previous), onMap);
  Store(lanes->top + at, _mm256_blendv_epi8(_mm256_set1_epi32(INT32_MAX), top, fresh));
  return ~_mm256_movemask_ps(_mm256_castsi256_ps(onMap)) & 0xFF;
}

// Of eight tops, those lower than every top before them and than `bottom`
// (a mask), and `bottom` lowered to the lowest.
VECTOR_CODE inline int RisingLanes(const int32_t* tops, __m256i* bottom) {
  const __m256i top = Load(tops);
  __m256i lowest = _mm256_min_epi32(top, FromLaneBefore(top, 1));
  lowest = _mm256_min_epi32(lowest, FromLaneBefore(lowest, 2));
  lowest = _mm256_min_epi32(_mm256_min_epi32(lowest, FromLaneBefore(lowest, 4)), *bottom);
  const __m256i before = _mm256_blend_epi32(FromLaneBefore(lowest, 1), *bottom, 1);
  *bottom = _mm256_permutevar8x32_epi32(lowest, _mm256_set1_epi32(kLanes - 1));
  return _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(before, top)));
}

// Samples steps k0 ... k0 + 31 of ray i into `lanes`, after a step on
// `cellBefore`; keeps in the lanes which of them lie off the map.
VECTOR_CODE void SampleBlock(const ColumnSteps& steps, const uint8_t* heightMap, int k0, int i, int32_t cellBefore,
                             BlockLanes* lanes) {
  const __m256i ray32 = _mm256_set1_epi32(i);
  lanes->cell()[-1] = cellBefore;
  __m256i cells = _mm256_set1_epi32(cellBefore);
  int offMap = 0;
  for (int at = 0; at < kColumnBlock; at += kLanes) {
    offMap |= SampleLanes(steps, heightMap, k0 + at, ray32, lanes, at, &cells) << at;
  }
  lanes->offMap = offMap;
}

// The mask of the sampled steps where the ray rises above its bottom, or -1
// when the block has to be taken in turn (the ray leaves the map in it).
VECTOR_CODE int64_t RisingSteps(const BlockLanes& lanes, const Ray& ray, int rows) {
  __m256i bottom = _mm256_set1_epi32(ray.bottom);
  uint32_t rises = 0;
  for (int at = 0; at < kColumnBlock; at += kLanes) {
    rises |= static_cast<uint32_t>(RisingLanes(lanes.top + at, &bottom)) << at;
  }
  if (lanes.offMap != 0 && (ray.bottom < rows || rises != 0)) return -1;
  return rises;
}

// Copies rows from..rows-1 of the ray's column into the view, W columns wide.
template <int W>
VECTOR_CODE void PutColumn(const OwnColumn& column, int from, int rows, uint16_t* pixels, uint32_t* depths) {
  for (int r = from; r < rows; ++r) {
    const uint32_t d = column.depth[r + kSpill];
    uint16_t* p = pixels + r * kViewSize;
    uint64_t colours = uint64_t{column.colour[r + kSpill]} * 0x0001000100010001u;
    uint64_t before;
    std::memcpy(&before, p, W == 2 ? 4 : 8);
    if (d == kNoDepth) colours = before;
    std::memcpy(p, &colours, W == 2 ? 4 : 8);
    if (W == 6) {
      uint32_t last = static_cast<uint32_t>(colours), lastBefore;
      std::memcpy(&lastBefore, p + 4, 4);
      if (d == kNoDepth) last = lastBefore;
      std::memcpy(p + 4, &last, 4);
    }
    const uint64_t ds = uint64_t{d} * 0x0000000100000001u;
    for (int c = 0; c < W; c += 2) std::memcpy(depths + r * kViewSize + c, &ds, 8);
  }
}

VECTOR_CODE void ClearColumn(OwnColumn* column) {
  for (int r = 0; r < kSpill + kViewSize; r += kLanes) Store(column->depth + r, _mm256_set1_epi32(-1));
}

// Casts ray i into its column; returns the highest row it drew (rows above
// it hold spilt spans, not the view).
VECTOR_CODE int CastRay(const ColumnSteps& steps, const uint16_t* colourMap, const uint8_t* heightMap, int i, int rows,
                        OwnColumn* column) {
  Ray ray = {rows, rows - 1, kNoCell};
  BlockLanes lanes[2];
  if (steps.count > 0) SampleBlock(steps, heightMap, 0, i, kNoCell, &lanes[0]);
  for (int k0 = 0, b = 0; k0 < steps.count; k0 += kColumnBlock, b ^= 1) {
    if (ray.bottom <= steps.reach[k0]) break;  // nothing the map holds would show on it any more
    const BlockLanes& block = lanes[b];
    // The next block is sampled first, so that its reads are under way
    // while this one's rises are drawn.
    if (k0 + kColumnBlock < steps.count) {
      SampleBlock(steps, heightMap, k0 + kColumnBlock, i, block.cell()[kColumnBlock - 1], &lanes[b ^ 1]);
    }
    const int64_t rises = RisingSteps(block, ray, rows);
    if (rises < 0) {
      if (!TakeBlockInTurn(column, colourMap, steps, k0, block, rows, &ray)) break;
      continue;
    }
    int32_t colours[kColumnBlock];
    for (uint32_t left = static_cast<uint32_t>(rises); left != 0; left &= left - 1) {
      const int j = __builtin_ctz(left);
      const int32_t before = block.cell()[j - 1];
      colours[j] = before == kNoCell ? 0 : colourMap[before];
    }
    for (uint32_t left = static_cast<uint32_t>(rises); left != 0; left &= left - 1) {
      const int j = __builtin_ctz(left);
      Rise(column, colours[j], &ray, block.top[j], block.cell()[j - 1], block.height[j], steps.d[k0 + j]);
    }
    ray.lastCell = block.cell()[kColumnBlock - 1];
  }
  return ray.writeRow + 1;
}

// Rows 0 ... 7 of eight columns become eight rows of the eight columns.
VECTOR_CODE inline void Transpose(__m256i v[kLanes]) {
  __m256i t[kLanes], u[kLanes];
  for (int i = 0; i < kLanes; i += 2) {
    t[i] = _mm256_unpacklo_epi32(v[i], v[i + 1]);
    t[i + 1] = _mm256_unpackhi_epi32(v[i], v[i + 1]);
  }
  for (int i = 0; i < kLanes; i += 4) {
    u[i] = _mm256_unpacklo_epi64(t[i], t[i + 2]);
    u[i + 1] = _mm256_unpackhi_epi64(t[i], t[i + 2]);
    u[i + 2] = _mm256_unpacklo_epi64(t[i + 1], t[i + 3]);
    u[i + 3] = _mm256_unpackhi_epi64(t[i + 1], t[i + 3]);
  }
  for (int i = 0; i < 4; ++i) {
    v[i] = _mm256_permute2x128_si256(u[i], u[i + 4], 0x20);
    v[i + 4] = _mm256_permute2x128_si256(u[i], u[i + 4], 0x31);
  }
}

// Lane l of the q-th vector of a row takes the lane of the ray its column
// belongs to, for `each` 32-bit values per ray.
VECTOR_CODE inline __m256i Spread(__m256i v, int q, int each) {
  alignas(32) int32_t index[kLanes];
  for (int l = 0; l < kLanes; ++l) index[l] = (kLanes * q + l) / each;
  return _mm256_permutevar8x32_epi32(v, Load(index));
}

// One row of eight rays, W columns each, from their colours and depths; a
// depth of kNoDepth keeps the pixels the view had.
template <int W>
VECTOR_CODE inline void PutRow(__m256i colour, __m256i depth, uint16_t* pixels, uint32_t* depths) {
  const __m256i pairs = _mm256_or_si256(colour, _mm256_slli_epi32(colour, 16));
  const __m256i keep = _mm256_cmpeq_epi32(depth, _mm256_set1_epi32(-1));
  for (int q = 0; q < W / 2; ++q) {
    __m256i* at = reinterpret_cast<__m256i*>(pixels + 16 * q);
    const __m256i drawn = _mm256_blendv_epi8(Spread(pairs, q, W / 2), _mm256_loadu_si256(at), Spread(keep, q, W / 2));
    _mm256_storeu_si256(at, drawn);
  }
  for (int q = 0; q < W; ++q) Store(depths + kLanes * q, Spread(depth, q, W));
}

// Rows r0 ... r0 + 7 of eight rays' columns into the view.
template <int W>
VECTOR_CODE void PutTile(const OwnColumn* columns, int r0, uint16_t* pixels, uint32_t* depths) {
  __m256i colour[kLanes], depth[kLanes];
  for (int i = 0; i < kLanes; ++i) {
    colour[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns[i].colour + r0 + kSpill));
    depth[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns[i].depth + r0 + kSpill));
  }
  Transpose(colour);
  Transpose(depth);
  for (int j = 0; j < kLanes; ++j) {
    PutRow<W>(colour[j], depth[j], pixels + (r0 + j) * kViewSize, depths + (r0 + j) * kViewSize);
  }
}

// Rows from ... rows - 1 of eight rays' columns into the view, eight rows at
// a time from the bottom; the last eight may overlap the ones before.
template <int W>
VECTOR_CODE void PutGroup(const OwnColumn* columns, int from, int rows, uint16_t* pixels, uint32_t* depths) {
  for (int r0 = rows - kLanes; r0 + kLanes > from; r0 -= kLanes) {
    PutTile<W>(columns, r0 < 0 ? 0 : r0, pixels, depths);
    if (r0 <= 0) break;
  }
}

template <int W>
VECTOR_CODE void CastAllRays(const CameraRecord& camera, const ColumnSteps& steps, const uint16_t* colourMap,
                             const uint8_t* heightMap) {
  const int rays = ViewColumns(camera) / W;
  const int rows = ViewRows(camera);
  OwnColumn columns[kLanes];
  const bool inGroups = rows >= kLanes;
  for (int g = 0; g < rays; g += kLanes) {
    const int groupRays = !inGroups || rays - g < kLanes ? 1 : kLanes;
    int from = rows;
    for (int j = 0; j < groupRays; ++j) {
      OwnColumn& column = columns[j];
      ClearColumn(&column);
      const int highest = CastRay(steps, colourMap, heightMap, g + j, rows, &column);
      Store(column.depth + highest + kSpill - kLanes, _mm256_set1_epi32(-1));  // wipe what spilt above
      from = highest < from ? highest : from;
    }
    if (groupRays == kLanes) {
      PutGroup<W>(columns, from, rows, camera.pixels + W * g, camera.depthBuffer + W * g);
    } else {
      PutColumn<W>(columns[0], from, rows, camera.pixels + W * g, camera.depthBuffer + W * g);
      g += 1 - kLanes;
    }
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
