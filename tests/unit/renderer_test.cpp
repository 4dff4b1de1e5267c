/*
 * Checks the landscape renderer on made-up scenes, from its lookup table and limits through sky,
 * sea and column casts to the frame cache. The fixture reserves the global buffers, fills the sky
 * and sea textures with their own indexes so that a drawn pixel tells which texel it came from,
 * and points the global Camera at its own pixels. Tests then fill the maps, place the camera and
 * call one drawing step or let RenderView run them together. The steps share the view: sky and
 * landscape come first, and the sea fills the pairs still empty below the horizon.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/settings.h"
#include "shell/buffers.h"
#include "terrain/angle_tables.h"
#include "terrain/heights.h"
#include "terrain/landscape_images.h"
#include "terrain/map_record.h"
#include "terrain/terrain_maps.h"
#include "view/camera.h"
#include "view/cast_columns.h"
#include "view/renderer.h"

namespace {

// Entry d is 262144 / d rounded down, so 3 gives 87381 and 4999 gives 52 (52.4 before rounding).
// Entry 0 has no quotient and holds 0.
TEST(ReciprocalTable, HoldsTheHeightScaleOfEachDistance) {
  BuildReciprocalTable();
  EXPECT_EQ(ReciprocalTable[0], 0);
  EXPECT_EQ(ReciprocalTable[1], 262144);
  EXPECT_EQ(ReciprocalTable[3], 87381);
  EXPECT_EQ(ReciprocalTable[64], 4096);
  EXPECT_EQ(ReciprocalTable[4999], 52);
}

// Fewer columns per ray means more rays. The steps lie at 20 and 50: 19 still gives 6 columns, 20
// and 49 give 4, and 50 gives 2.
TEST(Detail, ChoosesTheColumnsPerRay) {
  const int cases[][2] = {{5, 6}, {19, 6}, {20, 4}, {45, 4}, {49, 4}, {50, 2}, {70, 2}};
  for (const auto& c : cases) EXPECT_EQ(ColumnsPerRay(c[0]), c[1]) << c[0];
}

// The limit starts at 255000 and grows by 25000 per step of the view range until the table's size
// caps it. A distance is shifted right by 6 to index the table, so range 2 reaches (305000 + 1024)
// >> 6 = 4781. The two largest ranges in the loop would overflow 32 bits if they were multiplied
// by 25000 before being capped.
TEST(FarLimit, FollowsTheViewRangeAndStaysInsideTheTable) {
  EXPECT_EQ(FarLimit(0), 255000);
  EXPECT_EQ(FarLimit(1), 280000);
  EXPECT_EQ(FarLimit(2), 305000);
  for (int32_t range : {3, 100, 1 << 20, INT_MAX}) {
    // The last step passes the limit by at most 1024.
    EXPECT_LT((FarLimit(range) + 1024) >> 6, kReciprocalEntries) << range;
  }
}

uint16_t PixelAt(const std::vector<uint16_t>& view, int x, int y) { return view[x + kViewSize * y]; }

// The renderer works on global buffers, the global Camera and state it keeps between frames, so
// set-up and tear-down bring these to a known start and no test inherits a frame from another.
class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The buffers come first: the loops below write through WaterTexture and SkyImage, and the
    // camera is handed DepthBuffer.
    ReserveBuffers();
    BuildAngleTables();
    BuildReciprocalTable();
    SetDefaultSettings();
    ResetRenderer();
    // The texture has 16384 texels, so these numbers never reach 0xFFFF, the mark of an empty
    // pixel.
    for (int i = 0; i < kTilePixels; ++i) WaterTexture[i] = static_cast<uint16_t>(i);  // a sea pixel names its texel
    for (int i = 0; i < kSkyWidth * kSkyHeight; ++i) SkyImage[i] = static_cast<uint16_t>(i);
    SetCameraStartValues(&Camera, view.data(), DepthBuffer);
  }
  void TearDown() override {
    ReleaseBuffers();
    ResetRenderer();
    // The comparison of the casts narrows the column cast, and a failed assertion leaves that test
    // before its own reset, so the full width is set back here too.
    LimitColumnCast(16);
    // Camera points into this fixture's view, which is gone after the test.
    Camera = {};
  }
  void FillMap(uint8_t height, uint16_t colour) {
    std::fill_n(HeightMap, kMapCells, height);
    std::fill_n(ColourMap, kMapCells, colour);
  }
  // Positions count 256 units to a map cell, so 65536 is the middle of the 512-cell map. eyeHeight
  // counts 32 units to a height step: 32 * 150 puts the eye level with height 150. yaw divides the
  // circle into 256, with 0 along +x and 64 along +y. The horizon lies on screen row -120 -
  // horizon, so -200 gives row 80.
  void Place(int32_t lookX, int32_t lookY, int32_t eyeHeight, int32_t back, int32_t yaw, int32_t horizon) {
    Camera.lookX = lookX;
    Camera.lookY = lookY;
    Camera.eyeHeight = eyeHeight;
    Camera.backDistance = back;
    Camera.yaw = yaw;
    Camera.horizon = horizon;
  }
  uint32_t DepthAt(int x, int y) const { return DepthBuffer[x + kViewSize * y]; }
  // DrawSea fills only pairs that hold this mark, so a test that calls a drawing step directly
  // clears the view first.
  void ClearView() { std::fill(view.begin(), view.end(), kEmptyPixel); }

  std::vector<uint16_t> view = std::vector<uint16_t>(kViewPixels, 0);
};

using CastFunction = void (*)(const CameraRecord&, int, int32_t, const uint16_t*, const uint8_t*);
// Tests that loop over this list hold a rule for the plain cast and for both faster ones. The
// arguments are the camera, the columns per ray, the far limit, the colours and the heights.
const CastFunction kBothCasts[] = {CastLandscapePlain, CastLandscape, CastLandscapeByDistance};

TEST_F(RendererTest, TheSkyFillsTheRowsDownToTheHorizon) {
  Camera.horizon = -200;  // horizon row 80: screen rows 0 ... 80 show image rows 47 ... 127
  // Yaw shifts the image by 8 columns a step and repeats after 32 steps: 37 & 31 is 5, so the rows
  // start at column 40. Yaw 31 starts at column 248, the farthest start there is, so its rows
  // reach furthest round the wrap.
  for (int32_t yaw : {0, 37, 31}) {
    Camera.yaw = yaw;
    ClearView();
    DrawSky(Camera, SkyImage);
    const int start = 8 * (yaw & 31);
    for (int y = 0; y < kViewSize; ++y) {
      for (int x = 0; x < kViewSize; ++x) {
        // The image's bottom row, 127, sits on the horizon row, so screen row y shows image row
        // 127 - 80 + y.
        const uint16_t expected =
            y <= 80 ? static_cast<uint16_t>((47 + y) * kSkyWidth + (start + x) % kSkyWidth) : kEmptyPixel;
        ASSERT_EQ(PixelAt(view, x, y), expected) << "yaw " << yaw << " at " << x << ", " << y;
      }
    }
  }
}

TEST_F(RendererTest, AHorizonAboveTheViewLeavesNoSky) {
  // The horizon row is negative for these three; -119 gives row -1, the nearest one above the
  // view.
  for (int32_t horizon : {-50, 50, -119}) {
    Camera.horizon = horizon;
    ClearView();
    DrawSky(Camera, SkyImage);
    EXPECT_EQ(std::count(view.begin(), view.end(), kEmptyPixel), kViewPixels) << horizon;
  }
  Camera.horizon = -120;  // the horizon on row 0: the image's bottom row only
  ClearView();
  DrawSky(Camera, SkyImage);
  EXPECT_EQ(PixelAt(view, 0, 0), 127 * kSkyWidth + 8 * (Camera.yaw & 31));
  EXPECT_EQ(PixelAt(view, 0, 1), kEmptyPixel);
}

// The sea starts on the row below the horizon: row 81 when the horizon is on row 80, and row 0
// when it lies above the view. The rows above must stay empty, since the sky is not drawn here.
TEST_F(RendererTest, TheSeaFillsEveryEmptyPairBelowTheHorizon) {
  struct Case {
    int32_t horizon;
    int firstSeaRow;
  };
  for (const Case& c : {Case{-50, 0}, Case{50, 0}, Case{-200, 81}}) {
    Camera.horizon = c.horizon;
    ClearView();
    DrawSea(Camera, WaterTexture);
    for (int y = 0; y < kViewSize; ++y) {
      const auto row = view.begin() + y * kViewSize;
      const int empty = static_cast<int>(std::count(row, row + kViewSize, kEmptyPixel));
      ASSERT_EQ(empty, y < c.firstSeaRow ? kViewSize : 0) << "horizon " << c.horizon << " row " << y;
    }
  }
}

// Texel numbers worked out by hand from the sea's formulas in wrapping 32-bit
// arithmetic; the second camera's 100000 * 262144 wraps, and so do its drifts.
TEST_F(RendererTest, TheSeaShowsTheTexelsOfTheDriftingPlane) {
  // The sea is drawn two pixels at a time: pair p covers columns 2p and 2p + 1 and shows texels 2
  // * index and 2 * index + 1. Pair 87 is the last one in a row of 176 pixels.
  struct Texel {
    int row, pair, index;
  };
  struct Case {
    CameraRecord camera;
    // Each DrawSea call moves the drifts by 102 and 174. In the second case INT_MAX - 50 + 102
    // passes the top of the range and comes out as -2147483597.
    int32_t driftX, driftY, driftXAfter, driftYAfter;
    std::vector<Texel> texels;
  };
  const Case cases[] = {
      {{78240, 18176, 7500, 7500, 60, -50, 176, 176, nullptr, nullptr},
       0, 0, 102, 174,
       {{175, 0, 4142}, {175, 87, 4497}, {100, 40, 7463}, {0, 0, 5235}, {0, 87, 6475}}},
      {{1000, 2000, 100000, 500, 0, -119, 176, 176, nullptr, nullptr},
       INT_MAX - 50, INT_MIN + 10, -2147483597, -2147483464,
       {{0, 0, 153}, {0, 50, 7385}, {100, 10, 5620}, {175, 87, 2913}}},
  };
  for (const Case& c : cases) {
    CameraRecord camera = c.camera;
    camera.pixels = view.data();
    seaDriftX = c.driftX;
    seaDriftY = c.driftY;
    ClearView();
    DrawSea(camera, WaterTexture);
    EXPECT_EQ(seaDriftX, c.driftXAfter);
    EXPECT_EQ(seaDriftY, c.driftYAfter);
    for (const Texel& t : c.texels) {
      EXPECT_EQ(PixelAt(view, 2 * t.pair, t.row), 2 * t.index) << t.row << ", " << t.pair;
      EXPECT_EQ(PixelAt(view, 2 * t.pair + 1, t.row), 2 * t.index + 1) << t.row << ", " << t.pair;
    }
  }
}

TEST_F(RendererTest, OnlyWholeWhitePairsCountAsEmpty) {
  ClearView();
  // The bottom row lies below the start camera's horizon, so the sea reaches it.
  uint16_t* row = view.data() + 175 * kViewSize;
  // Half-white pairs in both orders, a black pair, and a pair one bit away from white. Pair 0 is
  // left white as the one that must be filled, which is why the writes below start at column 2.
  const uint16_t kept[][2] = {{0xFFFF, 0x1234}, {0x1234, 0xFFFF}, {0, 0}, {0xFFFE, 0xFFFF}};
  for (int p = 0; p < 4; ++p) {
    row[2 * p + 2] = kept[p][0];
    row[2 * p + 3] = kept[p][1];
  }
  DrawSea(Camera, WaterTexture);
  EXPECT_NE(row[0], 0xFFFF);
  EXPECT_EQ(row[1], row[0] + 1);
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(row[2 * p + 2], kept[p][0]) << p;
    EXPECT_EQ(row[2 * p + 3], kept[p][1]) << p;
  }
}

// White land looks the same as the empty mark, so the sea covers it. The depth buffer still tells
// that land was drawn there, which proves that the case came up: more than 60 of the 95 rows below
// the horizon must hold it.
TEST_F(RendererTest, WhiteLandscapeIsPaintedOverByTheSea) {
  FillMap(100, 0xFFFF);
  Place(65536, 65536, 32 * 150, 2000, 10, -200);
  RenderView();
  int landscape = 0;
  for (int y = 81; y < kViewSize; ++y) {
    for (int x = 0; x < kViewSize; ++x) {
      landscape += DepthAt(x, y) != kNoDepth;
      ASSERT_NE(PixelAt(view, x, y), 0xFFFF) << x << ", " << y;
    }
  }
  EXPECT_GT(landscape, 60 * kViewSize);
}

// Detail 5 casts 6 columns per ray, and 176 / 6 gives 29 whole rays, or 174 columns. Columns 174
// and 175 get no ray, so the sea fills them and their depth stays kNoDepth. Detail 70 casts 2
// columns per ray, which divides 176 evenly.
TEST_F(RendererTest, AtTheLowestDetailTheLastTwoColumnsShowTheSea) {
  FillMap(100, 0x07E0);
  std::fill_n(WaterTexture, kTilePixels, 0x001F);
  Place(65536, 65536, 32 * 150, 2000, 10, -200);
  for (int32_t detail : {5, 70}) {
    GameSettings.detail = detail;
    // The camera is the same for both frames, so without the flag the second would show the first
    // one's cached picture.
    viewDirty = 1;
    RenderView();
    for (int x = 0; x < kViewSize; ++x) {
      const bool uncast = detail == 5 && x >= 174;
      for (int y = 120; y < kViewSize; ++y) {
        ASSERT_EQ(PixelAt(view, x, y), uncast ? 0x001F : 0x07E0) << detail << ": " << x << ", " << y;
        ASSERT_EQ(DepthAt(x, y) == kNoDepth, uncast) << detail << ": " << x << ", " << y;
        // Row 175 has no row below it to compare with.
        if (!uncast && y < 175) {
          ASSERT_GE(DepthAt(x, y), DepthAt(x, y + 1)) << "farther ground lies higher";
        }
      }
    }
  }
}

// Ties the projection of single points to the cast: points on flat ground are projected, and the
// depth the cast stored at that pixel must agree. Headings 0 to 20 fan out on both sides of yaw
// 10.
TEST_F(RendererTest, GroundUnderAProjectedPointIsDrawnAtItsDepth) {
  FillMap(100, 0x07E0);
  Place(65536, 65536, 32 * 150, 2000, 10, -200);
  RenderView();
  int32_t eyeX = 0, eyeY = 0;
  EyePosition(Camera, &eyeX, &eyeY);
  int checked = 0;
  for (int32_t heading : {0, 5, 10, 15, 20}) {
    for (int32_t distance = 8000; distance <= 40000; distance += 4000) {
      // The trig tables are scaled by 1024, hence the division; 40000 * 1024 still fits in 32
      // bits. The point's height equals the map's, so it lies on the ground.
      const Point3 ground = {eyeX + distance * CosTable[heading] / 1024, eyeY + distance * SinTable[heading] / 1024,
                             100};
      ProjectedPoint p = {};
      ProjectPoint(Camera, ground, &p);
      if (!p.visible || p.screenX < 0 || p.screenX >= kViewSize) continue;
      // A span is drawn at the distance of the sample that ends it: within a
      // cell and a distance step of the point.
      EXPECT_NEAR(static_cast<double>(DepthAt(p.screenX, p.screenY)), p.depth, 1024) << heading << " " << distance;
      ++checked;
    }
  }
  // 5 headings and 9 distances make 45 points. Some may fall outside the view, so this makes sure
  // that enough were compared.
  EXPECT_GT(checked, 20);
}

// Height 0 is sea. A cast draws nothing there, whatever colour the map holds, but still sets the
// depths to kNoDepth.
TEST_F(RendererTest, SeaCellsAreLeftEmpty) {
  FillMap(0, 0x1234);
  Place(65536, 65536, 32 * 150, 2000, 10, -200);
  for (CastFunction cast : kBothCasts) {
    ClearView();
    cast(Camera, 2, FarLimit(2), ColourMap, HeightMap);
    EXPECT_EQ(std::count(view.begin(), view.end(), kEmptyPixel), kViewPixels);
    EXPECT_EQ(std::count(DepthBuffer, DepthBuffer + kViewPixels, kNoDepth), kViewPixels);
  }
}

// A cliff from height 100 up to 160 at cell x = 300, seen from below its top:
// its face is drawn in the colour of the last cell before it.
TEST_F(RendererTest, AClimbTakesTheColourOfTheCellBeforeIt) {
  for (int y = 0; y < kMapSize; ++y) {
    for (int x = 0; x < kMapSize; ++x) {
      HeightMap[x + kMapSize * y] = x < 300 ? 100 : 160;
      // Only cell 299, the last before the cliff, is 0xF800, so the colour of the face tells which
      // cell it was taken from.
      ColourMap[x + kMapSize * y] = x < 299 ? 0x07E0 : x == 299 ? 0xF800 : 0x001F;
    }
  }
  // The eye is level with height 130, between the ground at 100 and the top at 160, so the face
  // spans the horizon on row 80. Column 88, checked below, is in the middle of the view.
  Place(60800, 65536, 32 * 130, 1000, 0, -200);
  for (CastFunction cast : kBothCasts) {
    ClearView();
    cast(Camera, 2, FarLimit(2), ColourMap, HeightMap);
    for (int y = 40; y <= 120; ++y) EXPECT_EQ(PixelAt(view, 88, y), 0xF800) << y;
    EXPECT_EQ(PixelAt(view, 88, 170), 0x07E0);
  }
}

// The eye 6000 units south of the map: the rays meet the map already on row
// 130 or so, and the rows below stay empty.
TEST_F(RendererTest, ARayEnteringTheMapOnScreenLeavesTheRowsBelowEmpty) {
  FillMap(50, 0x07E0);
  Place(65536, 2000, 32 * 60, 2000, 64, -200);
  for (CastFunction cast : kBothCasts) {
    ClearView();
    cast(Camera, 2, FarLimit(2), ColourMap, HeightMap);
    for (int x = 0; x < kViewSize; ++x) {
      // The rows between 110 and 150 are left unchecked because the row where a ray enters the map
      // is only roughly 130.
      for (int y = 150; y < kViewSize; ++y) ASSERT_EQ(DepthAt(x, y), kNoDepth) << x << ", " << y;
      for (int y = 90; y <= 110; ++y) ASSERT_NE(DepthAt(x, y), kNoDepth) << x << ", " << y;
    }
  }
}

// INT_MAX sets no limit of its own, so a ray has to stop where the reciprocal table ends. The
// whole map is land, so a ray that wrongly landed on it would leave a depth.
TEST_F(RendererTest, ACastToTheLongestLimitReadsOnlyTheTable) {
  FillMap(200, 0x07E0);
  Place(-20000, 65536, 32 * 150, 1000, 128, -200);  // outside the map, looking away: no ray ever ends
  for (CastFunction cast : kBothCasts) {
    ClearView();
    cast(Camera, 2, INT_MAX, ColourMap, HeightMap);
    EXPECT_EQ(std::count(DepthBuffer, DepthBuffer + kViewPixels, kNoDepth), kViewPixels);
  }
}

// Tells a new cast from a cached frame: one frame is drawn over hills, the map is flooded, and a
// second frame is drawn. A cast then finds only sea and empties DepthCache, while a cached frame
// leaves the depths of the hills in it.
class RenderCacheTest : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    for (int y = 0; y < kMapSize; ++y) {
      for (int x = 0; x < kMapSize; ++x) {
        // Heights are 40, 70, 100, 130 or 160 in blocks of 8 cells and never 0, so no cell is sea
        // before Flood. The colours reach at most 511 * 37 + 511 * 11 = 24528, so none equals the
        // empty mark.
        HeightMap[x + kMapSize * y] = static_cast<uint8_t>(40 + ((x / 8 + y / 8) % 5) * 30);
        ColourMap[x + kMapSize * y] = static_cast<uint16_t>(x * 37 + y * 11);
      }
    }
    hills.assign(HeightMap, HeightMap + kMapCells);
  }
  // From now on a cast would find nothing but sea.
  void Flood() { std::fill_n(HeightMap, kMapCells, 0); }
  bool CacheHoldsOnlySea() const {
    return std::count(DepthCache, DepthCache + kViewPixels, kNoDepth) == kViewPixels;
  }
  // Compares the whole record, buffer pointers included: the renderer remembers the last camera
  // even when its change called for no cast.
  void ExpectLastCameraIsCamera() const {
    EXPECT_EQ(std::memcmp(&lastCamera, &Camera, sizeof(CameraRecord)), 0);
  }
  std::vector<uint8_t> hills;
};

TEST_F(RenderCacheTest, CastsOnlyWhenOneOfTheFirstSixFieldsChanged) {
  // The second frame draws into one of these when a change redirects the camera, so they have the
  // size of the full view.
  std::vector<uint16_t> otherPixels(kViewPixels);
  std::vector<uint32_t> otherDepths(kViewPixels);
  struct Change {
    const char* name;
    void (*apply)(CameraRecord*, uint16_t*, uint32_t*);
    bool casts;
  };
  // Each change is applied to the start values, where yaw is 60 and horizon is -50, so 61 and -51
  // are the smallest steps.
  const Change changes[] = {
      {"lookX", [](CameraRecord* c, uint16_t*, uint32_t*) { c->lookX += 256; }, true},
      {"lookY", [](CameraRecord* c, uint16_t*, uint32_t*) { c->lookY -= 1; }, true},
      {"eyeHeight", [](CameraRecord* c, uint16_t*, uint32_t*) { c->eyeHeight += 32; }, true},
      {"backDistance", [](CameraRecord* c, uint16_t*, uint32_t*) { c->backDistance += 100; }, true},
      {"yaw", [](CameraRecord* c, uint16_t*, uint32_t*) { c->yaw = 61; }, true},
      {"horizon", [](CameraRecord* c, uint16_t*, uint32_t*) { c->horizon = -51; }, true},
      {"viewDirty", [](CameraRecord*, uint16_t*, uint32_t*) { viewDirty = 1; }, true},
      {"nothing", [](CameraRecord*, uint16_t*, uint32_t*) {}, false},
      {"viewWidth", [](CameraRecord* c, uint16_t*, uint32_t*) { c->viewWidth = 100; }, false},
      {"viewHeight", [](CameraRecord* c, uint16_t*, uint32_t*) { c->viewHeight = 120; }, false},
      {"pixels", [](CameraRecord* c, uint16_t* p, uint32_t*) { c->pixels = p; }, false},
      {"depthBuffer", [](CameraRecord* c, uint16_t*, uint32_t* d) { c->depthBuffer = d; }, false},
  };
  for (const Change& change : changes) {
    // Undoes the flood and the change before. ResetRenderer makes the next frame cast, whatever
    // camera was drawn last.
    std::copy(hills.begin(), hills.end(), HeightMap);
    ResetRenderer();
    SetCameraStartValues(&Camera, view.data(), DepthBuffer);
    RenderView();  // the first frame always casts
    ASSERT_FALSE(CacheHoldsOnlySea());
    ExpectLastCameraIsCamera();
    Flood();
    change.apply(&Camera, otherPixels.data(), otherDepths.data());
    RenderView();
    EXPECT_EQ(CacheHoldsOnlySea(), change.casts) << change.name;
    EXPECT_EQ(viewDirty, 0) << change.name;
    ExpectLastCameraIsCamera();
  }
}

TEST_F(RenderCacheTest, AnUnchangedCameraShowsTheCacheWithTheSeaOneStepOn) {
  RenderView();
  const std::vector<uint16_t> cachedPixels(ViewCache, ViewCache + kViewPixels);
  const std::vector<uint32_t> cachedDepths(DepthCache, DepthCache + kViewPixels);
  std::fill(view.begin(), view.end(), 0x1234);  // the billboards and texts drawn over the view
  // Junk in both buffers: the second frame must replace pixels and depths from the cache, not draw
  // on top of what it finds.
  std::fill_n(DepthBuffer, kViewPixels, 7u);
  Flood();
  RenderView();
  EXPECT_EQ(std::vector<uint16_t>(ViewCache, ViewCache + kViewPixels), cachedPixels);
  EXPECT_EQ(std::vector<uint32_t>(DepthBuffer, DepthBuffer + kViewPixels), cachedDepths);
  // Two frames make two steps of the drift, so the sea moves on even when nothing is cast.
  EXPECT_EQ(seaDriftX, 2 * 102);
  EXPECT_EQ(seaDriftY, 2 * 174);

  std::vector<uint16_t> expected = cachedPixels;
  CameraRecord camera = Camera;
  camera.pixels = expected.data();
  // Sets the drift back to where it stood after the first frame, so that this DrawSea repeats the
  // second frame's step over the cached pixels.
  seaDriftX = 102;
  seaDriftY = 174;
  DrawSea(camera, WaterTexture);
  EXPECT_EQ(view, expected);
}

TEST_F(RenderCacheTest, TheCacheHoldsSkyAndLandscapeWithoutTheSea) {
  Camera.horizon = -200;
  RenderView();
  EXPECT_EQ(std::memcmp(DepthCache, DepthBuffer, kViewPixels * sizeof(uint32_t)), 0);
  int seaPairs = 0;
  for (int i = 0; i < kViewPixels; i += 2) {
    // What sky or land has drawn must reach the view unchanged. An empty pair below horizon row 80
    // belongs to the sea, whose texels carry consecutive numbers.
    const bool empty = ViewCache[i] == kEmptyPixel && ViewCache[i + 1] == kEmptyPixel;
    if (!empty) {
      ASSERT_EQ(view[i], ViewCache[i]) << i;
      ASSERT_EQ(view[i + 1], ViewCache[i + 1]) << i;
    } else if (i / kViewSize > 80) {
      ASSERT_EQ(view[i + 1], view[i] + 1) << "a texture pair at " << i;
      ++seaPairs;
    }
  }
  EXPECT_GT(seaPairs, 0);
}

// Heights and colours of a test landscape, cell by cell.
struct TestMap {
  const char* name;
  std::vector<uint8_t> heights;
  std::vector<uint16_t> colours;
};

// A xorshift generator. Its seeds are fixed, so each run makes the same maps and cameras and a
// failing camera index can be found again. The state must not start at 0, because the shifts would
// never leave it.
struct Noise {
  uint32_t state;
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  // Both ends are included: -200 to 50 makes 251 possible values.
  int32_t Between(int32_t lowest, int32_t highest) {
    return lowest + static_cast<int32_t>(Next() % static_cast<uint32_t>(highest - lowest + 1));
  }
};

// Needs the buffers reserved, because BuildHeights writes the last landscape into HeightMap, from
// where it is copied.
std::vector<TestMap> TestMaps() {
  std::vector<TestMap> maps;
  Noise noise{12345};
  // Makes a map from a height function. The colours are random, so a sample taken from the wrong
  // cell shows up as a different pixel.
  auto make = [&](const char* name, auto height) {
    TestMap map{name, std::vector<uint8_t>(kMapCells), std::vector<uint16_t>(kMapCells)};
    for (int y = 0; y < kMapSize; ++y) {
      for (int x = 0; x < kMapSize; ++x) {
        map.heights[x + kMapSize * y] = static_cast<uint8_t>(height(x, y));
        map.colours[x + kMapSize * y] = static_cast<uint16_t>(noise.Next());
      }
    }
    maps.push_back(std::move(map));
  };
  make("hills and sea", [](int x, int y) {
    // The wave runs from -30 to 210, and the part below 0 is cut to sea.
    return std::clamp(static_cast<int>(90 + 120 * std::sin(x / 23.0) * std::cos(y / 31.0)), 0, 255);
  });
  make("noise", [&](int, int) {
    const uint32_t v = noise.Next() % 360;
    // Draws 0 to 105 out of 360 give height 0, so a little under a third of the cells are sea,
    // scattered at random; the rest go up to 254.
    return v < 105 ? 0 : static_cast<int>(v - 105);
  });
  make("blocks", [](int x, int y) { return (x / 16 + y / 16) % 2 ? 0 : 200; });
  // The greatest height a cell can hold, followed by a wall only one cell thick in open sea.
  make("highland", [](int, int) { return 255; });
  make("one ridge", [](int x, int) { return x == 256 ? 180 : 0; });
  // A landscape as a battle builds it: smooth islands out of a coarse record.
  MapRecord record = {};
  for (int y = 0; y < kRecordSize; ++y) {
    for (int x = 0; x < kRecordSize; ++x) {
      // The island is centred on record cell (30, 34) and falls by 6 per cell, so without the
      // ripple it meets the sea 25 cells out.
      const double h = 150 - 6 * std::hypot(x - 30, y - 34) + 40 * std::sin(x * 0.5) * std::cos(y * 0.37);
      record.heights[x + kRecordSize * y] = static_cast<uint8_t>(std::clamp(h, 0.0, 255.0));
    }
  }
  BuildHeights(record);
  const std::vector<uint8_t> built(HeightMap, HeightMap + kMapCells);
  make("built islands", [&](int x, int y) { return built[x + kMapSize * y]; });
  return maps;
}

// The buffer pointers stay null; the comparison fills them in. The order counts, because the
// comparison names a camera by its index and picks the far limit by it.
std::vector<CameraRecord> TestCameras() {
  std::vector<CameraRecord> cameras;
  auto add = [&](int32_t lookX, int32_t lookY, int32_t eyeHeight, int32_t back, int32_t yaw, int32_t horizon) {
    cameras.push_back({lookX, lookY, eyeHeight, back, yaw, horizon, kViewSize, kViewSize, nullptr, nullptr});
  };
  add(78240, 18176, 7500, 7500, 60, -50);       // the start values
  add(65536, 65536, 5000, 6000, 100, -190);     // a framed soldier
  add(65536, 65536, 0, 6000, 0, -200);          // the eye on the sea
  add(65536, 65536, 120000, 2000, 33, 50);      // far above, looking down
  add(65536, 65536, 4000, 0, 64, -120);         // the eye on the look-at point
  for (int32_t yaw : {0, 64, 128, 192}) add(65536, 65536, 6000, 6000, yaw, -150);  // along the axes
  add(-3000, 65536, 6000, 2000, 0, -200);        // from outside, looking in over each edge
  add(134000, 65536, 6000, 2000, 128, -200);
  add(65536, -3000, 6000, 2000, 64, -200);
  add(65536, 134000, 6000, 2000, 192, -200);
  add(-20000, -20000, 6000, 1000, 160, -200);   // outside, looking away
  add(130816, 130816, 6000, 0, 32, -100);       // on the last position a sample may take
  add(0, 0, 8000, 3000, 224, -30);
  Noise noise{777};
  for (int i = 0; i < 24; ++i) {
    add(noise.Between(-40000, 170000), noise.Between(-40000, 170000), noise.Between(0, 20000),
        noise.Between(0, 9000), noise.Between(0, 255), noise.Between(-200, 50));
  }
  // The views cut down here are the last two random ones, so these lines must stay directly behind
  // the loop.
  cameras[cameras.size() - 1].viewWidth = 100;  // a narrower and a shorter view
  cameras[cameras.size() - 2].viewHeight = 90;
  // Views that leave a group of rays or rows short, and the smallest view.
  add(65536, 65536, 5000, 6000, 100, -190);
  cameras.back().viewWidth = 30;
  add(78240, 18176, 7500, 7500, 60, -50);
  cameras.back().viewHeight = 7;
  add(65536, 65536, 6000, 6000, 200, -150);
  cameras.back().viewWidth = cameras.back().viewHeight = 6;
  // Eyes so far off that their samples leave 32 bits (the second's would,
  // wrapped to 32 bits, fall on the map), and eyes high enough that the
  // eye's term of each step does.
  add(2000000000, 65536, 6000, 2000, 0, -200);
  // 2^22 * 1024 is 2^32, so at the scale of the trig tables the offset vanishes in 32 bits and
  // leaves 65536, the middle of the map.
  add(65536 + (int32_t{1} << 22), 65536, 6000, 6000, 100, -190);
  add(65536, 65536, 2100000, 0, 20, 50);
  add(65536, 65536, 2100000, 60000, 150, -200);
  return cameras;
}

// Runs 6 maps, 47 cameras and 3 ray widths, 846 cases, and takes the plain cast as the measure:
// pixels and depths must match exactly.
TEST_F(RendererTest, TheFastCastsDrawExactlyThePlainOne) {
  std::vector<uint16_t> plainPixels(kViewPixels), fastPixels(kViewPixels);
  std::vector<uint32_t> plainDepths(kViewPixels), fastDepths(kViewPixels);
  int casts = 0, withLandscape = 0;
  for (const TestMap& map : TestMaps()) {
    int cameraIndex = 0;
    for (CameraRecord camera : TestCameras()) {
      for (int columns : {2, 4, 6}) {
        // One camera in three gets the limit of view range 0, 1 or 2 for 2, 4 or 6 columns. The
        // others get no limit of their own.
        const int32_t far = cameraIndex % 3 == 0 ? FarLimit(columns / 2 - 1) : INT_MAX;
        const std::string what = std::string(map.name) + ", camera " + std::to_string(cameraIndex) + ", " +
                                 std::to_string(columns) + " columns";
        // The sky's pixels stand in the view before the cast and must survive it.
        for (int i = 0; i < kViewPixels; ++i) plainPixels[i] = static_cast<uint16_t>(i % 7 == 0 ? kEmptyPixel : i);
        camera.pixels = plainPixels.data();
        camera.depthBuffer = plainDepths.data();
        CastLandscapePlain(camera, columns, far, map.colours.data(), map.heights.data());
        // CastLandscape with each width of column cast this processor runs, then the cast by distance.
        for (int lanes : {16, 8, 0}) {
          LimitColumnCast(lanes);
          // If the processor does not run this width, another one is reported, and the case is
          // skipped.
          if (lanes > 0 && ColumnCastLanes() != lanes) continue;
          const CastFunction fast = lanes > 0 ? CastLandscape : CastLandscapeByDistance;
          const std::string how = lanes > 0 ? ", " + std::to_string(lanes) + " lanes" : ", by distance";
          for (int i = 0; i < kViewPixels; ++i) fastPixels[i] = static_cast<uint16_t>(i % 7 == 0 ? kEmptyPixel : i);
          // Filler that differs from the plain depths: a depth the fast cast fails to write keeps
          // it and breaks the comparison.
          std::fill(fastDepths.begin(), fastDepths.end(), 0x5EED0000u + cameraIndex);
          camera.pixels = fastPixels.data();
          camera.depthBuffer = fastDepths.data();
          fast(camera, columns, far, map.colours.data(), map.heights.data());
          ASSERT_EQ(plainPixels, fastPixels) << what << how;
          ASSERT_EQ(plainDepths, fastDepths) << what << how;
        }
        LimitColumnCast(16);
        ++casts;
        withLandscape += std::count(plainDepths.begin(), plainDepths.end(), kNoDepth) < kViewPixels;
      }
      ++cameraIndex;
    }
  }
  // The comparisons are not empty: many casts draw landscape (the others
  // look at sea, away from the map, or from beyond 32 bits).
  EXPECT_GT(withLandscape, casts / 3);
}

}  // namespace
