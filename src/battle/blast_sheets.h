// The four blast sheets, 256 x 256 RGB565 each, reserved at start-up: the
// frames of an explosion's animation, 0 (black) transparent.
#pragma once

#include <cstdint>

constexpr int kBlastSheetCount = 4;
constexpr int kBlastSheetSize = 256;
constexpr uint32_t kBlastSheetBytes = kBlastSheetSize * kBlastSheetSize * 2;

// "explode.tga", "explode2.tga", "explode3.tga", "telestar.tga".
extern uint16_t* BlastSheets[kBlastSheetCount];
