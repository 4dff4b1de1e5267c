#include "view/cast_columns.h"

#include <cstdint>
#include <cstring>

#include "terrain/terrain_maps.h"
#include "view/renderer.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define DRAVLENS_COLUMN_CAST 1
#include <immintrin.h>
#define VECTOR_CODE __attribute__((target("avx2")))
#define WIDE_CODE __attribute__((target("avx2,avx512f,avx512dq,avx512vl,avx512bw")))
#endif

#if defined(__GNUC__) && !defined(__clang__)
// GCC 12 takes the undefined vectors its own AVX-512 intrinsics start from
// for values used uninitialised; nothing here reads one.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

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

// Everything below runs only while ColumnCastLanes() > 0; it calls no inline
// function of any header, so no AVX2 copy of one can stand in for the plain
// copy other files use.
namespace {
constexpr int32_t kNoCell = -1;
constexpr uint32_t kMapEdge = 130816u * 1024u;  // samples beyond this (in 1/1024 world units) are off the map
constexpr int kLanes = 8;
constexpr int kSpill = 8;  // rows a span is drawn with at once; the column holds as many below row 0

constexpr int kColumnRows = kSpill + kViewSize;

// A ray's own column: row r at r + kSpill, its colour held twice (the pair
// of pixels the view takes). A depth of kNoDepth leaves the view's pixel as
// it was (sea, or nothing drawn yet).
struct alignas(32) OwnColumn {
  uint32_t colour[kColumnRows];
  uint32_t depth[kColumnRows];  // kColumnRows after the colour of its row
};

// Where a ray stands in its own column: the lowest row it drew so far (its
// bottom), and the colours of the eight rows that end at the row it writes
// next (a span is drawn upward from there).
struct Ray {
  int32_t bottom;
  uint32_t* write;
};

VECTOR_CODE inline __m256i Load(const int32_t* p) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(p)); }
VECTOR_CODE inline void Store(void* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// The rows that end at `row` of the column, where a ray draws next.
inline uint32_t* RowsEndingAt(OwnColumn* column, int row) { return column->colour + row + kSpill - (kLanes - 1); }

// The span between the ray's bottom and row t: the colour of the cell
// sampled before (or, on sea, nothing), eight rows at a time upward from the
// row it writes next, spilling over the rows above.
VECTOR_CODE inline void Rise(OwnColumn* column, const uint16_t* colourMap, Ray* ray, int32_t t, int32_t previousCell,
                             int32_t h, int32_t d) {
  if (previousCell == kNoCell) {
    ray->write = RowsEndingAt(column, t);  // the first sample on the map only marks the row
  } else {
    const int rows = ray->bottom - t;
    const __m256i colour = _mm256_set1_epi16(static_cast<int16_t>(colourMap[previousCell]));
    const __m256i depth = _mm256_set1_epi32(h != 0 ? d : static_cast<int32_t>(kNoDepth));
    uint32_t* at = ray->write;
    Store(at, colour);
    Store(at + kColumnRows, depth);
    for (int n = kLanes; n < rows; n += kLanes) {
      at -= kLanes;
      Store(at, colour);
      Store(at + kColumnRows, depth);
    }
    ray->write -= rows;
  }
  ray->bottom = t;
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

constexpr int32_t kSeaFlag = 1 << 16;  // on a recorded top: the sample is sea

// What eight rays in step did at every step: a bit for each ray that rose
// above its bottom, and for each ray the top it rose to (with kSeaFlag on
// sea) and the cell it sampled at the step before. Aligned as its rises
// must be: a record may not be aligned less than a member.
struct alignas(64) GroupRecord {
  int32_t top[kMaxColumnSteps + kColumnBlock][kLanes];
  int32_t previous[kMaxColumnSteps + kColumnBlock][kLanes];
  alignas(64) uint8_t rises[kMaxColumnSteps + 64];  // read 64 steps at a time
};

// Eight rays each: the group of eight, or the two halves of a group of sixteen.
GroupRecord Records[2];

// The eight rays of a group side by side, one in each lane.
struct Lanes {
  __m256i ray;     // the ray's number
  __m256i bottom;  // 0 for a lane with no ray
  __m256i cell;    // of the last sample, kNoCell off the map
};

// left + i * delta as the vector unit works it out: wrapping in 32 bits.
VECTOR_CODE inline int32_t Along(int32_t left, int i, int32_t delta) {
  return static_cast<int32_t>(static_cast<uint32_t>(left) + static_cast<uint32_t>(i) * static_cast<uint32_t>(delta));
}

// The cells eight rays (their numbers in `ray`) sample at step k (0 off the
// map), and which of them lie on the map.
VECTOR_CODE inline __m256i CellsAt(const ColumnSteps& steps, int k, __m256i ray, __m256i* onMap) {
  const __m256i x =
      _mm256_add_epi32(_mm256_set1_epi32(steps.leftX[k]), _mm256_mullo_epi32(ray, _mm256_set1_epi32(steps.deltaX[k])));
  const __m256i y =
      _mm256_add_epi32(_mm256_set1_epi32(steps.leftY[k]), _mm256_mullo_epi32(ray, _mm256_set1_epi32(steps.deltaY[k])));
  const __m256i farther = _mm256_max_epu32(x, y);
  *onMap = _mm256_cmpeq_epi32(_mm256_min_epu32(farther, _mm256_set1_epi32(kMapEdge)), farther);
  return _mm256_and_si256(_mm256_add_epi32(_mm256_srli_epi32(x, 18), _mm256_slli_epi32(_mm256_srli_epi32(y, 18), 9)),
                          *onMap);
}

// Step k of the lanes' rays: samples the map, lowers the bottoms of the
// rays that rise and records what they rose to.
VECTOR_CODE inline void TakeStep(const ColumnSteps& steps, const uint8_t* heightMap, int k, __m256i rows,
                                 Lanes* lanes) {
  __m256i onMap;
  const __m256i cellOnMap = CellsAt(steps, k, lanes->ray, &onMap);
  const __m256i h = HeightsOf(heightMap, cellOnMap);
  const __m256i scaled = _mm256_srai_epi32(_mm256_mullo_epi32(h, _mm256_set1_epi32(steps.scale[k])), 9);
  const __m256i top = _mm256_max_epi32(_mm256_sub_epi32(_mm256_set1_epi32(steps.base[k]), scaled), _mm256_setzero_si256());
  const __m256i cell = _mm256_or_si256(cellOnMap, _mm256_xor_si256(onMap, _mm256_set1_epi32(-1)));
  const __m256i fresh = _mm256_andnot_si256(_mm256_cmpeq_epi32(cell, lanes->cell), onMap);
  const __m256i rise = _mm256_and_si256(fresh, _mm256_cmpgt_epi32(lanes->bottom, top));
  Records[0].rises[k] = static_cast<uint8_t>(_mm256_movemask_ps(_mm256_castsi256_ps(rise)));
  const __m256i sea = _mm256_and_si256(_mm256_cmpeq_epi32(h, _mm256_setzero_si256()), _mm256_set1_epi32(kSeaFlag));
  Store(Records[0].top[k], _mm256_or_si256(top, sea));
  Store(Records[0].previous[k], lanes->cell);
  // A ray that met the map and leaves it ends (its bottom drops to 0).
  const __m256i leaves = _mm256_andnot_si256(onMap, _mm256_cmpgt_epi32(rows, lanes->bottom));
  const __m256i lowered = _mm256_blendv_epi8(lanes->bottom, top, rise);
  lanes->bottom = _mm256_andnot_si256(leaves, lowered);
  lanes->cell = cell;
}

constexpr int kBlockShift = 4;                    // a block of the map is 16 x 16 cells
constexpr int kBlocks = kMapSize >> kBlockShift;  // blocks on each side of the map
constexpr int kStepsAtOnce = 8;                   // the steps one look at the blocks may pass over

// The highest ground of each block of the map, row by row, worked out in a
// cast when it first looks at the block (most casts look at a few hundred of
// the 1024): BlockSeen holds the number of the cast it was worked out in.
uint8_t BlockHeights[kBlocks * kBlocks];
uint32_t BlockSeen[kBlocks * kBlocks];
uint32_t CastNumber = 0;

// Starts a cast: no block's height is known in it yet.
void ForgetBlockHeights() {
  if (++CastNumber == 0) {
    std::memset(BlockSeen, 0, sizeof BlockSeen);
    CastNumber = 1;
  }
}

// The highest ground of block (bx, by) of the map.
VECTOR_CODE inline int HighestOfBlock(const uint8_t* heightMap, int bx, int by) {
  const int block = by * kBlocks + bx;
  if (BlockSeen[block] != CastNumber) {
    const uint8_t* cells = heightMap + (by << kBlockShift) * kMapSize + (bx << kBlockShift);
    __m128i highest = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells));
    for (int r = 1; r < 1 << kBlockShift; ++r) {
      highest = _mm_max_epu8(highest, _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + r * kMapSize)));
    }
    // The first byte comes to hold the highest of the sixteen.
    highest = _mm_max_epu8(highest, _mm_srli_si128(highest, 8));
    highest = _mm_max_epu8(highest, _mm_srli_si128(highest, 4));
    highest = _mm_max_epu8(highest, _mm_srli_si128(highest, 2));
    highest = _mm_max_epu8(highest, _mm_srli_si128(highest, 1));
    BlockHeights[block] = static_cast<uint8_t>(_mm_cvtsi128_si32(highest));
    BlockSeen[block] = CastNumber;
  }
  return BlockHeights[block];
}

