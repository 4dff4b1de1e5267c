// Main-menu frames as the headless game runs them: the frame loop's own
// RunOneFrame (sound, events, the menu's drawing and keys, the title, the
// present of the last picture), on the build's archives with no save game.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/display.h"
#include "core/frame_clock.h"
#include "core/screen_id.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/startup.h"

namespace {

// Start-up as the game's, in a fresh user folder, then the main menu.
bool OpenMenu(const std::string& home) {
  PlatformOptions options;
  options.headless = true;
  options.homeDir = home + "/";
  options.dataDir = PlatformProgramFolder() + "../";
  if (!std::filesystem::exists(options.dataDir + "Graph/dravlen1.idx")) return false;
  PlatformInit(options);
  OpenGameWindow();
  ResetQuitState();
  FindFolders();
  StartupLoad();
  PrepareFirstFrame();
  ScreenId = Screen::MainMenu;
  return true;
}

void CloseMenu() {
  Shutdown();
  CloseGameWindow();
  PlatformShutdown();
}

void BM_MainMenuFrame(benchmark::State& state) {
  std::string home = (std::filesystem::temp_directory_path() / "dravlens-bench-XXXXXX").string();
  if (!mkdtemp(home.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  if (!OpenMenu(home)) {
    state.SkipWithError("the build's Graph archives are missing");
    std::filesystem::remove_all(home);
    return;
  }
  for (auto _ : state) {
    if (!RunOneFrame() || ScreenId != Screen::MainMenu) {
      state.SkipWithError("the menu did not stay");
      break;
    }
    benchmark::ClobberMemory();
  }
  CloseMenu();
  std::filesystem::remove_all(home);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
