// The battle's one camera: an eye standing behind a look-at point, looking
// along a heading, and the projection of world points onto the 176 x 176 view
// that the landscape and every billboard share.
#pragma once

#include <cstdint>

#include "terrain/angle_tables.h"

constexpr int kViewSize = 176;                  // the view is the top 176 x 176 of the FrameBuffer
constexpr int kViewPixels = kViewSize * kViewSize;

// Ten fields in this order; the renderer compares the first six with the
// previous frame's to decide whether to cast again.
struct CameraRecord {
  int32_t lookX;         // world x of the look-at point
  int32_t lookY;         // world y of the look-at point
  int32_t eyeHeight;     // 1/32 height units
  int32_t backDistance;  // the eye stands 4 * backDistance world units behind the look-at point
  int32_t yaw;           // heading of the view, 0 ... 255
  int32_t horizon;       // the horizon lies on row -horizon - 120; larger tilts the view down
  int32_t viewWidth;
  int32_t viewHeight;
  uint32_t* depthBuffer;  // 176 x 176 depths, unsigned so "no landscape" lies behind everything
  uint16_t* pixels;       // 176 x 176 RGB565, row stride 176
};

extern CameraRecord Camera;

struct ProjectedPoint {
  int32_t screenX;
  int32_t screenY;
  int32_t depth;    // world units along the edge of the view, as the DepthBuffer holds it
  int32_t visible;  // 1 or 0
};

// The start values the camera keeps until the first placement, drawing into
// `pixels` with `depthBuffer`.
void SetCameraStartValues(CameraRecord* camera, uint16_t* pixels, uint32_t* depthBuffer);

// Where the eye stands, in world units.
void EyePosition(const CameraRecord& camera, int32_t* eyeX, int32_t* eyeY);

// Fills `result`; a point behind the eye leaves its position and depth as they
// were. Points beside the view by up to 10 world units more than half its
// width still count as visible.
void ProjectPoint(const CameraRecord& camera, const Point3& point, ProjectedPoint* result);

// Looks from behind soldier `soldier` along its aim heading.
void PlaceCameraOnSoldier(CameraRecord* camera, int32_t soldier);
// Raises and tilts the Camera so that soldier `soldier` (already placed on)
// is seen over the ground between it and the eye, its feet on row 160.
void FrameSoldier(int32_t soldier);
// Eases the camera after the mean position of the projectiles in flight.
void FollowProjectiles(CameraRecord* camera);
