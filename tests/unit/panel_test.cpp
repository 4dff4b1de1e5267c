// The panel under the view: each tab's gauges, the thick line, the minimap
// markers and their coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle_test_support.h"
#include "resources/pictures.h"
#include "view/camera.h"
#include "view/panel.h"
#include "view/panel_cache.h"

namespace {

using Panel = BattleRulesTest;
constexpr uint16_t kTabColour = 0x4208;

uint16_t PanelAt(int x, int y) { return PanelCache[x + kPanelWidth * y]; }

// Every tab picture one plain colour, so whatever the panel draws stands out.
void PlainTabs() {
  for (uint16_t* tab : TabImages) std::fill(tab, tab + 132 * 44, kTabColour);
}

// The red pixels of column 4 of the fire tab: the power bar's rows.
int PowerRows() {
  int rows = 0;
  for (int y = 0; y < 44; ++y) rows += PanelAt(4, y) == 0xF800;
  return rows;
}

TEST_F(Panel, ThePowerBarStartsTwoRowsTall) {
  PlainTabs();
  struct Case {
    int32_t charge;
    int rows;
  };
  const Case cases[] = {{0, 0}, {1, 2}, {31, 2}, {32, 3}, {848, 28}};
  for (const Case& c : cases) {
    BattleState.shotCharge = c.charge;
    DrawPanel(static_cast<int>(BattlePhase::FireTab));
    EXPECT_EQ(PowerRows(), c.rows) << c.charge;
    if (c.rows) {
      EXPECT_EQ(PanelAt(13, 41), 0xF800);
      EXPECT_EQ(PanelAt(13, 42 - c.rows), 0xF800);
      EXPECT_EQ(PanelAt(13, 41 - c.rows), kTabColour);
    }
  }
}

TEST_F(Panel, TheStepsAndDetailBarsAreBlackedFromTheirValueOn) {
  PlainTabs();
  PutSoldier(0, 100, 100);
  struct Case {
    int32_t value;
    int firstBlack;  // -1: nothing blacked
  };
  const Case steps[] = {{61, 126}, {0, 65}, {63, -1}, {70, -1}};
  for (const Case& c : steps) {
    BattleState.soldiers[0].stepsLeft = c.value;
    DrawPanel(static_cast<int>(BattlePhase::WalkTab));
    int first = -1;
    for (int x = 65; x <= 127 && first < 0; ++x) first = PanelAt(x, 22) == 0 ? x : -1;
    EXPECT_EQ(first, c.firstBlack) << "steps " << c.value;
    if (first >= 0) {
      EXPECT_EQ(PanelAt(127, 35), 0);
    }
  }
  const Case detail[] = {{70, -1}, {5, 57}, {45, 97}};
  for (const Case& c : detail) {
    GameSettings.detail = c.value;
    DrawPanel(static_cast<int>(BattlePhase::OptionsTab));
    int first = -1;
    for (int x = 52; x <= 121 && first < 0; ++x) first = PanelAt(x, 14) == 0 ? x : -1;
    EXPECT_EQ(first, c.firstBlack) << "detail " << c.value;
  }
}

TEST_F(Panel, TheLookTabListsTheTeamsHealth) {
  PlainTabs();
  PutSoldier(0, 100, 100, Team::Blue).health = 1;
  PutSoldier(1, 110, 100, Team::Red);           // the other team: not listed
  PutSoldier(2, 120, 100, Team::Blue).alive = 0;  // dead: its slot stays as the picture
  PutSoldier(3, 130, 100, Team::Blue).health = 100;
  BattleState.currentSoldier = 3;
  DrawPanel(static_cast<int>(BattlePhase::LookTab));
  // Soldier 0 at base 10: a black strip, no bar for health 1.
  EXPECT_EQ(PanelAt(14, 13), 0);
  EXPECT_EQ(PanelAt(16, 14), 0);
  // Soldier 2 at base 16 left alone; soldier 3 at base 22 with a full bar.
  EXPECT_EQ(PanelAt(14, 19), kTabColour);
  EXPECT_EQ(PanelAt(16, 26), 0x001F);
  EXPECT_EQ(PanelAt(114, 26), 0x001F);
  EXPECT_EQ(PanelAt(115, 26), 0);
  EXPECT_EQ(PanelAt(114, 27), 0x0014);
  EXPECT_EQ(PanelAt(16, 28), 0);       // the bottom row starts one column in
  EXPECT_EQ(PanelAt(17, 28), 0x0014);
}

TEST_F(Panel, TheHeadingTipRunsOnItsEllipse) {
  PlainTabs();
  struct Case {
    int32_t heading;
    int tipX, tipY;
  };
  const Case cases[] = {{0, 65, 28}, {64, 47, 42}};
  for (const Case& c : cases) {
    BattleState.shownHeading = c.heading;
    DrawPanel(static_cast<int>(BattlePhase::FireTab));
    EXPECT_EQ(PanelAt(c.tipX, c.tipY), 0xF800) << c.heading;
    EXPECT_EQ(PanelAt(c.tipX + 1, c.tipY + 1), 0xF800) << c.heading;
  }
}

TEST_F(Panel, LinesAreTwoPixelBlocksCutAtRowFortyTwo) {
  std::vector<uint16_t> buffer(176 * 44, 0);
  DrawPanelLine(buffer.data(), 10, 40, 20, 45, 0xFFFF);
  int lowest = -1;
  for (int y = 0; y < 44; ++y) {
    for (int x = 0; x < 176; ++x) lowest = buffer[x + 176 * y] ? y : lowest;
  }
  EXPECT_EQ(lowest, 43);  // blocks start at most on row 42
  EXPECT_EQ(buffer[10 + 176 * 40], 0xFFFF);
  // Reversed ends and a line going up draw the same blocks as their mirror.
  std::vector<uint16_t> a(176 * 44, 0), b(176 * 44, 0);
  DrawPanelLine(a.data(), 30, 10, 40, 4, 1);
  DrawPanelLine(b.data(), 40, 4, 30, 10, 1);
  EXPECT_EQ(a, b);
  // The last block of the last row stays inside the buffer.
  DrawPanelLine(buffer.data(), 175, 42, 175, 42, 2);
  EXPECT_EQ(buffer[175 + 176 * 43], 2);
}

TEST(Minimap, CoordinatesDifferFromTheIntegerRatioAtFourCells) {
  std::vector<int> differing;
  for (int cell = 0; cell < 512; ++cell) {
    if (MinimapCoordinate(cell) != cell * 44 / 512) differing.push_back(cell);
  }
  EXPECT_EQ(differing, (std::vector<int>{221, 349, 442, 477}));
  EXPECT_EQ(MinimapCoordinate(511), 43);
}

TEST_F(Panel, MinimapDotsSpillIntoTheNextRowAndStopAtTheFramesEnd) {
  std::vector<uint16_t> frame(176 * 220, 0x1234);
  CameraRecord camera{};
  camera.pixels = frame.data();
  Soldier& corner = PutSoldier(0, 511, 511, Team::Blue);
  corner.x = corner.y = kWorldLimit;            // minimap (43, 43): the frame's last pixel
  PutSoldier(1, 511, 400);                      // minimap (43, 34)
  PutSoldier(2, 0, 0).alive = 0;
  DrawMinimapSoldiers(camera, -1);
  const int last = 176 * 220 - 1;
  EXPECT_EQ(frame[last], 0x001F);
  EXPECT_EQ(frame[last - 1], 0x001F);    // (-1, 0)
  EXPECT_EQ(frame[last - 176], 0x001F);  // (0, -1)
  // Column 132 + 43 + 2 runs on into the next row's second pixel.
  EXPECT_EQ(frame[(176 + 35) * 176 + 1], 0xF800);
  EXPECT_EQ(frame[0], 0x1234);  // the dead soldier has no dot
}

TEST_F(Panel, ProjectileDotsAreYellowRingedInBlack) {
  std::vector<uint16_t> frame(176 * 220, 0x1234);
  CameraRecord camera{};
  camera.pixels = frame.data();
  Projectile& p = BattleState.projectiles[3];
  p.active = 1;
  p.x = 221 * 65536;  // the minimap column 19, not 18
  p.y = 100 * 65536;  // row 8
  DrawMinimapProjectiles(camera);
  const int at = (176 + 8) * 176 + 132 + 19;
  EXPECT_EQ(frame[at], 0xFFE0);
  EXPECT_EQ(frame[at + 177], 0xFFE0);
  EXPECT_EQ(frame[at - 1], 0);
  EXPECT_EQ(frame[at + 2 * 176], 0);
  EXPECT_EQ(frame[at - 177], 0x1234);  // the ring has no corners
}

}  // namespace
