// Soldiers, shells, beams and blasts in the 3D view: flat pictures scaled by
// their projected height and tested against the landscape's depths, so a
// hill in front hides them pixel by pixel.
#pragma once

#include <cstdint>

#include "view/camera.h"

// Animation counters of the turn arrow and the lock-on square, 0 ... 255,
// advanced by FrameMillis / 2 each time their marker is drawn.
extern int32_t arrowPhase;
extern int32_t lockPulse;

// Stretches the whole w x h image onto the screen box x0 ... x1, y0 ... y1
// (inclusive) of the 176 x 176 view, drawing a texel where it is not the key
// colour 31 and `depth` lies nearer than the depth buffer (compared
// unsigned), and writing `depth` there. An empty box draws nothing.
void DrawSpriteScaled(uint16_t* pixels, uint32_t* depths, const uint16_t* image, uint32_t depth, int32_t w, int32_t h,
                      int64_t x0, int64_t y0, int64_t x1, int64_t y1);
// The same mapping and test, but every opaque texel paints black and no
// depth is written: a shadow.
void DrawSpriteShadow(uint16_t* pixels, uint32_t* depths, const uint16_t* image, uint32_t depth, int32_t w,
                      int32_t h, int64_t x0, int64_t y0, int64_t x1, int64_t y1);

// Soldier slot `s` in the camera's view (whose pixels are the top of a
// 176 x 220 frame with the minimap under it): the living with their direction's
// frame, health bar, the turn arrow over the current soldier and the lock-on
// square (also on the minimap) around the locked one; the dead as a cross
// where they fell, unless they sank into the sea.
void DrawSoldier(const CameraRecord& camera, int32_t s);

// Every active projectile slot: beams advance (BeamTick) and draw their
// segments, blasts animate in front of their spot, shells fly as billboards
// over a half-height black shadow on the ground; then the minimap dots. In
// trial shots nothing is drawn, but the beams still advance.
void DrawProjectiles(const CameraRecord& camera);

// One segment of the beam in `slot` ending at (x, y, z) in projectile units:
// one of the weapon's two pictures, chosen by a fresh random number.
void DrawBeamSegment(const CameraRecord& camera, int32_t slot, int32_t x, int32_t y, int32_t z);

// Frame `frame` (0 ... 15) of a 256 x 256 blast sheet, as a square standing
// on `point` (world and height units) as tall as `lift` projects, drawn in
// front of its own spot; black is transparent and no depth is written.
void DrawBlast(const CameraRecord& camera, const Point3& point, const uint16_t* image, int32_t lift, int32_t frame);
