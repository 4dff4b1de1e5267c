// The column cast's walk: eight or sixteen neighbouring rays take the
// distance steps side by side, one in each lane, recording at every step
// which of them rose above their last top and what to; wherever the highest
// ground of the map blocks ahead could not rise above any of them, eight
// steps are passed at once.
#include <cstdint>
#include <cstring>

#include "view/cast_columns_internal.h"

#ifdef DRAVLENS_COLUMN_CAST

using namespace ColumnCast;

GroupRecord ColumnCast::Records[2];

namespace {
// The heights of eight cells, read as the aligned 32-bit words that hold
// them, so that no read passes the map's last cell.
VECTOR_CODE inline __m256i HeightsOf(const uint8_t* heightMap, __m256i cell) {
  const __m256i three = _mm256_set1_epi32(3);
  const __m256i words =
      _mm256_i32gather_epi32(reinterpret_cast<const int*>(heightMap), _mm256_andnot_si256(three, cell), 1);
  const __m256i shift = _mm256_slli_epi32(_mm256_and_si256(cell, three), 3);
  return _mm256_and_si256(_mm256_srlv_epi32(words, shift), _mm256_set1_epi32(255));
}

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
}  // namespace

// Starts a cast: no block's height is known in it yet.
void ColumnCast::ForgetBlockHeights() {
  if (++CastNumber == 0) {
    std::memset(BlockSeen, 0, sizeof BlockSeen);
    CastNumber = 1;
  }
}

namespace {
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
}  // namespace

// Walks rays first ... first + count - 1 over the steps together, as long as
// one of them can still rise, passing eight steps at once wherever none of
// them can rise; returns how many steps were taken.
VECTOR_CODE int ColumnCast::TakeSteps(const ColumnSteps& steps, const uint8_t* heightMap, int first, int count,
                                      int rows) {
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

namespace {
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
}  // namespace

// TakeSteps for up to sixteen rays.
WIDE_CODE int ColumnCast::TakeWideSteps(const ColumnSteps& steps, const uint8_t* heightMap, int first, int count,
                                        int rows) {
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

#endif
