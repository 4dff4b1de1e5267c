// The turn's rules: whose turn is next, the tally, the aim's steering and
// charge, walking, the weapon list and the computer's playback.
#include <gtest/gtest.h>

#include <vector>

#include "battle/firing.h"
#include "battle/turns.h"
#include "battle/weapon_list.h"
#include "battle_test_support.h"

namespace {

using Turns = BattleRulesTest;

// Slots 0 to 2 are Red and 3 to 5 Blue, all at full health. With lastSoldier at -1 neither team
// has a last mover, so a test can call this again to start a fresh order.
void TeamsOfThree() {
  for (int s = 0; s < 6; ++s) {
    Soldier& soldier = BattleState.soldiers[s];
    soldier = Soldier{};
    soldier.team = s < 3 ? Team::Red : Team::Blue;
    soldier.alive = 1;
    soldier.health = soldier.tallyHealth = 100;
  }
  BattleState.soldierCount = 6;
  BattleState.lastSoldier[0] = BattleState.lastSoldier[1] = -1;
}

// The list includes the soldier it starts from, so NextSoldier runs count - 1 times, each call
// going on from the one before.
std::vector<int32_t> TurnOrder(int32_t first, int count) {
  std::vector<int32_t> order = {first};
  int32_t current = first;
  for (int i = 1; i < count; ++i) {
    NextSoldier(&current);
    order.push_back(current);
  }
  return order;
}

TEST_F(Turns, TeamsTakeTurnsInSlotOrderSkippingTheDead) {
  TeamsOfThree();
  EXPECT_EQ(TurnOrder(0, 7), (std::vector<int32_t>{0, 3, 1, 4, 2, 5, 0}));
  TeamsOfThree();
  BattleState.soldiers[4].alive = 0;
  // Blue is left with slots 3 and 5, which alternate, while Red still goes through its three: the
  // smaller team's soldiers come round sooner.
  EXPECT_EQ(TurnOrder(0, 8), (std::vector<int32_t>{0, 3, 1, 5, 2, 3, 0, 5}));
}

TEST_F(Turns, TheTallyCountsEachSidesLossSinceTheLastOne) {
  TeamsOfThree();
  BattleState.soldiers[0].health = 70;
  BattleState.soldiers[2].health = 0;
  BattleState.soldiers[4].health = 95;
  BattleState.soldiers[5].health = 100;
  BattleState.soldiers[5].tallyHealth = 90;  // healed? it does not count against
  BattleState.shotInFlight = 1;
  BattleState.phase = BattlePhase::WalkTab;
  EndTurnTally();
  // Red lost 100 - 70 from slot 0 and 100 - 0 from slot 2, so 130. Blue lost 5 from slot 4; the
  // gain of 10 in slot 5 is not set against it.
  EXPECT_EQ(BattleState.lostRed, 130);
  EXPECT_EQ(BattleState.lostBlue, 5);
  EXPECT_EQ(BattleState.soldiers[0].tallyHealth, 70);
  EXPECT_EQ(BattleState.soldiers[5].tallyHealth, 100);
  EXPECT_EQ(BattleState.turnOver, 1);
  EXPECT_EQ(BattleState.shotInFlight, 0);
  EXPECT_EQ(BattleState.phase, BattlePhase::FireTab);
  // The first tally brought tallyHealth level with health, so a second one with no damage between
  // finds no loss.
  EndTurnTally();
  EXPECT_EQ(BattleState.lostRed, 0);
}

TEST_F(Turns, HoldingATurnKeySpeedsTheTurnUpEveryThreeFrames) {
  Soldier& s = PutSoldier(0, 100, 100);
  std::vector<int32_t> steps;
  for (int frame = 0; frame < 9; ++frame) {
    const int32_t before = s.aimHeading;
    SteerAimByKeys(&s, true, false);
    // Headings wrap at 256, so the difference is masked to stay a positive step when the aim turns
    // down past 0.
    steps.push_back((before - s.aimHeading) & 255);
  }
  EXPECT_EQ(steps, (std::vector<int32_t>{2, 2, 2, 4, 4, 4, 6, 6, 6}));
  EXPECT_EQ(s.facing, s.aimHeading);
  EXPECT_EQ(BattleState.shownHeading, s.aimHeading);
  EXPECT_GE(s.walkFrame, 1);
  SteerAimByKeys(&s, false, false);
  EXPECT_EQ(BattleState.turnSpeed, 1);
  EXPECT_EQ(s.walkFrame, 0);
  // Thirty frames are far more than the speed needs to reach its top, so this shows that it stops
  // at 5.
  for (int frame = 0; frame < 30; ++frame) SteerAimByKeys(&s, false, true);
  EXPECT_EQ(BattleState.turnSpeed, 5);
}

TEST_F(Turns, AHeldChargeIsFullOnTheFiftySeventhFrame) {
  BattleState.fireHeld = 1;
  BattleState.currentWeapon = Weapon::Rocket;
  FrameMillis = 30;
  int frames = 0;
  while (!GrowCharge()) ++frames;
  // The call that reports a full charge ends the loop uncounted, hence the + 1. A 30 ms frame adds
  // 15: 56 frames make 840, still short, and the 57th makes 855.
  EXPECT_EQ(frames + 1, 57);
  EXPECT_EQ(BattleState.shotCharge, 855);
  BattleState.shotCharge = 848;
  EXPECT_EQ(LaunchPower(), 2650);
  BattleState.fireHeld = -1;
  BattleState.shotCharge = 100;
  EXPECT_EQ(GrowCharge(), 1);  // let go: fired as it stands
  EXPECT_EQ(BattleState.shotCharge, 100);
}

TEST_F(Turns, AimStaysWithinItsElevations) {
  Soldier& s = PutSoldier(0, 100, 100);
  s.aimElevation = 49;
  RaiseAim(&s);
  // The limit is tested before the step of 2, so 49 may pass 50 once and then stays at 51.
  EXPECT_EQ(s.aimElevation, 51);  // raising only while below 50
  RaiseAim(&s);
  EXPECT_EQ(s.aimElevation, 51);
  s.aimElevation = 1;
  LowerAim(&s);
  EXPECT_EQ(s.aimElevation, 0);
}

TEST_F(Turns, WalkingTakesSixtyOneStepsAndClimbsAtMostTen) {
  Soldier& s = PutSoldier(0, 100, 100);
  s.stepsLeft = kStepsPerTurn;
  s.facing = 0;
  // More frames than steps, so the last nine calls must leave the soldier where he stands.
  for (int frame = 0; frame < 70; ++frame) StepForward(&s);
  EXPECT_EQ(s.stepsLeft, 0);
  // At heading 0 the cosine is 1024, and a quarter of it is 256 world units, one cell: 61 steps
  // move x from 25600 to 41216.
  EXPECT_EQ(s.x, 100 * 256 + 61 * (1024 >> 2));

  struct Case {
    uint8_t ahead;
    bool taken;
  };
  // A rise of 10 is climbed and one of 11 refused, but a drop is taken from full ground height
  // down to 0. A refused step costs nothing from stepsLeft.
  const Case climbs[] = {{kGround + 10, true}, {kGround + 11, false}, {0, true}};
  for (const Case& c : climbs) {
    // Levelled again for each case, because the last one's ledge from column 205 on is still in
    // the map.
    Flatten(kGround);
    for (int y = 0; y < kMapSize; ++y) {
      for (int x = 205; x < kMapSize; ++x) HeightMap[x + kMapSize * y] = c.ahead;
    }
    Soldier& w = PutSoldier(1, 200, 200);
    w.stepsLeft = 5;
    w.facing = 0;
    w.x = 201 * 256;  // 7 x 7 cells around: up to column 204
    StepForward(&w);  // now 205 is in reach
    EXPECT_EQ(w.stepsLeft, c.taken ? 4 : 5) << int(c.ahead);
    EXPECT_EQ(w.x, c.taken ? 202 * 256 : 201 * 256) << int(c.ahead);
  }
}

TEST_F(Turns, AStepOffTheMapIsRefused) {
  Soldier& s = PutSoldier(0, 511, 300);
  // A step is 256 units and 100 are left before the limit, so going forward is refused with the
  // step kept, while going back moves the full 256.
  s.x = kWorldLimit - 100;
  s.stepsLeft = 5;
  s.facing = 0;
  StepForward(&s);
  EXPECT_EQ(s.x, kWorldLimit - 100);
  EXPECT_EQ(s.stepsLeft, 5);
  StepBack(&s);
  EXPECT_EQ(s.x, kWorldLimit - 100 - 256);
}

TEST_F(Turns, TheComputerTurnsTheShortWayThenCharges) {
  struct Case {
    int32_t from, planned, first;  // the heading after the first frame
  };
  // The aim turns 2 a frame along the shorter arc: from 10 to 200 is 190 up but 66 down, so it
  // goes to 8. At exactly half a circle the way depends on the start: 0 goes down to 254, 128 goes
  // up to 130.
  const Case cases[] = {{10, 20, 12}, {20, 10, 18}, {10, 200, 8}, {250, 5, 252}, {0, 128, 254}, {128, 0, 130}};
  for (const Case& c : cases) {
    Soldier& s = PutSoldier(0, 100, 100);
    s.aimHeading = c.from;
    BattleState.plannedHeading = c.planned;
    // With the elevation already as planned, the heading is all that is left to turn in this
    // frame.
    BattleState.plannedElevation = s.aimElevation;
    BattleState.plannedPower = 10;
    BattleState.shotCharge = 0;
    EXPECT_EQ(PlayBackPlannedAim(&s), 0);
    EXPECT_EQ(s.aimHeading, c.first) << c.from << " to " << c.planned;
    EXPECT_EQ(s.facing, s.aimHeading);
  }
  Soldier& s = PutSoldier(0, 100, 100);
  s.aimHeading = 40;
  s.aimElevation = 30;
  BattleState.plannedHeading = 40;
  BattleState.plannedElevation = 28;
  // A unit of planned power is 16 of charge, so 3 asks for 48, which steps of 15 do not hit
  // exactly.
  BattleState.plannedPower = 3;
  BattleState.shotCharge = 0;
  FrameMillis = 30;
  EXPECT_EQ(PlayBackPlannedAim(&s), 0);  // one elevation step
  EXPECT_EQ(s.aimElevation, 29);
  EXPECT_EQ(PlayBackPlannedAim(&s), 0);  // now matched: charging 15
  EXPECT_EQ(PlayBackPlannedAim(&s), 0);  // 30
  EXPECT_EQ(PlayBackPlannedAim(&s), 0);  // 45
  EXPECT_EQ(PlayBackPlannedAim(&s), 1);  // 60 passes 48: set to exactly 48
  EXPECT_EQ(BattleState.shotCharge, 48);
}

TEST_F(Turns, TheWeaponListHoldsWhatTheTeamHasSevenAPage) {
  struct Case {
    std::vector<int32_t> held;
    int32_t current, count, top;
  };
  const std::vector<int32_t> all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  // The top is the first entry of the current weapon's page of seven: entry 14 opens at 14, entry
  // 8 at 7 and entry 6 at 0. A team with nothing gets an empty list at 0.
  const Case cases[] = {{all, 14, 15, 14}, {all, 8, 15, 7}, {all, 6, 15, 0}, {{0}, 0, 1, 0}, {{}, 0, 0, 0}};
  for (const Case& c : cases) {
    // Cleared first, so that units given in an earlier case do not count in this one.
    for (int32_t& units : BattleState.ammo[Team::Blue]) units = 0;
    for (int32_t w : c.held) BattleState.ammo[Team::Blue][w] = 3;
    BattleState.currentTeam = Team::Blue;
    BattleState.currentWeapon = c.current;
    WeaponList.top = 0;
    BuildWeaponList();
    EXPECT_EQ(WeaponList.count, c.count) << c.current;
    EXPECT_EQ(WeaponList.top, c.top) << c.current;
  }
}

TEST_F(Turns, RunningOutOpensThePanelOnTheFirstWeaponLeft) {
  BattleState.currentTeam = Team::Red;
  BattleState.currentWeapon = Weapon::Nuke;
  BattleState.ammo[Team::Red][Weapon::Nuke] = 0;
  BattleState.ammo[Team::Red][Weapon::Grenade] = 2;
  BattleState.ammo[Team::Red][Weapon::Zapper] = 1;
  BattleState.phase = BattlePhase::FireTab;
  // The Nuke has no units left, so the choice moves to the Grenade, which comes before the Zapper
  // in the list of two.
  EnsureWeaponAvailable();
  EXPECT_EQ(BattleState.phase, BattlePhase::WeaponPanel);
  EXPECT_EQ(BattleState.currentWeapon, Weapon::Grenade);
  EXPECT_EQ(WeaponList.count, 2);
  BattleState.phase = BattlePhase::FireTab;
  EnsureWeaponAvailable();  // it has Grenades: nothing
  EXPECT_EQ(BattleState.phase, BattlePhase::FireTab);
}

}  // namespace