// Where a group's samples lie in some eight steps: the least and the
// greatest coordinate along each axis, in 64 bits.
struct SampleBox {
  int64_t x0, x1, y0, y1;
};

// True when none of a group's rays can rise or end in steps k ... k + 7,
// given the box their samples lie in, the lowest bottom among them and
// whether one of them has met the map and not ended: even the highest
// ground of the blocks the box covers would not come up to that bottom,
// and where the box reaches off the map, no ray has met the map yet.
VECTOR_CODE inline bool NoneRisesIn(const ColumnSteps& steps, const uint8_t* heightMap, int k, SampleBox box,
                                    int32_t lowest, bool met) {
  constexpr int64_t kEdge = kMapEdge;
  if (box.x0 < 0 || box.y0 < 0 || box.x1 > kEdge || box.y1 > kEdge) {
    // A sample off the map never rises, but ends a ray that has met the map.
    if (met) return false;
    if (box.x1 < 0 || box.y1 < 0 || box.x0 > kEdge || box.y0 > kEdge) return true;
    box.x0 = box.x0 < 0 ? 0 : box.x0;
    box.y0 = box.y0 < 0 ? 0 : box.y0;
    box.x1 = box.x1 > kEdge ? kEdge : box.x1;
    box.y1 = box.y1 > kEdge ? kEdge : box.y1;
  }
  constexpr int kToBlock = 18 + kBlockShift;
  int highest = 0;
  for (int by = static_cast<int>(box.y0 >> kToBlock); by <= static_cast<int>(box.y1 >> kToBlock); ++by) {
    for (int bx = static_cast<int>(box.x0 >> kToBlock); bx <= static_cast<int>(box.x1 >> kToBlock); ++bx) {
      const int block = HighestOfBlock(heightMap, bx, by);
      highest = block > highest ? block : highest;
    }
  }
  // A top only falls as the ground rises (the scales are positive and their
  // products fit 32 bits), and is never above base - scaled.
  const __m256i scaled = _mm256_srai_epi32(_mm256_mullo_epi32(_mm256_set1_epi32(highest), Load(steps.scale + k)), 9);
  const __m256i tops = _mm256_sub_epi32(Load(steps.base + k), scaled);
  return _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(_mm256_set1_epi32(lowest), tops))) == 0;
}

// When a walk looks at the blocks ahead. After a look that passes nothing
// the next one or two blocks of steps are walked without looking, so that a
// view where looks seldom pass (rays near the horizon, high ground) pays
// little for them.
struct LookPacing {
  int unlooked = 0;  // blocks of steps still to walk without looking
  int misses = 0;    // looks in a row that passed nothing, at most 2

  // Whether to look at the next block of steps.
  bool Due() {
    if (unlooked == 0) return true;
    --unlooked;
    return false;
  }
  void Passed() { misses = 0; }
  void Missed() {
    misses = misses < 2 ? misses + 1 : 2;
    unlooked = misses;
  }
};

