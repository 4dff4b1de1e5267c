/*
 * Turns command-line text into a battle that is ready to run, and the battle into files. Arguments
 * go through SplitInlineValues and ParseOptions into a BattleOptions, which SetUpBattle turns into
 * settings, seed, terrain and wind. Nearly all state is the game's own globals (GameSettings,
 * BattleState, Camera, PanelCache), so there is one battle at a time and a new set-up replaces the
 * last. OpenGame comes before anything that loads a map or draws, and CloseGame last. For a battle
 * picture, StartBattleFrame attaches the frame, AimOnFireTab and DrawFirePanel fill in the turn
 * and panel, and WriteBattleFrame saves it.
 */
#include "map_tool_common.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "battle/battle_state.h"
#include "battle/build_terrain.h"
#include "battle/team_setup.h"
#include "battle/weapon_catalogue.h"
#include "core/display.h"
#include "core/frame_clock.h"
#include "core/random.h"
#include "core/settings.h"
#include "platform/platform.h"
#include "resources/archive.h"
#include "resources/game_archives.h"
#include "resources/image.h"
#include "resources/pictures.h"
#include "shell/buffers.h"
#include "shell/startup.h"
#include "terrain/angle_tables.h"
#include "terrain/landscape_images.h"
#include "terrain/map_record.h"
#include "terrain/terrain_maps.h"
#include "view/camera.h"
#include "view/panel.h"
#include "view/panel_cache.h"
#include "view/renderer.h"

