// A player's own maps: a built-in map written out as pictures (export), a
// record made from pictures (import), and records put into a player's pack
// (pack), whose maps come after the game's own in the map selection.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "map_tool_common.h"

// What `import` takes beside its height picture; unset ones take defaults.
struct ImportOptions {
  std::optional<std::string> materials, settings, theme;
  std::optional<int32_t> sky, water, waterTile;
};
// Empty when the options after `import HEIGHTS.png OUTDIR` make sense, else
// what is wrong.
std::string ParseImportOptions(const std::vector<std::string>& args, size_t first, ImportOptions* o);

// Map `number` of the library into OUTDIR: heights.png, materials.png,
// map.txt (sky, water tile, tiles) and preview.png. Needs the game opened.
int ExportMap(const char* number, const std::string& outDir);
// A record from the height picture and the options, checked for room for a
// full battle and previewed by the game's synthesis, into OUTDIR: map.dat
// (the stored record) and preview.png. Nothing is written when anything is
// wrong. Needs the game opened.
int ImportMap(const std::string& heightsPath, const std::string& outDir, const ImportOptions& options);
// The records OUTDIR/map.dat of `folders` into the pack `indexPath` (a
// ".idx", its data beside as ".dat") as its entry maplib6.dat, replacing
// any maplib6 ... maplib10 there and keeping its other entries. The pack is
// replaced whole or not at all. Works on the archives' slot 0 itself.
int PackMaps(const std::vector<std::string>& folders, const std::string& indexPath);