// Where rays first ... first + count - 1 sample in steps k ... k + 7. Each
// step's samples lie on the line between its first and its last; every
// sample of a ray of the cast fits 32 bits, so 32-bit sums give them exactly.
VECTOR_CODE inline SampleBox SampleBoxOf(const ColumnSteps& steps, int k, int first, int count) {
  const __m256i from = _mm256_set1_epi32(first), across = _mm256_set1_epi32(count - 1);
  const __m256i dx = Load(steps.deltaX + k), dy = Load(steps.deltaY + k);
  const __m256i ax = _mm256_add_epi32(Load(steps.leftX + k), _mm256_mullo_epi32(from, dx));
  const __m256i ay = _mm256_add_epi32(Load(steps.leftY + k), _mm256_mullo_epi32(from, dy));
  const __m256i bx = _mm256_add_epi32(ax, _mm256_mullo_epi32(across, dx));
  const __m256i by = _mm256_add_epi32(ay, _mm256_mullo_epi32(across, dy));
  const __m256i xLow = _mm256_min_epi32(ax, bx), yLow = _mm256_min_epi32(ay, by);
  const __m256i xHigh = _mm256_max_epi32(ax, bx), yHigh = _mm256_max_epi32(ay, by);
  // Lanes 0 ... 3 narrow down x, lanes 4 ... 7 y.
  __m256i low = _mm256_min_epi32(_mm256_permute2x128_si256(xLow, yLow, 0x20), _mm256_permute2x128_si256(xLow, yLow, 0x31));
  __m256i high =
      _mm256_max_epi32(_mm256_permute2x128_si256(xHigh, yHigh, 0x20), _mm256_permute2x128_si256(xHigh, yHigh, 0x31));
  low = _mm256_min_epi32(low, _mm256_shuffle_epi32(low, 0x4E));
  high = _mm256_max_epi32(high, _mm256_shuffle_epi32(high, 0x4E));
  low = _mm256_min_epi32(low, _mm256_shuffle_epi32(low, 0xB1));
  high = _mm256_max_epi32(high, _mm256_shuffle_epi32(high, 0xB1));
  return {_mm256_cvtsi256_si32(low), _mm256_cvtsi256_si32(high), _mm256_extract_epi32(low, 4),
          _mm256_extract_epi32(high, 4)};
}

// True when none of rays first ... first + count - 1, with these bottoms,
// can rise or end in steps k ... k + 7 (NoneRisesIn).
VECTOR_CODE inline bool NoneCanRise(const ColumnSteps& steps, const uint8_t* heightMap, int k, int first, int count,
                                    __m256i bottom, int rows) {
  const __m256i met = _mm256_and_si256(_mm256_cmpgt_epi32(bottom, _mm256_setzero_si256()),
                                       _mm256_cmpgt_epi32(_mm256_set1_epi32(rows), bottom));
  __m256i lowest = _mm256_max_epi32(bottom, _mm256_permute2x128_si256(bottom, bottom, 1));
  lowest = _mm256_max_epi32(lowest, _mm256_shuffle_epi32(lowest, 0x4E));
  lowest = _mm256_max_epi32(lowest, _mm256_shuffle_epi32(lowest, 0xB1));
  return NoneRisesIn(steps, heightMap, k, SampleBoxOf(steps, k, first, count), _mm256_cvtsi256_si32(lowest),
                     _mm256_movemask_ps(_mm256_castsi256_ps(met)) != 0);
}

// Passes steps k ... k + 7, at which NoneCanRise holds, as TakeStep would
// take them: nothing rises or ends, and each ray's last cell becomes the one
// it samples at step k + 7 (none where that lies off the map).
VECTOR_CODE inline void PassSteps(const ColumnSteps& steps, int k, Lanes* lanes) {
  __m256i onMap;
  const __m256i cellOnMap = CellsAt(steps, k + kStepsAtOnce - 1, lanes->ray, &onMap);
  lanes->cell = _mm256_or_si256(cellOnMap, _mm256_xor_si256(onMap, _mm256_set1_epi32(-1)));
  std::memset(Records[0].rises + k, 0, kStepsAtOnce);
}

