// The dravlens-map commands that play part of a battle, run as a separate
// program on the build's own archives: `think` (the computer planning its
// shot), `view --soldiers` (the battle screen of the first turn) and `shot
// --pictures` (the battle screen of every tick of a shot). What they write is
// checked against the game's own code run here on the same map, seed and team
// size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "battle/build_terrain.h"
#include "battle/computer_opponent.h"
#include "battle/firing.h"
#include "battle/projectile_flight.h"
#include "battle/team_shopping.h"
#include "battle/weapon_catalogue.h"
#include "core/display.h"
#include "core/frame_clock.h"
#include "core/random.h"
#include "core/settings.h"
#include "frontend/battle_screen.h"
#include "bad_lines.h"
#include "json_read.h"
#include "png_read.h"
#include "resources/archive.h"
#include "resources/image.h"
#include "resources/pictures.h"
#include "run_process.h"
#include "shell/buffers.h"
#include "temp_folder.h"
#include "terrain/angle_tables.h"
#include "terrain/landscape_images.h"
#include "terrain/map_record.h"
#include "view/billboards.h"
#include "view/camera.h"
#include "view/panel.h"
#include "view/panel_cache.h"
#include "view/renderer.h"

namespace {

// Map, team size and seed are shared by the tool's command lines and by InProcessBattle. The
// pictures can only match if both sides play the same battle, so a test that changes one of these
// has to change it on both sides.
constexpr int32_t kMap = 3;
constexpr int32_t kTeamSize = 3;
constexpr uint32_t kSeed = 7;
// RGB565 keeps red in the top five bits, green in the middle six and blue in the low five. Yellow
// is full red plus full green: 0xF800 | 0x07E0 = 0xFFE0.
constexpr uint16_t kRed = 0xF800, kBlue = 0x001F, kYellow = 0xFFE0;
const std::string kData = DRAVLENS_BUILD_DIR;  // the build folder holds Graph/

// dravlens-map on the build's archives.
ProcessResult Map(const std::vector<std::string>& args) {
  // The data folder goes in before the command word, so callers pass only the command and what
  // follows it.
  std::vector<std::string> all = {DRAVLENS_MAP, "--data", kData};
  all.insert(all.end(), args.begin(), args.end());
  return RunProcess(all);
}

// A parse error is recorded with EXPECT because gtest's ASSERT macros need a function that returns
// void. The test then goes on with whatever was parsed.
JsonValue ReadJson(const std::string& text) {
  JsonValue value;
  std::string error;
  EXPECT_TRUE(ParseJson(text, &value, &error)) << error;
  return value;
}

// getline drops the line ends, and a final newline adds no empty entry, so for a file with one
// JSON object a line the size of the result is the number of objects.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Fills the low bits of the byte with the top bits of the value, so that full strength becomes 255
// and zero stays 0. Five bits: 31 gives 248 | 7 = 255 and 16 gives 128 | 4 = 132. Six bits: 63
// gives 252 | 3 = 255. `bits` must lie between 4 and 8, or one of the shifts turns negative.
uint8_t Widen(int value, int bits) { return static_cast<uint8_t>(value << (8 - bits) | value >> (2 * bits - 8)); }

// Whether the picture shows RGB565 colour `c` at (x, y).
bool Shows(RgbImage& image, int x, int y, uint16_t c) {
  // The colour is split into its 5, 6 and 5 bit parts and each is widened before comparing. The
  // match is exact, so a picture written with another rounding would fail here.
  const unsigned char* p = image.At(x, y);
  return p[0] == Widen(c >> 11, 5) && p[1] == Widen(c >> 5 & 63, 6) && p[2] == Widen(c & 31, 5);
}

// The pixels where the picture differs from the RGB565 frame.
int Differences(RgbImage& image, const std::vector<uint16_t>& frame) {
  // The frame is read row by row with the image's own width as its stride. The image must
  // therefore be as wide as the frame and no taller, which is why tests check its size first where
  // a wrong one could occur.
  int wrong = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) wrong += !Shows(image, x, y, frame[x + image.width * y]);
  }
  return wrong;
}

// A file that can't be read fails the test through EXPECT but still returns an image, so callers
// that go on to index pixels assert the width and height before they do.
RgbImage Picture(const std::string& path) {
  RgbImage image;
  EXPECT_TRUE(ReadPng(path, &image)) << path;
  return image;
}

