// Billboards in the view: the depth-tested sprite blits, soldiers with their
// frames, bars and markers, shells, beams and blasts.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/projectile_flight.h"
#include "battle_test_support.h"
#include "resources/image.h"
#include "resources/pictures.h"
#include "view/billboards.h"
#include "view/camera.h"
#include "view/panel.h"
#include "view/renderer.h"

namespace {

constexpr int kFramePixels = 176 * 220;

// A 176 x 220 frame and depths, everything "no landscape", and a camera on them.
struct View {
  std::vector<uint16_t> frame = std::vector<uint16_t>(kFramePixels, 0x1234);
  std::vector<uint32_t> depths = std::vector<uint32_t>(kViewPixels, kNoDepth);
  CameraRecord camera{};
  View() { SetCameraStartValues(&camera, frame.data(), depths.data()); }
  uint16_t At(int x, int y) const { return frame[x + 176 * y]; }
};

// A w x h sprite: texel (x, y) is 100 + x + 10 y, with the key colour where asked.
std::vector<uint16_t> Sprite(int w, int h, int keyColumn = -1) {
  std::vector<uint16_t> image(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) image[x + w * y] = x == keyColumn ? 31 : static_cast<uint16_t>(100 + x + 10 * y);
  }
  return image;
}

TEST(SpriteBlits, StretchClipAndKeepTheKeyColour) {
  View v;
  const std::vector<uint16_t> image = Sprite(4, 2, 3);
  // 4 x 2 texels onto 8 x 4 pixels: each texel twice across and down; the
  // left half off the view.
  DrawSpriteScaled(v.frame.data(), v.depths.data(), image.data(), 500, 4, 2, -4, 10, 3, 13);
  EXPECT_EQ(v.At(0, 10), 102);  // u starts 4 pixels in: texel 2
  EXPECT_EQ(v.At(1, 11), 102);
  EXPECT_EQ(v.At(0, 12), 112);  // second texel row
  EXPECT_EQ(v.At(2, 10), 0x1234);  // column 3 is the key colour
  EXPECT_EQ(v.depths[0 + 176 * 10], 500u);
  EXPECT_EQ(v.depths[2 + 176 * 10], kNoDepth);
  // An empty box (x1 = x0 - 1) draws nothing, and no division fails.
  View w;
  DrawSpriteScaled(w.frame.data(), w.depths.data(), image.data(), 500, 4, 2, 20, 20, 19, 30);
  EXPECT_TRUE(std::all_of(w.frame.begin(), w.frame.end(), [](uint16_t p) { return p == 0x1234; }));
}

TEST(SpriteBlits, HillsHidePixelByPixelAndTheFirstSpriteHidesTheSecond) {
  View v;
  const std::vector<uint16_t> near = Sprite(1, 1), far = std::vector<uint16_t>(1, 7);
  v.depths[5 + 176 * 5] = 300;  // a hill pixel at depth 300
  v.depths[6 + 176 * 6] = 400;  // and one at the far sprite's own depth
  DrawSpriteScaled(v.frame.data(), v.depths.data(), far.data(), 400, 1, 1, 4, 4, 6, 6);
  EXPECT_EQ(v.At(5, 5), 0x1234);  // behind the hill
  EXPECT_EQ(v.At(6, 6), 0x1234);  // level with the hill: the hill stays
  EXPECT_EQ(v.At(4, 4), 7);       // on the sky
  DrawSpriteScaled(v.frame.data(), v.depths.data(), near.data(), 350, 1, 1, 5, 4, 7, 6);
  EXPECT_EQ(v.At(5, 4), 100);  // nearer than the far sprite
  EXPECT_EQ(v.At(5, 5), 0x1234);
  DrawSpriteScaled(v.frame.data(), v.depths.data(), far.data(), 350, 1, 1, 5, 4, 5, 4);
  EXPECT_EQ(v.At(5, 4), 100);  // level with the near sprite: the first drawn stays
  DrawSpriteScaled(v.frame.data(), v.depths.data(), far.data(), 400, 1, 1, 4, 4, 7, 7);
  EXPECT_EQ(v.At(6, 4), 100);  // drawn second and farther: hidden
  EXPECT_EQ(v.At(7, 7), 7);
  DrawSpriteShadow(v.frame.data(), v.depths.data(), far.data(), 10, 1, 1, 7, 7, 8, 8);
  EXPECT_EQ(v.At(7, 7), 0);
  EXPECT_EQ(v.depths[7 + 176 * 7], 400u);  // shadows write no depth
}

