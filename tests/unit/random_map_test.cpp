// The random cell's maps: the same seed always gives the same record, and
// every seed gives a landscape a full battle's soldiers are placed on under
// the strict rule.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "battle/soldier_placement.h"
#include "battle/team_setup.h"
#include "core/random.h"
#include "terrain/heights.h"
#include "terrain/random_map.h"
#include "terrain_test_support.h"

namespace {

constexpr uint32_t kSomeSeeds[] = {0u, 1u, 2u, 77u, 31337u, 0xFFFFFFFFu};

TEST(RandomMap, TheSameSeedGivesTheSameRecordAndOtherSeedsOthers) {
  static MapRecord first, again;
  std::set<std::vector<uint8_t>> records;
  for (uint32_t seed : kSomeSeeds) {
    ShapeRandomMap(seed, &first);
    std::memset(&again, 0xA5, sizeof again);
    ShapeRandomMap(seed, &again);
    ASSERT_EQ(std::memcmp(&first, &again, sizeof first), 0) << seed;
    records.insert(StoredRecord(first));
  }
  EXPECT_EQ(records.size(), std::size(kSomeSeeds));
}

TEST(RandomMap, ShapingLeavesTheGamesRandomGeneratorAlone) {
  static MapRecord record;
  SeedRandom(12345);
  ShapeRandomMap(99, &record);
  EXPECT_EQ(RandomState(), 12345u);
}

TEST(RandomMap, SeedsGiveEveryKindOfLandscape) {
  std::set<RandomMapKind> kinds;
  for (uint32_t seed = 0; seed < 64; ++seed) kinds.insert(RandomMapKindOf(seed));
  EXPECT_EQ(kinds.size(), 4u);
}

class RandomMapPlacement : public GameBuffersTest {};

// Three hundred seeds spread over the seeds' range: on each, ten soldiers,
// five a team, placed by the game on its heights as a battle places them,
// every one under the strict rule and quickly.
TEST_F(RandomMapPlacement, BothTeamsArePlacedUnderTheStrictRuleOnEverySeed) {
  static MapRecord record;
  for (uint32_t row = 0; row < 300; ++row) {
    const uint32_t seed = row * 2654435761u;
    ShapeRandomMap(seed, &record);
    BuildHeights(record);
    SetUpTeams(0, kMaxTeamSize);
    SeedRandom(1 + row);
    const PlacementResult placed = PlaceSoldiers();
    EXPECT_EQ(placed.strict, 1) << "seed " << seed;
    EXPECT_LT(placed.mostDraws, 5000) << "seed " << seed;
  }
}

}  // namespace
