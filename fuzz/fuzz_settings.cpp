// Fuzzes the settings loader with whatever a damaged or hostile
// settings.dat may hold.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "shell/settings.h"

namespace {
// Made once and removed at exit; kept on the heap so it outlives the exit.
const std::string& Home() {
  static const std::string* home = [] {
    const char* temp = std::getenv("TMPDIR");
    std::string pattern = std::string(temp && *temp ? temp : "/tmp") + "/dravlens-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    std::atexit([] { std::filesystem::remove_all(Home()); });
    return new std::string(pattern);
  }();
  return *home;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PlatformOptions options;
  options.headless = true;
  options.homeDir = Home();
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
  SaveSettings();
  PlatformShutdown();
  return 0;
}
