// The picture of the panel under the 3D view (176 x 44 RGB565), reserved at
// start-up. The HUD draws columns 0 ... 131; the minimap fills 132 ... 175.
#pragma once

#include <cstdint>

#include "terrain/minimap.h"

constexpr int kPanelWidth = 176;
static_assert(kPanelWidth == kMinimapPanelWidth, "the minimap is drawn into this picture");
constexpr int kPanelHeight = 44;

extern uint16_t* PanelCache;