// The extern declaration in the included header gives this array external linkage; a const at
// namespace scope would otherwise be private to its source file.
const char kUsage[] =
    "usage: dravlens-map [--data DIR] list           one line a map: number, library entry, record,\n"
    "                                                sky, cells where a soldier may be placed\n"
    "       dravlens-map [--data DIR] build N OUTDIR  build map N into heights.png, colours.png,\n"
    "                                                minimap.png (4x) and terrain.bin (heights,\n"
    "                                                colours, water texture as a saved game holds them)\n"
    "       dravlens-map [--data DIR] random SEED OUTDIR\n"
    "                                                the map the map selection's random cell makes from\n"
    "                                                SEED (0 ... 4294967295): map.dat (the record),\n"
    "                                                preview.png (4x), and what build writes of it\n"
    "       dravlens-map [--data DIR] sheet OUTDIR    previews.png: every map's preview, 9 a row\n"
    "       dravlens-map [--data DIR] view N OUT.png [--look X Y] [--yaw A] [--eye-height E] [--back B]\n"
    "                                   [--horizon H] [--detail D] [--on-soldier K]\n"
    "       dravlens-map [--data DIR] view N OUT.png --soldiers [--team-size S] [--seed SEED] [--yaw A]\n"
    "                                   [--detail D]\n"
    "                                                the 3D view of map N (176 x 176) from the camera's start\n"
    "                                                values changed by the options; --on-soldier K frames soldier\n"
    "                                                K (0 ... 9) as the battle does (--yaw turns it first).\n"
    "                                                --soldiers: the battle screen (176 x 220) of the map built as\n"
    "                                                shot builds it, soldier 0's turn on the fire tab: every\n"
    "                                                soldier drawn, the panel under the view with their dots\n"
    "       dravlens-map [--data DIR] orbit N OUTDIR  yaw000.png ... yaw224.png: map N seen as a soldier\n"
    "                                                at its centre is, from 8 sides\n"
    "       dravlens-map [--data DIR] shot N OUTDIR --weapon W [--from K] [--heading H] [--elevation E]\n"
    "                                   [--power P | --charge C] [--wind ANGLE STRENGTH] [--team-size S]\n"
    "                                   [--seed SEED] [--pictures PICDIR]\n"
    "                                                one shot on map N, S soldiers a team (1 ... 5, default 1)\n"
    "                                                placed from SEED (default 1): soldier K (default 0, below\n"
    "                                                2 S) fires weapon W (0 ... 14) at heading H (0 ... 255) and\n"
    "                                                elevation E (0 ... 50), default its own, with power P\n"
    "                                                (0 ... 59, default 30) or charge C (0 ... 944); the IR\n"
    "                                                Locker (13) locks on to the soldier its heading points at\n"
    "                                                and aims itself. No wind without --wind (ANGLE 0 ... 255,\n"
    "                                                STRENGTH 4 ... 18). Ticks until it is over and writes\n"
    "                                                before.json, ticks.jsonl, after.json, terrain.bin and\n"
    "                                                after.png (the shooter's view); prints each soldier's health.\n"
    "                                                --pictures: the battle screen of the fire tab following the\n"
    "                                                shot, tick0000.png (the frame it goes off in) and one a tick\n"
    "       dravlens-map [--data DIR] think N OUTDIR [--level L] [--team-size S] [--seed SEED]\n"
    "                                   [--wind ANGLE STRENGTH] [--ammo W=COUNT,...]\n"
    "                                                the computer's Blue plans its shot at level L (0 ... 2,\n"
    "                                                default 2) on map N built as shot builds it, holding the\n"
    "                                                weapons listed (W 0 ... 14, COUNT 0 ... 9999; the Rocket always\n"
    "                                                9999): before.json and plan.json (weapon, aim, power, score,\n"
    "                                                trials, milliseconds); prints the plan\n"
    "       dravlens-map [--data DIR] export N OUTDIR\n"
    "                                                map N as heights.png (greys: 0 the sea, 255 the\n"
    "                                                highest) and materials.png (white, red, green, blue,\n"
    "                                                yellow: materials 0 ... 4), each cell 4 x 4 pixels, map.txt\n"
    "                                                (sky, water tile, tiles) and preview.png\n"
    "       dravlens-map [--data DIR] import HEIGHTS.png OUTDIR [--materials PICTURE.png]\n"
    "                                   [--settings MAP.txt | --theme NAME[,NAME...]] [--sky K]\n"
    "                                   [--water LEVEL] [--water-tile T]\n"
    "                                                a map from a grey height picture of any size (16 x 16 or\n"
    "                                                more; colours by their luminance), shrunk by area average\n"
    "                                                or enlarged bilinearly to 64 x 64; greys up to LEVEL\n"
    "                                                (default 0) are sea. Materials from PICTURE.png in\n"
    "                                                export's colours, else in bands by height. Tiles, sky and\n"
    "                                                water tile from MAP.txt or the themes (temperate, desert,\n"
    "                                                volcanic, arctic, highland, autumn, tropical, swamp; default\n"
    "                                                temperate). Checked for room for ten soldiers; writes\n"
    "                                                map.dat and preview.png\n"
    "       dravlens-map pack OUTDIR... USERPACK.idx\n"
    "                                                the imports' map.dat files as entry maplib6.dat of the pack\n"
    "                                                (made, or replacing its maplib6 ... maplib10 and keeping its\n"
    "                                                other entries); the game shows them after its own maps from\n"
    "                                                HOME/Graph/dravlen.idx\n"
    "DIR is the folder that holds Graph/ (default: as the game finds it).\n"
    "--home HOME (before the command, like --data) is the user folder a player's pack is read from\n"
    "(default: as the game finds it).\n"
    "An option's value may also follow it after '=' (--data=DIR, --level=1).\n";

int Usage(const char* why) {
  std::fprintf(stderr, "dravlens-map: %s\nTry 'dravlens-map --help'.\n", why);
  return 2;
}

// Cuts at the first '=' only, so "--ammo=3=10" becomes "--ammo" and "3=10", and the value keeps
// its own '='. A bare "3=10" has no leading "--" and passes through whole. "--data=" yields an
// empty value rather than none.
std::vector<std::string> SplitInlineValues(const std::vector<std::string>& args) {
  std::vector<std::string> split;
  for (const std::string& arg : args) {
    const size_t equals = arg.find('=');
    if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
      split.push_back(arg.substr(0, equals));
      split.push_back(arg.substr(equals + 1));
    } else {
      split.push_back(arg);
    }
  }
  return split;
}

