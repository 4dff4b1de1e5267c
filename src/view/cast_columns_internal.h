// What the parts of the column cast share: the constants and vector helpers
// every part uses, the rays' own columns, the records the walk fills and the
// drawing reads, and the walk's entry points the cast calls. Included
// only by the cast's own files: cast_columns.cpp (the processor's lanes and
// the cast over all rays), cast_columns_place.cpp (where each step samples),
// cast_columns_walk.cpp (the rays' walk over the steps),
// cast_columns_draw.h (each ray's own column) and cast_columns_put.h (the
// columns into the view).
#pragma once

#include <cstdint>

#include "terrain/terrain_maps.h"
#include "view/cast_columns.h"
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

// Everything of the cast runs only while ColumnCastLanes() > 0; it calls no
// inline function of any other header, so no AVX2 copy of one can stand in
// for the plain copy other files use.
namespace ColumnCast {
namespace {
constexpr int32_t kNoCell = -1;
constexpr uint32_t kMapEdge = 130816u * 1024u;  // samples beyond this (in 1/1024 world units) are off the map
constexpr int kLanes = 8;
constexpr int kSpill = 8;  // rows a span is drawn with at once; the column holds as many below row 0

constexpr int kColumnRows = kSpill + kViewSize;

VECTOR_CODE inline __m256i Load(const int32_t* p) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(p)); }
VECTOR_CODE inline void Store(void* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

constexpr int32_t kSeaFlag = 1 << 16;  // on a recorded top: the sample is sea
}  // namespace

// A ray's own column: row r at r + kSpill, its colour held twice (the pair
// of pixels the view takes). A depth of kNoDepth leaves the view's pixel as
// it was (sea, or nothing drawn yet).
struct alignas(32) OwnColumn {
  uint32_t colour[kColumnRows];
  uint32_t depth[kColumnRows];  // kColumnRows after the colour of its row
};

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
extern GroupRecord Records[2];

// Starts a cast: no block's height is known in it yet.
void ForgetBlockHeights();
// Walks rays first ... first + count - 1 (at most eight) over the steps
// together into Records[0], as long as one of them can still rise; returns
// how many steps were taken.
VECTOR_CODE int TakeSteps(const ColumnSteps& steps, const uint8_t* heightMap, int first, int count, int rows);
// TakeSteps for up to sixteen rays, the first eight into Records[0], the
// others into Records[1].
WIDE_CODE int TakeWideSteps(const ColumnSteps& steps, const uint8_t* heightMap, int first, int count, int rows);
}  // namespace ColumnCast

#endif
