// Headings are 1/256 of a turn: 0 along +x, 64 along +y. Every heading
// calculation goes through these two tables of 1024 * cos and 1024 * sin;
// products with an entry are scaled back by an arithmetic shift right by 10.
#pragma once

#include <cstdint>

constexpr int kAngleSteps = 256;

extern int32_t CosTable[kAngleSteps];
extern int32_t SinTable[kAngleSteps];

// Fills both tables; run once at start-up, before anything turns or flies.
void BuildAngleTables();

// A world point: x, y in world units, z in height units. Also the {x, y, z}
// triple that RotateVector turns.
struct Point3 {
  int32_t x, y, z;
};

// Turns about the x axis by angle1, tilts up by angle2, turns about the
// vertical axis by angle3: a launch speed (speed, 0, 0) becomes a velocity.
// Products are taken in 64 bits and the result saturates at the int32 range.
void RotateVector(const Point3& source, Point3* destination, int32_t angle1, int32_t angle2, int32_t angle3);
