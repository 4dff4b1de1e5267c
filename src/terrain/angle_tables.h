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
