// Main-menu frames as the headless game runs them: the frame loop's own
// RunOneFrame (sound, events, the menu's drawing and keys, the title, the
// present of the last picture), on the build's archives with no save game.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/screen_id.h"
#include "headless_game.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"

namespace {

void BM_MainMenuFrame(benchmark::State& state) {
  const std::string home = MakeBenchHome();
  PlatformOptions options;
  if (home.empty()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  if (!BenchGameOptions(home, &options) || !BootGame(options)) {
    state.SkipWithError("the build's Graph archives are missing");
    std::filesystem::remove_all(home);
    return;
  }
  ScreenId = Screen::MainMenu;
  for (auto _ : state) {
    if (!RunOneFrame() || ScreenId != Screen::MainMenu) {
      state.SkipWithError("the menu did not stay");
      break;
    }
    benchmark::ClobberMemory();
  }
  ShutGame();
  std::filesystem::remove_all(home);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
