// The two soldier sprite sets in "dravlen1" ("spritered.raw"/".idx" and
// "spriteblue.raw"/".idx"): every walk frame of the figure in
// figure.h seen from twelve directions, in each team's colours.
#pragma once

#include <cstdint>
#include <vector>

#include "picture.h"

constexpr int kRedSoldiers = 0;   // teams as the game numbers them
constexpr int kBlueSoldiers = 1;
constexpr int kSoldierDirections = 12;
constexpr int kSoldierFrameCount = 6 * kSoldierDirections;
constexpr int kSoldierRows = 30;
constexpr int kSoldierMaxColumns = 30;
constexpr int kSoldierPixelBudget = 66000;  // pixels the game reserves a set
constexpr int kPortraitEntry = 5;           // also the team's picture in the tally and the shop

// One frame as the game draws it: `width` x kSoldierRows RGB565 pixels, top
// row first, 0x001F where transparent. The body's axis runs along the left
// edge of column `axis`; the game's anchor for it is 120 - 2 * axis.
struct SoldierSprite {
  int width = 0;
  int height = 0;
  int axis = 0;
  std::vector<uint16_t> pixels;
};

// The angle (radians, a full turn 2 pi) by which direction `direction`
// (0 ... 11) shows the soldier turned from facing away from the camera,
// towards the camera's right: (6 - 21 * direction) mod 256 steps of 256.
double SoldierDirectionAngle(int direction);

// Team `team`'s 72 frames in entry order (walk frame * 12 + direction),
// rendered once and kept.
const std::vector<SoldierSprite>& SoldierFrames(int team);

// The ".raw" entry: every frame's pixels one after another, little-endian.
std::vector<uint8_t> EncodeSoldierStrip(const std::vector<SoldierSprite>& frames);
// The ".idx" entry: a 4-byte header (0), then per frame five little-endian
// int32: pixel offset in the strip, width, height, anchor, 0.
std::vector<uint8_t> EncodeSoldierIndex(const std::vector<SoldierSprite>& frames);

// The "soldiers-check" preview (check.cpp): both sets read back
// through the game's loader, every frame enlarged, turntables on open
// ground, the portraits at their tally and shop sizes, and soldiers at game
// sizes scaled the way the battle view scales them.
Picture DrawSoldiersCheck();