// Walks rays first ... first + count - 1 over the steps together, as long as
// one of them can still rise, passing eight steps at once wherever none of
// them can rise; returns how many steps were taken.
VECTOR_CODE int TakeSteps(const ColumnSteps& steps, const uint8_t* heightMap, int first, int count, int rows) {
  const __m256i rowCount = _mm256_set1_epi32(rows);
  Lanes lanes;
  const __m256i present = _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  lanes.bottom = _mm256_blendv_epi8(_mm256_setzero_si256(), rowCount, present);
  lanes.cell = _mm256_set1_epi32(kNoCell);
  lanes.ray = _mm256_add_epi32(_mm256_set1_epi32(first), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  LookPacing looks;
  const int stepCount = steps.count;
  for (int k = 0; k < stepCount; k += kStepsAtOnce) {
    // Nothing the map holds would show on any of them any more.
    if (_mm256_movemask_ps(_mm256_castsi256_ps(
            _mm256_cmpgt_epi32(lanes.bottom, _mm256_set1_epi32(steps.reach[k])))) == 0) {
      return k;
    }
    if (looks.Due()) {
      if (k + kStepsAtOnce <= stepCount && NoneCanRise(steps, heightMap, k, first, count, lanes.bottom, rows)) {
        PassSteps(steps, k, &lanes);
        looks.Passed();
        continue;
      }
      looks.Missed();
    }
    const int end = k + kStepsAtOnce < stepCount ? k + kStepsAtOnce : stepCount;
    for (int j = k; j < end; ++j) TakeStep(steps, heightMap, j, rowCount, &lanes);
  }
  return stepCount;
}

// The heights of sixteen cells, as HeightsOf reads them.
WIDE_CODE inline __m512i WideHeightsOf(const uint8_t* heightMap, __m512i cell) {
  const __m512i three = _mm512_set1_epi32(3);
  const __m512i words = _mm512_i32gather_epi32(_mm512_andnot_si512(three, cell), heightMap, 1);
  const __m512i shift = _mm512_slli_epi32(_mm512_and_si512(cell, three), 3);
  return _mm512_and_si512(_mm512_srlv_epi32(words, shift), _mm512_set1_epi32(255));
}

// Sixteen rays side by side, as Lanes holds eight.
struct WideLanes {
  __m512i bottom;
  __m512i cell;
};

// Step k of rays first ... first + 15 as TakeStep takes it for eight, with
// lanes 0 ... 7 recorded in Records[0] and lanes 8 ... 15 in Records[1].
WIDE_CODE inline void TakeWideStep(const ColumnSteps& steps, const uint8_t* heightMap, int k, int first, __m512i rows,
                                   WideLanes* lanes) {
  const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m512i x = _mm512_add_epi32(_mm512_set1_epi32(Along(steps.leftX[k], first, steps.deltaX[k])),
                                     _mm512_mullo_epi32(lane, _mm512_set1_epi32(steps.deltaX[k])));
  const __m512i y = _mm512_add_epi32(_mm512_set1_epi32(Along(steps.leftY[k], first, steps.deltaY[k])),
                                     _mm512_mullo_epi32(lane, _mm512_set1_epi32(steps.deltaY[k])));
  const __mmask16 onMap = _mm512_cmple_epu32_mask(_mm512_max_epu32(x, y), _mm512_set1_epi32(static_cast<int>(kMapEdge)));
  const __m512i cellOnMap = _mm512_maskz_add_epi32(
      onMap, _mm512_srli_epi32(x, 18), _mm512_slli_epi32(_mm512_srli_epi32(y, 18), 9));
  const __m512i h = WideHeightsOf(heightMap, cellOnMap);
  const __m512i scaled = _mm512_srai_epi32(_mm512_mullo_epi32(h, _mm512_set1_epi32(steps.scale[k])), 9);
  const __m512i top = _mm512_max_epi32(_mm512_sub_epi32(_mm512_set1_epi32(steps.base[k]), scaled), _mm512_setzero_si512());
  const __m512i cell = _mm512_mask_mov_epi32(_mm512_set1_epi32(kNoCell), onMap, cellOnMap);
  const __mmask16 fresh = _mm512_mask_cmpneq_epi32_mask(onMap, cell, lanes->cell);
  const __mmask16 rise = _mm512_mask_cmpgt_epi32_mask(fresh, lanes->bottom, top);
  const unsigned rises = _cvtmask16_u32(rise);
  Records[0].rises[k] = static_cast<uint8_t>(rises);
  Records[1].rises[k] = static_cast<uint8_t>(rises >> 8);
  const __mmask16 sea = _mm512_cmpeq_epi32_mask(h, _mm512_setzero_si512());
  const __m512i recorded = _mm512_mask_or_epi32(top, sea, top, _mm512_set1_epi32(kSeaFlag));
  Store(Records[0].top[k], _mm512_castsi512_si256(recorded));
  Store(Records[1].top[k], _mm512_extracti64x4_epi64(recorded, 1));
  Store(Records[0].previous[k], _mm512_castsi512_si256(lanes->cell));
  Store(Records[1].previous[k], _mm512_extracti64x4_epi64(lanes->cell, 1));
  // A ray that met the map and leaves it ends (its bottom drops to 0).
  const __mmask16 leaves = _mm512_mask_cmpgt_epi32_mask(static_cast<__mmask16>(~onMap), rows, lanes->bottom);
  lanes->bottom = _mm512_maskz_mov_epi32(static_cast<__mmask16>(~leaves), _mm512_mask_mov_epi32(lanes->bottom, rise, top));
  lanes->cell = cell;
}

// The least and the greatest coordinate, along one axis and in 64 bits, at
// which rays first ... first + 15 sample in steps k ... k + 7 (as
// SampleBoxOf works them out for eight).
WIDE_CODE inline void WideSampleRange(const int32_t* left, const int32_t* delta, int k, int first, int64_t* least,
                                      int64_t* greatest) {
  const __m512i d = _mm512_cvtepi32_epi64(Load(delta + k));
  const __m512i a =
      _mm512_add_epi64(_mm512_cvtepi32_epi64(Load(left + k)), _mm512_mullo_epi64(_mm512_set1_epi64(first), d));
  const __m512i b = _mm512_add_epi64(a, _mm512_mullo_epi64(_mm512_set1_epi64(15), d));
  *least = _mm512_reduce_min_epi64(_mm512_min_epi64(a, b));
  *greatest = _mm512_reduce_max_epi64(_mm512_max_epi64(a, b));
}

// NoneCanRise for rays first ... first + 15.
WIDE_CODE inline bool WideNoneCanRise(const ColumnSteps& steps, const uint8_t* heightMap, int k, int first,
                                      __m512i bottom, int rows) {
  SampleBox box;
  WideSampleRange(steps.leftX, steps.deltaX, k, first, &box.x0, &box.x1);
  WideSampleRange(steps.leftY, steps.deltaY, k, first, &box.y0, &box.y1);
  const __mmask16 met = _mm512_cmpgt_epi32_mask(bottom, _mm512_setzero_si512()) &
                        _mm512_cmpgt_epi32_mask(_mm512_set1_epi32(rows), bottom);
  return NoneRisesIn(steps, heightMap, k, box, _mm512_reduce_max_epi32(bottom), met != 0);
}

// PassSteps for rays first ... first + 15, at steps where WideNoneCanRise holds.
WIDE_CODE inline void PassWideSteps(const ColumnSteps& steps, int k, int first, WideLanes* lanes) {
  const int last = k + kStepsAtOnce - 1;
  const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m512i x = _mm512_add_epi32(_mm512_set1_epi32(Along(steps.leftX[last], first, steps.deltaX[last])),
                                     _mm512_mullo_epi32(lane, _mm512_set1_epi32(steps.deltaX[last])));
  const __m512i y = _mm512_add_epi32(_mm512_set1_epi32(Along(steps.leftY[last], first, steps.deltaY[last])),
                                     _mm512_mullo_epi32(lane, _mm512_set1_epi32(steps.deltaY[last])));
  const __mmask16 onMap =
      _mm512_cmple_epu32_mask(_mm512_max_epu32(x, y), _mm512_set1_epi32(static_cast<int>(kMapEdge)));
  lanes->cell = _mm512_mask_add_epi32(_mm512_set1_epi32(kNoCell), onMap, _mm512_srli_epi32(x, 18),
                                      _mm512_slli_epi32(_mm512_srli_epi32(y, 18), 9));
  std::memset(Records[0].rises + k, 0, kStepsAtOnce);
  std::memset(Records[1].rises + k, 0, kStepsAtOnce);
}

// TakeSteps for up to sixteen rays.
WIDE_CODE int TakeWideSteps(const ColumnSteps& steps, const uint8_t* heightMap, int first, int count, int rows) {
  const __m512i rowCount = _mm512_set1_epi32(rows);
  WideLanes lanes;
  lanes.bottom = _mm512_maskz_mov_epi32(static_cast<__mmask16>((1u << count) - 1), rowCount);
  lanes.cell = _mm512_set1_epi32(kNoCell);
  LookPacing looks;
  int k = 0;
  for (; k < steps.count; ++k) {
    if ((k & (kStepsAtOnce - 1)) == 0) {
      if (_mm512_cmpgt_epi32_mask(lanes.bottom, _mm512_set1_epi32(steps.reach[k])) == 0) break;
      if (looks.Due()) {
        if (k + kStepsAtOnce <= steps.count && WideNoneCanRise(steps, heightMap, k, first, lanes.bottom, rows)) {
          PassWideSteps(steps, k, first, &lanes);
          k += kStepsAtOnce - 1;
          looks.Passed();
          continue;
        }
        looks.Missed();
      }
    }
    TakeWideStep(steps, heightMap, k, first, rowCount, &lanes);
  }
  return k;
}

// v * m in 64 bits for an m of at most 32 bits, no sign (AVX2 multiplies
// only 32-bit halves).
VECTOR_CODE inline __m256i Times64(__m256i v, __m256i m) {
  const __m256i high = _mm256_mul_epu32(_mm256_srli_epi64(v, 32), m);
  return _mm256_add_epi64(_mm256_mul_epu32(v, m), _mm256_slli_epi64(high, 32));
}

// v >> n of signed 64-bit values (AVX2 shifts them only without the sign):
// for a negative v it is ~(~v >> n).
VECTOR_CODE inline __m256i ShiftDown64(__m256i v, int n) {
  const __m256i sign = _mm256_cmpgt_epi64(_mm256_setzero_si256(), v);
  return _mm256_xor_si256(_mm256_srli_epi64(_mm256_xor_si256(v, sign), n), sign);
}

// Of four 64-bit values, those that lie beyond 32 bits (all ones).
VECTOR_CODE inline __m256i Beyond32(__m256i v) {
  return _mm256_or_si256(_mm256_cmpgt_epi64(_mm256_set1_epi64x(INT32_MIN), v),
                         _mm256_cmpgt_epi64(v, _mm256_set1_epi64x(INT32_MAX)));
}

// An edge's coordinate after going c world units (at most 31 bits) from `start`.
VECTOR_CODE inline __m256i EdgeAt(int64_t start, int32_t perUnit, __m256i c) {
  return _mm256_add_epi64(_mm256_set1_epi64x(start), _mm256_mul_epi32(c, _mm256_set1_epi64x(perUnit)));
}

// The low 32 bits of four 64-bit values.
VECTOR_CODE inline __m128i Low32(__m256i v) {
  return _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(v, _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6)));
}

