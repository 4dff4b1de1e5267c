// Module view, above battle: the camera, the landscape renderer, the
// billboards and the panel picture under the view. It may use every module
// below it, down to platform.
//
// The battle's 3D view: sky, the landscape cast front to back as vertical
// spans per group of columns, and a drifting sea plane in whatever the
// landscape left empty. Casting is the costly part, so its picture and depths
// are kept and reused until the camera moves.
#pragma once

#include <cstdint>

#include "view/camera.h"

constexpr int kReciprocalEntries = 5000;
constexpr uint32_t kNoDepth = 0xFFFFFFFFu;  // no landscape drawn here
constexpr uint16_t kEmptyPixel = 0xFFFF;    // a pair of these is left for the sea
// The farthest the cast may go: its last distance step passes the limit by up
// to 1024 and must still find its height scale at (d >> 6) < 5000.
constexpr int32_t kLongestFarLimit = 64 * kReciprocalEntries - 1 - 1024;

// Reserved at start-up, 176 x 176 each: the picture after sky and landscape
// (before the sea) and its depths; the depths the billboards test against.
extern uint16_t* ViewCache;
extern uint32_t* DepthCache;
extern uint32_t* DepthBuffer;

// Entry i is 262144 / i (entry 0 is 0): the height scale at distance 64 i.
extern int32_t ReciprocalTable[kReciprocalEntries];
// The Camera as the last RenderView drew it.
extern CameraRecord lastCamera;
// The sea texture's offsets; they grow every frame for as long as the game
// runs and wrap around like the phone's 32-bit registers.
extern int32_t seaDriftX;
extern int32_t seaDriftY;

void BuildReciprocalTable();
// The renderer as at program start: nothing drawn yet, no drift.
void ResetRenderer();

// The part of the 176 x 176 buffers the camera asks for: never more than the
// buffers hold, and wide enough for one ray of the lowest detail.
int ViewColumns(const CameraRecord& camera);
int ViewRows(const CameraRecord& camera);
// Columns per ray for a detail setting: 6, 4 or 2.
int ColumnsPerRay(int32_t detail);
// The far distance of a view range setting, at most kLongestFarLimit.
int32_t FarLimit(int32_t viewRange);

// Sky, landscape and sea for the current Camera, into its pixels and depths;
// casts only when the camera moved or viewDirty is set.
void RenderView();

void DrawSky(const CameraRecord& camera, const uint16_t* skyImage);
// Fills the DepthBuffer with kNoDepth and casts the landscape into the view;
// sea cells stay empty, and a far limit beyond kLongestFarLimit counts as
// that. CastLandscape gives exactly the pixels and depths of
// CastLandscapePlain, which is written the way the game describes the cast.
void CastLandscape(const CameraRecord& camera, int columnsPerRay, int32_t farLimit, const uint16_t* colourMap,
                   const uint8_t* heightMap);
void CastLandscapePlain(const CameraRecord& camera, int columnsPerRay, int32_t farLimit, const uint16_t* colourMap,
                        const uint8_t* heightMap);
// The fast cast as it runs without the vector unit (no AVX2, or a sample
// beyond 32 bits): every ray advanced one distance step at a time. The same
// pixels and depths again.
void CastLandscapeByDistance(const CameraRecord& camera, int columnsPerRay, int32_t farLimit,
                             const uint16_t* colourMap, const uint8_t* heightMap);
// Advances the drift by one step and fills every empty pixel pair below the
// horizon with the sea texture.
void DrawSea(const CameraRecord& camera, const uint16_t* texture);