// The game on the build's archives as the tool sets it up, with map kMap
// built as a battle of `teamSize` soldiers a team from `seed`, no wind, and
// the pictures the battle draws with.
struct InProcessBattle {
  // Brings up the game's global state in dependency order: buffers and tables, then archives,
  // catalogue and settings, then the map. The two settings are written after SetDefaultSettings so
  // that the defaults don't replace them, and the random numbers are seeded just before the map is
  // counted and built, so that the battle follows from `seed`.
  InProcessBattle(int32_t teamSize, uint32_t seed) {
    LowMemory = 0;
    ReserveBuffers();
    BuildAngleTables();
    BuildReciprocalTable();
    const char* const names[4] = {"dravlen", "dravlen1", "dravlen2", "dravlen3"};
    const std::string graph = kData + "/Graph/";
    // The array index is the archive slot: the unnumbered name goes into slot 0 and the numbered
    // ones into slots 1 to 3, each as a pair of index and data file.
    for (int slot = 0; slot < 4; ++slot) {
      OpenArchive((graph + names[slot] + ".idx").c_str(), (graph + names[slot] + ".dat").c_str(), slot);
    }
    BuildWeaponCatalogue();
    SetDefaultSettings();
    // The setting counts from zero, so a team of 3 is stored as 2.
    GameSettings.teamSizeIndex = teamSize - 1;
    GameSettings.windOn = 0;
    SetBattleDefaults();
    SeedRandom(seed);
    CountLibraryMaps();
    // The result is kept rather than checked, since a constructor can't use ASSERT. Tests that
    // draw the battle assert that `built` is 1.
    built = BuildTerrain(kMap, PanelCache);
    LoadStartupPictures();
    LoadSpriteSets();
  }
  // What the constructor set up is global, not held in this object, so only one InProcessBattle
  // may live at a time. Giving everything back here lets the next test in the same process start
  // over with its own seed and team size.
  ~InProcessBattle() {
    ReleaseWeaponCatalogue();
    ReleaseTileImages();
    ReleaseBuffers();
    ResetArchives();
    ResetRenderer();
    BattleState = BattleStateRecord{};
  }
  // The camera behind soldier 0, framed as the battle frames it, drawing
  // into `frame`.
  void FrameSoldierZero() {
    // The camera gets the address of the frame's pixels, so `frame` must not be resized or
    // replaced while it is in use. The start values come first because the two calls after them
    // move the camera away from those values.
    SetCameraStartValues(&Camera, frame.data(), DepthBuffer);
    PlaceCameraOnSoldier(&Camera, 0);
    FrameSoldier(0);
  }
  // Soldier 0's turn on the fire tab, its aim on the dials, the camera on it
  // and the renderer and the markers' counters as at the program's start.
  void BeginFirstTurn() {
    // The dials are copied from soldier 0's aim here and not followed afterwards, so a test that
    // wants another aim has to set it before calling this.
    BattleStateRecord& b = BattleState;
    b.currentSoldier = 0;
    b.currentTeam = b.soldiers[0].team;
    b.phase = BattlePhase::FireTab;
    b.shownHeading = b.soldiers[0].aimHeading;
    b.shownElevation = b.soldiers[0].aimElevation;
    GameSettings.followProjectiles = 1;
    // These counters are globals that drawing advances. The tool starts as a fresh process, so
    // they go back to zero here or animated markers could be drawn in another phase than in its
    // pictures.
    arrowPhase = lockPulse = minimapPulse = 0;
    FrameSoldierZero();
    ResetRenderer();
  }
  // The fire tab's panel under the view, as the battle screen puts it there.
  void DrawPanelUnderView() {
    // The panel is first drawn into PanelCache and then copied behind the view's pixels. One block
    // copy is enough because the panel's rows are as wide as the frame's; the size is given in
    // bytes, hence the sizeof.
    DrawPanel(static_cast<int32_t>(BattlePhase::FireTab));
    std::memcpy(frame.data() + kViewPixels, PanelCache, kPanelWidth * kPanelHeight * sizeof(uint16_t));
  }
  // The first turn's screen before anything flies: panel, view, soldiers,
  // their minimap dots.
  const std::vector<uint16_t>& FirstTurnScreen() {
    // The order matters, as later steps paint over earlier ones: soldiers need the landscape
    // beneath them, and the minimap dots would be lost if the panel were copied in after them. The
    // reference returned is to `frame` itself, so the next drawing call overwrites what the caller
    // sees.
    BeginFirstTurn();
    DrawPanelUnderView();
    RenderView();
    for (int32_t s = 0; s < kSoldierSlots; ++s) DrawSoldier(Camera, s);
    DrawMinimapSoldiers(Camera, 0);
    return frame;
  }
  // One frame of the fire tab while a shot flies: panel, view, the battle's
  // tick.
  const std::vector<uint16_t>& FlightFrame() {
    // BattleTick draws onto the panel and view prepared just before it and also moves the battle
    // on, so calling this twice gives two successive frames and not the same one again.
    DrawPanelUnderView();
    RenderView();
    BattleTick();
    return frame;
  }
  // What BuildTerrain returned; the tests take 1 as success.
  int built = 0;
  // The view's pixels followed by the panel's, in RGB565 and zero to begin with.
  std::vector<uint16_t> frame = std::vector<uint16_t>(kFramePixels);
};

// ---------------------------------------------------------------- think

class MapThinkTest : public ::testing::Test {
 protected:
  // `think kMap DIR` with kTeamSize soldiers a team from kSeed, and `options`.
  ProcessResult Think(const std::string& dir, const std::vector<std::string>& options,
                      int32_t teamSize = kTeamSize) const {
    // `dir` is a name inside the temp folder. The seed is always kSeed here, so a test that needs
    // another one builds its own command line.
    std::vector<std::string> args = {"think",       std::to_string(kMap),     out.File(dir),
                                     "--team-size", std::to_string(teamSize), "--seed",
                                     std::to_string(kSeed)};
    args.insert(args.end(), options.begin(), options.end());
    return Map(args);
  }
  JsonValue Json(const std::string& name) const { return ReadJson(out.Read(name)); }
  // gtest makes a new fixture object for each test, so short names such as "t" or "plan" can't
  // meet files left by another test.
  TempFolder out;
};

