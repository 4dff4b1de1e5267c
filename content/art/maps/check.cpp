// Every map is built by the game's own synthesis before it goes into a
// library: its thumbnail is that landscape seen from above, and its heights
// must let a full battle's soldiers find their places quickly.
#include <cstdlib>
#include <cstring>

#include "art/maps/design.h"
#include "battle/battle_state.h"
#include "battle/build_terrain.h"
#include "battle/team_setup.h"
#include "core/random.h"
#include "core/settings.h"
#include "shell/buffers.h"
#include "terrain/heights.h"
#include "terrain/landscape_images.h"
#include "terrain/map_preview.h"
#include "terrain/rgb565.h"
#include "terrain/terrain_maps.h"
#include "view/panel_cache.h"

namespace {
constexpr int kSoldiersPerTeam = 5;

// Places a full battle's soldiers on the HeightMap as it stands.
PlacementResult PlaceFullTeams(int32_t mapNumber, uint32_t seed) {
  // The generator is seeded after the teams are set up, so the placement draws start from the seed
  // itself, whatever the set-up may have drawn.
  SetUpTeams(mapNumber, kSoldiersPerTeam);
  SeedRandom(seed);
  return PlaceSoldiers();
}

// Every tile the record names, copied into the slots the synthesis reads
// (it releases them itself when done).
int LendTiles(const MapRecord& record, const TileSource& tiles, std::string* why) {
  // Emptying the slots first lets the loop read a filled slot as a tile copied in this call, so a
  // number named twice is copied once.
  ReleaseTileImages();
  std::vector<int> numbers(record.tileIds, record.tileIds + kTileIdCount);
  numbers.push_back(record.waterTileId);
  for (int n : numbers) {
    if (n == 0 || TileImages[n]) continue;
    const std::vector<uint16_t>* picture = IsTileNumber(n) ? tiles(n) : nullptr;
    if (!picture || picture->size() != static_cast<size_t>(kTilePixels)) {
      ReleaseTileImages();
      *why = "tile" + std::to_string(n) + ".tga is not made";
      return 0;
    }
    // The slot gets its own copy because the picture still belongs to the tile source, while the
    // slot's memory is released with the other tile images.
    TileImages[n] = static_cast<uint16_t*>(std::malloc(kTilePixels * sizeof(uint16_t)));
    if (!TileImages[n]) {
      ReleaseTileImages();
      *why = "out of memory";
      return 0;
    }
    std::memcpy(TileImages[n], picture->data(), kTilePixels * sizeof(uint16_t));
  }
  return 1;
}

}  // namespace

int BorrowGameBuffers() {
  // HeightMap stands for the whole set of buffers. A caller that finds it reserved gets 0, and
  // passing that 0 to ReturnGameBuffers leaves the buffers to whoever reserved them.
  if (HeightMap) return 0;
  ReserveBuffers();
  return 1;
}

void ReturnGameBuffers(int borrowed) {
  if (borrowed) ReleaseBuffers();
}

int CheckPlacement(const MapRecord& record, int32_t mapNumber, MapCheck* check, std::string* why) {
  BuildHeights(record);
  check->placeableCells = CountPlaceableCells();
  check->worstDraws = 0;
  check->strict = 0;
  if (check->placeableCells < kLeastPlaceableCells) {
    *why = "only " + std::to_string(check->placeableCells) + " cells where a soldier may stand";
    return 0;
  }
  // Strict starts at 1 and a single loose trial clears it for good. The earlier return for too few
  // cells leaves it and worstDraws at 0.
  check->strict = 1;
  for (int trial = 0; trial < kPlacementTrials; ++trial) {
    // The seeds are fixed at 1, 7920, 15839 and so on, so a map gets the same verdict on every
    // run.
    const PlacementResult placed = PlaceFullTeams(mapNumber, 1 + 7919u * trial);
    if (!placed.strict) check->strict = 0;
    if (placed.mostDraws > check->worstDraws) check->worstDraws = placed.mostDraws;
  }
  if (!check->strict || check->worstDraws > kMostDrawsAllowed) {
    *why = "a soldier needed " + std::to_string(check->worstDraws) + " draws to find a place";
    return 0;
  }
  return 1;
}

int MakePreview(MapRecord* record, int32_t mapNumber, const TileSource& tiles, std::string* why) {
  if (!LendTiles(*record, tiles, why)) return 0;
  const int32_t teamSize = GameSettings.teamSizeIndex;
  // The setting holds the team size less one, so five soldiers is index 4. It is put back right
  // after the build, before either return below.
  GameSettings.teamSizeIndex = kSoldiersPerTeam - 1;
  SeedRandom(1);
  const PlacementResult placed = BuildTerrainFromRecord(*record, mapNumber, PanelCache);
  GameSettings.teamSizeIndex = teamSize;
  if (BattleState.soldierCount != 2 * kSoldiersPerTeam || !placed.strict) {
    *why = "the built landscape does not take a full battle";
    return 0;
  }
  // The preview is drawn from the landscape just built, so this has to follow
  // BuildTerrainFromRecord.
  DrawMapPreview(record->preview);
  return 1;
}

int MakeLibrary(int first, int count, const TileSource& tiles, std::vector<uint8_t>* bytes, std::string* why) {
  const std::vector<MapDesign>& catalogue = MapCatalogue();
  if (first < 0 || count < 1 || first + count > static_cast<int>(catalogue.size())) {
    *why = "the catalogue has no maps " + std::to_string(first) + " ... " + std::to_string(first + count - 1);
    return 0;
  }
  // Records lie end to end, map first + i at i * kMapRecordBytes. On a failure the earlier records
  // stay in the buffer, so only a return of 1 makes the bytes a library.
  bytes->assign(static_cast<size_t>(count) * kMapRecordBytes, 0);
  const int borrowed = BorrowGameBuffers();
  for (int i = 0; i < count; ++i) {
    const int n = first + i;
    static MapRecord record;
    // The record is static and reused, so it is cleared lest one map's fields carry over into the
    // next.
    std::memset(&record, 0, sizeof record);
    catalogue[n].shape(&record);
    MapCheck check;
    std::string reason;
    if (!CheckPlacement(record, n, &check, &reason) || !MakePreview(&record, n, tiles, &reason)) {
      *why = "map " + std::to_string(n) + " (" + catalogue[n].name + "): " + reason;
      ReturnGameBuffers(borrowed);
      return 0;
    }
    EncodeMapRecord(record, bytes->data() + static_cast<size_t>(i) * kMapRecordBytes);
  }
  ReturnGameBuffers(borrowed);
  return 1;
}
