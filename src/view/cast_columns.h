// The landscape cast with the vector unit: eight neighbouring rays walk the
// distance steps side by side, one in each lane, and every lane keeps which
// steps rose above its last top. Each ray then draws only those rises into a
// column of its own, where a span may spill over the rows above it (the next
// span draws over them), and eight columns go to the view at once. With
// AVX-512 sixteen rays walk together and pass over eight steps at once
// wherever the highest ground of the 16 x 16 cell blocks those steps sample
// could not rise above any of their bottoms; their two halves are drawn as
// two groups of eight and put into the view with masked stores. Used by
// CastLandscape when the processor has AVX2 and every sample of the cast
// fits in 32 bits; it draws exactly what the cast by distance draws.
#pragma once

#include <cstdint>

#include "view/camera.h"

constexpr int kColumnBlock = 32;      // distance steps whose rises a ray draws at once
constexpr int kMaxColumnSteps = 520;  // as many as the cast by distance may take

// The distance steps of one cast in 32 bits, one array per value, padded past
// `count` to a whole block with steps that sample the map's first cell far
// below the view (they can neither draw nor end a ray). Ray i samples step k
// at (leftX[k] + i * deltaX[k], leftY[k] + i * deltaY[k]) in 1/1024 world units.
struct ColumnSteps {
  alignas(32) int32_t leftX[kMaxColumnSteps + kColumnBlock];
  alignas(32) int32_t leftY[kMaxColumnSteps + kColumnBlock];
  alignas(32) int32_t deltaX[kMaxColumnSteps + kColumnBlock];
  alignas(32) int32_t deltaY[kMaxColumnSteps + kColumnBlock];
  alignas(32) int32_t base[kMaxColumnSteps + kColumnBlock];   // the row of height 0
  alignas(32) int32_t scale[kMaxColumnSteps + kColumnBlock];  // the height scale
  alignas(32) int32_t d[kMaxColumnSteps + kColumnBlock];      // the distance, as the depths hold it
  alignas(32) int32_t reach[kMaxColumnSteps + kColumnBlock];  // no top at this step or later lies above this row
  int count;
};

// The rays CastColumns walks at once: 16 where the processor has AVX-512
// (F, DQ, VL and BW), 8 where it has AVX2, 0 where it cannot run
// CastColumns; never more than the last LimitColumnCast allowed.
int ColumnCastLanes();
// Keeps CastColumns to at most `lanes` rays at once (0: not at all), so that
// each way of casting can be held to the plain cast; 16 at program start.
void LimitColumnCast(int lanes);

// Where a cast's edge points stand before its first step and how far each
// moves per world unit the cast goes, in 1/1024 world units.
struct CastEdges {
  int64_t leftX, leftY, rightX, rightY;
  int32_t cosL, sinL, cosR, sinR;  // as the angle tables hold them
};

// Given the count, distances and height scales of the steps, works out the
// rest of steps 0 ... count - 1 (not `reach`) for `rays` rays as the cast by
// distance does, four or eight steps at a time; false when some sample of
// some ray lies beyond 32 bits. Only while ColumnCastLanes() > 0.
bool PlaceSteps(const CastEdges& edges, int rays, int32_t eyeTerm, int32_t horizon, ColumnSteps* steps);

// Casts ViewColumns(camera) / columnsPerRay rays (2, 4 or 6 columns each)
// over `steps` into the camera's pixels and depths; writes every depth of
// the rays' columns down to row ViewRows(camera) - 1, and leaves the others
// as they were. Only while ColumnCastLanes() > 0.
void CastColumns(const CameraRecord& camera, int columnsPerRay, const ColumnSteps& steps, const uint16_t* colourMap,
                 const uint8_t* heightMap);