// The least and the greatest of some values.
struct Span {
  int64_t low = INT64_MAX, high = INT64_MIN;
  void Take(int64_t v) {
    low = v < low ? v : low;
    high = v > high ? v : high;
  }
};

// Whether every sample of rays 0 ... rays - 1 surely fits 32 bits at every
// step from cFirst to cLast world units out (c of PlaceStepsByFour). Along
// the steps each edge point moves linearly and the rays' spacing, the floor
// of a linear function, monotonically: their values at the first and the
// last step bound them at every step between, and so bound each sample
// left + i * delta.
bool SamplesSurelyFit(const CastEdges& edges, int rays, int64_t cFirst, int64_t cLast) {
  const int64_t spread = 1024 / rays, last = rays - 1;
  const struct {
    int64_t left, right;
    int32_t leftPerUnit, rightPerUnit;
  } axes[2] = {{edges.leftX, edges.rightX, edges.cosL, edges.cosR}, {edges.leftY, edges.rightY, edges.sinL, edges.sinR}};
  for (const auto& axis : axes) {
    Span left, delta;
    const int64_t ends[2] = {cFirst, cLast};
    for (const int64_t c : ends) {
      const int64_t l = axis.left + axis.leftPerUnit * c;
      const int64_t r = axis.right + axis.rightPerUnit * c;
      left.Take(l);
      delta.Take(((r - l) * spread) >> 10);
    }
    const int64_t low = left.low + last * (delta.low < 0 ? delta.low : 0);
    const int64_t high = left.high + last * (delta.high > 0 ? delta.high : 0);
    if (low < INT32_MIN || high > INT32_MAX) return false;
  }
  return true;
}

// PlaceSteps with AVX2, four steps at a time; with kCheck, each step's
// samples are checked against 32 bits, else they are known to fit.
template <bool kCheck>
VECTOR_CODE bool PlaceStepsByFourAs(const CastEdges& edges, int rays, int32_t eyeTerm, int32_t horizon,
                                    ColumnSteps* steps) {
  const CastEdges e = edges;  // kept in registers: the stores below cannot change it
  const int count = steps->count;
  const __m256i spread = _mm256_set1_epi64x(1024 / rays);
  const __m256i last = _mm256_set1_epi64x(rays - 1);
  const __m256d rowOffset = _mm256_set1_pd(static_cast<double>(horizon) + 120);
  __m256i outside = _mm256_setzero_si256();
  for (int k = 0; k < count; k += 4) {
    const __m128i live = _mm_cmpgt_epi32(_mm_set1_epi32(count - k), _mm_setr_epi32(0, 1, 2, 3));
    const __m128i d32 = _mm_blendv_epi8(_mm_set1_epi32(1), _mm_maskload_epi32(steps->d + k, live), live);
    const __m256i c = _mm256_add_epi64(_mm256_cvtepi32_epi64(d32), _mm256_set1_epi64x(63));
    const __m256i leftX = EdgeAt(e.leftX, e.cosL, c), leftY = EdgeAt(e.leftY, e.sinL, c);
    const __m256i dx = ShiftDown64(Times64(_mm256_sub_epi64(EdgeAt(e.rightX, e.cosR, c), leftX), spread), 10);
    const __m256i dy = ShiftDown64(Times64(_mm256_sub_epi64(EdgeAt(e.rightY, e.sinR, c), leftY), spread), 10);
    if (kCheck) {
      const __m256i beyond = _mm256_or_si256(
          _mm256_or_si256(Beyond32(leftX), Beyond32(leftY)),
          _mm256_or_si256(Beyond32(_mm256_add_epi64(leftX, Times64(dx, last))),
                          Beyond32(_mm256_add_epi64(leftY, Times64(dy, last)))));
      outside = _mm256_or_si256(outside, _mm256_and_si256(beyond, _mm256_cvtepi32_epi64(live)));
    }
    // In double the quotient of two 32-bit integers truncates to the integer
    // one, and the row's sum and bounds are exact.
    const __m128i eyeRow = _mm256_cvttpd_epi32(_mm256_div_pd(_mm256_set1_pd(eyeTerm), _mm256_cvtepi32_pd(d32)));
    const __m256d row = _mm256_sub_pd(_mm256_cvtepi32_pd(eyeRow), rowOffset);
    const __m256d held = _mm256_min_pd(_mm256_max_pd(row, _mm256_set1_pd(-(1 << 30))), _mm256_set1_pd(1 << 30));
    _mm_store_si128(reinterpret_cast<__m128i*>(steps->leftX + k), Low32(leftX));
    _mm_store_si128(reinterpret_cast<__m128i*>(steps->leftY + k), Low32(leftY));
    _mm_store_si128(reinterpret_cast<__m128i*>(steps->deltaX + k), Low32(dx));
    _mm_store_si128(reinterpret_cast<__m128i*>(steps->deltaY + k), Low32(dy));
    _mm_store_si128(reinterpret_cast<__m128i*>(steps->base + k), _mm256_cvttpd_epi32(held));
  }
  return _mm256_testz_si256(outside, outside);
}

