/*
 * Checks the camera's arithmetic with whole-number results: projecting world points to the screen,
 * rotating vectors, placing the view behind a soldier and following projectiles. Angles count 256
 * to a full turn, and the sine and cosine tables are scaled by 1024, so they must be built before
 * anything is projected or rotated. The framing tests work on the global Camera, BattleState and
 * HeightMap, the follow tests on a camera of their own and the shared projectile slots.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/battle_state.h"
#include "terrain/angle_tables.h"
#include "terrain/terrain_maps.h"
#include "view/camera.h"

namespace {

class ProjectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildAngleTables();
    // The two null pointers stand where the frame and depth buffers go; these tests only compute
    // positions and draw no pixels.
    SetCameraStartValues(&camera, nullptr, nullptr);
  }
  CameraRecord camera;
};

TEST_F(ProjectionTest, StartValuesShowTheLookAtPointAtTheBottomCentre) {
  int32_t eyeX = 0, eyeY = 0;
  EyePosition(camera, &eyeX, &eyeY);
  // The eye lies four back distances behind the look-at point: 4 * 7500 = 30000 along yaw 60,
  // whose cosine entry is 100, so x moves by 30000 * 100 / 1024 = 2929.
  EXPECT_EQ(eyeX, 75311);
  EXPECT_EQ(eyeY, -11677);
  ProjectedPoint p = {};
  ProjectPoint(camera, {78240, 18176, 0}, &p);
  EXPECT_EQ(p.screenX, 88);
  EXPECT_EQ(p.screenY, 168);
  EXPECT_EQ(p.depth, 32160);
  EXPECT_EQ(p.visible, 1);
}

TEST_F(ProjectionTest, PointsOnTheAxisLandOnTheMiddleColumn) {
  for (int32_t yaw = 0; yaw < 256; yaw += 7) {
    camera.yaw = yaw;
    int32_t eyeX = 0, eyeY = 0;
    EyePosition(camera, &eyeX, &eyeY);
    for (int32_t m : {3, 20, 64, 150}) {
      ProjectedPoint p = {};
      // Whole multiples of the table's own direction lie exactly on the axis, so rounding cannot
      // push a point off the middle column.
      ProjectPoint(camera, {eyeX + m * CosTable[yaw], eyeY + m * SinTable[yaw], 100}, &p);
      EXPECT_EQ(p.screenX, 88) << "yaw " << yaw << " m " << m;
    }
  }
}

// Looking along +x from (46000, 60000), a point 9550 units ahead lies at depth
// 10240, where half the view is 3680 units wide and height 200 shows on row 40.
TEST_F(ProjectionTest, TheSidesKeepATenUnitMargin) {
  // Fields in order: look x and y, eye height, back distance, yaw, horizon. Four times 1000 puts
  // the eye at x = 50000 - 4000 = 46000.
  camera = {50000, 60000, 7500, 1000, 0, -50, 176, 176, nullptr, nullptr};
  struct Case {
    int32_t lateral, visible;
  };
  const Case cases[] = {{3690, 1}, {3691, 0}, {-3690, 1}, {-3691, 0}, {3680, 1}, {0, 1}};
  for (const Case& c : cases) {
    ProjectedPoint p = {};
    ProjectPoint(camera, {46000 + 9550, 60000 + c.lateral, 200}, &p);
    EXPECT_EQ(p.depth, 10240);
    EXPECT_EQ(p.screenY, 40);
    EXPECT_EQ(p.visible, c.visible) << c.lateral;
  }
  ProjectedPoint p = {};
  ProjectPoint(camera, {46000 + 9550, 60000 + 3690, 200}, &p);
  // 88 + 88 * 3690 / 3680 rounds down to 176, one past the last column, so a caller that plots a
  // visible point must still clip it.
  EXPECT_EQ(p.screenX, 176);  // visible although just right of the view
}

TEST_F(ProjectionTest, ThePictureEndsAtItsTopAndBottomRows) {
  camera = {50000, 60000, 7500, 1000, 0, -50, 176, 176, nullptr, nullptr};
  ProjectedPoint p = {};
  // Row (750 - 640) - horizon - 120: only rows 0 ... 175 are visible.
  struct Case {
    int32_t horizon, row, visible;
  };
  const Case cases[] = {{-50, 40, 1}, {-200, 190, 0}, {-185, 175, 1}, {-186, 176, 0}, {80, -90, 0}, {-10, 0, 1}};
  // One point record serves all cases, so the flag has to be written both ways. The row is
  // reported even when it is out of view, as with 190 and -90.
  for (const Case& c : cases) {
    camera.horizon = c.horizon;
    ProjectPoint(camera, {46000 + 9550, 60000, 200}, &p);
    EXPECT_EQ(p.screenY, c.row);
    EXPECT_EQ(p.visible, c.visible) << c.horizon;
  }
}

TEST_F(ProjectionTest, ThePointAtEyeHeightLiesOnTheHorizonRowAtEveryDepth) {
  // Heights count 32 to a unit in eyeHeight, so eye and point are level here. The height
  // difference is zero at any depth, which leaves only -horizon - 120, for example 80 at horizon
  // -200.
  camera.eyeHeight = 32 * 200;
  for (int32_t horizon : {-200, -150, -50}) {
    camera.horizon = horizon;
    int32_t eyeX = 0, eyeY = 0;
    EyePosition(camera, &eyeX, &eyeY);
    for (int32_t m : {1, 5, 40, 300}) {
      ProjectedPoint p = {};
      ProjectPoint(camera, {eyeX + m * CosTable[camera.yaw], eyeY + m * SinTable[camera.yaw], 200}, &p);
      EXPECT_EQ(p.screenY, -horizon - 120) << horizon << " " << m;
    }
  }
}

TEST_F(ProjectionTest, PointsBehindOrAtTheEyeAreNotVisible) {
  int32_t eyeX = 0, eyeY = 0;
  camera.yaw = 0;
  EyePosition(camera, &eyeX, &eyeY);
  // Made-up values with the flag set, so the test can tell which fields a rejected point leaves
  // alone.
  ProjectedPoint p = {11, 22, 33, 1};
  ProjectPoint(camera, {eyeX - 500, eyeY, 0}, &p);
  EXPECT_EQ(p.visible, 0);
  EXPECT_EQ(p.screenX, 11);  // behind the eye nothing else changes
  EXPECT_EQ(p.screenY, 22);
  EXPECT_EQ(p.depth, 33);
  p = {11, 22, 33, 1};
  ProjectPoint(camera, {eyeX + 2, eyeY, 0}, &p);  // depth 2: no width left to spread over
  EXPECT_EQ(p.visible, 0);
  // Here the depth is stored before the point is rejected, unlike for a point behind the eye,
  // while the screen position stays as it was.
  EXPECT_EQ(p.depth, 2);
  EXPECT_EQ(p.screenX, 11);
}

TEST(RotateVector, TurnsTiltsAndTurnsWithArithmeticShifts) {
  BuildAngleTables();
  struct Case {
    Point3 source;
    int32_t angle1, angle2, angle3;
    Point3 expected;
  };
  // The first angle turns y toward z, the second x toward z, the third x toward y, in that order.
  // With 32 and then 64, the tilt makes (707, 0, 707), and the quarter turn moves only the x part
  // to y.
  const Case cases[] = {
      {{1000, 0, 0}, 0, 32, 0, {707, 0, 707}},
      {{1000, 0, 0}, 0, 0, 64, {0, 1000, 0}},
      {{1000, 0, 0}, 0, 32, 64, {0, 707, 707}},
      {{0, 1000, 0}, 64, 0, 0, {0, 0, 1000}},
      {{3, 0, 0}, 0, 0, 96, {-3, 2, 0}},  // 3 * -724 >> 10 rounds down to -3
      {{1000, 0, 0}, 0, 0, 128, {-1000, 0, 0}},
  };
  for (const Case& c : cases) {
    Point3 out = {};
    RotateVector(c.source, &out, c.angle1, c.angle2, c.angle3);
    EXPECT_EQ(out.x, c.expected.x) << c.angle1 << " " << c.angle2 << " " << c.angle3;
    EXPECT_EQ(out.y, c.expected.y);
    EXPECT_EQ(out.z, c.expected.z);
  }
}

// A soldier on cell (300, 200) looking along +x; the eye's scan samples every
// 752 world units back toward x = 52800.
class FramingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildAngleTables();
    saved = HeightMap;
    // The global map pointer is borrowed for the test. TearDown must put it back, because
    // `heights` goes away with the fixture.
    HeightMap = heights.data();
    SetCameraStartValues(&Camera, nullptr, nullptr);
    BattleState.soldiers[2] = {};
    // 300 cells * 256 world units; y is 200 * 256.
    soldier().x = 76800;
    soldier().y = 51200;
    soldier().z = 40;
    soldier().aimHeading = 0;
  }
  void TearDown() override { HeightMap = saved; }
  Soldier& soldier() { return BattleState.soldiers[2]; }
  // Raises whole columns of cells, both ends included, over every row of the map.
  void Fill(int fromCellX, int toCellX, uint8_t h) {
    for (int y = 0; y < kMapSize; ++y) {
      for (int x = fromCellX; x <= toCellX; ++x) heights[x + kMapSize * y] = h;
    }
  }
  // Placement comes first, since it sets the look-at point and yaw. FrameSoldier is given no
  // camera and adjusts the global one, so that is the one placed.
  void Frame() {
    PlaceCameraOnSoldier(&Camera, 2);
    FrameSoldier(2);
  }
  std::vector<uint8_t> heights = std::vector<uint8_t>(kMapCells, 40);
  uint8_t* saved = nullptr;
};

TEST_F(FramingTest, OnFlatGroundTheEyeStands70AboveAndTheFeetOnRow160) {
  Frame();
  EXPECT_EQ(Camera.lookX, 76800);
  EXPECT_EQ(Camera.lookY, 51200);
  EXPECT_EQ(Camera.yaw, 0);
  // The general rule is soldier height + rise + 95, with the rise measured against 65, the height
  // of 40 plus 25. Flat ground counts as sample 32: (40 - 65) * 32 / 32 = -25, hence 70.
  EXPECT_EQ(Camera.eyeHeight, (40 + 70) * 32);
  EXPECT_EQ(Camera.backDistance, 6000);
  // The feet lie 90 rows below eye level, so 90 + 190 - 120 = 160.
  EXPECT_EQ(Camera.horizon, -190);
  ProjectedPoint feet = {};
  ProjectPoint(Camera, {soldier().x, soldier().y, soldier().z}, &feet);
  EXPECT_EQ(feet.screenY, 160);
  EXPECT_EQ(feet.screenX, 88);
}

TEST_F(FramingTest, TheEyeRisesOverTheHighestGroundBehind) {
  // Only sample 10 falls in these columns, since x 69280 is cell 270. Its 35 is 100 - 65, and the
  // division gives a rise of 112.
  Fill(268, 272, 100);  // first met by sample 10, at x 69280: q = (35 * 32) / 10
  Frame();
  EXPECT_EQ(Camera.eyeHeight, 32 * (40 + 112 + 95));
  // From this height the feet lie 264 rows below eye level: 264 + 16 - 120 = 160.
  EXPECT_EQ(Camera.horizon, -16);
  ProjectedPoint feet = {};
  ProjectPoint(Camera, {soldier().x, soldier().y, soldier().z}, &feet);
  EXPECT_EQ(feet.screenY, 160);
}

TEST_F(FramingTest, GroundHighestUnderTheSoldierCountsAsSample32) {
  heights[300 + kMapSize * 200] = 60;  // q = (-5 * 32) / 32
  Frame();
  EXPECT_EQ(Camera.eyeHeight, 32 * (40 - 5 + 95));
}

TEST_F(FramingTest, AWallRightBehindTiltsTheViewToItsLimit) {
  // Sample 1 at x 76048 is cell 297. Nearness multiplies the rise, so the tilt that would bring
  // the feet to row 160 is out of range and stops at 50.
  Fill(297, 299, 255);  // sample 1: q = (190 * 32) / 1
  Frame();
  EXPECT_EQ(Camera.eyeHeight, 32 * (40 + 6080 + 95));
  EXPECT_EQ(Camera.horizon, 50);
}

TEST_F(FramingTest, OffTheMapTheEyeStands95Above) {
  soldier().x = -1000;
  Frame();
  // With no ground to sample there is no rise term, only the base of 95.
  EXPECT_EQ(Camera.eyeHeight, 32 * (40 + 95));
  EXPECT_GE(Camera.horizon, -200);
  EXPECT_LE(Camera.horizon, 50);
}

TEST(PlaceCameraOnSoldier, TakesPositionAndHeadingAndKeepsTheRest) {
  // Every field starts with a different number, so a mixed-up or overwritten field shows.
  CameraRecord camera = {1, 2, 3, 4, 5, 6, 7, 8, nullptr, nullptr};
  BattleState.soldiers[4] = {};
  BattleState.soldiers[4].x = 1234;
  BattleState.soldiers[4].y = 5678;
  BattleState.soldiers[4].z = 99;
  BattleState.soldiers[4].aimHeading = 200;
  PlaceCameraOnSoldier(&camera, 4);
  EXPECT_EQ(camera.lookX, 1234);
  EXPECT_EQ(camera.lookY, 5678);
  EXPECT_EQ(camera.yaw, 200);
  EXPECT_EQ(camera.eyeHeight, 3);
  EXPECT_EQ(camera.backDistance, 4);
  EXPECT_EQ(camera.horizon, 6);
}

class FollowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Projectile slots are shared through BattleState, so they are emptied before and after each
    // test.
    ClearProjectiles();
    SetCameraStartValues(&camera, nullptr, nullptr);
  }
  void TearDown() override { ClearProjectiles(); }
  // Positions in world and height units, stored 256 times finer.
  void Fly(int slot, int32_t x, int32_t y, int32_t z, int8_t active = 1) {
    Projectile& p = BattleState.projectiles[slot];
    p.active = active;
    p.x = x * 256;
    p.y = y * 256;
    p.z = z * 256;
  }
  // The start values are written out as numbers, so any step the camera takes is noticed.
  void ExpectStartValues() {
    EXPECT_EQ(camera.lookX, 78240);
    EXPECT_EQ(camera.lookY, 18176);
    EXPECT_EQ(camera.eyeHeight, 7500);
    EXPECT_EQ(camera.backDistance, 7500);
    EXPECT_EQ(camera.horizon, -50);
  }
  CameraRecord camera;
};

TEST_F(FollowTest, EasesTowardTheMeanOfTheFlyingProjectiles) {
  Fly(3, 10000, 20000, 50);
  Fly(7, 30000, 40000, 150);
  Fly(9, 120000, 120000, 250, 0);  // not in flight
  FollowProjectiles(&camera);
  // The look-at point jumps straight to the mean of the two active projectiles; the inactive one
  // in slot 9 would pull it away.
  EXPECT_EQ(camera.lookX, 20000);
  EXPECT_EQ(camera.lookY, 30000);
  // Height and horizon move only a quarter of the way each call. The two parts are shifted
  // separately, so each rounds down by itself: the horizon is -25 - 38 = -63.
  EXPECT_EQ(camera.eyeHeight, ((100 * 32 + 3500) >> 2) + (3 * 7500 >> 2));  // 1675 + 5625
  EXPECT_EQ(camera.horizon, -63);  // -150 >> 2 rounds down to -38
  EXPECT_EQ(camera.backDistance, 8000);
  EXPECT_EQ(camera.yaw, 60);
}

TEST_F(FollowTest, NothingInFlightLeavesTheCamera) {
  Fly(0, 50000, 50000, 10, 0);
  FollowProjectiles(&camera);
  ExpectStartValues();
}

TEST_F(FollowTest, AMeanOnOrPastTheBoundsLeavesTheCamera) {
  // Both limits are exclusive: 130816 is 511 * 256, and a mean must lie from 1 to 130815 on both
  // axes. The camera carries over between cases, so a single wrong step would fail the later ones
  // too.
  const int32_t outside[][2] = {{130816, 5000}, {0, 5000}, {5000, 130816}, {5000, 0}, {140000, 5000}, {-300, 5000}};
  for (const auto& at : outside) {
    Fly(0, at[0], at[1], 10);
    FollowProjectiles(&camera);
    ExpectStartValues();
  }
  Fly(0, 130815, 1, 10);
  FollowProjectiles(&camera);
  EXPECT_EQ(camera.lookX, 130815);
  EXPECT_EQ(camera.lookY, 1);
}

}  // namespace
