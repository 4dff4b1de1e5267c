// Fuzzes the save game loader with damaged and hostile "savegame.dat" files:
// a refused file changes nothing; an accepted one leaves the battle's counts
// in the ranges the battle code indexes with, and is then resumed as the
// main menu resumes it and played for a few frames, drawn and ticked, with
// keys and an opponent taken from the input: what a loaded value does to the
// battle is seen, not only whether it loads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "battle/save_game.h"
#include "core/display.h"
#include "core/frame_clock.h"
#include "core/keys.h"
#include "core/random.h"
#include "core/screen_id.h"
#include "core/settings.h"
#include "frontend/main_menu.h"
#include "fuzz_input.h"
#include "fuzz_support.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/startup.h"
#include "view/camera.h"

namespace {
constexpr int kMostFrames = 48;
constexpr uint64_t kPlentyOfMemory = 64ull << 20;  // the start-up check never depends on the machine

// What start-up leaves, given back before every input so that each run
// plays the same whatever ran before it.
struct FreshGame {
  BattleStateRecord battle;
  GameSettingsRecord settings;
  CameraRecord camera;
};

// The game started headless on the build's archives, as the program starts it.
FreshGame StartGame() {
  PlatformOptions options;
  options.headless = true;
  options.homeDir = ScratchFolder() + "/";
  options.dataDir = DRAVLENS_BUILD_DIR "/";
  options.haveFreeMemory = true;
  options.freeMemory = kPlentyOfMemory;
  if (PlatformInit(options) != 0 || OpenGameWindow() != 1) std::abort();
  FindFolders();
  StartupLoad();
  if (LowMemory || DataMissing) std::abort();
  PrepareFirstFrame();
  return {BattleState, GameSettings, Camera};
}

void Restore(const FreshGame& fresh) {
  BattleState = fresh.battle;
  GameSettings = fresh.settings;
  Camera = fresh.camera;
  ResetKeyState();
  ResetQuitState();
  SeedRandom(1);
  ScreenId = Screen::MainMenu;
}

// Every accepted save gives what the battle counts and indexes by.
bool CountsInRange() {
  const BattleStateRecord& b = BattleState;
  const int32_t count = b.soldierCount;
  if (count < 2 || count > 10 || count % 2 != 0) return false;
  if (b.currentSoldier < 0 || b.currentSoldier >= count) return false;
  if (b.currentTeam < 0 || b.currentTeam > 1) return false;
  for (const Soldier& s : b.soldiers) {
    if (std::memchr(s.name, 0, sizeof s.name) == nullptr) return false;
  }
  return true;
}

// Up to kMostFrames frames of the resumed battle against a person or the
// computer, each frame holding the keys whose bits one input byte sets.
void PlayResumedBattle(FuzzReader* in) {
  const uint8_t choice = in->Byte();
  GameSettings.opponent = choice & 1;
  GameSettings.aiLevel = (choice >> 1) % 3;
  const int frames = 1 + in->Byte() % kMostFrames;
  uint8_t held = 0;
  for (int f = 0; f < frames; ++f) {
    const uint8_t next = in->Byte();
    for (int k = 0; k < kGameKeyCount; ++k) {
      const uint8_t bit = static_cast<uint8_t>(1 << k);
      if ((next & bit) && !(held & bit)) HandleKeyDown(static_cast<GameKey>(k));
      if (!(next & bit) && (held & bit)) HandleKeyUp(static_cast<GameKey>(k));
    }
    held = next;
    if (!RunOneFrame()) break;
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FreshGame fresh = StartGame();
  Restore(fresh);
  // Small inputs are spread over a whole file so that most runs reach the
  // checks, and some keep their own length to test the size rule.
  std::vector<uint8_t> file(size % 7 == 0 ? size : kSaveGameBytes);
  for (size_t i = 0; i < file.size() && size > 0; ++i) file[i] = data[i % size];
  WriteScratchFile(PlatformUserPath(kSaveGameFileName), file.data(), file.size());

  static std::vector<uint8_t> before(sizeof BattleState);
  std::memcpy(before.data(), &BattleState, sizeof BattleState);
  if (ResumeSavedGame()) {
    if (!CountsInRange()) std::abort();
    FuzzReader in(data, size);
    PlayResumedBattle(&in);
  } else if (std::memcmp(before.data(), &BattleState, sizeof BattleState) != 0) {
    std::abort();
  }
  return 0;
}
