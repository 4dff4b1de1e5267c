// Start-up to the first splash frame: archives, fonts, the reservations,
// every picture, the tables, the settings and the sound, headless, with the
// archives the build made (the folder above this program's).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "headless_game.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"

namespace {

void BM_StartupToFirstSplashFrame(benchmark::State& state) {
  const std::string home = MakeBenchHome();
  PlatformOptions options;
  if (home.empty()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  if (!BenchGameOptions(home, &options)) {
    state.SkipWithError("the build's Graph archives are missing");
    std::filesystem::remove_all(home);
    return;
  }
  for (auto _ : state) {
    if (!BootGame(options)) {
      state.SkipWithError("the game would not start");
      break;
    }
    RunOneFrame();
    state.PauseTiming();
    ShutGame();
    state.ResumeTiming();
  }
  std::filesystem::remove_all(home);
}
BENCHMARK(BM_StartupToFirstSplashFrame)->Unit(benchmark::kMillisecond);

}  // namespace
