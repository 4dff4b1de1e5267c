// The landscape cast with the vector unit: eight neighbouring rays walk the
// distance steps side by side, one in each lane, and every lane keeps which
// steps rose above its last top. Each ray then draws only those rises into a
// column of its own, where a span may spill over the rows above it (the next
// span draws over them), and eight columns go to the view at once. Used by
// CastLandscape when the processor has AVX2 and every sample of the cast fits
// in 32 bits; it draws exactly what the cast by distance draws.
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

// Whether this processor can run CastColumns.
bool ColumnCastAvailable();

// Casts ViewColumns(camera) / columnsPerRay rays (2, 4 or 6 columns each)
// over `steps` into the camera's pixels and depths, which must already hold
// kNoDepth; only on a processor where ColumnCastAvailable() holds.
void CastColumns(const CameraRecord& camera, int columnsPerRay, const ColumnSteps& steps, const uint16_t* colourMap,
                 const uint8_t* heightMap);
