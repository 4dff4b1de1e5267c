// Fuzzes the settings loader with whatever a damaged or hostile
// settings.dat may hold.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/settings.h"
#include "fuzz_support.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PlatformOptions options;
  options.headless = true;
  options.homeDir = ScratchFolder();
  if (PlatformInit(options) != 0) std::abort();
  std::string path = PlatformUserPath(kSettingsFileName);
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  LoadSettings();
  // What the rest of the game relies on after loading: every field as the
  // game's own screens can leave it.
  const GameSettingsRecord& s = GameSettings;
  if (s.aiLevel < 0 || s.aiLevel > 2) std::abort();
  if ((s.soundMode < 0 || s.soundMode > 2) && s.soundMode != kDefaultSoundMode) std::abort();
  if (s.detail < kLeastDetail || s.detail > kMostDetail || s.detail % kDetailStep != 0) std::abort();
  if (s.followProjectiles < 0 || s.followProjectiles > 1) std::abort();
  if (s.viewRange < 0 || s.viewRange > 2) std::abort();
  if (s.opponent < 0 || s.opponent > 1) std::abort();
  if (s.teamSizeIndex < 0 || s.teamSizeIndex > 4) std::abort();
  if (s.windOn < 0 || s.windOn > 1) std::abort();
  if (MoneyForIndex(s.moneyIndex) < 0) std::abort();
  // The reserved fields are the file's own bytes, whatever they hold.
  SaveSettings();
  PlatformShutdown();
  return 0;
}