int Failure(const std::string& why) {
  std::fprintf(stderr, "dravlens-map: %s\n", why.c_str());
  return 1;
}

// The steps build on each other: archives first, then buffers, then the catalogue that loads into
// them. The early returns undo nothing, so releasing is left to the caller through CloseGame.
bool OpenGame(const std::string& dataDir, const std::string& homeDir) {
  std::string folder = dataDir.empty() ? PlatformDataFolder() : dataDir;
  // GraphFolder is a global, set before the archives are opened so that the failure message below
  // can name the folder that was really used.
  GraphFolder = GraphFolderOf(WithSlash(folder));
  OpenGameArchives(GraphFolder, GraphFolderOf(homeDir.empty() ? PlatformUserLookupPath("") : WithSlash(homeDir)));
  if (const std::string problem = GameArchivesProblem(); !problem.empty()) {
    std::fprintf(stderr, "dravlens-map: the game's data in %s is missing or damaged: %s\n", GraphFolder.c_str(),
                 problem.c_str());
    return false;
  }
  // Cleared first so that the test after the two reserving steps reports a shortage from this
  // opening, not one left by an earlier one.
  LowMemory = 0;
  ReserveBuffers();
  BuildWeaponCatalogue();  // after the buffers: it loads into the blast sheets
  if (LowMemory) {
    Failure("not enough memory");
    return false;
  }
  BuildAngleTables();
  BuildReciprocalTable();
  SetDefaultSettings();
  // The index is the team size less one, as in SetUpBattle, so 4 means five soldiers in each of
  // two teams. It follows SetDefaultSettings so that the defaults cannot replace it.
  GameSettings.teamSizeIndex = 4;  // ten soldiers: the most a map must hold
  // A fixed seed makes runs repeatable for commands that never choose one; SetUpBattle seeds again
  // for those that do.
  SeedRandom(1);
  return true;
}

// Releases in the reverse of OpenGame's order: the catalogue goes before the buffers it was loaded
// into, and the archives go last.
void CloseGame() {
  ReleaseWeaponCatalogue();
  ReleaseTileImages();
  ReleaseBuffers();
  ResetArchives();
}

// Leaves *value untouched on failure. The range must lie within int32_t, because the result is
// narrowed after the check.
bool ParseNumber(const std::string& text, long lowest, long highest, int32_t* value) {
  char* end = nullptr;
  const long n = std::strtol(text.c_str(), &end, 10);
  // *end catches trailing text: "12x" stops at the 'x' and is refused. The empty string needs its
  // own test, since strtol reads it as 0 with *end already zero, which would pass any range that
  // includes 0.
  if (text.empty() || *end || n < lowest || n > highest) return false;
  *value = static_cast<int32_t>(n);
  return true;
}

namespace {
constexpr int32_t kWeakestWind = 4;  // NewWind's range
constexpr int32_t kStrongestWind = 18;

// "--wind needs ANGLE 0 ... 255 and STRENGTH 4 ... 18", "--pictures needs PICDIR"
std::string Needs(const Option& option) {
  // A flag never gets here: with no values to take, neither of ParseOptions' two checks on values
  // can fail.
  std::string text = std::string(option.name) + " needs";
  for (size_t v = 0; v < option.values.size(); ++v) {
    const OptionValue& value = option.values[v];
    text += std::string(v ? " and " : " ") + value.label;
    if (!value.word) text += " " + std::to_string(value.lowest) + " ... " + std::to_string(value.highest);
  }
  return text;
}

// Stores `text` as the value; false when it is not a number in range.
bool Store(const OptionValue& value, const std::string& text) {
  // A word is accepted whatever it says, and `value` is not looked at, so an option that sets
  // `word` may leave `value` null.
  if (value.word) {
    *value.word = text;
    return true;
  }
  // Parsed into a local first, so a refused number leaves the optional as it was, either unset or
  // holding an earlier value.
  int32_t number = 0;
  if (!ParseNumber(text, value.lowest, value.highest, &number)) return false;
  *value.value = number;
  return true;
}
}  // namespace

