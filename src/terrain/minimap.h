// The minimap: the landscape seen from above, 44 x 44, at the right end of
// the panel picture.
#pragma once

#include <cstdint>

constexpr int kMinimapSize = 44;
constexpr int kMinimapColumn = 132;  // its first column in the panel picture
constexpr int kMinimapPanelWidth = 176;  // pixels a row of the panel picture

// Samples every 512/44th cell of ColourMap into columns 132 ... 175, rows
// 0 ... 43 of `panel`, a picture kMinimapPanelWidth wide (the battle panel's
// PanelCache); the sea shows WaterTexture.
void BuildMinimap(uint16_t* panel);
