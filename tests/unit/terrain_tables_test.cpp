/*
 * Checks the cosine and sine tables, scaled to 1024 with 256 steps to the circle, against known
 * angles and bounds.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "terrain/angle_tables.h"

namespace {

TEST(AngleTables, HoldTruncatedCosinesAndSines) {
  BuildAngleTables();
  struct Case {
    int angle, cos, sin;
  };
  // Fractions are cut towards zero: angle 1 has cosine 1023.69 and holds 1023, angle 241 has sine
  // -368.5 and holds -368.
  const Case cases[] = {{0, 1024, 0},    {1, 1023, 25},   {15, 955, 368},   {32, 724, 724},   {64, 0, 1024},
                        {128, -1024, 0}, {192, 0, -1024}, {241, 955, -368}, {255, 1023, -25}, {160, -724, -724}};
  for (const Case& c : cases) {
    EXPECT_EQ(CosTable[c.angle], c.cos) << "angle " << c.angle;
    EXPECT_EQ(SinTable[c.angle], c.sin) << "angle " << c.angle;
  }
}

TEST(AngleTables, NoEntryExceeds1024) {
  BuildAngleTables();
  for (int a = 0; a < kAngleSteps; ++a) {
    EXPECT_LE(std::abs(CosTable[a]), 1024) << a;
    EXPECT_LE(std::abs(SinTable[a]), 1024) << a;
  }
}

}  // namespace
