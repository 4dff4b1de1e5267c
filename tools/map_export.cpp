// `export`: a map of the library as the pictures and settings `import`
// reads, so that a map maker can start from one and paint over it.
#include <cstdio>

#include "map_own.h"
#include "map_pictures.h"
#include "platform/platform.h"
#include "terrain/map_record.h"

int ExportMap(const char* number, const std::string& outDir) {
  static MapRecord map;
  int32_t n = 0;
  int exitCode = 0;
  if (!LoadMap(number, &n, &map, &exitCode)) return exitCode;
  const std::vector<uint8_t> heights = HeightsPng(map), materials = MaterialsPng(map);
  const std::string settings = SettingsText(map);
  if (heights.empty() || materials.empty()) return Failure("cannot make the pictures of map " + std::string(number));
  if (!MakeFolder(outDir)) return Failure("cannot make " + outDir);
  const std::string dir = WithSlash(outDir);
  if (!ReplaceFile(dir + "heights.png", heights) || !ReplaceFile(dir + "materials.png", materials) ||
      !ReplaceFile(dir + "map.txt", std::vector<uint8_t>(settings.begin(), settings.end())) ||
      !WritePng565((dir + "preview.png").c_str(), map.preview, kRecordSize, kRecordSize, kExportScale)) {
    return Failure("cannot write into " + outDir);
  }
  std::printf("map %d: heights.png, materials.png (%d x %d), map.txt, preview.png\n", n, kRecordSize * kExportScale,
              kRecordSize * kExportScale);
  return 0;
}
