// `import`: a player's map made from a height picture painted anywhere, its
// materials from a second picture or in bands by height, checked as the
// game's own maps are and previewed by the game's own synthesis.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "battle/battle_state.h"
#include "battle/soldier_placement.h"
#include "battle/team_setup.h"
#include "core/random.h"
#include "core/settings.h"
#include "map_own.h"
#include "map_pictures.h"
#include "platform/platform.h"
#include "resources/archive.h"
#include "terrain/build_landscape.h"
#include "terrain/heights.h"
#include "terrain/map_preview.h"
#include "view/panel_cache.h"

namespace {
constexpr size_t kMostSettingsBytes = 1 << 16;
constexpr int kSoldiersPerTeam = 5;
constexpr int kPlacementTrials = 16;
constexpr int32_t kMostDrawsAllowed = 5000;
constexpr int32_t kLeastPlaceableCells = 490 * 490 / 20;  // 5 % of where soldiers are drawn from

// The landscape tiles' ramps: five tiles from `firstTile` up, a sea and a sky that suit them.
struct Theme {
  const char* name;
  uint16_t firstTile, waterTile, sky;
};
constexpr Theme kThemes[] = {
    {"temperate", 1, 6, 1},  {"desert", 11, 16, 6}, {"volcanic", 21, 26, 8}, {"arctic", 31, 36, 7},
    {"highland", 41, 46, 3}, {"autumn", 51, 56, 2}, {"tropical", 61, 66, 9}, {"swamp", 71, 76, 5},
};

// The tiles of a list of themes ("arctic,highland"): material m is the m-th.
std::string ApplyThemes(const std::string& list, MapRecord* record) {
  std::fill(std::begin(record->tileIds), std::end(record->tileIds), 0);
  size_t from = 0;
  for (int m = 0; from <= list.size(); ++m) {
    const size_t comma = std::min(list.find(',', from), list.size());
    const std::string name = list.substr(from, comma - from);
    const Theme* theme = nullptr;
    for (const Theme& t : kThemes) theme = name == t.name ? &t : theme;
    if (!theme) return "--theme: no theme '" + name + "'";
    if (m == kMaterialCount) return "--theme: at most " + std::to_string(kMaterialCount) + " themes";
    for (int k = 0; k < kKeyHeightCount; ++k) record->tileIds[kMaterialCount * k + m] = theme->firstTile + k;
    if (m == 0) {
      record->waterTileId = theme->waterTile;
      record->skyId = theme->sky;
    }
    from = comma + 1;
  }
  return {};
}

// Materials that have all five tiles, counted from material 0.
int FullMaterials(const MapRecord& record) {
  int count = 0;
  while (count < kMaterialCount) {
    for (int k = 0; k < kKeyHeightCount; ++k) {
      if (!record.tileIds[kMaterialCount * k + count]) return count;
    }
    ++count;
  }
  return count;
}

// Without a picture of materials: the materials that have tiles share the
// land's heights in equal bands, the lowest band the first material.
void BandsByHeight(MapRecord* record) {
  const int bands = std::max(1, FullMaterials(*record));
  for (int i = 0; i < kRecordCells; ++i) {
    const int h = record->heights[i];
    record->materials[i] = static_cast<uint8_t>(h ? std::min(bands - 1, (h - 1) * bands / 255) : 0);
  }
}

// Grey g at or below the sea level is sea; above it the land rises to 255.
void HeightsFromGreys(const std::vector<double>& greys, int seaLevel, MapRecord* record) {
  for (int i = 0; i < kRecordCells; ++i) {
    const double above = (greys[i] - seaLevel) * 255.0 / (255 - seaLevel);
    record->heights[i] = static_cast<uint8_t>(std::clamp(std::lround(above), 0L, 255L));
  }
}

bool HasPicture(const char* pattern, int number) {
  char name[32];
  std::snprintf(name, sizeof name, pattern, number);
  return number > 0 && EntrySize(name) > 0;
}

// Every picture the record names is in the game's data, and every painted
// material has its five tiles.
std::string CheckPictures(const MapRecord& record) {
  if (!HasPicture("sky%d.tga", record.skyId))
    return "sky " + std::to_string(record.skyId) + " is not in the game's data";
  if (!HasPicture("tile%d.tga", record.waterTileId)) {
    return "water tile " + std::to_string(record.waterTileId) + " is not in the game's data";
  }
  for (int t : record.tileIds) {
    if (t && !HasPicture("tile%d.tga", t)) return "tile " + std::to_string(t) + " is not in the game's data";
  }
  const int full = FullMaterials(record);
  for (int i = 0; i < kRecordCells; ++i) {
    if (record.materials[i] >= full) {
      return "material " + std::to_string(record.materials[i]) + " is painted but has no tiles at every height";
    }
  }
  return {};
}

// Room for a full battle, as the game's own maps must give it: enough
// places for a first soldier, and ten soldiers placed quickly from each of
// a few seeds.
std::string CheckPlacement(const MapRecord& record) {
  BuildHeights(record);
  const int32_t cells = CountPlaceableCells();
  if (cells < kLeastPlaceableCells) {
    return "the map has only " + std::to_string(cells) + " cells where a soldier may stand (it needs " +
           std::to_string(kLeastPlaceableCells) + "): raise more land above the beach, or lower --water";
  }
  for (int trial = 0; trial < kPlacementTrials; ++trial) {
    SetUpTeams(0, kSoldiersPerTeam);
    SeedRandom(1 + 7919u * trial);
    const PlacementResult placed = PlaceSoldiers();
    if (!placed.strict || placed.mostDraws > kMostDrawsAllowed) {
      return "ten soldiers do not find their places quickly on this map: give it wider flat land";
    }
  }
  return {};
}

// The record from the pictures and options; empty on success, else why not.
std::string MakeRecord(const std::string& heightsPath, const ImportOptions& o, MapRecord* record) {
  ReadPicture heights, materials;
  if (std::string wrong = ReadPicturePng(heightsPath, false, &heights); !wrong.empty()) return wrong;
  if (o.materials) {
    if (std::string wrong = ReadPicturePng(*o.materials, true, &materials); !wrong.empty()) return wrong;
  }
  std::memset(record, 0, sizeof *record);
  if (o.settings) {
    std::vector<uint8_t> text;
    if (!ReadRegularFile(*o.settings, kMostSettingsBytes, &text)) return *o.settings + " cannot be read";
    const std::string wrong = ReadSettings(std::string(text.begin(), text.end()), record);
    if (!wrong.empty()) return *o.settings + " " + wrong;
  } else if (std::string wrong = ApplyThemes(o.theme.value_or("temperate"), record); !wrong.empty()) {
    return wrong;
  }
  if (o.sky) record->skyId = static_cast<uint16_t>(*o.sky);
  if (o.waterTile) record->waterTileId = static_cast<uint16_t>(*o.waterTile);
  HeightsFromGreys(ResampleToRecord(heights), o.water.value_or(0), record);
  if (o.materials) {
    MaterialsFromPicture(materials, record->materials);
  } else {
    BandsByHeight(record);
  }
  if (std::string wrong = CheckPictures(*record); !wrong.empty()) return wrong;
  return CheckPlacement(*record);
}
}  // namespace