// PlaceSteps with AVX2: a cast whose samples surely fit 32 bits (nearly
// every one) checks none of them.
VECTOR_CODE bool PlaceStepsByFour(const CastEdges& edges, int rays, int32_t eyeTerm, int32_t horizon,
                                  ColumnSteps* steps) {
  if (steps->count == 0) return true;
  const bool fit = SamplesSurelyFit(edges, rays, int64_t{steps->d[0]} + 63, int64_t{steps->d[steps->count - 1]} + 63);
  return (fit ? PlaceStepsByFourAs<false> : PlaceStepsByFourAs<true>)(edges, rays, eyeTerm, horizon, steps);
}

// Of eight 64-bit values, those that lie beyond 32 bits.
WIDE_CODE inline __mmask8 WideBeyond32(__m512i v) {
  return _mm512_cmplt_epi64_mask(v, _mm512_set1_epi64(INT32_MIN)) |
         _mm512_cmpgt_epi64_mask(v, _mm512_set1_epi64(INT32_MAX));
}

// EdgeAt for eight steps.
WIDE_CODE inline __m512i WideEdgeAt(int64_t start, int32_t perUnit, __m512i c) {
  return _mm512_add_epi64(_mm512_set1_epi64(start), _mm512_mullo_epi64(c, _mm512_set1_epi64(perUnit)));
}

// PlaceSteps with AVX-512, eight steps at a time.
WIDE_CODE bool PlaceStepsByEight(const CastEdges& edges, int rays, int32_t eyeTerm, int32_t horizon,
                                 ColumnSteps* steps) {
  const __m512i spread = _mm512_set1_epi64(1024 / rays);
  const __m512i last = _mm512_set1_epi64(rays - 1);
  const __m512i rowOffset = _mm512_set1_epi64(int64_t{horizon} + 120);
  __mmask8 outside = 0;
  for (int k = 0; k < steps->count; k += 8) {
    const __mmask8 live = static_cast<__mmask8>(steps->count - k >= 8 ? 0xFF : (1u << (steps->count - k)) - 1);
    const __m256i d32 = _mm256_mask_loadu_epi32(_mm256_set1_epi32(1), live, steps->d + k);
    const __m512i c = _mm512_add_epi64(_mm512_cvtepi32_epi64(d32), _mm512_set1_epi64(63));
    const __m512i leftX = WideEdgeAt(edges.leftX, edges.cosL, c), leftY = WideEdgeAt(edges.leftY, edges.sinL, c);
    const __m512i dx = _mm512_srai_epi64(
        _mm512_mullo_epi64(spread, _mm512_sub_epi64(WideEdgeAt(edges.rightX, edges.cosR, c), leftX)), 10);
    const __m512i dy = _mm512_srai_epi64(
        _mm512_mullo_epi64(spread, _mm512_sub_epi64(WideEdgeAt(edges.rightY, edges.sinR, c), leftY)), 10);
    outside |= live & (WideBeyond32(leftX) | WideBeyond32(leftY) |
                       WideBeyond32(_mm512_add_epi64(leftX, _mm512_mullo_epi64(last, dx))) |
                       WideBeyond32(_mm512_add_epi64(leftY, _mm512_mullo_epi64(last, dy))));
    // In double the quotient of two 32-bit integers truncates to the integer one.
    const __m512i eyeRow = _mm512_cvttpd_epi64(_mm512_div_pd(_mm512_set1_pd(eyeTerm), _mm512_cvtepi32_pd(d32)));
    const __m512i base = _mm512_min_epi64(_mm512_max_epi64(_mm512_sub_epi64(eyeRow, rowOffset),
                                                           _mm512_set1_epi64(-(1 << 30))),
                                          _mm512_set1_epi64(1 << 30));
    Store(steps->leftX + k, _mm512_cvtepi64_epi32(leftX));
    Store(steps->leftY + k, _mm512_cvtepi64_epi32(leftY));
    Store(steps->deltaX + k, _mm512_cvtepi64_epi32(dx));
    Store(steps->deltaY + k, _mm512_cvtepi64_epi32(dy));
    Store(steps->base + k, _mm512_cvtepi64_epi32(base));
  }
  return outside == 0;
}
}  // namespace

bool PlaceSteps(const CastEdges& edges, int rays, int32_t eyeTerm, int32_t horizon, ColumnSteps* steps) {
  return (ColumnCastLanes() == 16 ? PlaceStepsByEight : PlaceStepsByFour)(edges, rays, eyeTerm, horizon, steps);
}

namespace {
// Draws the rises of lane l at steps rose[0] ... rose[count - 1], in order,
// into its column; returns the highest row it drew.
VECTOR_CODE inline int DrawRises(const ColumnSteps& steps, const uint16_t* colourMap, const GroupRecord& record, int l,
                                 const int32_t* rose, int count, int rows, OwnColumn* column) {
  Ray ray = {rows, RowsEndingAt(column, rows - 1)};
  for (int i = 0; i < count; ++i) {
    const int k = rose[i];
    int32_t top = record.top[k][l];
    const int32_t before = record.previous[k][l];
    // Spans of sea one above another draw as one: none of them gives the
    // view a pixel, whatever its colour (a view over the sea rises at nearly
    // every step).
    if ((top & kSeaFlag) != 0 && before != kNoCell) {
      while (i + 1 < count && (record.top[rose[i + 1]][l] & kSeaFlag) != 0) top = record.top[rose[++i]][l];
    }
    Rise(column, colourMap, &ray, top & (kSeaFlag - 1), before, (top & kSeaFlag) == 0, steps.d[k]);
  }
  return static_cast<int>(ray.write - RowsEndingAt(column, 0)) + 1;
}

// For each byte, the positions of its set bits from the lowest up, and how many there are.
struct BitPositions {
  uint8_t at[256][8];
  uint8_t count[256];
};

constexpr BitPositions MakeBitPositions() {
  BitPositions positions = {};
  for (int byte = 0; byte < 256; ++byte) {
    for (int bit = 0; bit < 8; ++bit) {
      if (byte >> bit & 1) positions.at[byte][positions.count[byte]++] = static_cast<uint8_t>(bit);
    }
  }
  return positions;
}

constexpr BitPositions kBitPositions = MakeBitPositions();

// Draws the recorded rises of lane l over steps 0 ... taken - 1 into its
// column; returns the highest row it drew. The steps at which it rose are
// packed into one list eight at a time through kBitPositions, without a
// branch, so that only the end of DrawRises' loop is hard to foresee.
VECTOR_CODE int DrawLane(const ColumnSteps& steps, const uint16_t* colourMap, const GroupRecord& record, int l,
                         int taken, int rows, OwnColumn* column) {
  alignas(32) int32_t rose[kMaxColumnSteps + kColumnBlock];
  int count = 0;
  for (int k0 = 0; k0 < taken; k0 += kColumnBlock) {
    const __m256i masks = _mm256_load_si256(reinterpret_cast<const __m256i*>(record.rises + k0));
    uint32_t rises = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_slli_epi16(masks, 7 - l)));
    if (taken - k0 < kColumnBlock) rises &= (1u << (taken - k0)) - 1;
    if (rises == 0) continue;  // as where steps were passed over
    for (int b = 0; b < kColumnBlock; b += 8) {
      const uint32_t byte = rises >> b & 255;
      const __m256i at = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(kBitPositions.at[byte])));
      Store(rose + count, _mm256_add_epi32(at, _mm256_set1_epi32(k0 + b)));
      count += kBitPositions.count[byte];
    }
  }
  return DrawRises(steps, colourMap, record, l, rose, count, rows, column);
}

