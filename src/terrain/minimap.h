// The minimap: the landscape seen from above, 44 x 44, at the right end of
// the panel picture.
#pragma once

constexpr int kMinimapSize = 44;
constexpr int kMinimapColumn = 132;  // its first column in PanelCache

// Samples every 512/44th cell of ColourMap into PanelCache's columns
// 132 ... 175, rows 0 ... 43; the sea shows WaterTexture.
void BuildMinimap();