class SoldierDrawing : public BattleRulesTest {
 protected:
  void SetUp() override {
    BattleRulesTest::SetUp();
    // One frame a direction and pose: frame e is 2 x 2 pixels of colour 1000 + e.
    for (SpriteSet* set : {&RedSprites, &BlueSprites}) {
      set->frameCount = 72;
      set->pixelCount = 72 * 4;
      for (int e = 0; e < 72; ++e) {
        set->frames[e] = SoldierFrame{e * 4, 2, 2, 118, 0};
        for (int i = 0; i < 4; ++i) set->pixels[e * 4 + i] = static_cast<uint16_t>(1000 + e);
      }
    }
    PutSoldier(0, 256, 256);
    PlaceCameraOnSoldier(&view.camera, 0);
    // The eye about 80 cells behind at head height: the soldier stands 40
    // pixels tall in the middle of the view, its head on row 80.
    view.camera.backDistance = 4775;
    view.camera.eyeHeight = (kGround + 25) * 32;
    view.camera.horizon = -200;
  }
  void TearDown() override {
    for (SpriteSet* set : {&RedSprites, &BlueSprites}) set->frameCount = set->pixelCount = 0;
    BattleRulesTest::TearDown();
  }
  // The colours of the body's frame seen anywhere in the view.
  int FrameShown() const {
    for (int i = 0; i < kViewPixels; ++i) {
      if (view.frame[i] >= 1000 && view.frame[i] < 1072) return view.frame[i] - 1000;
    }
    return -1;
  }
  ProjectedPoint Head() const {
    ProjectedPoint b{};
    const Soldier& s = BattleState.soldiers[0];
    ProjectPoint(view.camera, Point3{s.x, s.y, s.z + 25}, &b);
    return b;
  }
  View view;
};

TEST_F(SoldierDrawing, TheDirectionPicksTheFrameEntry) {
  struct Case {
    int32_t facingOffset, walkFrame, entry;
  };
  const Case cases[] = {{0, 0, 0}, {20, 0, 0}, {21, 0, 11}, {128, 2, 24 + 6}, {252, 0, 0}, {255, 5, 60}};
  for (const Case& c : cases) {
    std::fill(view.frame.begin(), view.frame.end(), 0x1234);
    std::fill(view.depths.begin(), view.depths.end(), kNoDepth);
    Soldier& s = BattleState.soldiers[0];
    s.facing = (view.camera.yaw + c.facingOffset) & 255;
    s.walkFrame = c.walkFrame;
    DrawSoldier(view.camera, 0);
    EXPECT_EQ(FrameShown(), c.entry) << c.facingOffset << " " << c.walkFrame;
  }
  BattleState.soldiers[0].walkFrame = 9;  // a damaged save's: no such frame, nothing drawn
  std::fill(view.frame.begin(), view.frame.end(), 0x1234);
  DrawSoldier(view.camera, 0);
  EXPECT_EQ(FrameShown(), -1);
}

