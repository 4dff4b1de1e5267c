// dravlens-map: looks at the maps of the library the way the game builds
// them, for people who make maps.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "battle/build_terrain.h"
#include "battle/soldier_placement.h"
#include "core/frame_clock.h"
#include "core/random.h"
#include "core/settings.h"
#include "platform/platform.h"
#include "resources/archive.h"
#include "shell/buffers.h"
#include "shell/startup.h"
#include "terrain/angle_tables.h"
#include "terrain/build_landscape.h"
#include "terrain/heights.h"
#include "terrain/landscape_images.h"
#include "terrain/map_record.h"
#include "terrain/minimap.h"
#include "terrain/terrain_maps.h"
#include "view/camera.h"
#include "view/panel_cache.h"
#include "view/renderer.h"

namespace {

const char kUsage[] =
    "usage: dravlens-map [--data DIR] list           one line a map: number, library entry, record,\n"
    "                                                sky, cells where a soldier may be placed\n"
    "       dravlens-map [--data DIR] build N OUTDIR  build map N into heights.png, colours.png,\n"
    "                                                minimap.png (4x) and terrain.bin (heights,\n"
    "                                                colours, water texture as a saved game holds them)\n"
    "       dravlens-map [--data DIR] sheet OUTDIR    previews.png: every map's preview, 9 a row\n"
    "       dravlens-map [--data DIR] view N OUT.png [--look X Y] [--yaw A] [--eye-height E] [--back B]\n"
    "                                   [--horizon H] [--detail D] [--on-soldier K]\n"
    "                                                the 3D view of map N (176 x 176) from the camera's start\n"
    "                                                values changed by the options; --on-soldier K frames soldier\n"
    "                                                K (0 ... 9) as the battle does (--yaw turns it first)\n"
    "       dravlens-map [--data DIR] orbit N OUTDIR  yaw000.png ... yaw224.png: map N seen as a soldier\n"
    "                                                at its centre is, from 8 sides\n"
    "DIR is the folder that holds Graph/ (default: as the game finds it).\n";

constexpr int kDrawArea = 490 * 490;  // cells a soldier's place is drawn from
constexpr int kSheetColumns = 9;      // a page of the map selection
constexpr int kSheetGap = 4;
constexpr int kPreviewSize = 64;
constexpr int kOrbitViews = 8;
constexpr int32_t kMapCentre = kMapSize * kWorldUnitsPerCell / 2;

int Usage(const char* why) {
  if (why) std::fprintf(stderr, "dravlens-map: %s\n", why);
  std::fputs(kUsage, stderr);
  return 2;
}

int Failure(const std::string& why) {
  std::fprintf(stderr, "dravlens-map: %s\n", why.c_str());
  return 1;
}

// The game's four archives from DIR/Graph/, the buffers, the tables.
bool OpenGame(const std::string& dataDir) {
  std::string folder = dataDir.empty() ? PlatformDataFolder() : dataDir;
  if (folder.back() != '/') folder += '/';
  GraphFolder = GraphFolderOf(folder);
  const char* const names[4][2] = {{"dravlen.idx", "dravlen.dat"},
                                   {"dravlen1.idx", "dravlen1.dat"},
                                   {"dravlen2.idx", "dravlen2.dat"},
                                   {"dravlen3.idx", "dravlen3.dat"}};
  ResetArchives();
  for (int slot = 0; slot < 4; ++slot) {
    OpenArchive(JoinPath(GraphFolder, names[slot][0]).c_str(), JoinPath(GraphFolder, names[slot][1]).c_str(), slot);
  }
  LowMemory = 0;
  ReserveBuffers();
  if (LowMemory) return false;
  BuildAngleTables();
  BuildReciprocalTable();
  SetDefaultSettings();
  GameSettings.teamSizeIndex = 4;  // ten soldiers: the most a map must hold
  SeedRandom(1);
  return true;
}

void CloseGame() {
  ReleaseTileImages();
  ReleaseBuffers();
  ResetArchives();
}

// The library entry (1 ... 10) and record within it of map n.
void WhereIs(int32_t n, int* entry, int32_t* record) {
  int k = 1;
  while (k < kLibraryEntryCount && MapLibraryIndex[k] <= n) ++k;
  *entry = k;
  *record = n - MapLibraryIndex[k - 1];
}

bool MakeFolder(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  return std::filesystem::is_directory(path, error);
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  PlatformFile* file = PlatformCreateWrite(path.c_str());
  if (!file) return false;
  bool ok = PlatformWrite(file, bytes.data(), bytes.size()) == bytes.size();
  return PlatformClose(file) && ok;
}

void Append16(std::vector<uint8_t>& out, const uint16_t* values, int count) {
  for (int i = 0; i < count; ++i) {
    out.push_back(static_cast<uint8_t>(values[i]));
    out.push_back(static_cast<uint8_t>(values[i] >> 8));
  }
}

// HeightMap, ColourMap and WaterTexture laid out as a saved game's first three blocks.
std::vector<uint8_t> TerrainBytes() {
  std::vector<uint8_t> bytes(HeightMap, HeightMap + kMapCells);
  Append16(bytes, ColourMap, kMapCells);
  Append16(bytes, WaterTexture, kTilePixels);
  return bytes;
}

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
    InterpolateHeights(map);
    for (int pass = 0; pass < 3; ++pass) SmoothHeights();
    int32_t cells = CountPlaceableCells();
    std::printf("%d maplib%d.dat record %d sky %d placeable %d cells (%.1f%%)\n", n, entry, record, map.skyId, cells,
                100.0 * cells / kDrawArea);
  }
  return 0;
}

