// Dravlens: a turn-based artillery game on a voxel landscape.
#include <cstdio>
#include <string>

#include "battle/save_game.h"
#include "core/display.h"
#include "core/frame_clock.h"
#include "core/screen_id.h"
#include "core/settings.h"
#include "platform/platform.h"
#include "shell/command_line.h"
#include "shell/frame_loop.h"
#include "shell/net_game.h"

namespace {
int RunGame(const PlatformOptions& options, const GameOptions& game) {
  if (int failure = PlatformInit(options)) return failure;
  // One copy a user folder: a second start leaves the first one alone, and
  // fails, so a script or launcher that started it knows it did not run; one
  // started from the desktop says so where its player looks.
  int lock = PlatformTakeInstanceLock();
  if (lock == 0) {
    PlatformTellUser("Dravlens is already running on the user folder " + PlatformUserFolder() +
                     "; --home DIR runs another copy.");
    PlatformShutdown();
    return 1;
  }
  if (lock < 0) {
    std::fprintf(stderr, "dravlens: cannot lock the user folder %s\n", PlatformUserFolder().c_str());
    PlatformShutdown();
    return 1;
  }
  // Holding the lock, this copy alone writes here: a replacement still
  // lying about is one a killed copy never finished.
  for (const char* name : {kSettingsFileName, kSaveGameFileName}) PlatformRemoveStaleReplacements(name);
  if (!OpenGameWindow()) {
    PlatformReleaseInstanceLock();
    PlatformShutdown();
    return 1;
  }
  PresentFrame();
  int32_t battleMap = -1;
  if (int failure = StartNetGame(game, &battleMap)) {
    CloseGameWindow();
    PlatformReleaseInstanceLock();
    PlatformShutdown();
    return failure;
  }
  RunFrameLoop(battleMap);
  EndNetGame();
  CloseGameWindow();
  PlatformReleaseInstanceLock();
  // A failed expect says 3; otherwise a shot not written fails the run.
  const int faults = PlatformRunFaults();
  PlatformShutdown();
  return ExitCode() != 0 ? ExitCode() : faults != 0 ? 1 : 0;
}
}  // namespace

int main(int argc, char** argv) {
  PlatformOptions options;
  GameOptions game;
  std::string error;
  switch (ParseCommandLine(argc, argv, &options, &game, &error)) {
    case CommandLineResult::Help:
      std::fputs(UsageText(), stdout);
      return 0;
    case CommandLineResult::Version:
      std::fputs(VersionText().c_str(), stdout);
      return 0;
    case CommandLineResult::Error:
      std::fputs(ErrorText(error).c_str(), stderr);
      return 2;
    case CommandLineResult::Run:
      break;
  }
  options.screenNames = AllScreenNames();
  return RunGame(options, game);
}