TEST_F(MapThinkTest, ThePlanHoldsEveryFieldAndBeforeJsonTheBattleItWasMadeIn) {
  // Hands out three of weapon 2 and one of weapon 14, with wind at angle 64 and strength 18. The
  // same numbers are looked for in before.json further down.
  const ProcessResult made = Think("t", {"--ammo", "2=3,14=1", "--wind", "64", "18"});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  const JsonValue plan = Json("t/plan.json"), before = Json("t/before.json");
  const char* const fields[] = {"weapon", "weaponName", "heading", "elevation", "power", "score", "trials",
                                "milliseconds"};
  // The count is asserted before the loop so that indexing can't run past the members. The loop
  // then pins the order of the fields as well as their names.
  ASSERT_EQ(plan.members.size(), std::size(fields));
  for (size_t f = 0; f < std::size(fields); ++f) EXPECT_EQ(plan.members[f].first, fields[f]);
  const int64_t weapon = plan["weapon"].integer;
  // Blue holds nothing but its Rockets and the two weapons given, so any other number means the
  // search looked at a weapon it does not have. The value is used as a catalogue index below,
  // which is why this is an ASSERT.
  ASSERT_TRUE(weapon == Weapon::Rocket || weapon == Weapon::Grenade || weapon == Weapon::Nuke) << weapon;
  {
    // The weapon's name comes from the game's catalogue, which exists only while an
    // InProcessBattle does. The inner scope ends it as soon as the name is compared.
    InProcessBattle game(kTeamSize, kSeed);
    EXPECT_EQ(plan["weaponName"].text, WeaponCatalogue[weapon].name);
  }
  EXPECT_TRUE(plan["heading"].integral);
  // Headings divide the full circle into 256 steps, so 255 is the last one before it wraps to 0.
  EXPECT_GE(plan["heading"].integer, 0);
  EXPECT_LE(plan["heading"].integer, 255);
  // Hard: one of the trials' own elevations and powers, unspoilt.
  EXPECT_NE(std::find(std::begin(kTrialElevations), std::end(kTrialElevations), plan["elevation"].integer),
            std::end(kTrialElevations));
  EXPECT_NE(std::find(std::begin(kTrialPowers), std::end(kTrialPowers), plan["power"].integer),
            std::end(kTrialPowers));
  // A score still at kNoScore would mean that no trial had been rated.
  EXPECT_GT(plan["score"].integer, kNoScore);
  EXPECT_GT(plan["trials"].integer, 0);
  // The time may be a fraction of a millisecond, so it is checked as a number and not as an
  // integer; zero is allowed for a very quick search.
  EXPECT_EQ(plan["milliseconds"].kind, JsonValue::Number);
  EXPECT_GE(plan["milliseconds"].number, 0.0);
  // Blue's first soldier plays against the computer, holding what it was
  // given and its endless Rockets; the wind as given; nothing in flight.
  EXPECT_EQ(before["currentTeam"].integer, Team::Blue);
  // Red fills the first kTeamSize slots and Blue follows, so with three a side Blue's first
  // soldier is number 3.
  EXPECT_EQ(before["currentSoldier"].integer, kTeamSize);
  EXPECT_EQ(before["soldiers"][kTeamSize]["team"].integer, Team::Blue);
  // Indexed by weapon number: the Rockets at 0, then the 3 at index 2 and the 1 at index 14 that
  // the --ammo option asked for. The zeros check that nothing else was handed out.
  const int64_t given[kWeaponCount] = {kUnlimitedRockets, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  for (int32_t w = 0; w < kWeaponCount; ++w) EXPECT_EQ(before["ammo"][Team::Blue][w].integer, given[w]) << w;
  EXPECT_EQ(before["windAngle"].integer, 64);
  EXPECT_EQ(before["windStrength"].integer, 18);
  for (const JsonValue& p : before["projectiles"].items) EXPECT_EQ(p["active"].integer, 0);
  // The line says what plan.json says.
  const std::string line = "plans " + plan["weaponName"].text + " (" + std::to_string(weapon) + "), heading " +
                           std::to_string(plan["heading"].integer) + ", elevation " +
                           std::to_string(plan["elevation"].integer) + ", power " +
                           std::to_string(plan["power"].integer) + "; score " +
                           std::to_string(plan["score"].integer) + " after " +
                           std::to_string(plan["trials"].integer) + " trials";
  EXPECT_NE(made.output.find(line), std::string::npos) << made.output << "\nexpected " << line;
}

// One enemy gives three headings, each tried at three elevations and six
// powers: 18 trials a heading for each weapon searched.
TEST_F(MapThinkTest, TheTeleportAndTheIrLockerAreNeverTriedNorPlanned) {
  // The two weapons named by the test are held in plenty, yet only the Rocket is searched: 3
  // headings of 3 x 6 = 18 trials make 54.
  ASSERT_EQ(Think("kept", {"--ammo", "11=5,13=5"}, 1).exitCode, 0);
  const JsonValue kept = Json("kept/plan.json");
  EXPECT_EQ(kept["weapon"].integer, Weapon::Rocket);
  EXPECT_EQ(kept["trials"].integer, 3 * 18);
  ASSERT_EQ(Think("more", {"--ammo", "11=5,13=5,4=2"}, 1).exitCode, 0);
  // Adding weapon 4 doubles the trials to 108, which shows that the count grows with usable
  // weapons and that 11 and 13 still add none.
  EXPECT_EQ(Json("more/plan.json")["trials"].integer, 2 * 3 * 18);
}

TEST_F(MapThinkTest, ThePlanIsAlwaysOfAWeaponBlueHolds) {
  // The lists mix ordinary weapons with 11 or 13, so that passing over those two is tried next to
  // different alternatives.
  const std::vector<std::string> lists = {"1=1,9=2,10=1,11=9,13=9", "5=1,7=1,11=1", "3=2,6=1,12=1,13=4",
                                          "8=1,11=3,14=1"};
  for (size_t i = 0; i < lists.size(); ++i) {
    const std::string dir = "h" + std::to_string(i);
    const ProcessResult made = Think(dir, {"--ammo", lists[i]}, 5);
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const int64_t weapon = Json(dir + "/plan.json")["weapon"].integer;
    EXPECT_NE(weapon, Weapon::Teleport) << lists[i];
    EXPECT_NE(weapon, Weapon::IrLocker) << lists[i];
    // The stock is read from before.json and not from the list, because Rockets are held without
    // being listed and may rightly be chosen.
    EXPECT_GE(Json(dir + "/before.json")["ammo"][Team::Blue][weapon].integer, 1) << lists[i] << ": " << weapon;
  }
}

TEST_F(MapThinkTest, LevelTwoWithAFixedSeedRepeatsItselfExactly) {
  const std::vector<std::string> options = {"--level", "2", "--ammo", "2=1,4=1,9=1", "--wind", "10", "7"};
  ASSERT_EQ(Think("a", options).exitCode, 0);
  ASSERT_EQ(Think("b", options).exitCode, 0);
  // The battles are compared byte for byte, so a difference in the plans below can't come from a
  // different starting position.
  EXPECT_EQ(out.Read("a/before.json"), out.Read("b/before.json"));
  const JsonValue a = Json("a/plan.json"), b = Json("b/plan.json");
  ASSERT_EQ(a.members.size(), b.members.size());
  for (size_t f = 0; f < a.members.size(); ++f) {
    // The time taken is measured afresh in each run and differs even when the search is the same.
    if (a.members[f].first == "milliseconds") continue;
    // A field is filled as a number or as text depending on its kind, so both are compared; the
    // weapon's name would not be covered by the integer alone.
    EXPECT_EQ(a.members[f].second.integer, b.members[f].second.integer) << a.members[f].first;
    EXPECT_EQ(a.members[f].second.text, b.members[f].second.text) << a.members[f].first;
  }
  // Another seed places the soldiers elsewhere.
  std::vector<std::string> other = {"think", std::to_string(kMap), out.File("c"), "--team-size",
                                    std::to_string(kTeamSize), "--seed", "8"};
  // Built without Think, which already passes --seed. Weapons, level and wind stay the same, so
  // the seed is the only cause left for a different before.json.
  other.insert(other.end(), options.begin(), options.end());
  ASSERT_EQ(Map(other).exitCode, 0);
  EXPECT_NE(out.Read("a/before.json"), out.Read("c/before.json"));
}

// The hard plan here is stronger than a player's full charge; shot fires it
// as planned and it leaves the strengths the plan scored (each living
// soldier's health and 50, Blue's less Red's).
TEST_F(MapThinkTest, APlanPastAFullChargeReplaysThroughShotToItsScore) {
  ASSERT_EQ(Think("plan", {"--level", "2"}, 1).exitCode, 0);
  const JsonValue plan = Json("plan/plan.json"), before = Json("plan/before.json");
  // One step of power is worth 16 of charge. The ASSERT guards the point of the test: a plan
  // within a player's reach would say nothing about powers beyond it.
  ASSERT_GT(plan["power"].integer, kFullCharge / 16);
  const ProcessResult shot =
      Map({"shot", std::to_string(kMap), out.File("shot"), "--team-size", "1", "--seed", std::to_string(kSeed),
           "--from", std::to_string(before["currentSoldier"].integer), "--weapon",
           std::to_string(plan["weapon"].integer), "--heading", std::to_string(plan["heading"].integer),
           "--elevation", std::to_string(plan["elevation"].integer), "--power", std::to_string(plan["power"].integer)});
  ASSERT_EQ(shot.exitCode, 0) << shot.output;
  const JsonValue after = Json("shot/after.json");
  // Rebuilds the plan's score from the battle after the shot. A living Blue soldier with 80 health
  // and a living Red one with 30 give 130 - 80 = 50; with Red dead the score is 130. The 50 makes
  // a kill count for more than the last points of health.
  int64_t score = 0;
  for (const JsonValue& s : after["soldiers"].items) {
    if (s["alive"].integer) score += (s["team"].integer == Team::Blue ? 1 : -1) * (s["health"].integer + 50);
  }
  EXPECT_EQ(score, plan["score"].integer) << shot.output;
}

// The levels search alike and spoil the aim by at most their error.
TEST_F(MapThinkTest, EachLevelSpoilsTheHardPlanByAtMostItsError) {
  struct Error {
    int32_t level, lowestTurn, highestTurn, lowestPower, highestPower;
  };
  // Headings may be off by -8 to 7 steps at level 0 and by -4 to 3 at level 1, and powers by -3 to
  // 2 and by -2 to 1. Level 2 has no error, so its row demands that the hard plan comes out again
  // unchanged.
  const Error errors[] = {{0, -8, 7, -3, 2}, {1, -4, 3, -2, 1}, {2, 0, 0, 0, 0}};
  const std::vector<std::string> ammo = {"--ammo", "2=2,3=2,14=1"};
  std::vector<std::string> hard = ammo;
  hard.insert(hard.end(), {"--level", "2"});
  ASSERT_EQ(Think("hard", hard).exitCode, 0);
  const JsonValue best = Json("hard/plan.json");
  for (const Error& e : errors) {
    const std::string dir = "level" + std::to_string(e.level);
    std::vector<std::string> options = ammo;
    options.insert(options.end(), {"--level", std::to_string(e.level)});
    ASSERT_EQ(Think(dir, options).exitCode, 0);
    const JsonValue plan = Json(dir + "/plan.json");
    // The error is applied after the search, so these fields, the score included, still describe
    // the unspoilt plan.
    for (const char* same : {"weapon", "elevation", "score", "trials"}) {
      EXPECT_EQ(plan[same].integer, best[same].integer) << e.level << " " << same;
    }
    // Takes the shorter way round the circle, giving -128 to 127. From 254 to 1 the difference is
    // -253; adding 384 gives 131, and 131 - 128 = 3 steps. From 1 to 254 it comes to -3. Adding
    // 256 as well as 128 keeps the left side of % positive.
    const int64_t turn = (plan["heading"].integer - best["heading"].integer + 256 + 128) % 256 - 128;
    EXPECT_GE(turn, e.lowestTurn) << e.level;
    EXPECT_LE(turn, e.highestTurn) << e.level;
    bool reachable = false;
    // Spoilt powers are held within 1 to 59, so each possible error is clamped and compared
    // instead of testing a plain range. From 58 at level 0 an error of 2 gives 60, which becomes
    // 59.
    for (int32_t d = e.lowestPower; d <= e.highestPower; ++d) {
      // The type is spelt out because std::clamp needs its three arguments to share one, and the
      // bounds are plain int literals.
      reachable = reachable || plan["power"].integer == std::clamp<int64_t>(best["power"].integer + d, 1, 59);
    }
    EXPECT_TRUE(reachable) << e.level << ": power " << plan["power"].integer << " from " << best["power"].integer;
  }
}

TEST_F(MapThinkTest, BadOptionsExitTwoAndAMissingMapOne) {
  // Each row breaks the command line in one way: something missing, a number outside its range
  // such as weapon 15 or team size 6, a malformed ammo list, or an option that think does not
  // take.
  const std::vector<std::vector<std::string>> bad = {
      {"think"},
      {"think", "3"},
      {"think", "three", "x"},
      {"think", "3", "x", "--level"},
      {"think", "3", "x", "--level", "3"},
      {"think", "3", "x", "--level", "-1"},
      {"think", "3", "x", "--level", "hard"},
      {"think", "3", "x", "--ammo"},
      {"think", "3", "x", "--ammo", ""},
      {"think", "3", "x", "--ammo", "15=1"},
      {"think", "3", "x", "--ammo", "-1=1"},
      {"think", "3", "x", "--ammo", "2=10000"},
      {"think", "3", "x", "--ammo", "2=-1"},
      {"think", "3", "x", "--ammo", "2"},
      {"think", "3", "x", "--ammo", "2="},
      {"think", "3", "x", "--ammo", "=5"},
      {"think", "3", "x", "--ammo", "2=5,"},
      {"think", "3", "x", "--ammo", ",2=5"},
      {"think", "3", "x", "--ammo", "2=5,,3=1"},
      {"think", "3", "x", "--ammo", "2=5;3=1"},
      {"think", "3", "x", "--ammo", "grenade=5"},
      {"think", "3", "x", "--team-size", "0"},
      {"think", "3", "x", "--team-size", "6"},
      {"think", "3", "x", "--seed", "-1"},
      {"think", "3", "x", "--wind", "0"},
      {"think", "3", "x", "--wind", "0", "3"},
      {"think", "3", "x", "--wind", "256", "4"},
      {"think", "3", "x", "--weapon", "0"},
      {"think", "3", "x", "extra"},
  };
  TempFolder out;
  for (std::vector<std::string> args : bad) {
    // The word x becomes a path in the temp folder, so that a command wrongly accepted writes
    // there and is noticed by the check after the loop. The rows are copied by value because of
    // this change.
    for (std::string& arg : args) arg = arg == "x" ? out.File("x") : arg;
    ExpectRefusedLine(Map(args), args);
  }
  EXPECT_FALSE(out.Exists("x"));
  // The command line is well formed and only the map is missing, so the exit code is 1 and not the
  // 2 of a usage error.
  const ProcessResult missing = Map({"think", "9999", out.File("m")});
  EXPECT_EQ(missing.exitCode, 1) << missing.output;
  EXPECT_NE(missing.output.find("no map 9999"), std::string::npos) << missing.output;
}

// ------------------------------------------------------- view --soldiers

class MapViewSoldiersTest : public ::testing::Test {
 protected:
  ProcessResult View(const std::string& name, const std::vector<std::string>& options) const {
    std::vector<std::string> args = {"view", std::to_string(kMap), out.File(name), "--soldiers"};
    args.insert(args.end(), options.begin(), options.end());
    return Map(args);
  }
  TempFolder out;
};

TEST_F(MapViewSoldiersTest, TheBattleScreenOfTheFirstTurnIsTheGamesOwn) {
  const ProcessResult made =
      View("s.png", {"--team-size", std::to_string(kTeamSize), "--seed", std::to_string(kSeed)});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  RgbImage image = Picture(out.File("s.png"));
  // Differences indexes the game's frame by the image's size, so a picture of another size has to
  // stop the test here.
  ASSERT_EQ(image.width, kFrameWidth);
  ASSERT_EQ(image.height, kFrameHeight);
  InProcessBattle game(kTeamSize, kSeed);
  ASSERT_EQ(game.built, 1);
  EXPECT_EQ(Differences(image, game.FirstTurnScreen()), 0);
  char camera[160];
  // Reads the global camera as FirstTurnScreen left it, so this must come after the comparison
  // above.
  std::snprintf(camera, sizeof camera, "map %d: look %d %d, yaw %d, eye height %d, back %d, horizon %d, detail 70",
                kMap, Camera.lookX, Camera.lookY, Camera.yaw, Camera.eyeHeight, Camera.backDistance, Camera.horizon);
  EXPECT_NE(made.output.find(camera), std::string::npos) << made.output << "\nexpected " << camera;
}

// Soldier 0's health bar is red over its head; every soldier has its dot on
// the minimap, red or blue.
TEST_F(MapViewSoldiersTest, SoldierZerosHealthBarAndEverySoldiersDotShow) {
  ASSERT_EQ(View("s.png", {"--team-size", "5", "--seed", std::to_string(kSeed)}).exitCode, 0);
  RgbImage image = Picture(out.File("s.png"));
  ASSERT_EQ(image.width, kFrameWidth);
  ASSERT_EQ(image.height, kFrameHeight);
  InProcessBattle game(5, kSeed);
  ASSERT_EQ(game.built, 1);
  // Nothing is drawn in this test, but the projections below need the camera to stand where the
  // tool had it.
  game.FrameSoldierZero();
  const Soldier& zero = BattleState.soldiers[0];
  ProjectedPoint feet{}, head{};
  ProjectPoint(Camera, Point3{zero.x, zero.y, zero.z}, &feet);
  ProjectPoint(Camera, Point3{zero.x, zero.y, zero.z + 25}, &head);
  ASSERT_TRUE(head.visible);
  // The bar is looked for four rows above the head, and the soldier's height on screen sets how
  // far to either side. With the head on row 100 and the feet on row 120, half is 10: 21 columns
  // are scanned on row 96 and at least 10 must be red.
  const int barRow = head.screenY - 4, half = (feet.screenY - head.screenY) / 2;
  ASSERT_GE(barRow, 0);
  ASSERT_LT(barRow, kViewSize);
  int red = 0;
  // The scan is cut off at the edges of the view so that it never reads outside the picture's
  // rows.
  for (int x = std::max(0, head.screenX - half); x <= std::min(kViewSize - 1, head.screenX + half); ++x) {
    red += Shows(image, x, barRow, kRed);
  }
  EXPECT_GE(red, half) << "row " << barRow << " around column " << head.screenX;
  for (int32_t s = 0; s < BattleState.soldierCount; ++s) {
    const Soldier& soldier = BattleState.soldiers[s];
    const int x = kMinimapLeft + MinimapCoordinate(soldier.x >> 8) + 1;
    const int y = kMinimapTop + MinimapCoordinate(soldier.y >> 8) + 1;
    // Dots are drawn in soldier order, so only a later one can hide this one. Any later dot less
    // than 4 pixels away on both axes counts as hiding it, and the colour is then left unchecked.
    bool covered = false;  // a later soldier's dot drawn over this one
    for (int32_t t = s + 1; t < BattleState.soldierCount; ++t) {
      const Soldier& later = BattleState.soldiers[t];
      covered = covered || (std::abs(MinimapCoordinate(later.x >> 8) + kMinimapLeft + 1 - x) < 4 &&
                            std::abs(MinimapCoordinate(later.y >> 8) + kMinimapTop + 1 - y) < 4);
    }
    if (!covered) {
      EXPECT_TRUE(Shows(image, x, y, soldier.team == Team::Red ? kRed : kBlue)) << "soldier " << s;
    }
  }
}

TEST_F(MapViewSoldiersTest, YawTurnsSoldierZeroFirstAndDetailApplies) {
  ASSERT_EQ(View("plain.png", {}).exitCode, 0);
  const ProcessResult turned = View("turned.png", {"--yaw", "100", "--detail", "30"});
  ASSERT_EQ(turned.exitCode, 0) << turned.output;
  EXPECT_NE(turned.output.find("yaw 100"), std::string::npos) << turned.output;
  EXPECT_NE(turned.output.find("detail 30"), std::string::npos) << turned.output;
  // Both pictures show the same battle, as neither command names a seed or team size; the turn and
  // the detail are all that differ.
  RgbImage plain = Picture(out.File("plain.png")), image = Picture(out.File("turned.png"));
  ASSERT_EQ(image.height, kFrameHeight);
  EXPECT_NE(image.rgb, plain.rgb);
  // Without --soldiers the view stays the 176 x 176 landscape alone.
  ASSERT_EQ(Map({"view", std::to_string(kMap), out.File("bare.png")}).exitCode, 0);
  RgbImage bare = Picture(out.File("bare.png"));
  EXPECT_EQ(bare.width, kViewSize);
  EXPECT_EQ(bare.height, kViewSize);
}

TEST_F(MapViewSoldiersTest, BadOptionsExitTwo) {
  // With --soldiers the camera belongs to soldier 0, so options that place it some other way are
  // refused along with values out of range.
  const std::vector<std::vector<std::string>> bad = {
      {"--look", "0", "0"}, {"--eye-height", "100"}, {"--back", "100"},   {"--horizon", "0"},
      {"--on-soldier", "0"}, {"--team-size", "0"},   {"--team-size", "6"}, {"--seed", "-1"},
      {"--soldiers", "1"},   {"--yaw", "256"},       {"--wind", "0", "4"},
  };
  for (const std::vector<std::string>& options : bad) {
    const ProcessResult result = View("x.png", options);
    EXPECT_EQ(result.exitCode, 2) << Args(options) << "\n" << result.output;
    EXPECT_NE(result.output.find("Try 'dravlens-map --help'."), std::string::npos) << Args(options);
  }
  // The reverse case: these two describe a battle, so without --soldiers they are refused even
  // though 2 is a valid value for both.
  for (const char* option : {"--team-size", "--seed"}) {
    const ProcessResult alone = Map({"view", std::to_string(kMap), out.File("x.png"), option, "2"});
    EXPECT_EQ(alone.exitCode, 2) << option << "\n" << alone.output;
  }
  EXPECT_FALSE(out.Exists("x.png"));
  EXPECT_EQ(Map({"view", "9999", out.File("x.png"), "--soldiers"}).exitCode, 1);
}

// ------------------------------------------------------- shot --pictures

class MapShotPicturesTest : public ::testing::Test {
 protected:
  // `shot kMap DIR` with kTeamSize soldiers a team from kSeed and `options`.
  ProcessResult Shot(const std::string& dir, const std::vector<std::string>& options) const {
    std::vector<std::string> args = {"shot",   std::to_string(kMap), out.File(dir), "--team-size",
                                     std::to_string(kTeamSize), "--seed", std::to_string(kSeed)};
    args.insert(args.end(), options.begin(), options.end());
    return Map(args);
  }
  // Pads to four digits, so tick 7 gives tick0007.png. The buffer has room for the 20 digits of
  // the largest 64-bit number and its terminator.
  static std::string TickName(size_t tick) {
    char number[24];
    std::snprintf(number, sizeof number, "%04zu", tick);
    return "tick" + std::string(number) + ".png";
  }
  TempFolder out;
};

// The heading 34, elevation 32 and charge 480 are repeated as plain numbers in the tests below, in
// the --yaw option, the height of the power bar and the aim set by hand, so a change here must be
// made there too.
const std::vector<std::string> kRocket = {"--weapon", "0", "--heading", "34", "--elevation", "32", "--charge",
                                          "480"};

TEST_F(MapShotPicturesTest, OnePictureATickAndTheFirstEachTheWholeScreen) {
  std::vector<std::string> options = kRocket;
  options.insert(options.end(), {"--pictures", out.File("pics")});
  const ProcessResult shot = Shot("shot", options);
  ASSERT_EQ(shot.exitCode, 0) << shot.output;
  const size_t ticks = Lines(out.Read("shot/ticks.jsonl")).size();
  ASSERT_GE(ticks, 3u);
  // ticks.jsonl has no line for the frame before the shot, so there is one picture more than
  // lines: 3 lines go with tick0000 to tick0003.
  for (size_t t = 0; t <= ticks; ++t) {
    RgbImage image = Picture(out.File("pics/" + TickName(t)));
    EXPECT_EQ(image.width, kFrameWidth) << t;
    EXPECT_EQ(image.height, kFrameHeight) << t;
  }
  EXPECT_FALSE(out.Exists("pics/" + TickName(ticks + 1)));
}

// The frame the shot goes off in is drawn before it goes off: soldier 0's
// first turn on the fire tab, its aim on the dials, with the power bar
// charged. `view --soldiers` draws the same turn uncharged.
TEST_F(MapShotPicturesTest, TheFirstPictureIsTheFrameTheShotGoesOffIn) {
  std::vector<std::string> options = kRocket;
  options.insert(options.end(), {"--pictures", out.File("pics")});
  ASSERT_EQ(Shot("shot", options).exitCode, 0);
  // The yaw equals the shot's heading, so both cameras look the same way and the power bar is the
  // only thing left to differ.
  const ProcessResult viewed = Map({"view", std::to_string(kMap), out.File("view.png"), "--soldiers", "--team-size",
                                    std::to_string(kTeamSize), "--seed", std::to_string(kSeed), "--yaw", "34"});
  ASSERT_EQ(viewed.exitCode, 0) << viewed.output;
  RgbImage first = Picture(out.File("pics/tick0000.png")), view = Picture(out.File("view.png"));
  ASSERT_EQ(first.width, view.width);
  ASSERT_EQ(first.height, view.height);
  // The power bar: columns 4 ... 13 of the panel, (480 >> 5) + 2 rows up from its row 41.
  const int barTop = kViewSize + 41 - (480 >> 5) - 1;
  int elsewhere = 0, bar = 0;
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      const bool inBar = x >= 4 && x <= 13 && y >= barTop && y <= kViewSize + 41;
      const bool same = std::equal(first.At(x, y), first.At(x, y) + 3, view.At(x, y));
      elsewhere += !inBar && !same;
      // Counts pixels that are red in the first picture and different in the uncharged view, so
      // red that was there anyway does not pass for charge.
      bar += inBar && Shows(first, x, y, kRed) && !same;
    }
  }
  EXPECT_EQ(elsewhere, 0);
  // Ten columns of 17 rows: all 170 pixels have to be red.
  EXPECT_EQ(bar, 10 * ((480 >> 5) + 2));
}

