// dravlens-map shot run as a separate program on the game's own maps and
// pictures, with crater masks of the test's own in slot 0, so that every
// crater is known whatever the content draws. The aims are worked out here
// with the game's own code on the same map, seed and team size.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "battle/build_terrain.h"
#include "battle/firing.h"
#include "battle/lock_on_aim.h"
#include "battle/weapon_catalogue.h"
#include "core/frame_clock.h"
#include "core/random.h"
#include "core/settings.h"
#include "bad_lines.h"
#include "json_read.h"
#include "png_read.h"
#include "resources/archive.h"
#include "run_process.h"
#include "shell/buffers.h"
#include "temp_folder.h"
#include "terrain/angle_tables.h"
#include "terrain/landscape_images.h"
#include "terrain/map_record.h"
#include "terrain/terrain_maps.h"
#include "view/camera.h"
#include "view/panel_cache.h"

namespace {

constexpr int32_t kMap = 3;
constexpr int32_t kTeamSize = 2;
constexpr uint32_t kSeed = 7;
constexpr int kMaskSizes[4] = {16, 32, 64, 128};
const std::vector<std::string> kShotFiles = {"before.json", "ticks.jsonl", "after.json", "terrain.bin", "after.png"};

// The test's crater masks. The Rocket's (16 x 16): depths 1 ... 11, too
// shallow for a soldier to be hurt falling in, in a pattern that shows where
// the mask's first cell lies; the larger ones 30 deep all over, deeper than
// the placement's flat ground is uneven. Brightnesses 100 ... 249.
constexpr int32_t kDeepHole = 30;
uint8_t HoleDepth(int size, int m) { return static_cast<uint8_t>(size == 16 ? 1 + (m * 7) % 11 : kDeepHole); }
uint8_t Brightness(int m) { return static_cast<uint8_t>(100 + (m * 13) % 150); }

// The game's buffers, tables and weapon catalogue, with the test's data
// folder, and map kMap built here as the tool builds it for a shot.
struct InProcessBattle {
  InProcessBattle(const std::string& graph, int32_t teamSize, uint32_t seed) {
    LowMemory = 0;
    ReserveBuffers();
    BuildAngleTables();
    const char* const names[4] = {"dravlen", "dravlen1", "dravlen2", "dravlen3"};
    for (int slot = 0; slot < 4; ++slot) {
      OpenArchive((graph + names[slot] + ".idx").c_str(), (graph + names[slot] + ".dat").c_str(), slot);
    }
    BuildWeaponCatalogue();
    SetDefaultSettings();
    GameSettings.teamSizeIndex = teamSize - 1;
    SeedRandom(seed);
    CountLibraryMaps();
    built = BuildTerrain(kMap, PanelCache);
  }
  ~InProcessBattle() {
    ReleaseWeaponCatalogue();
    ReleaseTileImages();
    ReleaseBuffers();
    ResetArchives();
    BattleState = BattleStateRecord{};
  }
  // The nearest soldier of the other team to soldier `from`.
  int32_t NearestFoe(int32_t from) const {
    const Soldier& s = BattleState.soldiers[from];
    int32_t best = -1;
    int64_t nearest = 0;
    for (int32_t i = 0; i < BattleState.soldierCount; ++i) {
      const Soldier& o = BattleState.soldiers[i];
      const int64_t d = int64_t{o.x - s.x} * (o.x - s.x) + int64_t{o.y - s.y} * (o.y - s.y);
      if (o.team != s.team && (best < 0 || d < nearest)) {
        best = i;
        nearest = d;
      }
    }
    return best;
  }
  int built = 0;
};

class MapShotTest : public ::testing::Test {
 protected:
  // The game's archives, and the test's masks in slot 0 in front of them.
  void SetUp() override {
    std::filesystem::create_directories(data.File("Graph"));
    for (const char* file :
         {"dravlen1.idx", "dravlen1.dat", "dravlen2.idx", "dravlen2.dat", "dravlen3.idx", "dravlen3.dat"}) {
      std::filesystem::create_symlink(std::string(DRAVLENS_BUILD_DIR) + "/Graph/" + file, data.File("Graph/") + file);
    }
    std::vector<std::string> pack = {DRAVLENS_PACK, "create", data.File("Graph/dravlen.idx")};
    for (int set = 0; set < 4; ++set) {
      std::string hole, burn;
      for (int m = 0; m < kMaskSizes[set] * kMaskSizes[set]; ++m) {
        hole += static_cast<char>(HoleDepth(kMaskSizes[set], m));
        burn += static_cast<char>(Brightness(m));
      }
      const std::string n = std::to_string(set + 1);
      sources.Write("ws" + n + "hole.raw", hole);
      sources.Write("ws" + n + "burn.raw", burn);
      pack.push_back(sources.File("ws" + n + "hole.raw"));
      pack.push_back(sources.File("ws" + n + "burn.raw"));
    }
    const ProcessResult packed = RunProcess(pack);
    ASSERT_EQ(packed.exitCode, 0) << packed.output;
  }

