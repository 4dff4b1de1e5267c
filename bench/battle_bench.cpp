// Whole trial shots, as the computer opponent fires thousands of them for
// one decision: fired and flown tick by tick with `simulating` set (flight
// and beams, as its search runs them),
// on a real map from the build's archives, the soldiers put back after each.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "battle/battle_state.h"
#include "battle/build_terrain.h"
#include "battle/firing.h"
#include "battle/lock_on_aim.h"
#include "battle/projectile_flight.h"
#include "battle/weapon_catalogue.h"
#include "core/frame_clock.h"
#include "core/random.h"
#include "core/settings.h"
#include "platform/platform.h"
#include "resources/archive.h"
#include "shell/buffers.h"
#include "terrain/angle_tables.h"
#include "terrain/map_record.h"
#include "view/panel_cache.h"
#include "view/renderer.h"

namespace {

// Map 0 of the build's library with two soldiers a team, once for all runs.
bool PrepareBattlefield() {
  static int ready = -1;
  if (ready >= 0) return ready;
  const std::string graph = PlatformProgramFolder() + "../Graph/";
  ResetArchives();
  for (int slot = 1; slot <= 3; ++slot) {
    const std::string stem = graph + "dravlen" + std::to_string(slot);
    OpenArchive((stem + ".idx").c_str(), (stem + ".dat").c_str(), slot);
  }
  LowMemory = 0;
  ReserveBuffers();
  BuildAngleTables();
  BuildWeaponCatalogue();
  SetDefaultSettings();
  GameSettings.teamSizeIndex = 1;
  GameSettings.windOn = 1;
  SeedRandom(1);
  ready = !LowMemory && CountLibraryMaps() > 0 && BuildTerrain(0, PanelCache) == 1;
  SetWind(40, 10);
  return ready;
}

// Soldier 0 aims at soldier 2 (Blue) and fires `weapon` as a trial; returns
// the ticks until nothing flies.
int64_t TrialShot(int32_t weapon, int32_t elevation, int32_t charge) {
  BattleStateRecord& b = BattleState;
  std::memcpy(b.soldierBackup, b.soldiers, sizeof b.soldiers);
  b.simulating = 1;
  b.currentSoldier = 0;
  b.currentWeapon = weapon;
  b.ammo[Team::Red][weapon] = 9999;
  b.soldiers[0].aimHeading = HeadingTo(0, 2);
  b.soldiers[0].aimElevation = elevation;
  b.shotCharge = charge;
  ClearProjectiles();
  FireShot();
  int64_t ticks = 0;
  while (AnyProjectileFlying() && ticks < 100000) {
    FlyProjectiles();
    TickBeams();
    ++ticks;
  }
  std::memcpy(b.soldiers, b.soldierBackup, sizeof b.soldiers);
  b.simulating = 0;
  return ticks;
}

void BM_TrialShot(benchmark::State& state) {
  if (!PrepareBattlefield()) {
    state.SkipWithError("the build's Graph archives are missing or the map did not build");
    return;
  }
  const int32_t weapon = static_cast<int32_t>(state.range(0));
  int64_t ticks = 0;
  for (auto _ : state) ticks += TrialShot(weapon, 18, 25 * 16);  // one of the search's aims
  state.SetLabel(WeaponCatalogue[weapon].name);
  state.counters["ticks/shot"] = benchmark::Counter(static_cast<double>(ticks) / state.iterations());
  state.counters["time/tick"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate |
                                                                                  benchmark::Counter::kInvert);
}
BENCHMARK(BM_TrialShot)->Arg(Weapon::Rocket)->Arg(Weapon::ClusterX12)->Arg(Weapon::Lazer)->Unit(benchmark::kMicrosecond);

}  // namespace