std::string ParseImportOptions(const std::vector<std::string>& args, size_t first, ImportOptions* o) {
  const std::vector<Option> options = {
      {"--materials", {{"PICTURE.png", nullptr, 0, 0, &o->materials}}},
      {"--settings", {{"MAP.txt", nullptr, 0, 0, &o->settings}}},
      {"--theme", {{"NAME[,NAME...]", nullptr, 0, 0, &o->theme}}},
      {"--sky", {{"K", &o->sky, 1, 65535}}},
      {"--water", {{"LEVEL", &o->water, 0, 254}}},
      {"--water-tile", {{"T", &o->waterTile, 1, 65535}}},
  };
  const std::string wrong = ParseOptions(args, first, options);
  if (!wrong.empty()) return wrong;
  if (o->settings && o->theme) return "--settings and --theme both give the tiles: take one";
  return {};
}

int ImportMap(const std::string& heightsPath, const std::string& outDir, const ImportOptions& options) {
  static MapRecord record;
  if (std::string wrong = MakeRecord(heightsPath, options, &record); !wrong.empty()) return Failure(wrong);
  BuildLandscape(record, PanelCache);
  DrawMapPreview(record.preview);
  std::vector<uint8_t> stored(kMapRecordBytes);
  EncodeMapRecord(record, stored.data());
  if (!MakeFolder(outDir)) return Failure("cannot make " + outDir);
  const std::string dir = WithSlash(outDir);
  // The record last: a folder with a map.dat holds a whole import.
  if (!WritePng565((dir + "preview.png").c_str(), record.preview, kRecordSize, kRecordSize, kExportScale) ||
      !ReplaceFile(dir + "map.dat", stored)) {
    return Failure("cannot write into " + outDir);
  }
  std::printf("%s: sky %d, water tile %d, %d cells where a soldier may stand\n", (dir + "map.dat").c_str(),
              record.skyId, record.waterTileId, CountPlaceableCells());
  return 0;
}
