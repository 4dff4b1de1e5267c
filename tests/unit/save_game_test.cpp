/*
 * Checks saving and resuming a battle through savegame.dat in a temporary user folder. The fixture
 * starts the platform headless on that folder and reserves the game's global buffers; FillBattle
 * gives the state a pattern that depends on a seed, so that two battles can be told apart. Tests
 * write a file with WriteSaveGame, often change single words of it by offset, load it with
 * LoadGame and compare memory or a second save. LoadGame returns 1 for a loaded battle and 0 for a
 * refused one, which must leave the state as it was.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "battle/save_game.h"
#include "platform/platform.h"
#include "terrain/landscape_images.h"
#include "terrain/terrain_maps.h"
#include "terrain_test_support.h"
#include "view/panel_cache.h"

namespace {

// Heights, colours and water take 262144 + 524288 + 32768 = 819200 bytes. Ammunition adds 30
// words, the current team one, the 11 soldier slots of 88 bytes 968 bytes, and sky, current
// soldier and soldier count a word each.
constexpr size_t kFileBytes = 820304;
constexpr uint16_t kSavedSky = 0x7BE0;

// The parts of the state a save holds, and a few it must leave alone.
struct Snapshot {
  std::vector<uint8_t> heights;
  std::vector<uint16_t> colours, water, sky, panel;
  std::vector<uint8_t> battle;  // the whole BattleState record
  int32_t skyId;

  // Copies the buffers, so the snapshot keeps its values when a later load writes to them.
  // BattleState is taken as raw bytes, so the comparison also covers fields the file does not
  // hold.
  static Snapshot Take() {
    Snapshot s;
    s.heights.assign(HeightMap, HeightMap + kMapCells);
    s.colours.assign(ColourMap, ColourMap + kMapCells);
    s.water.assign(WaterTexture, WaterTexture + kTilePixels);
    s.sky.assign(SkyImage, SkyImage + kSkyWidth * kSkyHeight);
    s.panel.assign(PanelCache, PanelCache + kPanelWidth * kPanelHeight);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&BattleState);
    s.battle.assign(bytes, bytes + sizeof BattleState);
    s.skyId = loadedSkyId;
    return s;
  }
  bool operator==(const Snapshot&) const = default;
};

// The bytes are copied out because an offset into a string need not be aligned for an int32_t.
int32_t Word(const std::string& file, size_t at) {
  int32_t value;
  std::memcpy(&value, file.data() + at, 4);
  return value;
}

void PutWord(std::string* file, size_t at, int32_t value) { std::memcpy(file->data() + at, &value, 4); }

class SaveGame : public GameBuffersTest {
 protected:
  void SetUp() override {
    GameBuffersTest::SetUp();
    PlatformOptions options;
    options.headless = true;
    options.homeDir = home.path;
    ASSERT_EQ(PlatformInit(options), 0);
    // The archive has a sky only for id 4, the one FillBattle sets. Its single colour shows
    // whether a load read it again.
    OpenTestArchive(data, {{"sky4.tga", PlainTga(kSkyWidth, kSkyHeight, kSavedSky)}});
  }
  void TearDown() override {
    PlatformShutdown();
    GameBuffersTest::TearDown();
  }

  // A battle on its third Blue turn: every saved block holds its own pattern.
  void FillBattle(uint8_t seed) {
    for (int i = 0; i < kMapCells; ++i) {
      HeightMap[i] = static_cast<uint8_t>(i * 7 + seed);
      ColourMap[i] = static_cast<uint16_t>(i * 13 + seed);
    }
    for (int i = 0; i < kTilePixels; ++i) WaterTexture[i] = static_cast<uint16_t>(i * 5 + seed);
    for (int t = 0; t < kTeamCount; ++t) {
      for (int w = 0; w < kWeaponCount; ++w) BattleState.ammo[t][w] = t * 100 + w + seed;
    }
    // The raw pattern reaches each byte of the soldier records. The loop below then brings the
    // fields into the ranges a load enforces; otherwise the load would alter them and the
    // comparison with the saved bytes would fail.
    auto* soldiers = reinterpret_cast<uint8_t*>(BattleState.soldiers);
    for (size_t i = 0; i < sizeof BattleState.soldiers; ++i) soldiers[i] = static_cast<uint8_t>(i * 3 + seed);
    // Whatever the bytes, every field holds what the game's own would.
    for (int i = 0; i < kSoldierSlots; ++i) {
      Soldier& soldier = BattleState.soldiers[i];
      soldier.name[11] = '\0';
      soldier.facing &= 255;
      soldier.reserved16 = soldier.reserved20 = soldier.reserved48 = soldier.reserved64 = soldier.reserved72 = 0;
      soldier.x &= kWorldLimit;
      soldier.y &= kWorldLimit;
      // A negative value would keep its sign through the remainder, so it is taken as unsigned
      // first. The result is 0 to 265.
      soldier.z = static_cast<uint32_t>(soldier.z) % 266;
      soldier.health = static_cast<uint32_t>(soldier.health) % 101;
      soldier.tallyHealth = static_cast<uint32_t>(soldier.tallyHealth) % 101;
      soldier.stepsLeft = static_cast<uint32_t>(soldier.stepsLeft) % 62;
      soldier.team = i % 2;
      soldier.aimHeading &= 255;
      soldier.aimElevation = static_cast<uint32_t>(soldier.aimElevation) % 52;
      soldier.alive &= 1;
      soldier.walkFrame = i % 6;
      soldier.walkTicks &= 3;
      soldier.weaponIndex = (i + seed) % kWeaponCount;
    }
    BattleState.currentTeam = Team::Blue;
    BattleState.currentSoldier = 5;
    BattleState.soldierCount = 6;
    for (int i = 6; i < kSoldierSlots; ++i) BattleState.soldiers[i] = Soldier{};  // as team set-up leaves them
    loadedSkyId = 4;
  }

  // Values outside the file that a resume must either set or leave alone.
  void FillUnsaved() {
    BattleState.phase = BattlePhase::WalkTab;
    BattleState.outcome = BattleOutcome::Victory;
    BattleState.currentWeapon = 9;
    BattleState.money[Team::Red] = 321;
    BattleState.money[Team::Blue] = 654;
    BattleState.windStrength = 11;
    BattleState.lastSoldier[Team::Red] = 2;
  }

  TempFolder home, data;
};

// The offsets are written as plain numbers, so a change to the size or order of a block fails here
// instead of moving the expectation along with it.
TEST_F(SaveGame, TheFileIsTheBlocksInTheirOrder) {
  FillBattle(1);
  WriteSaveGame();
  const std::string file = home.Read("savegame.dat");
  ASSERT_EQ(file.size(), kFileBytes);
  EXPECT_EQ(std::memcmp(file.data(), HeightMap, 262144), 0);
  EXPECT_EQ(std::memcmp(file.data() + 262144, ColourMap, 524288), 0);
  EXPECT_EQ(std::memcmp(file.data() + 786432, WaterTexture, 32768), 0);
  EXPECT_EQ(Word(file, 819200), BattleState.ammo[Team::Red][0]);
  // Ammunition lies team by team, 15 words each, so Blue starts at word 15 and ends at word 29:
  // 819200 + 29 * 4 = 819316.
  EXPECT_EQ(Word(file, 819200 + 15 * 4), BattleState.ammo[Team::Blue][0]);
  EXPECT_EQ(Word(file, 819316), BattleState.ammo[Team::Blue][14]);
  EXPECT_EQ(Word(file, 819320), Team::Blue);
  EXPECT_EQ(std::memcmp(file.data() + 819324, BattleState.soldiers, 968), 0);
  EXPECT_EQ(Word(file, 820292), 4);
  EXPECT_EQ(Word(file, 820296), 5);
  EXPECT_EQ(Word(file, 820300), 6);
}

TEST_F(SaveGame, LoadingGivesBackTheSavedBattle) {
  FillBattle(1);
  FillUnsaved();
  WriteSaveGame();
  const Snapshot saved = Snapshot::Take();

  // Puts another battle and another sky id in memory, so what matches afterwards must have come
  // from the file.
  FillBattle(99);
  loadedSkyId = 7;
  ASSERT_EQ(LoadGame(PanelCache), 1);
  const Snapshot loaded = Snapshot::Take();
  EXPECT_EQ(loaded.heights, saved.heights);
  EXPECT_EQ(loaded.colours, saved.colours);
  EXPECT_EQ(loaded.water, saved.water);
  EXPECT_EQ(std::memcmp(BattleState.soldiers, &saved.battle[offsetof(BattleStateRecord, soldiers)], 968), 0);
  // FillBattle stored team * 100 + weapon + seed, here 0 + 3 + 1 and 100 + 14 + 1.
  EXPECT_EQ(BattleState.ammo[Team::Red][3], 1 + 3);
  EXPECT_EQ(BattleState.ammo[Team::Blue][14], 1 + 114);
  EXPECT_EQ(BattleState.currentTeam, Team::Blue);
  EXPECT_EQ(BattleState.currentSoldier, 5);
  EXPECT_EQ(BattleState.soldierCount, 6);

  // The sky and the minimap are made again from what was loaded.
  EXPECT_EQ(loadedSkyId, 4);
  EXPECT_EQ(SkyImage[0], kSavedSky);
  EXPECT_EQ(SkyImage[kSkyWidth * kSkyHeight - 1], kSavedSky);
  // The minimap starts at panel column 132, and its pixel 43 to the right and 43 down shows map
  // cell (500, 500). Both cells compared are land: with seed 1 their heights are 1 and 173.
  ASSERT_NE(HeightMap[0], 0);
  EXPECT_EQ(PanelCache[132], ColourMap[0]);
  EXPECT_EQ(PanelCache[175 + 43 * kPanelWidth], ColourMap[500 + 500 * kMapSize]);

  // FillUnsaved set these. The file has no place for them, so a load keeps what memory holds.
  EXPECT_EQ(BattleState.money[Team::Red], 321);
  EXPECT_EQ(BattleState.money[Team::Blue], 654);
  EXPECT_EQ(BattleState.windStrength, 11);
  EXPECT_EQ(BattleState.lastSoldier[Team::Red], 2);
}

TEST_F(SaveGame, SavingAgainReplacesTheFileWholeAndLeavesNothingBeside) {
  FillBattle(1);
  WriteSaveGame();
  // A load in between must not stop the next save from replacing the file.
  ASSERT_EQ(LoadGame(PanelCache), 1);
  FillBattle(2);
  WriteSaveGame();
  const std::string file = home.Read("savegame.dat");
  ASSERT_EQ(file.size(), kFileBytes);
  // The first byte is the first height, which equals the seed, so 2 means the second battle.
  EXPECT_EQ(static_cast<uint8_t>(file[0]), 2);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(home.path)) {
    ++files;
    EXPECT_EQ(entry.path().filename(), "savegame.dat");
  }
  EXPECT_EQ(files, 1);
}

// An empty file counts as existing, although LoadGame refuses it, so a caller still has to look at
// what LoadGame returns.
TEST_F(SaveGame, ExistsOnlyWhenTheFileCanBeOpened) {
  EXPECT_EQ(SaveGameExists(), -1);
  EXPECT_EQ(LoadGame(PanelCache), 0);
  EXPECT_FALSE(home.Exists("savegame.dat"));  // looking for it made none
  home.Write("savegame.dat", "");
  EXPECT_EQ(SaveGameExists(), 1);
}

// The main menu looks every frame: a user folder that is not there yet is
// not made for it (writing a file makes it).
TEST_F(SaveGame, LookingForTheFileMakesNoFolder) {
  PlatformShutdown();
  PlatformOptions options;
  options.headless = true;
  options.homeDir = home.path + "/not/yet";
  ASSERT_EQ(PlatformInit(options), 0);
  std::filesystem::remove_all(home.path + "/not");  // whatever start-up made
  EXPECT_EQ(SaveGameExists(), -1);
  EXPECT_FALSE(std::filesystem::exists(home.path + "/not"));
  FillBattle(1);
  // This write has to make both missing folder levels.
  WriteSaveGame();
  EXPECT_EQ(SaveGameExists(), 1);
}

TEST_F(SaveGame, ADamagedFileIsRefusedAndChangesNothing) {
  FillBattle(1);
  WriteSaveGame();
  const std::string good = home.Read("savegame.dat");
  struct Case {
    const char* what;
    size_t size;      // the file's length (cut or padded)
    size_t at;        // a word to change, or 0
    int32_t value;
  };
  // The length must match to the byte. The soldier count must be even and from 2 to 10, and the
  // current soldier must be below it: the file has six soldiers, so index 6 is the first one
  // refused.
  const Case cases[] = {
      {"empty", 0, 0, 0},
      {"one byte short", kFileBytes - 1, 0, 0},
      {"one byte long", kFileBytes + 1, 0, 0},
      {"half a file", kFileBytes / 2, 0, 0},
      {"no soldiers", kFileBytes, 820300, 0},
      {"a team of none and one", kFileBytes, 820300, 1},
      {"odd count", kFileBytes, 820300, 7},
      {"more than two teams of five", kFileBytes, 820300, 12},
      {"negative count", kFileBytes, 820300, -2},
      {"soldier past the count", kFileBytes, 820296, 6},
      {"negative soldier", kFileBytes, 820296, -1},
      {"team 2", kFileBytes, 819320, 2},
      {"team -1", kFileBytes, 819320, -1},
  };
  // Memory now differs from the file, so a load that copied some blocks before refusing would show
  // in the snapshot.
  FillBattle(50);
  FillUnsaved();
  const Snapshot before = Snapshot::Take();
  for (const Case& c : cases) {
    std::string file = good;
    file.resize(c.size, '\x01');
    if (c.at) PutWord(&file, c.at, c.value);
    home.Write("savegame.dat", file);
    EXPECT_EQ(LoadGame(PanelCache), 0) << c.what;
    EXPECT_TRUE(Snapshot::Take() == before) << c.what;
  }
}

TEST_F(SaveGame, TheEdgesOfEachRangeLoad) {
  FillBattle(1);
  WriteSaveGame();
  const std::string good = home.Read("savegame.dat");
  struct Case {
    int32_t count, soldier, team;
  };
  // The current soldier and the current team are not checked against each other: soldier 9 with
  // team 0 and soldier 0 with team 1 both load. A count of 10 also brings in slots 6 to 9, which
  // hold only zeros here.
  for (const Case& c : {Case{2, 0, 0}, Case{2, 1, 1}, Case{10, 9, 0}, Case{10, 0, 1}}) {
    std::string file = good;
    PutWord(&file, 820300, c.count);
    PutWord(&file, 820296, c.soldier);
    PutWord(&file, 819320, c.team);
    home.Write("savegame.dat", file);
    ASSERT_EQ(LoadGame(PanelCache), 1) << c.count << " " << c.soldier << " " << c.team;
    EXPECT_EQ(BattleState.soldierCount, c.count);
    EXPECT_EQ(BattleState.currentSoldier, c.soldier);
    EXPECT_EQ(BattleState.currentTeam, c.team);
  }
}

TEST_F(SaveGame, ANameWithoutItsEndIsCutToElevenCharacters) {
  FillBattle(1);
  WriteSaveGame();
  std::string file = home.Read("savegame.dat");
  // The name is the first 12 bytes of a slot, and twelve letters leave no room for the closing
  // zero. The load puts the zero into the twelfth byte, so the facing, which starts at byte 12,
  // stays whole.
  std::memset(&file[819324 + 88], 'X', 12);  // the second slot's name
  home.Write("savegame.dat", file);
  ASSERT_EQ(LoadGame(PanelCache), 1);
  EXPECT_STREQ(BattleState.soldiers[1].name, "XXXXXXXXXXX");
  EXPECT_EQ(BattleState.soldiers[1].facing, Word(file, 819324 + 88 + 12));
}

// Every value a save brings has a range: its lowest and highest values load
// as they are; one past either end is refused (the fields the rest of the
// battle is counted and indexed by) or taken as the end it passed.
TEST_F(SaveGame, EachBoundHoldsAtBothEnds) {
  FillBattle(1);
  WriteSaveGame();
  std::string good = home.Read("savegame.dat");
  PutWord(&good, 820296, 1);  // so that two soldiers are enough to hold the current one
  struct Bound {
    const char* what;
    size_t at;  // the word's place in the file
    int32_t lowest, highest;
    bool refusedOutside;
  };
  constexpr size_t kSlot = 819324 + 88;  // the second soldier
  // A sky id of 65535 loads although the archive has no such picture, so a missing sky does not
  // refuse a save. Reserved words, and words in slots past the soldier count, come back as 0
  // whatever the file says.
  const Bound bounds[] = {
      {"soldierCount", 820300, 2, 10, true},
      {"currentSoldier", 820296, 0, 5, true},  // of 6
      {"currentTeam", 819320, 0, 1, true},
      {"sky", 820292, 0, 65535, false},
      {"Red's first Bouncer", 819200 + 4 * 3, 0, 9999, false},
      {"Blue's last Nuke", 819316, 0, 9999, false},
      {"facing", kSlot + offsetof(Soldier, facing), 0, 255, false},
      {"reserved16", kSlot + offsetof(Soldier, reserved16), 0, 0, false},
      {"reserved20", kSlot + offsetof(Soldier, reserved20), 0, 0, false},
      {"x", kSlot + offsetof(Soldier, x), 0, kWorldLimit, false},
      {"y", kSlot + offsetof(Soldier, y), 0, kWorldLimit, false},
      {"z", kSlot + offsetof(Soldier, z), 0, 255 + 10, false},  // set down by a teleport
      {"health", kSlot + offsetof(Soldier, health), 0, 100, false},
      {"tallyHealth", kSlot + offsetof(Soldier, tallyHealth), 0, 100, false},
      {"stepsLeft", kSlot + offsetof(Soldier, stepsLeft), 0, 61, false},
      {"reserved48", kSlot + offsetof(Soldier, reserved48), 0, 0, false},
      {"team", kSlot + offsetof(Soldier, team), Team::Red, Team::Blue, false},
      {"aimHeading", kSlot + offsetof(Soldier, aimHeading), 0, 255, false},
      {"aimElevation", kSlot + offsetof(Soldier, aimElevation), 0, 51, false},  // an odd one raised
      {"reserved64", kSlot + offsetof(Soldier, reserved64), 0, 0, false},
      {"alive", kSlot + offsetof(Soldier, alive), 0, 1, false},
      {"reserved72", kSlot + offsetof(Soldier, reserved72), 0, 0, false},
      {"walkFrame", kSlot + offsetof(Soldier, walkFrame), 0, 5, false},
      {"walkTicks", kSlot + offsetof(Soldier, walkTicks), 0, 3, false},
      {"weaponIndex", kSlot + offsetof(Soldier, weaponIndex), 0, kWeaponCount - 1, false},
      {"a slot past the count", 819324 + 88 * 6 + offsetof(Soldier, health), 0, 0, false},
  };
  for (const Bound& b : bounds) {
    struct Case {
      int32_t stored, loaded;  // loaded -1: refused
    };
    // No range here starts below 0, so a loaded value is never expected to be -1 and the number is
    // free to mean a refusal.
    const int32_t refused = -1;
    // For health, 0 and 100 come back unchanged, -1 comes back as 0 and 101 as 100. For
    // soldierCount, 1 and 11 are refused.
    const Case cases[] = {
        {b.lowest, b.lowest},
        {b.lowest - 1, b.refusedOutside ? refused : b.lowest},
        {b.highest, b.highest},
        {b.highest + 1, b.refusedOutside ? refused : b.highest},
    };
    for (const Case& c : cases) {
      std::string file = good;
      PutWord(&file, b.at, c.stored);
      home.Write("savegame.dat", file);
      if (c.loaded == refused) {
        EXPECT_EQ(LoadGame(PanelCache), 0) << b.what << " " << c.stored;
        continue;
      }
      ASSERT_EQ(LoadGame(PanelCache), 1) << b.what << " " << c.stored;
      // Saving again lets one offset serve both for the change and for the check, whichever field
      // lies there.
      WriteSaveGame();  // the battle as loaded, in the file's own layout
      EXPECT_EQ(Word(home.Read("savegame.dat"), b.at), c.loaded) << b.what << " " << c.stored;
    }
  }
}

}  // namespace
