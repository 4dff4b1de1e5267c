// The 176 x 44 panel under the view: the current tab's picture with its live
// gauges, and the minimap with the soldiers and projectiles marked on it. The
// panel is rebuilt in the PanelCache every battle frame; the minimap markers
// go straight into the frame under the view.
#pragma once

#include <cstdint>

#include "view/camera.h"

constexpr int kMinimapLeft = 132;  // the minimap's first column in the frame
constexpr int kMinimapTop = 176;   // and its first row
constexpr int kTabWidth = 132;
constexpr int kTabHeight = 44;

// Size counter (0 ... 255) of the square around the current soldier on the
// minimap, advanced by FrameMillis / 2 each frame it is drawn.
extern int32_t minimapPulse;

// The minimap row or column (0 ... 43) of a map cell: trunc(cell * 44 / 511.7)
// in double precision, one more than cell * 44 / 512 at cells 221, 349, 442
// and 477.
int32_t MinimapCoordinate(int32_t cell);

// Rebuilds the PanelCache for tab 0 ... 4 (the battle's phase): the minimap,
// the tab's picture, and what that tab shows of the battle (weapon and count,
// the wind, heading and elevation dials and the power bar, the steps left,
// the team's health, the detail and the follow tick).
void DrawPanel(int32_t tab);

// A line of 2 x 2 blocks from (x0, y0) to (x1, y1) into a 176-wide buffer;
// blocks whose top-left lies outside columns 0 ... 175 or rows 0 ... 42 are
// left out.
void DrawPanelLine(uint16_t* buffer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour);

// The living soldiers' dots on the minimap under the camera's view, and the
// pulsing square around soldier `current`.
void DrawMinimapSoldiers(const CameraRecord& camera, int32_t current);
// A yellow dot ringed in black for every active projectile.
void DrawMinimapProjectiles(const CameraRecord& camera);

// Halves every channel of the 176 x 220 frame.
void DimFrameBuffer(uint16_t* frame);