// Options are stored as they are read, so an error further on leaves the earlier ones already
// written. Callers must check the returned text before using any of them.
std::string ParseOptions(const std::vector<std::string>& args, size_t first, const std::vector<Option>& options) {
  for (size_t i = first; i < args.size();) {
    const Option* option = nullptr;
    for (const Option& o : options) option = args[i] == o.name ? &o : option;
    if (!option) return "unknown option " + args[i];
    // i plus the count is the index of the last value needed. For "--wind 64" at the end of two
    // arguments, 0 + 2 >= 2 reports the missing STRENGTH; with a third argument 2 >= 3 is false
    // and reading goes on.
    if (i + option->values.size() >= args.size()) return Needs(*option);
    for (const OptionValue& value : option->values) {
      // The next argument is taken as the value even if it looks like an option: "--team-size
      // --seed" fails as a number, while a word option would store "--seed" itself.
      if (!Store(value, args[++i])) return Needs(*option);
    }
    if (option->given) *option->given = true;
    // The value loop leaves i on the option's last value, or on the name itself for a flag, so one
    // more step reaches the next option.
    ++i;
  }
  return {};
}

// The table holds pointers into *o, so `o` must stay in place until ParseOptions is done. Without
// `wind`, "--wind" is rejected as an unknown option.
std::vector<Option> BattleOptionTable(BattleOptions* o, bool wind) {
  std::vector<Option> options = {
      {"--team-size", {{"S", &o->teamSize, 1, kMaxTeamSize}}},
      {"--seed", {{"SEED", &o->seed, 0, 0x7FFFFFFF}}},
  };
  if (wind) {
    // Both values belong to one option, so parsing succeeds only with the pair complete.
    // SetUpBattle relies on this when it reads the strength after testing only the angle.
    options.push_back({"--wind",
                       {{"ANGLE", &o->windAngle, 0, kAngleSteps - 1},
                        {"STRENGTH", &o->windStrength, kWeakestWind, kStrongestWind}}});
  }
  return options;
}

void SetUpBattle(const MapRecord& map, int32_t n, const BattleOptions& o) {
  // Size 1 becomes index 0 and size 5 becomes index 4.
  GameSettings.teamSizeIndex = o.teamSize.value_or(1) - 1;
  // Tests whether an angle was given, not its value, so an angle of 0 still turns the wind on.
  GameSettings.windOn = o.windAngle ? 1 : 0;
  SetBattleDefaults();
  // Seeded directly before the terrain is built, so the same map, team size and seed place the
  // soldiers alike. A random draw slipped in between would shift every placement.
  SeedRandom(static_cast<uint32_t>(o.seed.value_or(1)));
  BuildTerrainFromRecord(map, n, PanelCache);
  if (o.windAngle) SetWind(*o.windAngle, *o.windStrength);
}

// On success *exitCode is not written. *n may already hold the parsed number when 0 is returned,
// so it means nothing unless the call succeeded.
int LoadMap(const char* number, int32_t* n, MapRecord* map, int* exitCode) {
  if (!ParseNumber(number, 0, 0x7FFFFFFF, n)) {
    *exitCode = Usage("N must be a map number");
    return 0;
  }
  const int32_t total = CountLibraryMaps();
  // Maps count from 0, so a library of 45 ends at map 44 and 45 itself is refused.
  if (*n >= total) {
    *exitCode = Failure("no map " + std::string(number) + " (the library holds " + std::to_string(total) + ")");
    return 0;
  }
  if (!LoadMapRecord(*n, map)) {
    *exitCode = Failure("map " + std::string(number) + " cannot be read");
    return 0;
  }
  return 1;
}

