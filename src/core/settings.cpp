#include "core/settings.h"

#include <bit>
#include <cstring>
#include <string>

#include "platform/platform.h"

static_assert(std::endian::native == std::endian::little, "settings.dat is read straight into memory");

GameSettingsRecord GameSettings = {};

namespace {
int32_t Clamp(int32_t value, int32_t low, int32_t high) {
  return value < low ? low : value > high ? high : value;
}

// Every mode outside 0 ... 2 shows and plays as "Music", as the default 60
// does until the player first changes it; any such value becomes that
// default, so the pause menu's step (mode + 1) % 3 cannot overflow and a
// file the game wrote itself comes back unchanged.
int32_t RepairedSoundMode(int32_t mode) { return mode >= 0 && mode <= 2 ? mode : kDefaultSoundMode; }
}  // namespace

namespace {
bool gSettingsFromScript = false;
static_assert(sizeof(GameSettingsRecord) == kScriptSettingsCount * sizeof(int32_t), "a script gives every field");

// Little-endian on every machine we build for, so the bytes go straight in;
// a short file replaces only what it has.
void ReadSettingsFile() {
  std::string path = PlatformUserPath(kSettingsFileName);
  PlatformFile* file = PlatformOpenReadCreate(path.c_str());
  if (!file) return;
  PlatformRead(file, &GameSettings, sizeof GameSettings);
  PlatformClose(file);
}
}  // namespace

int32_t MoneyForIndex(int32_t moneyIndex) {
  static const int32_t kMoney[5] = {100, 1000, 5000, 15000, 100000};
  return moneyIndex >= 0 && moneyIndex < 5 ? kMoney[moneyIndex] : -1;
}

void SetDefaultSettings() {
  std::memset(&GameSettings, 0, sizeof GameSettings);
  GameSettings.aiLevel = 0;
  GameSettings.soundMode = kDefaultSoundMode;
  GameSettings.reserved1 = 30;
  GameSettings.detail = 70;
  GameSettings.followProjectiles = 0;
  GameSettings.viewRange = 2;
  GameSettings.reserved2 = 1;
  GameSettings.opponent = 1;
  GameSettings.teamSizeIndex = 2;
  GameSettings.windOn = 0;
  GameSettings.moneyIndex = 2;
}

// The settings screen shows any level above 1 as "Hard" and steps the level
// modulo 3, so a level is kept in 0 ... 2. Team size and money have no
// meaning outside 0 ... 4 and take the nearest end. A view range above 2
// would carry the landscape's far limit past the renderer's tables, one
// below 0 would leave no landscape at all. Detail moves in steps of 5
// within 5 ... 70, so it takes the nearest end and then the step below.
// The two reserved fields are used by nothing and kept as they are.
void RepairSettings(GameSettingsRecord* settings) {
  settings->aiLevel = Clamp(settings->aiLevel, 0, 2);
  settings->soundMode = RepairedSoundMode(settings->soundMode);
  settings->detail = Clamp(settings->detail, kLeastDetail, kMostDetail);
  settings->detail -= (settings->detail - kLeastDetail) % kDetailStep;
  settings->teamSizeIndex = Clamp(settings->teamSizeIndex, 0, 4);
  settings->moneyIndex = Clamp(settings->moneyIndex, 0, 4);
  settings->viewRange = Clamp(settings->viewRange, 0, 2);
  // The screens toggle these as 1 - v: any other value would stick, or
  // overflow.
  settings->followProjectiles = Clamp(settings->followProjectiles, 0, 1);
  settings->opponent = Clamp(settings->opponent, 0, 1);
  settings->windOn = Clamp(settings->windOn, 0, 1);
}

void LoadSettings() {
  SetDefaultSettings();
  int32_t scripted[kScriptSettingsCount];
  gSettingsFromScript = PlatformScriptSettings(scripted);
  if (gSettingsFromScript) {
    std::memcpy(&GameSettings, scripted, sizeof GameSettings);
  } else {
    ReadSettingsFile();
  }
  RepairSettings(&GameSettings);
  std::memcpy(scripted, &GameSettings, sizeof GameSettings);
  PlatformNoteSettings(scripted);
}

void SaveSettings() {
  if (gSettingsFromScript) return;  // a replay leaves the player's own settings alone
  std::string path = PlatformUserPath(kSettingsFileName);
  PlatformFile* file = PlatformCreateReplacing(path.c_str());
  if (!file) return;
  PlatformWrite(file, &GameSettings, sizeof GameSettings);
  PlatformClose(file);
}
