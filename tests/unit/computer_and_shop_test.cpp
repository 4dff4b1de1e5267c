// The computer's search and its level's error, and the shop's buying rules.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "battle/computer_opponent.h"
#include "battle/lock_on_aim.h"
#include "battle/team_shopping.h"
#include "battle_test_support.h"

namespace {

// Both soldiers stand in row 200 with Blue on the higher x, so Blue fires towards -x, which is
// heading 128. The stock of Rockets is far more than a search needs.
class Computer : public BattleRulesTest {
 protected:
  // Blue's soldier 1 shoots at Red's soldier 0, `cells` away along +x.
  static void Duel(int32_t cells) {
    PutSoldier(0, 100, 200, Team::Red);
    PutSoldier(1, 100 + cells, 200, Team::Blue);
    BattleState.currentTeam = Team::Blue;
    BattleState.currentSoldier = 1;
    BattleState.ammo[Team::Blue][Weapon::Rocket] = 9999;
  }
};
using Shopping = BattleRulesTest;

TEST_F(Computer, WhenNoShotHurtsTheFirstCandidateWins) {
  // A Rocket that hurts nobody: every trial scores the same.
  WeaponCatalogue[Weapon::Rocket].damage = 0;
  Duel(100);
  // A copy of the whole ground, to show afterwards that no trial shot left a crater.
  const std::vector<uint8_t> heights(HeightMap, HeightMap + kMapCells);
  FindBestShot();
  EXPECT_EQ(BattleState.currentWeapon, Weapon::Rocket);
  // Nothing scores better than the first candidate, so the plan shows where the search begins: one
  // heading below the direct line to Red, level, at power 5. The mask keeps heading 0 minus 1 at
  // 255.
  EXPECT_EQ(BattleState.plannedHeading, (HeadingTo(1, 0) - 1) & 255);
  EXPECT_EQ(BattleState.plannedElevation, 0);
  EXPECT_EQ(BattleState.plannedPower, 5);
  // The trials have to clean up after themselves: no simulation flag, no shell in flight, no lost
  // health and no changed ground.
  EXPECT_EQ(BattleState.simulating, 0);
  EXPECT_EQ(AnyProjectileFlying(), 0);
  EXPECT_EQ(BattleState.soldiers[0].health, 100);
  EXPECT_TRUE(std::memcmp(heights.data(), HeightMap, kMapCells) == 0);
}

TEST_F(Computer, ItFindsAHitAndPutsEverythingBack) {
  Duel(40);
  // The soldiers are copied as raw bytes, so a change in any field shows, not only in health.
  const std::vector<uint8_t> soldiers(reinterpret_cast<uint8_t*>(BattleState.soldiers),
                                      reinterpret_cast<uint8_t*>(BattleState.soldiers) + sizeof BattleState.soldiers);
  FindBestShot();
  EXPECT_TRUE(std::memcmp(soldiers.data(), BattleState.soldiers, soldiers.size()) == 0);
  EXPECT_EQ(BattleState.simulating, 0);
  // The plan, fired as a trial, hurts Red and not Blue.
  BeginTrials();
  FireTrialShot(BattleState.currentWeapon, BattleState.plannedHeading, BattleState.plannedElevation,
                BattleState.plannedPower);
  // The strengths are read before EndTrials, while the trial shot's effect is what the battle
  // holds.
  const Strengths after = TeamStrength();
  EndTrials();
  // 150 is one unhurt soldier, 100 health plus 50 for being alive, so anything less means that Red
  // was hit.
  EXPECT_LT(after.red, 150);
  EXPECT_EQ(after.blue, 150);
}

TEST_F(Computer, CandidatesWrapAroundHeadingZero) {
  WeaponCatalogue[Weapon::Rocket].damage = 0;  // no shot hurts: the lowest candidate heading wins
  struct Case {
    int32_t dx, dy;  // from Blue to Red, world units
    int32_t heading;
  };
  // The candidates are the direct heading and its two neighbours, wrapped to 0 ... 255. Around
  // heading 0 they are 255, 0 and 1, and the winner is 0, not 255: ties go to the lowest number,
  // not to the neighbour below. Red at heading 64 gives 63.
  const Case cases[] = {{5000, 0, 0},       // Red at heading 0: 255, 0, 1
                        {5000, -130, 0},    // at 255: 254, 255, 0
                        {-5000, 0, 127},    // at 128: 127, 128, 129
                        {0, 5000, 63}};
  for (const Case& c : cases) {
    Soldier& blue = PutSoldier(1, 250, 250, Team::Blue);
    Soldier& red = PutSoldier(0, 250, 250, Team::Red);
    // PutSoldier places by whole cells, so Red starts on Blue's spot and is then moved in world
    // units; an offset of -130 is finer than a cell.
    red.x = blue.x + c.dx;
    red.y = blue.y + c.dy;
    BattleState.currentTeam = Team::Blue;
    BattleState.currentSoldier = 1;
    BattleState.ammo[Team::Blue][Weapon::Rocket] = 9999;
    FindBestShot();
    EXPECT_EQ(BattleState.plannedHeading, c.heading) << c.dx << ", " << c.dy;
  }
}

TEST_F(Computer, StrengthIsHealthPlusFiftyForEachLivingSoldier) {
  PutSoldier(0, 100, 100, Team::Red).health = 70;
  PutSoldier(1, 110, 100, Team::Red).alive = 0;
  PutSoldier(2, 120, 100, Team::Blue).health = 1;
  PutSoldier(3, 130, 100, Team::Blue);
  const Strengths s = TeamStrength();
  // 70 + 50; the dead soldier adds nothing, although its health still stands at 100.
  EXPECT_EQ(s.red, 120);
  EXPECT_EQ(s.blue, 51 + 150);
}

TEST_F(Computer, ASearchLeavesTheBattleExactlyAsItWas) {
  Duel(30);
  // Bomblets, a beam and a large blast join the Rocket, with wind blowing, so that the search has
  // more kinds of trial to undo.
  BattleState.ammo[Team::Blue][Weapon::ClusterX12] = 2;
  BattleState.ammo[Team::Blue][Weapon::Lazer] = 2;
  BattleState.ammo[Team::Blue][Weapon::Nuke] = 1;
  GameSettings.windOn = 1;
  SetWind(30, 12);
  BattleStateRecord before;
  std::memcpy(&before, &BattleState, sizeof before);
  const std::vector<uint8_t> heights(HeightMap, HeightMap + kMapCells);
  const std::vector<uint16_t> colours(ColourMap, ColourMap + kMapCells);
  const SearchReport report = FindBestShot();
  EXPECT_GT(report.trials, 3 * 18);
  // A best score above kNoScore means that at least one trial was really scored.
  EXPECT_GT(report.bestScore, kNoScore);
  BattleStateRecord after;
  std::memcpy(&after, &BattleState, sizeof after);
  // Only the plan differs.
  after.currentWeapon = before.currentWeapon;
  after.plannedHeading = before.plannedHeading;
  after.plannedElevation = before.plannedElevation;
  after.plannedPower = before.plannedPower;
  EXPECT_EQ(std::memcmp(&after.soldiers, &before.soldiers, sizeof after.soldiers), 0);
  EXPECT_EQ(std::memcmp(&after.projectiles, &before.projectiles, sizeof after.projectiles), 0);
  EXPECT_EQ(after.simulating, 0);
  EXPECT_EQ(after.windDriftX, before.windDriftX);
  EXPECT_TRUE(std::memcmp(heights.data(), HeightMap, kMapCells) == 0);
  EXPECT_TRUE(std::memcmp(colours.data(), ColourMap, kMapCells * 2) == 0);
}

TEST_F(Computer, NeverTheTeleportOrTheLockOnRocket) {
  Duel(40);
  // Both weapons are in stock, so a lack of ammunition cannot be why they are not chosen.
  BattleState.ammo[Team::Blue][Weapon::Teleport] = 5;
  BattleState.ammo[Team::Blue][Weapon::IrLocker] = 5;
  FindBestShot();
  EXPECT_NE(BattleState.currentWeapon, Weapon::Teleport);
  EXPECT_NE(BattleState.currentWeapon, Weapon::IrLocker);
}

TEST_F(Computer, TheLevelsSpoilTheAimByTheirErrorInOrder) {
  // The error added is a draw modulo the spread, less the shift: with 16 and 8, a remainder of 13
  // turns the heading by +5. A spread of 0 means no error and no draw.
  struct Case {
    int32_t level, headingSpread, headingShift, powerSpread, powerShift;
  };
  const Case cases[] = {{0, 16, 8, 6, 3}, {1, 8, 4, 4, 2}, {2, 0, 0, 0, 0}};
  WeaponCatalogue[Weapon::Rocket].damage = 0;  // the search's pick is then known
  for (const Case& c : cases) {
    Duel(100);
    SeedRandom(kSeed);
    FindBestShot();  // Rockets only: no bomblets, no random draws
    const int32_t heading = BattleState.plannedHeading, power = BattleState.plannedPower;
    SeedRandom(kSeed);
    PlanComputerShot(c.level);
    int32_t wantHeading = heading, wantPower = power;
    // The search draws nothing, so from the same seed the first draw is the heading's and the
    // second the power's. Swapping the two, or adding a draw before them, would break the match.
    SeedRandom(kSeed);
    if (c.headingSpread) wantHeading = (heading + NextRandom() % c.headingSpread - c.headingShift) & 255;
    if (c.powerSpread) wantPower = power + NextRandom() % c.powerSpread - c.powerShift;
    EXPECT_EQ(BattleState.plannedHeading, wantHeading) << c.level;
    EXPECT_EQ(BattleState.plannedPower, std::max(wantPower, 1)) << c.level;
    EXPECT_EQ(BattleState.plannedElevation, 0) << c.level;
  }
  BattleState.plannedHeading = 77;
  BattleState.plannedPower = 70;
  PlanComputerShot(5);  // no such level: no search, only the clamp
  EXPECT_EQ(BattleState.plannedHeading, 77);
  // The upper clamp brings 70 down to 59; the lower one, used above, is 1.
  EXPECT_EQ(BattleState.plannedPower, 59);
}

TEST_F(Shopping, BuyingAndSellingAtFullPrice) {
  BattleState.money[Team::Red] = 60;
  EXPECT_EQ(BuyWeapon(Team::Red, Weapon::Grenade), 1);
  // The first Grenade took the money from 60 to 10, so it costs 50 and a second is out of reach; a
  // refusal takes nothing.
  EXPECT_EQ(BuyWeapon(Team::Red, Weapon::Grenade), 0);  // 10 left
  EXPECT_EQ(BattleState.money[Team::Red], 10);
  EXPECT_EQ(SellWeapon(Team::Red, Weapon::Grenade), 1);
  EXPECT_EQ(SellWeapon(Team::Red, Weapon::Grenade), 0);
  EXPECT_EQ(BattleState.money[Team::Red], 60);
  BattleState.money[Team::Red] = WeaponCatalogue[Weapon::Grenade].cost;  // exactly the price in hand
  EXPECT_EQ(BuyWeapon(Team::Red, Weapon::Grenade), 1);
  EXPECT_EQ(BattleState.money[Team::Red], 0);
  GameSettings.moneyIndex = 3;
  BattleState.ammo[Team::Red][Weapon::Nuke] = 2;
  ClearPurchases(Team::Red);
  EXPECT_EQ(BattleState.ammo[Team::Red][Weapon::Nuke], 0);
  // The money is set afresh from the setting, not refunded: the Nukes were put in stock without
  // being paid for, and the team had 0 left.
  EXPECT_EQ(BattleState.money[Team::Red], 15000);
}

TEST_F(Shopping, AutoBuyTakesTwoNukesWhenItCanAndKeepsItsLimits) {
  struct Case {
    int32_t money, teamSizeIndex, opponent, team;
    int32_t nukes;  // at least, and exactly where no third fits the money left
  };
  // At 6000 a Nuke, 5000 buys none, and 15000 buys two and leaves 3000, too little for a third.
  // With 100000 more than two are possible, so only the lower bound is checked there.
  const Case cases[] = {{5000, 2, 0, Team::Red, 0}, {15000, 2, 0, Team::Red, 2}, {100000, 2, 1, Team::Blue, 2},
                        {100000, 0, 0, Team::Blue, 2}};
  for (const Case& c : cases) {
    // Both teams' stocks are emptied, or units bought in an earlier case would count against this
    // one's limits.
    for (auto& team : BattleState.ammo) std::fill(std::begin(team), std::end(team), 0);
    BattleState.money[c.team] = c.money;
    GameSettings.teamSizeIndex = c.teamSizeIndex;
    GameSettings.opponent = c.opponent;
    SeedRandom(kSeed + c.money);
    AutoBuy(c.team);
    const int32_t* units = BattleState.ammo[c.team];
    EXPECT_GE(units[Weapon::Nuke], c.nukes) << c.money;
    if (c.money < 3 * 6000) {
      EXPECT_EQ(units[Weapon::Nuke], c.nukes) << c.money;
    }
    // The limits grow with the team size: index 2 allows 3 Suicides and 8 Teleports, index 0 only
    // 1 and 4.
    EXPECT_LE(units[Weapon::Suicide], c.teamSizeIndex + 1) << c.money;
    EXPECT_LE(units[Weapon::Teleport], 2 * c.teamSizeIndex + 4) << c.money;
    // The computer's search never picks these two weapons, so buying them for Blue would waste its
    // money.
    if (c.opponent == 1 && c.team == Team::Blue) {
      EXPECT_EQ(units[Weapon::Teleport], 0);
      EXPECT_EQ(units[Weapon::IrLocker], 0);
    }
    EXPECT_LT(BattleState.money[c.team], 25) << c.money;  // nothing left it could buy
    const int32_t before = BattleState.money[c.team];
    AutoBuy(c.team);  // the second time spends nothing
    EXPECT_EQ(BattleState.money[c.team], before);
  }
}

}  // namespace
