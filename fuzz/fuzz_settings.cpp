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
  // What the rest of the game relies on after loading.
  if (GameSettings.aiLevel < 0 || GameSettings.aiLevel > 2) std::abort();
  if (GameSettings.teamSizeIndex < 0 || GameSettings.teamSizeIndex > 4) std::abort();
  if (MoneyForIndex(GameSettings.moneyIndex) < 0) std::abort();
  if (GameSettings.viewRange < 0 || GameSettings.viewRange > 2) std::abort();
  if (GameSettings.opponent < 0 || GameSettings.opponent > 1) std::abort();
  if (GameSettings.windOn < 0 || GameSettings.windOn > 1) std::abort();
  SaveSettings();
  PlatformShutdown();
  return 0;
}