  // dravlens-map with the test's data folder.
  ProcessResult Map(const std::vector<std::string>& args) const {
    std::vector<std::string> all = {DRAVLENS_MAP, "--data", data.path};
    all.insert(all.end(), args.begin(), args.end());
    return RunProcess(all);
  }
  // `shot kMap DIR` on map kMap, two soldiers a team, seed kSeed, and `options`.
  ProcessResult Shot(const std::string& dir, const std::vector<std::string>& options) const {
    std::vector<std::string> args = {
        "shot",   std::to_string(kMap), out.File(dir), "--team-size", std::to_string(kTeamSize),
        "--seed", std::to_string(kSeed)};
    args.insert(args.end(), options.begin(), options.end());
    return Map(args);
  }
  // File `name` of the output folder, which must be one JSON value.
  JsonValue Json(const std::string& name) const {
    JsonValue value;
    std::string error;
    EXPECT_TRUE(ParseJson(out.Read(name), &value, &error)) << name << ": " << error;
    return value;
  }
  // The data folder's Graph/, for the game run here in the test.
  std::string Graph() const { return data.File("Graph/"); }

  TempFolder data, sources, out;
};

// The text cut at its newlines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Whether a projectile slot of a state or tick is still in use.
bool AnyActive(const JsonValue& slots) {
  for (const JsonValue& p : slots["projectiles"].items) {
    if (p["active"].integer) return true;
  }
  return false;
}

// "soldier 1 (Blue): 100 -> 72"
std::string HealthLine(int32_t s, const JsonValue& before, const JsonValue& after) {
  const JsonValue& b = before["soldiers"][s];
  return "soldier " + std::to_string(s) + " (" + (b["team"].integer ? "Blue" : "Red") +
         "): " + std::to_string(b["health"].integer) + " -> " + std::to_string(after["soldiers"][s]["health"].integer) +
         "\n";
}

// The Rocket, aimed here at the nearest foe of soldier 0 with the power whose
// trace lands nearest it.
struct RocketAim {
  int32_t target = -1, heading = 0, elevation = 16, power = 0;
};
RocketAim AimAtNeighbour(const std::string& graph) {
  InProcessBattle battle(graph, kTeamSize, kSeed);
  RocketAim aim;
  EXPECT_EQ(battle.built, 1);
  aim.target = battle.NearestFoe(0);
  aim.heading = HeadingTo(0, aim.target);
  BattleState.currentSoldier = 0;
  BattleState.currentWeapon = Weapon::Rocket;
  BattleState.plannedHeading = aim.heading;
  BattleState.plannedElevation = aim.elevation;
  FindLockOnPower(aim.target);
  aim.power = BattleState.plannedPower;
  return aim;
}

TEST_F(MapShotTest, ARocketAtANeighbourDigsItsCraterAndHurtsIt) {
  const RocketAim aim = AimAtNeighbour(Graph());
  ASSERT_GT(aim.power, 0);
  ASSERT_LE(aim.power, kFullCharge / 16);
  const ProcessResult built = Map({"build", std::to_string(kMap), out.File("built")});
  ASSERT_EQ(built.exitCode, 0) << built.output;
  const ProcessResult shot = Shot("shot", {"--weapon", "0", "--heading", std::to_string(aim.heading), "--elevation",
                                           std::to_string(aim.elevation), "--power", std::to_string(aim.power)});
  ASSERT_EQ(shot.exitCode, 0) << shot.output;
  for (const std::string& file : kShotFiles) EXPECT_TRUE(out.Exists("shot/" + file)) << file;

  const JsonValue before = Json("shot/before.json"), after = Json("shot/after.json");
  // Fired: the shell in slot 0, the charge spent, one Rocket of 9999 gone.
  EXPECT_EQ(before["projectiles"][0]["active"].integer, 1);
  EXPECT_EQ(before["projectiles"][0]["weapon"].integer, Weapon::Rocket);
  EXPECT_EQ(before["projectiles"][0]["exploding"].integer, 0);
  EXPECT_EQ(before["shotInFlight"].integer, 1);
  EXPECT_EQ(before["shotCharge"].integer, 0);
  EXPECT_EQ(before["ammo"][Team::Red][Weapon::Rocket].integer, 9998);
  EXPECT_EQ(before["currentSoldier"].integer, 0);
  EXPECT_EQ(before["soldiers"][0]["aimHeading"].integer, aim.heading);
  EXPECT_EQ(before["soldiers"][0]["facing"].integer, aim.heading);
  EXPECT_EQ(before["soldierCount"].integer, 2 * kTeamSize);
  // Over: it landed (its blast ran) and is gone.
  EXPECT_FALSE(AnyActive(after));
  const JsonValue& shell = after["projectiles"][0];
  EXPECT_EQ(shell["exploding"].integer, 1);
  EXPECT_EQ(after["ammo"][Team::Red][Weapon::Rocket].integer, 9998);

  // The neighbour is hurt, and the output says so as after.json does.
  const JsonValue& target = after["soldiers"][aim.target];
  EXPECT_LT(target["health"].integer, before["soldiers"][aim.target]["health"].integer);
  for (int32_t s = 0; s < 2 * kTeamSize; ++s) {
    EXPECT_NE(shot.output.find(HealthLine(s, before, after)), std::string::npos) << HealthLine(s, before, after);
    EXPECT_EQ(after["soldiers"][s]["x"].integer, before["soldiers"][s]["x"].integer);
    EXPECT_EQ(after["soldiers"][s]["y"].integer, before["soldiers"][s]["y"].integer);
  }

  // The Rocket's 16 x 16 mask cut into the landscape `build` makes, centred
  // on the landing cell, and nothing changed anywhere else.
  const std::string was = out.Read("built/terrain.bin"), now = out.Read("shot/terrain.bin");
  ASSERT_EQ(was.size(), 819200u);
  ASSERT_EQ(now.size(), was.size());
  EXPECT_NE(now, was);
  const int cx = static_cast<int>(shell["x"].integer >> 16), cy = static_cast<int>(shell["y"].integer >> 16);
  int wrong = 0, dug = 0;
  for (int y = 0; y < kMapSize; ++y) {
    for (int x = 0; x < kMapSize; ++x) {
      const int col = x - (cx - 8), row = y - (cy - 8);
      const bool inside = col >= 0 && col < 16 && row >= 0 && row < 16;
      const int cell = x + kMapSize * y, m = col + 16 * row;
      const int height = static_cast<uint8_t>(was[cell]);
      const int expected = inside ? std::max(0, height - HoleDepth(16, m)) : height;
      wrong += static_cast<uint8_t>(now[cell]) != expected;
      dug += expected != height;
      const size_t colour = kMapCells + 2 * static_cast<size_t>(cell);
      wrong += !inside && now.compare(colour, 2, was, colour, 2) != 0;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(dug, 0);
  EXPECT_EQ(now.compare(kMapCells * 3, std::string::npos, was, kMapCells * 3, std::string::npos), 0)
      << "the water texture";
}

TEST_F(MapShotTest, TheTicksFileHasOneLineATickUntilTheShotIsOver) {
  const ProcessResult shot = Shot("shot", {"--weapon", "2", "--heading", "40", "--elevation", "30", "--power", "20"});
  ASSERT_EQ(shot.exitCode, 0) << shot.output;
  const std::vector<std::string> lines = Lines(out.Read("shot/ticks.jsonl"));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_NE(shot.output.find("over after " + std::to_string(lines.size()) + " ticks"), std::string::npos)
      << shot.output;
  std::vector<JsonValue> ticks(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string error;
    ASSERT_TRUE(ParseJson(lines[i], &ticks[i], &error)) << "line " << i + 1 << ": " << error;
    EXPECT_EQ(ticks[i]["tick"].integer, static_cast<int64_t>(i + 1));
  }
  // Ticks run while something flies, then once more.
  const size_t n = ticks.size();
  for (size_t i = 0; i + 2 < n; ++i) EXPECT_TRUE(AnyActive(ticks[i])) << "tick " << i + 1;
  EXPECT_FALSE(AnyActive(ticks[n - 2]));
  EXPECT_FALSE(AnyActive(ticks[n - 1]));
  // A line holds the state after its tick: the first moved the shell by its
  // velocity, the last is what after.json holds.
  const JsonValue before = Json("shot/before.json"), after = Json("shot/after.json");
  const JsonValue &spawned = before["projectiles"][0], &first = ticks[0]["projectiles"][0];
  EXPECT_EQ(first["x"].integer, spawned["x"].integer + spawned["vx"].integer);
  EXPECT_EQ(first["y"].integer, spawned["y"].integer + spawned["vy"].integer);
  EXPECT_EQ(first["z"].integer, spawned["z"].integer + spawned["vz"].integer);
  EXPECT_EQ(first["vz"].integer, spawned["vz"].integer - 256);
  for (const char* slots : {"projectiles", "soldiers"}) {
    ASSERT_EQ(ticks[n - 1][slots].items.size(), after[slots].items.size()) << slots;
    for (size_t i = 0; i < after[slots].items.size(); ++i) {
      EXPECT_EQ(ticks[n - 1][slots][i].members.size(), after[slots][i].members.size());
      for (size_t f = 0; f < after[slots][i].members.size(); ++f) {
        const auto &a = after[slots][i].members[f], &t = ticks[n - 1][slots][i].members[f];
        EXPECT_EQ(t.first, a.first);
        EXPECT_EQ(t.second.integer, a.second.integer) << slots << " " << i << " " << a.first;
        EXPECT_EQ(t.second.text, a.second.text) << slots << " " << i << " " << a.first;
      }
    }
  }
}

TEST_F(MapShotTest, TheShootersOwnBlastAtPointBlankHurtsIt) {
  const ProcessResult shot = Shot("shot", {"--weapon", "0", "--power", "0"});
  ASSERT_EQ(shot.exitCode, 0) << shot.output;
  const JsonValue before = Json("shot/before.json"), after = Json("shot/after.json");
  const JsonValue& shooter = before["soldiers"][0];
  const JsonValue& shell = after["projectiles"][0];
  // Without power the shell drops onto the shooter's own cell...
  EXPECT_EQ(shell["x"].integer >> 16, shooter["x"].integer >> 8);
  EXPECT_EQ(shell["y"].integer >> 16, shooter["y"].integer >> 8);
  EXPECT_EQ(shell["exploding"].integer, 1);
  // ... and takes the Rocket's full damage from it (the shallow crater hurts no more).
  InProcessBattle battle(Graph(), kTeamSize, kSeed);
  const int64_t damage = WeaponCatalogue[Weapon::Rocket].damage;
  ASSERT_GT(damage, 0);
  EXPECT_EQ(after["soldiers"][0]["health"].integer, shooter["health"].integer - damage);
  EXPECT_NE(shot.output.find(HealthLine(0, before, after)), std::string::npos) << shot.output;
}

// The Grenade's crater is deeper than the shooter's flat ground is uneven:
// the shooter drops onto the highest ground left within 3 cells of it, too
// short a fall to hurt.
TEST_F(MapShotTest, AShooterWhoseGroundIsDugAwayDropsOntoWhatIsLeft) {
  const ProcessResult shot = Shot("shot", {"--weapon", std::to_string(Weapon::Grenade), "--power", "0"});
  ASSERT_EQ(shot.exitCode, 0) << shot.output;
  const JsonValue before = Json("shot/before.json"), after = Json("shot/after.json");
  const std::string terrain = out.Read("shot/terrain.bin");
  ASSERT_EQ(terrain.size(), 819200u);
  const JsonValue& shooter = after["soldiers"][0];
  const int cx = static_cast<int>(shooter["x"].integer >> 8), cy = static_cast<int>(shooter["y"].integer >> 8);
  int highest = -1;
  for (int y = cy - 3; y <= cy + 3; ++y) {
    for (int x = cx - 3; x <= cx + 3; ++x)
      highest = std::max(highest, int{static_cast<uint8_t>(terrain[x + kMapSize * y])});
  }
  EXPECT_LT(shooter["z"].integer, before["soldiers"][0]["z"].integer);
  EXPECT_EQ(shooter["z"].integer, highest);
  InProcessBattle battle(Graph(), kTeamSize, kSeed);
  EXPECT_EQ(shooter["health"].integer,
            before["soldiers"][0]["health"].integer - WeaponCatalogue[Weapon::Grenade].damage);
}

// The Lazer's beam grows out of the gun for 20 ticks, then its origin
// streaks forward a velocity step a tick until the ground stops it.
TEST_F(MapShotTest, ABeamGrowsThenStreaksForwardTickByTick) {
  const ProcessResult shot =
      Shot("shot", {"--weapon", std::to_string(Weapon::Lazer), "--heading", "40", "--elevation", "2"});
  ASSERT_EQ(shot.exitCode, 0) << shot.output;
  const JsonValue before = Json("shot/before.json");
  const JsonValue& spawned = before["projectiles"][0];
  ASSERT_EQ(spawned["weapon"].integer, Weapon::Lazer);
  const std::vector<std::string> lines = Lines(out.Read("shot/ticks.jsonl"));
  int64_t x = spawned["x"].integer, y = spawned["y"].integer, z = spawned["z"].integer;
  int streaked = 0;
  for (const std::string& line : lines) {
    JsonValue tick;
    ASSERT_TRUE(ParseJson(line, &tick));
    const JsonValue& beam = tick["projectiles"][0];
    if (!beam["active"].integer) break;
    if (beam["age"].integer >= 20) {
      x += spawned["vx"].integer;
      y += spawned["vy"].integer;
      z += spawned["vz"].integer;
      ++streaked;
    }
    EXPECT_EQ(beam["x"].integer, x) << tick["tick"].integer;
    EXPECT_EQ(beam["y"].integer, y) << tick["tick"].integer;
    EXPECT_EQ(beam["z"].integer, z) << tick["tick"].integer;
  }
  EXPECT_GT(streaked, 0);
  EXPECT_LT(lines.size(), 100u) << "the ground stops it before its 100 ticks are up";
}

TEST_F(MapShotTest, TheLockOnWeaponLocksOnToTheSoldierItsHeadingPointsAt) {
  int32_t target = -1, heading = 0;
  {
    InProcessBattle battle(Graph(), kTeamSize, kSeed);
    target = battle.NearestFoe(0);
    heading = HeadingTo(0, target);
  }
  const ProcessResult shot =
      Shot("shot", {"--weapon", std::to_string(Weapon::IrLocker), "--heading", std::to_string(heading)});
  ASSERT_EQ(shot.exitCode, 0) << shot.output;
  const JsonValue before = Json("shot/before.json");
  EXPECT_EQ(before["lockedSoldier"].integer, target);
  EXPECT_EQ(before["plannedHeading"].integer, heading);
  EXPECT_EQ(before["soldiers"][0]["aimHeading"].integer, heading);
  EXPECT_EQ(before["soldiers"][0]["aimElevation"].integer, before["plannedElevation"].integer);
  EXPECT_GT(before["plannedPower"].integer, 0);
  EXPECT_EQ(before["projectiles"][0]["weapon"].integer, Weapon::IrLocker);
}

TEST_F(MapShotTest, TheLockOnWeaponWithNoSoldierInItsConeExitsOne) {
  int32_t heading = -1;
  {
    InProcessBattle battle(Graph(), kTeamSize, kSeed);
    for (int32_t h = 0; h < kAngleSteps && heading < 0; ++h) {
      BattleState.soldiers[0].aimHeading = h;
      if (FindLockTarget(0) < 0) heading = h;
    }
  }
  ASSERT_GE(heading, 0);
  const ProcessResult shot = Shot("shot", {"--weapon", "13", "--heading", std::to_string(heading)});
  EXPECT_EQ(shot.exitCode, 1) << shot.output;
  EXPECT_NE(shot.output.find("lock on"), std::string::npos) << shot.output;
  EXPECT_NE(shot.output.find("--heading"), std::string::npos) << shot.output;
  EXPECT_FALSE(out.Exists("shot/before.json"));
  EXPECT_FALSE(out.Exists("shot/after.json"));
}

TEST_F(MapShotTest, WindDriftsTheShellOnlyWhenGiven) {
  const std::vector<std::string> aim = {"--weapon", "2", "--heading", "40", "--elevation", "30", "--power", "20"};
  ASSERT_EQ(Shot("calm", aim).exitCode, 0);
  std::vector<std::string> windy = aim;
  windy.insert(windy.end(), {"--wind", "64", "18"});
  const ProcessResult blown = Shot("windy", windy);
  ASSERT_EQ(blown.exitCode, 0) << blown.output;
  const JsonValue calm = Json("calm/after.json"), wind = Json("windy/after.json");
  EXPECT_EQ(calm["windStrength"].integer, 0);
  EXPECT_EQ(calm["windDriftY"].integer, 0);
  BuildAngleTables();
  SetWind(64, 18);
  EXPECT_EQ(wind["windAngle"].integer, 64);
  EXPECT_EQ(wind["windStrength"].integer, 18);
  EXPECT_EQ(wind["windDriftX"].integer, BattleState.windDriftX);
  EXPECT_EQ(wind["windDriftY"].integer, BattleState.windDriftY);
  BattleState = BattleStateRecord{};
  ASSERT_GT(wind["windDriftY"].integer, 0);
  // Blown along +y, so it comes down somewhere else, further along y.
  EXPECT_GT(wind["projectiles"][0]["y"].integer, calm["projectiles"][0]["y"].integer);
}

TEST_F(MapShotTest, TheSeedPlacesTheSoldiersAndTheSameSeedRepeatsTheShot) {
  const std::vector<std::string> aim = {"--weapon", "4", "--heading", "100", "--elevation", "25"};
  ASSERT_EQ(Shot("a", aim).exitCode, 0);
  ASSERT_EQ(Shot("b", aim).exitCode, 0);
  for (const std::string& file : kShotFiles) EXPECT_EQ(out.Read("a/" + file), out.Read("b/" + file)) << file;
  std::vector<std::string> other = {"shot", std::to_string(kMap), out.File("c"), "--team-size", "2", "--seed", "8"};
  other.insert(other.end(), aim.begin(), aim.end());
  ASSERT_EQ(Map(other).exitCode, 0);
  EXPECT_NE(Json("a/before.json")["soldiers"][0]["x"].integer, Json("c/before.json")["soldiers"][0]["x"].integer);
}

// A beam digs nothing, so its after.png is the view `view --on-soldier`
// draws of the same soldier (ten soldiers and seed 1 place them alike); a
// crater in front of the shooter changes it.
TEST_F(MapShotTest, AfterPngIsTheShootersViewAfterTheShot) {
  const std::vector<std::string> place = {"shot", std::to_string(kMap), "",  "--team-size", "5", "--seed",
                                          "1",    "--heading",          "40"};
  std::vector<std::string> beam = place, shell = place;
  beam[2] = out.File("beam");
  shell[2] = out.File("shell");
  beam.insert(beam.end(), {"--weapon", "10", "--elevation", "5"});
  shell.insert(shell.end(), {"--weapon", "14", "--elevation", "20", "--power", "12"});
  ASSERT_EQ(Map(beam).exitCode, 0);
  ASSERT_EQ(Map(shell).exitCode, 0);
  const ProcessResult viewed =
      Map({"view", std::to_string(kMap), out.File("view.png"), "--on-soldier", "0", "--yaw", "40"});
  ASSERT_EQ(viewed.exitCode, 0) << viewed.output;
  RgbImage view, afterBeam, afterShell;
  ASSERT_TRUE(ReadPng(out.File("view.png"), &view));
  ASSERT_TRUE(ReadPng(out.File("beam/after.png"), &afterBeam));
  ASSERT_TRUE(ReadPng(out.File("shell/after.png"), &afterShell));
  ASSERT_EQ(afterBeam.width, kViewSize);
  ASSERT_EQ(afterBeam.height, kViewSize);
  EXPECT_EQ(afterBeam.rgb, view.rgb);
  ASSERT_EQ(afterShell.rgb.size(), view.rgb.size());
  EXPECT_NE(afterShell.rgb, view.rgb);
}

TEST_F(MapShotTest, BadOptionsExitTwoAndAMissingMapOne) {
  const std::vector<std::vector<std::string>> bad = {
      {"shot"},
      {"shot", "3"},
      {"shot", "3", "x"},
      {"shot", "three", "x", "--weapon", "0"},
      {"shot", "3", "x", "--weapon", "15"},
      {"shot", "3", "x", "--weapon", "-1"},
      {"shot", "3", "x", "--weapon"},
      {"shot", "3", "x", "--weapon", "rocket"},
      {"shot", "3", "x", "--weapon", "0", "--from", "2"},
      {"shot", "3", "x", "--weapon", "0", "--from", "10", "--team-size", "5"},
      {"shot", "3", "x", "--weapon", "0", "--heading", "256"},
      {"shot", "3", "x", "--weapon", "0", "--elevation", "51"},
      {"shot", "3", "x", "--weapon", "0", "--power", "60"},  // past the computer's strongest
      {"shot", "3", "x", "--weapon", "0", "--charge", "945"},
      {"shot", "3", "x", "--weapon", "0", "--power", "3", "--charge", "48"},
      {"shot", "3", "x", "--weapon", "0", "--wind", "0"},
      {"shot", "3", "x", "--weapon", "0", "--wind", "0", "3"},
      {"shot", "3", "x", "--weapon", "0", "--wind", "0", "19"},
      {"shot", "3", "x", "--weapon", "0", "--wind", "256", "4"},
      {"shot", "3", "x", "--weapon", "0", "--team-size", "0"},
      {"shot", "3", "x", "--weapon", "0", "--team-size", "6"},
      {"shot", "3", "x", "--weapon", "0", "--seed", "-1"},
      {"shot", "3", "x", "--weapon", "0", "--aim", "3"},
      {"shot", "3", "x", "--weapon", "0", "extra"},
  };
  for (std::vector<std::string> args : bad) {
    for (std::string& arg : args) arg = arg == "x" ? out.File("x") : arg;
    ExpectRefusedLine(Map(args), args);
  }
  EXPECT_FALSE(out.Exists("x"));
  const ProcessResult missing = Map({"shot", "9999", out.File("m"), "--weapon", "0"});
  EXPECT_EQ(missing.exitCode, 1) << missing.output;
  EXPECT_NE(missing.output.find("no map 9999"), std::string::npos) << missing.output;
}

}  // namespace
