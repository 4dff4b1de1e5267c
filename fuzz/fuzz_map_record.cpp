// Map libraries from outside. The input, repeated to one record's length, is
// map 0 ("maplib1.dat"); the input as it stands is "maplib2.dat", of any
// size; it is also offered as a tile and a sky. Counting, reading and
// building every map must stay inside the buffers, leave no tile behind,
// place every soldier on the drawing area, and refuse a map past the end.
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
#include "fuzz_support.h"
#include "platform/platform.h"
#include "resources/archive.h"
#include "shell/buffers.h"
#include "terrain/angle_tables.h"
#include "terrain/landscape_images.h"
#include "terrain/map_record.h"
#include "view/panel_cache.h"

namespace {

using Bytes = std::vector<uint8_t>;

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

  Bytes raw(input, input + size);
  Bytes record(kMapRecordBytes);
  for (uint32_t i = 0; i < kMapRecordBytes; ++i) record[i] = input[i % size];
  const std::string indexPath = ScratchFolder() + "/m.idx";
  const std::string dataPath = ScratchFolder() + "/m.dat";
  // The record names its own tiles and sky; offer the input under the first
  // tile numbers and a sky too, so pictures of any shape reach the loaders.
  WriteFuzzArchive(indexPath, dataPath,
                   {{"maplib1.dat", record.data(), record.size()},
                    {"maplib2.dat", raw.data(), raw.size()},
                    {"sky0.tga", raw.data(), raw.size()},
                    {"tile1.tga", raw.data(), raw.size()},
                    {"tile2.tga", raw.data(), raw.size()}});
  ResetArchives();
  OpenArchive(indexPath.c_str(), dataPath.c_str(), 3);
  SeedRandom(static_cast<uint32_t>(size));

  const int32_t total = CountLibraryMaps();
  if (total < 1 || total != 1 + static_cast<int32_t>(size / kMapRecordBytes)) std::abort();
  if (BuildTerrain(0, PanelCache) != 1) std::abort();
  CheckBuilt();
  MapRecord loaded;
  for (int32_t n = 1; n < total && n < 4; ++n) {
    if (LoadMapRecord(n, &loaded) != 1) std::abort();
  }
  if (total > 1) {
    if (BuildTerrain(total - 1, PanelCache) != 1) std::abort();
    CheckBuilt();
  }
  if (LoadMapRecord(total, &loaded) != 0 || BuildTerrain(total, PanelCache) != 0) std::abort();
  ResetArchives();
  return 0;
}
