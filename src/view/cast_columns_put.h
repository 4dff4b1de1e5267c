// The column cast's put: the rays' own columns go into the view eight rows of
// eight rays at a time, W columns a ray, transposed in the vector unit, and
// with AVX-512 by masked stores. Templates the cast over all rays
// (cast_columns.cpp) builds inline for each width; included only there.
#pragma once

#include <cstdint>
#include <cstring>

#include "view/cast_columns_internal.h"

#ifdef DRAVLENS_COLUMN_CAST

namespace ColumnCast {
namespace {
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
}  // namespace
}  // namespace ColumnCast

#endif
