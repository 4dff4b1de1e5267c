// dravlens-map: looks at the maps of the library the way the game builds
// them, for people who make maps, fires test shots on them (map_shot) and
// lets the computer plan its shot on them (map_think).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "battle/build_terrain.h"
#include "battle/soldier_placement.h"
#include "core/display.h"
#include "core/settings.h"
#include "core/version.h"
#include "map_random.h"
#include "map_shot.h"
#include "map_think.h"
#include "map_own.h"
#include "map_tool_common.h"
#include "platform/platform.h"
#include "terrain/angle_tables.h"
#include "terrain/build_landscape.h"
#include "terrain/heights.h"
#include "terrain/map_record.h"
#include "terrain/minimap.h"
#include "terrain/terrain_file.h"
#include "terrain/terrain_maps.h"
#include "view/billboards.h"
#include "view/camera.h"
#include "view/panel.h"
#include "view/panel_cache.h"
#include "view/renderer.h"

namespace {

constexpr int kDrawArea = 490 * 490;  // cells a soldier's place is drawn from
constexpr int kSheetColumns = 9;      // a page of the map selection
constexpr int kSheetGap = 4;
constexpr int kPreviewSize = 64;
constexpr int kOrbitViews = 8;
constexpr int32_t kMapCentre = kMapSize * kWorldUnitsPerCell / 2;

// The library entry (1 ... 10) and record within it of map n.
void WhereIs(int32_t n, int* entry, int32_t* record) {
  // MapLibraryIndex[k] is the first map number after entry k. With bounds 0, 10, 25 map 12 passes
  // the 10, stops at the 25 and comes out as entry 2, record 12 - 10 = 2.
  int k = 1;
  while (k < kLibraryEntryCount && MapLibraryIndex[k] <= n) ++k;
  *entry = k;
  *record = n - MapLibraryIndex[k - 1];
}

// One line a map on stdout. An unreadable record gets a line of its own and the listing goes on,
// so the status is 0 even then.
int List() {
  int32_t total = CountLibraryMaps();
  for (int32_t n = 0; n < total; ++n) {
    int entry = 0;
    int32_t record = 0;
    WhereIs(n, &entry, &record);
    static MapRecord map;
    if (!LoadMapRecord(n, &map)) {
      std::printf("%d maplib%d.dat record %d unreadable\n", n, entry, record);
      continue;
    }
    // Only the heights are worked out here, no colours or panel. Interpolation has to come first:
    // the calls after it take no record and work on what it left in shared state.
    InterpolateHeights(map);
    for (int pass = 0; pass < 3; ++pass) SmoothHeights();
    int32_t cells = CountPlaceableCells();
    // The share is of the cells a soldier's place can be drawn from, not of the whole map: 120050
    // placeable cells of 240100 print as 50.0%.
    std::printf("%d maplib%d.dat record %d sky %d placeable %d cells (%.1f%%)\n", n, entry, record, map.skyId, cells,
                100.0 * cells / kDrawArea);
  }
  return 0;
}

}  // namespace

// Works through shared state: the terrain build leaves its results in HeightMap, ColourMap,
// PanelCache and BattleState, and everything below reads them from there. It therefore has to run
// before any picture is put together, and a second build overwrites the first.
int BuildInto(const MapRecord& map, int32_t n, const std::string& outDir, const std::string& name) {
  PlacementResult placed = BuildTerrainFromRecord(map, n, PanelCache);

  std::vector<uint16_t> grey(kMapCells);
  for (int i = 0; i < kMapCells; ++i) {
    int h = HeightMap[i];
    // A grey in RGB565 keeps the top 5, 6 and 5 bits of the height for red, green and blue: 200
    // gives 25, 50 and 25, packed as 0xCE59. Heights 200 to 203 all give that same word, so the
    // picture is coarser than the height map.
    grey[i] = static_cast<uint16_t>((h >> 3) << 11 | (h >> 2) << 5 | h >> 3);
  }
  std::vector<uint16_t> minimap(kMinimapSize * kMinimapSize);
  for (int r = 0; r < kMinimapSize; ++r) {
    // The minimap is a square cut out of the panel picture, from its top row and column
    // kMinimapColumn on. The source steps by the panel's width a row, the copy by its own.
    for (int u = 0; u < kMinimapSize; ++u) minimap[u + kMinimapSize * r] = PanelCache[kMinimapColumn + u + kPanelWidth * r];
  }
  const std::string dir = WithSlash(outDir);
  // Writing stops at the first file that fails; those already written stay in the folder.
  if (!WritePng565((dir + "heights.png").c_str(), grey.data(), kMapSize, kMapSize, 1) ||
      !WritePng565((dir + "colours.png").c_str(), ColourMap, kMapSize, kMapSize, 1) ||
      !WritePng565((dir + "minimap.png").c_str(), minimap.data(), kMinimapSize, kMinimapSize, 4) ||
      !WriteBytes(dir + "terrain.bin", TerrainFileBytes())) {
    return Failure("cannot write into " + outDir);
  }
  std::printf("%s: sky %d, water tile %d; %d soldiers placed %s in %d draws (most for one: %d)\n", name.c_str(), map.skyId,
              map.waterTileId, BattleState.soldierCount, placed.strict ? "under the strict rule" : "under a relaxed rule",
              placed.draws, placed.mostDraws);
  return 0;
}

