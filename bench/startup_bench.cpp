// Start-up to the first splash frame: archives, fonts, the reservations,
// every picture, the tables, the settings and the sound, headless, with the
// archives the build made (the folder above this program's).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/display.h"
#include "core/frame_clock.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/startup.h"

namespace {

void BM_StartupToFirstSplashFrame(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "dravlens-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  PlatformOptions options;
  options.headless = true;
  options.homeDir = pattern + "/";
  options.dataDir = PlatformProgramFolder() + "../";
  if (!std::filesystem::exists(options.dataDir + "Graph/dravlen1.idx")) {
    state.SkipWithError("the build's Graph archives are missing");
    return;
  }
  for (auto _ : state) {
    PlatformInit(options);
    OpenGameWindow();
    ResetQuitState();
    FindFolders();
    StartupLoad();
    PrepareFirstFrame();
    RunOneFrame();
    state.PauseTiming();
    Shutdown();
    CloseGameWindow();
    PlatformShutdown();
    state.ResumeTiming();
  }
  std::filesystem::remove_all(pattern);
}
BENCHMARK(BM_StartupToFirstSplashFrame)->Unit(benchmark::kMillisecond);

}  // namespace
