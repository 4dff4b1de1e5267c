// Whole battle frames as a player sees them: the game started headless as it
// starts, a map built through the shop, five soldiers a team at detail 70
// following the shells, and a scripted battle (turn, raise, charge, fire,
// the tally, the next soldier) run through the frame loop's own RunOneFrame.
// Two kinds of frame are timed: a shell in flight with the camera on it (the
// cast, soldiers, shells, panel, minimap and tick), and a still frame (the
// cast kept).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "battle/battle_state.h"
#include "core/display.h"
#include "core/frame_clock.h"
#include "core/keys.h"
#include "core/random.h"
#include "core/screen_id.h"
#include "core/settings.h"
#include "frontend/map_select.h"
#include "frontend/settings_screen.h"
#include "headless_game.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/startup.h"
#include "terrain/map_record.h"
#include "terrain/terrain_maps.h"
#include "view/camera.h"
#include "view/renderer.h"

namespace {

constexpr int32_t kMaps[] = {0, 5, 16};
constexpr int32_t kTurnsABattle = 8;  // then the same map is built again
constexpr int kShopFrames = 4;
constexpr int kPatience = 5000;  // frames to find the next frame of a kind

enum FrameKind : int { InFlight = 0, Still = 1 };
const char* const kKindNames[] = {"shell in flight", "still"};

// One turn's keys by the frame within it: look about, turn, raise, charge, fire.
struct TurnStep {
  int from, to;  // frames [from, to) of the turn
  GameKey key;
};
const TurnStep kTurnSteps[] = {
    {8, 14, GameKey::Right},
    {20, 26, GameKey::Up},
    {32, 70, GameKey::Start},
};

struct Game {
  std::string home;
  int32_t map = 0;
  int32_t turns = 0;
  int turnFrame = 0;
  int32_t soldier = -1;
  bool started = false;  // the platform and the window are open
};

bool KeyDownAt(int frame, GameKey key) {
  for (const TurnStep& step : kTurnSteps) {
    if (step.key == key && frame >= step.from && frame < step.to) return true;
  }
  return false;
}

// The keys of the frame about to run, as the platform's events would set them.
void PressKeys(const Game& game) {
  for (const TurnStep& step : kTurnSteps) {
    if (KeyDownAt(game.turnFrame, step.key)) {
      HandleKeyDown(step.key);
    } else if (KeyDownAt(game.turnFrame - 1, step.key)) {
      HandleKeyUp(step.key);
    }
  }
}

// The game as it starts, headless in a fresh user folder.
bool StartGame(Game* game) {
  game->home = MakeBenchHome();
  PlatformOptions options;
  if (game->home.empty() || !BenchGameOptions(game->home, &options) || !BootGame(options)) return false;
  game->started = true;
  return !DataMissing && !LowMemory;
}

void StopGame(Game* game) {
  if (game->started) ShutGame();
  if (!game->home.empty()) std::filesystem::remove_all(game->home);
}

// A new battle on the game's map, through the shop with nothing bought.
bool OpenBattle(Game* game) {
  SetDefaultSettings();
  GameSettings.detail = 70;
  GameSettings.followProjectiles = 1;
  GameSettings.opponent = 0;
  GameSettings.teamSizeIndex = 4;
  GameSettings.windOn = 1;
  SeedRandom(7);
  ResetTeamsForNewGame();
  ResetKeyState();
  if (game->map >= CountLibraryMaps() || !BuildMapAndOpenShop(game->map)) return false;
  for (int frame = 0; frame < kShopFrames && ScreenId == Screen::Shop; ++frame) {
    if (frame % 2 == 0) HandleKeyDown(GameKey::B);
    if (frame % 2 == 1) HandleKeyUp(GameKey::B);
    RunOneFrame();
  }
  game->turns = 0;
  game->turnFrame = 0;
  game->soldier = BattleState.currentSoldier;
  return ScreenId == Screen::Battle;
}

bool BattleGoesOn(const Game& game) {
  return ScreenId == Screen::Battle && BattleState.outcome == BattleOutcome::Playing && game.turns < kTurnsABattle;
}

// Whether the frame about to run may show `kind`: a shell flying with the
// camera on it, or nothing under way that moves the camera.
bool NextFrameMayBe(FrameKind kind, const Game& game) {
  if (kind == InFlight) return BattleState.shotInFlight == 1 && AnyProjectileFlying();
  if (viewDirty || BattleState.shotInFlight == 1 || BattleState.turnOver == 1) return false;
  for (GameKey key : {GameKey::Right, GameKey::Up}) {
    if (KeyDownAt(game.turnFrame, key) || KeyDownAt(game.turnFrame - 1, key)) return false;
  }
  return true;
}

// Whether RenderView cast: it was asked to, or the camera it drew from moved.
bool Cast(bool dirtyBefore, const CameraRecord& before, const CameraRecord& after) {
  return dirtyBefore || before.lookX != after.lookX || before.lookY != after.lookY ||
         before.eyeHeight != after.eyeHeight || before.backDistance != after.backDistance || before.yaw != after.yaw ||
         before.horizon != after.horizon;
}

// One frame of the script; a new turn starts the turn's keys over.
void RunScriptedFrame(Game* game) {
  PressKeys(*game);
  RunOneFrame();
  ++game->turnFrame;
  if (BattleState.currentSoldier != game->soldier) {
    game->soldier = BattleState.currentSoldier;
    game->turnFrame = 0;
    ++game->turns;
  }
}

// The frame timed, apart from the frames run to reach it, so that a profile
// can tell them apart. Its seconds, and whether the landscape was cast.
[[gnu::noinline]] double TimedFrame(Game* game, bool* cast) {
  const bool dirty = viewDirty != 0;
  const CameraRecord before = lastCamera;
  const auto start = std::chrono::steady_clock::now();
  RunScriptedFrame(game);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  *cast = Cast(dirty, before, lastCamera);
  return took.count();
}

void BM_BattleFrame(benchmark::State& state) {
  Game game;
  game.map = kMaps[state.range(0)];
  const FrameKind kind = static_cast<FrameKind>(state.range(1));
  if (!StartGame(&game) || !OpenBattle(&game)) {
    state.SkipWithError("the build's Graph archives are missing or the map did not build");
    StopGame(&game);
    return;
  }
  for (auto _ : state) {
    // Frames are run until one of the kind is timed: a shell in flight that
    // the cast followed, or a still frame that drew from the kept cast.
    double seconds = -1;
    for (int waited = 0; seconds < 0 && waited < kPatience; ++waited) {
      if (!BattleGoesOn(game) && !OpenBattle(&game)) break;
      if (!NextFrameMayBe(kind, game)) {
        RunScriptedFrame(&game);
        continue;
      }
      bool cast = false;
      const double took = TimedFrame(&game, &cast);
      if (cast == (kind == InFlight)) seconds = took;
    }
    if (seconds < 0) {
      state.SkipWithError("the script no longer reaches such a frame");
      break;
    }
    state.SetIterationTime(seconds);
  }
  state.SetLabel("map " + std::to_string(game.map) + ", " + kKindNames[kind]);
  StopGame(&game);
}
BENCHMARK(BM_BattleFrame)
    ->ArgsProduct({{0, 1, 2}, {InFlight, Still}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
