// Whole trial shots, as the computer opponent fires thousands of them for
// one decision: fired and flown tick by tick with `simulating` set (flight
// and beams, as its search runs them),
// on a real map from the build's archives, the soldiers put back after each;
// and the whole search of one decision in its worst case.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "battle/battle_state.h"
#include "battle/computer_opponent.h"
#include "battle/firing.h"
#include "battle/lock_on_aim.h"
#include "battle/projectile_flight.h"
#include "battle/team_setup.h"
#include "battle/team_shopping.h"
#include "battle/weapon_catalogue.h"
#include "real_battlefield.h"

namespace {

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
  if (!BuildRealBattlefield(0, 2)) {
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

// The search's worst case: five living enemies, each weapon it tries in
// hand (all but the Teleport and the IR Locker), the wind on, on map Arg.
void BM_FindBestShot(benchmark::State& state) {
  const int32_t map = static_cast<int32_t>(state.range(0));
  if (!BuildRealBattlefield(map, kMaxTeamSize)) {
    state.SkipWithError("the build's Graph archives are missing or the map did not build");
    return;
  }
  BattleStateRecord& b = BattleState;
  for (int32_t w = 0; w < kWeaponCount; ++w) b.ammo[Team::Blue][w] = 5;
  b.ammo[Team::Blue][Weapon::Rocket] = kUnlimitedRockets;
  b.ammo[Team::Blue][Weapon::Teleport] = b.ammo[Team::Blue][Weapon::IrLocker] = 0;
  b.currentTeam = Team::Blue;
  b.currentSoldier = kMaxTeamSize;  // Blue's first: Red fills the slots before it
  int64_t trials = 0;
  for (auto _ : state) trials += FindBestShot().trials;
  state.SetLabel("map " + std::to_string(map));
  state.counters["trials"] = benchmark::Counter(static_cast<double>(trials) / state.iterations());
}
BENCHMARK(BM_FindBestShot)->Arg(0)->Arg(9)->Arg(18)->Unit(benchmark::kMillisecond);

}  // namespace
