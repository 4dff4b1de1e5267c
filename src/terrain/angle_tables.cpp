#include "terrain/angle_tables.h"

#include <cmath>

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
