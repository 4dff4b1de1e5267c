#include "shell/startup.h"

#include <cstdio>

#include "battle/battle_state.h"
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
void SeedFromClock() {
  uint32_t seed = 0;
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

std::string JoinPath(const std::string& folder, const char* fileName) { return folder + fileName; }

std::string GraphFolderOf(const std::string& dataFolder) { return JoinPath(dataFolder, "Graph/"); }

void FindFolders() { GraphFolder = GraphFolderOf(PlatformDataFolder()); }

void StartupLoad() {
  LowMemory = 0;
  DataMissing = 0;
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
}