int Build(const char* number, const std::string& outDir) {
  char* end = nullptr;
  long n = std::strtol(number, &end, 10);
  if (!*number || *end || n < 0 || n > 0x7FFFFFFF) return Usage("N must be a map number");
  int32_t total = CountLibraryMaps();
  if (n >= total) return Failure("no map " + std::string(number) + " (the library holds " + std::to_string(total) + ")");
  if (!MakeFolder(outDir)) return Failure("cannot make " + outDir);
  static MapRecord map;
  if (!LoadMapRecord(static_cast<int32_t>(n), &map)) return Failure("map " + std::string(number) + " cannot be read");
  PlacementResult placed = BuildTerrainFromRecord(map, static_cast<int32_t>(n), PanelCache);

  std::vector<uint16_t> grey(kMapCells);
  for (int i = 0; i < kMapCells; ++i) {
    int h = HeightMap[i];
    grey[i] = static_cast<uint16_t>((h >> 3) << 11 | (h >> 2) << 5 | h >> 3);
  }
  std::vector<uint16_t> minimap(kMinimapSize * kMinimapSize);
  for (int r = 0; r < kMinimapSize; ++r) {
    for (int u = 0; u < kMinimapSize; ++u) minimap[u + kMinimapSize * r] = PanelCache[kMinimapColumn + u + kPanelWidth * r];
  }
  const std::string dir = outDir.back() == '/' ? outDir : outDir + "/";
  if (!WritePng565((dir + "heights.png").c_str(), grey.data(), kMapSize, kMapSize, 1) ||
      !WritePng565((dir + "colours.png").c_str(), ColourMap, kMapSize, kMapSize, 1) ||
      !WritePng565((dir + "minimap.png").c_str(), minimap.data(), kMinimapSize, kMinimapSize, 4) ||
      !WriteBytes(dir + "terrain.bin", TerrainBytes())) {
    return Failure("cannot write into " + outDir);
  }
  std::printf("map %ld: sky %d, water tile %d; %d soldiers placed %s in %d draws (most for one: %d)\n", n, map.skyId,
              map.waterTileId, BattleState.soldierCount, placed.strict ? "under the strict rule" : "under a relaxed rule",
              placed.draws, placed.mostDraws);
  return 0;
}