TEST_F(SoldierDrawing, TheHealthBarShowsTheHealthInTheSideColour) {
  ASSERT_TRUE(Head().visible);
  const int row = Head().screenY - 4;  // the centre row
  struct Case {
    int32_t health, team;
    uint16_t first, last;  // the bar's leftmost and rightmost centre pixels
  };
  const Case cases[] = {{100, Team::Red, 0xF800, 0xF800}, {0, Team::Red, 0, 0}, {100, Team::Blue, 0x001F, 0x001F},
                        {50, Team::Blue, 0x001F, 0}};
  for (const Case& c : cases) {
    std::fill(view.frame.begin(), view.frame.end(), 0x1234);
    std::fill(view.depths.begin(), view.depths.end(), kNoDepth);
    BattleState.soldiers[0].health = c.health;
    BattleState.soldiers[0].team = c.team;
    DrawSoldier(view.camera, 0);
    int left = 0, right = 175;
    while (left < 176 && view.At(left, row) == 0x1234) ++left;
    while (right >= 0 && view.At(right, row) == 0x1234) --right;
    ASSERT_LT(left, right) << c.health;
    EXPECT_EQ(view.At(left, row), c.first) << c.health;
    EXPECT_EQ(view.At(right, row), c.last) << c.health;
  }
}

TEST_F(SoldierDrawing, NoBarForAHeadNearTheTopAndNoneForTheDeadInTheSea) {
  // Tilt until the head lies on row 3.
  for (int32_t tilt = -200; tilt <= 50; ++tilt) {
    view.camera.horizon = tilt;
    if (Head().screenY == 3) break;
  }
  ASSERT_EQ(Head().screenY, 3);
  DrawSoldier(view.camera, 0);
  for (int x = 0; x < 176; ++x) {
    for (int y = 0; y < 3; ++y) {
      EXPECT_NE(view.At(x, y), 0xF800) << x << ", " << y;
      EXPECT_NE(view.At(x, y), 0xA000) << x << ", " << y;
    }
  }
  Soldier& s = BattleState.soldiers[0];
  s.alive = 0;
  HeightMap[256 + kMapSize * 256] = 0;
  std::fill(view.frame.begin(), view.frame.end(), 0x1234);
  DrawSoldier(view.camera, 0);
  EXPECT_TRUE(std::all_of(view.frame.begin(), view.frame.end(), [](uint16_t p) { return p == 0x1234; }));
}

TEST_F(SoldierDrawing, InTrialsNothingIsDrawnButBeamsStillAdvance) {
  BattleState.simulating = 1;
  SpawnProjectile(256 * 256 + 500, 256 * 256, kGround + 30, 0, 0, 0, Weapon(Weapon::Rocket));
  SpawnProjectile(256 * 256 + 500, 256 * 256, kGround + 30, 30, 0, 0, Weapon(Weapon::Lazer));
  BattleState.projectiles[1].age = 30;
  const int32_t beamX = BattleState.projectiles[1].x;
  DrawProjectiles(view.camera);
  EXPECT_TRUE(std::all_of(view.frame.begin(), view.frame.end(), [](uint16_t p) { return p == 0x1234; }));
  EXPECT_EQ(BattleState.projectiles[1].x, beamX + 30 * 256);
}

TEST(BlastDrawing, FrameFiveReadsTheBlockAtSixtyFourSixtyFour) {
  BuildAngleTables();
  View v;
  v.camera.lookX = v.camera.lookY = 60000;
  v.camera.yaw = 0;
  v.camera.eyeHeight = 100 * 32;
  v.camera.backDistance = 2000;
  v.camera.horizon = -200;
  // Each 64 x 64 block of the sheet in its own colour.
  std::vector<uint16_t> sheet(256 * 256);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) sheet[x + 256 * y] = static_cast<uint16_t>(1 + x / 64 + 4 * (y / 64));
  }
  DrawBlast(v.camera, Point3{60000, 60000, 100}, sheet.data(), 40, 5);
  int shown = 0;
  for (int i = 0; i < kViewPixels; ++i) {
    if (v.frame[i] != 0x1234) {
      EXPECT_EQ(v.frame[i], 6) << i;  // block 5: column 64, row 64
      ++shown;
    }
  }
  EXPECT_GT(shown, 100);
  EXPECT_EQ(v.depths[88 + 176 * 88], kNoDepth);  // no depth written
}

}  // namespace