// The flight is the same with or without pictures; only the shells' picture
// toggle (age), which drawing them flips, may differ.
TEST_F(MapShotPicturesTest, PicturesChangeNothingInTheFlightButTheShellsPictureToggles) {
  const std::vector<std::vector<std::string>> aims = {
      kRocket, {"--weapon", "4", "--heading", "100", "--elevation", "25"}, {"--weapon", "10", "--heading", "40"}};
  // No shot is fired in this battle; it is here for WeaponCatalogue, which tells shells from beams
  // below.
  InProcessBattle game(kTeamSize, kSeed);
  for (size_t i = 0; i < aims.size(); ++i) {
    const std::string quiet = "quiet" + std::to_string(i), drawn = "drawn" + std::to_string(i);
    ASSERT_EQ(Shot(quiet, aims[i]).exitCode, 0);
    std::vector<std::string> options = aims[i];
    options.insert(options.end(), {"--pictures", out.File(drawn + "/pics")});
    ASSERT_EQ(Shot(drawn, options).exitCode, 0);
    EXPECT_EQ(out.Read(quiet + "/terrain.bin"), out.Read(drawn + "/terrain.bin")) << Args(aims[i]);
    EXPECT_EQ(out.Read(quiet + "/after.png"), out.Read(drawn + "/after.png")) << Args(aims[i]);
    const std::vector<std::string> a = Lines(out.Read(quiet + "/ticks.jsonl")),
                                   b = Lines(out.Read(drawn + "/ticks.jsonl"));
    // Asserted because the loop walks the first list and indexes the second with the same number.
    ASSERT_EQ(a.size(), b.size()) << Args(aims[i]);
    for (size_t t = 0; t < a.size(); ++t) {
      const JsonValue x = ReadJson(a[t]), y = ReadJson(b[t]);
      EXPECT_EQ(x["soldiers"].items.size(), y["soldiers"].items.size());
      for (size_t s = 0; s < x["soldiers"].items.size(); ++s) {
        for (size_t f = 0; f < x["soldiers"][s].members.size(); ++f) {
          EXPECT_EQ(x["soldiers"][s].members[f].second.integer, y["soldiers"][s].members[f].second.integer);
        }
      }
      for (size_t p = 0; p < x["projectiles"].items.size(); ++p) {
        const JsonValue &u = x["projectiles"][p], &v = y["projectiles"][p];
        const int64_t weapon = u["weapon"].integer;
        // A negative weapon number must not reach the catalogue, hence the test before indexing.
        // Beams are not counted as shells, so their age has to agree as well.
        const bool shell = weapon >= 0 && WeaponCatalogue[weapon].kind != WeaponKind::LongBeam &&
                           WeaponCatalogue[weapon].kind != WeaponKind::ShortBeam;
        for (size_t f = 0; f < u.members.size(); ++f) {
          const bool age = u.members[f].first == "age";
          if (!(age && shell)) {
            EXPECT_EQ(u.members[f].second.integer, v.members[f].second.integer) << t << " " << p;
          }
        }
      }
    }
  }
}

