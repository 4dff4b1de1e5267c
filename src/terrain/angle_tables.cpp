/*
 * Fills fixed-point cosine and sine tables once and turns vectors with them. RotateVector reads
 * its angles only through the tables, so BuildAngleTables must run first: until then every entry
 * is 0 and every vector turns to (0, 0, 0).
 */
#include "terrain/angle_tables.h"

#include <algorithm>
#include <cmath>
#include <limits>

int32_t CosTable[kAngleSteps];
int32_t SinTable[kAngleSteps];

void BuildAngleTables() {
  // The step is fixed to this value so every platform gets the same tables.
  const double step = 0.02454369260617026;
  for (int a = 0; a < kAngleSteps; ++a) {
    CosTable[a] = static_cast<int32_t>(1024.0 * std::cos(a * step));  // truncated toward zero
    SinTable[a] = static_cast<int32_t>(1024.0 * std::sin(a * step));
  }
}

namespace {
int32_t Saturate(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}
}  // namespace

void RotateVector(const Point3& source, Point3* destination, int32_t angle1, int32_t angle2, int32_t angle3) {
  // The mask wraps any angle into one turn, negative ones too: -1 reads entry 255.
  const int64_t c1 = CosTable[angle1 & 255], s1 = SinTable[angle1 & 255];
  const int64_t c2 = CosTable[angle2 & 255], s2 = SinTable[angle2 & 255];
  const int64_t c3 = CosTable[angle3 & 255], s3 = SinTable[angle3 & 255];
  // Copied before anything is written, so destination may be the source itself.
  const int64_t x = source.x, y = source.y, z = source.z;
  // The shift rounds down, not toward zero: -1 >> 10 stays -1.
  const int64_t y1 = (y * c1 - z * s1) >> 10;
  const int64_t z1 = (z * c1 + y * s1) >> 10;
  const int64_t x2 = (x * c2 - z1 * s2) >> 10;
  destination->z = Saturate((z1 * c2 + x * s2) >> 10);
  destination->x = Saturate((x2 * c3 - y1 * s3) >> 10);
  destination->y = Saturate((y1 * c3 + x2 * s3) >> 10);
}