namespace {

int Build(const char* number, const std::string& outDir) {
  char* end = nullptr;
  long n = std::strtol(number, &end, 10);
  // An empty string has to be caught by itself, since strtol then leaves `end` on the terminator
  // just as after a good number. The upper bound keeps the casts to int32_t below from cutting off
  // a larger long.
  if (!*number || *end || n < 0 || n > 0x7FFFFFFF) return Usage("N must be a map number");
  int32_t total = CountLibraryMaps();
  if (n >= total) return Failure("no map " + std::string(number) + " (the library holds " + std::to_string(total) + ")");
  // The folder is made only once the number is known to be in the library, so a mistyped number
  // leaves no empty folder behind.
  if (!MakeFolder(outDir)) return Failure("cannot make " + outDir);
  static MapRecord map;
  if (!LoadMapRecord(static_cast<int32_t>(n), &map)) return Failure("map " + std::string(number) + " cannot be read");
  return BuildInto(map, static_cast<int32_t>(n), outDir, "map " + std::string(number));
}

// Pastes the thumbnails stored in the records into one picture, in map order, without building any
// terrain.
int Sheet(const std::string& outDir) {
  int32_t total = CountLibraryMaps();
  if (total == 0) return Failure("the library holds no maps");
  if (!MakeFolder(outDir)) return Failure("cannot make " + outDir);
  const int columns = total < kSheetColumns ? total : kSheetColumns;
  // Rounded up, so a last row that is only partly filled still counts: 20 maps give (20 + 8) / 9 =
  // 3 rows. With a gap on every side the sheet is then 4 + 9 * 68 = 616 wide and 4 + 3 * 68 = 208
  // high before it is written at double size.
  const int rows = (total + kSheetColumns - 1) / kSheetColumns;
  const int width = kSheetGap + columns * (kPreviewSize + kSheetGap);
  const int height = kSheetGap + rows * (kPreviewSize + kSheetGap);
  std::vector<uint16_t> sheet(static_cast<size_t>(width) * height, 0x2104);
  static MapRecord map;
  for (int32_t n = 0; n < total; ++n) {
    // A record that cannot be read leaves its cell in the background colour, and the maps after it
    // keep their places, so a cell's position still tells the map number.
    if (!LoadMapRecord(n, &map)) continue;
    // Map 20 goes to column 2 of row 2, its top left corner at 140, 140.
    const int left = kSheetGap + (n % kSheetColumns) * (kPreviewSize + kSheetGap);
    const int top = kSheetGap + (n / kSheetColumns) * (kPreviewSize + kSheetGap);
    for (int y = 0; y < kPreviewSize; ++y) {
      std::memcpy(&sheet[static_cast<size_t>(top + y) * width + left], &map.preview[kPreviewSize * y],
                  kPreviewSize * sizeof(uint16_t));
    }
  }
  const std::string dir = WithSlash(outDir);
  if (!WritePng565((dir + "previews.png").c_str(), sheet.data(), width, height, 2)) {
    return Failure("cannot write " + dir + "previews.png");
  }
  std::printf("%d maps\n", total);
  return 0;
}

// The options of `view`; each changes the camera only when given. With
// --soldiers the map is built as a battle with its soldiers drawn.
struct ViewOptions {
  // Optional rather than zero by default, because 0 is a value the user may well give, as for
  // --yaw or --horizon.
  std::optional<int32_t> lookX, lookY, yaw, eyeHeight, back, horizon, detail, soldier;
  bool soldiers = false;
  BattleOptions battle;
};

// Empty when the options after `view N OUT.png` make sense, else what is wrong.
std::string ParseViewOptions(const std::vector<std::string>& args, size_t first, ViewOptions* o) {
  // The game's own ranges, and room for a look-at point a map's width off it.
  const long kLookRange = 2L * kMapSize * kWorldUnitsPerCell;
  // The entries point into *o, so ParseOptions stores the values straight into it. The 0 ... 9 of
  // --on-soldier is only an outer limit; View checks the number against the soldiers really placed
  // once the map is built.
  std::vector<Option> options = {
      {"--look",
       {{"X", &o->lookX, -kLookRange / 2, kLookRange - 1}, {"Y", &o->lookY, -kLookRange / 2, kLookRange - 1}}},
      {"--yaw", {{"A", &o->yaw, 0, 255}}},
      {"--eye-height", {{"E", &o->eyeHeight, 0, 65535}}},
      {"--back", {{"B", &o->back, 0, 32767}}},
      {"--horizon", {{"H", &o->horizon, -200, 50}}},
      {"--detail", {{"D", &o->detail, 5, 70}}},
      {"--on-soldier", {{"K", &o->soldier, 0, 9}}},
      {"--soldiers", {}, &o->soldiers},
  };
  const std::vector<Option> battle = BattleOptionTable(&o->battle, false);
  options.insert(options.end(), battle.begin(), battle.end());
  const std::string wrong = ParseOptions(args, first, options);
  if (!wrong.empty()) return wrong;
  // Testing lookX is enough: --look takes X and Y together, so lookY is not given without it.
  if (o->soldier && (o->lookX || o->eyeHeight || o->back || o->horizon)) {
    return "--on-soldier places the camera itself; with it only --yaw and --detail apply";
  }
  if (o->soldiers && (o->soldier || o->lookX || o->eyeHeight || o->back || o->horizon)) {
    return "--soldiers frames soldier 0 as the battle does; with it only --yaw, --detail, --team-size and --seed "
           "apply";
  }
  // Only SoldiersView passes the battle options on. Without this check the other views would
  // ignore them silently.
  if (!o->soldiers && (o->battle.teamSize || o->battle.seed)) return "--team-size and --seed go with --soldiers";
  return {};
}

// The camera as `view` drew it, in one line.
void PrintCamera(int32_t n) {
  // Reads the shared camera and settings, so it has to be called after drawing and before anything
  // else moves the camera.
  std::printf("map %d: look %d %d, yaw %d, eye height %d, back %d, horizon %d, detail %d\n", n, Camera.lookX,
              Camera.lookY, Camera.yaw, Camera.eyeHeight, Camera.backDistance, Camera.horizon, GameSettings.detail);
}

// The battle screen of map n's first turn on the fire tab: the map built as a
// battle, soldier 0 (turned to --yaw) framed as the battle frames it, the view
// with every soldier and the turn arrow over soldier 0, the panel under it and
// the soldiers' dots on its minimap; 176 x 220.
int SoldiersView(int32_t n, const MapRecord& map, const std::string& outPath, const ViewOptions& options) {
  static uint16_t frame[kFramePixels];
  // Fills the soldier slots, so the turn to --yaw below has to come after it or be lost.
  SetUpBattle(map, n, options.battle);
  Soldier& first = BattleState.soldiers[0];
  // The body is turned along with the aim because this view draws the soldiers; View sets the aim
  // alone, as it draws none.
  if (options.yaw) first.aimHeading = first.facing = *options.yaw;
  if (options.detail) GameSettings.detail = *options.detail;
  StartBattleFrame(frame);
  AimOnFireTab(0);
  PlaceCameraOnSoldier(&Camera, 0);
  FrameSoldier(0);
  // The same order as a frame of `shot --pictures`: panel, then view. No battle tick runs here, so
  // the soldiers are drawn by the loop below, after the landscape they stand on, and the dots
  // last, over the panel's minimap.
  DrawFirePanel(frame);
  RenderView();
  for (int32_t s = 0; s < kSoldierSlots; ++s) DrawSoldier(Camera, s);
  DrawMinimapSoldiers(Camera, 0);
  if (!WriteBattleFrame(frame, outPath)) return Failure("cannot write " + outPath);
  PrintCamera(n);
  return 0;
}

// Draws one picture in one of three ways: the battle screen with --soldiers, the view from behind
// a placed soldier with --on-soldier, or a free camera whose start values the options replace one
// by one.
int View(const char* number, const std::string& outPath, const ViewOptions& options) {
  static MapRecord map;
  int32_t n = 0;
  int exitCode = 0;
  if (!LoadMap(number, &n, &map, &exitCode)) return exitCode;
  if (options.soldiers) return SoldiersView(n, map, outPath, options);
  if (options.soldier) {
    // A soldier to stand behind exists only after the full build, which places them. The free
    // camera needs just the landscape.
    BuildTerrainFromRecord(map, n, PanelCache);
  } else {
    BuildLandscape(map, PanelCache);
  }
  static uint16_t pixels[kViewPixels];
  // Sets every camera value to its start and ties the camera to the picture, so it has to come
  // before the options below, which it would otherwise undo.
  SetCameraStartValues(&Camera, pixels, DepthBuffer);
  if (options.soldier) {
    const int32_t k = *options.soldier;
    if (k >= BattleState.soldierCount) {
      return Failure("map " + std::string(number) + " has no soldier " + std::to_string(k));
    }
    // Set before the camera is placed, since the camera takes its direction from the soldier's
    // aim.
    if (options.yaw) BattleState.soldiers[k].aimHeading = *options.yaw;
    PlaceCameraOnSoldier(&Camera, k);
    FrameSoldier(k);
  } else {
    if (options.lookX) Camera.lookX = *options.lookX;
    if (options.lookY) Camera.lookY = *options.lookY;
    if (options.yaw) Camera.yaw = *options.yaw;
    if (options.eyeHeight) Camera.eyeHeight = *options.eyeHeight;
    if (options.back) Camera.backDistance = *options.back;
    if (options.horizon) Camera.horizon = *options.horizon;
  }
  // The detail belongs to the settings and not to the camera, so it applies to both cases above;
  // it must be set before WriteView draws.
  if (options.detail) GameSettings.detail = *options.detail;
  if (!WriteView(pixels, outPath)) return Failure("cannot write " + outPath);
  PrintCamera(n);
  return 0;
}

// A soldier standing at the map's centre, framed as the battle frames it,
// turned to eight headings: the eye circles the centre 24000 world units out.
int Orbit(const char* number, const std::string& outDir) {
  static MapRecord map;
  int32_t n = 0;
  int exitCode = 0;
  if (!LoadMap(number, &n, &map, &exitCode)) return exitCode;
  if (!MakeFolder(outDir)) return Failure("cannot make " + outDir);
  BuildLandscape(map, PanelCache);
  // No battle is set up for this command. Slot 0 is cleared and used as a mark for the camera to
  // follow, and its height is taken from the built landscape so that it stands on the ground.
  Soldier& centre = BattleState.soldiers[0];
  centre = {};
  centre.x = centre.y = kMapCentre;
  centre.z = HeightMap[CellIndex(kMapCentre, kMapCentre)];
  static uint16_t pixels[kViewPixels];
  const std::string dir = WithSlash(outDir);
  for (int i = 0; i < kOrbitViews; ++i) {
    // Even steps around the circle: with 256 angle steps the headings are 0, 32, 64 and on to 224.
    // The heading also names the file, padded to three digits so that the names sort in turning
    // order.
    centre.aimHeading = kAngleSteps / kOrbitViews * i;
    // Reset for each view, so that nothing the framing changed for one heading carries over to the
    // next.
    SetCameraStartValues(&Camera, pixels, DepthBuffer);
    PlaceCameraOnSoldier(&Camera, 0);
    FrameSoldier(0);
    char name[16];
    std::snprintf(name, sizeof name, "yaw%03d.png", centre.aimHeading);
    if (!WriteView(pixels, dir + name)) return Failure("cannot write " + dir + name);
  }
  std::printf("map %d: %d views around its centre\n", n, kOrbitViews);
  return 0;
}

// --help and --version alone on the line answer on stdout; true when one did.
bool AnswerHelpOrVersion(const std::vector<std::string>& args) {
  // With anything else on the line these words get no answer here and go through the normal
  // parsing, where `--help list` ends as an unknown command.
  if (args.size() != 1) return false;
  if (args[0] == "--help" || args[0] == "-h") {
    std::fputs(kUsage, stdout);
  } else if (args[0] == "--version" || args[0] == "-V") {
    std::printf("%s\n", VersionLine("dravlens-map").c_str());
  } else {
    return false;
  }
  return true;
}

}  // namespace

