// What a battle frame draws over the landscape: ten soldiers and a full
// projectile table on a real view, and the panel under it for each tab, on a
// map of the build's archives.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "battle/battle_state.h"
#include "battle/team_setup.h"
#include "battle/weapon_catalogue.h"
#include "core/display.h"
#include "core/settings.h"
#include "real_battlefield.h"
#include "terrain/angle_tables.h"
#include "terrain/minimap.h"
#include "view/billboards.h"
#include "view/camera.h"
#include "view/panel.h"
#include "view/panel_cache.h"
#include "view/renderer.h"

namespace {

constexpr int32_t kMap = 0;
// The shells of the table, in turn: every weapon that flies as a picture.
const int32_t kShells[] = {Weapon::Rocket,     Weapon::Grenade, Weapon::Bouncer,    Weapon::ClusterX3,
                           Weapon::ClusterX12, Weapon::Suicide, Weapon::GroundBX3,  Weapon::GroundBX12,
                           Weapon::Teleport,   Weapon::Nuke,    Weapon::HeatSeeker, Weapon::IrLocker};
constexpr int kEveryFourthExplodes = 4;

// Slot k in flight ahead of soldier 0, between 6 and 63 cells off along its
// aim and up to 4 cells to either side, rising and falling; one in four
// showing its blast at frame k.
Projectile Shell(int32_t k) {
  const Soldier& s = BattleState.soldiers[0];
  const int32_t along = 1500 + 750 * k, aside = 500 * (k % 5 - 2);
  const int32_t heading = s.aimHeading, across = (heading + kAngleSteps / 4) & 255;
  Projectile p{};
  p.active = 1;
  p.x = (s.x + ((along * CosTable[heading] + aside * CosTable[across]) >> 10)) << 8;
  p.y = (s.y + ((along * SinTable[heading] + aside * SinTable[across]) >> 10)) << 8;
  p.z = (s.z + 20 + 15 * (k % 7)) << 8;
  p.vx = 60000;
  p.vz = 2000 - 400 * k;
  p.weapon = &WeaponCatalogue[kShells[k % (sizeof kShells / sizeof kShells[0])]];
  p.exploding = k % kEveryFourthExplodes == kEveryFourthExplodes - 1;
  p.blastFrame = k % 16;
  return p;
}

// Map kMap with five soldiers a team, soldier 0 to play on the fire tab and
// the camera on it drawing into `frame` (176 x 220); false when it did not build.
bool PrepareFrame(std::vector<uint16_t>* frame) {
  if (!BuildRealBattlefield(kMap, kMaxTeamSize)) return false;
  BattleState.phase = BattlePhase::FireTab;
  SetCameraStartValues(&Camera, frame->data(), DepthBuffer);
  PlaceCameraOnSoldier(&Camera, 0);
  FrameSoldier(0);
  ResetRenderer();
  RenderView();
  return true;
}

// The soldiers' pass and the projectiles' pass of a frame, timed alone: the
// view and its depths are put back and every shell shows its first picture
// again before each, as the next frame's RenderView and flight would leave
// them.
void BM_DrawBattleFrame(benchmark::State& state) {
  std::vector<uint16_t> frame(kFramePixels);
  if (!PrepareFrame(&frame)) {
    state.SkipWithError("the build's Graph archives are missing or the map did not build");
    return;
  }
  for (int32_t k = 0; k < kProjectileSlots; ++k) BattleState.projectiles[k] = Shell(k);
  const std::vector<uint16_t> view(frame);
  const std::vector<uint32_t> depths(DepthBuffer, DepthBuffer + kViewPixels);
  for (auto _ : state) {
    std::memcpy(frame.data(), view.data(), view.size() * sizeof view[0]);
    std::memcpy(DepthBuffer, depths.data(), depths.size() * sizeof depths[0]);
    for (Projectile& p : BattleState.projectiles) p.age = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int32_t s = 0; s < kSoldierSlots; ++s) DrawSoldier(Camera, s);
    DrawMinimapSoldiers(Camera, BattleState.currentSoldier);
    DrawProjectiles(Camera);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    benchmark::ClobberMemory();
    state.SetIterationTime(took.count());
  }
  ClearProjectiles();
}
BENCHMARK(BM_DrawBattleFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

const char* const kTabNames[] = {"weapon", "fire", "walk", "look", "options"};

// The panel of tab Arg as each frame rebuilds it, showing all it can: a
// weapon with its count, the wind, the dials and a charging power bar, steps
// spent, five soldiers' health, the detail and the follow tick.
void BM_DrawPanel(benchmark::State& state) {
  std::vector<uint16_t> frame(kFramePixels);
  if (!PrepareFrame(&frame)) {
    state.SkipWithError("the build's Graph archives are missing or the map did not build");
    return;
  }
  BattleStateRecord& b = BattleState;
  b.currentWeapon = Weapon::Nuke;
  b.ammo[Team::Red][Weapon::Nuke] = 2;
  b.shownHeading = 40;
  b.shownElevation = 30;
  b.shotCharge = 600;
  b.soldiers[0].stepsLeft = 30;
  GameSettings.detail = 45;
  GameSettings.followProjectiles = 1;
  const int32_t tab = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    DrawPanel(tab);
    benchmark::ClobberMemory();
  }
  state.SetLabel(kTabNames[tab]);
}
BENCHMARK(BM_DrawPanel)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// The minimap the panel samples from the landscape every battle frame.
void BM_BuildMinimap(benchmark::State& state) {
  std::vector<uint16_t> frame(kFramePixels);
  if (!PrepareFrame(&frame)) {
    state.SkipWithError("the build's Graph archives are missing or the map did not build");
    return;
  }
  std::vector<uint16_t> panel(kPanelWidth * kPanelHeight);
  for (auto _ : state) {
    BuildMinimap(panel.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BuildMinimap)->Unit(benchmark::kMicrosecond);

}  // namespace
