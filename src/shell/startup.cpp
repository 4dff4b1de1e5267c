#include "shell/startup.h"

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

namespace {
// Slot 0 is searched first: a player's own pack there overrides the game's.
const char* const kArchiveNames[4][2] = {
    {"dravlen.idx", "dravlen.dat"},
    {"dravlen1.idx", "dravlen1.dat"},
    {"dravlen2.idx", "dravlen2.dat"},
    {"dravlen3.idx", "dravlen3.dat"},
};

void SeedFromClock() {
  uint32_t seed = 0;
  if (!PlatformFixedSeed(&seed)) seed = GetTicks();
  SeedRandom(seed);
  PlatformNoteSeed(seed);
}

void OpenArchives() {
  ResetArchives();
  for (int slot = 0; slot < 4; ++slot) {
    OpenArchive(JoinPath(GraphFolder, kArchiveNames[slot][0]).c_str(),
                JoinPath(GraphFolder, kArchiveNames[slot][1]).c_str(), slot);
  }
}
}  // namespace

std::string JoinPath(const std::string& folder, const char* fileName) { return folder + fileName; }

std::string GraphFolderOf(const std::string& dataFolder) { return JoinPath(dataFolder, "Graph/"); }

void FindFolders() { GraphFolder = GraphFolderOf(PlatformDataFolder()); }

void StartupLoad() {
  LowMemory = 0;
  SeedFromClock();
  OpenArchives();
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
  LoadStartupSoundEffects();
  SetSoundMode(GameSettings.soundMode);
  PlayMusic(0);
  FrameStep = 20;
  SetCameraStartValues(&Camera, GetFrameBuffer(), DepthBuffer);
}

void Shutdown() {
  if (!LowMemory) SaveSettings();
  ReleaseBuffers();
  ReleaseTileImages();
  ReleaseWeaponCatalogue();
  FreePortrait();
  FreeFonts();
  for (int slot = 0; slot < 4; ++slot) CloseArchive(slot);
  ShutdownSound();
}