// An empty folder would become "/", the root, which is why OpenGame tests homeDir for being empty
// before calling this.
std::string WithSlash(const std::string& folder) {
  return !folder.empty() && folder.back() == '/' ? folder : folder + "/";
}

bool SetUpBattleWritingInto(const char* number, const std::string& outDir, const BattleOptions& battle, int32_t* n,
                            int* exitCode) {
  // Being static, the record is shared by all calls, and each load overwrites the one before.
  static MapRecord map;  // too big for the stack
  if (!LoadMap(number, n, &map, exitCode)) return false;
  // Made only once the map has loaded, so a bad number leaves no stray folder, and before the
  // battle is built, so an impossible folder fails early.
  if (!MakeFolder(outDir)) {
    *exitCode = Failure("cannot make " + outDir);
    return false;
  }
  SetUpBattle(map, *n, battle);
  return true;
}

bool MakeFolder(const std::string& path) {
  std::error_code error;
  // The result is ignored because it is false for a folder that already exists; the is_directory
  // test decides instead. The error_code forms report trouble without throwing, and a plain file
  // at `path` gives false.
  std::filesystem::create_directories(path, error);
  return std::filesystem::is_directory(path, error);
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  return PlatformWriteWholeFile(path.c_str(), bytes.data(), bytes.size());
}

bool WriteText(const std::string& path, const std::string& text) { return PlatformWriteWholeFile(path.c_str(), text.data(), text.size()); }

// RenderView takes no target and draws into the Camera's picture, so `pixels` has to be that same
// buffer or the PNG shows something else. Resetting first keeps earlier views from affecting this
// one.
int WriteView(uint16_t* pixels, const std::string& path) {
  ResetRenderer();
  RenderView();
  return WritePng565(path.c_str(), pixels, kViewSize, kViewSize, 1);
}

// DrawFirePanel depends on this: with equal widths the view fills whole rows, so the panel starts
// straight after it. At 176 wide the view is 176 x 176 = 30976 pixels, and row 176 begins at pixel
// 30976.
static_assert(kFrameWidth == kViewSize && kFrameHeight == kViewSize + kPanelHeight,
              "the battle screen is the view over the panel");

// `frame` must hold the whole screen, panel rows included, and live as long as the Camera draws
// into it.
void StartBattleFrame(uint16_t* frame) {
  LoadStartupPictures();
  LoadSpriteSets();
  // Puts every start value back, so a caller that moves or turns the Camera must do so after this
  // call.
  SetCameraStartValues(&Camera, frame, DepthBuffer);
  ResetRenderer();
}

// k is not checked, so it must be the index of a soldier in the battle already set up.
void AimOnFireTab(int32_t k) {
  BattleStateRecord& b = BattleState;
  const Soldier& s = b.soldiers[k];
  b.currentSoldier = k;
  b.currentTeam = s.team;
  b.phase = BattlePhase::FireTab;
  b.shotInFlight = 0;
  b.turnOver = 0;
  // The dials get copies of the soldier's aim. If the aim changes later, they keep the old numbers
  // until they are set again.
  b.shownHeading = s.aimHeading;
  b.shownElevation = s.aimElevation;
  GameSettings.followProjectiles = 1;
}

void DrawFirePanel(uint16_t* frame) {
  DrawPanel(static_cast<int32_t>(BattlePhase::FireTab));
  // The offset counts pixels, because `frame` points to uint16_t, while memcpy's size counts
  // bytes, hence the sizeof. PanelCache also received the minimap in SetUpBattle, so a caller that
  // wants the minimap must take it before a panel is drawn.
  std::memcpy(frame + kViewPixels, PanelCache, kPanelWidth * kPanelHeight * sizeof(uint16_t));
}

// Draws nothing itself, unlike WriteView: the view and the panel must both be in `frame` by now,
// from RenderView and DrawFirePanel.
int WriteBattleFrame(const uint16_t* frame, const std::string& path) {
  return WritePng565(path.c_str(), frame, kFrameWidth, kFrameHeight, 1);
}
