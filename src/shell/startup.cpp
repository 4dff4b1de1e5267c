#include "shell/startup.h"

#include <cstdio>
#include <vector>

#include "battle/battle_state.h"
#include "battle/save_game.h"
#include "battle/team_setup.h"
#include "battle/weapon_catalogue.h"
#include "core/display.h"
#include "core/frame_clock.h"
#include "core/random.h"
#include "core/settings.h"
#include "frontend/about.h"
#include "platform/platform.h"
#include "resources/archive.h"
#include "resources/game_archives.h"
#include "resources/font.h"
#include "resources/image.h"
#include "resources/pictures.h"
#include "shell/buffers.h"
#include "sound/sound.h"
#include "terrain/angle_tables.h"
#include "terrain/landscape_images.h"
#include "view/camera.h"
#include "view/renderer.h"

std::string GraphFolder;
int32_t DataMissing = 0;

namespace {
// Where a replayed game keeps the saved game its recording started with, so
// that the player's own stays as it was.
constexpr const char* kReplaySaveFileName = "replaysave.dat";
bool gUsingReplaySave = false;

// The player's saved game as the session starts: one byte past a save's
// size is enough for the loader to refuse a longer file. False when there is
// none.
bool ReadOwnSave(std::vector<uint8_t>* bytes) {
  const std::string path = PlatformUserLookupPath(kSaveGameFileName);
  PlatformFile* file = PlatformCanRead(path.c_str()) ? PlatformOpenRead(path.c_str()) : nullptr;
  if (!file) return false;
  bytes->resize(kSaveGameBytes + 1);
  bytes->resize(PlatformRead(file, bytes->data(), bytes->size()));
  PlatformClose(file);
  return true;
}

// A script's `save` or `nosave` line stands for the user folder's saved game
// (as a network guest's host's save does); without one the player's own is
// the game's, and a recording notes it. A replay in the window without one
// plays on a copy of the player's own, which it leaves as it was.
void TakeScriptSave() {
  bool exists = false;
  std::vector<uint8_t> bytes;
  if (!PlatformScriptSave(&exists, &bytes)) {
    exists = ReadOwnSave(&bytes);
    PlatformNoteSave(exists ? bytes.data() : nullptr, bytes.size());
    if (!PlatformIsReplay()) return;
  }
  const std::string path = PlatformUserPath(kReplaySaveFileName);
  std::remove(path.c_str());
  PlatformSetUserFileAlias(kSaveGameFileName, kReplaySaveFileName);
  gUsingReplaySave = true;
  if (exists && !PlatformWriteWholeFile(path.c_str(), bytes.data(), bytes.size())) {
    PlatformRunFault("cannot keep the script's saved game in " + path);
  }
}

void SeedFromClock() {
  uint32_t seed = 0;
  // The clock is used only when no seed was fixed; the seed in force is noted in both cases.
  if (!PlatformFixedSeed(&seed)) seed = GetTicks();
  SeedRandom(seed);
  PlatformNoteSeed(seed);
}

// A --audio file the mixer could not open: the run goes on silently, and
// fails at its end.
void CheckAudioFile() {
  std::string wavPath;
  if (PlatformAudio(&wavPath) != PlatformAudioOutput::WavFile || Sound.mixerRunning) return;
  PlatformRunFault("cannot write the audio " + wavPath);
}
}  // namespace

// Adds no separator, so the folder must end in one: "data/" becomes "data/Graph/".
std::string JoinPath(const std::string& folder, const char* fileName) { return folder + fileName; }

std::string GraphFolderOf(const std::string& dataFolder) { return JoinPath(dataFolder, "Graph/"); }

void FindFolders() { GraphFolder = GraphFolderOf(PlatformDataFolder()); }

void StartupLoad() {
  LowMemory = 0;
  DataMissing = 0;
  TakeScriptSave();
  SeedFromClock();
  OpenGameArchives(GraphFolder, GraphFolderOf(PlatformUserLookupPath("")));
  if (const std::string problem = GameArchivesProblem(); !problem.empty()) {
    std::fprintf(stderr, "dravlens: the game's data in %s is missing or damaged: %s\n", GraphFolder.c_str(),
                 problem.c_str());
    DataMissing = 1;
    RequestQuit(1);
    return;
  }
  LoadFonts("font.tga", "antique.fnt");
  ClearFrameBuffer(0);
  DrawBigText("LOADING..", 16, 100, GetFrameBuffer());
  PumpMessages(true);
  // Nothing is held yet; afterwards every buffer and tile slot says "not reserved".
  ReleaseBuffers();
  ReleaseTileImages();
  ReleaseWeaponCatalogue();
  if (PlatformAvailableMemory() < kMemoryThreshold) {
    LowMemory = 1;
    return;
  }
  ReserveBuffers();
  SetBattleDefaults();
  BuildWeaponCatalogue();
  if (LowMemory) return;
  LoadStartupPictures();
  BuildAngleTables();
  LoadSpriteSets();
  LoadSettings();
  SetUpTeams(0, GameSettings.teamSizeIndex + 1);
  ClearProjectiles();
  BuildReciprocalTable();
  BattleState.currentWeapon = 0;
  InitSound();
  CheckAudioFile();
  LoadStartupSoundEffects();
  SetSoundMode(GameSettings.soundMode);
  PlayMusic(0);
  FrameStep = 20;
  SetCameraStartValues(&Camera, GetFrameBuffer(), DepthBuffer);
}

void Shutdown() {
  if (!LowMemory && !DataMissing) SaveSettings();
  ReleaseBuffers();
  ReleaseTileImages();
  ReleaseWeaponCatalogue();
  FreePortrait();
  FreeFonts();
  for (int slot = 0; slot < 4; ++slot) CloseArchive(slot);
  ShutdownSound();
  if (gUsingReplaySave) {
    std::remove(PlatformUserPath(kReplaySaveFileName).c_str());
    PlatformSetUserFileAlias(nullptr, nullptr);
  }
  gUsingReplaySave = false;
}