// Every picture is the fire tab's frame as the battle draws it, the camera
// following the shell from the second tick on.
TEST_F(MapShotPicturesTest, EveryPictureIsTheBattlesOwnFrame) {
  std::vector<std::string> options = kRocket;
  options.insert(options.end(), {"--pictures", out.File("pics")});
  ASSERT_EQ(Shot("shot", options).exitCode, 0);
  const size_t ticks = Lines(out.Read("shot/ticks.jsonl")).size();
  ASSERT_GE(ticks, 3u);
  InProcessBattle game(kTeamSize, kSeed);
  ASSERT_EQ(game.built, 1);
  BattleStateRecord& b = BattleState;
  Soldier& shooter = b.soldiers[0];
  // Sets by hand what the command's options set in the tool. It has to happen before
  // BeginFirstTurn, which copies the aim to the dials and places the camera behind the soldier.
  b.currentWeapon = Weapon::Rocket;
  b.ammo[Team::Red][Weapon::Rocket] = kUnlimitedRockets;
  shooter.aimHeading = shooter.facing = 34;
  shooter.aimElevation = 32;
  b.shotCharge = 480;
  game.BeginFirstTurn();
  RgbImage first = Picture(out.File("pics/tick0000.png"));
  // Drawn before FireShot, as picture 0 shows the charged turn with nothing in the air yet.
  EXPECT_EQ(Differences(first, game.FlightFrame()), 0) << "tick 0";
  FireShot();
  int followed = 0;
  for (size_t t = 1; t <= ticks; ++t) {
    RgbImage image = Picture(out.File("pics/" + TickName(t)));
    EXPECT_EQ(Differences(image, game.FlightFrame()), 0) << "tick " << t;
    // The camera is moved only after the frame has been compared, so a move shows in the next
    // picture: tick 1 is still seen from behind the soldier. Once nothing flies the camera stays
    // where it is.
    const int32_t lookX = Camera.lookX;
    if (AnyProjectileFlying()) FollowProjectiles(&Camera);
    followed += Camera.lookX != lookX;
  }
  // Without this check the test would also pass if neither side ever moved its camera.
  EXPECT_GT(followed, 0);
}

