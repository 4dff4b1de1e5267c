/*
 * Runs the real game's start-up and shutdown for benchmarks, with files kept in a throwaway home.
 * Options are filled in first, then BootGame takes them, and ShutGame follows only a successful
 * boot.
 */
#include "headless_game.h"

#include <cstdlib>
#include <filesystem>

#include "core/display.h"
#include "core/frame_clock.h"
#include "shell/frame_loop.h"
#include "shell/startup.h"

std::string MakeBenchHome() {
  std::string home = (std::filesystem::temp_directory_path() / "dravlens-bench-XXXXXX").string();
  return mkdtemp(home.data()) ? home : std::string();
}

bool BenchGameOptions(const std::string& home, PlatformOptions* options) {
  options->headless = true;
  options->homeDir = home + "/";
  options->dataDir = PlatformProgramFolder() + "../";
  return std::filesystem::exists(options->dataDir + "Graph/dravlen1.idx");
}

bool BootGame(const PlatformOptions& options) {
  if (PlatformInit(options) != 0) return false;
  if (!OpenGameWindow()) {
    // Undone here because callers don't call ShutGame after a failed boot.
    PlatformShutdown();
    return false;
  }
  ResetQuitState();
  FindFolders();
  StartupLoad();
  PrepareFirstFrame();
  return true;
}

void ShutGame() {
  Shutdown();
  CloseGameWindow();
  PlatformShutdown();
}
