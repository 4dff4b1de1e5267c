// Map libraries from outside. The input, repeated to one record's length, is
// map 0 ("maplib1.dat"); the input as it stands is "maplib2.dat", of any
// size, whose whole records are maps 1 and on. The input is also the sky and
// tile 1 as it stands, and tile 2 repeated to a whole tile, so the synthesis
// meets tiles that load and tiles cut short. Counting and reading every map
// must stay inside the buffers and refuse a map past the end. One map a run,
// chosen by the input's first byte, is built: building is what costs, and
// one map is as good as another to it. It must leave no tile behind and
// place every soldier on the drawing area.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "battle/build_terrain.h"
#include "core/random.h"
#include "core/settings.h"
#include "fuzz_input.h"
#include "fuzz_support.h"
#include "platform/platform.h"
#include "resources/archive.h"
#include "resources/image.h"
#include "shell/buffers.h"
#include "terrain/angle_tables.h"
#include "terrain/landscape_images.h"
#include "terrain/map_record.h"
#include "view/panel_cache.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr int32_t kRecordsRead = 4;  // maps read back besides the one built
constexpr size_t kWholeTileBytes = kImagePixelOffset + kTilePixels;

void CheckBuilt() {
  for (uint16_t* tile : TileImages) {
    if (tile) std::abort();
  }
  if (BattleState.soldierCount != 2) std::abort();
  for (int s = 0; s < BattleState.soldierCount; ++s) {
    const Soldier& soldier = BattleState.soldiers[s];
    if (soldier.x < 10 * 256 || soldier.x > 499 * 256 || soldier.y < 10 * 256 || soldier.y > 499 * 256) std::abort();
    if (soldier.facing != soldier.aimHeading || soldier.facing < 0 || soldier.facing > 255) std::abort();
  }
}

void WriteLibrary(const uint8_t* input, size_t size) {
  const Bytes record = Repeated(input, size, kMapRecordBytes);
  const Bytes wholeTile = Repeated(input, size, kWholeTileBytes);
  const std::string indexPath = ScratchFolder() + "/m.idx";
  const std::string dataPath = ScratchFolder() + "/m.dat";
  // The record names its own tiles and sky; offer the input under the first
  // tile numbers and a sky too, so pictures of any shape reach the loaders.
  WriteFuzzArchive(indexPath, dataPath,
                   {{"maplib1.dat", record.data(), record.size()},
                    {"maplib2.dat", input, size},
                    {"sky0.tga", input, size},
                    {"tile1.tga", input, size},
                    {"tile2.tga", wholeTile.data(), wholeTile.size()}});
  ResetArchives();
  OpenArchive(indexPath.c_str(), dataPath.c_str(), 3);
}

// The first few maps after map 0 read; the one past the end does not.
void CheckReading(int32_t total) {
  MapRecord loaded;
  for (int32_t n = 1; n < total && n < kRecordsRead; ++n) {
    if (LoadMapRecord(n, &loaded) != 1) std::abort();
  }
  if (LoadMapRecord(total, &loaded) != 0 || BuildTerrain(total, PanelCache) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size == 0) return 0;
  static bool ready = [] {
    ReserveBuffers();
    BuildAngleTables();
    SetDefaultSettings();
    GameSettings.teamSizeIndex = 0;
    return true;
  }();
  (void)ready;

  WriteLibrary(input, size);
  SeedRandom(static_cast<uint32_t>(size));
  const int32_t total = CountLibraryMaps();
  if (total < 1 || total != 1 + static_cast<int32_t>(size / kMapRecordBytes)) std::abort();
  CheckReading(total);
  if (BuildTerrain(input[0] % total, PanelCache) != 1) std::abort();
  CheckBuilt();
  ResetArchives();
  return 0;
}
