/*
 * Runs SetUpTeams on the shared BattleState and checks the soldier slots it fills, the ones it
 * clears and the last-soldier marks. Red takes the first slots and Blue follows directly, so a
 * soldier's slot is team * team size + position. BattleState carries over from one test to the
 * next, so the tests that look for a reset first plant values that must disappear.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "battle/battle_state.h"
#include "battle/team_setup.h"

namespace {

// Compares the whole struct byte by byte, so a leftover in a field no test names still shows.
bool SlotIsZero(const Soldier& s) {
  static const Soldier zero{};
  return std::memcmp(&s, &zero, sizeof s) == 0;
}

// Checks a fresh soldier: full health, alive, and not yet placed or moved. The slot is printed on
// failure because the callers loop.
void ExpectSoldier(int slot, const char* name, int32_t team) {
  const Soldier& s = BattleState.soldiers[slot];
  EXPECT_STREQ(s.name, name) << slot;
  EXPECT_EQ(s.team, team) << slot;
  EXPECT_EQ(s.alive, 1) << slot;
  EXPECT_EQ(s.health, 100) << slot;
  EXPECT_EQ(s.x, 0) << slot;
  EXPECT_EQ(s.stepsLeft, 0) << slot;
  EXPECT_EQ(s.tallyHealth, 0) << slot;
}

TEST(SetUpTeams, OneSoldierEach) {
  // Starts from 3 so that the -1 expected below has to be written by SetUpTeams.
  BattleState.lastSoldier[0] = BattleState.lastSoldier[1] = 3;
  SetUpTeams(7, 1);
  EXPECT_EQ(BattleState.soldierCount, 2);
  ExpectSoldier(0, "Sgt Stryker", Team::Red);
  ExpectSoldier(1, "Sgt Wood", Team::Blue);
  for (int i = 2; i < kSoldierSlots; ++i) EXPECT_TRUE(SlotIsZero(BattleState.soldiers[i])) << i;
  EXPECT_EQ(BattleState.lastSoldier[Team::Red], -1);
  EXPECT_EQ(BattleState.lastSoldier[Team::Blue], -1);
}

TEST(SetUpTeams, FiveSoldiersEachInNameOrder) {
  SetUpTeams(0, 5);
  EXPECT_EQ(BattleState.soldierCount, 10);
  const char* const red[] = {"Sgt Stryker", "Sgt Taylor", "Cpt Reimer", "Cpt Gordon", "Lt York"};
  const char* const blue[] = {"Sgt Wood", "Sgt Miles", "Cpt Moore", "Cpt Barrett", "Lt Brown"};
  for (int i = 0; i < 5; ++i) {
    ExpectSoldier(i, red[i], Team::Red);
    ExpectSoldier(5 + i, blue[i], Team::Blue);
  }
  // Ten soldiers fill slots 0 to 9; the one after them must be empty.
  EXPECT_TRUE(SlotIsZero(BattleState.soldiers[10]));
}

TEST(SetUpTeams, ASmallerSetUpLeavesNoTraceOfALargerOne) {
  SetUpTeams(0, 5);
  // Dirties the unused slots too, so both refilled and abandoned ones have something to lose.
  for (Soldier& s : BattleState.soldiers) {
    s.x = 1000;
    s.facing = 17;
    s.weaponIndex = 4;
    s.reserved48 = 9;
  }
  SetUpTeams(0, 2);
  EXPECT_EQ(BattleState.soldierCount, 4);
  ExpectSoldier(0, "Sgt Stryker", Team::Red);
  ExpectSoldier(1, "Sgt Taylor", Team::Red);
  ExpectSoldier(2, "Sgt Wood", Team::Blue);
  ExpectSoldier(3, "Sgt Miles", Team::Blue);
  // ExpectSoldier does not look at these two fields, which were set to 17 and 9 above.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(BattleState.soldiers[i].facing, 0);
    EXPECT_EQ(BattleState.soldiers[i].reserved48, 0);
  }
  for (int i = 4; i < kSoldierSlots; ++i) EXPECT_TRUE(SlotIsZero(BattleState.soldiers[i])) << i;
}

TEST(SetUpTeams, EveryNameFitsItsFieldWithItsEnd) {
  for (int32_t team = 0; team < kTeamCount; ++team) {
    for (int32_t position = 0; position < kMaxTeamSize; ++position) {
      ASSERT_NE(SoldierName(team, position), nullptr);
      // Strictly less, because the terminating zero needs a byte of the field as well.
      EXPECT_LT(std::strlen(SoldierName(team, position)), sizeof(Soldier{}.name));
    }
  }
  // Position 5 and team 2 are the first values past the end of each range, and give null rather
  // than a neighbouring name.
  EXPECT_EQ(SoldierName(0, 5), nullptr);
  EXPECT_EQ(SoldierName(2, 0), nullptr);
}

}  // namespace
