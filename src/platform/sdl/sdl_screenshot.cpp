/*
 * Turns a timestamp into a PNG path, asking stat() about one candidate after another until a name
 * is free; no file is created here.
 */
#include "platform/sdl/sdl_screenshot.h"

#include <sys/stat.h>

namespace {
bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}
}  // namespace

std::string SdlScreenshotPath(const std::string& folder, const std::tm& time) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &time);
  std::string base = folder + "screenshot-" + stamp;
  std::string path = base + ".png";
  for (int copy = 2; Exists(path); ++copy) path = base + "-" + std::to_string(copy) + ".png";
  return path;
}