int Sheet(const std::string& outDir) {
  int32_t total = CountLibraryMaps();
  if (total == 0) return Failure("the library holds no maps");
  if (!MakeFolder(outDir)) return Failure("cannot make " + outDir);
  const int columns = total < kSheetColumns ? total : kSheetColumns;
  const int rows = (total + kSheetColumns - 1) / kSheetColumns;
  const int width = kSheetGap + columns * (kPreviewSize + kSheetGap);
  const int height = kSheetGap + rows * (kPreviewSize + kSheetGap);
  std::vector<uint16_t> sheet(static_cast<size_t>(width) * height, 0x2104);
  static MapRecord map;
  for (int32_t n = 0; n < total; ++n) {
    if (!LoadMapRecord(n, &map)) continue;
    const int left = kSheetGap + (n % kSheetColumns) * (kPreviewSize + kSheetGap);
    const int top = kSheetGap + (n / kSheetColumns) * (kPreviewSize + kSheetGap);
    for (int y = 0; y < kPreviewSize; ++y) {
      std::memcpy(&sheet[static_cast<size_t>(top + y) * width + left], &map.preview[kPreviewSize * y],
                  kPreviewSize * sizeof(uint16_t));
    }
  }
  const std::string dir = outDir.back() == '/' ? outDir : outDir + "/";
  if (!WritePng565((dir + "previews.png").c_str(), sheet.data(), width, height, 2)) {
    return Failure("cannot write " + dir + "previews.png");
  }
  std::printf("%d maps\n", total);
  return 0;
}

// The options of `view`; each changes the camera only when given.
struct ViewOptions {
  std::optional<int32_t> lookX, lookY, yaw, eyeHeight, back, horizon, detail, soldier;
};

bool ParseNumber(const std::string& text, long lowest, long highest, int32_t* value) {
  char* end = nullptr;
  const long n = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end || n < lowest || n > highest) return false;
  *value = static_cast<int32_t>(n);
  return true;
}

// Empty when the options after `view N OUT.png` make sense, else what is wrong.
std::string ParseViewOptions(const std::vector<std::string>& args, size_t first, ViewOptions* options) {
  struct Single {
    const char* name;
    std::optional<int32_t>* value;
    long lowest, highest;
  };
  // The game's own ranges, and room for a look-at point a map's width off it.
  const Single singles[] = {{"--yaw", &options->yaw, 0, 255},           {"--eye-height", &options->eyeHeight, 0, 65535},
                            {"--back", &options->back, 0, 32767},       {"--horizon", &options->horizon, -200, 50},
                            {"--detail", &options->detail, 5, 70},      {"--on-soldier", &options->soldier, 0, 9}};
  const long kLookRange = 2L * kMapSize * kWorldUnitsPerCell;
  for (size_t i = first; i < args.size();) {
    int32_t x = 0, y = 0;
    if (args[i] == "--look") {
      if (i + 2 >= args.size() || !ParseNumber(args[i + 1], -kLookRange / 2, kLookRange - 1, &x) ||
          !ParseNumber(args[i + 2], -kLookRange / 2, kLookRange - 1, &y)) {
        return "--look needs X Y in world units, " + std::to_string(-kLookRange / 2) + " ... " +
               std::to_string(kLookRange - 1);
      }
      options->lookX = x;
      options->lookY = y;
      i += 3;
      continue;
    }
    const Single* option = nullptr;
    for (const Single& s : singles) option = args[i] == s.name ? &s : option;
    if (!option) return "unknown option " + args[i];
    if (i + 1 >= args.size() || !ParseNumber(args[i + 1], option->lowest, option->highest, &x)) {
      return std::string(option->name) + " needs a number " + std::to_string(option->lowest) + " ... " +
             std::to_string(option->highest);
    }
    *option->value = x;
    i += 2;
  }
  if (options->soldier && (options->lookX || options->eyeHeight || options->back || options->horizon)) {
    return "--on-soldier places the camera itself; with it only --yaw and --detail apply";
  }
  return {};
}

