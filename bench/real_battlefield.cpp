/*
 * Puts the global battle state into a repeatable starting position on a real map. The costly
 * set-up of archives, tables and pictures is kept between calls, while settings, battle state and
 * terrain are made afresh each time.
 */
#include "real_battlefield.h"

#include <string>

#include "battle/battle_state.h"
#include "battle/build_terrain.h"
#include "battle/weapon_catalogue.h"
#include "core/frame_clock.h"
#include "core/random.h"
#include "core/settings.h"
#include "platform/platform.h"
#include "resources/archive.h"
#include "resources/font.h"
#include "resources/image.h"
#include "resources/pictures.h"
#include "shell/buffers.h"
#include "terrain/angle_tables.h"
#include "terrain/map_record.h"
#include "terrain/terrain_maps.h"
#include "view/panel_cache.h"
#include "view/renderer.h"

namespace {

// Everything a battle needs before its map; again only when the buffers this
// set up are no longer the game's (the start-up benchmark releases them, the
// renderer's reserves its own).
bool OpenRealGame() {
  static const uint8_t* openedWith = nullptr;
  // The height buffer's address stands for the whole set-up: if it is null or has changed,
  // everything below is done again.
  if (HeightMap && HeightMap == openedWith) return true;
  const std::string graph = PlatformProgramFolder() + "../Graph/";
  ResetArchives();
  for (int slot = 1; slot <= 3; ++slot) {
    const std::string stem = graph + "dravlen" + std::to_string(slot);
    OpenArchive((stem + ".idx").c_str(), (stem + ".dat").c_str(), slot);
  }
  LowMemory = 0;
  ReserveBuffers();
  BuildAngleTables();
  BuildReciprocalTable();
  ReleaseWeaponCatalogue();
  BuildWeaponCatalogue();
  if (LowMemory || CountLibraryMaps() == 0) return false;
  LoadStartupPictures();
  LoadSpriteSets();
  LoadFonts("font.tga", "antique.fnt");
  // Recorded only at the end, so a set-up that failed above is tried again on the next call.
  openedWith = HeightMap;
  return true;
}

}  // namespace

bool BuildRealBattlefield(int32_t map, int32_t teamSize) {
  if (!OpenRealGame() || map >= CountLibraryMaps()) return false;
  SetDefaultSettings();
  GameSettings.teamSizeIndex = teamSize - 1;
  GameSettings.windOn = 1;
  BattleState = BattleStateRecord{};
  SetBattleDefaults();
  // Seeded before the terrain is built, so that whatever it draws at random repeats from run to
  // run.
  SeedRandom(1);
  if (BuildTerrain(map, PanelCache) != 1) return false;
  SetWind(40, 10);
  ClearProjectiles();
  return true;
}