// DrawLane with AVX-512, which packs the steps from the rises of 64 steps at
// a time (a run without one, as where steps were passed over, costs a
// single test).
WIDE_CODE int DrawWideLane(const ColumnSteps& steps, const uint16_t* colourMap, const GroupRecord& record, int l,
                           int taken, int rows, OwnColumn* column) {
  alignas(64) int32_t rose[kMaxColumnSteps + kColumnBlock];
  int count = 0;
  const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  for (int k0 = 0; k0 < taken; k0 += 64) {
    const __m512i masks = _mm512_load_si512(record.rises + k0);
    uint64_t rises = _mm512_movepi8_mask(_mm512_slli_epi16(masks, 7 - l));
    if (taken - k0 < 64) rises &= (uint64_t{1} << (taken - k0)) - 1;
    if (rises == 0) continue;
    for (int c = 0; c < 64; c += 16) {
      const __mmask16 part = static_cast<__mmask16>(rises >> c);
      const __m512i at = _mm512_add_epi32(_mm512_set1_epi32(k0 + c), lane);
      _mm512_storeu_si512(rose + count, _mm512_maskz_compress_epi32(part, at));
      count += __builtin_popcount(part);
    }
  }
  return DrawRises(steps, colourMap, record, l, rose, count, rows, column);
}

// Copies rows from..rows-1 of the ray's column into the view, W columns wide.
template <int W>
VECTOR_CODE void PutColumn(const OwnColumn& column, int from, int rows, uint16_t* pixels, uint32_t* depths) {
  for (int r = from; r < rows; ++r) {
    const uint32_t d = column.depth[r + kSpill];
    uint16_t* p = pixels + r * kViewSize;
    uint64_t colours = uint64_t{column.colour[r + kSpill]} * 0x0000000100000001u;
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
  for (int r = 0; r < kColumnRows; r += kLanes) Store(column->depth + r, _mm256_set1_epi32(-1));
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
  if (each == 1) return v;  // each lane stays where it is
  alignas(32) int32_t index[kLanes];
  for (int l = 0; l < kLanes; ++l) index[l] = (kLanes * q + l) / each;
  return _mm256_permutevar8x32_epi32(v, Load(index));
}

// Which 32-bit values of a row belong to the first `count` of eight rays: a
// pixel pair per lane for the pixels, a column per lane for the depths.
template <int W>
struct RowMasks {
  __m256i pairs[W / 2];
  __m256i depths[W];
};

template <int W>
VECTOR_CODE RowMasks<W> MasksFor(int count) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  RowMasks<W> masks;
  for (int q = 0; q < W / 2; ++q) {
    masks.pairs[q] = _mm256_cmpgt_epi32(_mm256_set1_epi32(count * W / 2 - kLanes * q), lane);
  }
  for (int q = 0; q < W; ++q) masks.depths[q] = _mm256_cmpgt_epi32(_mm256_set1_epi32(count * W - kLanes * q), lane);
  return masks;
}

// One row of eight rays, W columns each, from their colours (as pixel
// pairs) and depths; a depth of kNoDepth keeps the pixels the view had
// (kKept: the row may hold one). With kSome, only the values `masks` holds
// are written (a group of fewer than eight rays).
template <int W, bool kSome, bool kKept = true>
VECTOR_CODE inline void PutRow(__m256i pairs, __m256i depth, const RowMasks<W>& masks, uint16_t* pixels,
                               uint32_t* depths) {
  const __m256i keep = _mm256_cmpeq_epi32(depth, _mm256_set1_epi32(-1));
  for (int q = 0; q < W / 2; ++q) {
    __m256i* at = reinterpret_cast<__m256i*>(pixels + 16 * q);
    if (kSome) {
      _mm256_maskstore_epi32(reinterpret_cast<int*>(at), _mm256_andnot_si256(Spread(keep, q, W / 2), masks.pairs[q]),
                             Spread(pairs, q, W / 2));
    } else if (!kKept) {
      _mm256_storeu_si256(at, Spread(pairs, q, W / 2));
    } else {
      const __m256i drawn =
          _mm256_blendv_epi8(Spread(pairs, q, W / 2), _mm256_loadu_si256(at), Spread(keep, q, W / 2));
      _mm256_storeu_si256(at, drawn);
    }
  }
  for (int q = 0; q < W; ++q) {
    int* at = reinterpret_cast<int*>(depths + kLanes * q);
    if (kSome) {
      _mm256_maskstore_epi32(at, masks.depths[q], Spread(depth, q, W));
    } else {
      Store(at, Spread(depth, q, W));
    }
  }
}

// Rows r0 ... r0 + 7 of eight rays' columns, each row's eight colours and
// eight depths in one vector.
VECTOR_CODE inline void LoadTile(const OwnColumn* columns, int r0, __m256i colour[kLanes], __m256i depth[kLanes]) {
  for (int i = 0; i < kLanes; ++i) {
    colour[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns[i].colour + r0 + kSpill));
    depth[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns[i].depth + r0 + kSpill));
  }
  Transpose(colour);
  Transpose(depth);
}