// Map `number` of the library, loaded; 0 with a message printed when there is none.
int LoadMap(const char* number, int32_t* n, MapRecord* map, int* exitCode) {
  if (!ParseNumber(number, 0, 0x7FFFFFFF, n)) {
    *exitCode = Usage("N must be a map number");
    return 0;
  }
  const int32_t total = CountLibraryMaps();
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

// The first RenderView of the Camera as placed, the sea at its first drift step.
int WriteView(uint16_t* pixels, const std::string& path) {
  ResetRenderer();
  RenderView();
  return WritePng565(path.c_str(), pixels, kViewSize, kViewSize, 1);
}

int View(const char* number, const std::string& outPath, const ViewOptions& options) {
  static MapRecord map;
  int32_t n = 0;
  int exitCode = 0;
  if (!LoadMap(number, &n, &map, &exitCode)) return exitCode;
  if (options.soldier) {
    BuildTerrainFromRecord(map, n, PanelCache);
  } else {
    BuildLandscape(map, PanelCache);
  }
  static uint16_t pixels[kViewPixels];
  SetCameraStartValues(&Camera, pixels, DepthBuffer);
  if (options.soldier) {
    const int32_t k = *options.soldier;
    if (k >= BattleState.soldierCount) {
      return Failure("map " + std::string(number) + " has no soldier " + std::to_string(k));
    }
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
  if (options.detail) GameSettings.detail = *options.detail;
  if (!WriteView(pixels, outPath)) return Failure("cannot write " + outPath);
  std::printf("map %d: look %d %d, yaw %d, eye height %d, back %d, horizon %d, detail %d\n", n, Camera.lookX,
              Camera.lookY, Camera.yaw, Camera.eyeHeight, Camera.backDistance, Camera.horizon, GameSettings.detail);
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
  Soldier& centre = BattleState.soldiers[0];
  centre = {};
  centre.x = centre.y = kMapCentre;
  centre.z = HeightMap[CellIndex(kMapCentre, kMapCentre)];
  static uint16_t pixels[kViewPixels];
  const std::string dir = outDir.back() == '/' ? outDir : outDir + "/";
  for (int i = 0; i < kOrbitViews; ++i) {
    centre.aimHeading = kAngleSteps / kOrbitViews * i;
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

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  std::string dataDir;
  if (!args.empty() && args[0] == "--data") {
    if (args.size() < 2 || args[1].empty()) return Usage("--data needs a folder");
    dataDir = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.empty()) return Usage("missing command");
  const std::string& command = args[0];
  if (command == "list" && args.size() != 1) return Usage("list takes no arguments");
  if (command == "build" && args.size() != 3) return Usage("build takes N OUTDIR");
  if (command == "sheet" && args.size() != 2) return Usage("sheet takes OUTDIR");
  if (command == "view" && args.size() < 3) return Usage("view takes N OUT.png and options");
  if (command == "orbit" && args.size() != 3) return Usage("orbit takes N OUTDIR");
  ViewOptions viewOptions;
  if (command == "view") {
    const std::string wrong = ParseViewOptions(args, 3, &viewOptions);
    if (!wrong.empty()) return Usage(wrong.c_str());
  }
  if (command != "list" && command != "build" && command != "sheet" && command != "view" && command != "orbit") {
    return Usage(("unknown command " + command).c_str());
  }
  if (!OpenGame(dataDir)) {
    CloseGame();
    return Failure("not enough memory");
  }
  int result = command == "list"    ? List()
               : command == "build" ? Build(args[1].c_str(), args[2])
               : command == "sheet" ? Sheet(args[1])
               : command == "view"  ? View(args[1].c_str(), args[2], viewOptions)
                                    : Orbit(args[1].c_str(), args[2]);
  CloseGame();
  return result;
}
