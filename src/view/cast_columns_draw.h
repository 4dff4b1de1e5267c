// The column cast's drawing: each ray draws only the rises its walk recorded
// into a column of its own, where a span may spill over the rows above it
// (the next span draws over them). Built inline into the cast over all rays
// (cast_columns.cpp), as the put is; included only there.
#pragma once

#include <cstdint>

#include "view/cast_columns_internal.h"

#ifdef DRAVLENS_COLUMN_CAST

namespace ColumnCast {
namespace {
// Where a ray stands in its own column: the lowest row it drew so far (its
// bottom), and the colours of the eight rows that end at the row it writes
// next (a span is drawn upward from there).
struct Ray {
  int32_t bottom;
  uint32_t* write;
};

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
}  // namespace
}  // namespace ColumnCast

#endif