// While the shell flies the minimap marks it in yellow, ringed in black;
// once it is over nothing is marked.
TEST_F(MapShotPicturesTest, TheMinimapMarksTheShellWhileItFlies) {
  std::vector<std::string> options = kRocket;
  options.insert(options.end(), {"--pictures", out.File("pics")});
  ASSERT_EQ(Shot("shot", options).exitCode, 0);
  const std::vector<std::string> lines = Lines(out.Read("shot/ticks.jsonl"));
  // Five ticks or more keep ticks 1 to 3 clear of the last picture, where the shell must be gone.
  ASSERT_GE(lines.size(), 5u);
  for (size_t t = 1; t <= 3; ++t) {
    RgbImage image = Picture(out.File("pics/" + TickName(t)));
    // Tick t is described by line t - 1, since the picture of tick 0 has no line.
    const JsonValue tick = ReadJson(lines[t - 1]);
    const JsonValue& shell = tick["projectiles"][0];
    ASSERT_EQ(shell["active"].integer, 1) << t;
    // A projectile's position has eight more fraction bits than a soldier's, so it is shifted by
    // 16 where soldiers are shifted by 8 before the same minimap conversion.
    const int x = kMinimapLeft + MinimapCoordinate(static_cast<int32_t>(shell["x"].integer >> 16));
    const int y = kMinimapTop + MinimapCoordinate(static_cast<int32_t>(shell["y"].integer >> 16));
    EXPECT_TRUE(Shows(image, x, y, kYellow)) << t;
    EXPECT_TRUE(Shows(image, x - 1, y, 0)) << t;
  }
  // The picture before the shot and the last one, whose number equals the count of lines.
  for (size_t t : {size_t{0}, lines.size()}) {
    RgbImage image = Picture(out.File("pics/" + TickName(t)));
    int yellow = 0;
    for (int y = kMinimapTop; y < kFrameHeight; ++y) {
      for (int x = kMinimapLeft; x < kFrameWidth; ++x) yellow += Shows(image, x, y, kYellow);
    }
    EXPECT_EQ(yellow, 0) << "tick " << t;
  }
}

TEST_F(MapShotPicturesTest, APicturesFolderThatCannotBeMadeExitsOneAndNoneExitsTwo) {
  // A plain file stands where the parent folder would have to be, so the folder can't be created
  // whatever rights the test runs with.
  out.Write("file", "not a folder");
  std::vector<std::string> options = kRocket;
  options.insert(options.end(), {"--pictures", out.File("file/pics")});
  const ProcessResult blocked = Shot("shot", options);
  EXPECT_EQ(blocked.exitCode, 1) << blocked.output;
  EXPECT_NE(blocked.output.find("file/pics"), std::string::npos) << blocked.output;
  std::vector<std::string> missing = kRocket;
  // The option comes last with nothing after it, which makes this a usage error with exit code 2,
  // unlike the folder above that fails only when it is made.
  missing.push_back("--pictures");
  const ProcessResult none = Shot("shot2", missing);
  EXPECT_EQ(none.exitCode, 2) << none.output;
  EXPECT_NE(none.output.find("--pictures needs PICDIR"), std::string::npos) << none.output;
}

}  // namespace
