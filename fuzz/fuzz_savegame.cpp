// Fuzzes the save game loader with damaged and hostile "savegame.dat" files:
// a refused file changes nothing, an accepted one leaves the battle's
// counts in the ranges the battle code indexes with.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "battle/save_game.h"
#include "fuzz_support.h"
#include "platform/platform.h"
#include "shell/buffers.h"
#include "terrain/angle_tables.h"
#include "view/panel_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    PlatformOptions options;
    options.headless = true;
    options.homeDir = ScratchFolder();
    if (PlatformInit(options) != 0) std::abort();
    ReserveBuffers();
    BuildAngleTables();
    return true;
  }();
  (void)ready;
  // Small inputs are spread over a whole file so that most runs reach the
  // checks, and some keep their own length to test the size rule.
  std::vector<uint8_t> file(size % 7 == 0 ? size : kSaveGameBytes);
  for (size_t i = 0; i < file.size() && size > 0; ++i) file[i] = data[i % size];
  WriteScratchFile(PlatformUserPath(kSaveGameFileName), file.data(), file.size());

  static std::vector<uint8_t> before(sizeof BattleState);
  std::memcpy(before.data(), &BattleState, sizeof BattleState);
  if (LoadGame(PanelCache)) {
    int32_t count = BattleState.soldierCount;
    if (count < 2 || count > 10 || count % 2 != 0) std::abort();
    if (BattleState.currentSoldier < 0 || BattleState.currentSoldier >= count) std::abort();
    if (BattleState.currentTeam < 0 || BattleState.currentTeam > 1) std::abort();
    for (int s = 0; s < kSoldierSlots; ++s) {
      if (std::memchr(BattleState.soldiers[s].name, 0, sizeof BattleState.soldiers[s].name) == nullptr) std::abort();
    }
  } else if (std::memcmp(before.data(), &BattleState, sizeof BattleState) != 0) {
    std::abort();
  }
  return 0;
}
