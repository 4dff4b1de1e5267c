// The column cast's placement: where each ray samples the map at every
// distance step, four steps at a time with AVX2 or eight with AVX-512.
#include <cstdint>

#include "view/cast_columns_internal.h"

#ifdef DRAVLENS_COLUMN_CAST

using namespace ColumnCast;

namespace {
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

#else

bool PlaceSteps(const CastEdges&, int, int32_t, int32_t, ColumnSteps*) { return false; }

#endif