// Everything that can be wrong on the command line is checked before the game is opened, so usage
// errors need no game data. From OpenGame on each path goes through CloseGame.
int main(int argc, char** argv) {
  std::vector<std::string> args = SplitInlineValues(std::vector<std::string>(argv + 1, argv + argc));
  if (AnswerHelpOrVersion(args)) return 0;
  std::string dataDir, homeDir;
  // The folders are accepted only ahead of the command, in either order; given twice, the last one
  // counts. Each pair is removed, so the command ends up as args[0].
  while (!args.empty() && (args[0] == "--data" || args[0] == "--home")) {
    // An empty folder is refused because an empty string is how OpenGame is told that none was
    // given.
    if (args.size() < 2 || args[1].empty()) return Usage((args[0] + " needs a folder").c_str());
    (args[0] == "--data" ? dataDir : homeDir) = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.empty()) return Usage("missing command");
  // Refers into `args`, which must not be changed from here on.
  const std::string& command = args[0];
  // The counts include the command itself, so `build N OUTDIR` is 3. Commands that take options
  // set only a lower limit. An unknown command passes all of these and is refused further down.
  if (command == "list" && args.size() != 1) return Usage("list takes no arguments");
  if (command == "build" && args.size() != 3) return Usage("build takes N OUTDIR");
  if (command == "sheet" && args.size() != 2) return Usage("sheet takes OUTDIR");
  if (command == "view" && args.size() < 3) return Usage("view takes N OUT.png and options");
  if (command == "orbit" && args.size() != 3) return Usage("orbit takes N OUTDIR");
  if (command == "shot" && args.size() < 3) return Usage("shot takes N OUTDIR --weapon W and options");
  if (command == "think" && args.size() < 3) return Usage("think takes N OUTDIR and options");
  if (command == "random" && args.size() != 3) return Usage("random takes SEED OUTDIR");
  if (command == "export" && args.size() != 3) return Usage("export takes N OUTDIR");
  if (command == "import" && args.size() < 3) return Usage("import takes HEIGHTS.png OUTDIR and options");
  // The index comes last and is known by its ending, so a forgotten one is reported instead of the
  // last folder being taken for it.
  if (command == "pack" && (args.size() < 3 || !args.back().ends_with(".idx"))) {
    return Usage("pack takes OUTDIR... and the pack's index USERPACK.idx");
  }
  // The player's pack is made from imported records alone: no game data needed.
  if (command == "pack") return PackMaps(std::vector<std::string>(args.begin() + 1, args.end() - 1), args.back());
  // At most one of these is filled, by the parser of the command given. Options start at args[3],
  // after the command and its two fixed arguments.
  ViewOptions viewOptions;
  ShotOptions shotOptions;
  ThinkOptions thinkOptions;
  ImportOptions importOptions;
  const std::string wrong = command == "view"     ? ParseViewOptions(args, 3, &viewOptions)
                            : command == "shot"   ? ParseShotOptions(args, 3, &shotOptions)
                            : command == "think"  ? ParseThinkOptions(args, 3, &thinkOptions)
                            : command == "import" ? ParseImportOptions(args, 3, &importOptions)
                                                  : std::string();
  if (!wrong.empty()) return Usage(wrong.c_str());
  // The dispatch below ends in Orbit for whatever it does not name, so this list is what keeps a
  // mistyped command from running as orbit. A new command has to be added in both places.
  if (command != "list" && command != "build" && command != "sheet" && command != "view" && command != "orbit" &&
      command != "shot" && command != "think" && command != "export" && command != "import" &&
      command != "random") {
    return Usage(("unknown command " + command).c_str());
  }
  // Closed even when opening failed.
  if (!OpenGame(dataDir, homeDir)) {
    CloseGame();
    return 1;
  }
  // The status is kept rather than returned at once, so that the game is closed after a failed
  // command too.
  int result = command == "list"    ? List()
               : command == "build" ? Build(args[1].c_str(), args[2])
               : command == "sheet" ? Sheet(args[1])
               : command == "view"  ? View(args[1].c_str(), args[2], viewOptions)
               : command == "shot"  ? Shot(args[1].c_str(), args[2], shotOptions)
               : command == "think"  ? Think(args[1].c_str(), args[2], thinkOptions)
               : command == "export" ? ExportMap(args[1].c_str(), args[2])
               : command == "import" ? ImportMap(args[1], args[2], importOptions)
               : command == "random" ? RandomMap(args[1], args[2])
                                     : Orbit(args[1].c_str(), args[2]);
  CloseGame();
  return result;
}
