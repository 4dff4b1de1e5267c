/*
 * Each test fills the global BattleState with chosen values, has it written as JSON by
 * BattleStateJson, TickJson or the single-slot writers, and reads the text back with ParseJson to
 * compare. The reader is tested first, because the later checks mean little if it lets broken text
 * through. The fixture gives each of its tests a fresh BattleState and afterwards sets the random
 * generator back to seed 1, since both are shared by the whole program.
 */
#include "battle/battle_json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "battle/weapon_catalogue.h"
#include "core/random.h"
#include "json_read.h"

namespace {

// `text` read as JSON, a failure if it is not.
JsonValue Parsed(const std::string& text) {
  JsonValue value;
  std::string error;
  // A failed parse is reported but does not stop the caller, which goes on with whatever is in
  // `value`; the parser's own message is printed with the failure.
  EXPECT_TRUE(ParseJson(text, &value, &error)) << error;
  return value;
}

// An object's keys in their order.
std::vector<std::string> Keys(const JsonValue& object) {
  std::vector<std::string> keys;
  for (const auto& member : object.members) keys.push_back(member.first);
  return keys;
}

class BattleJsonTest : public ::testing::Test {
 protected:
  // Assigning a new record instead of zeroing the memory keeps the start values that are not zero.
  void SetUp() override { BattleState = BattleStateRecord{}; }
  void TearDown() override {
    BattleState = BattleStateRecord{};
    SeedRandom(1);
  }
};

// The checker the other tests lean on tells broken JSON from good.
TEST(JsonRead, RefusesWhatIsNotJson) {
  // The reader is stricter than JSON itself in two places: it refuses raw bytes above 0x7F, so a
  // writer that forgets to escape them is caught, and it refuses a key given twice, so a field
  // written two times cannot hide.
  const char* const bad[] = {
      "",          "{",        "{\"a\":1,}", "[1,2",         "{\"a\" 1}",         "{a:1}",       "[01]", "[1.]", "[-]",
      "\"\\x41\"", "\"a\nb\"", "[1] [2]",    "\"\xC3\xA9\"", "{\"a\":1,\"a\":2}", "[\"\\u12\"]", "nul"};
  for (const char* text : bad) {
    JsonValue value;
    EXPECT_FALSE(ParseJson(text, &value)) << text;
  }
  const JsonValue good = Parsed(" {\"a\":[1,-2,3.5e2,true,false,null],\"b\":\"x\\\"\\\\\\u00E9\"} ");
  EXPECT_EQ(good["a"][1].integer, -2);
  EXPECT_EQ(good["a"][2].number, 350.0);
  EXPECT_EQ(good["b"].text, "x\"\\\xE9");
}

TEST_F(BattleJsonTest, TheWholeStateHoldsEveryFieldByName) {
  BattleStateRecord& b = BattleState;
  // A row ties a JSON key to the int32_t it must show, so one table serves both to fill the fields
  // and to check them. The phase and outcome are enums and are handled apart.
  struct Named {
    const char* name;
    int32_t* field;
  };
  // The table's length also enters the member count at the end of the test: 28 rows and 8 other
  // keys make 36. A new key in the state's JSON therefore fails the test until it is accounted for
  // here.
  const Named turn[] = {
      {"currentTeam", &b.currentTeam},
      {"currentSoldier", &b.currentSoldier},
      {"currentWeapon", &b.currentWeapon},
      {"shotInFlight", &b.shotInFlight},
      {"turnOver", &b.turnOver},
      {"tallyFrames", &b.tallyFrames},
      {"lostRed", &b.lostRed},
      {"lostBlue", &b.lostBlue},
      {"shotCharge", &b.shotCharge},
      {"charging", &b.charging},
      {"fireHeld", &b.fireHeld},
      {"lockedSoldier", &b.lockedSoldier},
      {"turnSpeed", &b.turnSpeed},
      {"turnHoldFrames", &b.turnHoldFrames},
      {"shownHeading", &b.shownHeading},
      {"shownElevation", &b.shownElevation},
      {"viewedSoldier", &b.viewedSoldier},
      {"paused", &b.paused},
      {"pauseCursor", &b.pauseCursor},
      {"windAngle", &b.windAngle},
      {"windStrength", &b.windStrength},
      {"windDriftX", &b.windDriftX},
      {"windDriftY", &b.windDriftY},
      {"simulating", &b.simulating},
      {"soldierCount", &b.soldierCount},
      {"plannedHeading", &b.plannedHeading},
      {"plannedElevation", &b.plannedElevation},
      {"plannedPower", &b.plannedPower},
  };
  int32_t value = -3;
  // The fields get 34, 71, 108 and so on. As no two are alike, a key that shows its neighbour's
  // field is noticed.
  for (const Named& n : turn) *n.field = value += 37;
  // This has to follow the loop, which would overwrite it. It checks that the most negative 32-bit
  // value keeps its sign and digits.
  b.windDriftX = std::numeric_limits<int32_t>::min();
  b.phase = BattlePhase::WeaponPanel;
  b.outcome = BattleOutcome::Draw;
  for (int team = 0; team < kTeamCount; ++team) {
    // Team 1's weapon 3 gets 103 and team 0's gets 3, so mixed-up teams or weapons show in the
    // numbers.
    for (int w = 0; w < kWeaponCount; ++w) b.ammo[team][w] = 100 * team + w;
    b.money[team] = 5000 + team;
    b.lastSoldier[team] = team ? 7 : -1;
  }

  const JsonValue state = Parsed(BattleStateJson());
  ASSERT_EQ(state.kind, JsonValue::Object);
  for (const Named& n : turn) {
    // A missing key ends the test here under its own name, before its value is looked up.
    ASSERT_TRUE(state.Has(n.name)) << n.name;
    EXPECT_EQ(state[n.name].integer, *n.field) << n.name;
  }
  // The enums are written as plain numbers, so moving an enumerator changes what readers of the
  // JSON see and fails here.
  EXPECT_EQ(state["phase"].integer, 5);
  EXPECT_EQ(state["outcome"].integer, 2);
  for (int team = 0; team < kTeamCount; ++team) {
    // The length is asserted before the loop indexes into the array.
    ASSERT_EQ(state["ammo"][team].items.size(), size_t{kWeaponCount});
    for (int w = 0; w < kWeaponCount; ++w) EXPECT_EQ(state["ammo"][team][w].integer, 100 * team + w);
    EXPECT_EQ(state["money"][team].integer, 5000 + team);
    EXPECT_EQ(state["lastSoldier"][team].integer, team ? 7 : -1);
  }
  EXPECT_EQ(state["ammo"].items.size(), 2u);
  EXPECT_EQ(state["money"].items.size(), 2u);
  EXPECT_EQ(state["lastSoldier"].items.size(), 2u);
  EXPECT_EQ(state["soldiers"].items.size(), size_t{kSoldierSlots});
  EXPECT_EQ(state["projectiles"].items.size(), size_t{kProjectileSlots});
  // The turn's fields, the ammo, money, lastSoldier, the slots and random: nothing else.
  EXPECT_EQ(state.members.size(), std::size(turn) + 2 + 3 + 2 + 1);
  EXPECT_TRUE(state.Has("random"));
}

TEST_F(BattleJsonTest, SlotsHaveTheirFieldsInOrder) {
  Soldier& s = BattleState.soldiers[3];
  std::strcpy(s.name, "Pylaf");
  s.facing = 12;
  s.x = 131071;
  s.y = -5;
  s.z = 77;
  s.health = 64;
  s.tallyHealth = 80;
  s.stepsLeft = 9;
  s.team = Team::Blue;
  s.aimHeading = 200;
  s.aimElevation = 50;
  s.alive = 1;
  s.walkFrame = 4;
  s.walkTicks = 2;
  s.weaponIndex = 14;
  Projectile& p = BattleState.projectiles[19];
  // The values stand in the order the struct declares its fields, which is also the order of the
  // keys expected below. Only the weapon differs: a pointer here, an index in the JSON.
  p = {1, -70000, 8, 9, 10, -11, -256, 1, 15, 3, &WeaponCatalogue[Weapon::Nuke], 42};

  const JsonValue state = Parsed(BattleStateJson());
  const JsonValue& soldier = state["soldiers"][3];
  // The order of the keys is checked first because the values below are matched by position, not
  // by name.
  EXPECT_EQ(Keys(soldier),
            (std::vector<std::string>{"name", "facing", "x", "y", "z", "health", "tallyHealth", "stepsLeft", "team",
                                      "aimHeading", "aimElevation", "alive", "walkFrame", "walkTicks", "weaponIndex"}));
  const int64_t soldierValues[] = {12, 131071, -5, 77, 64, 80, 9, 1, 200, 50, 1, 4, 2, 14};
  EXPECT_EQ(soldier["name"].text, "Pylaf");
  for (size_t i = 0; i < std::size(soldierValues); ++i) {
    // Member 0 is the name, a string checked on its own, so value i belongs to member i + 1.
    EXPECT_EQ(soldier.members[i + 1].second.integer, soldierValues[i]) << soldier.members[i + 1].first;
  }
  const JsonValue& projectile = state["projectiles"][19];
  EXPECT_EQ(Keys(projectile), (std::vector<std::string>{"active", "x", "y", "z", "vx", "vy", "vz", "exploding",
                                                        "blastFrame", "blastTicks", "weapon", "age"}));
  const int64_t projectileValues[] = {1, -70000, 8, 9, 10, -11, -256, 1, 15, 3, Weapon::Nuke, 42};
  for (size_t i = 0; i < std::size(projectileValues); ++i) {
    EXPECT_EQ(projectile.members[i].second.integer, projectileValues[i]) << projectile.members[i].first;
  }
  // An empty slot is written too, all zeros and no weapon.
  EXPECT_EQ(state["projectiles"][0]["weapon"].integer, -1);
  EXPECT_EQ(state["soldiers"][10]["name"].text, "");
}

TEST_F(BattleJsonTest, AProjectilesWeaponIsItsCatalogueIndex) {
  // A record outside the catalogue has no index, so it must read as -1 just like a null pointer.
  // It cannot be 0, which is the index of a real weapon.
  const WeaponDef foreign{};
  const WeaponDef* const weapons[] = {&WeaponCatalogue[0],
                                      &WeaponCatalogue[Weapon::IrLocker],
                                      &WeaponCatalogue[kBombletRecord],
                                      &WeaponCatalogue[kBouncerThirdHop],
                                      nullptr,
                                      &foreign};
  const int64_t expected[] = {0, 13, 19, 21, -1, -1};
  for (size_t i = 0; i < std::size(weapons); ++i) {
    // `foreign` ends with the test body, and TearDown then resets the slot that still points to
    // it.
    BattleState.projectiles[i].weapon = weapons[i];
    EXPECT_EQ(Parsed(ProjectileJson(BattleState.projectiles[i]))["weapon"].integer, expected[i]) << i;
  }
  const JsonValue state = Parsed(BattleStateJson());
  for (size_t i = 0; i < std::size(weapons); ++i) EXPECT_EQ(state["projectiles"][i]["weapon"].integer, expected[i]);
}

TEST_F(BattleJsonTest, HostileNamesAreEscapedAndReadBackByteForByte) {
  EXPECT_EQ(JsonString("a\"b\\c\x01\x1F\x7F\x80\xE9\xFF", 12),
            "\"a\\\"b\\\\c\\u0001\\u001F\x7F\\u0080\\u00E9\\u00FF\"");
  EXPECT_EQ(JsonString("ab\0cd", 5), "\"ab\"");   // the name ends at its NUL
  EXPECT_EQ(JsonString("abcdef", 3), "\"abc\"");  // and never runs past its bytes

  // Twelve bytes without a NUL, every troublesome kind among them.
  const char hostile[12] = {'"', '\\', '\n', '\x01', '\x7F', '\x80', '\xFF', '}', ']', '/', '\t', '"'};
  // With no NUL in the name, only the size of the field can stop the writer.
  for (int slot = 0; slot < kSoldierSlots; ++slot) std::memcpy(BattleState.soldiers[slot].name, hostile, 12);
  BattleState.soldiers[0].facing = 99;  // the field after the name is not swallowed
  const JsonValue state = Parsed(BattleStateJson());
  for (int slot = 0; slot < kSoldierSlots; ++slot) {
    // The length is given because `hostile` has no NUL to end it.
    EXPECT_EQ(state["soldiers"][slot]["name"].text, std::string(hostile, 12)) << slot;
  }
  EXPECT_EQ(state["soldiers"][0]["facing"].integer, 99);
  const JsonValue tick = Parsed(TickJson(3));
  EXPECT_EQ(tick["soldiers"][5]["name"].text, std::string(hostile, 12));
}

TEST_F(BattleJsonTest, RandomIsTheGeneratorsState) {
  SeedRandom(12345);
  uint32_t expected = 12345;
  for (int draw = 0; draw < 3; ++draw) {
    NextRandom();
    // The same step as the generator's, in unsigned arithmetic that wraps at 2^32: from 12345 the
    // first draw leads to 3554416254. That is already above the largest int32_t, so a signed state
    // would not match.
    expected = expected * 1103515245u + 12345u;
  }
  EXPECT_EQ(RandomState(), expected);
  const JsonValue state = Parsed(BattleStateJson());
  EXPECT_EQ(state["random"].integer, int64_t{expected});
  // As a signed 32-bit number this state would be written as -1 instead of 4294967295.
  SeedRandom(0xFFFFFFFFu);  // the top of the range stays unsigned
  EXPECT_EQ(Parsed(BattleStateJson())["random"].integer, int64_t{0xFFFFFFFF});
}

TEST_F(BattleJsonTest, ATickHoldsTheSlotsAsTheWholeStateWritesThem) {
  BattleState.soldiers[1].health = 55;
  BattleState.projectiles[2] = {1, 1, 2, 3, 4, 5, 6, 0, 0, 0, &WeaponCatalogue[Weapon::Grenade], 7};
  const std::string line = TickJson(57);
  // A tick must take up exactly one line, whatever the slots hold.
  EXPECT_EQ(line.find('\n'), std::string::npos);
  const JsonValue tick = Parsed(line);
  EXPECT_EQ(Keys(tick), (std::vector<std::string>{"tick", "projectiles", "soldiers"}));
  EXPECT_EQ(tick["tick"].integer, 57);
  ASSERT_EQ(tick["projectiles"].items.size(), size_t{kProjectileSlots});
  ASSERT_EQ(tick["soldiers"].items.size(), size_t{kSoldierSlots});
  const std::string whole = BattleStateJson();
  for (int slot = 0; slot < kProjectileSlots; ++slot) {
    // The slot's own text must occur unchanged in both the tick and the whole state, so the two
    // cannot drift apart in keys, order or spacing. The search does not tell where the text
    // stands; the last two checks do that for the filled slots.
    const std::string written = ProjectileJson(BattleState.projectiles[slot]);
    EXPECT_NE(line.find(written), std::string::npos) << slot;
    EXPECT_NE(whole.find(written), std::string::npos) << slot;
  }
  for (int slot = 0; slot < kSoldierSlots; ++slot) {
    const std::string written = SoldierJson(BattleState.soldiers[slot]);
    EXPECT_NE(line.find(written), std::string::npos) << slot;
    EXPECT_NE(whole.find(written), std::string::npos) << slot;
  }
  EXPECT_EQ(tick["projectiles"][2]["weapon"].integer, Weapon::Grenade);
  EXPECT_EQ(tick["soldiers"][1]["health"].integer, 55);
}

}  // namespace