// Rows r0 ... r0 + 7 of eight rays' columns into the view. A tile all drawn
// (as most of the ground is) writes its pixels without reading the view's.
template <int W, bool kSome>
VECTOR_CODE void PutTile(const OwnColumn* columns, int r0, const RowMasks<W>& masks, uint16_t* pixels,
                         uint32_t* depths) {
  __m256i colour[kLanes], depth[kLanes];
  LoadTile(columns, r0, colour, depth);
  __m256i kept = _mm256_setzero_si256();
  for (int j = 0; j < kLanes; ++j) kept = _mm256_or_si256(kept, _mm256_cmpeq_epi32(depth[j], _mm256_set1_epi32(-1)));
  if (!kSome && _mm256_testz_si256(kept, kept)) {
    for (int j = 0; j < kLanes; ++j) {
      PutRow<W, false, false>(colour[j], depth[j], masks, pixels + (r0 + j) * kViewSize, depths + (r0 + j) * kViewSize);
    }
    return;
  }
  for (int j = 0; j < kLanes; ++j) {
    PutRow<W, kSome>(colour[j], depth[j], masks, pixels + (r0 + j) * kViewSize, depths + (r0 + j) * kViewSize);
  }
}

// No depth in rows 0 ... from - 1 of the rays' columns, as PutRow writes them.
template <int W, bool kSome>
VECTOR_CODE void ClearAbove(int from, const RowMasks<W>& masks, uint32_t* depths) {
  const __m256i none = _mm256_set1_epi32(-1);
  for (int r = 0; r < from; ++r) {
    for (int q = 0; q < W; ++q) {
      int* at = reinterpret_cast<int*>(depths + r * kViewSize + kLanes * q);
      if (kSome) {
        _mm256_maskstore_epi32(at, masks.depths[q], none);
      } else {
        Store(at, none);
      }
    }
  }
}

// Rows from ... rows - 1 of the first `count` of eight rays' columns into
// the view, eight rows at a time from the bottom (the last eight may overlap
// the ones before), and no depth above them.
template <int W, bool kSome>
VECTOR_CODE void PutGroup(const OwnColumn* columns, int count, int from, int rows, uint16_t* pixels,
                          uint32_t* depths) {
  const RowMasks<W> masks = MasksFor<W>(count);
  ClearAbove<W, kSome>(from, masks, depths);
  for (int r0 = rows - kLanes; r0 + kLanes > from; r0 -= kLanes) {
    PutTile<W, kSome>(columns, r0 < 0 ? 0 : r0, masks, pixels, depths);
    if (r0 <= 0) break;
  }
}

// Where each value of a row of eight rays, W columns each, comes from when
// AVX-512 puts it: the ray of each depth, and the 16-bit word of the
// transposed colours that each pixel takes.
template <int W>
struct WideSpread {
  alignas(64) int32_t depth[W / 2][16];
  alignas(64) int16_t pixel[(W + 3) / 4][32];
};

template <int W>
constexpr WideSpread<W> MakeWideSpread() {
  WideSpread<W> spread = {};
  for (int q = 0; q < W / 2; ++q) {
    for (int e = 0; e < 16; ++e) spread.depth[q][e] = (16 * q + e) / W;
  }
  for (int j = 0; j < (W + 3) / 4; ++j) {
    for (int e = 0; e < 32; ++e) {
      const int ray = (32 * j + e) / W;
      spread.pixel[j][e] = static_cast<int16_t>(2 * (ray < kLanes ? ray : kLanes - 1));
    }
  }
  return spread;
}

template <int W>
constexpr WideSpread<W> kWideSpread = MakeWideSpread<W>();

// PutRow with AVX-512: each value goes to its columns by one permutation,
// and only the pixels of `present` columns whose depth is not kNoDepth are
// stored.
template <int W>
WIDE_CODE inline void PutWideRow(__m256i colour, __m256i depth, const __mmask16 (&present)[W / 2], uint16_t* pixels,
                                 uint32_t* depths) {
  const __m512i colours = _mm512_zextsi256_si512(colour), rayDepths = _mm512_zextsi256_si512(depth);
  __mmask16 drawn[W / 2];
  for (int q = 0; q < W / 2; ++q) {
    const __m512i d = _mm512_permutexvar_epi32(_mm512_load_si512(kWideSpread<W>.depth[q]), rayDepths);
    drawn[q] = _mm512_mask_cmpneq_epi32_mask(present[q], d, _mm512_set1_epi32(-1));
    _mm512_mask_storeu_epi32(depths + 16 * q, present[q], d);
  }
  for (int j = 0; j < (W + 3) / 4; ++j) {
    const __m512i p = _mm512_permutexvar_epi16(_mm512_load_si512(kWideSpread<W>.pixel[j]), colours);
    const __mmask32 stored = 2 * j + 1 < W / 2 ? _mm512_kunpackw(drawn[2 * j + 1], drawn[2 * j]) : drawn[2 * j];
    _mm512_mask_storeu_epi16(pixels + 32 * j, stored, p);
  }
}

// PutGroup with AVX-512, for any count.
template <int W>
WIDE_CODE void PutWideGroup(const OwnColumn* columns, int count, int from, int rows, uint16_t* pixels,
                            uint32_t* depths) {
  __mmask16 present[W / 2];
  for (int q = 0; q < W / 2; ++q) {
    const int n = count * W - 16 * q;
    present[q] = static_cast<__mmask16>(n >= 16 ? 0xFFFF : n > 0 ? (1u << n) - 1 : 0);
  }
  for (int r = 0; r < from; ++r) {
    for (int q = 0; q < W / 2; ++q) {
      _mm512_mask_storeu_epi32(depths + r * kViewSize + 16 * q, present[q], _mm512_set1_epi32(-1));
    }
  }
  for (int r0 = rows - kLanes; r0 + kLanes > from; r0 -= kLanes) {
    const int at = r0 < 0 ? 0 : r0;
    __m256i colour[kLanes], depth[kLanes];
    LoadTile(columns, at, colour, depth);
    for (int j = 0; j < kLanes; ++j) {
      PutWideRow<W>(colour[j], depth[j], present, pixels + (at + j) * kViewSize, depths + (at + j) * kViewSize);
    }
    if (r0 <= 0) break;
  }
}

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

bool PlaceSteps(const CastEdges&, int, int32_t, int32_t, ColumnSteps*) { return false; }

void CastColumns(const CameraRecord&, int, const ColumnSteps&, const uint16_t*, const uint8_t*) {}

#endif
